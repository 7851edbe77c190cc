// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the fuzz targets share: the abort on a broken invariant, the reader
// driven from memory, and the stretching of an input to lines near the limit.

#include "SeriesFile.h"

#include <QByteArray>
#include <QString>

[[noreturn]] void Broken(const char *what, const QString &detail = {});

// Reads the bytes from an unbuffered device; the failure's message, or a null
// string when the read succeeded.
QString ReadBytes(const QByteArray &bytes, TPotentialSeries &series);

// An input starting with byte 255 is stretched: four bytes in, a run of nearly
// MaxLineLength copies of its second byte goes in, so that lines around the
// length limit are reached within a small input. A null array for any other
// input.
QByteArray Stretched(const QByteArray &bytes);

// The input the series file targets read: stretched or as it came.
inline QByteArray SeriesInput(const QByteArray &bytes)
{
    const QByteArray stretched = Stretched(bytes);
    return stretched.isNull() ? bytes : stretched;
}
