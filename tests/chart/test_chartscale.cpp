// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include "ChartScale.h"
#include "ScaleCases.h"

using namespace ScaleCases;

namespace {

// One row per case, named after it; the slot fetches the case by its index.
template <typename Case>
void AddRows(const std::vector<Case> &cases)
{
    // Qt's data table carries just an int, so the case structs need no metatype of their own.
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].Name) << static_cast<int>(i);
}

template <typename Case>
const Case &Fetch(const std::vector<Case> &cases)
{
    QFETCH(int, index);
    // The row's index picks the case, so a slot must fetch from the same list its _data function
    // added; at() throws on an index outside that list. The reference points into the list, not to
    // a copy.
    return cases.at(static_cast<std::size_t>(index));
}

} // namespace

// Qt calls each _data slot before its test, then runs the test once per row. The tests build a
// series from the case, turn it into a TChartScale and read figures off that scale; bandColor
// alone works from a bare reading.
class ChartScaleTest : public QObject {
    Q_OBJECT

private slots:
    void timeAxis_data() { AddRows(TimeAxisCases); }
    void timeAxis();
    void potentialRange_data() { AddRows(PotentialRangeCases); }
    void potentialRange();
    void valueY_data() { AddRows(ValueYCases); }
    void valueY();
    void stepX_data() { AddRows(StepXCases); }
    void stepX();
    void marker_data() { AddRows(MarkerCases); }
    void marker();
    void axisLabels_data() { AddRows(AxisLabelCases); }
    void axisLabels();
    void bandColor_data() { AddRows(BandCases); }
    void bandColor();
};

void ChartScaleTest::timeAxis()
{
    const TimeAxisCase &c = Fetch(TimeAxisCases);
    // Here the two steps are passed separately and the fixed flag comes from the case, since that
    // flag decides which step the time axis follows.
    const TChartScale scale = ComputeChartScale(Series({}, c.LastStep, c.CurrentStep), c.Fixed);
    QCOMPARE(scale.MinutesShown, c.Minutes);
    QCOMPARE(scale.PixelsPerMinute, c.PixelsPerMinute);
    QCOMPARE(CurveLastStep(scale), c.CurveLastStep);
}

void ChartScaleTest::potentialRange()
{
    const PotentialRangeCase &c = Fetch(PotentialRangeCases);
    const TChartScale scale = ComputeChartScale(Series(c.Values, c.LastStep, c.LastStep), false);
    QCOMPARE(scale.PotMin, c.PotMin);
    QCOMPARE(scale.PotMax, c.PotMax);
}

void ChartScaleTest::valueY()
{
    const ValueYCase &c = Fetch(ValueYCases);
    const TChartScale scale = ComputeChartScale(Series(c.Values, c.LastStep, c.LastStep), false);
    QCOMPARE(ValueY(scale, c.Potential), c.Y);
}

void ChartScaleTest::stepX()
{
    const StepXCase &c = Fetch(StepXCases);
    const TChartScale scale = ComputeChartScale(Series({}, c.CurrentStep, c.CurrentStep), false);
    QCOMPARE(StepX(scale, c.Step), c.X);
}

void ChartScaleTest::marker()
{
    const MarkerCase &c = Fetch(MarkerCases);
    const TChartScale scale = ComputeChartScale(Series({}, c.CurrentStep, c.CurrentStep), false);
    QCOMPARE(MarkerX(scale, c.CurrentStep), c.LineX);
    QCOMPARE(MarkerLabelStepX(scale, c.CurrentStep), c.LabelStepX);
}

void ChartScaleTest::axisLabels()
{
    const AxisLabelsCase &c = Fetch(AxisLabelCases);
    const TChartScale scale = ComputeChartScale(Series(c.Values, c.LastStep, c.LastStep), false);
    QStringList labels;
    QStringList expected;
    // Eleven labels, 0 to 10, so a case must supply that many. Gathering both lists first lets a
    // failure name the index that differs.
    for (int i = 0; i <= 10; ++i) {
        labels << QString::fromStdString(AxisLabelText(scale, i, c.Separator));
        expected << QString::fromUtf8(c.Labels[static_cast<std::size_t>(i)]);
    }
    QCOMPARE(labels, expected);
}

void ChartScaleTest::bandColor()
{
    const BandCase &c = Fetch(BandCases);
    const Rgb color = BandColor(c.Reading);
    // Compared as int, so that a failure prints the channel as a number.
    QCOMPARE(int(color.R), int(c.Color.R));
    QCOMPARE(int(color.G), int(c.Color.G));
    QCOMPARE(int(color.B), int(c.Color.B));
}

// No application object is created, so nothing tested here may need one.
QTEST_APPLESS_MAIN(ChartScaleTest)
#include "test_chartscale.moc"
