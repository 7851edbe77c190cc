// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

// Where a window stood: its frameless geometry while not maximised, and
// whether it was maximised.
struct WindowPlacement {
    QRect Geometry;
    bool Maximized = false;
};

// What the program remembers between runs, in the user's INI file
// (~/.config/ilvor/ilvor.ini, %APPDATA%\ilvor\ilvor.ini). Every call reads the
// file afresh, so that several windows at once see each other's changes; a
// change is read, merged and written under a lock of its own, so that none of
// them loses another's. A file that cannot be read (damaged, a value of the
// wrong type) counts as no settings, and one that cannot be written is left as
// it is: nothing here ever fails or throws.
class UserSettings {
public:
    // Touches no file.
    UserSettings() = default;

    // The folder of the series file last opened or saved; empty for none.
    QString LastFolder() const;
    void SetLastFolder(const QString &folder);
    // Remembers the file's folder and puts the file first in the recent list.
    void NoteSeriesFile(const QString &path);

    // Where the open and save dialogs start: the last folder while it is
    // there, else the user's documents folder, else the home folder.
    QString DialogFolder() const;

    // The recent series files, newest first, at most MaxRecentFiles; absolute paths.
    QStringList RecentFiles() const;
    void AddRecentFile(const QString &path);
    void RemoveRecentFile(const QString &path);
    static constexpr int MaxRecentFiles = 8;

    // The interface language the operator chose ("ru", "en"), as written;
    // empty while none is chosen. It holds from the next start.
    QString InterfaceLanguage() const;
    void SetInterfaceLanguage(const QString &code);

    std::optional<WindowPlacement> MainWindowPlacement() const;
    void SetMainWindowPlacement(const WindowPlacement &placement);
    // The readings table's window, kept the same way.
    std::optional<WindowPlacement> TableWindowPlacement() const;
    void SetTableWindowPlacement(const WindowPlacement &placement);

    // HelpSiteAddress: where the help window's link leads, as the operator or
    // an administrator wrote it into the file (key "siteAddress" of
    // section "help"); empty when the file gives none. The program never writes it.
    QString HelpSiteAddress() const;

    // The INI file's path.
    static QString FilePath();
};
