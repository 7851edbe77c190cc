// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The one integer conversion of the program: typed values (after blank removal)
// and the numeric fields of series files both go through it.
//
// Accepted: leading spaces, an optional sign, then decimal digits within 32 bits,
// or hexadecimal digits after "$", "x", "X", "0x" or "0X" taken as a 32-bit
// two's-complement number (at most 8 significant digits); a minus before a
// hexadecimal number negates it. The whole text must be consumed.
std::optional<std::int32_t> TextToInt(std::string_view text);

// Decimal text: optional minus and digits, no leading zeros, no grouping.
std::string IntToText(std::int64_t value);
