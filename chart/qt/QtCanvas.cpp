#include "QtCanvas.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const QString ChartFamily = QStringLiteral("Tahoma");

QColor ToQColor(Rgb c)
{
    return QColor(c.R, c.G, c.B);
}

// Point sizes are for 96 pixels per inch: 8 points is an 11-pixel font.
int PointsToPixels(int points)
{
    return (points * 96 + 36) / 72;
}

QPointF Centre(int x, int y)
{
    return QPointF(x + 0.5, y + 0.5);
}

bool OnPixelGrid(const QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return false;
    const QTransform t = painter.deviceTransform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx()) && t.dy() == std::round(t.dy());
}

} // namespace

void InstallChartFonts()
{
    if (QFontDatabase::hasFamily(ChartFamily))
        return;
    for (const char *file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
        if (QFile::exists(QLatin1String(file)))
            QFontDatabase::addApplicationFont(QLatin1String(file));
    }
}

QtCanvas::QtCanvas(QPainter &painter)
    : m_painter(painter)
    , m_font(ChartFont())
{
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_painter.setClipRect(0, 0, ChartLayout::SurfaceWidth, ChartLayout::SurfaceHeight, Qt::IntersectClip);
    m_onPixelGrid = OnPixelGrid(m_painter);
    m_pen.setColor(Qt::black);
    m_pen.setWidth(1);
    m_pen.setJoinStyle(Qt::RoundJoin);
    m_font.setPixelSize(PointsToPixels(8));
}

QtCanvas::~QtCanvas()
{
    m_painter.restore();
}

QFont QtCanvas::ChartFont()
{
    QFont font(ChartFamily);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void QtCanvas::SetPenColor(Rgb color)
{
    m_pen.setColor(ToQColor(color));
}

void QtCanvas::SetPenWidth(int width)
{
    m_pen.setWidth(std::max(width, 1));
}

void QtCanvas::SetPenStyle(PenStyle style)
{
    switch (style) {
    case PenStyle::Solid:
        m_pen.setStyle(Qt::SolidLine);
        break;
    case PenStyle::Dot:
        m_pen.setStyle(Qt::DotLine);
        break;
    case PenStyle::DashDotDot:
        m_pen.setStyle(Qt::DashDotDotLine);
        break;
    }
}

void QtCanvas::SetBrushColor(Rgb color)
{
    m_brush = ToQColor(color);
}

void QtCanvas::SetFontSize(int points)
{
    m_font.setPixelSize(PointsToPixels(points));
}

void QtCanvas::SetFontStyle(bool bold, bool underline)
{
    m_font.setBold(bold);
    m_font.setUnderline(underline);
}

void QtCanvas::SetFontColor(Rgb color)
{
    m_fontColor = ToQColor(color);
}

void QtCanvas::MoveTo(int x, int y)
{
    m_x = x;
    m_y = y;
}

void QtCanvas::LineTo(int x, int y)
{
    const int dx = x - m_x;
    const int dy = y - m_y;
    const int major = std::max(std::abs(dx), std::abs(dy));
    QPen pen = m_pen;
    QPointF from;
    QPointF to;
    if (pen.width() > 1) {
        // Wide pens end round, so segments of the curve join without notches;
        // the cap covers the end pixel, as it does on the original surface.
        pen.setCapStyle(Qt::RoundCap);
        from = Centre(m_x, m_y);
        to = Centre(x, y);
    } else if (major > 0) {
        // A flat-capped line from the start pixel's near edge to the end pixel's
        // near edge covers the pixels from the start up to, not including, the end.
        pen.setCapStyle(Qt::FlatCap);
        const QPointF unit(double(dx) / major, double(dy) / major);
        from = Centre(m_x, m_y) - unit / 2;
        to = from + unit * major;
        if (m_onPixelGrid) {
            // Qt's exact path centres a line on integer coordinates.
            if (std::abs(dx) >= std::abs(dy)) {
                from.ry() = std::floor(from.y());
                to.ry() = std::floor(to.y());
            } else {
                from.rx() = std::floor(from.x());
                to.rx() = std::floor(to.x());
            }
        }
    }
    if (pen.width() > 1 || major > 0) {
        m_painter.setPen(pen);
        m_painter.drawLine(from, to);
    }
    m_x = x;
    m_y = y;
}

void QtCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    // Fills rather than strokes: exact on every device and at every scale.
    const QRect area(x1, y1, x2 - x1, y2 - y1);
    const int w = m_pen.width();
    m_painter.fillRect(area, m_pen.color());
    const QRect inside = area.adjusted(w, w, -w, -w);
    if (inside.isValid())
        m_painter.fillRect(inside, m_brush);
}

void QtCanvas::TextOut(int x, int y, std::string_view text)
{
    const QString string = QString::fromUtf8(text.data(), qsizetype(text.size()));
    const QFontMetrics metrics(m_font, m_painter.device());
    m_painter.fillRect(QRect(x, y, metrics.horizontalAdvance(string), metrics.height()), m_brush);
    m_painter.setFont(m_font);
    m_painter.setPen(m_fontColor);
    m_painter.drawText(QPoint(x, y + metrics.ascent()), string);
}
