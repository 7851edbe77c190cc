// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhaseSummary.h"

#include <algorithm>

#include "IntText.h"

namespace {

// sum / count in tenths, halves away from zero, in whole numbers: exact for
// any sum of 99 32-bit readings.
Tenths RoundedTenths(std::int64_t sum, std::int64_t count)
{
    const std::int64_t scaled = sum * 10;
    const std::int64_t magnitude = scaled < 0 ? -scaled : scaled;
    // Adding half the divisor before dividing rounds halves up on the magnitude; the sign returns
    // afterwards. A sum of 49 over 4 readings gives 490, then (980 + 4) / 8 = 123, that is 12.3.
    // The count must not be zero.
    const std::int64_t rounded = (2 * magnitude + count) / (2 * count);
    return scaled < 0 ? -rounded : rounded;
}

std::optional<Tenths> Minus(const std::optional<Tenths> &a, const std::optional<Tenths> &b)
{
    if (!a || !b)
        return std::nullopt;
    return *a - *b;
}

} // namespace

// Steps outside 1..MaxStep are cut off, and a range with first after last counts as having no
// readings.
std::optional<Tenths> MeanOfSteps(const TPotentialSeries &series, int first, int last)
{
    std::int64_t sum = 0;
    std::int64_t count = 0;
    for (int step = std::max(first, 1); step <= std::min(last, MaxStep); ++step) {
        if (!series.HasValue(step))
            continue;
        sum += series.Values[step];
        ++count;
    }
    if (count == 0)
        return std::nullopt;
    return RoundedTenths(sum, count);
}

std::vector<PhaseSummaryRow> SummarisePhases(const TPotentialSeries &series, const TPotentialSeries *comparison)
{
    // The last step that holds anything: what the window shows past it is
    // no part of the experiment, and a file read back ends there too.
    int last = 1;
    // Stops before step 1, so an empty series keeps last at 1 and still yields one row without
    // readings.
    for (int step = MaxStep; step > 1; --step) {
        if (series.HasValue(step) || !series.Comments[step].empty()) {
            last = step;
            break;
        }
    }
    std::vector<int> starts;
    for (int step = 1; step <= last; ++step) {
        // Step 1 always opens a phase, commented or not. With comments at steps 4 and 7 and the
        // last reading at 9, the phases are 1-3, 4-6 and 7-9.
        if (step == 1 || !series.Comments[step].empty())
            starts.push_back(step);
    }

    std::vector<PhaseSummaryRow> rows;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        PhaseSummaryRow row;
        row.FirstStep = starts[i];
        row.LastStep = i + 1 < starts.size() ? starts[i + 1] - 1 : last;
        row.Comment = series.Comments[row.FirstStep];
        // A comment on step 1 makes it an ordinary phase, and the series then has no background.
        row.Background = row.FirstStep == 1 && row.Comment.empty();
        for (int step = row.FirstStep; step <= row.LastStep; ++step) {
            if (!series.HasValue(step))
                continue;
            const std::int32_t value = series.Values[step];
            row.Least = row.Least ? std::min(*row.Least, value) : value;
            row.Greatest = row.Greatest ? std::max(*row.Greatest, value) : value;
            ++row.Readings;
        }
        row.Mean = MeanOfSteps(series, row.FirstStep, row.LastStep);
        if (comparison) {
            // Uses this series' step bounds, so the comparison may lack readings there; the mean
            // and the difference then stay empty.
            row.ComparisonMean = MeanOfSteps(*comparison, row.FirstStep, row.LastStep);
            row.Difference = Minus(row.Mean, row.ComparisonMean);
        }
        rows.push_back(std::move(row));
    }
    // Only the first row can be the background. This runs after the loop and leaves that row's own
    // Change empty.
    if (!rows.empty() && rows.front().Background) {
        for (std::size_t i = 1; i < rows.size(); ++i)
            rows[i].Change = Minus(rows[i].Mean, rows.front().Mean);
    }
    return rows;
}

std::string TenthsText(Tenths value, std::string_view decimalSeparator)
{
    // The sign is written separately because dividing would lose it for small values: -5 has 0
    // whole units yet must read "-0.5".
    const Tenths magnitude = value < 0 ? -value : value;
    std::string text = value < 0 ? "-" : "";
    text += IntToText(magnitude / 10);
    text += decimalSeparator;
    text += IntToText(magnitude % 10);
    return text;
}
