// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The built program's settings file, as an end-to-end suite prepares and
// reads it: in the suite's own XDG_CONFIG_HOME (common/IsolatedSettings.cpp),
// where the Windows program under Wine has its %APPDATA% too
// (tests/endtoend/wine_program.sh).

#include <QDir>
#include <QRect>
#include <QSettings>
#include <QString>

// A path as the program under test names it: the Windows program under Wine
// sees the Linux file system as drive Z:.
inline QString ProgramPath(const QString &path)
{
    if (!qEnvironmentVariableIsSet("ILVOR_WINDOWS_PROGRAM"))
        return path;
    return QStringLiteral("Z:") + QDir::toNativeSeparators(path);
}

inline QString ProgramSettingsFile()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/ilvor/ilvor.ini");
}

// The folder where the program's file dialogs will start, as if its last
// series file had been there.
inline void SetProgramLastFolder(const QString &folder)
{
    QSettings settings(ProgramSettingsFile(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("files/lastFolder"), ProgramPath(folder).replace(u'\\', u'/'));
    settings.sync();
}

// Where the main window opens, as if a run had been closed there: the frame's
// corner and the client area's size, in the program's own coordinates.
inline void SetProgramMainWindowPlace(const QRect &place)
{
    QSettings settings(ProgramSettingsFile(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("mainWindow/x"), QString::number(place.x()));
    settings.setValue(QStringLiteral("mainWindow/y"), QString::number(place.y()));
    settings.setValue(QStringLiteral("mainWindow/width"), QString::number(place.width()));
    settings.setValue(QStringLiteral("mainWindow/height"), QString::number(place.height()));
    settings.setValue(QStringLiteral("mainWindow/maximized"), QStringLiteral("false"));
    settings.sync();
}
