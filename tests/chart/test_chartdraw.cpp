// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include "ChartDraw.h"
#include "RecordingCanvas.h"
#include "SeriesFixture.h"

namespace {

// Each call draws on a fresh canvas, so the records of two drawings never mix. No comparison is
// passed, so the drawing ends with the current-step marker, which currentStepMarker relies on.
RecordingCanvas Draw(const TPotentialSeries &series, bool fixed, const char *separator = ".")
{
    RecordingCanvas canvas;
    DrawChart(ChartInput(series, {fixed, separator}), canvas);
    return canvas;
}

// The curve's calls after its pen is set up, up to the current-step marker.
QStringList CurveCalls(const RecordingCanvas &canvas)
{
    // Between keeps its opening line, so mid(2) drops "pen width 3" and the "pen style solid"
    // after it and leaves the start move first. The marker's green 0,128,0 can end the search
    // because it differs from the green of the curve, 0,155,20.
    return canvas.Between(QStringLiteral("pen width 3"), QStringLiteral("pen color 0,128,0")).mid(2);
}

// Tick and number of each minute at the given x.
QStringList MinuteTicks(const QList<int> &xs)
{
    QStringList calls;
    for (qsizetype n = 0; n < xs.size(); ++n) {
        calls << QStringLiteral("move %1 330").arg(xs[n]) << QStringLiteral("line %1 340").arg(xs[n])
              << QStringLiteral("text %1 346 %2").arg(xs[n] - 2).arg(n);
    }
    return calls;
}

} // namespace

// freshSeries_drawsEveryStepInOrder pins the full sequence; the other tests cut one part out of
// the record, mainly by searching for the pen, brush or font calls around it. A changed setting in
// the drawing can therefore break a test about something else, because the text it searches for is
// gone.
class ChartDrawTest : public QObject {
    Q_OBJECT

private slots:
    void freshSeries_drawsEveryStepInOrder();
    void curve_data();
    void curve();
    void commentMarkers_data();
    void commentMarkers();
    void zeroLine_data();
    void zeroLine();
    void minuteTicks_data();
    void minuteTicks();
    void currentStepMarker_data();
    void currentStepMarker();
    void potentialLabels_useTheGivenSeparator();
    void comparison_oneScaleForBothAndItsLineUnderTheCurve_data();
    void comparison_oneScaleForBothAndItsLineUnderTheCurve();
    void comparison_legendNamesBothFilesBelowTheTimeAxis();
};

void ChartDrawTest::freshSeries_drawsEveryStepInOrder()
{
    // A blank or indented line in the raw string would count as a difference. The order is frame,
    // comment strip, axes, minute ticks, potential labels, grid, zero line, curve, marker; later
    // parts are painted over earlier ones. With the range -5..5 the labels are 25 pixels apart,
    // going up from 330, each text 5 pixels above its tick. The grid leaves out the two axes, so
    // it starts at y 305 and x 780.
    const QStringList expected = QStringLiteral(R"(pen color 0,0,0
pen width 1
pen style solid
brush 255,255,255
rect 1 25 801 390
rect 3 1 703 15
brush 128,128,0
brush 255,255,255
pen color 0,0,0
move 40 330
line 790 330
move 40 330
line 40 80
font size 8
font style bold
font color 0,0,0
move 40 330
line 40 340
text 38 346 0
move 780 330
line 780 340
text 778 346 1
text 730 362 время, сек
text 10 325 -5
move 40 305
line 30 305
text 10 300 -4
move 40 280
line 30 280
text 10 275 -3
move 40 255
line 30 255
text 10 250 -2
move 40 230
line 30 230
text 10 225 -1
move 40 205
line 30 205
text 10 200 0
move 40 180
line 30 180
text 10 175 1
move 40 155
line 30 155
text 10 150 2
move 40 130
line 30 130
text 10 125 3
move 40 105
line 30 105
text 10 100 4
move 40 80
line 30 80
text 10 75 5
font style bold underline
font color 0,128,0
text 13 55 УПП
font style plain
pen style dot
pen color 128,128,128
pen width 1
move 40 305
line 790 305
move 40 280
line 790 280
move 40 255
line 790 255
move 40 230
line 790 230
move 40 205
line 790 205
move 40 180
line 790 180
move 40 155
line 790 155
move 40 130
line 790 130
move 40 105
line 790 105
move 40 80
line 790 80
move 780 330
line 780 80
pen style solid
pen color 0,0,0
pen width 1
move 40 205
line 780 205
pen width 3
pen style solid
move 40 205
pen color 0,128,0
pen style dashdotdot
pen width 1
font color 0,128,0
move 114 340
line 114 70
text 102 54 sec.6
pen style solid)")
                                     .split(u'\n');

    // A default-built series has to stand at step 1 for this to hold: the marker is at 114 and
    // says 6 seconds.
    QCOMPARE(Draw(TPotentialSeries(), false).Calls, expected);
}

// Each segment sets the pen colour from the reading it ends at, then draws to it. The line starts
// on the axis at the level of step 1, or at the level of 0 when step 1 has no reading.
void ChartDrawTest::curve_data()
{
    QTest::addColumn<Readings>("readings");
    QTest::addColumn<int>("lastStep");
    QTest::addColumn<int>("currentStep");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("no readings: start position only") << Readings{} << 1 << 1 << false
                                                      << QStringList{"move 40 205"};
    // The range is -10..30, 6.25 pixels a unit: 12 is 137.5 pixels up, rounded to 138, so y 192.
    // Steps are 74 pixels apart from 40 on: 114, 188, 262. The first segment is level because the
    // line starts at step 1's own height.
    QTest::newRow("12, 30, -10: green level, red, blue")
        << Readings{{1, 12}, {2, 30}, {3, -10}} << 4 << 4 << false
        << QStringList{"move 40 192", "pen color 0,155,20", "line 114 192", "pen color 238,0,0",
                       "line 188 80",  "pen color 0,90,255", "line 262 330"};
    // Range 3..20; the gap at steps 2 and 3 is one segment in the colour of step 4.
    QTest::newRow("gap joined from the last point drawn")
        << Readings{{1, 10}, {4, 20}} << 4 << 4 << false
        << QStringList{"move 40 227", "pen color 0,155,20", "line 114 227", "pen color 235,235,0", "line 336 80"};
    // The mean 12.5 rounds to 12, so the range is 7..30. Zero lies under it, which puts the start
    // at 406, below the bottom 330. The first segment already has the yellow of the 20 at step 2.
    QTest::newRow("starts below the box without a reading at step 1")
        << Readings{{2, 20}, {3, 30}} << 4 << 4 << false
        << QStringList{"move 40 406", "pen color 235,235,0", "line 188 189", "pen color 238,0,0", "line 262 80"};
    // Range -5..10 (the mean 0.5 rounds to 0). Fixed at LastStep 40: 5 minutes of
    // 148 pixels, curve to step 50.
    const Readings farReadings{{10, 10}, {40, 10}, {50, 10}, {51, 10}};
    // Step 50 lies past LastStep but within the five minutes, so it is drawn; step 51 is not. The
    // start is the level of 0: 5 x 250 / 15 = 83.3, so 330 - 83 = 247. The pen colour is set again
    // even when it does not change.
    QTest::newRow("fixed, LastStep 40 at step 5: to step 50")
        << farReadings << 40 << 5 << true
        << QStringList{"move 40 247", "pen color 0,155,20", "line 188 80", "pen color 0,155,20",
                       "line 632 80", "pen color 0,155,20", "line 780 80"};
    // Only the time axis differs: one minute ends at step 10, now at 780 instead of 188. The range
    // still comes from the readings up to LastStep 40, so the heights stay.
    QTest::newRow("not fixed at step 5: to step 10")
        << farReadings << 40 << 5 << false << QStringList{"move 40 247", "pen color 0,155,20", "line 780 80"};
    // The mean 10 / 99 rounds to 0, so the range is again -5..10. Step 99 is 99 x 7.4 = 732.6
    // pixels from the axis, rounded to 733, so 773.
    QTest::newRow("10 minutes: step 99 is the last")
        << Readings{{99, 10}} << 99 << 95 << false
        << QStringList{"move 40 247", "pen color 0,155,20", "line 773 80"};
}

void ChartDrawTest::curve()
{
    QFETCH(Readings, readings);
    QFETCH(int, lastStep);
    QFETCH(int, currentStep);
    QFETCH(bool, fixed);
    QFETCH(QStringList, calls);

    QCOMPARE(CurveCalls(Draw(MakeSeries(readings, lastStep, currentStep), fixed)), calls);
}

// The markers have a fixed pitch of 7 pixels a step, whatever the time axis shows: from 7 x step -
// 3 to 6 pixels further. Step 50 gives 347..353, and step 99 gives 690..696, within the strip's
// right edge at 703.
void ChartDrawTest::commentMarkers_data()
{
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<int>("currentStep");
    QTest::addColumn<QStringList>("rects");

    QTest::newRow("none") << QList<int>{} << 1 << QStringList{};
    QTest::newRow("step 99 only") << QList<int>{99} << 1 << QStringList{"rect 690 1 696 15"};
    QTest::newRow("7 pixels apart at 4 minutes")
        << QList<int>{1, 2, 50} << 35 << QStringList{"rect 4 1 10 15", "rect 11 1 17 15", "rect 347 1 353 15"};
}

void ChartDrawTest::commentMarkers()
{
    QFETCH(QList<int>, steps);
    QFETCH(int, currentStep);
    QFETCH(QStringList, rects);

    // Only the comments matter here. A comment beyond the last step is marked too, as step 99 with
    // a last step of 1 shows.
    TPotentialSeries series = MakeSeries({}, currentStep, currentStep);
    for (const int step : steps)
        series.Comments[step].assign(1, ' '); // a blank is a comment too

    const RecordingCanvas canvas = Draw(series, false);
    // The white brush is also set before the strip, but Between looks for its end only after the
    // start, so it finds the one that closes the markers.
    QStringList markers = canvas.Between(QStringLiteral("brush 128,128,0"), QStringLiteral("brush 255,255,255"));
    QCOMPARE(markers.takeFirst(), QStringLiteral("brush 128,128,0"));
    QCOMPARE(markers, rects);
    // The frame and the strip are the only other rectangles.
    QCOMPARE(canvas.Starting(QStringLiteral("rect ")).size(), rects.size() + 2);
}

// The line is expected only when 0 lies strictly inside the range; with 0 on the top or bottom
// edge there is none.
void ChartDrawTest::zeroLine_data()
{
    QTest::addColumn<Readings>("readings");
    QTest::addColumn<int>("lastStep");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("-5..5") << Readings{} << 1 << QStringList{"move 40 205", "line 780 205"};
    QTest::newRow("-10..30, 62.5 rounds to 62")
        << Readings{{1, 12}, {2, 30}, {3, -10}} << 4 << QStringList{"move 40 268", "line 780 268"};
    QTest::newRow("all above: 5..15") << Readings{{1, 10}} << 1 << QStringList{};
    QTest::newRow("all below: -25..-15") << Readings{{1, -20}} << 1 << QStringList{};
    // LastStep 4 brings the edge to 0: the mean is 20 / 4 = 5, so 0..10, widened to 0..20. With
    // LastStep 1 the range would be 15..25.
    QTest::newRow("bottom at 0: 0..20") << Readings{{1, 20}} << 4 << QStringList{};
    QTest::newRow("top at 0: -20..0") << Readings{{1, -20}} << 4 << QStringList{};
}

void ChartDrawTest::zeroLine()
{
    QFETCH(Readings, readings);
    QFETCH(int, lastStep);
    QFETCH(QStringList, calls);

    const RecordingCanvas canvas = Draw(MakeSeries(readings, lastStep, lastStep), false);
    // From the pen set back to solid black after the grid, to the curve's pen.
    const QStringList afterGrid = canvas.Between(QStringLiteral("pen style dot"), QStringLiteral("pen width 3"));
    const qsizetype solid = afterGrid.indexOf(QStringLiteral("pen style solid"));
    // Index 0 is "pen style dot" itself, so a solid pen that is found has a higher index. QVERIFY2
    // leaves the test on failure, so -1 does not reach the mid calls below.
    QVERIFY2(solid > 0, "the pen goes back to solid after the grid");
    QCOMPARE(afterGrid.mid(solid, 3), (QStringList{"pen style solid", "pen color 0,0,0", "pen width 1"}));
    // All calls up to the curve's pen are compared, so an empty list proves that no line was
    // drawn.
    QCOMPARE(afterGrid.mid(solid + 3), calls);
}

// gridXs is ticks without minute 0, where the potential axis already stands.
void ChartDrawTest::minuteTicks_data()
{
    QTest::addColumn<int>("lastStep");
    QTest::addColumn<int>("currentStep");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QStringList>("ticks");
    QTest::addColumn<QList<int>>("gridXs");

    QTest::newRow("fixed, LastStep 40 at step 5: 5 minutes of 148")
        << 40 << 5 << true << MinuteTicks({40, 188, 336, 484, 632, 780}) << QList<int>{188, 336, 484, 632, 780};
    QTest::newRow("not fixed, LastStep 40 at step 5: 1 minute")
        << 40 << 5 << false << MinuteTicks({40, 780}) << QList<int>{780};
    QTest::newRow("step 35: 4 minutes of 185")
        << 35 << 35 << false << MinuteTicks({40, 225, 410, 595, 780}) << QList<int>{225, 410, 595, 780};
    // 740 / 8 = 92.5 rounds to 92, so the last tick is at 40 + 8 x 92 = 776, short of the 780 that
    // the other rows reach.
    QTest::newRow("step 75: 8 minutes of 92")
        << 75 << 75 << false << MinuteTicks({40, 132, 224, 316, 408, 500, 592, 684, 776})
        << QList<int>{132, 224, 316, 408, 500, 592, 684, 776};
}

void ChartDrawTest::minuteTicks()
{
    QFETCH(int, lastStep);
    QFETCH(int, currentStep);
    QFETCH(bool, fixed);
    QFETCH(QStringList, ticks);
    QFETCH(QList<int>, gridXs);

    const RecordingCanvas canvas = Draw(MakeSeries({}, lastStep, currentStep), fixed);
    // The first black font colour comes just before the ticks, and the axis caption right after
    // them. removeFirst drops the colour call, which Between keeps.
    QStringList axis = canvas.Between(QStringLiteral("font color 0,0,0"), QStringLiteral("text 730 362 время, сек"));
    axis.removeFirst();
    QCOMPARE(axis, ticks);

    QStringList verticalGrid;
    for (const int x : gridXs)
        verticalGrid << QStringLiteral("move %1 330").arg(x) << QStringLiteral("line %1 80").arg(x);
    const QStringList grid = canvas.Between(QStringLiteral("pen style dot"), QStringLiteral("pen style solid"));
    // The horizontal grid lines come first, so the vertical ones are compared from the end of the
    // grid.
    QCOMPARE(grid.mid(grid.size() - verticalGrid.size()), verticalGrid);
}

// The label's x is the step times its rounded width, plus 28, without the 40 pixels left of the
// axis: step 1 gives 74 + 28 = 102, step 7 gives 518 + 28 = 546. Its number is the step times 6
// seconds.
void ChartDrawTest::currentStepMarker_data()
{
    QTest::addColumn<int>("lastStep");
    QTest::addColumn<int>("currentStep");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<int>("lineX");
    QTest::addColumn<QString>("label");

    QTest::newRow("step 1") << 1 << 1 << false << 114 << "text 102 54 sec.6";
    QTest::newRow("step 7") << 7 << 7 << false << 558 << "text 546 54 sec.42";
    // 647.5 rounds to 648; the step width 18.5 rounds to 18 before the multiplication.
    QTest::newRow("step 35: label drifts left") << 35 << 35 << false << 688 << "text 658 54 sec.210";
    // 148 pixels a minute make 14.8 a step. The line is at 40 + 74 = 114; the label rounds the
    // width to 15, so 75 + 28 = 103.
    QTest::newRow("fixed, LastStep 40 at step 5") << 40 << 5 << true << 114 << "text 103 54 sec.30";
    // The line rounds the half to the even 92, so 132; the label takes 5 x 18 = 90, plus 28.
    QTest::newRow("fixed, LastStep 35 at step 5: 92.5 to 92") << 35 << 5 << true << 132 << "text 118 54 sec.30";
    // The width 7.4 rounds to 7, so the label is at 99 x 7 + 28 = 721, 52 pixels left of the line,
    // against 12 at step 1.
    QTest::newRow("step 99") << 99 << 99 << false << 773 << "text 721 54 sec.594";
}

void ChartDrawTest::currentStepMarker()
{
    QFETCH(int, lastStep);
    QFETCH(int, currentStep);
    QFETCH(bool, fixed);
    QFETCH(int, lineX);
    QFETCH(QString, label);

    const QStringList calls = Draw(MakeSeries({}, lastStep, currentStep), fixed).Calls;
    const QStringList expected{"pen color 0,128,0",
                               "pen style dashdotdot",
                               "pen width 1",
                               "font color 0,128,0",
                               QStringLiteral("move %1 340").arg(lineX),
                               QStringLiteral("line %1 70").arg(lineX),
                               label,
                               "pen style solid"};
    // Without a comparison the marker is drawn last, so the end of the record is compared; a call
    // added after it would shift this window. The closing solid style keeps the marker's dashes
    // from carrying over.
    QCOMPARE(calls.mid(calls.size() - expected.size()), expected);
}

void ChartDrawTest::potentialLabels_useTheGivenSeparator()
{
    const RecordingCanvas canvas = Draw(MakeSeries({{1, 14}, {2, -14}, {3, 7}}, 4, 4), false, ",");
    // The space after 10 in the prefix keeps out the marker's "text 102" and the like. The labels
    // are drawn from the bottom up, so y falls as the value rises.
    QCOMPARE(canvas.Starting(QStringLiteral("text 10 ")),
             (QStringList{"text 10 325 -14", "text 10 300 -11,", "text 10 275 -8,4", "text 10 250 -5,6",
                          "text 10 225 -2,8", "text 10 200 0", "text 10 175 2,8", "text 10 150 5,6",
                          "text 10 125 8,4", "text 10 100 11,2", "text 10 75 14"}));
}

void ChartDrawTest::comparison_oneScaleForBothAndItsLineUnderTheCurve_data()
{
    QTest::addColumn<Readings>("compared");
    QTest::addColumn<int>("comparedLastStep");
    QTest::addColumn<QStringList>("labels");         // the potential axis' lowest and highest
    QTest::addColumn<QList<int>>("ticks");           // x of each minute
    QTest::addColumn<QStringList>("comparisonCalls"); // between its pen and the curve's

    // Against readings 12, 30, -10 at steps 1 to 3, the last step 4.
    // Pooled: -10..40, mean round(112 / 6) = 19; 5 pixels a unit, one minute.
    QTest::newRow("higher, shorter") << Readings{{1, 40}, {2, 40}} << 2 << QStringList{"-10", "40"}
                                     << QList<int>{40, 780}
                                     << QStringList{"move 40 80", "line 114 80", "line 188 80"};
    // A gap is joined across, as in the current curve; the time axis
    // reaches the comparison's last step 35: 4 minutes of 185 pixels. Pooled mean
    // round(72 / 39) = 2: -10..30, 6.25 pixels a unit (0 at 62.5 rounds to 62).
    QTest::newRow("longer, with a gap") << Readings{{1, 0}, {3, 20}, {35, 20}} << 35 << QStringList{"-10", "30"}
                                        << QList<int>{40, 225, 410, 595, 780}
                                        << QStringList{"move 40 268", "line 58 268", "line 96 142", "line 688 142"};
    // Its mean counts its empty steps as zeros, as the scale rule does:
    // (32 + 0) / 8 = 4; the range stays the current series' own -10..30.
    QTest::newRow("no reading") << Readings{} << 4 << QStringList{"-10", "30"} << QList<int>{40, 780}
                                << QStringList{};
}

void ChartDrawTest::comparison_oneScaleForBothAndItsLineUnderTheCurve()
{
    QFETCH(Readings, compared);
    QFETCH(int, comparedLastStep);
    QFETCH(QStringList, labels);
    QFETCH(QList<int>, ticks);
    QFETCH(QStringList, comparisonCalls);

    const TPotentialSeries series = MakeSeries({{1, 12}, {2, 30}, {3, -10}}, 4, 4);
    auto comparison = std::make_shared<ChartComparison>();
    comparison->Series = MakeSeries(compared, comparedLastStep, comparedLastStep);
    comparison->Name = "Серия 2.ilg";
    RecordingCanvas canvas;
    DrawChart(ChartInput(series, {false, ".", comparison, "Серия 1.ilg"}), canvas);

    const QStringList axisLabels = canvas.Starting(QStringLiteral("text 10 "));
    // section(u' ', 3) takes the text from the fourth field on: "text 10 325 -10" gives "-10". As
    // the lowest label is drawn first, the first and last are the ends of the range.
    QCOMPARE(axisLabels.first().section(u' ', 3), labels.first());
    QCOMPARE(axisLabels.last().section(u' ', 3), labels.last());
    QCOMPARE(canvas.Between(QStringLiteral("font color 0,0,0"), QStringLiteral("text 730 362 время, сек")).mid(1),
             MinuteTicks(ticks));

    // The comparison comes after the zero line and before the current curve.
    const qsizetype curve = canvas.Calls.indexOf(QStringLiteral("pen width 3"));
    // The legend uses the comparison's colour again after the curve. indexOf gives the first use,
    // which is the line itself when one is drawn.
    const qsizetype own = canvas.Calls.indexOf(QStringLiteral("pen color 110,0,140"));
    // Without readings there is no line, but the legend may still set the colour, so a place after
    // the curve is accepted.
    if (comparisonCalls.isEmpty()) {
        QVERIFY(own < 0 || own > curve);
    } else {
        // The last dotted pen is the grid's, and the first black pen after it is the zero line's,
        // so the comparison has to come later than that.
        QVERIFY(own > canvas.Calls.indexOf(QStringLiteral("pen color 0,0,0"), canvas.Calls.lastIndexOf(
                                                                                   QStringLiteral("pen style dot"))));
        QCOMPARE(canvas.Calls.mid(own, 3),
                 (QStringList{"pen color 110,0,140", "pen width 2", "pen style dash"}));
        // The line keeps one colour from end to end, unlike the curve, which sets one for each
        // segment; a colour call in between would fail here. The solid style must follow at once,
        // so that the dashes end with this line.
        QCOMPARE(canvas.Calls.mid(own + 3, comparisonCalls.size() + 1),
                 comparisonCalls + QStringList{"pen style solid"});
        QVERIFY(own + 3 + comparisonCalls.size() < curve);
    }
}

void ChartDrawTest::comparison_legendNamesBothFilesBelowTheTimeAxis()
{
    const TPotentialSeries series = MakeSeries({{1, 12}}, 2, 2);
    // Without a comparison there is no legend: the drawing ends at the marker.
    RecordingCanvas plain;
    DrawChart(ChartInput(series, {false, ".", nullptr, "Серия 1.ilg"}), plain);
    QCOMPARE(plain.Calls.last(), QStringLiteral("pen style solid"));
    QVERIFY(plain.Calls.at(plain.Calls.size() - 2).startsWith(u"text "));

    auto comparison = std::make_shared<ChartComparison>();
    comparison->Series = MakeSeries({{1, 10}}, 1, 1);
    // The name has 54 characters; the legend is expected to keep the first 43 and add an ellipsis.
    comparison->Name = std::string(50, 'x') + ".ilg";
    RecordingCanvas canvas;
    DrawChart(ChartInput(series, {false, ".", comparison, "Серия 1.ilg"}), canvas);
    // The white brush is set near the start of the drawing too, so the search runs from the end to
    // find the one that opens the legend.
    const QStringList legend = canvas.Calls.mid(canvas.Calls.lastIndexOf(QStringLiteral("brush 255,255,255")));
    QCOMPARE(legend, (QStringList{"brush 255,255,255", "font size 8", "font style plain", "font color 0,0,0",
                                  "pen color 0,155,20", "pen width 3", "pen style solid", "move 50 371",
                                  "line 74 371", "text 80 366 Серия 1.ilg", "pen color 110,0,140", "pen width 2",
                                  "pen style dash", "move 390 371", "line 414 371",
                                  "text 420 366 " + QString(43, u'x') + u'…', "pen style solid"}));
}

QTEST_APPLESS_MAIN(ChartDrawTest)
#include "test_chartdraw.moc"
