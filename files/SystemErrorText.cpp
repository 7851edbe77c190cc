// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemErrorText.h"

#include <cerrno>

QString SystemErrorText(int error, bool folderExists)
{
    switch (error) {
    case ENOENT:
        return folderExists ? QStringLiteral("File not found") : QStringLiteral("Invalid filename");
    case ENOTDIR: // a part of the path is a file, so the folder cannot exist
        return QStringLiteral("Invalid filename");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Too many open files");
    case EACCES:
    case EPERM:
    case EISDIR:
        return QStringLiteral("File access denied");
    case ENOSPC:
    case EFBIG: // a write cut short by the file size limit is a full disk to the user
        return QStringLiteral("I/O error 112");
    default:
        return QStringLiteral("I/O error %1").arg(error);
    }
}

QString NotRegularFileText()
{
    return QStringLiteral("Not a regular file");
}

QString ShownText(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code < 32 || code == 127)
            shown += QStringLiteral("\\x") + QString::number(code, 16).rightJustified(2, u'0').toUpper();
        else
            shown += c;
    }
    return shown;
}

QString ShownField(const QString &text)
{
    // Long enough for any number a field should hold, short enough for one line of a box.
    constexpr qsizetype MaxShown = 40;
    if (text.size() <= MaxShown)
        return ShownText(text);
    return ShownText(text.left(MaxShown)) + u'…';
}
