// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the chart-scale cases with nothing but the standard library, so that the
// same table can be checked on any architecture the core is built for.

#include <cstdio>
#include <string>

#include "ScaleCases.h"

namespace {

// Shared by both Expect functions across all tables; main turns failures into the exit code, so a
// caller need not read the output.
int failures = 0;
int checks = 0;

// Both values are deduced as one type T, so a double cannot be checked against an int without a
// cast. The comparison is exact, also for double, while std::to_string prints six decimals, so two
// different values can look alike in the message. A failure is printed and counted, and the run
// goes on.
template <typename T>
void Expect(const char *table, const char *name, const char *what, const T &actual, const T &expected)
{
    ++checks;
    if (actual == expected)
        return;
    ++failures;
    std::printf("FAIL %s \"%s\" %s: got %s, expected %s\n", table, name, what, std::to_string(actual).c_str(),
                std::to_string(expected).c_str());
}

// Separate from Expect because std::to_string takes no strings. With actual as a std::string, ==
// compares characters, not pointers; expected must not be null.
void ExpectText(const char *table, const char *name, int label, const std::string &actual, const char *expected)
{
    ++checks;
    if (actual == expected)
        return;
    ++failures;
    std::printf("FAIL %s \"%s\" label %d: got \"%s\", expected \"%s\"\n", table, name, label, actual.c_str(),
                expected);
}

} // namespace

int main()
{
    using namespace ScaleCases;

    for (const TimeAxisCase &c : TimeAxisCases) {
        // The time axis comes from the steps alone, so no readings are needed.
        const TChartScale scale = ComputeChartScale(Series({}, c.LastStep, c.CurrentStep), c.Fixed);
        Expect("time axis", c.Name, "minutes", scale.MinutesShown, c.Minutes);
        Expect("time axis", c.Name, "pixels per minute", scale.PixelsPerMinute, c.PixelsPerMinute);
        Expect("time axis", c.Name, "curve last step", CurveLastStep(scale), c.CurveLastStep);
    }
    for (const PotentialRangeCase &c : PotentialRangeCases) {
        // One step serves as both last and current, so it makes no difference to the time axis
        // that Fixed is false.
        const TChartScale scale = ComputeChartScale(Series(c.Values, c.LastStep, c.LastStep), false);
        Expect("potential range", c.Name, "min", scale.PotMin, c.PotMin);
        Expect("potential range", c.Name, "max", scale.PotMax, c.PotMax);
    }
    for (const ValueYCase &c : ValueYCases) {
        const TChartScale scale = ComputeChartScale(Series(c.Values, c.LastStep, c.LastStep), false);
        Expect("value y", c.Name, "y", ValueY(scale, c.Potential), c.Y);
    }
    for (const StepXCase &c : StepXCases) {
        const TChartScale scale = ComputeChartScale(Series({}, c.CurrentStep, c.CurrentStep), false);
        Expect("step x", c.Name, "x", StepX(scale, c.Step), c.X);
    }
    for (const MarkerCase &c : MarkerCases) {
        const TChartScale scale = ComputeChartScale(Series({}, c.CurrentStep, c.CurrentStep), false);
        Expect("marker", c.Name, "line x", MarkerX(scale, c.CurrentStep), c.LineX);
        Expect("marker", c.Name, "label step x", MarkerLabelStepX(scale, c.CurrentStep), c.LabelStepX);
    }
    for (const AxisLabelsCase &c : AxisLabelCases) {
        const TChartScale scale = ComputeChartScale(Series(c.Values, c.LastStep, c.LastStep), false);
        // Both ends are included, so the bound has to match the eleven entries of Labels.
        for (int i = 0; i <= 10; ++i)
            ExpectText("axis labels", c.Name, i, AxisLabelText(scale, i, c.Separator), c.Labels[i]);
    }
    for (const BandCase &c : BandCases) {
        const Rgb color = BandColor(c.Reading);
        // The braces refuse a narrowing conversion and give both arguments the same T.
        Expect("band colour", c.Name, "red", int{color.R}, int{c.Color.R});
        Expect("band colour", c.Name, "green", int{color.G}, int{c.Color.G});
        Expect("band colour", c.Name, "blue", int{color.B}, int{c.Color.B});
    }

    std::printf("%d of %d scale checks passed\n", checks - failures, checks);
    return failures == 0 ? 0 : 1;
}
