// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows build's single export, ilvor.com --export OUT.png FILE.ilg,
// against the least Qt program that writes such a PNG (wine_minimal_png),
// both beside this program. Each sample is a fresh process timed from its
// spawn to its end; the two alternate one pair at a time, so that both see the
// same load on the machine; the result is the spread of the pairs' ratios.
//
//   wine_export [PAIRS]    default 20, at most 1000

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "SeriesFile.h"
#include "WinChild.h"

namespace {

// A whole series: readings on every step across the bands, and a few comments.
TPotentialSeries FullSeries()
{
    TPotentialSeries series;
    for (int step = 1; step <= MaxStep; ++step)
        series.Values[step] = (step * 37) % 160 - 60;
    for (int step = 3; step <= MaxStep; step += 11)
        series.Comments[step] = "отметка " + std::to_string(step);
    series.LastStep = MaxStep;
    return series;
}

std::wstring Native(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// To the command's end, the picture it writes removed first and checked after.
ChildTimes TimeExport(const std::wstring &command, const QString &picture)
{
    QFile::remove(picture);
    const ChildTimes times = TimeToExit(command);
    if (!times.Failed() && QImage(picture).size() != QSize(801, 395)) {
        std::fprintf(stderr, "wine_export: %s is no 801 x 395 picture\n", qPrintable(picture));
        return {};
    }
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 20;
    if (pairs < 1 || pairs > 1000) {
        std::fprintf(stderr, "usage: wine_export [PAIRS]\n");
        return 2;
    }
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "wine_export: no temporary folder\n");
        return 1;
    }
    const QString series = dir.filePath(QStringLiteral("series.ilg"));
    const QString programPicture = dir.filePath(QStringLiteral("program.png"));
    const QString minimalPicture = dir.filePath(QStringLiteral("minimal.png"));
    try {
        WriteSeriesFile(series, FullSeries());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "wine_export: %s\n", error.what());
        return 1;
    }
    const std::wstring folder = OwnFolder();
    const std::wstring program = CommandLine(
        {folder + L"ilvor.com", L"--export", Native(programPicture), Native(series)});
    const std::wstring minimal = CommandLine({folder + L"wine_minimal_png.exe", Native(minimalPicture)});

    PairedRuns runs;
    if (!RunInterleaved(
            pairs, [&] { return TimeExport(program, programPicture); },
            [&] { return TimeExport(minimal, minimalPicture); }, runs)) {
        std::fprintf(stderr, "wine_export: an export failed\n");
        return 1;
    }
    PrintRatios("--export of one PNG", "ilvor.com --export", "minimal Qt program", runs);
    return 0;
}
