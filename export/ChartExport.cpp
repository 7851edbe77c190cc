// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartExport.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>

#include "ChartDraw.h"
#include "QtCanvas.h"
#include "SeriesCsv.h"

namespace {

using namespace ChartLayout;

QString CannotWrite(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot write the chart to %1: %2").arg(QFileInfo(path).fileName(), reason);
}

// True when the picture went to the device without a painter failing.
bool PaintSvg(QIODevice &device, const TPotentialSeries &series, bool fixed, const QString &decimalSeparator)
{
    QSvgGenerator svg;
    svg.setOutputDevice(&device);
    svg.setSize(QSize(SurfaceWidth, SurfaceHeight));
    svg.setViewBox(QRect(0, 0, SurfaceWidth, SurfaceHeight));
    svg.setResolution(PixelsPerInch);
    svg.setTitle(QStringLiteral("ILVOR"));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    PaintChart(painter, QRectF(0, 0, SurfaceWidth, SurfaceHeight), series, fixed, decimalSeparator);
    return painter.end();
}

bool PaintPdf(QIODevice &device, const TPotentialSeries &series, bool fixed, const QString &decimalSeparator)
{
    QPdfWriter pdf(&device);
    pdf.setResolution(PixelsPerInch);
    pdf.setCreator(QStringLiteral("ILVOR"));
    const QSizeF pageInches(double(SurfaceWidth) / PixelsPerInch, double(SurfaceHeight) / PixelsPerInch);
    pdf.setPageLayout(QPageLayout(QPageSize(pageInches, QPageSize::Inch, QString(), QPageSize::ExactMatch),
                                  QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    PaintChart(painter, QRectF(0, 0, pdf.width(), pdf.height()), series, fixed, decimalSeparator);
    return painter.end();
}

} // namespace

QImage RenderChartImage(const TPotentialSeries &series, bool fixed, const QString &decimalSeparator, int scale)
{
    scale = std::max(scale, 1);
    QImage image(SurfaceWidth * scale, SurfaceHeight * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintChart(painter, QRectF(image.rect()), series, fixed, decimalSeparator);
    return image;
}

void PaintChart(QPainter &painter, const QRectF &target, const TPotentialSeries &series, bool fixed,
                const QString &decimalSeparator)
{
    const double scale = std::min(target.width() / SurfaceWidth, target.height() / SurfaceHeight);
    painter.save();
    painter.translate(target.x() + (target.width() - SurfaceWidth * scale) / 2,
                      target.y() + (target.height() - SurfaceHeight * scale) / 2);
    painter.scale(scale, scale);
    {
        QtCanvas canvas(painter);
        DrawChart(series, fixed, canvas, decimalSeparator.toStdString());
    }
    painter.restore();
}

bool IsChartFileType(const QString &path)
{
    const QString type = QFileInfo(path).suffix().toLower();
    return type == u"png" || type == u"svg" || type == u"pdf";
}

void CheckChartFileType(const QString &path)
{
    if (!IsChartFileType(path)) {
        throw FileError(QStringLiteral("The picture type of %1 is not known: use .png, .svg or .pdf")
                                   .arg(QFileInfo(path).fileName()));
    }
}

void WriteChartFile(const QString &path, const TPotentialSeries &series, bool fixed,
                    const QString &decimalSeparator, int scale)
{
    CheckChartFileType(path);
    const QString type = QFileInfo(path).suffix().toLower();

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(CannotWrite(path, file.errorString()));

    bool painted = false;
    if (type == u"png")
        painted = RenderChartImage(series, fixed, decimalSeparator, scale).save(&file, "PNG");
    else if (type == u"svg")
        painted = PaintSvg(file, series, fixed, decimalSeparator);
    else
        painted = PaintPdf(file, series, fixed, decimalSeparator);

    // A failed write shows in the file's error, whatever the painter said.
    if (!painted || file.error() != QFileDevice::NoError) {
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString()
                                                                     : QStringLiteral("the picture could not be made");
        file.cancelWriting();
        throw FileError(CannotWrite(path, reason));
    }
    if (!file.commit())
        throw FileError(CannotWrite(path, file.errorString()));
}

void WriteCsvFile(const QString &path, const TPotentialSeries &series)
{
    const auto cannotWrite = [&path](const QString &reason) {
        return FileError(QStringLiteral("Cannot write the series to %1: %2").arg(QFileInfo(path).fileName(), reason));
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw cannotWrite(file.errorString());
    const QByteArray text = SeriesCsv(series);
    if (file.write(text) != text.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw cannotWrite(reason);
    }
    if (!file.commit())
        throw cannotWrite(file.errorString());
}
