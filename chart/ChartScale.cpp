// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartScale.h"

#include <algorithm>
#include <limits>

#include "ExtendedFloat.h"

// Every pixel position is computed with a 64-bit significand, as x87 extended
// precision computes: ties at exact half pixels depend on it, and a chart must
// come out the same to the pixel on every architecture. ExtendedFloat gives
// that arithmetic everywhere.
namespace {

ExtendedFloat Ext(std::int64_t value)
{
    return ExtendedFloat::FromInt(value);
}

ExtendedFloat Ext(int value)
{
    return ExtendedFloat::FromInt(value);
}

ExtendedFloat Ext(double value)
{
    return ExtendedFloat::FromDouble(value);
}

// Rounded half to even; beyond the int range (a reading far outside the plotted
// range) the position saturates.
std::int64_t RoundToInt(const ExtendedFloat &value)
{
    return std::clamp<std::int64_t>(value.RoundHalfEven().ToInt64(), std::numeric_limits<int>::min(),
                                    std::numeric_limits<int>::max());
}

int ClampToInt(std::int64_t value)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

ExtendedFloat StepsPerMinuteExt(const TChartScale &scale)
{
    return Ext(SecondsPerMinute) / Ext(scale.StepSeconds);
}

} // namespace

TChartScale ComputeChartScale(const TPotentialSeries &series, bool fixed, const TPotentialSeries *comparison)
{
    TChartScale scale;
    scale.StepSeconds = series.StepSeconds;

    int baseStep = fixed ? series.LastStep : series.CurrentStep;
    if (comparison)
        baseStep = std::max<int>(baseStep, std::clamp<int>(comparison->LastStep, 1, MaxStep));
    scale.MinutesShown = baseStep * series.StepSeconds / SecondsPerMinute + 1;
    scale.PixelsPerMinute =
        ClampToInt(RoundToInt(Ext(ChartLayout::TimeWidth) / Ext(scale.MinutesShown)));

    // The starting values bound the range: it always reaches 100 below and -100 above.
    double potMax = -100.0;
    double potMin = 100.0;
    double sum = 0.0;
    int steps = 0;
    const auto take = [&](const TPotentialSeries &each) {
        const int lastStep = std::clamp(each.LastStep, 1, MaxStep);
        for (int i = 1; i <= lastStep; ++i) {
            const std::int32_t v = each.Values[i];
            if (v == NoValue)
                continue;
            if (v > potMax)
                potMax = v;
            if (v < potMin)
                potMin = v;
            sum += v;
        }
        steps += lastStep;
    };
    take(series);
    if (comparison)
        take(*comparison);
    // Steps without a reading count as zeros in the mean.
    const double mean = (Ext(sum) / Ext(steps)).RoundHalfEven().ToDouble();
    if (mean + 5 > potMax)
        potMax = mean + 5;
    if (mean - 5 < potMin)
        potMin = mean - 5;

    scale.PotMin = potMin;
    scale.PotMax = potMax;
    return scale;
}

int StepX(const TChartScale &scale, int step)
{
    const ExtendedFloat stepWidth = Ext(scale.PixelsPerMinute) / StepsPerMinuteExt(scale);
    return ClampToInt(ChartLayout::OriginX + RoundToInt(stepWidth * Ext(step)));
}

int ValueY(const TChartScale &scale, double potential)
{
    // The quotient is formed first; at an exact half pixel its rounding decides.
    const ExtendedFloat pixelsPerUnit =
        Ext(ChartLayout::PlotHeight) / (Ext(scale.PotMax) - Ext(scale.PotMin));
    const ExtendedFloat offset = (Ext(potential) - Ext(scale.PotMin)) * pixelsPerUnit;
    return ClampToInt(ChartLayout::BaselineY - RoundToInt(offset));
}

int MarkerX(const TChartScale &scale, int step)
{
    const ExtendedFloat seconds = Ext(std::int64_t{step} * scale.PixelsPerMinute);
    return ClampToInt(ChartLayout::OriginX + RoundToInt(seconds / StepsPerMinuteExt(scale)));
}

int MarkerLabelStepX(const TChartScale &scale, int step)
{
    const std::int64_t stepWidth = RoundToInt(Ext(scale.PixelsPerMinute) / StepsPerMinuteExt(scale));
    return ClampToInt(step * stepWidth);
}

std::string AxisLabelText(const TChartScale &scale, int i, std::string_view decimalSeparator)
{
    const ExtendedFloat span = Ext(scale.PotMax) - Ext(scale.PotMin);
    const ExtendedFloat value = Ext(scale.PotMin) + span / Ext(ChartLayout::Divisions) * Ext(i);

    // General format: shortest form within 15 significant digits. Label values are
    // multiples of 0.1 within 32-bit readings, so no exponent form arises.
    const std::string general = value.FormatGeneral15();

    // Keep the first four characters, the separator counting as one.
    std::string text;
    int characters = 0;
    for (auto c = general.begin(); c != general.end() && characters < 4; ++c, ++characters) {
        if (*c == '.')
            text += decimalSeparator;
        else
            text += *c;
    }
    return text;
}

Rgb BandColor(std::int32_t reading)
{
    Rgb color;
    if (reading > 25)
        color = {238, 0, 0};
    if (reading <= 25)
        color = {235, 235, 0};
    if (reading < 13)
        color = {0, 155, 20};
    if (reading < 8)
        color = {235, 235, 0};
    if (reading < -3)
        color = {0, 90, 255};
    return color;
}

int CurveLastStep(const TChartScale &scale)
{
    return std::min(scale.MinutesShown * (60 / scale.StepSeconds), MaxStep);
}
