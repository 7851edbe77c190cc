// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>

#include "PotentialSeries.h"

// How a series' chart is drawn, apart from the series itself: the state of
// the fix check box ("Зафиксировать График") and the user's locale's decimal
// separator for the potential labels.
struct ChartOptions {
    bool Fixed = false;
    std::string DecimalSeparator = ".";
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

    const TPotentialSeries &Series;
};
