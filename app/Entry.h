// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Everything the program does from its start to its end: the command-line run
// without a window, or the window until it closes. Returns the exit status.
int RunEntry(int argc, char *argv[]);

#ifdef _WIN32
// The console program's entry (ilvor.com on Windows): the command-line runs
// print to the console it was typed in; anything else starts the window
// program beside it and returns at once.
int RunConsoleEntry(int argc, char *argv[]);
#endif
