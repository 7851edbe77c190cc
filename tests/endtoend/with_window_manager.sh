#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on the X display in DISPLAY with openbox managing its
# windows, as on an operator's desktop: focus, stacking and transient dialogs
# are the window manager's, not the program's.
set -euo pipefail
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT
# An EWMH window manager announces its desktops once it runs: waited for
# while openbox lives, a minute at most (a loaded machine takes seconds).
for _ in $(seq 600); do
    xdotool get_num_desktops >/dev/null 2>&1 && break
    kill -0 "$wm" 2>/dev/null || { echo "openbox ended before it managed the display" >&2; exit 1; }
    sleep 0.1
done
xdotool get_num_desktops >/dev/null 2>&1 || { echo "openbox did not manage the display within a minute" >&2; exit 1; }
"$@"
