// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison's cost: a PNG export of a full series with and without a
// comparison (the target: at most 1.1 times), and the phase summary of a full
// series (the target: under 1 ms).

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <memory>

#include "ChartExport.h"
#include "PhaseSummary.h"

namespace {

// All 99 steps with readings across every colour band, a comment on every
// fifth: twenty phases.
TPotentialSeries FullSeries(int shift)
{
    TPotentialSeries series;
    for (int step = 1; step <= MaxStep; ++step) {
        series.Values[step] = (step * 7 + shift) % 40 - 10;
        if (step % 5 == 0)
            series.Comments[step] = "событие " + std::to_string(step);
    }
    series.LastStep = MaxStep;
    series.CurrentStep = MaxStep;
    return series;
}

void ExportPng(benchmark::State &state, bool compared)
{
    const TPotentialSeries series = FullSeries(0);
    auto comparison = std::make_shared<ChartComparison>();
    comparison->Series = FullSeries(13);
    comparison->Name = "reference.ilg";
    const ChartInput input(series, {false, ",", compared ? comparison : nullptr, "series.ilg"});
    for (auto _ : state) {
        const QByteArray png = ChartFileBytes(ExportType::Png, input);
        benchmark::DoNotOptimize(png.constData());
    }
}

void ExportPngWithoutComparison(benchmark::State &state)
{
    ExportPng(state, false);
}
BENCHMARK(ExportPngWithoutComparison)->Unit(benchmark::kMillisecond);

void ExportPngWithComparison(benchmark::State &state)
{
    ExportPng(state, true);
}
BENCHMARK(ExportPngWithComparison)->Unit(benchmark::kMillisecond);

void PhaseSummaryOfFullSeries(benchmark::State &state)
{
    const TPotentialSeries series = FullSeries(0);
    const TPotentialSeries comparison = FullSeries(13);
    for (auto _ : state) {
        const std::vector<PhaseSummaryRow> rows = SummarisePhases(series, &comparison);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(PhaseSummaryOfFullSeries)->Unit(benchmark::kMicrosecond);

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
