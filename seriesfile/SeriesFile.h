// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileError.h"
#include "PotentialSeries.h"

#include <QString>

class QIODevice;

// The ".ilg" format: 99 lines "step TAB value TAB comment" ended by CR LF, steps
// 1..99 in order, NoValue written as its number, comments in Windows-1251 with
// neither quoting nor escaping. The reader takes UTF-8 as well (see
// ReadSeriesFile); the writer always writes Windows-1251.
//
// Reading, writing and the comment checks throw FileError when the
// system has no Windows-1251 codec.

// The longest line a series file holds, counted in bytes before its LF (CR
// and what follows a byte 26 included): a longer line stops reading with an
// error naming it, so that no file, however large, fills the memory.
inline constexpr qsizetype MaxLineLength = 64 * 1024;

// The longest comment, in characters (one byte each in the file): what the
// longest line holds besides the other fields of the widest written line.
// Comments read, typed and written are held to it, so that whatever is read
// is written back and reads again.
inline constexpr qsizetype MaxCommentLength = MaxLineLength - 14;

// Writes the series. Throws before anything is written when a comment cannot
// be stored faithfully (see IsStorableComment), is longer than
// MaxCommentLength, or a reading's decimal text is
// wider than the 9 characters the reader takes, and when the device fails.
void WriteSeriesFile(QIODevice &out, const TPotentialSeries &series);

// Writes the file at exactly this path (callers apply SeriesFileName to a name
// chosen by the user) through ReplaceFile: a failed save leaves a file of that
// name as it was and leaves no temporary file behind. Returns the bytes written.
QByteArray WriteSeriesFile(const QString &path, const TPotentialSeries &series);

// Fills Values, Comments and LastStep of a series that has just been cleared;
// CurrentStep is left to the caller. The text is Windows-1251, or UTF-8 when
// the file begins with UTF-8's byte-order mark or its lines are valid UTF-8
// holding more than ASCII (as a text editor may save it); a UTF-8 comment
// with a character Windows-1251 lacks, which a save could not write back, is
// refused with an error naming its line. A device is read until it gives no more
// bytes. On a malformed field it throws the conversion error with the line
// it is in (FileError::line), keeping the steps read before it; a step number outside 1..99 counts as malformed, and
// a line too long (see MaxLineLength, MaxCommentLength) stops reading as well.
// The path is opened without blocking and must name a regular file: a pipe or
// a device is refused before anything is read.
void ReadSeriesFile(QIODevice &in, TPotentialSeries &series);
void ReadSeriesFile(const QString &path, TPotentialSeries &series);

// Opens a series file: clears the series, reads the file and stands at its last
// step. A read that fails throws, keeping the steps read before the failure and
// CurrentStep as it was.
void LoadSeries(const QString &path, TPotentialSeries &series);

// The series file's extension, without its dot.
inline constexpr char SeriesFileExtension[] = "ilg";

// Whether a name is a series file's: it ends in ".ilg", in any letter case.
bool IsSeriesFileName(const QString &name);

// The path to save to for a name chosen in the save dialog: ".ilg" is appended
// unless the name is a series file's already, so that saving over an opened
// "x.ilg" or "X.ILG" replaces that file rather than making "x.ilg.ilg".
QString SeriesFileName(const QString &chosen);

// Whether the comment may be typed or pasted: the file holds it so that it
// reads back the same (no CR, LF or U+001A, which ends a line's text on
// reading, and nothing outside Windows-1251), it holds no NUL (a zero byte
// that makes the file binary to text tools, though a file's NUL is read and
// written back), and it has no more than MaxCommentLength characters.
bool IsStorableComment(const QString &comment);

// The comment without the characters that IsStorableComment rejects, cut
// after MaxCommentLength characters.
QString StorableComment(const QString &comment);
