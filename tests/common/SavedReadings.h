// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>

// Field number field (1 the reading, 2 the comment, which runs to the line's
// end) of each line of a saved series file of ASCII text, in the order of the
// steps; empty when the file cannot be read.
inline QStringList FieldsIn(const QString &path, int field)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList fields;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> parts = line.chopped(line.endsWith('\r') ? 1 : 0).split('\t');
        fields << QString::fromLatin1(field < 2 ? parts.value(field) : parts.mid(2).join('\t'));
    }
    return fields;
}

inline QStringList ReadingsIn(const QString &path)
{
    return FieldsIn(path, 1);
}

inline QStringList CommentsIn(const QString &path)
{
    return FieldsIn(path, 2);
}
