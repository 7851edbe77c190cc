// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// Whether the operator lets a save replace the existing file at path, asked
// in the words of the export dialogs' own question, under their title. "Нет"
// is the default and what closing the box answers.
// Why the question comes: another file stands at path, the window's own file
// was changed on disk since it was read or written here, or it is gone.
enum class ReplaceReason { Exists, ChangedOnDisk, Gone };
bool AskReplaceFileBox(QWidget *parent, const QString &title, const QString &path,
                       ReplaceReason reason = ReplaceReason::Exists);
