// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// The standard error box: modal, critical icon, OK only, the application title
// as caption and the message finished by the error box's full-stop rule.
void ShowErrorBox(QWidget *parent, const QString &message);
