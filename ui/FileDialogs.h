// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileDialog>

// Qt's own file dialog, named for finding it again, that closes cleanly and
// hands the keys back to its parent window when it is done.
QFileDialog *MakeDialog(QWidget *parent, const char *name);

// A dialog for series files: the one ".ilg" filter, any name taken as it is.
QFileDialog *MakeFileDialog(QWidget *parent, const char *name, QFileDialog::AcceptMode mode);
