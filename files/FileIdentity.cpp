// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileIdentity.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// Turns each name into one comparable string, which SameFile tests for equality. canonicalFilePath
// looks at the disk and gives an empty string for a missing file, and that selects the cleaned
// absolute name instead.
QString FileIdentity(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    const QString identity = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
#ifdef Q_OS_WIN
    return identity.toCaseFolded();
#else
    return identity;
#endif
}

bool SameFile(const QString &a, const QString &b)
{
    const QString first = FileIdentity(a);
    // Without the emptiness test two empty names would compare equal.
    return !first.isEmpty() && first == FileIdentity(b);
}

QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}
