// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the export tests write and read back.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "WrittenFiles.h"
#include "PotentialSeries.h"

// Readings 12, 30, -10 at steps 1 to 3, comments on steps 1 and 99.
inline TPotentialSeries SampleSeries(int lastStep, int currentStep)
{
    TPotentialSeries series;
    series.Values[1] = 12;
    series.Values[2] = 30;
    series.Values[3] = -10;
    series.Comments[1] = "start";
    series.Comments[99] = "конец";
    series.LastStep = lastStep;
    series.CurrentStep = currentStep;
    return series;
}

inline QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The checking tools are Linux programs of the test set-up; a Windows system
// (Wine included) may have none, and then only the rest of a test runs.
inline bool ToolMissingOnWindows(const QString &program)
{
#ifdef Q_OS_WIN
    return QStandardPaths::findExecutable(program).isEmpty();
#else
    Q_UNUSED(program)
    return false;
#endif
}

// Runs a tool of the test set-up on input; a tool that is missing or fails
// fails the test with what it said.
inline QByteArray RunTool(const QString &program, const QStringList &arguments, const QByteArray &input,
                          QString &failure)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        failure = program + QStringLiteral(" cannot be run (scripts/setup.sh installs it): ") + process.errorString();
        return {};
    }
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        failure = program + QStringLiteral(" did not finish");
        return {};
    }
    const QByteArray output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        failure = QStringLiteral("%1 failed (%2): %3")
                      .arg(program)
                      .arg(process.exitCode())
                      .arg(QString::fromUtf8(process.readAllStandardError()).left(2000));
        return {};
    }
    return output;
}
