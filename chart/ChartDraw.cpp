// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartDraw.h"

#include "IntText.h"

namespace {

constexpr Rgb Black{0, 0, 0};
constexpr Rgb White{255, 255, 255};
constexpr Rgb Olive{128, 128, 0};
constexpr Rgb Gray{128, 128, 128};
constexpr Rgb Green{0, 128, 0};

constexpr int TextPoints = 8;

} // namespace

void DrawChart(const TPotentialSeries &series, bool fixed, ChartCanvas &canvas,
               std::string_view decimalSeparator)
{
    using namespace ChartLayout;

    const TChartScale scale = ComputeChartScale(series, fixed);
    const int ppm = scale.PixelsPerMinute;

    // Frame and comment strip; the frame wipes the previous chart inside it.
    canvas.SetPenColor(Black);
    canvas.SetPenWidth(1);
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetBrushColor(White);
    canvas.Rectangle(1, 25, 801, 390);
    canvas.Rectangle(3, 1, 703, 15);

    // Comment markers sit 7 pixels apart whatever the time scale.
    canvas.SetBrushColor(Olive);
    for (int i = 1; i <= MaxStep; ++i) {
        if (!series.Comments[i].empty())
            canvas.Rectangle(7 * i - 3, 1, 7 * i + 3, 15);
    }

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
        canvas.LineTo(OriginX + n * ppm, BaselineY + 10);
        canvas.TextOut(OriginX - 2 + n * ppm, BaselineY + 16, IntToText(n));
    }
    canvas.TextOut(730, 362, "время, сек");

    canvas.TextOut(10, BaselineY - 5, AxisLabelText(scale, 0, decimalSeparator));
    for (int i = 1; i <= Divisions; ++i) {
        const int y = BaselineY - DivisionPixels * i;
        canvas.MoveTo(OriginX, y);
        canvas.LineTo(OriginX - 10, y);
        canvas.TextOut(10, y - 5, AxisLabelText(scale, i, decimalSeparator));
    }

    canvas.SetFontStyle(true, true);
    canvas.SetFontColor(Green);
    canvas.TextOut(13, 55, "УПП");

    canvas.SetFontStyle(false, false);
    canvas.SetPenStyle(PenStyle::Dot);
    canvas.SetPenColor(Gray);
    canvas.SetPenWidth(1);
    for (int j = 1; j <= Divisions; ++j) {
        canvas.MoveTo(OriginX, BaselineY - DivisionPixels * j);
        canvas.LineTo(RightX, BaselineY - DivisionPixels * j);
    }
    for (int k = 1; k <= scale.MinutesShown; ++k) {
        canvas.MoveTo(OriginX + k * ppm, BaselineY);
        canvas.LineTo(OriginX + k * ppm, TopY);
    }

    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetPenColor(Black);
    canvas.SetPenWidth(1);
    if (scale.PotMax > 0 && scale.PotMin < 0) {
        const int y0 = ValueY(scale, 0);
        canvas.MoveTo(OriginX, y0);
        canvas.LineTo(780, y0);
    }

    // The curve joins across steps without a reading; each segment takes the
    // colour of the reading it ends at.
    canvas.SetPenWidth(3);
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.MoveTo(OriginX, ValueY(scale, series.HasValue(1) ? series.Values[1] : 0));
    const int curveEnd = CurveLastStep(scale);
    for (int l = 1; l <= curveEnd; ++l) {
        if (!series.HasValue(l))
            continue;
        canvas.SetPenColor(BandColor(series.Values[l]));
        canvas.LineTo(StepX(scale, l), ValueY(scale, series.Values[l]));
    }

    // Current-step marker. Its label rounds the step width before multiplying, so
    // it drifts from the line at larger steps, as operators are used to.
    canvas.SetPenColor(Green);
    canvas.SetPenStyle(PenStyle::DashDotDot);
    canvas.SetPenWidth(1);
    canvas.SetFontColor(Green);
    const long double stepsPerMinute = 60.0L / series.StepSeconds;
    const int markerX = OriginX + static_cast<int>(RoundHalfEven(
                                      static_cast<long double>(series.CurrentStep * ppm) / stepsPerMinute));
    canvas.MoveTo(markerX, BaselineY + 10);
    canvas.LineTo(markerX, 70);
    const int labelX = series.CurrentStep * static_cast<int>(RoundHalfEven(ppm / stepsPerMinute)) + 28;
    canvas.TextOut(labelX, 54, "sec." + IntToText(series.CurrentStep * series.StepSeconds));

    canvas.SetPenStyle(PenStyle::Solid);
}
