// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartDescription.h"

#include "ChartScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Russian agreement of a noun with a count: 1 минута, 2 минуты, 5 минут, 21 минута.
const char *CountForm(std::int64_t count, const char *one, const char *few, const char *many)
{
    // The magnitude is taken because % keeps the sign of its left operand: -1 % 10 is -1, which
    // would miss case 1 and fall to the default.
    const std::int64_t n = count < 0 ? -count : count;
    // 11 to 14 take the "many" form whatever their last digit, so they must be caught before the
    // switch: 111 leaves 11 here, while 21 goes on and reaches case 1.
    if (n % 100 >= 11 && n % 100 <= 14)
        return many;
    switch (n % 10) {
    case 1:
        return one;
    case 2:
    case 3:
    case 4:
        return few;
    default:
        return many;
    }
}

std::string Counted(std::int64_t count, const char *one, const char *few, const char *many)
{
    return std::to_string(count) + ' ' + CountForm(count, one, few, many);
}

// The axis' bounds are whole readings or a rounded mean five away from one.
std::string WholeNumber(double value)
{
    // Going through an integer drops the six decimals std::to_string gives a double: -5.0 becomes
    // "-5", not "-5.000000".
    return std::to_string(std::llround(value));
}

} // namespace

std::string ChartDescription(const ChartInput &input)
{
    const TPotentialSeries &series = input.Series;
    const bool fixed = input.Fixed;
    // The clamped step indexes Values and Comments below, so a CurrentStep outside 1..MaxStep
    // cannot read beyond them.
    const int step = std::clamp<int>(series.CurrentStep, 1, MaxStep);
    const TChartScale scale = ComputeChartScale(series, fixed);

    std::string text = "Шаг " + std::to_string(step) + ", "
        + Counted(std::int64_t{step} * series.StepSeconds, "секунда", "секунды", "секунд") + " от начала. ";
    if (series.HasValue(step))
        text += "Значение УПП: " + std::to_string(series.Values[step]) + ". ";
    else
        text += "Значения нет. ";
    if (!series.Comments[step].empty())
        text += "Коментарий: " + series.Comments[step] + ". ";
    text += "Шкала УПП от " + WholeNumber(scale.PotMin) + " до " + WholeNumber(scale.PotMax) + ", шкала времени "
        + Counted(scale.MinutesShown, "минута", "минуты", "минут") + ". ";
    text += fixed ? "График зафиксирован." : "График не зафиксирован.";
    return text;
}
