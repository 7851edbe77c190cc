// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartDraw.h"

#include <string>

#include "IntText.h"

namespace {

using namespace ChartLayout;

constexpr Rgb Black{0, 0, 0};
constexpr Rgb White{255, 255, 255};
constexpr Rgb Olive{128, 128, 0};
constexpr Rgb Gray{128, 128, 128};
constexpr Rgb Green{0, 128, 0};

constexpr int TextPoints = 8;

// The white plot frame; the surface's left column and its rows below the frame
// stay unpainted.
constexpr int FrameLeft = 1;
constexpr int FrameTop = 25;
constexpr int FrameBottom = 390;

// The comment strip above the frame, with a marker for each step that holds a
// comment, at a fixed spacing whatever the time scale.
constexpr int StripLeft = 3;
constexpr int StripTop = 1;
constexpr int StripRight = 703;
constexpr int StripBottom = 15;
constexpr int MarkerSpacing = 7;
constexpr int MarkerHalfWidth = 3;

// Axis ticks and their labels.
constexpr int TickLength = 10;
constexpr int MinuteLabelDx = -2;
constexpr int MinuteLabelDy = 16;
constexpr int TimeTitleX = 730;
constexpr int TimeTitleY = 362;
constexpr int PotentialLabelX = 10;
constexpr int PotentialLabelDy = -5;
constexpr int PotentialTitleX = 13;
constexpr int PotentialTitleY = 55;

constexpr int ZeroLineRight = 780;
constexpr int CurvePenWidth = 3;

// The current-step marker line reaches up to MarkerTopY; its label stands at
// StepLabelY, StepLabelDx to the right of the rounded step position.
constexpr int MarkerTopY = 70;
constexpr int StepLabelDx = 28;
constexpr int StepLabelY = 54;

// The comparison: a thin dashed line in a dark violet, which is none of the
// band colours, stays darker than all of them but the red in grey print, and
// differs from them in its dashes for those who tell colours apart poorly.
constexpr Rgb ComparisonColor{110, 0, 140};
constexpr int ComparisonPenWidth = 2;

// The legend, below the time axis' numbers, where no reading is drawn: a
// sample of each line and the name of its file, the names cut to a length
// that keeps the two entries apart and clear of the time axis' title.
constexpr int LegendY = 366;
constexpr int LegendSampleDy = 5;
constexpr int LegendSampleWidth = 24;
constexpr int LegendTextDx = 30;
constexpr int LegendEntryX[] = {50, 390};
constexpr std::size_t LegendNameCharacters = 44;

// The frame wipes the previous chart inside it.
void DrawFrameAndStrip(ChartCanvas &canvas)
{
    canvas.SetPenColor(Black);
    canvas.SetPenWidth(1);
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetBrushColor(White);
    canvas.Rectangle(FrameLeft, FrameTop, SurfaceWidth, FrameBottom);
    canvas.Rectangle(StripLeft, StripTop, StripRight, StripBottom);
}

void DrawCommentMarkers(ChartCanvas &canvas, const TPotentialSeries &series)
{
    canvas.SetBrushColor(Olive);
    for (int i = 1; i <= MaxStep; ++i) {
        if (!series.Comments[i].empty())
            canvas.Rectangle(MarkerSpacing * i - MarkerHalfWidth, StripTop, MarkerSpacing * i + MarkerHalfWidth,
                             StripBottom);
    }
}

void DrawAxesAndLabels(ChartCanvas &canvas, const TChartScale &scale, const ChartOptions &options)
{
    const std::string_view decimalSeparator = options.DecimalSeparator;
    const int ppm = scale.PixelsPerMinute;
    canvas.SetBrushColor(White);
    canvas.SetPenColor(Black);
    canvas.MoveTo(OriginX, BaselineY);
    canvas.LineTo(RightX, BaselineY);
    canvas.MoveTo(OriginX, BaselineY);
    canvas.LineTo(OriginX, TopY);

    canvas.SetFontSize(TextPoints);
    canvas.SetFontStyle(true, false);
    canvas.SetFontColor(Black);
    for (int n = 0; n <= scale.MinutesShown; ++n) {
        canvas.MoveTo(OriginX + n * ppm, BaselineY);
        canvas.LineTo(OriginX + n * ppm, BaselineY + TickLength);
        canvas.TextOut(OriginX + MinuteLabelDx + n * ppm, BaselineY + MinuteLabelDy, IntToText(n));
    }
    canvas.TextOut(TimeTitleX, TimeTitleY, options.TimeTitle);

    canvas.TextOut(PotentialLabelX, BaselineY + PotentialLabelDy, AxisLabelText(scale, 0, decimalSeparator));
    for (int i = 1; i <= Divisions; ++i) {
        const int y = BaselineY - DivisionPixels * i;
        canvas.MoveTo(OriginX, y);
        canvas.LineTo(OriginX - TickLength, y);
        canvas.TextOut(PotentialLabelX, y + PotentialLabelDy, AxisLabelText(scale, i, decimalSeparator));
    }

    canvas.SetFontStyle(true, true);
    canvas.SetFontColor(Green);
    canvas.TextOut(PotentialTitleX, PotentialTitleY, options.PotentialTitle);
}

void DrawGrid(ChartCanvas &canvas, const TChartScale &scale)
{
    canvas.SetFontStyle(false, false);
    canvas.SetPenStyle(PenStyle::Dot);
    canvas.SetPenColor(Gray);
    canvas.SetPenWidth(1);
    for (int j = 1; j <= Divisions; ++j) {
        canvas.MoveTo(OriginX, BaselineY - DivisionPixels * j);
        canvas.LineTo(RightX, BaselineY - DivisionPixels * j);
    }
    for (int k = 1; k <= scale.MinutesShown; ++k) {
        canvas.MoveTo(OriginX + k * scale.PixelsPerMinute, BaselineY);
        canvas.LineTo(OriginX + k * scale.PixelsPerMinute, TopY);
    }
}

// Only where the potential axis spans zero.
void DrawZeroLine(ChartCanvas &canvas, const TChartScale &scale)
{
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetPenColor(Black);
    canvas.SetPenWidth(1);
    if (scale.PotMax > 0 && scale.PotMin < 0) {
        const int y0 = ValueY(scale, 0);
        canvas.MoveTo(OriginX, y0);
        canvas.LineTo(ZeroLineRight, y0);
    }
}

// The curve joins across steps without a reading; each segment takes the
// colour of the reading it ends at.
void DrawCurve(ChartCanvas &canvas, const TPotentialSeries &series, const TChartScale &scale)
{
    canvas.SetPenWidth(CurvePenWidth);
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.MoveTo(OriginX, ValueY(scale, series.HasValue(1) ? series.Values[1] : 0));
    const int curveEnd = CurveLastStep(scale);
    for (int l = 1; l <= curveEnd; ++l) {
        if (!series.HasValue(l))
            continue;
        canvas.SetPenColor(BandColor(series.Values[l]));
        canvas.LineTo(StepX(scale, l), ValueY(scale, series.Values[l]));
    }
}

// The comparison's readings joined as the current curve's are, in one colour,
// up to the same step; drawn before that curve, so that it lies under it.
void DrawComparisonCurve(ChartCanvas &canvas, const TPotentialSeries &comparison, const TChartScale &scale)
{
    const int curveEnd = CurveLastStep(scale);
    int first = 1;
    while (first <= curveEnd && !comparison.HasValue(first))
        ++first;
    if (first > curveEnd)
        return;
    canvas.SetPenColor(ComparisonColor);
    canvas.SetPenWidth(ComparisonPenWidth);
    canvas.SetPenStyle(PenStyle::Dash);
    canvas.MoveTo(OriginX, ValueY(scale, comparison.Values[first]));
    for (int l = first; l <= curveEnd; ++l) {
        if (comparison.HasValue(l))
            canvas.LineTo(StepX(scale, l), ValueY(scale, comparison.Values[l]));
    }
    canvas.SetPenStyle(PenStyle::Solid);
}

// At most so many characters, the cut marked with an ellipsis.
std::string Shortened(const std::string &text, std::size_t characters)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (count == characters - 1)
            return text.substr(0, i) + "…";
        ++count;
    }
    return text;
}

void DrawLegend(ChartCanvas &canvas, const std::string &seriesName, const std::string &comparisonName)
{
    canvas.SetBrushColor(White);
    canvas.SetFontSize(TextPoints);
    canvas.SetFontStyle(false, false);
    canvas.SetFontColor(Black);
    const auto entry = [&](int x, const std::string &name) {
        canvas.MoveTo(x, LegendY + LegendSampleDy);
        canvas.LineTo(x + LegendSampleWidth, LegendY + LegendSampleDy);
        canvas.TextOut(x + LegendTextDx, LegendY, Shortened(name, LegendNameCharacters));
    };
    // The current curve's sample in the colour of its middle band.
    canvas.SetPenColor(BandColor(10));
    canvas.SetPenWidth(CurvePenWidth);
    canvas.SetPenStyle(PenStyle::Solid);
    entry(LegendEntryX[0], seriesName);
    canvas.SetPenColor(ComparisonColor);
    canvas.SetPenWidth(ComparisonPenWidth);
    canvas.SetPenStyle(PenStyle::Dash);
    entry(LegendEntryX[1], comparisonName);
    canvas.SetPenStyle(PenStyle::Solid);
}

// Its label rounds the step width before multiplying, so it drifts from the
// line at larger steps, as operators are used to.
void DrawCurrentStepMarker(ChartCanvas &canvas, const TPotentialSeries &series, const TChartScale &scale)
{
    canvas.SetPenColor(Green);
    canvas.SetPenStyle(PenStyle::DashDotDot);
    canvas.SetPenWidth(1);
    canvas.SetFontColor(Green);
    const int markerX = MarkerX(scale, series.CurrentStep);
    canvas.MoveTo(markerX, BaselineY + TickLength);
    canvas.LineTo(markerX, MarkerTopY);
    const int labelX = MarkerLabelStepX(scale, series.CurrentStep) + StepLabelDx;
    canvas.TextOut(labelX, StepLabelY, "sec." + IntToText(series.CurrentStep * series.StepSeconds));
    canvas.SetPenStyle(PenStyle::Solid);
}

} // namespace

void DrawChart(const ChartInput &input, ChartCanvas &canvas)
{
    const TPotentialSeries &series = input.Series;
    const TPotentialSeries *comparison = input.ComparisonSeries();
    const TChartScale scale = ComputeChartScale(series, input.Fixed, comparison);
    DrawFrameAndStrip(canvas);
    DrawCommentMarkers(canvas, series);
    DrawAxesAndLabels(canvas, scale, input);
    DrawGrid(canvas, scale);
    DrawZeroLine(canvas, scale);
    if (comparison)
        DrawComparisonCurve(canvas, *comparison, scale);
    DrawCurve(canvas, series, scale);
    DrawCurrentStepMarker(canvas, series, scale);
    if (comparison)
        DrawLegend(canvas, input.SeriesName, input.Comparison->Name);
}
