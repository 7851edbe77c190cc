// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include <cfloat>
#include <charconv>
#include <limits>
#include <random>

#include "ExtendedFloat.h"

namespace {

// The random test casts 0 to 3 to this type, so the values must stay contiguous from 0, and a new
// one needs a wider modulus there.
enum class Op { Add, Subtract, Multiply, Divide };

// The operation in ExtendedFloat, or natively in long double to check it.
template <class Number>
Number Apply(Op op, const Number &a, const Number &b)
{
    // There is no default label, so compilers that warn about unhandled enumerators can point out
    // a new one. Divide leaves the switch for the final return, which gives every path a result.
    switch (op) {
    case Op::Add:
        return a + b;
    case Op::Subtract:
        return a - b;
    case Op::Multiply:
        return a * b;
    case Op::Divide:
        break;
    }
    return a / b;
}

// Operands as the chart meets them (whole numbers, tenths) and anywhere else.
double RandomOperand(std::mt19937_64 &random)
{
    switch (random() % 4) {
    case 0:
        // The low 32 bits as a signed number, shifted right by 0 to 30 places. The shift varies
        // the size: by 0 the full range stays, by 30 only -2 to 1.
        return static_cast<double>(static_cast<std::int32_t>(random()) >> (random() % 31));
    case 1:
        // Tenths from -1000.0 to 1000.0. Most have no exact binary form, so they bring long
        // significands into the chain.
        return static_cast<double>(static_cast<std::int64_t>(random() % 20001) - 10000) / 10;
    case 2:
        // A whole number of up to 53 bits, which a double holds exactly, scaled by 2^-150 to 2^49
        // and given a random sign. The spread puts operands far apart, yet four operations on such
        // values stay well within the exponent range of long double.
        return std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 200) - 150) *
               (random() % 2 ? 1 : -1);
    default:
        // Small whole numbers from 1 to 64, never zero.
        return static_cast<double>(random() % 64 + 1);
    }
}

#if LDBL_MANT_DIG == 64
std::string NativeText(long double value)
{
    // The longest 15-digit text, with sign, point and exponent, is far shorter than 64 characters.
    // to_chars writes no terminating null, so the string is built from the returned end pointer.
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
    return std::string(buffer, end);
}
#endif

} // namespace

// Two kinds of check work together. The tables hold results worked out by hand and run on any
// platform; the chained test compares long random calculations with the processor's own, where
// long double has a 64-bit significand. Both look at the raw bits as well as the text, since 15
// digits can hide a difference in the last bits.
class ExtendedFloatTest : public QObject {
    Q_OBJECT

private slots:
    void arithmetic_roundsEachOperationToSixtyFourBits_data();
    void arithmetic_roundsEachOperationToSixtyFourBits();
    void farApartOperands_roundOnAllTheirBits_data();
    void farApartOperands_roundOnAllTheirBits();
    void roundHalfEven_data();
    void roundHalfEven();
    void formatGeneral15_data();
    void formatGeneral15();
    void conversions_areExactOrSaturate();
    void chainedOperations_matchX87ExtendedPrecision();
};

// Hand-checked results: a difference in the last bit shows in the rounded figure.
void ExtendedFloatTest::arithmetic_roundsEachOperationToSixtyFourBits_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<QString>("aOverBTimesC");

    // 250/28 rounded to 64 bits lies below the true quotient, so x 21 lands below 187.5.
    QTest::newRow("250/28 x 21 falls below 187.5") << 250.0 << 28.0 << 21.0 << "187";
    // 250/40 is exact: the product is exactly 137.5, a tie to the even 138.
    QTest::newRow("250/40 x 22 is exact") << 250.0 << 40.0 << 22.0 << "138";
    // 740 / 8 = 92.5 exactly, and 92 is the even neighbour.
    QTest::newRow("740/8 tie to even") << 740.0 << 8.0 << 1.0 << "92";
    // 7.4 is not exact in binary, so the quotient is rounded before it is multiplied; the result
    // must still come to 259.
    QTest::newRow("74/10 x 35") << 74.0 << 10.0 << 35.0 << "259";
    QTest::newRow("185/10 x 1 tie to even") << 185.0 << 10.0 << 1.0 << "18";
    // -7 / 2 = -3.5 lies between -3 and -4, and the even one is -4.
    QTest::newRow("negative quotient") << -7.0 << 2.0 << 1.0 << "-4";
    QTest::newRow("zero dividend") << 0.0 << 3.0 << 5.0 << "0";
}

void ExtendedFloatTest::arithmetic_roundsEachOperationToSixtyFourBits()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(QString, aOverBTimesC);

    // The division comes first and is rounded before the multiplication. The order matters: 250 x
    // 21 / 28 would be exactly 187.5 and go to the even 188, while 250 / 28 x 21 gives 187.
    const ExtendedFloat result =
        (ExtendedFloat::FromDouble(a) / ExtendedFloat::FromDouble(b) * ExtendedFloat::FromDouble(c)).RoundHalfEven();
    QCOMPARE(QString::fromStdString(result.FormatGeneral15()), aOverBTimesC);
}

// 1 plus or minus a 64-bit significand so far below that only its lowest bit,
// outside every guard bit, breaks the tie at half a unit.
void ExtendedFloatTest::farApartOperands_roundOnAllTheirBits_data()
{
    QTest::addColumn<bool>("subtract");
    QTest::addColumn<int>("smallExponent");
    QTest::addColumn<quint64>("significand");
    QTest::addColumn<int>("exponent");

    // The small operand is 2^-64 + 2^-127. The unit of 1 is 2^-63, so 2^-64 alone would be a tie
    // and leave the even 1; the extra 2^-127 must push the sum up by one unit.
    QTest::newRow("add: just above half a unit rounds up") << false << -127 << quint64(0x8000000000000001) << -63;
    // Below 1 the unit halves to 2^-64, and the small operand is 2^-65 + 2^-128. A bare 2^-65
    // would tie and return to 1; the last bit takes the result down to the largest value below 1.
    QTest::newRow("subtract: just above half a unit rounds down")
        << true << -128 << quint64(0xFFFFFFFFFFFFFFFF) << -64;
}

void ExtendedFloatTest::farApartOperands_roundOnAllTheirBits()
{
    QFETCH(bool, subtract);
    // 2^63 does not fit an int64_t, so the operand below starts from -2^63 and divides by a
    // negative power: for -127, -2^63 / -2^127 = 2^-64.
    QFETCH(int, smallExponent);
    QFETCH(quint64, significand);
    QFETCH(int, exponent);

    // (2^63 + 1) x 2^smallExponent, exact.
    const ExtendedFloat small = ExtendedFloat::FromInt(std::numeric_limits<std::int64_t>::min()) /
                                    ExtendedFloat::FromDouble(-std::ldexp(1.0, -smallExponent)) +
                                ExtendedFloat::FromDouble(std::ldexp(1.0, smallExponent));
    const ExtendedFloat one = ExtendedFloat::FromInt(1);
    const ExtendedFloat result = subtract ? one - small : one + small;
    // The value is the significand times 2 to the exponent, with the significand's top bit set, so
    // 1 is 2^63 x 2^-63. Both parts are needed to pin down a result.
    QCOMPARE(result.SignificandBits(), significand);
    QCOMPARE(result.BinaryExponent(), exponent);
}

void ExtendedFloatTest::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");
    QTest::newRow("1.5") << 1.5 << 2.0;
    QTest::newRow("2.5") << 2.5 << 2.0;
    QTest::newRow("12.5") << 12.5 << 12.0;
    QTest::newRow("92.5") << 92.5 << 92.0;
    QTest::newRow("123.5") << 123.5 << 124.0;
    // With a negative sign the choice still goes to the even neighbour: -2.5 to -2, and -3.5 to -4
    // in the next row.
    QTest::newRow("-2.5") << -2.5 << -2.0;
    QTest::newRow("-3.5") << -3.5 << -4.0;
    QTest::newRow("2.4") << 2.4 << 2.0;
    QTest::newRow("0.5 to 0") << 0.5 << 0.0;
    // The next double is 0.5 + 2^-53, no longer a tie, so it must go up to 1 where 0.5 goes to 0.
    QTest::newRow("just above one half") << std::nextafter(0.5, 1.0) << 1.0;
    // The whole significand lies far below the units place, so no bit of it may survive.
    QTest::newRow("tiny") << 1e-30 << 0.0;
    // Already whole, and too large for an int64_t, so rounding cannot go by way of that type.
    QTest::newRow("2^63 + 2^11 unchanged") << 9223372036854777856.0 << 9223372036854777856.0;
    QTest::newRow("2^52 + 0.5 to even") << 4503599627370496.5 << 4503599627370496.0;
}

void ExtendedFloatTest::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(double, rounded);
    QCOMPARE(ExtendedFloat::FromDouble(value).RoundHalfEven().ToDouble(), rounded);
}

void ExtendedFloatTest::formatGeneral15_data()
{
    // Values are given as a quotient because a result such as 1/3 then fills all 64 bits, which no
    // double literal could do. A denominator of 1 leaves the numerator as it is.
    QTest::addColumn<double>("numerator");
    QTest::addColumn<double>("denominator");
    QTest::addColumn<QString>("text");

    QTest::newRow("whole") << 12.0 << 1.0 << "12";
    QTest::newRow("negative tenth") << -126.0 << 10.0 << "-12.6";
    QTest::newRow("third") << 1.0 << 3.0 << "0.333333333333333";
    QTest::newRow("two thirds rounds up") << 2.0 << 3.0 << "0.666666666666667";
    QTest::newRow("1e-4 fixed") << 1.0 << 10000.0 << "0.0001";
    // Fixed notation ends at a decimal exponent of -4; below that comes exponent form, with at
    // least two exponent digits.
    QTest::newRow("1e-5 exponent") << 1.0 << 100000.0 << "1e-05";
    // At a decimal exponent of 15 the number has more whole digits than the 15 allowed, so the
    // exponent form takes over.
    QTest::newRow("1e15 exponent") << 1e15 << 1.0 << "1e+15";
    QTest::newRow("below 1e15 fixed") << 999999999999999.0 << 1.0 << "999999999999999";
    // Sixteen significant digits ending in 5: exact ties at the fifteenth go to the even digit.
    QTest::newRow("tie, even stays") << 100000000000002.5 << 1.0 << "100000000000002";
    QTest::newRow("tie, odd goes up") << 100000000000003.5 << 1.0 << "100000000000004";
    // Rounding the odd last 9 up carries through all the digits to 10^15. The notation must
    // therefore be chosen after rounding, or this would print as a sixteen-digit whole number.
    QTest::newRow("tie carries into a new digit") << 999999999999999.5 << 1.0 << "1e+15";
    // Fifteen digits would be 8.47032947254300; trailing zeros are dropped.
    QTest::newRow("2^-70") << std::ldexp(1.0, -70) << 1.0 << "8.470329472543e-22";
    QTest::newRow("2^100") << std::ldexp(1.0, 100) << 1.0 << "1.26765060022823e+30";
    QTest::newRow("negative zero") << -0.0 << 1.0 << "-0";
}

void ExtendedFloatTest::formatGeneral15()
{
    QFETCH(double, numerator);
    QFETCH(double, denominator);
    QFETCH(QString, text);
    const ExtendedFloat value = ExtendedFloat::FromDouble(numerator) / ExtendedFloat::FromDouble(denominator);
    QCOMPARE(QString::fromStdString(value.FormatGeneral15()), text);
}

void ExtendedFloatTest::conversions_areExactOrSaturate()
{
    // The magnitude of INT64_MIN is 2^63, one more than INT64_MAX, so negating it as an int64_t
    // would overflow.
    QCOMPARE(ExtendedFloat::FromInt(INT64_MIN).ToInt64(), INT64_MIN);
    QCOMPARE(ExtendedFloat::FromInt(INT64_MAX).ToInt64(), INT64_MAX);
    QCOMPARE(ExtendedFloat::FromInt(-123456789012345).ToDouble(), -123456789012345.0);
    QCOMPARE(ExtendedFloat::FromDouble(0.1).ToDouble(), 0.1);
    QCOMPARE(ExtendedFloat::FromDouble(-5e-310).ToDouble(), -5e-310); // subnormal
    // The smallest double is 2^-1074. Shifting its single bit to the top of the significand, 2^63,
    // lowers the exponent by 63.
    QCOMPARE(ExtendedFloat::FromDouble(std::numeric_limits<double>::denorm_min()).BinaryExponent(), -1074 - 63);
    // ToInt64 cuts towards zero, unlike RoundHalfEven, which would make this -3.
    QCOMPARE(ExtendedFloat::FromDouble(-2.75).ToInt64(), -2);
    // Out of range, the result is the nearest limit of the type rather than a wrapped number.
    QCOMPARE(ExtendedFloat::FromDouble(1e30).ToInt64(), INT64_MAX);
    QCOMPARE(ExtendedFloat::FromDouble(-1e30).ToInt64(), INT64_MIN);
    QCOMPARE(ExtendedFloat::FromDouble(0.999).ToInt64(), 0);
}

// Where long double is the x87 format, the hardware is the reference: random
// chains of operations must agree bit for bit, and so must their text.
void ExtendedFloatTest::chainedOperations_matchX87ExtendedPrecision()
{
#if LDBL_MANT_DIG == 64
    // The fixed seed gives the same sequence on every run, so the round number in a failure leads
    // back to its chain.
    std::mt19937_64 random(20240611);
    for (int round = 0; round < 50000; ++round) {
        const double first = RandomOperand(random);
        ExtendedFloat emulated = ExtendedFloat::FromDouble(first);
        long double native = first;
        for (int depth = 0; depth < 4; ++depth) {
            const auto op = static_cast<Op>(random() % 4);
            double operand = RandomOperand(random);
            // Division by zero is kept out of the chain by putting 3 in place of the divisor. An
            // intermediate result may still be zero, as a dividend.
            if (op == Op::Divide && operand == 0)
                operand = 3;
            emulated = Apply(op, emulated, ExtendedFloat::FromDouble(operand));
            // The type is spelled out because native is a long double and operand a double, which
            // would give the template two different answers.
            native = Apply<long double>(op, native, operand);
            // Rounding about one step in eight feeds whole numbers back into the chain. nearbyint
            // takes ties to even in the default rounding mode, as RoundHalfEven does.
            if (random() % 8 == 0) {
                emulated = emulated.RoundHalfEven();
                native = std::nearbyint(native);
            }
        }
        int exponent = 0;
        // The fraction lies in [0.5, 1), so times 2^64 it is a whole number with its top bit set,
        // as SignificandBits gives. For 1, frexp yields 0.5 and 1: significand 2^63, exponent 1 -
        // 64 = -63.
        const long double fraction = std::frexp(std::fabs(native), &exponent);
        const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
        // Zero has no top bit to compare, so for it just the zero test and the sign count; -0 and
        // 0 are told apart.
        const bool sameBits = native == 0
            ? emulated.IsZero() && emulated.IsNegative() == std::signbit(native)
            : emulated.IsNegative() == std::signbit(native) && emulated.SignificandBits() == significand &&
                  emulated.BinaryExponent() == exponent - 64;
        const std::string expected = NativeText(native);
        // Casting a long double that does not fit an int64_t is undefined, so larger values are
        // left out here; conversions_areExactOrSaturate covers the limits.
        const bool sameInteger = std::fabs(native) >= 0x1p62L || emulated.ToInt64() == static_cast<std::int64_t>(native);
        if (!sameBits || emulated.FormatGeneral15() != expected || !sameInteger) {
            // The two texts can look alike when only the low bits or the integer conversion
            // differ.
            qWarning("round %d: %s, expected %s", round, emulated.FormatGeneral15().c_str(), expected.c_str());
            QFAIL("emulated extended precision differs from the x87");
        }
    }
#else
    QSKIP("long double is not the x87 extended format here");
#endif
}

QTEST_APPLESS_MAIN(ExtendedFloatTest)
#include "test_extendedfloat.moc"
