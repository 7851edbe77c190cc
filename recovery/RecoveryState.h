// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DiskStamp.h"
#include "PotentialSeries.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// Everything a crash would take from the operator: the series with its current
// and last step, the chart's fixed flag, the series file it belongs to (empty
// when none), when it last changed and what that file held when the run last
// read or wrote it (so that a save after the restore still notices a change).
struct RecoveryState {
    TPotentialSeries Series;
    bool Fixed = false;
    QString FilePath;
    QDateTime Changed;
    std::optional<DiskStamp> FileStamp;
};

// Whether two states hold the same data; the time of the change is not compared.
bool SameContent(const RecoveryState &a, const RecoveryState &b);

// The recovery file: UTF-8 lines ended by LF. A first line naming the format and
// its version, then "changed", "file", "current", "last", "fixed" and "stamp"
// (TAB size TAB hex SHA-256 of the file's bytes, or nothing after the TAB when
// unknown), then one line "step TAB number TAB value TAB comment" for each of
// the 99 steps, and last "end TAB" with the SHA-256 of every byte before that
// line. Tabs, line breaks and backslashes in the file name and the comments
// are written as \t, \n, \r and \\.
QByteArray EncodeRecoveryState(const RecoveryState &state);

// Nothing unless the bytes are a complete file of this version or of the first,
// which had no "stamp" line (its state has no stamp): a cut, altered or foreign
// file, or one of another version, gives nothing.
std::optional<RecoveryState> DecodeRecoveryState(const QByteArray &bytes);
