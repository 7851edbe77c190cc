// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowChannel.h"

#include <QFileInfo>

// Two paths match when both resolve, through links and dots, to one existing file.
bool SameSeriesFile(const QString &a, const QString &b)
{
    const QString first = QFileInfo(a).canonicalFilePath();
    // Two missing files would otherwise match, both resolving to empty.
    if (first.isEmpty())
        return false;
#ifdef Q_OS_WIN
    return first.compare(QFileInfo(b).canonicalFilePath(), Qt::CaseInsensitive) == 0;
#else
    return first == QFileInfo(b).canonicalFilePath();
#endif
}
