// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows build's single export, ilvor.com --export OUT.png FILE.ilg,
// against the least Qt program that writes such a PNG (wine_minimal_png),
// both beside this program. Each sample is a fresh process timed from its
// spawn to its end; the two alternate one pair at a time, in turns which goes
// first, so that both see the same load on the machine; the result is the
// spread of the pairs' ratios.
//
//   wine_export [PAIRS]    default 20

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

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

// Seconds to the command's end, the picture it wrote removed first and
// checked after.
double TimeExport(const std::wstring &command, const QString &picture)
{
    QFile::remove(picture);
    const double seconds = SecondsToExit(command);
    if (seconds >= 0 && QImage(picture).size() != QSize(801, 395)) {
        std::fprintf(stderr, "wine_export: %s is no 801 x 395 picture\n", qPrintable(picture));
        return -1;
    }
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 20;
    if (pairs < 1) {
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

    // The file cache warmed for both.
    if (TimeExport(minimal, minimalPicture) < 0 || TimeExport(program, programPicture) < 0) {
        std::fprintf(stderr, "wine_export: an export failed\n");
        return 1;
    }
    std::vector<double> programTimes, minimalTimes, ratios;
    for (int i = 0; i < pairs; ++i) {
        double programSeconds = 0, minimalSeconds = 0;
        if (i % 2 == 0) {
            minimalSeconds = TimeExport(minimal, minimalPicture);
            programSeconds = TimeExport(program, programPicture);
        } else {
            programSeconds = TimeExport(program, programPicture);
            minimalSeconds = TimeExport(minimal, minimalPicture);
        }
        if (programSeconds < 0 || minimalSeconds < 0) {
            std::fprintf(stderr, "wine_export: an export failed\n");
            return 1;
        }
        programTimes.push_back(programSeconds);
        minimalTimes.push_back(minimalSeconds);
        ratios.push_back(programSeconds / minimalSeconds);
    }
    const Spread p = SpreadOf(programTimes), m = SpreadOf(minimalTimes), r = SpreadOf(ratios);
    std::printf("--export of one PNG, %d interleaved pairs:\n", pairs);
    std::printf("  ilvor.com --export  median %.0f ms (quartiles %.0f-%.0f)\n", p.Median * 1000,
                p.LowerQuartile * 1000, p.UpperQuartile * 1000);
    std::printf("  minimal Qt program  median %.0f ms (quartiles %.0f-%.0f)\n", m.Median * 1000,
                m.LowerQuartile * 1000, m.UpperQuartile * 1000);
    std::printf("  ratio               median %.2f (quartiles %.2f-%.2f, range %.2f-%.2f); best against best %.2f\n",
                r.Median, r.LowerQuartile, r.UpperQuartile, r.Least, r.Greatest, p.Least / m.Least);
    return 0;
}
