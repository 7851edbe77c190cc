// SPDX-License-Identifier: GPL-3.0-or-later
#include "Entry.h"

// Hands the arguments to RunConsoleEntry and returns its exit status.
int main(int argc, char *argv[])
{
    return RunConsoleEntry(argc, argv);
}
