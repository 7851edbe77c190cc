#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on an X server of its own: Xvfb with one screen of the size
# given (WIDTHxHEIGHT), on a display number the server itself picks from the
# free ones, so that runs started at once never share a display (picking a
# number first and starting the server after leaves a gap another run can
# take). The server never resets: by default it starts afresh whenever its
# last client leaves, and a client connecting then, such as the window
# manager while a probe of it ends, is turned away.
# Usage: with_x_server.sh WIDTHxHEIGHT COMMAND [ARGUMENT...]
set -euo pipefail
size=$1
shift
fifo=$(mktemp -u "${TMPDIR:-/tmp}/ilvor-display.XXXXXX")
log=$(mktemp "${TMPDIR:-/tmp}/ilvor-xvfb.XXXXXX")
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fifo" >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$fifo" "$log"' EXIT
# The server writes its display number once it listens; a server that ends
# before then closes the pipe with nothing written.
display=
read -r -t 60 display <"$fifo" || true
[ -n "$display" ] || { echo "Xvfb did not start a display within a minute:" >&2; cat "$log" >&2; exit 1; }
export DISPLAY=":$display"
status=0
"$@" || status=$?
if [ "$status" -ne 0 ] && ! kill -0 "$server" 2>/dev/null; then
    echo "Xvfb on $DISPLAY ended while the command ran:" >&2
    cat "$log" >&2
fi
exit "$status"
