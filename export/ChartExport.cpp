// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartExport.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

#include "ChartDraw.h"
#include "PngEncoder.h"
#include "QtCanvas.h"
#include "SvgCanvas.h"

namespace {

using namespace ChartLayout;

// SVG text of our own, the same on every system; its text cells are measured
// as the raster canvas measures its own, so their backgrounds match the PNG's.
QByteArray ChartSvg(const ChartInput &input)
{
    SvgCanvas canvas(&QtCanvas::MeasureText);
    DrawChart(input, canvas);
    const std::string document = canvas.Document();
    // The size is passed along, and the bytes are copied because the string ends with this
    // function.
    return QByteArray(document.data(), qsizetype(document.size()));
}

bool PaintPdf(QIODevice &device, const ChartInput &input)
{
    QPdfWriter pdf(&device);
    pdf.setResolution(PixelsPerInch);
    pdf.setCreator(QStringLiteral("ILVOR"));
    // At the resolution set above, this size makes the page SurfaceWidth by SurfaceHeight device
    // units, so the chart is painted at about scale 1. ExactMatch keeps Qt from swapping in a
    // standard paper size close to it.
    const QSizeF pageInches(double(SurfaceWidth) / PixelsPerInch, double(SurfaceHeight) / PixelsPerInch);
    pdf.setPageLayout(QPageLayout(QPageSize(pageInches, QPageSize::Inch, QString(), QPageSize::ExactMatch),
                                  QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    PaintChart(painter, QRectF(0, 0, pdf.width(), pdf.height()), input);
    // Ending the painter completes the PDF, so its result counts as part of success.
    return painter.end();
}

} // namespace

QImage RenderChartImage(const ChartInput &input, int scale)
{
    scale = std::max(scale, 1);
    QImage image(SurfaceWidth * scale, SurfaceHeight * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintChart(painter, QRectF(image.rect()), input);
    return image;
}

void PaintChart(QPainter &painter, const QRectF &target, const ChartInput &input)
{
    // The smaller ratio is the one that fits both ways. A target of 1602 x 1000 gives 2 and about
    // 2.53, so the chart becomes 1602 x 790 and is moved down by 105.
    const double scale = std::min(target.width() / SurfaceWidth, target.height() / SurfaceHeight);
    painter.save();
    painter.translate(target.x() + (target.width() - SurfaceWidth * scale) / 2,
                      target.y() + (target.height() - SurfaceHeight * scale) / 2);
    painter.scale(scale, scale);
    {
        // The inner block ends the canvas while the painter still has the state it was given,
        // before restore.
        QtCanvas canvas(painter);
        DrawChart(input, canvas);
    }
    painter.restore();
}

QByteArray ChartFileBytes(ExportType type, const ChartInput &input, int scale)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Stays false for the types that are no pictures, so they end as empty bytes like a failed
    // drawing.
    bool painted = false;
    switch (type) {
    case ExportType::Png: {
        const QByteArray png = EncodePng(RenderChartImage(input, scale));
        painted = !png.isEmpty() && buffer.write(png) == png.size();
        break;
    }
    case ExportType::Svg: {
        const QByteArray svg = ChartSvg(input);
        painted = buffer.write(svg) == svg.size();
        break;
    }
    case ExportType::Pdf:
        painted = PaintPdf(buffer, input);
        break;
    case ExportType::Csv:
    case ExportType::SpreadsheetCsv:
    case ExportType::Protocol:
    case ExportType::PhaseSummary:
        break;
    }
    // Closed before bytes is cleared or returned, since the buffer writes into that very array.
    buffer.close();
    if (!painted)
        bytes.clear();
    return bytes;
}
