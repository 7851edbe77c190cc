// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// Binary floating point with a 64-bit significand, every operation rounded to
// nearest with ties to even: the arithmetic of the chart's pixel positions and
// labels. Done in integers, so that every architecture gives the same pixels,
// whatever its long double is. Finite values only; dividing by zero is a
// precondition violation.
class ExtendedFloat {
public:
    constexpr ExtendedFloat() = default; // +0

    // Exact: every 64-bit integer and every double fits the significand.
    static ExtendedFloat FromInt(std::int64_t value);
    static ExtendedFloat FromDouble(double value);

    friend ExtendedFloat operator+(const ExtendedFloat &a, const ExtendedFloat &b);
    friend ExtendedFloat operator-(const ExtendedFloat &a, const ExtendedFloat &b);
    friend ExtendedFloat operator*(const ExtendedFloat &a, const ExtendedFloat &b);
    friend ExtendedFloat operator/(const ExtendedFloat &a, const ExtendedFloat &b);
    ExtendedFloat operator-() const;

    // The nearest whole number, ties to the even one.
    ExtendedFloat RoundHalfEven() const;

    // Truncated towards zero and saturated to the 64-bit range.
    std::int64_t ToInt64() const;
    // Rounded to nearest, ties to even; finite doubles only.
    double ToDouble() const;

    // "%.15g": at most 15 significant digits, no trailing zeros, exponent form
    // only outside 1e-5..1e15, '.' as the separator.
    std::string FormatGeneral15() const;

    bool IsZero() const { return Significand == 0; }
    bool IsNegative() const { return Negative; }
    // |value| = SignificandBits() x 2^BinaryExponent().
    std::uint64_t SignificandBits() const { return Significand; }
    int BinaryExponent() const { return Exponent; }

    friend bool operator==(const ExtendedFloat &, const ExtendedFloat &) = default;

private:
    // Value = (-1)^Negative x Significand x 2^Exponent; Significand has its top
    // bit set unless the value is zero (then Exponent is 0).
    bool Negative = false;
    std::int32_t Exponent = 0;
    std::uint64_t Significand = 0;

    friend struct ExtendedFloatParts;
};
