// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <exception>

#include "ProgramVersion.h"

// How the program shows itself and its errors, in the window and on the
// command line alike.

// The name the program goes by: the application name, and the caption of its
// error box and its question box.
inline constexpr char ApplicationTitle[] = "Ormivo ILVOR(G)";

// The main window's caption: the product and its version.
QString MainWindowCaption();

// The about window's version line.
QString AboutVersionText();

// The error box's text: the message with a full stop appended when its last
// character comes after the full stop in the character code; an empty message
// stays empty. The command-line export prints the same text.
QString ErrorBoxText(const QString &message);

// The message for an exception that ends a command: its own text, and for
// exhausted memory words a person understands.
QString ExceptionText(const std::exception &error);

// Where a failure happened, as messages name it: the file as ShownPath writes
// it, with ", line N" when a read failed in a line of its own.
QString FailurePlace(const QString &path, int line = 0);

// What standard error says of a failure: ExceptionText's words, after the
// place when there is one ("run.ilg, line 3: 'x' is not a valid integer
// value"), finished by ErrorBoxText.
QString FailureText(const std::exception &error, const QString &place = {});
