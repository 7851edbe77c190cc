// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "ChartScale.h"

enum class PenStyle { Solid, Dot, DashDotDot, Dash };

// The face of the chart's text on every surface, looked up by family. On
// Windows the system's own Tahoma; elsewhere Debian's fonts-dejavu-extra, on
// which the package depends, chosen for a bold clearly heavier than its
// regular at 11 pixels and for captions and chart texts that fit their boxes.
#ifdef _WIN32
inline constexpr char ChartFamily[] = "Tahoma";
#else
inline constexpr char ChartFamily[] = "DejaVu Sans Condensed";
#endif

// Point sizes are for the chart's pixels per inch: 8 points is an 11-pixel font.
constexpr int FontPixels(int points)
{
    constexpr int pointsPerInch = 72;
    return (points * ChartLayout::PixelsPerInch + pointsPerInch / 2) / pointsPerInch;
}

// The cell a text takes in the chart's face, in pixels: its width and height,
// and the distance from its top to the baseline.
struct TextExtent {
    int Width = 0;
    int Height = 0;
    int Ascent = 0;
};

// The drawing facilities the chart relies on, and only those. Coordinates are
// pixels of the 801 x 395 surface; everything drawn is clipped to it.
class ChartCanvas {
public:
    virtual ~ChartCanvas() = default;

    virtual void SetPenColor(Rgb color) = 0;
    virtual void SetPenWidth(int width) = 0;
    virtual void SetPenStyle(PenStyle style) = 0;
    // Solid fill of rectangles and the background of text.
    virtual void SetBrushColor(Rgb color) = 0;
    virtual void SetFontSize(int points) = 0;
    virtual void SetFontStyle(bool bold, bool underline) = 0;
    virtual void SetFontColor(Rgb color) = 0;

    virtual void MoveTo(int x, int y) = 0;
    // Draws from the current position to (x, y), the end pixel left out.
    virtual void LineTo(int x, int y) = 0;
    // Outlines with the pen and fills with the brush x1..x2-1 by y1..y2-1.
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    // UTF-8 text with its top left at (x, y) on a cell filled with the brush.
    virtual void TextOut(int x, int y, std::string_view text) = 0;
};
