// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "BatchExport.h"

class QTextStream;

// ilvor --export OUT [--format TYPE] [--step N] [--fixed] [--compare REF.ilg] FILE.ilg,
// ilvor --protocol OUT.pdf [--step N] [--fixed] [--compare REF.ilg] FILE.ilg, or
// ilvor --summary OUT.csv [--compare REF.ilg] FILE.ilg
struct ExportRequest {
    QString OutPath;
    QString SeriesPath;
    int Step = 0; // 1..99; 0 stays at the last step
    bool Fixed = false;
    // --format's type, or the protocol's or the summary's; none: the one
    // OutPath's extension names.
    std::optional<ExportType> Type = std::nullopt;
    // --compare's series file; empty for none.
    QString ComparePath = {};
};

// What a command line asks for. Text is the message of a command line that
// cannot be run. Window is the plain start, `ilvor [FILE.ilg]` with Qt's own
// options at most, with OpenPath the file to open in the window, if any.
struct CommandLineRequest {
    enum class Kind { Window, Export, BatchExport, Help, Version, Error };
    Kind Action = Kind::Error;
    ExportRequest Export;
    BatchExportRequest Batch;
    QString OpenPath;
    QString Text;
};

// The arguments, the program's own name first, as the system gave them:
// before any application object, Qt's own options (-platform xcb, -style
// fusion, -reverse...) among them, which count for nothing here. An unknown
// option or a bad argument is an Error, so that it is reported before anything
// needs a display.
CommandLineRequest ParseCommandLine(const QStringList &arguments);

// ExportSeriesFile for the request. Returns the exit status: 0, or 1 after
// writing the failure to err (ExportFailureText in the error box's form).
int RunExport(const ExportRequest &request, QTextStream &err);

// Runs a request that asks for no window: help and version to out, the
// exports, and errors to err; a Window request has nothing to run and is an
// error too. A batch export shows its progress on err when progress is set.
// Needs an application object. Returns the exit status.
int RunCommandLine(const CommandLineRequest &request, QTextStream &out, QTextStream &err, bool progress = false);
