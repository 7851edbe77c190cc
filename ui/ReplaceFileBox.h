// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// Whether the operator lets a save replace the existing file at path, asked
// in the words of the export dialogs' own question, under their title. "Нет"
// is the default and what closing the box answers.
bool AskReplaceFileBox(QWidget *parent, const QString &title, const QString &path);
