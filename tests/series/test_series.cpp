// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include "IntText.h"
#include "PotentialSeries.h"

// Checks the text-to-integer conversions and the series that an operator fills step by step.
// QtTest runs a method with a matching `_data` method once per row of that table, so a conversion
// case is added as a row, not as code. The series tests build their own TPotentialSeries and share
// no state. Inside a test the order of calls matters: StoreEntry writes to CurrentStep and then
// moves on, so a test must call MoveToStep to return to a step it has filled.
class SeriesTest : public QObject {
    Q_OBJECT

private slots:
    void textToInt_data();
    void textToInt();
    void parseValueText_removesEveryBlank_data();
    void parseValueText_removesEveryBlank();
    void intToText_data();
    void intToText();

    void freshSeries_hasNoReadingsAndStepOne();
    void clear_resetsDataButKeepsCurrentStep();
    void storeEntry_storesAndAdvances();
    void storeEntry_failedConversion_keepsReadingAndComment();
    void storeEntry_atStep99_overwritesStep99();
    void storeEntry_noValueMarker_showsAsZero();
    void moveToStep_extendsLastStepOnlyWhenNotFixed();
    void moveToStep_texts();
};

// In the failing rows `value` is a filler 0 that is not compared. The decimal rows stop at the
// limits of a 32-bit int, while the hexadecimal rows accept any 32-bit pattern and read it as a
// signed number.
void SeriesTest::textToInt_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");

    QTest::newRow("zero") << QByteArray("0") << true << 0;
    QTest::newRow("leading zeros") << QByteArray("007") << true << 7;
    QTest::newRow("plus") << QByteArray("+12") << true << 12;
    QTest::newRow("minus") << QByteArray("-5") << true << -5;
    QTest::newRow("leading blanks skipped") << QByteArray("   7") << true << 7;
    QTest::newRow("int max") << QByteArray("2147483647") << true << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would not give an int constant.
    QTest::newRow("int min") << QByteArray("-2147483648") << true << int(-2147483647 - 1);
    QTest::newRow("above int max") << QByteArray("2147483648") << false << 0;
    QTest::newRow("below int min") << QByteArray("-2147483649") << false << 0;
    // The limit is on the value, not on the length: 24 characters pass because 14 of them are
    // leading zeros.
    QTest::newRow("many leading zeros") << QByteArray("000000000000002147483647") << true << 2147483647;
    QTest::newRow("huge") << QByteArray("99999999999999999999") << false << 0;
    QTest::newRow("dollar hex") << QByteArray("$1F") << true << 31;
    QTest::newRow("x hex") << QByteArray("x1f") << true << 31;
    QTest::newRow("X hex") << QByteArray("X1F") << true << 31;
    QTest::newRow("0x hex") << QByteArray("0x10") << true << 16;
    QTest::newRow("0X hex") << QByteArray("0XfF") << true << 255;
    QTest::newRow("minus hex negates") << QByteArray("-$1F") << true << -31;
    // 0xFFFFFFFF is 4294967295; taken as a signed 32-bit number it is 4294967295 - 4294967296 =
    // -1.
    QTest::newRow("hex all ones is -1") << QByteArray("$FFFFFFFF") << true << -1;
    QTest::newRow("hex int min") << QByteArray("$80000000") << true << int(-2147483647 - 1);
    // The sign applies after the pattern has become signed: $FFFFFFFF is -1, and negating it gives
    // 1.
    QTest::newRow("minus hex all ones") << QByteArray("-$FFFFFFFF") << true << 1;
    // Nine digits pass here because eight are leading zeros. The next row has nine significant
    // digits and needs a 33rd bit, so it fails.
    QTest::newRow("hex leading zeros not counted") << QByteArray("$000000001") << true << 1;
    QTest::newRow("hex nine digits") << QByteArray("$100000000") << false << 0;
    QTest::newRow("hex bad digit") << QByteArray("$1G") << false << 0;
    QTest::newRow("empty") << QByteArray("") << false << 0;
    QTest::newRow("blanks only") << QByteArray("   ") << false << 0;
    QTest::newRow("sign only") << QByteArray("-") << false << 0;
    QTest::newRow("prefix only") << QByteArray("$") << false << 0;
    QTest::newRow("0x only") << QByteArray("0x") << false << 0;
    QTest::newRow("sign then prefix only") << QByteArray("-0x") << false << 0;
    QTest::newRow("two signs") << QByteArray("+-1") << false << 0;
    // Blanks are skipped just at the front. ParseValueText accepts this same text, which is the
    // difference between the two functions.
    QTest::newRow("blank after digit") << QByteArray("1 ") << false << 0;
    QTest::newRow("blank after sign") << QByteArray("- 1") << false << 0;
    QTest::newRow("letters") << QByteArray("abc") << false << 0;
    QTest::newRow("decimal point") << QByteArray("1.5") << false << 0;
    QTest::newRow("tab is not a blank") << QByteArray("\t1") << false << 0;
}

void SeriesTest::textToInt()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(int, value);

    // The view takes its length from the byte array, so the conversion gets exactly the bytes of
    // the row.
    const auto result = TextToInt(std::string_view(text.constData(), text.size()));
    QCOMPARE(result.has_value(), ok);
    // An empty optional must not be dereferenced. The comparison above has already left the method
    // if a result was expected and is missing.
    if (ok)
        QCOMPARE(*result, value);
}

void SeriesTest::parseValueText_removesEveryBlank_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");

    // Blanks go before the conversion, so the two digits join into 12 instead of failing as they
    // would in TextToInt.
    QTest::newRow("blank inside") << QByteArray(" 1 2") << true << 12;
    QTest::newRow("trailing blank") << QByteArray("1 ") << true << 1;
    QTest::newRow("blank after sign") << QByteArray("- 5") << true << -5;
    // The blank between prefix and digits goes too: "$ 1F" becomes $1F, 16 + 15 = 31.
    QTest::newRow("blank inside hex") << QByteArray("$ 1F") << true << 31;
    QTest::newRow("empty") << QByteArray("") << false << 0;
    QTest::newRow("blank only") << QByteArray(" ") << false << 0;
    QTest::newRow("letters") << QByteArray("ab") << false << 0;
}

void SeriesTest::parseValueText_removesEveryBlank()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(int, value);

    const auto result = ParseValueText(std::string_view(text.constData(), text.size()));
    QCOMPARE(result.has_value(), ok);
    if (ok)
        QCOMPARE(*result, value);
}

void SeriesTest::intToText_data()
{
    // QtTest requires the streamed type to match the column, hence the qint64 casts in the rows; a
    // plain 0 would be an int.
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("positive") << qint64(101010) << "101010";
    QTest::newRow("negative") << qint64(-42) << "-42";
    QTest::newRow("int min") << qint64(-2147483648LL) << "-2147483648";
}

void SeriesTest::intToText()
{
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(IntToText(value)), text);
}

void SeriesTest::freshSeries_hasNoReadingsAndStepOne()
{
    const TPotentialSeries series;
    QCOMPARE(series.CurrentStep, 1);
    QCOMPARE(series.LastStep, 1);
    QCOMPARE(series.StepSeconds, 6);
    // Slot 0 is checked as well: the arrays have MaxStep + 1 slots although steps count from 1.
    for (int i = 0; i <= MaxStep; ++i) {
        QCOMPARE(series.Values[i], NoValue);
        QVERIFY(series.Comments[i].empty());
    }
}

void SeriesTest::clear_resetsDataButKeepsCurrentStep()
{
    TPotentialSeries series;
    // The entry lands in step 40 and moves CurrentStep to 41, so the test has both data to lose
    // and a position to keep.
    series.MoveToStep(40, false);
    series.StoreEntry("12", "comment");
    QCOMPARE(series.CurrentStep, 41);

    series.Clear();
    QCOMPARE(series.CurrentStep, 41);
    // LastStep falls back to 1 while CurrentStep stays at 41, so after Clear the current step may
    // lie beyond LastStep.
    QCOMPARE(series.LastStep, 1);
    QCOMPARE(series.StepSeconds, 6);
    QCOMPARE(series.Values[40], NoValue);
    QVERIFY(series.Comments[40].empty());
}

void SeriesTest::storeEntry_storesAndAdvances()
{
    TPotentialSeries series;
    QVERIFY(series.StoreEntry("12", "start"));
    QCOMPARE(series.Values[1], 12);
    QCOMPARE(QString::fromStdString(series.Comments[1]), QString("start"));
    QCOMPARE(series.CurrentStep, 2);
    QCOMPARE(series.LastStep, 2);

    QVERIFY(series.StoreEntry(" 1 2", ""));
    QCOMPARE(series.Values[2], 12);
    // Covers a signed hexadecimal reading, -(16 + 15) = -31, and a comment whose leading TAB must
    // survive.
    QVERIFY(series.StoreEntry("-$1F", "\tтаб"));
    QCOMPARE(series.Values[3], -31);
    QCOMPARE(QString::fromStdString(series.Comments[3]), QString("\tтаб"));
    QCOMPARE(series.CurrentStep, 4);
    QCOMPARE(series.LastStep, 4);

    // Storing while the chart is fixed still extends LastStep.
    series.MoveToStep(10, true);
    // The fixed move went to step 10 but left LastStep alone. The store below fills step 10,
    // advances to 11 and takes LastStep along.
    QCOMPARE(series.LastStep, 4);
    QVERIFY(series.StoreEntry("1", ""));
    QCOMPARE(series.LastStep, 11);
}

void SeriesTest::storeEntry_failedConversion_keepsReadingAndComment()
{
    TPotentialSeries series;
    series.MoveToStep(7, false);
    QVERIFY(series.StoreEntry("5", "before"));
    // The successful store moved on to step 8; without this return the bad entries would be aimed
    // at an empty step.
    series.MoveToStep(7, false);

    // One MoveToStep serves all four texts, because a refused entry does not advance the step.
    for (const char *bad : {"abc", "", "  ", "1.5"}) {
        QVERIFY2(!series.StoreEntry(bad, "after"), bad);
        QCOMPARE(series.Values[7], 5);
        QCOMPARE(QString::fromStdString(series.Comments[7]), QString("before"));
        QCOMPARE(series.CurrentStep, 7);
        // The 8 comes from the first, successful store; the refused ones add nothing.
        QCOMPARE(series.LastStep, 8);
    }

    // A step without a reading stays without one.
    series.MoveToStep(3, false);
    QVERIFY(!series.StoreEntry("ab", "x"));
    QCOMPARE(series.Values[3], NoValue);
}

// Step 99 is the end of the series: storing there succeeds but cannot advance, so a second entry
// replaces the first.
void SeriesTest::storeEntry_atStep99_overwritesStep99()
{
    TPotentialSeries series;
    series.MoveToStep(99, false);
    QVERIFY(series.StoreEntry("1", "a"));
    QCOMPARE(series.CurrentStep, 99);
    QCOMPARE(series.LastStep, 99);
    QVERIFY(series.StoreEntry("2", "b"));
    QCOMPARE(series.Values[99], 2);
    QCOMPARE(QString::fromStdString(series.Comments[99]), QString("b"));
    QCOMPARE(series.CurrentStep, 99);
}

// 101010 equals NoValue. Typing it is accepted as an entry, yet the step then counts as having no
// reading and shows "0".
void SeriesTest::storeEntry_noValueMarker_showsAsZero()
{
    TPotentialSeries series;
    QVERIFY(series.StoreEntry("101010", ""));
    QVERIFY(!series.HasValue(1));
    QCOMPARE(QString::fromStdString(series.TextsOf(1).Value), QString("0"));
}

void SeriesTest::moveToStep_extendsLastStepOnlyWhenNotFixed()
{
    TPotentialSeries series;
    series.MoveToStep(50, false);
    QCOMPARE(series.CurrentStep, 50);
    QCOMPARE(series.LastStep, 50);
    // Jumping ahead raises LastStep without inventing readings for the steps passed over.
    for (int i = 1; i <= 50; ++i)
        QVERIFY(!series.HasValue(i));

    // Clear brings LastStep back to 1; otherwise the 50 from the first move would hide what the
    // fixed move does.
    series.Clear();
    series.MoveToStep(20, false);
    series.MoveToStep(50, true);
    QCOMPARE(series.CurrentStep, 50);
    QCOMPARE(series.LastStep, 20);

    // Moving back never shrinks LastStep.
    series.MoveToStep(5, false);
    QCOMPARE(series.LastStep, 20);
}

void SeriesTest::moveToStep_texts()
{
    TPotentialSeries series;
    series.StoreEntry("-7", "событие");
    series.MoveToStep(1, false);
    const TStepTexts shown = series.TextsOf(series.CurrentStep);
    QCOMPARE(QString::fromStdString(shown.Comment), QString("событие"));
    QCOMPARE(QString::fromStdString(shown.Value), QString("-7"));
    QCOMPARE(QString::fromStdString(shown.Step), QString("1"));

    series.MoveToStep(12, false);
    const TStepTexts empty = series.TextsOf(series.CurrentStep);
    // An empty step shows "0" and not the marker 101010, so the text alone cannot tell a missing
    // reading from a real zero; HasValue can.
    QCOMPARE(QString::fromStdString(empty.Value), QString("0"));
    QCOMPARE(QString::fromStdString(empty.Step), QString("12"));
    QVERIFY(empty.Comment.empty());
}

// Runs the tests without creating an application object. The moc output is included below because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(SeriesTest)
#include "test_series.moc"
