// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemErrorText.h"

#include <QDir>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#endif

#ifdef Q_OS_WIN

// Windows' own codes, with the wording of its system messages.
QString SystemErrorText(int error, bool folderExists)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return folderExists ? QStringLiteral("File not found") : QStringLiteral("Invalid filename");
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: // a name no file can have, as a missing folder is
    case ERROR_DIRECTORY:
        return QStringLiteral("Invalid filename");
    case ERROR_TOO_MANY_OPEN_FILES:
        return QStringLiteral("Too many open files");
    case ERROR_ACCESS_DENIED:
        return QStringLiteral("File access denied");
    case ERROR_HANDLE_DISK_FULL: // a full disk however the system says it
        return QStringLiteral("I/O error 112");
    default:
        return QStringLiteral("I/O error %1").arg(error);
    }
}

QString DeviceErrorText()
{
    return SystemErrorText(ERROR_GEN_FAILURE);
}

#else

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

QString DeviceErrorText()
{
    return SystemErrorText(EIO);
}

#endif

QString NotRegularFileText()
{
    return QStringLiteral("Not a regular file");
}

QString ShownPath(const QString &path)
{
    return ShownText(QDir::toNativeSeparators(path));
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
