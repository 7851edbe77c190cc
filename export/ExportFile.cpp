// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportFile.h"

#include <QFileInfo>

#include "ChartExport.h"
#include "FilePath.h"
#include "SeriesCsv.h"
#include "SeriesFile.h"
#include "SystemErrorText.h"

namespace {

QString CannotWrite(ExportType type, const QString &path, const QString &reason)
{
    const QString shown = ShownText(QFileInfo(path).fileName());
    return type == ExportType::Csv ? QStringLiteral("Cannot write the series to %1: %2").arg(shown, reason)
                                   : QStringLiteral("Cannot write the chart to %1: %2").arg(shown, reason);
}

ExportType TypeOfName(const QString &path)
{
    const std::optional<ExportType> type = ExportTypeOfName(path);
    if (!type)
        throw FileError(UnknownExportTypeText(QFileInfo(path).fileName()));
    return *type;
}

} // namespace

void WriteExportFile(const QString &path, ExportType type, const TPotentialSeries &series, bool fixed,
                     const QString &decimalSeparator, int scale)
{
    QByteArray bytes;
    if (type == ExportType::Csv) {
        bytes = SeriesCsv(series);
    } else {
        bytes = ChartFileBytes(type, series, fixed, decimalSeparator, scale);
        if (bytes.isEmpty())
            throw FileError(CannotWrite(type, path, QStringLiteral("the picture could not be made")));
    }
    // Complete in memory first, then through the one replacement every file
    // of the program goes through.
    try {
        ReplaceFile(path, bytes);
    } catch (const FileError &error) {
        throw FileError(CannotWrite(type, path, error.message()));
    }
}

void WriteExportFile(const QString &path, const TPotentialSeries &series, bool fixed,
                     const QString &decimalSeparator, int scale)
{
    WriteExportFile(path, TypeOfName(path), series, fixed, decimalSeparator, scale);
}

void ExportSeriesFile(const QString &seriesPath, const QString &outPath, int step, bool fixed,
                      const QString &decimalSeparator)
{
    // A wrong file type is a wrong argument: no need to read anything first.
    const ExportType type = TypeOfName(outPath);
    TPotentialSeries series;
    try {
        LoadSeries(seriesPath, series);
    } catch (const FileError &error) {
        throw SeriesReadError(error);
    }
    if (step != 0)
        series.MoveToStep(step, fixed);
    WriteExportFile(outPath, type, series, fixed, decimalSeparator);
}
