// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class QWidget;
class RecoverySession;
class TSeriesDocument;

// The question at start-up about the readings a crashed run left unsaved:
// "Восстановить несохранённые данные?" with the time of their last change and
// the name of their file, if any. "Восстановить" is the default; Escape and
// closing the box do nothing, so that no slip throws the readings away.
// True for "Восстановить", false for "Не восстанавливать".
bool AskRestoreBox(QWidget *parent, const QDateTime &changed, const QString &filePath);

// One box naming every unreadable recovery file and where it was kept.
void ShowDamagedRecoveryBox(QWidget *parent, const QStringList &keptAs);

// At start-up: offers the files of runs that ended without saving, newest
// first, until one is restored into the document (the window holds one series:
// older runs wait for the next start); declined ones are discarded, and those
// that cannot be read are set aside and named in one box. Declined files that
// cannot be removed (and so come back at the next start) are named in one
// error box with the file layer's message. True when one was restored, its
// file then being the session's own.
bool OfferRecovery(QWidget *parent, RecoverySession &session, TSeriesDocument &document);
