// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PotentialSeries.h"

// A mean in tenths of a unit: the exact mean rounded to one decimal place,
// halves away from zero (12.25 gives 12.3, -12.25 gives -12.3).
using Tenths = std::int64_t;

// One phase of an experiment. The comments cut the steps into phases: the
// background runs from step 1 to the step before the first comment, and each
// commented step begins a phase that runs to the step before the next comment,
// the last one to the last step that holds a reading or a comment.
struct PhaseSummaryRow {
    int FirstStep = 1;
    int LastStep = 1;
    bool Background = false;
    std::string Comment; // the first step's; empty for the background
    int Readings = 0;    // steps of the phase that hold a reading
    // Over the readings only: steps without one are left out.
    std::optional<Tenths> Mean;
    std::optional<std::int32_t> Least;
    std::optional<std::int32_t> Greatest;
    // The mean less the background's, both rounded first, so that the figures
    // shown add up; none for the background itself, when there is no
    // background, or when either phase has no reading.
    std::optional<Tenths> Change;
    // The comparison's mean over the same steps, and this mean less that one.
    std::optional<Tenths> ComparisonMean;
    std::optional<Tenths> Difference;
};

// The phases of the series in step order, the comparison's figures filled in
// when one is given (its phases are the series' own, whatever its comments).
std::vector<PhaseSummaryRow> SummarisePhases(const TPotentialSeries &series,
                                             const TPotentialSeries *comparison = nullptr);

// The mean of the readings among the steps first..last, none without any.
std::optional<Tenths> MeanOfSteps(const TPotentialSeries &series, int first, int last);

// "12.5", "-0.5", "7.0" with the separator given.
std::string TenthsText(Tenths value, std::string_view decimalSeparator);
