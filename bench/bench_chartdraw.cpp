// SPDX-License-Identifier: GPL-3.0-or-later
// A full redraw of the chart as the window does it on every slider move, beside
// the cost of only clearing the picture.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "ChartDraw.h"
#include "QtCanvas.h"

namespace {

// All 99 steps with readings across every colour band and a comment each.
TPotentialSeries FullSeries()
{
    TPotentialSeries series;
    for (int step = 1; step <= MaxStep; ++step) {
        series.Values[step] = (step * 7) % 40 - 10;
        series.Comments[step] = "комментарий " + std::to_string(step);
    }
    series.LastStep = MaxStep;
    series.CurrentStep = MaxStep;
    return series;
}

QImage ChartImage()
{
    return QImage(ChartLayout::SurfaceWidth, ChartLayout::SurfaceHeight, QImage::Format_RGB32);
}

void FillOnly(benchmark::State &state)
{
    QImage image = ChartImage();
    for (auto _ : state) {
        image.fill(Qt::white);
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FillOnly)->Unit(benchmark::kMicrosecond);

void DrawFullChart(benchmark::State &state)
{
    const TPotentialSeries series = FullSeries();
    QImage image = ChartImage();
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        QtCanvas canvas(painter);
        DrawChart(ChartInput(series, {false, ","}), canvas);
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DrawFullChart)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
