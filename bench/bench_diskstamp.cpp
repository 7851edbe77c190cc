// SPDX-License-Identifier: GPL-3.0-or-later
// What a save's check of its own file costs: whether a full 99-line series
// file with a comment on every step still holds what was last written, on a
// real folder. The target is under 1 ms.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "DiskStamp.h"
#include "SeriesFile.h"

namespace {

void CheckOwnFile(benchmark::State &bench)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("опыт.ilg"));
    TPotentialSeries series;
    for (int step = 1; step <= MaxStep; ++step) {
        series.Values[step] = step % 40 - 10;
        series.Comments[step] = "отметка шага " + std::to_string(step);
    }
    const DiskStamp stamp = DiskStamp::OfWritten(WriteSeriesFile(path, series));
    for (auto _ : bench) {
        const bool same = stamp.Matches(path);
        if (!same)
            bench.SkipWithError("the file does not match what was written");
        benchmark::DoNotOptimize(same);
    }
}

} // namespace

BENCHMARK(CheckOwnFile)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
