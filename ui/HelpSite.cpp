// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpSite.h"

#include "HelpGuide.h"
#include "InterfaceLanguage.h"
#include "UserSettings.h"

#include <QCoreApplication>
#include <QDir>

// Works out which help page to open. HelpSiteAddress takes the address from the settings and, when
// that is empty, the path InstalledGuidePath builds from the program's folder and the language;
// whether the file exists is not checked here.
QString InstalledGuidePath(InterfaceLanguage language)
{
    // Every language but English gets the page without a language suffix.
    const QString name = language == InterfaceLanguage::English ? QStringLiteral("ilvor-guide.en.html")
                                                                : QStringLiteral("ilvor-guide.html");
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/' + QStringLiteral(ILVOR_GUIDE_FOLDER_FROM_PROGRAM)
                           + u'/' + name);
}

QString InstalledGuidePath()
{
    return InstalledGuidePath(InstalledLanguage());
}

QUrl HelpSiteAddress()
{
    const QString given = UserSettings().HelpSiteAddress();
    if (given.isEmpty())
        return QUrl::fromLocalFile(InstalledGuidePath());
    // A path as well as an address: "/srv/guide.html", "lab.example/guide".
    return QUrl::fromUserInput(given);
}
