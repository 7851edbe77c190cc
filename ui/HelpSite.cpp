// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpSite.h"

#include "HelpGuide.h"
#include "UserSettings.h"

#include <QCoreApplication>
#include <QDir>

QString InstalledGuidePath()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/' + QStringLiteral(ILVOR_GUIDE_FROM_PROGRAM));
}

QUrl HelpSiteAddress()
{
    const QString given = UserSettings().HelpSiteAddress();
    if (given.isEmpty())
        return QUrl::fromLocalFile(InstalledGuidePath());
    // A path as well as an address: "/srv/guide.html", "lab.example/guide".
    return QUrl::fromUserInput(given);
}
