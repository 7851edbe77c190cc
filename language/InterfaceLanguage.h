// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The languages the program speaks. Its texts are written in Russian; English
// is their translation.
enum class InterfaceLanguage { Russian, English };

// The language for an operator whose interface languages are these (BCP 47
// names, most preferred first, as QLocale::uiLanguages() gives them): Russian
// where Russian, Ukrainian, Belarusian or Kazakh is among them, or where none
// names a language; English otherwise.
InterfaceLanguage LanguageForSystem(const QStringList &uiLanguages);

// "ru" and "en", as the settings file and the installer write them; any
// other text names no language.
std::optional<InterfaceLanguage> LanguageFromCode(QStringView code);
QString LanguageCode(InterfaceLanguage language);

// The language the program speaks in this run: the operator's choice in the
// settings file, else (on Windows) the one chosen when installing, else the
// system's.
InterfaceLanguage ChosenInterfaceLanguage();

// Installs the program's texts in the language. Call once after the
// application object exists and before any window is made; reads only the
// program's own resources.
void InstallProgramTranslation(InterfaceLanguage language);

// The language InstallProgramTranslation installed last: Russian before any.
InterfaceLanguage InstalledLanguage();

// The separator a spreadsheet on this system expects between the fields of a
// CSV file: the system's list separator where it has one (Windows), else ";"
// where the decimal separator is a comma and "," elsewhere. Always one ASCII
// character.
char SystemListSeparator();
// The rule where the system names none, for a locale's decimal separator.
char ListSeparatorFor(const QLocale &locale);

// Installs the texts of Qt's own dialogs and boxes in the language from Qt's
// translations folder, which takes a read of the disk: only once they are
// needed. Returns whether they were found (English needs none).
bool InstallToolkitTranslation(InterfaceLanguage language);
