// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartScale.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <limits>

// Pixel positions must match the earlier program to the pixel, which computed in
// x87 extended precision; ties at exact half pixels depend on it.
static_assert(std::numeric_limits<long double>::digits == 64,
              "chart arithmetic needs an extended-precision long double");

long double RoundHalfEven(long double value)
{
    // The default rounding mode is to nearest with ties to even.
    return std::nearbyint(value);
}

TChartScale ComputeChartScale(const TPotentialSeries &series, bool fixed)
{
    TChartScale scale;
    scale.StepSeconds = series.StepSeconds;

    const int baseStep = fixed ? series.LastStep : series.CurrentStep;
    scale.MinutesShown = baseStep * series.StepSeconds / SecondsPerMinute + 1;
    scale.PixelsPerMinute = static_cast<int>(
        RoundHalfEven(static_cast<long double>(ChartLayout::TimeWidth) / scale.MinutesShown));

    // The starting values bound the range: it always reaches 100 below and -100 above.
    double potMax = -100.0;
    double potMin = 100.0;
    double sum = 0.0;
    const int lastStep = std::clamp(series.LastStep, 1, MaxStep);
    for (int i = 1; i <= lastStep; ++i) {
        const std::int32_t v = series.Values[i];
        if (v == NoValue)
            continue;
        if (v > potMax)
            potMax = v;
        if (v < potMin)
            potMin = v;
        sum += v;
    }
    // Steps without a reading count as zeros in the mean.
    const double mean = static_cast<double>(RoundHalfEven(static_cast<long double>(sum) / lastStep));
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
    const long double stepsPerMinute = static_cast<long double>(SecondsPerMinute) / scale.StepSeconds;
    const long double stepWidth = scale.PixelsPerMinute / stepsPerMinute;
    return ChartLayout::OriginX + static_cast<int>(RoundHalfEven(stepWidth * step));
}

int ValueY(const TChartScale &scale, double potential)
{
    // The quotient is formed first; at an exact half pixel its rounding decides.
    const long double pixelsPerUnit =
        static_cast<long double>(ChartLayout::PlotHeight) / (static_cast<long double>(scale.PotMax) - scale.PotMin);
    const long double offset = (static_cast<long double>(potential) - scale.PotMin) * pixelsPerUnit;
    return ChartLayout::BaselineY - static_cast<int>(RoundHalfEven(offset));
}

std::string AxisLabelText(const TChartScale &scale, int i, std::string_view decimalSeparator)
{
    const long double span = static_cast<long double>(scale.PotMax) - scale.PotMin;
    const long double value = scale.PotMin + span / ChartLayout::Divisions * i;

    // General format: shortest form within 15 significant digits. Label values are
    // multiples of 0.1 within 32-bit readings, so no exponent form arises.
    // to_chars ignores the process locale, which Qt sets from the environment.
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::general, 15).ptr;
    *end = '\0';

    // Keep the first four characters, the separator counting as one.
    std::string text;
    int characters = 0;
    for (const char *c = buffer; *c && characters < 4; ++c, ++characters) {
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
    return std::min(scale.MinutesShown * (SecondsPerMinute / scale.StepSeconds), MaxStep);
}
