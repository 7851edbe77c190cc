#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on the X display in DISPLAY with openbox managing its
# windows, as on an operator's desktop: focus, stacking and transient dialogs
# are the window manager's, not the program's.
set -euo pipefail
log=$(mktemp "${TMPDIR:-/tmp}/ilvor-openbox.XXXXXX")
openbox --sm-disable >"$log" 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true; rm -f "$log"' EXIT
# An EWMH window manager announces its desktops once it runs: waited for
# while openbox lives, a minute at most (a loaded machine takes seconds).
for _ in $(seq 600); do
    xdotool get_num_desktops >/dev/null 2>&1 && break
    if ! kill -0 "$wm" 2>/dev/null; then
        echo "openbox ended before it managed the display $DISPLAY:" >&2
        cat "$log" >&2
        exit 1
    fi
    sleep 0.1
done
xdotool get_num_desktops >/dev/null 2>&1 || { echo "openbox did not manage the display within a minute" >&2; exit 1; }
"$@"
