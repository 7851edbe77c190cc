// SPDX-License-Identifier: GPL-3.0-or-later
#include "SvgCanvas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

using namespace ChartLayout;

// Turns the chart's drawing calls into SVG markup. Each finished shape is appended to m_body in
// drawing order, because a later SVG element paints over an earlier one. Wide lines that continue
// one another are first gathered in m_path and written as a single element, so whatever draws
// something else or changes the pen must close that path first. Text is decoded, cleaned and
// escaped on its way in, and its background cell comes from the measuring function or the built-in
// estimate. Document closes any open path and wraps the body in the header, the clip and the
// shared font.
constexpr char32_t Replacement = 0xFFFD;

// Whole and half pixels exactly, anything else to a thousandth.
std::string Number(double value)
{
    char buffer[32];
    const double whole = std::round(value);
    // to_chars ignores the locale, so the separator is a point even where the user's decimal sign
    // is a comma, which SVG would read as a delimiter between numbers.
    std::to_chars_result end{};
    if (std::abs(value - whole) < 1e-9)
        end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(whole));
    else
        end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    std::string text(buffer, end.ptr);
    if (text.find('.') != std::string::npos) {
        // 2.5 is printed as "2.500" and cut to "2.5"; 7.0004 is printed as "7.000", cut to "7."
        // and then loses the point too.
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    // A tiny negative such as -0.0001 is printed as "-0.000" and trimmed to "-0".
    return text == "-0" ? "0" : text;
}

std::string Colour(Rgb c)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text = "#";
    for (const std::uint8_t part : {c.R, c.G, c.B}) {
        text += digits[part >> 4];
        text += digits[part & 15];
    }
    return text;
}

// The code points of a UTF-8 text; a malformed sequence, an overlong form, a
// surrogate or a code point past U+10FFFF becomes one replacement character.
template <typename Each>
void ForEachCodePoint(std::string_view text, Each each)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t c = 0;
        // The smallest code point that needs this many bytes; a smaller result means an overlong
        // form.
        char32_t least = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            c = lead & 0x1F;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            c = lead & 0x0F;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            c = lead & 0x07;
            least = 0x10000;
        }
        // A stray continuation byte or a lead of 0xF8 and above leaves length at 0 and fails here.
        // The size check also keeps the loop below from reading past the end of the text.
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            c = (c << 6) | (next & 0x3F);
        }
        if (valid && (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)))
            valid = false;
        if (valid) {
            each(c);
            i += length;
        } else {
            each(Replacement);
            // Only the lead byte is skipped, so a good character after a broken one survives: C3
            // 41 gives a replacement and then "A".
            ++i;
        }
    }
}

// The reverse of ForEachCodePoint: 0x20AC becomes E2 82 AC. It does not check its argument, so
// callers must pass a valid code point, as Escaped does.
void AppendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Character data and attribute values alike; characters XML cannot hold at all
// (controls other than tab and line ends, U+FFFE, U+FFFF) become replacements.
std::string Escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    ForEachCodePoint(text, [&](char32_t c) {
        switch (c) {
        case '&':
            out += "&amp;";
            return;
        case '<':
            out += "&lt;";
            return;
        case '>':
            out += "&gt;";
            return;
        case '"':
            out += "&quot;";
            return;
        case '\'':
            out += "&apos;";
            return;
        default:
            break;
        }
        // These characters are forbidden even as numeric references, so escaping could not save
        // them; one left in would make the whole document ill-formed.
        const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
        AppendUtf8(out, allowed ? c : Replacement);
    });
    return out;
}

// On and off lengths in pen widths, the raster canvas's patterns.
std::string DashArray(PenStyle style, int width)
{
    std::string text;
    auto add = [&](std::initializer_list<int> lengths) {
        for (const int length : lengths) {
            if (!text.empty())
                text += ' ';
            // SVG takes dash lengths in user units, not pen widths, hence the product: a Dash pen
            // of width 2 gives "6 4". Solid adds nothing, and the empty result tells
            // StrokeAttributes to leave the attribute out.
            text += std::to_string(length * width);
        }
    };
    switch (style) {
    case PenStyle::Solid:
        break;
    case PenStyle::Dot:
        add({1, 2});
        break;
    case PenStyle::DashDotDot:
        add({4, 2, 1, 2, 1, 2});
        break;
    case PenStyle::Dash:
        add({3, 2});
        break;
    }
    return text;
}

} // namespace

TextExtent EstimateTextExtent(std::string_view text, int pixels, bool bold)
{
    // In ems: spaces and narrow punctuation, and everything else.
    double ems = 0;
    // Counts code points, not bytes, so a two-byte Cyrillic letter is one character wide. "1.5" at
    // 10 pixels, not bold, is 0.57 + 0.3 + 0.57 = 1.44 ems, rounded up to 15 pixels; the height is
    // 12 and the ascent 9.
    ForEachCodePoint(text, [&](char32_t c) {
        const bool narrow = c == ' ' || c == '.' || c == ',' || c == ':' || c == ';' || c == '!' || c == '|';
        ems += narrow ? 0.3 : bold ? 0.63 : 0.57;
    });
    return {static_cast<int>(std::ceil(ems * pixels)), static_cast<int>(std::lround(1.164 * pixels)),
            static_cast<int>(std::lround(0.928 * pixels))};
}

SvgCanvas::SvgCanvas(TextMeasure measure)
    : m_measure(measure ? std::move(measure) : TextMeasure(EstimateTextExtent))
{
}

void SvgCanvas::SetPenColor(Rgb color)
{
    // EndPath writes the path with the pen as it stands, so it has to run before the new colour is
    // stored. Setting the same colour again leaves the path open, and the curve stays in one
    // piece.
    if (color.R != m_penColor.R || color.G != m_penColor.G || color.B != m_penColor.B)
        EndPath();
    m_penColor = color;
}

void SvgCanvas::SetPenWidth(int width)
{
    // Clamped before the comparison, so asking for 0 when the width is already 1 counts as no
    // change.
    width = std::max(width, 1);
    if (width != m_penWidth)
        EndPath();
    m_penWidth = width;
}

void SvgCanvas::SetPenStyle(PenStyle style)
{
    if (style != m_penStyle)
        EndPath();
    m_penStyle = style;
}

void SvgCanvas::SetBrushColor(Rgb color)
{
    // An open path need not be closed here: it has no fill, and rectangles and text cells write
    // the brush colour at once.
    m_brush = color;
}

void SvgCanvas::SetFontSize(int points)
{
    m_fontPixels = FontPixels(points);
}

void SvgCanvas::SetFontStyle(bool bold, bool underline)
{
    m_bold = bold;
    m_underline = underline;
}

void SvgCanvas::SetFontColor(Rgb color)
{
    m_fontColor = color;
}

void SvgCanvas::MoveTo(int x, int y)
{
    // Leaves an open path alone; WideLine compares positions itself, so a move to the path's own
    // end does not split it.
    m_x = x;
    m_y = y;
}

void SvgCanvas::LineTo(int x, int y)
{
    // A thin line of no length draws nothing, and filtering it out here also keeps ThinLine from
    // dividing by zero. A wide one still goes through, as its round caps make a dot.
    if (m_penWidth > 1)
        WideLine(x, y);
    else if (x != m_x || y != m_y)
        ThinLine(x, y);
    m_x = x;
    m_y = y;
}

std::string SvgCanvas::StrokeAttributes() const
{
    std::string attributes = " fill=\"none\" stroke=\"" + Colour(m_penColor) + '"';
    if (m_penWidth != 1)
        attributes += " stroke-width=\"" + std::to_string(m_penWidth) + '"';
    const std::string dashes = DashArray(m_penStyle, m_penWidth);
    if (!dashes.empty())
        attributes += " stroke-dasharray=\"" + dashes + '"';
    return attributes;
}

void SvgCanvas::ThinLine(int x, int y)
{
    // A one-pixel stroke along the pixels' centre line, from the start pixel's
    // near edge to the end pixel's near edge: it covers the pixels from the
    // start up to, not including, the end, and the dash pattern begins at the
    // start pixel whichever way the line runs.
    EndPath();
    // From (10, 5) to (14, 5) the stroke runs from x = 10 to 14 at y = 5.5, covering pixels 10 to
    // 13. Drawn the other way it runs from 15 to 11, covering 14 down to 11.
    const int dx = x - m_x;
    const int dy = y - m_y;
    const double major = std::max(std::abs(dx), std::abs(dy));
    const double ux = dx / major;
    const double uy = dy / major;
    const double fromX = m_x + 0.5 - ux / 2;
    const double fromY = m_y + 0.5 - uy / 2;
    m_body += "<line x1=\"" + Number(fromX) + "\" y1=\"" + Number(fromY) + "\" x2=\"" + Number(fromX + dx)
              + "\" y2=\"" + Number(fromY + dy) + '"' + StrokeAttributes() + "/>\n";
}

void SvgCanvas::WideLine(int x, int y)
{
    // Centred on the pixels' centres and ended round: a width-3 pen's end is a
    // 3 x 3 block, as on the raster, and segments join without notches.
    if (m_path.empty() || m_pathEndX != m_x || m_pathEndY != m_y) {
        EndPath();
        m_path = 'M' + Number(m_x + 0.5) + ' ' + Number(m_y + 0.5);
    }
    // Lines (10, 10) to (20, 15) to (30, 10) become one path, "M10.5 10.5 L20.5 15.5 L30.5 10.5".
    // The stored end is in chart pixels, without the half, to compare with the current position.
    m_path += " L" + Number(x + 0.5) + ' ' + Number(y + 0.5);
    m_pathEndX = x;
    m_pathEndY = y;
}

void SvgCanvas::EndPath()
{
    if (m_path.empty())
        return;
    m_body += "<path d=\"" + m_path + '"' + StrokeAttributes()
              + " stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
    // Emptiness is the sign that no path is open, so a repeated call does nothing and the next
    // wide line starts with its own M.
    m_path.clear();
}

void SvgCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    EndPath();
    if (x2 <= x1 || y2 <= y1)
        return;
    const int width = x2 - x1;
    const int height = y2 - y1;
    const int w = m_penWidth;
    // An SVG stroke straddles its edge, so the rectangle is inset by half a pen width: 10 x 6 at
    // the origin with pen 1 becomes 9 x 5 at 0.5, 0.5. With pen 3, a width of 6 leaves no inside
    // and takes the other branch.
    if (width > 2 * w && height > 2 * w) {
        // The outline's stroke lies on the band one pen width inside the edge.
        m_body += "<rect x=\"" + Number(x1 + w / 2.0) + "\" y=\"" + Number(y1 + w / 2.0) + "\" width=\""
                  + std::to_string(width - w) + "\" height=\"" + std::to_string(height - w) + "\" fill=\""
                  + Colour(m_brush) + "\" stroke=\"" + Colour(m_penColor) + '"'
                  + (w != 1 ? " stroke-width=\"" + std::to_string(w) + '"' : std::string()) + "/>\n";
    } else {
        // All outline, no inside.
        m_body += "<rect x=\"" + std::to_string(x1) + "\" y=\"" + std::to_string(y1) + "\" width=\""
                  + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" fill=\""
                  + Colour(m_penColor) + "\"/>\n";
    }
}

void SvgCanvas::TextOut(int x, int y, std::string_view text)
{
    EndPath();
    // The cell is measured with the same size and weight the text element is given, so the
    // background fits the text as closely as the measuring function matches the viewer's font.
    const TextExtent cell = m_measure(text, m_fontPixels, m_bold);
    if (cell.Width > 0 && cell.Height > 0) {
        m_body += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\""
                  + std::to_string(cell.Width) + "\" height=\"" + std::to_string(cell.Height) + "\" fill=\""
                  + Colour(m_brush) + "\"/>\n";
    }
    // y is the top of the cell, but SVG places text by its baseline, hence the ascent. The element
    // follows its background so that it lies on top.
    m_body += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y + cell.Ascent) + "\" font-size=\""
              + std::to_string(m_fontPixels) + '"';
    if (m_bold)
        m_body += " font-weight=\"bold\"";
    if (m_underline)
        m_body += " text-decoration=\"underline\"";
    m_body += " fill=\"" + Colour(m_fontColor) + "\">" + Escaped(text) + "</text>\n";
}

std::string SvgCanvas::Document()
{
    // Without this, a curve drawn last would be missing. The body is kept, so drawing may go on
    // and a later call returns everything so far.
    EndPath();
    const std::string width = std::to_string(SurfaceWidth);
    const std::string height = std::to_string(SurfaceHeight);
    std::string document;
    document.reserve(m_body.size() + 1024);
    document += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n";
    document += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + width + "\" height=\""
                + height + "\" viewBox=\"0 0 " + width + ' ' + height + "\">\n";
    document += "<title>ILVOR</title>\n";
    document += "<defs><clipPath id=\"surface\"><rect width=\"" + width + "\" height=\"" + height
                + "\"/></clipPath></defs>\n";
    // Text takes the face from the group; every shape is drawn aliased, on whole
    // pixels, as the raster canvas draws it.
    document += "<g clip-path=\"url(#surface)\" shape-rendering=\"crispEdges\" font-family=\""
                + Escaped(std::string(ChartFamily) + ", sans-serif") + "\" xml:space=\"preserve\">\n";
    document += m_body;
    document += "</g>\n</svg>\n";
    return document;
}
