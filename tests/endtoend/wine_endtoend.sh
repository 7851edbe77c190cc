#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs an end-to-end suite of the Linux build (a Linux program that drives
# the program's windows with xdotool and reads the X server's pixels) with
# the Windows program under Wine as its child, on the X display in DISPLAY.
# The prefix's local and roaming application data folders, which
# wine_program.sh points at each suite's own, are put back afterwards.
#   wine_endtoend.sh SUITE ILVOR_EXE [TEST FUNCTIONS...]
set -euo pipefail
suite=$1
export ILVOR_WINDOWS_PROGRAM=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
saved=$(wine reg query "$key" /v 'Local AppData' 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *Local AppData *REG_EXPAND_SZ *//p')
saved_roaming=$(wine reg query "$key" /v 'AppData' 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *AppData *REG_EXPAND_SZ *//p')
restore() {
    if [ -n "$saved" ]; then
        wine reg add "$key" /v 'Local AppData' /t REG_EXPAND_SZ /d "$saved" /f >/dev/null 2>&1 || true
    fi
    if [ -n "$saved_roaming" ]; then
        wine reg add "$key" /v 'AppData' /t REG_EXPAND_SZ /d "$saved_roaming" /f >/dev/null 2>&1 || true
    fi
}
trap restore EXIT
export ILVOR_PROGRAM=$here/wine_program.sh
export QT_QPA_PLATFORM=xcb
"$suite" "${@:3}"
