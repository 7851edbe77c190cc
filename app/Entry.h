// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Everything the program does from its start to its end: the command-line run
// without a window, or the window until it closes. Returns the exit status.
int RunEntry(int argc, char *argv[]);
