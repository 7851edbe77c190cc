// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

#include "ExportType.h"
#include "FileError.h"
#include "PotentialSeries.h"
#include "Protocol.h"

// Writes the series to path as the type says: the chart as the window draws it
// (see ChartFileBytes), the readings as CSV (see SeriesCsv, SpreadsheetCsv),
// or the protocol of a series that belongs to no file (see ProtocolPdfBytes).
// The file at path is replaced only by a complete new one; on failure it
// throws FileError and leaves path as it was.
void WriteExportFile(const QString &path, ExportType type, const ChartInput &input, int scale = 1);

// The protocol of the series, its header naming the source, written as
// WriteExportFile writes.
void WriteProtocolFile(const QString &path, const ProtocolSource &source, const ChartInput &input);

// The same, with the type its name asks for (ExportTypeOfName); an unknown one
// throws before anything is written.
void WriteExportFile(const QString &path, const ChartInput &input, int scale = 1);

// A series file that an export could not read: the reader's or the file
// layer's message and line, so that the command line can name the file.
class SeriesReadError : public FileError {
public:
    explicit SeriesReadError(const FileError &error) : FileError(error.message(), error.line()) {}
};

// A series file read as a comparison, as the window's Open reads it, named by
// the file's name. Throws SeriesReadError when it cannot be read.
std::shared_ptr<const ChartComparison> ReadComparison(const QString &path);

// The export of one series file, for the command line and the batch export:
// a wrong output type is refused before the series file is read, which is then
// loaded as the window's Open loads it, moved to the step when one is given
// (0: none) as the slider would, and written by WriteExportFile with the
// options, the legend naming the series file unless the options name it. Throws
// FileError, SeriesReadError when the series file cannot be read. Safe to call
// from several threads at once once the application object and fonts are set up.
void ExportSeriesFile(const QString &seriesPath, const QString &outPath, int step, const ChartOptions &options);

// The same with the type given, whatever the name's extension; the protocol's
// header names the series file and its last change.
void ExportSeriesFile(const QString &seriesPath, const QString &outPath, ExportType type, int step,
                      const ChartOptions &options);
