// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportFile.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "ChartExport.h"
#include "FilePath.h"
#include "Protocol.h"
#include "SeriesCsv.h"
#include "SeriesFile.h"
#include "SystemErrorText.h"

namespace {

// The noun in the message follows the type: series, summary, protocol, and chart for the picture
// types that fall to default. Only the file's name is shown, not its path.
QString CannotWrite(ExportType type, const QString &path, const QString &reason)
{
    const QString shown = ShownText(QFileInfo(path).fileName());
    switch (type) {
    case ExportType::Csv:
    case ExportType::SpreadsheetCsv:
        return QCoreApplication::translate("ExportFile", "Не удалось записать серию в %1: %2").arg(shown, reason);
    case ExportType::PhaseSummary:
        return QCoreApplication::translate("ExportFile", "Не удалось записать сводку в %1: %2").arg(shown, reason);
    case ExportType::Protocol:
        return QCoreApplication::translate("ExportFile", "Не удалось записать протокол в %1: %2").arg(shown, reason);
    default:
        return QCoreApplication::translate("ExportFile", "Не удалось записать график в %1: %2").arg(shown, reason);
    }
}

// Turns an unknown extension into a FileError, so callers need not handle a missing type.
ExportType TypeOfName(const QString &path)
{
    const std::optional<ExportType> type = ExportTypeOfName(path);
    if (!type)
        throw FileError(UnknownExportTypeText(QFileInfo(path).fileName()));
    return *type;
}

// Every export ends here. Source matters only to the protocol and scale only to pictures; the
// other types ignore them.
void Write(const QString &path, ExportType type, const ProtocolSource &source, const ChartInput &input, int scale)
{
    const TPotentialSeries &series = input.Series;
    QByteArray bytes;
    switch (type) {
    case ExportType::Csv:
        bytes = SeriesCsv(series);
        break;
    case ExportType::SpreadsheetCsv:
        bytes = SpreadsheetCsv(series);
        break;
    case ExportType::PhaseSummary:
        bytes = PhaseSummaryCsv(series, input.ComparisonSeries());
        break;
    case ExportType::Protocol:
        bytes = ProtocolPdfBytes(source, input);
        if (bytes.isEmpty())
            throw FileError(CannotWrite(type, path, QCoreApplication::translate("ExportFile", "страницы не удалось построить")));
        break;
    default:
        // Picture types report failure by empty bytes. Throwing here, before ReplaceFile, leaves a
        // file already at the path as it was.
        bytes = ChartFileBytes(type, input, scale);
        if (bytes.isEmpty())
            throw FileError(CannotWrite(type, path, QCoreApplication::translate("ExportFile", "рисунок не удалось построить")));
    }
    // Complete in memory first, then through the one replacement every file
    // of the program goes through.
    try {
        ReplaceFile(path, bytes);
    } catch (const FileError &error) {
        // Puts the reason from ReplaceFile into the sentence for this type. The errors thrown in
        // the switch lie outside the try, so they are not wrapped a second time.
        throw FileError(CannotWrite(type, path, error.message()));
    }
}

} // namespace

void WriteExportFile(const QString &path, ExportType type, const ChartInput &input, int scale)
{
    // A protocol asked for through this overload is built with a default ProtocolSource;
    // WriteProtocolFile is the way to pass a real one.
    Write(path, type, ProtocolSource{}, input, scale);
}

void WriteProtocolFile(const QString &path, const ProtocolSource &source, const ChartInput &input)
{
    Write(path, ExportType::Protocol, source, input, 1);
}

void WriteExportFile(const QString &path, const ChartInput &input, int scale)
{
    // The type is settled before any bytes are made, so an unknown extension throws without
    // drawing anything.
    WriteExportFile(path, TypeOfName(path), input, scale);
}

std::shared_ptr<const ChartComparison> ReadComparison(const QString &path)
{
    // Filled while still mutable and handed out as pointer to const, so those who share it cannot
    // change it. If the read fails, the exception leaves and no half-read comparison is returned.
    auto comparison = std::make_shared<ChartComparison>();
    try {
        LoadSeries(path, comparison->Series);
    } catch (const FileError &error) {
        throw SeriesReadError(error);
    }
    comparison->Name = QFileInfo(path).fileName().toStdString();
    return comparison;
}

void ExportSeriesFile(const QString &seriesPath, const QString &outPath, int step, const ChartOptions &options)
{
    // A wrong file type is a wrong argument: no need to read anything first.
    ExportSeriesFile(seriesPath, outPath, TypeOfName(outPath), step, options);
}

void ExportSeriesFile(const QString &seriesPath, const QString &outPath, ExportType type, int step,
                      const ChartOptions &options)
{
    TPotentialSeries series;
    try {
        LoadSeries(seriesPath, series);
    } catch (const FileError &error) {
        throw SeriesReadError(error);
    }
    // Step 0 means no step was asked for, and the series stays where loading left it. Otherwise
    // the move follows the same rule as in the document, with the fixed flag deciding whether the
    // last step may grow.
    if (step != 0)
        series.MoveToStep(step, options.Fixed);
    // Built after the move, so the chart shows the requested step.
    ChartInput input(series, options);
    // A name already present is kept; the file's name only fills an empty one.
    if (input.SeriesName.empty())
        input.SeriesName = QFileInfo(seriesPath).fileName().toStdString();
    // Scale is fixed at 1 here, so a PNG gets the surface's own pixel size.
    Write(outPath, type, ProtocolSourceOfFile(seriesPath), input, 1);
}
