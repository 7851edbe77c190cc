// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include "ChartDescription.h"

// The chart in words, straight from a series: what is said of the step, its
// reading and comment, and of the scale, with Russian number agreement.
class ChartDescriptionTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the slot with the _data suffix first and then the test once for each row, so
    // the two names must stay paired.
    void description_saysStepReadingCommentAndScale_data();
    void description_saysStepReadingCommentAndScale();
};

void ChartDescriptionTest::description_saysStepReadingCommentAndScale_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("lastStep");
    QTest::addColumn<int>("reading"); // at the current step; NoValue for none
    QTest::addColumn<QString>("comment");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty series")
        << 1 << 1 << NoValue << QString() << false
        << "Шаг 1, 6 секунд от начала. Значения нет. Шкала УПП от -5 до 5, шкала времени 1 минута. "
           "График не зафиксирован.";
    // The mean is 12 / 4 = 3, so -2..8, widened to 12. At 6 seconds a step, step 4 gives 24, which
    // takes the form секунды where 6 takes секунд.
    QTest::newRow("reading and comment")
        << 4 << 4 << 12 << "начало пробы" << false
        << "Шаг 4, 24 секунды от начала. Значение УПП: 12. Коментарий: начало пробы. Шкала УПП от -2 до 12, "
           "шкала времени 1 минута. График не зафиксирован.";
    // The mean is -300 / 2 = -150, which would put the top at -145; the top does not go below
    // -100.
    QTest::newRow("negative reading")
        << 2 << 2 << -300 << QString() << false
        << "Шаг 2, 12 секунд от начала. Значение УПП: -300. Шкала УПП от -300 до -100, шкала времени 1 минута. "
           "График не зафиксирован.";
    // Zero must stay apart from NoValue: the scale is the same as for the empty series, only the
    // sentence on the reading differs.
    QTest::newRow("a zero reading is a reading")
        << 1 << 1 << 0 << QString() << false
        << "Шаг 1, 6 секунд от начала. Значение УПП: 0. Шкала УПП от -5 до 5, шкала времени 1 минута. "
           "График не зафиксирован.";
    // Step 11 needs a second minute, and the word changes with the number: 1 минута, 2 минуты, 5
    // минут.
    QTest::newRow("comment without reading")
        << 11 << 11 << NoValue << "артефакт" << false
        << "Шаг 11, 66 секунд от начала. Значения нет. Коментарий: артефакт. Шкала УПП от -5 до 5, шкала времени "
           "2 минуты. График не зафиксирован.";
    QTest::newRow("last step")
        << 99 << 99 << NoValue << QString() << false
        << "Шаг 99, 594 секунды от начала. Значения нет. Шкала УПП от -5 до 5, шкала времени 10 минут. "
           "График не зафиксирован.";
    // Fixed, the time axis goes by the last step, not the current one.
    QTest::newRow("fixed at an early step")
        << 5 << 40 << NoValue << QString() << true
        << "Шаг 5, 30 секунд от начала. Значения нет. Шкала УПП от -5 до 5, шкала времени 5 минут. "
           "График зафиксирован.";
    // Only fixed differs from the row before: step 5 gives one minute where LastStep 40 gives
    // five.
    QTest::newRow("not fixed at the same step")
        << 5 << 40 << NoValue << QString() << false
        << "Шаг 5, 30 секунд от начала. Значения нет. Шкала УПП от -5 до 5, шкала времени 1 минута. "
           "График не зафиксирован.";
}

void ChartDescriptionTest::description_saysStepReadingCommentAndScale()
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
    // NoValue is stored like a reading, and below an empty comment like a text, so
    // ChartDescription has to tell from the values that there is nothing to say.
    series.Values[step] = reading;
    series.Comments[step] = comment.toStdString();
    // fromStdString reads the result as UTF-8, matching toStdString above, so Cyrillic text
    // survives the round trip.
    QCOMPARE(QString::fromStdString(ChartDescription(ChartInput(series, {fixed}))), expected);
}

QTEST_APPLESS_MAIN(ChartDescriptionTest)
#include "test_chartdescription.moc"
