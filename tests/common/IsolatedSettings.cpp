// SPDX-License-Identifier: GPL-3.0-or-later
// Every test program keeps the program's settings in a folder of its own,
// made fresh for the run and removed at its end, never the user's: several
// suites run at once on one machine. Programs it starts find the folder
// through XDG_CONFIG_HOME.

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

void IsolateSettings()
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("cannot make a settings folder for the test");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(IsolateSettings)
