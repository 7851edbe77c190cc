// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The message of a failed open, read, write or close for a system error number,
// worded as the earlier Windows program worded the matching Windows error.
// A missing entry (ENOENT) is "File not found" when the folder that should hold
// it exists, otherwise "Invalid filename".
QString SystemErrorText(int error, bool folderExists = true);
