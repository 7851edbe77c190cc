#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program under Wine as the child of the end-to-end suites, which
# name this script as ILVOR_PROGRAM; ILVOR_WINDOWS_PROGRAM names ilvor.exe.
# The suites keep the program's recovery files in a folder of their own by
# XDG_DATA_HOME, as the Linux program's local data folder: the Wine prefix's
# local application data folder is pointed there first.
set -euo pipefail
if [ -n "${XDG_DATA_HOME:-}" ]; then
    wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' \
        /v 'Local AppData' /t REG_EXPAND_SZ /d "Z:${XDG_DATA_HOME//\//\\}" /f >/dev/null 2>&1
fi
# The settings likewise: %APPDATA%, where ilvor\ilvor.ini lives, is the suite's
# XDG_CONFIG_HOME, as ~/.config is the Linux program's.
if [ -n "${XDG_CONFIG_HOME:-}" ]; then
    wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' \
        /v 'AppData' /t REG_EXPAND_SZ /d "Z:${XDG_CONFIG_HOME//\//\\}" /f >/dev/null 2>&1
fi
exec wine "$ILVOR_WINDOWS_PROGRAM" "$@"
