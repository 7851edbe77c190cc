// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtCanvas.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The tallest piece of a dotted or dashed column blended in one go.
constexpr int MaxColumnPiece = 64;

QColor ToQColor(Rgb c)
{
    return QColor(c.R, c.G, c.B);
}

QPointF Centre(int x, int y)
{
    return QPointF(x + 0.5, y + 0.5);
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

bool OnPixelGrid(const QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return false;
    const QTransform t = painter.deviceTransform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx()) && t.dy() == std::round(t.dy());
}

// With whole-pixel advances and no kerning a text is as wide as its characters'
// advances, which is much cheaper to find than shaping the text a second time.
int TextWidth(const QFontMetrics &metrics, const QString &text)
{
    int width = 0;
    for (const QChar c : text) {
        if (c.isSurrogate() || c.isMark())
            return metrics.horizontalAdvance(text);
        width += metrics.horizontalAdvance(c);
    }
    return width;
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
    m_onPixelGrid = OnPixelGrid(m_painter);
    m_pen.setColor(Qt::black);
    m_pen.setWidth(1);
    m_pen.setJoinStyle(Qt::RoundJoin);
    m_font.setPixelSize(FontPixels(8));
}

QtCanvas::~QtCanvas()
{
    m_painter.restore();
}

QFont QtCanvas::ChartFont()
{
    QFont font(QString::fromLatin1(ChartFamily));
    font.setStyleHint(QFont::SansSerif);
    // Whole-pixel advances and no kerning, so that a text is as wide as the sum
    // of its characters' advances at every size.
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    return font;
}

TextExtent QtCanvas::MeasureText(std::string_view text, int pixels, bool bold)
{
    QFont font = ChartFont();
    font.setPixelSize(pixels);
    font.setBold(bold);
    const QFontMetrics metrics(font);
    const QString string = QString::fromUtf8(text.data(), qsizetype(text.size()));
    return {TextWidth(metrics, string), metrics.height(), metrics.ascent()};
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
    // Patterns of on and off lengths in pen widths, the same on every device.
    m_style = style;
    switch (style) {
    case PenStyle::Solid:
        m_pen.setStyle(Qt::SolidLine);
        break;
    case PenStyle::Dot:
        m_pen.setDashPattern({1, 2});
        break;
    case PenStyle::DashDotDot:
        m_pen.setDashPattern({4, 2, 1, 2, 1, 2});
        break;
    case PenStyle::Dash:
        m_pen.setDashPattern({3, 2});
        break;
    }
}

void QtCanvas::SetBrushColor(Rgb color)
{
    m_brush = ToQColor(color);
}

void QtCanvas::SetFontSize(int points)
{
    m_font.setPixelSize(FontPixels(points));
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
    const bool axisAligned = x == m_x || y == m_y;
    if (m_pen.width() > 1)
        WideLine(x, y);
    else if (x == m_x && y == m_y)
        ; // nothing to draw: the only pixel is the end pixel
    else if (m_onPixelGrid && axisAligned)
        PixelRun(x, y);
    else
        ThinLine(x, y);
    m_x = x;
    m_y = y;
}

void QtCanvas::WideLine(int x, int y)
{
    // Wide pens end round, so segments of the curve join without notches; unlike
    // a thin line, a wide one covers its end pixel with the cap.
    QPen pen = m_pen;
    const int w = pen.width();
    if (m_onPixelGrid && w <= 3) {
        // On pixels a round end this small is a square block, and far cheaper
        // to fill than a curve is to flatten.
        pen.setCapStyle(Qt::FlatCap);
        m_painter.fillRect(QRect(m_x - (w - 1) / 2, m_y - (w - 1) / 2, w, w), pen.color());
        m_painter.fillRect(QRect(x - (w - 1) / 2, y - (w - 1) / 2, w, w), pen.color());
    } else {
        pen.setCapStyle(Qt::RoundCap);
    }
    m_painter.setPen(pen);
    m_painter.drawLine(Centre(m_x, m_y), Centre(x, y));
}

void QtCanvas::PixelRun(int x, int y)
{
    // A row or column of pixels from the current position up to, not including,
    // (x, y). Fills and images are many times faster than strokes.
    const bool horizontal = y == m_y;
    const int length = horizontal ? std::abs(x - m_x) : std::abs(y - m_y);
    const bool backwards = horizontal ? x < m_x : y < m_y;
    const QPoint last = horizontal ? QPoint(x - Sign(x - m_x), y) : QPoint(x, y - Sign(y - m_y));
    const QRect run(QPoint(std::min(m_x, last.x()), std::min(m_y, last.y())),
                    QPoint(std::max(m_x, last.x()), std::max(m_y, last.y())));
    if (m_style == PenStyle::Solid)
        m_painter.fillRect(run, m_pen.color());
    else if (horizontal)
        m_painter.drawImage(run.topLeft(), PatternRun(length, horizontal, backwards));
    else
        PatternColumn(run, backwards);
}

void QtCanvas::PatternColumn(const QRect &run, bool backwards)
{
    // Under a clip of more than one rectangle (the chart's is: controls lie on
    // it) Qt blends an image row by row, and hands one taller than 96 rows to
    // worker threads it starts on first use. Pieces of at most 64 rows stay on
    // this thread. Each piece is a whole number of pattern periods, so every
    // piece is the same image, and a shorter last one is a part of it.
    qreal periodLength = 0;
    for (const qreal part : m_pen.dashPattern())
        periodLength += part;
    const int period = std::max(1, int(periodLength));
    const int length = run.height();
    const int piece = std::min(length, period * std::max(1, MaxColumnPiece / period));
    const QImage &image = PatternRun(piece, false, backwards);
    for (int done = 0; done < length; done += piece) {
        const int rows = std::min(piece, length - done);
        // The pattern starts at the first pixel the line reaches: the top one
        // of a line drawn down, the bottom one of a line drawn up.
        const int top = backwards ? run.bottom() - done - rows + 1 : run.top() + done;
        const int from = backwards ? piece - rows : 0;
        m_painter.drawImage(QPoint(run.left(), top), image, QRect(0, from, 1, rows));
    }
}

void QtCanvas::ThinLine(int x, int y)
{
    // A flat-capped line from the start pixel's near edge to the end pixel's near
    // edge covers the pixels from the start up to, not including, the end.
    const int dx = x - m_x;
    const int dy = y - m_y;
    const int major = std::max(std::abs(dx), std::abs(dy));
    const QPointF unit(double(dx) / major, double(dy) / major);
    QPointF from = Centre(m_x, m_y) - unit / 2;
    QPointF to = from + unit * major;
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
    QPen pen = m_pen;
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
    m_painter.drawLine(from, to);
}

const QImage &QtCanvas::PatternRun(int length, bool horizontal, bool backwards)
{
    const RunKey key{m_style, m_pen.color().rgba(), length, horizontal, backwards};
    if (key == m_runKey)
        return m_run;

    m_run = QImage(horizontal ? length : 1, horizontal ? 1 : length, QImage::Format_ARGB32_Premultiplied);
    m_run.fill(Qt::transparent);
    const QList<qreal> pattern = m_pen.dashPattern();
    // The pattern starts at the line's first pixel, whichever way it runs.
    auto set = [&](int i) {
        const int at = backwards ? length - 1 - i : i;
        m_run.setPixel(horizontal ? at : 0, horizontal ? 0 : at, key.Color);
    };
    int position = 0;
    for (qsizetype part = 0; position < length; part = (part + 1) % pattern.size()) {
        const int end = std::min(length, position + int(pattern[part]));
        if (part % 2 == 0) {
            for (int i = position; i < end; ++i)
                set(i);
        }
        position = end;
    }
    m_runKey = key;
    return m_run;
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
    m_painter.fillRect(QRect(x, y, TextWidth(metrics, string), metrics.height()), m_brush);
    m_painter.setFont(m_font);
    m_painter.setPen(m_fontColor);
    m_painter.drawText(QPoint(x, y + metrics.ascent()), string);
}
