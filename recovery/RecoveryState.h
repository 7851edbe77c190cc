// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PotentialSeries.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// Everything a crash would take from the operator: the series with its current
// and last step, the chart's fixed flag, the series file it belongs to (empty
// when none) and when it last changed.
struct RecoveryState {
    TPotentialSeries Series;
    bool Fixed = false;
    QString FilePath;
    QDateTime Changed;
};

// Whether two states hold the same data; the time of the change is not compared.
bool SameContent(const RecoveryState &a, const RecoveryState &b);

// The recovery file: UTF-8 lines ended by LF. A first line naming the format and
// its version, then "changed", "file", "current", "last" and "fixed", then one
// line "step TAB number TAB value TAB comment" for each of the 99 steps, and last
// "end TAB" with the SHA-256 of every byte before that line. Tabs, line breaks
// and backslashes in the file name and the comments are written as \t, \n, \r
// and \\.
QByteArray EncodeRecoveryState(const RecoveryState &state);

// Nothing unless the bytes are a complete file of this version: a cut, altered
// or foreign file, or one of another version, gives nothing.
std::optional<RecoveryState> DecodeRecoveryState(const QByteArray &bytes);
