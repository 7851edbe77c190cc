// SPDX-License-Identifier: GPL-3.0-or-later
// The batch export against a shell loop of single exports over the same
// generated series files, the PNG encoder's share of a picture, and the peak
// memory of a 1,000-file batch against a single export. Every run is a fresh
// process of the built program; the batch and the loop alternate, so that both
// see the same load on the machine.
//
//   bench_batchexport [FILES [ROUNDS [FORMATS]]]    default 300 files, 3 rounds, png,csv

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "ChartExport.h"
#include "PngEncoder.h"
#include "QtCanvas.h"
#include "SeriesFile.h"

// Measures the built program from outside and its PNG encoder from inside. main() generates series
// files in a temporary folder, EncoderShare() draws and encodes some of them in this process, and
// Spawn() then runs the shell loop and the batch as child processes whose median times are
// compared for each format. A failed child comes back with negative Seconds, which ends the
// benchmark with status 1. The memory comparison runs last, on a folder of its own.
extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

// Seconds stays negative unless the child started and exited with status 0, so callers test it
// before they use either field.
struct ChildRun {
    double Seconds = -1;
    long PeakKiB = 0;
};

// Runs the command to its end, its standard error silenced.
ChildRun Spawn(const std::vector<std::string> &command)
{
    std::vector<char *> args;
    // The pointers borrow from the strings in command, which outlive the call; posix_spawn wants
    // char * but does not change the text.
    for (const std::string &arg : command)
        args.push_back(const_cast<char *>(arg.c_str()));
    // The argument array has to end with a null pointer.
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    const auto start = Clock::now();
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the first argument must be a path. It returns an error
    // number rather than setting errno, and zero means success.
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    // wait4 reaps this very child and reports its own resource usage, so the peak memory is not
    // mixed with that of earlier runs.
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // This prints the raw wait status, not the exit code: a child that exits with 1 shows as
        // 256 on Linux.
        std::fprintf(stderr, "%s ... ended with status %d\n", command.back().c_str(), status);
        return run;
    }
    // The time covers the spawn, the whole run and the wait for its end.
    run.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.PeakKiB = usage.ru_maxrss;
    return run;
}

// Series of every length with readings in every band and a few comments.
void MakeSeriesFiles(const QString &folder, int count)
{
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        TPotentialSeries series;
        // The length stays within 1 to MaxStep and depends only on i, so each run of the benchmark
        // gets the same files; file 0 has a single step.
        const int last = 1 + (i * 7) % MaxStep;
        for (int step = 1; step <= last; ++step)
            series.Values[step] = (step * 37 + i * 13) % 160 - 60;
        // The first comment falls on step 1 to 5, depending on the file, and the next ones 11
        // steps apart; a series shorter than its first position gets none.
        for (int step = 1 + i % 5; step <= last; step += 11)
            series.Comments[step] = "отметка " + std::to_string(step);
        // Four padded digits make the order of names the order of numbers: file 98 becomes
        // s0098.ilg, which main() later uses for the single export.
        WriteSeriesFile(QStringLiteral("%1/s%2.ilg").arg(folder).arg(i, 4, 10, QLatin1Char('0')), series);
    }
}

// Sorts its own copy, so the caller's samples keep their order. An even count takes the upper of
// the two middle values: 1, 2, 3, 4 gives 3.
double Median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

// Per picture, over series files of the folder: the drawing, the program's PNG
// encoder, and Qt's general one for comparison, with the files' sizes.
void EncoderShare(const QString &folder)
{
    // The first 60 files by name are enough for an average and bound the time spent here.
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.ilg")}, QDir::Files, QDir::Name).mid(0, 60);
    double draw = 0, encode = 0, general = 0;
    qint64 bytes = 0, generalBytes = 0;
    double largest = 0;
    for (const QString &name : names) {
        TPotentialSeries series;
        LoadSeries(QDir(folder).filePath(name), series);
        const auto t0 = Clock::now();
        // Loading the file stays outside the timed part; only the drawing lies between t0 and t1.
        const QImage image = RenderChartImage(ChartInput(series, {false, ","}));
        const auto t1 = Clock::now();
        const QByteArray png = EncodePng(image);
        const auto t2 = Clock::now();
        QByteArray qtPng;
        QBuffer buffer(&qtPng);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const auto t3 = Clock::now();
        draw += std::chrono::duration<double>(t1 - t0).count();
        encode += std::chrono::duration<double>(t2 - t1).count();
        general += std::chrono::duration<double>(t3 - t2).count();
        bytes += png.size();
        generalBytes += qtPng.size();
        // Keeps the worst size ratio of a single file, which the ratio of the totals would hide.
        largest = std::max(largest, double(png.size()) / double(qtPng.size()));
    }
    // At least 1, so that an empty folder does not divide by zero in the averages.
    const double n = double(std::max<qsizetype>(names.size(), 1));
    std::printf("in-process, a picture (%lld files): drawing %.2f ms, PNG encoding %.2f ms (%.0f%% of the two); "
                "Qt's general encoder %.2f ms\n",
                (long long)names.size(), draw / n * 1000, encode / n * 1000, 100 * encode / (draw + encode),
                general / n * 1000);
    std::printf("PNG size: %.0f bytes a file, %.2f times Qt's general encoder's (at most %.2f for one file)\n",
                double(bytes) / n, double(bytes) / double(std::max<qint64>(generalBytes, 1)), largest);
}

} // namespace

int main(int argc, char **argv)
{
    // The platform is chosen when the application object is constructed, so this has to come
    // first; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int files = arguments.size() > 1 ? arguments[1].toInt() : 300;
    const int rounds = arguments.size() > 2 ? arguments[2].toInt() : 3;
    const std::string ilvor = ILVOR_BINARY;

    // The folder and all files in it are removed when main() returns, on the failure paths too.
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in"));
    MakeSeriesFiles(in, files);
    const std::string inDir = in.toStdString();
    const std::string outDir = dir.filePath(QStringLiteral("out")).toStdString();
    QDir().mkpath(QString::fromStdString(outDir));

    std::printf("%d series files, %d rounds, %d cores\n", files, rounds, QThread::idealThreadCount());
    EncoderShare(in);
    const QStringList formats = (arguments.size() > 3 ? arguments[3] : QStringLiteral("png,csv")).split(u',');
    for (const QString &formatName : formats) {
        const std::string format = formatName.toStdString();
        // Starts the program once per file. The shell strips the folder and the extension, so
        // in/s0007.ilg is exported to out/s0007.png for png; the exit makes one failed export fail
        // the whole loop, and so the run.
        const std::string loop = "for f in '" + inDir + "'/*.ilg; do b=${f##*/}; '" + ilvor + "' --export '" +
                                 outDir + "/'\"${b%.ilg}." + format + "\" \"$f\" || exit 1; done";
        std::vector<double> loopTimes, batchTimes;
        for (int round = 0; round < rounds; ++round) {
            const ChildRun shell = Spawn({"/bin/sh", "-c", loop});
            const ChildRun batch = Spawn({ilvor, "--export-dir", outDir, "--format", format, inDir});
            // One failed run stops the benchmark, since a median without it would compare unequal
            // work.
            if (shell.Seconds < 0 || batch.Seconds < 0) {
                std::fprintf(stderr, "a %s run failed\n", format.c_str());
                return 1;
            }
            loopTimes.push_back(shell.Seconds);
            batchTimes.push_back(batch.Seconds);
        }
        const double loopTime = Median(loopTimes), batchTime = Median(batchTimes);
        // The factor is loop time over batch time: 6 s against 0.5 s prints as 12.0 times faster.
        std::printf("%s: shell loop %.2f s (%.2f ms a file), batch %.3f s (%.2f ms a file), batch %.1f times faster\n",
                    format.c_str(), loopTime, loopTime / files * 1000, batchTime, batchTime / files * 1000,
                    loopTime / batchTime);
    }

    // Peak memory: a batch of 1,000 files against one single export.
    const QString many = dir.filePath(QStringLiteral("many"));
    // Always 1,000 files, whatever count was asked for on the command line.
    MakeSeriesFiles(many, 1000);
    const ChildRun single = Spawn({ilvor, "--export", outDir + "/single.png", inDir + "/s0098.ilg"});
    const ChildRun batch = Spawn({ilvor, "--export-dir", outDir + "/many", many.toStdString()});
    if (single.Seconds < 0 || batch.Seconds < 0)
        return 1;
    // A ratio near 1 means that the batch's memory does not grow with the number of files.
    std::printf("peak memory: single export %ld KiB, 1,000-file batch %ld KiB, ratio %.2f\n", single.PeakKiB,
                batch.PeakKiB, double(batch.PeakKiB) / single.PeakKiB);
    return 0;
}
