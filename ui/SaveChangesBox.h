// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>

// The question before unsaved changes would be lost: "Сохранить изменения?" with
// "Сохранить", "Не сохранять" and "Отмена", the application title as caption.
// Returns QMessageBox::Save, Discard or Cancel; Escape and closing the box cancel.
QMessageBox::StandardButton AskSaveChangesBox(QWidget *parent);
