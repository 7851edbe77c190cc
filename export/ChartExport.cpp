// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartExport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>

#include "ChartDraw.h"
#include "FilePath.h"
#include "PngEncoder.h"
#include "QtCanvas.h"
#include "SeriesCsv.h"
#include "SystemErrorText.h"

namespace {

using namespace ChartLayout;

QString CannotWrite(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot write the chart to %1: %2").arg(ShownText(QFileInfo(path).fileName()), reason);
}

// The bytes go to the disk only once they are complete, through the series
// file's own replacement, so every failure has the series file's wording.
void Replace(const QString &path, const QByteArray &bytes, QString (*cannotWrite)(const QString &, const QString &))
{
    try {
        ReplaceFile(path, bytes);
    } catch (const FileError &error) {
        throw FileError(cannotWrite(path, error.message()));
    }
}

QString CannotWriteSeries(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot write the series to %1: %2").arg(ShownText(QFileInfo(path).fileName()), reason);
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

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool painted = false;
    if (type == u"png") {
        const QByteArray png = EncodePng(RenderChartImage(series, fixed, decimalSeparator, scale));
        painted = !png.isEmpty() && buffer.write(png) == png.size();
    } else if (type == u"svg") {
        painted = PaintSvg(buffer, series, fixed, decimalSeparator);
    } else {
        painted = PaintPdf(buffer, series, fixed, decimalSeparator);
    }
    buffer.close();
    if (!painted)
        throw FileError(CannotWrite(path, QStringLiteral("the picture could not be made")));
    Replace(path, bytes, CannotWrite);
}

void WriteCsvFile(const QString &path, const TPotentialSeries &series)
{
    Replace(path, SeriesCsv(series), CannotWriteSeries);
}
