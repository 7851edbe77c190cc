// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "PotentialSeries.h"

// A second series drawn under the current one for comparison, as it was read
// from its file, with the name the legend gives it. It belongs to no
// document: nothing of it is stored with the current series.
struct ChartComparison {
    TPotentialSeries Series;
    std::string Name; // UTF-8
};

// How a series' chart is drawn, apart from the series itself: the state of
// the fix check box ("Зафиксировать График"), the user's locale's decimal
// separator for the potential labels, and the comparison, if any, with the
// name the legend gives the current series beside it.
struct ChartOptions {
    bool Fixed = false;
    std::string DecimalSeparator = ".";
    std::shared_ptr<const ChartComparison> Comparison = nullptr;
    std::string SeriesName = {}; // UTF-8; shown only with a comparison
    // The axis titles, UTF-8: these are the Russian ones; the program gives
    // them in the interface language (LocalChartOptions).
    std::string TimeTitle = "время, сек";
    std::string PotentialTitle = "УПП";
};

// Everything one drawing of the chart depends on, as the window, the exports,
// the protocol and the command line hand it on. The series is only read and
// must outlive the input.
struct ChartInput : ChartOptions {
    ChartInput(const TPotentialSeries &series, ChartOptions options)
        : ChartOptions(std::move(options))
        , Series(series)
    {
    }
    // Never over a temporary series, which would be gone before the drawing.
    ChartInput(TPotentialSeries &&, ChartOptions) = delete;

    // The same options over another series.
    ChartInput Over(const TPotentialSeries &series) const { return ChartInput(series, *this); }
    ChartInput Over(TPotentialSeries &&) const = delete;

    // The comparison's series, or none.
    const TPotentialSeries *ComparisonSeries() const { return Comparison ? &Comparison->Series : nullptr; }

    const TPotentialSeries &Series;
};
