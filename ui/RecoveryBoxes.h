// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class QWidget;

// The question at start-up about the readings a crashed run left unsaved:
// "Восстановить несохранённые данные?" with the time of their last change and
// the name of their file, if any. "Восстановить" is the default; Escape and
// closing the box do nothing, so that no slip throws the readings away.
// True for "Восстановить", false for "Не восстанавливать".
bool AskRestoreBox(QWidget *parent, const QDateTime &changed, const QString &filePath);

// One box naming every unreadable recovery file and where it was kept.
void ShowDamagedRecoveryBox(QWidget *parent, const QStringList &keptAs);
