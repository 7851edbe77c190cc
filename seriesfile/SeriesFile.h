// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileError.h"
#include "PotentialSeries.h"

#include <QString>

class QIODevice;

// The ".ilg" format: 99 lines "step TAB value TAB comment" ended by CR LF, steps
// 1..99 in order, NoValue written as its number, comments in Windows-1251 with
// neither quoting nor escaping.
//
// Reading, writing and the comment checks throw FileError when the
// system has no Windows-1251 codec.

// Writes the series. Throws before anything is written when a comment cannot
// be stored faithfully (see IsStorableComment) or a reading's decimal text is
// wider than the 9 characters the reader takes, and when the device fails.
void WriteSeriesFile(QIODevice &out, const TPotentialSeries &series);

// Writes the file at exactly this path (callers apply SeriesFileName to a name
// chosen by the user). A file of that name is replaced only by a complete new
// one: a failed save leaves it as it was and leaves no temporary file behind.
void WriteSeriesFile(const QString &path, const TPotentialSeries &series);

// Fills Values, Comments and LastStep of a series that has just been cleared;
// CurrentStep is left to the caller. A device is read until it gives no more
// bytes. On a malformed field it throws the conversion error, keeping the
// steps read before it; a step number outside 1..99 counts as malformed.
void ReadSeriesFile(QIODevice &in, TPotentialSeries &series);
void ReadSeriesFile(const QString &path, TPotentialSeries &series);

// Opens a series file: clears the series, reads the file and stands at its last
// step. A read that fails throws, keeping the steps read before the failure and
// CurrentStep as it was.
void LoadSeries(const QString &path, TPotentialSeries &series);

// The path to save to for a name chosen in the save dialog: ".ilg" is appended
// unless the name already ends in it, in any letter case, so that saving over
// an opened "x.ilg" or "X.ILG" replaces that file rather than making "x.ilg.ilg".
QString SeriesFileName(const QString &chosen);

// Whether the file can hold the comment so that it reads back the same: no CR,
// LF or U+001A (which ends a line's text on reading), and nothing outside
// Windows-1251.
bool IsStorableComment(const QString &comment);

// The comment without the characters that IsStorableComment rejects.
QString StorableComment(const QString &comment);
