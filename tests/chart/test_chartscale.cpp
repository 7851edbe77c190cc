// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include "ChartScale.h"
#include "SeriesFixture.h"

namespace {

QStringList Labels(const TChartScale &scale, const char *separator)
{
    QStringList labels;
    for (int i = 0; i <= 10; ++i)
        labels << QString::fromStdString(AxisLabelText(scale, i, separator));
    return labels;
}

} // namespace

class ChartScaleTest : public QObject {
    Q_OBJECT

private slots:
    void roundHalfEven_data();
    void roundHalfEven();
    void timeAxis_data();
    void timeAxis();
    void potentialRange_data();
    void potentialRange();
    void valueY_data();
    void valueY();
    void stepX_data();
    void stepX();
    void axisLabels_data();
    void axisLabels();
    void bandColor_data();
    void bandColor();
};

void ChartScaleTest::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");
    QTest::newRow("1.5") << 1.5 << 2.0;
    QTest::newRow("2.5") << 2.5 << 2.0;
    QTest::newRow("12.5") << 12.5 << 12.0;
    QTest::newRow("92.5") << 92.5 << 92.0;
    QTest::newRow("123.5") << 123.5 << 124.0;
    QTest::newRow("-2.5") << -2.5 << -2.0;
    QTest::newRow("-3.5") << -3.5 << -4.0;
    QTest::newRow("2.4") << 2.4 << 2.0;
}

void ChartScaleTest::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(double, rounded);
    QCOMPARE(static_cast<double>(RoundHalfEven(value)), rounded);
}

void ChartScaleTest::timeAxis_data()
{
    QTest::addColumn<int>("currentStep");
    QTest::addColumn<int>("lastStep");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("pixelsPerMinute");
    QTest::addColumn<int>("curveLastStep");

    QTest::newRow("step 1") << 1 << 1 << false << 1 << 740 << 10;
    QTest::newRow("step 8") << 8 << 8 << false << 1 << 740 << 10;
    QTest::newRow("step 9") << 9 << 9 << false << 1 << 740 << 10;
    QTest::newRow("step 10") << 10 << 10 << false << 2 << 370 << 20;
    QTest::newRow("step 25") << 25 << 25 << false << 3 << 247 << 30;
    QTest::newRow("step 35") << 35 << 35 << false << 4 << 185 << 40;
    QTest::newRow("step 40") << 40 << 40 << false << 5 << 148 << 50;
    QTest::newRow("step 50") << 50 << 50 << false << 6 << 123 << 60;
    QTest::newRow("step 60") << 60 << 60 << false << 7 << 106 << 70;
    QTest::newRow("step 75 ties to even") << 75 << 75 << false << 8 << 92 << 80;
    QTest::newRow("step 85") << 85 << 85 << false << 9 << 82 << 90;
    QTest::newRow("step 95") << 95 << 95 << false << 10 << 74 << 99;
    QTest::newRow("step 99") << 99 << 99 << false << 10 << 74 << 99;
    QTest::newRow("fixed uses LastStep") << 3 << 30 << true << 4 << 185 << 40;
    QTest::newRow("fixed 75") << 5 << 75 << true << 8 << 92 << 80;
    QTest::newRow("not fixed uses CurrentStep") << 5 << 40 << false << 1 << 740 << 10;
}

void ChartScaleTest::timeAxis()
{
    QFETCH(int, currentStep);
    QFETCH(int, lastStep);
    QFETCH(bool, fixed);
    QFETCH(int, minutes);
    QFETCH(int, pixelsPerMinute);
    QFETCH(int, curveLastStep);

    const TChartScale scale = ComputeChartScale(MakeSeries({}, lastStep, currentStep), fixed);
    QCOMPARE(scale.MinutesShown, minutes);
    QCOMPARE(scale.PixelsPerMinute, pixelsPerMinute);
    QCOMPARE(CurveLastStep(scale), curveLastStep);
}

void ChartScaleTest::potentialRange_data()
{
    QTest::addColumn<Readings>("readings");
    QTest::addColumn<int>("lastStep");
    QTest::addColumn<double>("potMin");
    QTest::addColumn<double>("potMax");

    QTest::newRow("empty") << Readings{} << 1 << -5.0 << 5.0;
    QTest::newRow("one reading 10") << Readings{{1, 10}} << 1 << 5.0 << 15.0;
    QTest::newRow("mean 1.5 rounds to 2") << Readings{{1, 1}, {2, 2}} << 2 << -3.0 << 7.0;
    QTest::newRow("mean 12.5 rounds to 12") << Readings{{2, 20}, {3, 30}} << 4 << 7.0 << 30.0;
    QTest::newRow("gaps count as zeros") << Readings{{1, 20}} << 4 << 0.0 << 20.0;
    QTest::newRow("readings 14 -14 7") << Readings{{1, 14}, {2, -14}, {3, 7}} << 4 << -14.0 << 14.0;
    QTest::newRow("readings 12 30 -10") << Readings{{1, 12}, {2, 30}, {3, -10}} << 4 << -10.0 << 30.0;
    QTest::newRow("lower bound 100") << Readings{{1, 150}, {2, 200}} << 2 << 100.0 << 200.0;
    QTest::newRow("upper bound -100") << Readings{{1, -150}, {2, -200}} << 2 << -200.0 << -100.0;
    QTest::newRow("readings beyond LastStep ignored") << Readings{{1, 10}, {5, 90}} << 1 << 5.0 << 15.0;
    QTest::newRow("NoValue skipped") << Readings{{1, NoValue}} << 1 << -5.0 << 5.0;
    QTest::newRow("32-bit ends") << Readings{{1, 2147483647}, {2, -2147483647 - 1}} << 2 << -2147483648.0
                                 << 2147483647.0;
}

void ChartScaleTest::potentialRange()
{
    QFETCH(Readings, readings);
    QFETCH(int, lastStep);
    QFETCH(double, potMin);
    QFETCH(double, potMax);

    const TChartScale scale = ComputeChartScale(MakeSeries(readings, lastStep, lastStep), false);
    QCOMPARE(scale.PotMin, potMin);
    QCOMPARE(scale.PotMax, potMax);
}

void ChartScaleTest::valueY_data()
{
    QTest::addColumn<Readings>("readings");
    QTest::addColumn<int>("lastStep");
    QTest::addColumn<int>("potential");
    QTest::addColumn<int>("y");

    QTest::newRow("empty, zero mid") << Readings{} << 1 << 0 << 205;
    QTest::newRow("empty, bottom") << Readings{} << 1 << -5 << 330;
    QTest::newRow("empty, top") << Readings{} << 1 << 5 << 80;
    QTest::newRow("one reading 10") << Readings{{1, 10}} << 1 << 10 << 205;
    // 21 x 250/28 is 187.5 exactly, but the extended quotient times 21 falls
    // just below; double precision would give 142.
    QTest::newRow("extended precision") << Readings{{1, 14}, {2, -14}, {3, 7}} << 4 << 7 << 143;
    QTest::newRow("137.5 rounds to 138") << Readings{{1, 12}, {2, 30}, {3, -10}} << 4 << 12 << 192;
    QTest::newRow("range top") << Readings{{1, 12}, {2, 30}, {3, -10}} << 4 << 30 << 80;
    QTest::newRow("range bottom") << Readings{{1, 12}, {2, 30}, {3, -10}} << 4 << -10 << 330;
    QTest::newRow("below the range, not clipped") << Readings{{2, 20}, {3, 30}} << 4 << 0 << 406;
    QTest::newRow("20 in 7..30") << Readings{{2, 20}, {3, 30}} << 4 << 20 << 189;
}

void ChartScaleTest::valueY()
{
    QFETCH(Readings, readings);
    QFETCH(int, lastStep);
    QFETCH(int, potential);
    QFETCH(int, y);

    const TChartScale scale = ComputeChartScale(MakeSeries(readings, lastStep, lastStep), false);
    QCOMPARE(ValueY(scale, potential), y);
}

void ChartScaleTest::stepX_data()
{
    QTest::addColumn<int>("currentStep");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("x");

    QTest::newRow("1 minute, step 1") << 8 << 1 << 114;
    QTest::newRow("1 minute, step 10") << 8 << 10 << 780;
    QTest::newRow("4 minutes, 647.5 rounds to 648") << 35 << 35 << 688;
    QTest::newRow("4 minutes, step 1 (18.5 to 18)") << 35 << 1 << 58;
    QTest::newRow("4 minutes, step 3 (55.5 to 56)") << 35 << 3 << 96;
    QTest::newRow("8 minutes, step 80") << 75 << 80 << 776;
    QTest::newRow("10 minutes, step 99") << 99 << 99 << 773;
}

void ChartScaleTest::stepX()
{
    QFETCH(int, currentStep);
    QFETCH(int, step);
    QFETCH(int, x);

    const TChartScale scale = ComputeChartScale(MakeSeries({}, currentStep, currentStep), false);
    QCOMPARE(StepX(scale, step), x);
}

void ChartScaleTest::axisLabels_data()
{
    QTest::addColumn<Readings>("readings");
    QTest::addColumn<int>("lastStep");
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("empty") << Readings{} << 1 << QByteArray(",")
                           << QStringList{"-5", "-4", "-3", "-2", "-1", "0", "1", "2", "3", "4", "5"};
    QTest::newRow("5..15") << Readings{{1, 10}} << 1 << QByteArray(",")
                           << QStringList{"5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"};
    const QStringList pointLabels{"-14", "-11.", "-8.4", "-5.6", "-2.8", "0", "2.8", "5.6", "8.4", "11.2", "14"};
    // -14..14 in steps of 2.8: truncated to four characters, comma separator.
    QTest::newRow("comma, truncated") << Readings{{1, 14}, {2, -14}, {3, 7}} << 4 << QByteArray(",")
                                      << QStringList{"-14", "-11,", "-8,4", "-5,6", "-2,8", "0",
                                                     "2,8", "5,6", "8,4", "11,2", "14"};
    QTest::newRow("point") << Readings{{1, 14}, {2, -14}, {3, 7}} << 4 << QByteArray(".") << pointLabels;
    // 100..175: 107.5 keeps its separator as the fourth character.
    QTest::newRow("107.5") << Readings{{1, 170}} << 1 << QByteArray(",")
                           << QStringList{"100", "107,", "115", "122,", "130", "137,",
                                          "145", "152,", "160", "167,", "175"};
    QTest::newRow("7..30") << Readings{{2, 20}, {3, 30}} << 4 << QByteArray(",")
                           << QStringList{"7", "9,3", "11,6", "13,9", "16,2", "18,5",
                                          "20,8", "23,1", "25,4", "27,7", "30"};
    QTest::newRow("multibyte separator counts once")
        << Readings{{1, 14}, {2, -14}, {3, 7}} << 4 << QByteArray("\xd9\xab")
        << QStringList(pointLabels).replaceInStrings(".", QString(QChar(0x066B)));
}

void ChartScaleTest::axisLabels()
{
    QFETCH(Readings, readings);
    QFETCH(int, lastStep);
    QFETCH(QByteArray, separator);
    QFETCH(QStringList, labels);

    const TChartScale scale = ComputeChartScale(MakeSeries(readings, lastStep, lastStep), false);
    QCOMPARE(Labels(scale, separator.constData()), labels);
}

void ChartScaleTest::bandColor_data()
{
    QTest::addColumn<int>("reading");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");

    QTest::newRow("26 red") << 26 << 238 << 0 << 0;
    QTest::newRow("25 yellow") << 25 << 235 << 235 << 0;
    QTest::newRow("13 yellow") << 13 << 235 << 235 << 0;
    QTest::newRow("12 green") << 12 << 0 << 155 << 20;
    QTest::newRow("8 green") << 8 << 0 << 155 << 20;
    QTest::newRow("7 yellow") << 7 << 235 << 235 << 0;
    QTest::newRow("-3 yellow") << -3 << 235 << 235 << 0;
    QTest::newRow("-4 blue") << -4 << 0 << 90 << 255;
    QTest::newRow("int max red") << 2147483647 << 238 << 0 << 0;
    QTest::newRow("int min blue") << (-2147483647 - 1) << 0 << 90 << 255;
}

void ChartScaleTest::bandColor()
{
    QFETCH(int, reading);
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);

    const Rgb color = BandColor(reading);
    QCOMPARE(int(color.R), r);
    QCOMPARE(int(color.G), g);
    QCOMPARE(int(color.B), b);
}

QTEST_APPLESS_MAIN(ChartScaleTest)
#include "test_chartscale.moc"
