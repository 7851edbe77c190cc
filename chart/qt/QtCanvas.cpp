#include "QtCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdlib>

namespace {

QColor ToQColor(Rgb c)
{
    return QColor(c.R, c.G, c.B);
}

// Point sizes are for 96 pixels per inch: 8 points is an 11-pixel font.
int PointsToPixels(int points)
{
    return (points * 96 + 36) / 72;
}

// Centre of pixel (x, y).
QPointF Centre(int x, int y)
{
    return QPointF(x + 0.5, y + 0.5);
}

} // namespace

QtCanvas::QtCanvas(QPainter &painter)
    : m_painter(painter)
    , m_font(ChartFont())
{
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_painter.setClipRect(0, 0, ChartLayout::SurfaceWidth, ChartLayout::SurfaceHeight, Qt::IntersectClip);
    m_pen.setColor(Qt::black);
    m_pen.setWidth(1);
    m_pen.setCapStyle(Qt::FlatCap);
    m_pen.setJoinStyle(Qt::RoundJoin);
    m_font.setPixelSize(PointsToPixels(8));
}

QtCanvas::~QtCanvas()
{
    m_painter.restore();
}

QFont QtCanvas::ChartFont()
{
    QFont font(QStringLiteral("Tahoma"));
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
    // Wide pens end round, so consecutive segments of the curve join without notches.
    m_pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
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
    m_painter.setPen(m_pen);
    m_painter.setBrush(Qt::NoBrush);

    if (m_pen.width() > 1) {
        // A round-capped wide line has no end pixel to leave out.
        m_painter.drawLine(Centre(m_x, m_y), Centre(x, y));
    } else if (dx != 0 || dy != 0) {
        // Stop one pixel short along the major axis.
        const int major = std::max(std::abs(dx), std::abs(dy));
        const double t = double(major - 1) / major;
        const QPointF from = Centre(m_x, m_y);
        const QPointF to = from + QPointF(dx * t, dy * t);
        if (major == 1)
            m_painter.drawPoint(from);
        else
            m_painter.drawLine(from, to);
    }
    m_x = x;
    m_y = y;
}

void QtCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    m_painter.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), m_brush);
    QPen outline = m_pen;
    outline.setStyle(Qt::SolidLine);
    outline.setCapStyle(Qt::SquareCap);
    m_painter.setPen(outline);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(QRectF(x1 + 0.5, y1 + 0.5, x2 - x1 - 1, y2 - y1 - 1));
}

void QtCanvas::TextOut(int x, int y, std::string_view text)
{
    const QString string = QString::fromUtf8(text.data(), qsizetype(text.size()));
    const QFontMetrics metrics(m_font, m_painter.device());
    const QRect cell(x, y, metrics.horizontalAdvance(string), metrics.height());
    m_painter.fillRect(cell, m_brush);
    m_painter.setFont(m_font);
    m_painter.setPen(m_fontColor);
    m_painter.drawText(QPoint(x, y + metrics.ascent()), string);
}
