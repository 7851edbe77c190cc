// SPDX-License-Identifier: GPL-3.0-or-later
#include "IntText.h"

#include <charconv>

namespace {

// Converts between text and integers without regard to locale. TextToInt consumes spaces, sign and
// prefix in that order, then reads the rest as hexadecimal, with HexDigit giving -1 for a foreign
// character, or as decimal; a leftover character or too large a number gives no result.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<std::int32_t> TextToInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;

    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    bool hex = false;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }

    if (i == text.size())
        return std::nullopt; // nothing, or a sign or prefix without a digit

    if (hex) {
        std::uint32_t value = 0;
        int significant = 0;
        for (; i < text.size(); ++i) {
            const int d = HexDigit(text[i]);
            if (d < 0)
                return std::nullopt;
            // Leading zeros do not count, so "$00000000FF" is still 255.
            if (significant > 0 || d != 0)
                ++significant;
            if (significant > 8)
                return std::nullopt;
            value = value << 4 | static_cast<std::uint32_t>(d);
        }
        // Two's complement, then the sign; wrapping is what the format means.
        std::uint32_t result = negative ? 0u - value : value;
        // "$FFFFFFFF" gives -1, and "-$1" becomes 0 - 1, also -1.
        return static_cast<std::int32_t>(result);
    }

    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Checked after each digit, so the 64-bit magnitude cannot overflow however long the text.
        // 2147483648 passes here because it is valid after a minus; the check below refuses it
        // without one.
        if (magnitude > std::int64_t{2147483648})
            return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::int64_t{2147483647})
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::string IntToText(std::int64_t value)
{
    // The longest 64-bit value takes 20 characters with its minus, so to_chars cannot run out of
    // room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
