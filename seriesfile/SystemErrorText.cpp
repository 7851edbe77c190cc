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
