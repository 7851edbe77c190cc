// SPDX-License-Identifier: GPL-3.0-or-later
// What keeping the recovery file costs. StoreEntry/off is the window's work on
// Enter without it; StoreEntry/on adds handing the new state to the writer,
// whose thread writes it to a real folder meanwhile. EnterToDisk is the time
// from handing a changed state over until it is flushed to the disk; its
// counters give the median and the 90th percentile of single stores.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include "RecoverySession.h"

namespace {

// A half-full experiment with a comment on every step, as stored on each Enter.
RecoveryState Experiment()
{
    RecoveryState state;
    for (int step = 1; step <= 50; ++step) {
        state.Series.Values[step] = step % 40 - 10;
        state.Series.Comments[step] = "отметка шага " + std::to_string(step);
    }
    state.Series.CurrentStep = 50;
    state.Series.LastStep = 50;
    state.FilePath = QStringLiteral("/home/operator/experiments/2026-12-16.ilg");
    return state;
}

void StoreEntry(benchmark::State &bench)
{
    const bool recovery = bench.range(0) != 0;
    QTemporaryDir dir;
    RecoverySession session(dir.path());
    QString error;
    if (recovery && !session.Open(&error)) {
        bench.SkipWithError(qPrintable(error));
        return;
    }
    RecoveryState state = Experiment();
    int value = 0;
    for (auto _ : bench) {
        // As on Enter: the reading goes in, the step moves on, and the new
        // state goes to the writer.
        if (state.Series.CurrentStep == MaxStep)
            state.Series.CurrentStep = 1;
        state.Series.StoreEntry(std::to_string(value++ % 100), "отметка");
        if (recovery)
            session.Store(state);
        benchmark::DoNotOptimize(state.Series.Values.data());
    }
    session.Wait();
}

void EnterToDisk(benchmark::State &bench)
{
    QTemporaryDir dir;
    RecoverySession session(dir.path());
    QString error;
    if (!session.Open(&error)) {
        bench.SkipWithError(qPrintable(error));
        return;
    }
    RecoveryState state = Experiment();
    std::vector<double> micros;
    int value = 0;
    for (auto _ : bench) {
        state.Series.Values[1] = value++;
        QElapsedTimer timer;
        timer.start();
        session.Store(state);
        session.Wait();
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    std::sort(micros.begin(), micros.end());
    bench.counters["median_us"] = micros[micros.size() / 2];
    bench.counters["p90_us"] = micros[micros.size() * 9 / 10];
}

} // namespace

BENCHMARK(StoreEntry)->ArgName("recovery")->Arg(0)->Arg(1);
BENCHMARK(EnterToDisk)->UseRealTime()->Iterations(200);

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
