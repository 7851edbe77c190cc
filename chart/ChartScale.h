// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "PotentialSeries.h"

struct Rgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

inline constexpr int SecondsPerMinute = 60;

// Layout of the chart on its 801 x 395 surface, y growing downwards.
namespace ChartLayout {
inline constexpr int OriginX = 40;
inline constexpr int RightX = 790;
inline constexpr int BaselineY = 330;
inline constexpr int PlotHeight = 250;
inline constexpr int TopY = BaselineY - PlotHeight;
inline constexpr int Divisions = 10;
inline constexpr int DivisionPixels = 25;
inline constexpr int TimeWidth = RightX - 50;
inline constexpr int SurfaceWidth = 801;
inline constexpr int SurfaceHeight = 395;
// The surface's resolution: its fonts' point sizes and the pages of exported
// pictures are for this many pixels per inch.
inline constexpr int PixelsPerInch = 96;
} // namespace ChartLayout

struct TChartScale {
    int MinutesShown = 1;
    int PixelsPerMinute = 740;
    double PotMin = -5;
    double PotMax = 5;
    int StepSeconds = 6; // from the series, for the pixel width of a step
};

// With a comparison, the same rule over the readings of both series together:
// the potential range covers both, the mean is the pooled one, and the time
// axis reaches the later of the two (the comparison's last step).
TChartScale ComputeChartScale(const TPotentialSeries &series, bool fixed,
                              const TPotentialSeries *comparison = nullptr);

int StepX(const TChartScale &scale, int step);
int ValueY(const TChartScale &scale, double potential);

// The current-step marker: the x of its line, and the step position its label
// is placed from, which rounds the step width before multiplying and so drifts
// from the line at larger steps.
int MarkerX(const TChartScale &scale, int step);
int MarkerLabelStepX(const TChartScale &scale, int step);

// Label i (0..10) of the potential axis: at most four characters.
std::string AxisLabelText(const TChartScale &scale, int i, std::string_view decimalSeparator);

Rgb BandColor(std::int32_t reading);

// The curve runs over steps 1..CurveLastStep.
int CurveLastStep(const TChartScale &scale);
