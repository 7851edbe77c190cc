// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>

#include "ExportType.h"

class QTextStream;

// What the command line says of an export of the series file that failed with
// the error (FailureText): the series file and line named first (FailurePlace)
// when it could not be read ("run.ilg, line 3: 'x' is not a valid integer
// value."), and named first whatever failed when always is set, as the batch
// export does.
QString ExportFailureText(const QString &seriesPath, const std::exception &error, bool always);

struct ChartOptions;

// The options of the command line's exports: the fixed flag, the locale's
// separator and, when comparePath names one, the comparison read from it.
// False after writing why it could not be read to err, naming the file.
bool ReadExportOptions(bool fixed, const QString &comparePath, ChartOptions &options, QTextStream &err);

// ilvor --export-dir OUTDIR [--format png|svg|pdf|csv] [--step N] [--fixed] [--compare REF.ilg] FILE.ilg|FOLDER...
struct BatchExportRequest {
    QString OutDir;
    ExportType Format = ExportType::Png;
    QStringList Inputs; // series files and folders of them
    int Step = 0;       // 1..99; 0 stays at the last step
    bool Fixed = false;
    QString ComparePath = {}; // one comparison for every file; empty for none
};

// One file of a batch export: the series file and the file written from it.
struct BatchExportItem {
    QString SeriesPath;
    QString OutPath;
    friend bool operator==(const BatchExportItem &, const BatchExportItem &) = default;
};

// The files a batch export writes, in the order of the inputs: a series file
// as given, a folder's files ending in ".ilg" in any letter case in name
// order. Each goes to OutDir/<name>.<type>, <name> being the file's name
// without its ".ilg". A file named twice is written once. Throws FileError
// naming both inputs when two of them would write the same file.
QList<BatchExportItem> PlanBatchExport(const BatchExportRequest &request);

// Writes every file of the plan on all cores, each as the single export would
// write it. A file that fails is reported on err (ExportFailureText) and the
// others go on; the last line is "N written, M failed". A signal that
// ends the session, held (HoldEndSignals) and then pending, stops the batch:
// the files begun are finished, the others are not started, and the line adds
// ", K not done: stopped by SIGTERM" (or the signal's name). With progress set
// a count of the files done is kept up to date on one line of err. Returns 0,
// or 1 when anything failed, the batch was stopped or nothing could be started.
int RunBatchExport(const BatchExportRequest &request, QTextStream &err, bool progress);
