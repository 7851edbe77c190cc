// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include "ChartWords.h"
#include "InterfaceLanguage.h"

// The chart in words, straight from a series: what is said of the step, its
// reading and comment, and of the scale, with Russian number agreement; and
// the axis titles, in Russian and in English.
class ChartWordsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void description_saysStepReadingCommentAndScale_data();
    void description_saysStepReadingCommentAndScale();
    // Last: they leave the English translation installed.
    void english_descriptionAndTitles_data();
    void english_descriptionAndTitles();
};

// Runs before the first row: the sentences come out in the installed language, so Russian must be
// in place by then. If a check here fails, Qt runs none of the tests.
void ChartWordsTest::initTestCase()
{
    InstallProgramTranslation(InterfaceLanguage::Russian);
    const ChartOptions options = LocalChartOptions(true);
    QVERIFY(options.Fixed);
    QCOMPARE(QString::fromStdString(options.TimeTitle), QStringLiteral("время, сек"));
    QCOMPARE(QString::fromStdString(options.PotentialTitle), QStringLiteral("УПП"));
}

void ChartWordsTest::description_saysStepReadingCommentAndScale_data()
{
    // The column names must match the QFETCH variables in the test. Text given as a plain literal
    // is stored as a QString read from UTF-8.
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("lastStep");
    QTest::addColumn<int>("reading"); // at the current step; NoValue for none
    QTest::addColumn<QString>("comment");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QString>("expected");

    // Step 1 is 1 x 6 = 6 seconds in. With no readings the potential scale is expected to run from
    // -5 to 5.
    QTest::newRow("empty series")
        << 1 << 1 << NoValue << QString() << false
        << "Шаг 1, 6 секунд от начала. Значения нет. Шкала УПП от -5 до 5, шкала времени 1 минута. "
           "График не зафиксирован.";
    // 4 x 6 = 24 takes «секунды», as numbers ending in 2 to 4 do.
    QTest::newRow("reading and comment")
        << 4 << 4 << 12 << "начало пробы" << false
        << "Шаг 4, 24 секунды от начала. Значение УПП: 12. Коментарий: начало пробы. Шкала УПП от -2 до 12, "
           "шкала времени 1 минута. График не зафиксирован.";
    // 12 ends in 2 but takes «секунд», as 11 to 14 do. The scale need not include zero: it runs
    // from -300 to -100.
    QTest::newRow("negative reading")
        << 2 << 2 << -300 << QString() << false
        << "Шаг 2, 12 секунд от начала. Значение УПП: -300. Шкала УПП от -300 до -100, шкала времени 1 минута. "
           "График не зафиксирован.";
    // Zero must not be taken for NoValue: the scale is that of the empty series, yet the sentence
    // gives the reading.
    QTest::newRow("a zero reading is a reading")
        << 1 << 1 << 0 << QString() << false
        << "Шаг 1, 6 секунд от начала. Значение УПП: 0. Шкала УПП от -5 до 5, шкала времени 1 минута. "
           "График не зафиксирован.";
    // 11 x 6 = 66 seconds is past the first minute, so the axis grows to 2, which takes «минуты».
    QTest::newRow("comment without reading")
        << 11 << 11 << NoValue << "артефакт" << false
        << "Шаг 11, 66 секунд от начала. Значения нет. Коментарий: артефакт. Шкала УПП от -5 до 5, шкала времени "
           "2 минуты. График не зафиксирован.";
    // 99 x 6 = 594 seconds, just inside the 10 minutes shown; 594 ends in 4 and takes «секунды»,
    // while 10 takes «минут».
    QTest::newRow("last step")
        << 99 << 99 << NoValue << QString() << false
        << "Шаг 99, 594 секунды от начала. Значения нет. Шкала УПП от -5 до 5, шкала времени 10 минут. "
           "График не зафиксирован.";
    // Fixed, the time axis goes by the last step, not the current one.
    QTest::newRow("fixed at an early step")
        << 5 << 40 << NoValue << QString() << true
        << "Шаг 5, 30 секунд от начала. Значения нет. Шкала УПП от -5 до 5, шкала времени 5 минут. "
           "График зафиксирован.";
    // The same series as in the row above: 5 x 6 = 30 seconds fits in 1 minute, whereas step 40,
    // at 240 seconds, needs the longer axis.
    QTest::newRow("not fixed at the same step")
        << 5 << 40 << NoValue << QString() << false
        << "Шаг 5, 30 секунд от начала. Значения нет. Шкала УПП от -5 до 5, шкала времени 1 минута. "
           "График не зафиксирован.";
}

void ChartWordsTest::description_saysStepReadingCommentAndScale()
{
    QFETCH(int, step);
    QFETCH(int, lastStep);
    QFETCH(int, reading);
    QFETCH(QString, comment);
    QFETCH(bool, fixed);
    QFETCH(QString, expected);

    TPotentialSeries series;
    series.CurrentStep = step;
    series.LastStep = lastStep;
    // Values and Comments are indexed by step number, and only the current step is filled in here.
    // NoValue is stored like a reading and stands for its absence.
    series.Values[step] = reading;
    series.Comments[step] = comment.toStdString();
    QCOMPARE(ChartDescription(ChartInput(series, {fixed})), expected);
}

void ChartWordsTest::english_descriptionAndTitles_data()
{
    // Fewer columns than for Russian: these rows have no comment, are not fixed and end at the
    // current step.
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("reading");
    QTest::addColumn<QString>("expected");

    QTest::newRow("one minute, a reading") << 4 << 12
        << "Step 4, 24 seconds from the start. Potential: 12. Potential scale from -2 to 12, time scale 1 minute. "
           "The chart is not fixed.";
    // Checks the plural: 10 minutes, against 1 minute in the row above.
    QTest::newRow("minutes, no reading") << 99 << NoValue
        << "Step 99, 594 seconds from the start. No value. Potential scale from -5 to 5, time scale 10 minutes. "
           "The chart is not fixed.";
}

void ChartWordsTest::english_descriptionAndTitles()
{
    QFETCH(int, step);
    QFETCH(int, reading);
    QFETCH(QString, expected);

    // Replaces the Russian that initTestCase installed. Doing so in each row lets a single row be
    // run alone.
    InstallProgramTranslation(InterfaceLanguage::English);
    TPotentialSeries series;
    series.CurrentStep = step;
    series.LastStep = step;
    series.Values[step] = reading;
    QCOMPARE(ChartDescription(ChartInput(series, {false})), expected);
    // Read after the install, because the titles follow the language in force at the call.
    const ChartOptions options = LocalChartOptions(false);
    QCOMPARE(QString::fromStdString(options.TimeTitle), QStringLiteral("time, s"));
    QCOMPARE(QString::fromStdString(options.PotentialTitle), QStringLiteral("Potential"));
}

// Qt keeps translators on the application object, so a core application is created, without a GUI.
QTEST_GUILESS_MAIN(ChartWordsTest)
#include "test_chartwords.moc"
