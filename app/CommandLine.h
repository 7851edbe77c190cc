// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "BatchExport.h"

class QTextStream;

// ilvor --export OUT [--format TYPE] [--step N] [--fixed] FILE.ilg, or
// ilvor --protocol OUT.pdf [--step N] [--fixed] FILE.ilg
struct ExportRequest {
    QString OutPath;
    QString SeriesPath;
    int Step = 0; // 1..99; 0 stays at the last step
    bool Fixed = false;
    // --format's type, or the protocol's; none: the one OutPath's extension names.
    std::optional<ExportType> Type = std::nullopt;
};

// What a command line asks for. Text is the help or version text to print, or
// the message of a command line that cannot be run. Window is the plain start,
// `ilvor [FILE.ilg]`, with OpenPath the file to open in the window, if any.
struct CommandLineRequest {
    enum class Kind { Window, Export, BatchExport, Help, Version, Error };
    Kind Action = Kind::Error;
    ExportRequest Export;
    BatchExportRequest Batch;
    QString OpenPath;
    QString Text;
};

// Whether the program was started for its command line rather than its window:
// one of the options ParseCommandLine knows is among the arguments (the
// program's own name first). Works before any application object exists, when
// Qt's own options are still among the arguments.
bool IsCommandLineRun(const QStringList &arguments);

// Needs an application object, for the help text's program name.
CommandLineRequest ParseCommandLine(const QStringList &arguments);

// ExportSeriesFile for the request. Returns the exit status: 0, or 1 after
// writing the error box's text for the failure to err.
int RunExport(const ExportRequest &request, QTextStream &err);

// Parses and runs a command line that asks for no window: help and version to
// out, the exports, and errors to err. A batch export shows its progress on err
// when progress is set. Returns the exit status.
int RunCommandLine(const QStringList &arguments, QTextStream &out, QTextStream &err, bool progress = false);
