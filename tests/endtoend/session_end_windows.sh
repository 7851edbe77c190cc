#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How the Windows programs end with the session, under Wine:
# - a batch export in a console stopped by Ctrl+C (Wine turns the terminal's
#   SIGINT into the console's CTRL_C_EVENT): the summary says what was done,
#   every picture written is whole, no temporary file is left, and the status
#   is the one the system's own handler gives (STATUS_CONTROL_C_EXIT, whose
#   low byte a Linux parent sees: 58);
# - the window at the end of the session (wineboot --end-session sends
#   WM_QUERYENDSESSION and WM_ENDSESSION), at rest and with a question up:
#   no question answered, the unsaved reading kept in the recovery file, its
#   lock released, the same status.
# Needs WINEPREFIX, and DISPLAY with a window manager. Argument: the folder
# of ilvor.exe and ilvor.com.
set -euo pipefail
bin=$1
work=$(mktemp -d)
# What this script started goes with it, and the recovery files it made;
# other programs of the prefix stay.
recovery=
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work" ${recovery:+"$recovery"}' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
EndedStatus=58

# A series of 99 steps, the first twenty with readings.
series() {
    local step
    for step in $(seq 1 99); do
        if [ "$step" -le 20 ]; then
            printf '%d\t%d\t\r\n' "$step" $((step * 3 - 30))
        else
            printf '%d\t101010\t\r\n' "$step"
        fi
    done
}

# wait_for SECONDS COMMAND...: until the command succeeds, or fail.
wait_for() {
    local tenths=$(($1 * 10))
    shift
    while ! "$@" 2>/dev/null; do
        tenths=$((tenths - 1))
        [ "$tenths" -gt 0 ] || return 1
        sleep 0.1
    done
}

# visible_window PATTERN: the first visible window whose name matches. A
# window that goes while xdotool looks at it (BadWindow) is no failure: as
# when nothing matches yet, the caller looks again.
visible_window() {
    local found
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
    [ -n "$found" ] && echo "$found"
}
# wait_for_window SECONDS PATTERN: the window, once it is there; or fail.
wait_for_window() {
    local tenths=$(($1 * 10)) found
    until found=$(visible_window "$2"); do
        tenths=$((tenths - 1))
        [ "$tenths" -gt 0 ] || fail "no window named $2 in $1 s"
        sleep 0.1
    done
    echo "$found"
}

# --- The batch stopped by Ctrl+C ---------------------------------------
mkdir "$work/in" "$work/out"
series >"$work/in/s.ilg"
# Names as Windows has them: Wine's drive Z: is the root folder (winepath
# would start Wine once for each).
windows_name() {
    local name=${1//\//\\}
    echo "Z:$name"
}
files=()
for i in $(seq 1 300); do
    cp "$work/in/s.ilg" "$work/in/s$i.ilg"
    files+=("$(windows_name "$work/in/s$i.ilg")")
done
wine "$bin/ilvor.com" --export-dir "$(windows_name "$work/out")" "${files[@]}" >"$work/batch.out" 2>"$work/batch.err" &
batch=$!
some_written() { [ -n "$(ls "$work/out")" ]; }
wait_for 120 some_written || fail "the batch wrote nothing in 120 s"
kill -INT "$batch"
status=0
wait "$batch" || status=$?
[ "$status" -eq "$EndedStatus" ] || fail "the stopped batch's status is $status, not $EndedStatus: $(cat "$work/batch.err")"
# Text-mode output: each line ends in CR LF.
summary=$(tail -n 1 "$work/batch.err" | tr -d '\r')
[[ $summary =~ ^([0-9]+)\ записано,\ 0\ с\ ошибкой,\ ([0-9]+)\ не\ выполнено:\ остановлено,\ причина:\ Ctrl\+C$ ]] ||
    fail "unexpected summary: $summary"
written=${BASH_REMATCH[1]}
[ $((written + BASH_REMATCH[2])) -eq 300 ] || fail "the summary does not account for 300 files: $summary"
[ "$written" -lt 300 ] || fail "Ctrl+C came after the last file"
others=$(ls "$work/out" | grep -v '\.png$' || true)
[ -z "$others" ] || fail "left beside the pictures: $others"
[ "$(ls "$work/out" | wc -l)" -eq "$written" ] || fail "$(ls "$work/out" | wc -l) pictures, but the summary says $written"
for png in "$work/out"/*.png; do
    # Whole: PNG's signature first and its IEND chunk last.
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is no PNG"
    [ "$(tail -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 49454e44ae426082 ] || fail "$png is cut short"
done
echo "batch: $summary"

# --- The window at the session's end ------------------------------------
local_data=$(winepath -u "$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')")
recovery=$local_data/ilvor/recovery
window_at_session_end() {
    local keys=$1 name program status window
    rm -rf "$recovery"
    wine "$bin/ilvor.exe" >"$work/window.out" 2>&1 &
    program=$!
    window=$(wait_for_window 60 '^Ormivo ILVOR Vidaz Software v\.')
    activate() { xdotool windowactivate --sync "$window" >/dev/null 2>&1; }
    wait_for 20 activate || fail "the window could not be made active"
    # The field has the keys and its text selected at the start; Wine hands
    # the keyboard to the window a moment after it becomes active, and keys
    # sent before then are lost.
    has_keyboard() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; }
    wait_for 20 has_keyboard || fail "the window never got the keyboard"
    xdotool key --delay 80 1 2 Return
    has_reading() { grep -aqs $'^step\t1\t12\t' "$recovery"/*.ilvor-recovery; }
    wait_for 30 has_reading ||
        fail "no recovery file with the reading typed: $(head -c 200 "$recovery"/*.ilvor-recovery 2>/dev/null | tr '\t\n' ' /')"
    if [ -n "$keys" ]; then
        xdotool key --delay 80 $keys
        wait_for_window 30 '^Ormivo ILVOR\(G\)$' >/dev/null
    fi
    wine wineboot --end-session
    status=0
    # No question keeps the program: it ends at once.
    ended() { ! kill -0 "$program"; }
    wait_for 30 ended || fail "the window outlived the session ($keys)"
    wait "$program" || status=$?
    [ "$status" -eq "$EndedStatus" ] || fail "the window's status is $status, not $EndedStatus ($keys)"
    name=$(compgen -G "$recovery/*.ilvor-recovery" | head -n 1)
    [ -n "$name" ] || fail "the recovery file is gone ($keys)"
    grep -aq $'^step\t1\t12\t' "$name" || fail "the recovery file lacks the reading typed ($keys)"
    if compgen -G "$recovery/*.lock" >/dev/null; then
        fail "the recovery file's lock was left behind ($keys)"
    fi
    echo "window${keys:+ with the question of $keys up}: ended with status $status, the reading kept"
}
window_at_session_end ""
window_at_session_end "ctrl+n"
