// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The message of a failed open, read, write or close for a system error number,
// in the wording of the matching Windows system message, which operators know.
// A missing entry (ENOENT) is "File not found" when the folder that should hold
// it exists, otherwise "Invalid filename".
// On Windows the number is the system's own error code (GetLastError), and
// the system tells a missing folder (3) from a missing file (2) itself.
QString SystemErrorText(int error, bool folderExists = true);

// The message for a read or a write that failed with no error number.
QString DeviceErrorText();

// The message for a name that is a pipe, a device or a socket rather than a file.
QString NotRegularFileText();

// Text from a file or a command line as a message shows it: every control
// character (below 32, and 127) as \xHH, so that none reaches a terminal.
QString ShownText(const QString &text);

// A file's name as a message shows it: in the system's own form (on Windows
// with backslashes), as ShownText.
QString ShownPath(const QString &path);

// A field of a file quoted in a message: ShownText of its first 40 characters,
// and "…" after them when there are more.
QString ShownField(const QString &text);
