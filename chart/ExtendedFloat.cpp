// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExtendedFloat.h"

#include <bit>
#include <cassert>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Wide enough for the full product of two 64-bit significands; __extension__ keeps pedantic builds
// from warning about the non-standard type.
__extension__ typedef unsigned __int128 Uint128;

// Position of the highest set bit plus one; zero gives 0, since countl_zero of a 64-bit zero is
// 64.
int BitLength(Uint128 value)
{
    const auto high = static_cast<std::uint64_t>(value >> 64);
    if (high != 0)
        return 128 - std::countl_zero(high);
    return 64 - std::countl_zero(static_cast<std::uint64_t>(value));
}

// Non-negative integer of any size, 32-bit limbs, least significant first.
using BigUint = std::vector<std::uint32_t>;

void MultiplySmall(BigUint &number, std::uint32_t factor)
{
    // The carry stays below 2^32, so limb x factor + carry is at most (2^32 - 1) x 2^32 and cannot
    // overflow 64 bits.
    std::uint64_t carry = 0;
    for (std::uint32_t &limb : number) {
        carry += static_cast<std::uint64_t>(limb) * factor;
        limb = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    if (carry != 0)
        number.push_back(static_cast<std::uint32_t>(carry));
}

// Divides in place and returns the remainder.
std::uint32_t DivideSmall(BigUint &number, std::uint32_t divisor)
{
    std::uint64_t remainder = 0;
    for (auto limb = number.rbegin(); limb != number.rend(); ++limb) {
        // The remainder is below the divisor, so this quotient fits one limb.
        const std::uint64_t current = (remainder << 32) | *limb;
        *limb = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    // Dropping high zero limbs turns a number that reaches zero into an empty vector, which is
    // what ends the loop in DecimalDigits.
    while (!number.empty() && number.back() == 0)
        number.pop_back();
    return static_cast<std::uint32_t>(remainder);
}

std::string DecimalDigits(BigUint number)
{
    // Nine digits at a time, least significant first.
    std::vector<std::uint32_t> chunks;
    while (!number.empty())
        chunks.push_back(DivideSmall(number, 1'000'000'000));
    if (chunks.empty())
        return "0";
    std::string digits = std::to_string(chunks.back());
    // Chunks below the top one are padded to nine digits, or their inner zeros would be lost:
    // 1000000007 splits into 7 and 1 and is joined as "1" and "000000007".
    for (auto chunk = chunks.rbegin() + 1; chunk != chunks.rend(); ++chunk) {
        const std::string part = std::to_string(*chunk);
        digits.append(9 - part.size(), '0').append(part);
    }
    return digits;
}

// Raises by repeated multiplication with the largest power of base that fits a limb.
void MultiplyPower(BigUint &number, std::uint32_t base, int chunkExponent, int exponent)
{
    // The caller must pick a chunkExponent whose power fits 32 bits: 2^31 does, and so does 5^13 =
    // 1220703125, while 5^14 does not.
    std::uint32_t chunk = 1;
    for (int i = 0; i < chunkExponent; ++i)
        chunk *= base;
    for (; exponent >= chunkExponent; exponent -= chunkExponent)
        MultiplySmall(number, chunk);
    std::uint32_t last = 1;
    for (int i = 0; i < exponent; ++i)
        last *= base;
    MultiplySmall(number, last);
}

} // namespace

// Builds and combines values of the form Significand x 2^Exponent with a separate sign. A nonzero
// significand has its top bit set, and the comparisons by exponent and the range checks below rely
// on that. Make does not normalise, so its callers must pass a significand already shifted up; 1
// is 2^63 with exponent -63.
struct ExtendedFloatParts {
    static ExtendedFloat Make(bool negative, std::int32_t exponent, std::uint64_t significand)
    {
        ExtendedFloat value;
        value.Negative = negative;
        // Zero gets one fixed exponent but keeps its sign, so -0 stays distinct from +0.
        value.Exponent = significand == 0 ? 0 : exponent;
        value.Significand = significand;
        return value;
    }

    // magnitude x 2^exponent to 64 significant bits; sticky adds less than one
    // unit of magnitude's last bit. A magnitude of 65 bits or more keeps the
    // guard bit the rounding needs; a shorter one must be exact.
    static ExtendedFloat Rounded(bool negative, Uint128 magnitude, std::int32_t exponent, bool sticky)
    {
        // The magnitude must not be zero: the length would be 0 and the shift 64, which is
        // undefined for a 64-bit type. The callers handle zero results before coming here.
        const int length = BitLength(magnitude);
        if (length <= 64) {
            assert(!sticky);
            const int shift = 64 - length;
            return Make(negative, exponent - shift, static_cast<std::uint64_t>(magnitude) << shift);
        }
        int shift = length - 64;
        Uint128 kept = magnitude >> shift;
        const Uint128 rest = magnitude & ((Uint128(1) << shift) - 1);
        const Uint128 half = Uint128(1) << (shift - 1);
        // An exact half goes to the even neighbour, but a sticky bit means the true value lies
        // above the half, so it rounds up.
        if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) {
            ++kept;
            // Rounding up 64 one bits carries to 2^64; halving that gives 2^63 exactly, and the
            // exponent grows by one to match.
            if ((kept >> 64) != 0) {
                kept >>= 1;
                ++shift;
            }
        }
        return Make(negative, exponent + shift, static_cast<std::uint64_t>(kept));
    }

    static ExtendedFloat Add(const ExtendedFloat &a, const ExtendedFloat &b)
    {
        if (a.IsZero() && b.IsZero())
            return Make(a.Negative && b.Negative, 0, 0);
        if (a.IsZero())
            return b;
        if (b.IsZero())
            return a;

        const ExtendedFloat *big = &a;
        const ExtendedFloat *small = &b;
        // Ordering by magnitude keeps x - y from going below zero and lets the result take the
        // sign of the larger operand. Comparing exponents first is enough because significands are
        // normalised.
        if (b.Exponent > a.Exponent || (b.Exponent == a.Exponent && b.Significand > a.Significand))
            std::swap(big, small);

        // 62 bits below the larger significand; whatever of the smaller one falls
        // further right is kept as one sticky bit at the bottom.
        constexpr int Guard = 62;
        // Each shifted operand is below 2^126, so their sum stays below 2^127 and fits.
        const Uint128 x = Uint128(big->Significand) << Guard;
        const std::int64_t distance = static_cast<std::int64_t>(big->Exponent) - small->Exponent;
        Uint128 y = 1;
        // From a distance of 126 on, nothing of the smaller operand is left but the sticky bit,
        // the initial 1; the test also keeps the shift below the type's width.
        if (distance < 126) {
            const Uint128 full = Uint128(small->Significand) << Guard;
            y = full >> distance;
            if ((y << distance) != full)
                y |= 1;
        }
        const Uint128 sum = big->Negative == small->Negative ? x + y : x - y;
        if (sum == 0)
            return ExtendedFloat{}; // exact cancellation gives +0
        return Rounded(big->Negative, sum, big->Exponent - Guard, false);
    }
};

ExtendedFloat ExtendedFloat::FromInt(std::int64_t value)
{
    // Zero has no leading bit to normalise by: the shift would be 64.
    if (value == 0)
        return {};
    const bool negative = value < 0;
    // Adding 1 before negating keeps the smallest int64 in range: -(value + 1) is 2^63 - 1, and
    // the unsigned + 1 makes it 2^63.
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
    const int shift = std::countl_zero(magnitude);
    return ExtendedFloatParts::Make(negative, -shift, magnitude << shift);
}

ExtendedFloat ExtendedFloat::FromDouble(double value)
{
    // Infinities and NaN have no representation here, so the value must be finite.
    assert(std::isfinite(value));
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0 && fraction == 0)
        return ExtendedFloatParts::Make(negative, 0, 0);
    // Normal numbers have the hidden bit; subnormals are fraction x 2^-1074.
    int exponent = biased - 1075;
    if (biased != 0)
        fraction |= std::uint64_t{1} << 52;
    else
        exponent = -1074;
    // Moves the leading bit to the top, without rounding as 53 bits fit in 64. For 1.0 the
    // fraction is 2^52 and the exponent -52; a shift of 11 gives 2^63 and -63, the same as
    // FromInt(1).
    const int shift = std::countl_zero(fraction);
    return ExtendedFloatParts::Make(negative, exponent - shift, fraction << shift);
}

ExtendedFloat operator+(const ExtendedFloat &a, const ExtendedFloat &b)
{
    return ExtendedFloatParts::Add(a, b);
}

ExtendedFloat operator-(const ExtendedFloat &a, const ExtendedFloat &b)
{
    return ExtendedFloatParts::Add(a, -b);
}

ExtendedFloat ExtendedFloat::operator-() const
{
    return ExtendedFloatParts::Make(!Negative, Exponent, Significand);
}

ExtendedFloat operator*(const ExtendedFloat &a, const ExtendedFloat &b)
{
    const bool negative = a.Negative != b.Negative;
    if (a.IsZero() || b.IsZero())
        return ExtendedFloatParts::Make(negative, 0, 0);
    // Two normalised significands multiply to at least 2^126, so the exact product has the 65 or
    // more bits Rounded needs to see its guard bit.
    return ExtendedFloatParts::Rounded(negative, Uint128(a.Significand) * b.Significand, a.Exponent + b.Exponent,
                                       false);
}

ExtendedFloat operator/(const ExtendedFloat &a, const ExtendedFloat &b)
{
    assert(!b.IsZero());
    const bool negative = a.Negative != b.Negative;
    if (a.IsZero())
        return ExtendedFloatParts::Make(negative, 0, 0);
    // With both significands in 2^63..2^64 - 1, the quotient of the scaled numerator is at least
    // 2^63 and below 2^65, so doubling it still fits easily.
    const Uint128 numerator = Uint128(a.Significand) << 64;
    Uint128 quotient = numerator / b.Significand;
    Uint128 remainder = numerator % b.Significand;
    // One more quotient bit, so that a quotient below 2^64 still has its guard bit.
    quotient <<= 1;
    remainder <<= 1;
    // The doubled remainder is below twice the divisor, so a single subtraction completes the
    // extra bit.
    if (remainder >= b.Significand) {
        quotient |= 1;
        remainder -= b.Significand;
    }
    // The 65 takes back the scaling by 2^64 and the extra quotient bit; a remainder left over
    // becomes the sticky bit, so an inexact quotient is not mistaken for a tie.
    return ExtendedFloatParts::Rounded(negative, quotient, a.Exponent - b.Exponent - 65, remainder != 0);
}

ExtendedFloat ExtendedFloat::RoundHalfEven() const
{
    if (IsZero() || Exponent >= 0)
        return *this;
    if (Exponent < -64) // below one half
        return ExtendedFloatParts::Make(Negative, 0, 0);
    // The shift is 1 to 64 here, which is why the work is done in 128 bits: at 64 the whole part
    // is 0 and the entire significand is the fraction.
    const int shift = -Exponent;
    const Uint128 magnitude = Significand;
    Uint128 whole = magnitude >> shift;
    const Uint128 rest = magnitude & ((Uint128(1) << shift) - 1);
    const Uint128 half = Uint128(1) << (shift - 1);
    // 2.5 has the even whole part 2 and stays there, 3.5 goes up to 4, and 0.5 goes to 0.
    if (rest > half || (rest == half && (whole & 1) != 0))
        ++whole;
    if (whole == 0)
        return ExtendedFloatParts::Make(Negative, 0, 0);
    return ExtendedFloatParts::Rounded(Negative, whole, 0, false);
}

std::int64_t ExtendedFloat::ToInt64() const
{
    if (IsZero() || Exponent <= -64)
        return 0;
    // Out-of-range values saturate at the limit of their sign.
    if (Exponent >= 0) // at least 2^63
        return Negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    // The exponent is now -63 to -1, so the shift is valid and the result is below 2^63. The
    // fraction is cut off, toward zero: -2.75 gives -2.
    const auto whole = static_cast<std::int64_t>(Significand >> -Exponent);
    return Negative ? -whole : whole;
}

double ExtendedFloat::ToDouble() const
{
    // The conversion to double rounds to nearest; the scaling is exact.
    const double magnitude = std::ldexp(static_cast<double>(Significand), Exponent);
    return Negative ? -magnitude : magnitude;
}

std::string ExtendedFloat::FormatGeneral15() const
{
    constexpr int Precision = 15;
    std::string text = Negative ? "-" : "";
    if (IsZero())
        return text.append("0");

    // The exact value is digits x 10^-fractionDigits; whole numbers below 2^64,
    // the usual labels, need no long arithmetic.
    std::string digits;
    int fractionDigits = 0;
    // A value is whole when the bits below the binary point are all zero; the lower bound on the
    // exponent keeps the shift under 64.
    const bool smallWhole =
        Exponent == 0 || (Exponent < 0 && Exponent > -64 && (Significand & ((std::uint64_t{1} << -Exponent) - 1)) == 0);
    if (smallWhole) {
        digits = std::to_string(Significand >> -Exponent);
    } else {
        BigUint number{static_cast<std::uint32_t>(Significand), static_cast<std::uint32_t>(Significand >> 32)};
        if (Exponent > 0) {
            MultiplyPower(number, 2, 31, Exponent);
        } else {
            fractionDigits = -Exponent;
            MultiplyPower(number, 5, 13, fractionDigits); // x 5^k / 10^k = x / 2^k
        }
        digits = DecimalDigits(std::move(number));
    }
    // The power of ten of the first digit. For 0.5, the significand 2^63 times 5^64 is a 5
    // followed by 63 zeros; 64 digits - 1 - 64 gives -1.
    int decimalExponent = static_cast<int>(digits.size()) - 1 - fractionDigits;

    if (digits.size() > Precision) {
        const char next = digits[Precision];
        // Any nonzero digit further on puts the value above the half, so a 5 rounds up even when
        // the last kept digit is even.
        const bool beyondNext = digits.find_first_not_of('0', Precision + 1) != std::string::npos;
        digits.resize(Precision);
        const bool odd = (digits.back() - '0') % 2 != 0;
        if (next > '5' || (next == '5' && (beyondNext || odd))) {
            int i = Precision - 1;
            // A carry runs through trailing nines. If all fifteen are nines, the result is a 1
            // followed by zeros, one power of ten higher.
            for (; i >= 0 && digits[i] == '9'; --i)
                digits[i] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++decimalExponent;
            }
        }
    }
    // The value is nonzero, so a nonzero digit remains to stop at.
    digits.erase(digits.find_last_not_of('0') + 1);

    // The same limits as printf's %.15g; they use the exponent after rounding, which a carry may
    // have raised.
    if (decimalExponent < -4 || decimalExponent >= Precision) {
        text += digits[0];
        if (digits.size() > 1)
            text.append(".").append(digits, 1);
        const int magnitude = std::abs(decimalExponent);
        text += decimalExponent < 0 ? "e-" : "e+";
        if (magnitude < 10)
            text += '0';
        return text.append(std::to_string(magnitude));
    }
    if (decimalExponent < 0)
        return text.append("0.").append(static_cast<std::size_t>(-decimalExponent - 1), '0').append(digits);
    // For 12.5 the digits are "125" and the exponent is 1, so two digits go before the point. For
    // 100 the stripped digits are just "1", and the two missing zeros are put back.
    const auto wholeDigits = static_cast<std::size_t>(decimalExponent) + 1;
    if (digits.size() <= wholeDigits)
        return text.append(digits).append(wholeDigits - digits.size(), '0');
    return text.append(digits, 0, wholeDigits).append(".").append(digits, wholeDigits);
}
