// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzSupport.h"

#include <QBuffer>

#include <cstdio>
#include <cstdlib>

// Aborts on a broken invariant, reads series bytes from memory with a FileError returned as text,
// and lengthens marked inputs.
void Broken(const char *what, const QString &detail)
{
    std::fprintf(stderr, "broken invariant: %s %s\n", what, qUtf8Printable(detail));
    std::abort();
}

QString ReadBytes(const QByteArray &bytes, TPotentialSeries &series)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly | QIODevice::Unbuffered); // no read-ahead buffer to allocate
    try {
        ReadSeriesFile(buffer, series);
    } catch (const FileError &error) {
        // Null means success to callers, so a failure without a message needs a text.
        return error.message().isNull() ? QStringLiteral("<null message>") : error.message();
    }
    return {};
}

QByteArray Stretched(const QByteArray &bytes)
{
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 255)
        return {};
    // Runs from 20 below MaxCommentLength to 43 above; byte 70 gives 70 % 64 = 6, so 14 below.
    const qsizetype run = MaxCommentLength - 20 + static_cast<unsigned char>(bytes[2]) % 64;
    QByteArray stretched = bytes.mid(3);
    // The + 1 lets the run also go after the last byte.
    const qsizetype at = static_cast<unsigned char>(bytes[3]) % (stretched.size() + 1);
    stretched.insert(at, QByteArray(run, bytes[1]));
    return stretched;
}
