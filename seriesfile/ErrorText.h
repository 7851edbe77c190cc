// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The error box's text: the message with a full stop appended when its last
// character comes after the full stop in the character code; an empty message
// stays empty. Used by the window's error box and by the command-line export.
QString ErrorBoxText(const QString &message);

// The message of a failed open, read, write or close for a system error number,
// worded as the earlier Windows program worded the matching Windows error.
// A missing entry (ENOENT) is "File not found" when the folder that should hold
// it exists, otherwise "Invalid filename".
QString SystemErrorText(int error, bool folderExists = true);
