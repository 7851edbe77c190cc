// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>

// The reading field of each line of a saved series file, in the order of the
// steps; empty when the file cannot be read.
inline QStringList ReadingsIn(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList readings;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            readings << QString::fromLatin1(line.split('\t').value(1));
    }
    return readings;
}

// The comment of each line, for comments of ASCII text; empty when the file
// cannot be read.
inline QStringList CommentsIn(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList comments;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            comments << QString::fromLatin1(line.split('\t').mid(2).join('\t').chopped(1));
    }
    return comments;
}
