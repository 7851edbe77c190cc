// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The one rule for whether two names are the same file. A file that exists is
// known by its canonical path (links and "..", resolved); one that does not
// yet or no longer exists, by its cleaned absolute name, so that a file named
// twice before it is written, or a gone file in a list, is still recognised.
// Names differing only in letter case are the same file on Windows. An empty
// name is no file.
QString FileIdentity(const QString &path);
bool SameFile(const QString &a, const QString &b);

// Where the file dialogs start when nothing else is known: the user's
// documents folder, else the home folder.
QString DocumentsFolder();
