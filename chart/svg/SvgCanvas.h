// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "Canvas.h"

// The cell of a UTF-8 text in the chart's face at a pixel size, bold or not.
using TextMeasure = std::function<TextExtent(std::string_view text, int pixels, bool bold)>;

// An estimate of the chart's face without a font at hand: mean advances of its
// digits and letters, near enough for a text's background to cover it.
TextExtent EstimateTextExtent(std::string_view text, int pixels, bool bold);

// Writes the chart as an SVG 1.1 document of 801 x 395 pixels: rectangles,
// lines and paths for the pen's strokes, and texts kept as text in the chart's
// face on rectangles of their cells. The picture is clipped to the surface and
// drawn with crisp edges; a pixel (x, y) of the raster is the unit square at
// (x, y), so the rendered picture's pixels fall where the raster canvas puts
// them. Text is rendered by the viewer, so only its cell, given by measure,
// is exact; pass the raster canvas's own measure for cells of the same size.
class SvgCanvas final : public ChartCanvas {
public:
    explicit SvgCanvas(TextMeasure measure = EstimateTextExtent);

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

    // The whole document of what was drawn so far, UTF-8.
    std::string Document();

private:
    void ThinLine(int x, int y);
    void WideLine(int x, int y);
    void EndPath();
    std::string StrokeAttributes() const;

    TextMeasure m_measure;
    Rgb m_penColor{0, 0, 0};
    int m_penWidth = 1;
    PenStyle m_penStyle = PenStyle::Solid;
    Rgb m_brush{255, 255, 255};
    int m_fontPixels = FontPixels(8);
    bool m_bold = false;
    bool m_underline = false;
    Rgb m_fontColor{0, 0, 0};
    int m_x = 0;
    int m_y = 0;

    std::string m_body;
    // A wide pen's connected segments go into one path until the pen changes
    // or something else is drawn; the curve is a few paths, not 99 lines.
    std::string m_path;
    int m_pathEndX = 0;
    int m_pathEndY = 0;
};
