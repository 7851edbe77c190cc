// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Cases of the chart scale as plain data: the QtTest suite turns them into rows,
// and scale_cases runs them without Qt, also cross-built for other architectures.

#include <array>
#include <cstdint>
#include <vector>

#include "ChartScale.h"
#include "PotentialSeries.h"

namespace ScaleCases {

struct Reading {
    int Step;
    std::int32_t Value;
};
using Readings = std::vector<Reading>;

// The last and current step are taken as given, not derived from the readings, so a case can hold
// a reading beyond lastStep, as {5, 90} with lastStep 1 does. If a step is listed twice, the later
// reading wins. Steps index Values directly and are not range-checked here.
inline TPotentialSeries Series(const Readings &readings, int lastStep, int currentStep)
{
    TPotentialSeries series;
    for (const Reading &reading : readings)
        series.Values[reading.Step] = reading.Value;
    series.LastStep = lastStep;
    series.CurrentStep = currentStep;
    return series;
}

// Fixed chooses the step that sets the time axis: LastStep when true, CurrentStep when false. The
// expected minutes are that step divided by 10 in whole numbers, plus one: step 9 still fits one
// minute, step 10 needs two.
struct TimeAxisCase {
    const char *Name;
    int CurrentStep;
    int LastStep;
    bool Fixed;
    int Minutes;
    int PixelsPerMinute;
    // Ten steps for each minute shown, stopped at 99, since ten minutes would otherwise give 100.
    int CurveLastStep;
};

// The minutes share 740 pixels, rounded to whole pixels with halves going to the even number: 740
// / 3 = 246.67 gives 247, but 740 / 8 = 92.5 gives 92.
inline const std::vector<TimeAxisCase> TimeAxisCases = {
    {"step 1", 1, 1, false, 1, 740, 10},
    {"step 8", 8, 8, false, 1, 740, 10},
    {"step 9", 9, 9, false, 1, 740, 10},
    {"step 10", 10, 10, false, 2, 370, 20},
    {"step 25", 25, 25, false, 3, 247, 30},
    {"step 35", 35, 35, false, 4, 185, 40},
    {"step 40", 40, 40, false, 5, 148, 50},
    {"step 50", 50, 50, false, 6, 123, 60},
    {"step 60", 60, 60, false, 7, 106, 70},
    {"step 75 ties to even", 75, 75, false, 8, 92, 80},
    {"step 85", 85, 85, false, 9, 82, 90},
    {"step 95", 95, 95, false, 10, 74, 99},
    {"step 99", 99, 99, false, 10, 74, 99},
    {"fixed uses LastStep", 3, 30, true, 4, 185, 40},
    {"fixed 75", 5, 75, true, 8, 92, 80},
    {"not fixed uses CurrentStep", 5, 40, false, 1, 740, 10},
};

// The expected range is the rounded mean minus and plus 5, widened to take in the readings, with
// PotMin at most 100 and PotMax at least -100. The mean divides by LastStep, not by the number of
// readings.
struct PotentialRangeCase {
    const char *Name;
    Readings Values;
    int LastStep;
    double PotMin;
    double PotMax;
};

// Readings 20 and 30 with LastStep 4 give 50 / 4 = 12.5, to the even 12, so 7..17, widened to
// 7..30. The lowest 32-bit value is written as -2147483647 - 1 because 2147483648 does not fit a
// 32-bit int before the minus applies.
inline const std::vector<PotentialRangeCase> PotentialRangeCases = {
    {"empty", {}, 1, -5, 5},
    {"one reading 10", {{1, 10}}, 1, 5, 15},
    {"mean 1.5 rounds to 2", {{1, 1}, {2, 2}}, 2, -3, 7},
    {"mean 12.5 rounds to 12", {{2, 20}, {3, 30}}, 4, 7, 30},
    {"mean -0.5 rounds to 0", {{1, -1}}, 2, -5, 5},
    {"gaps count as zeros", {{1, 20}}, 4, 0, 20},
    {"readings 14 -14 7", {{1, 14}, {2, -14}, {3, 7}}, 4, -14, 14},
    {"readings 12 30 -10", {{1, 12}, {2, 30}, {3, -10}}, 4, -10, 30},
    {"lower bound 100", {{1, 150}, {2, 200}}, 2, 100, 200},
    {"upper bound -100", {{1, -150}, {2, -200}}, 2, -200, -100},
    {"readings beyond LastStep ignored", {{1, 10}, {5, 90}}, 1, 5, 15},
    {"NoValue skipped", {{1, NoValue}}, 1, -5, 5},
    {"32-bit ends", {{1, 2147483647}, {2, -2147483647 - 1}}, 2, -2147483648.0, 2147483647.0},
};

// Y grows downwards: PotMax is at 80 and PotMin at 330, so Y is 330 - round((Potential - PotMin) x
// 250 / (PotMax - PotMin)). Values and LastStep only serve to produce the range.
struct ValueYCase {
    const char *Name;
    Readings Values;
    int LastStep;
    double Potential;
    int Y;
};

// For 12 in -10..30 that is 22 x 6.25 = 137.5, to the even 138, so 192. Outside the range the same
// line is carried on: 0 in 7..30 lies 76 pixels under the bottom, at 406. A result too large for
// an int is held at the int maximum instead of wrapping.
inline const std::vector<ValueYCase> ValueYCases = {
    {"empty, zero mid", {}, 1, 0, 205},
    {"empty, bottom", {}, 1, -5, 330},
    {"empty, top", {}, 1, 5, 80},
    {"one reading 10", {{1, 10}}, 1, 10, 205},
    // 21 x 250/28 is 187.5 exactly, but the extended quotient times 21 falls
    // just below; double precision would give 142.
    {"187.5 in extended precision", {{1, 14}, {2, -14}, {3, 7}}, 4, 7, 143},
    {"137.5 rounds to 138", {{1, 12}, {2, 30}, {3, -10}}, 4, 12, 192},
    {"range top", {{1, 12}, {2, 30}, {3, -10}}, 4, 30, 80},
    {"range bottom", {{1, 12}, {2, 30}, {3, -10}}, 4, -10, 330},
    {"below the range, not clipped", {{2, 20}, {3, 30}}, 4, 0, 406},
    {"20 in 7..30", {{2, 20}, {3, 30}}, 4, 20, 189},
    {"far outside the range saturates", {{1, 10}}, 1, -2147483648.0, 2147483647},
};

struct StepXCase {
    const char *Name;
    int CurrentStep;
    int Step;
    int X;
};

// X is 40 plus the step times a tenth of the pixels per minute, rounded once, after the
// multiplication. At 18.5 pixels a step, step 3 is 55.5, to the even 56, so 96; rounding the width
// first would give 94.
inline const std::vector<StepXCase> StepXCases = {
    {"1 minute, step 1", 8, 1, 114},
    {"1 minute, step 10", 8, 10, 780},
    {"4 minutes, 647.5 rounds to 648", 35, 35, 688},
    {"4 minutes, step 1 (18.5 to 18)", 35, 1, 58},
    {"4 minutes, step 3 (55.5 to 56)", 35, 3, 96},
    {"8 minutes, step 80", 75, 80, 776},
    {"10 minutes, step 99", 99, 99, 773},
};

struct MarkerCase {
    const char *Name;
    int CurrentStep;
    int LineX;
    int LabelStepX; // where the label is placed from
};

// LabelStepX leaves out the 40 pixels left of the axis: at step 8 the line is at 40 + 8 x 74 =
// 632, the label base at 592.
inline const std::vector<MarkerCase> MarkerCases = {
    {"1 minute, step 8", 8, 632, 592},
    // The line rounds 647.5 to 648; the label rounds the step width 18.5 to 18 first.
    {"4 minutes, step 35", 35, 688, 630},
    {"8 minutes, step 75", 75, 730, 675},
};

// Labels run from PotMin at index 0 to PotMax at index 10, a tenth of the range apart. All eleven
// must be given, since std::array fills missing ones with null pointers.
struct AxisLabelsCase {
    const char *Name;
    Readings Values;
    int LastStep;
    const char *Separator;
    std::array<const char *, 11> Labels;
};

// The cut counts characters, not bytes. The two-byte separator stands in a literal of its own
// before a digit because a hex escape takes in all the hex digits that follow it.
inline const std::vector<AxisLabelsCase> AxisLabelCases = {
    {"empty", {}, 1, ",", {"-5", "-4", "-3", "-2", "-1", "0", "1", "2", "3", "4", "5"}},
    {"5..15", {{1, 10}}, 1, ",", {"5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"}},
    // -14..14 in steps of 2.8: truncated to four characters.
    {"comma, truncated",
     {{1, 14}, {2, -14}, {3, 7}},
     4,
     ",",
     {"-14", "-11,", "-8,4", "-5,6", "-2,8", "0", "2,8", "5,6", "8,4", "11,2", "14"}},
    {"point",
     {{1, 14}, {2, -14}, {3, 7}},
     4,
     ".",
     {"-14", "-11.", "-8.4", "-5.6", "-2.8", "0", "2.8", "5.6", "8.4", "11.2", "14"}},
    {"multibyte separator counts once",
     {{1, 14}, {2, -14}, {3, 7}},
     4,
     "\xd9\xab",
     {"-14", "-11\xd9\xab", "-8\xd9\xab" "4", "-5\xd9\xab" "6", "-2\xd9\xab" "8", "0", "2\xd9\xab" "8",
      "5\xd9\xab" "6", "8\xd9\xab" "4", "11\xd9\xab" "2", "14"}},
    // 100..175: 107.5 keeps its separator as the fourth character.
    {"107.5",
     {{1, 170}},
     1,
     ",",
     {"100", "107,", "115", "122,", "130", "137,", "145", "152,", "160", "167,", "175"}},
    {"7..30",
     {{2, 20}, {3, 30}},
     4,
     ",",
     {"7", "9,3", "11,6", "13,9", "16,2", "18,5", "20,8", "23,1", "25,4", "27,7", "30"}},
    {"32-bit ends",
     {{1, 2147483647}, {2, -2147483647 - 1}},
     2,
     ",",
     {"-214", "-171", "-128", "-858", "-429", "-0,5", "4294", "8589", "1288", "1717", "2147"}},
};

struct BandCase {
    const char *Name;
    std::int32_t Reading;
    Rgb Color;
};

// The readings sit on both sides of each colour change: 25 and 26, 12 and 13, 7 and 8, -4 and -3.
// Yellow occurs twice, above and below green.
inline const std::vector<BandCase> BandCases = {
    {"26 red", 26, {238, 0, 0}},
    {"25 yellow", 25, {235, 235, 0}},
    {"13 yellow", 13, {235, 235, 0}},
    {"12 green", 12, {0, 155, 20}},
    {"8 green", 8, {0, 155, 20}},
    {"7 yellow", 7, {235, 235, 0}},
    {"-3 yellow", -3, {235, 235, 0}},
    {"-4 blue", -4, {0, 90, 255}},
    {"int max red", 2147483647, {238, 0, 0}},
    {"int min blue", -2147483647 - 1, {0, 90, 255}},
};

} // namespace ScaleCases
