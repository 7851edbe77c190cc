// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartExport.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>

#include "ChartDraw.h"
#include "PngEncoder.h"
#include "QtCanvas.h"

namespace {

using namespace ChartLayout;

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

QByteArray ChartFileBytes(ExportType type, const TPotentialSeries &series, bool fixed,
                          const QString &decimalSeparator, int scale)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool painted = false;
    switch (type) {
    case ExportType::Png: {
        const QByteArray png = EncodePng(RenderChartImage(series, fixed, decimalSeparator, scale));
        painted = !png.isEmpty() && buffer.write(png) == png.size();
        break;
    }
    case ExportType::Svg:
        painted = PaintSvg(buffer, series, fixed, decimalSeparator);
        break;
    case ExportType::Pdf:
        painted = PaintPdf(buffer, series, fixed, decimalSeparator);
        break;
    case ExportType::Csv:
        break;
    }
    buffer.close();
    if (!painted)
        bytes.clear();
    return bytes;
}
