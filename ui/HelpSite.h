// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

enum class InterfaceLanguage;

// The user guide's page in the language as installed beside the program,
// found from the program's folder: it opens without a network.
QString InstalledGuidePath(InterfaceLanguage language);
// The page in the language the program speaks in this run.
QString InstalledGuidePath();

// HelpSiteAddress, where the help window's link leads: the address the
// settings file gives (a web address, or a file by its path), else the
// installed user guide in the program's language. Reads the settings file.
QUrl HelpSiteAddress();
