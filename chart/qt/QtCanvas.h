// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>

#include "Canvas.h"

class QPainter;

// Paints the chart onto any QPaintDevice through a painter the caller owns. The
// painter's transform maps chart pixels to the device, so the same drawing
// serves the window, pictures at any size, PDF and the printer. The painter's
// state is restored when the canvas goes.
//
// Pixel rules: no antialiasing; a line leaves out its end pixel; a rectangle
// covers x1..x2-1 by y1..y2-1, its outline one pen width wide inside that area;
// wide pens are centred on the pixel line and end round; text cells are filled
// with the brush; everything is clipped to the 801 x 395 surface.
class QtCanvas final : public ChartCanvas {
public:
    explicit QtCanvas(QPainter &painter);
    ~QtCanvas() override;

    QtCanvas(const QtCanvas &) = delete;
    QtCanvas &operator=(const QtCanvas &) = delete;

    void SetPenColor(Rgb color) override;
    void SetPenWidth(int width) override;
    void SetPenStyle(PenStyle style) override;
    void SetBrushColor(Rgb color) override;
    void SetFontSize(int points) override;
    void SetFontStyle(bool bold, bool underline) override;
    void SetFontColor(Rgb color) override;

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void TextOut(int x, int y, std::string_view text) override;

    // The face the chart's text uses: ChartFamily, else the closest sans face.
    static QFont ChartFont();
    // The cell TextOut fills for a UTF-8 text in the chart's face at that size,
    // for surfaces that draw the text themselves.
    static TextExtent MeasureText(std::string_view text, int pixels, bool bold);

private:
    void WideLine(int x, int y);
    void PixelRun(int x, int y);
    void PatternColumn(const QRect &run, bool backwards);
    void ThinLine(int x, int y);
    const QImage &PatternRun(int length, bool horizontal, bool backwards);

    QPainter &m_painter;
    // Chart pixels are device pixels of a raster: thin lines go through Qt's
    // pixel-exact path, which wants integer coordinates.
    bool m_onPixelGrid = false;
    QPen m_pen;
    PenStyle m_style = PenStyle::Solid;
    QColor m_brush = Qt::white;
    QColor m_fontColor = Qt::black;
    QFont m_font;
    int m_x = 0;
    int m_y = 0;

    // The last dotted or dashed run drawn; the grid draws the same one ten times.
    struct RunKey {
        PenStyle Style = PenStyle::Solid;
        QRgb Color = 0;
        int Length = 0;
        bool Horizontal = false;
        bool Backwards = false;
        friend bool operator==(const RunKey &, const RunKey &) = default;
    };
    RunKey m_runKey;
    QImage m_run;
};
