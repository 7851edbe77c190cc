#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# ilvor.com under Wine, as typed in a console: a command line it cannot run is
# reported and returns 1 rather than starting ilvor.exe, and a series file
# that cannot be read is named as given, in Windows' own form (backslashes),
# by --export and --export-dir alike; a missing folder of the output is named
# as the cause, and --protocol takes only a .pdf name; in Russian, and in
# English as the installer's choice of English has it, --help too. Needs
# WINEPREFIX. Argument: the folder of ilvor.com.
set -euo pipefail
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# expect STATUS ERR ARGUMENT...: ilvor.com in the work folder ends with STATUS,
# prints nothing to standard output and ERR (lines without their CR) to
# standard error.
expect() {
    local want_status=$1 want_err=$2
    shift 2
    local status=0
    (cd "$work" && wine "$bin/ilvor.com" "$@" >"$work/stdout" 2>"$work/stderr") || status=$?
    local err
    err=$(tr -d '\r' <"$work/stderr")
    [ "$status" -eq "$want_status" ] || fail "ilvor.com $*: status $status, not $want_status: $err"
    [ "$err" = "$want_err" ] || fail "ilvor.com $*: printed '$err', not '$want_err'"
    [ ! -s "$work/stdout" ] || fail "ilvor.com $*: printed on standard output: $(cat "$work/stdout")"
}

expect 1 "Неизвестный параметр «bogus»." --bogus
expect 1 "Неизвестный параметр «bogus»." -style fusion --bogus run.ilg
expect 1 "Только один файл серии за раз, а не 2." a.ilg b.ilg
expect 1 "missing.ilg: File not found." --export chart.png missing.ilg

for step in $(seq 1 99); do printf '%d\t101010\t\r\n' "$step"; done >"$work/fresh.ilg"
expect 1 "Папки C:\\нет\\папки нет: файл out.png не записан." --export 'C:\нет\папки\out.png' fresh.ilg
expect 1 "--protocol записывает PDF: имя out.png должно оканчиваться на .pdf." --protocol out.png fresh.ilg
[ ! -e "$work/out.png" ] || fail "--protocol out.png wrote a file"

mkdir "$work/raw"
printf 'step,seconds,value,comment\r\n' >"$work/raw/bad file.ilg"
expect 1 "raw\\bad file.ilg, строка 1: '' is not a valid integer value.
0 записано, 1 с ошибкой" --export-dir out raw
[ -z "$(ls "$work/out" 2>/dev/null)" ] || fail "--export-dir left files behind"

# In English, as a copy installed in English speaks; the suite's Russian again after.
trap 'wine reg add "HKCU\Software\ilvor" /v Language /d ru /f >/dev/null 2>&1; rm -rf "$work"' EXIT
wine reg add 'HKCU\Software\ilvor' /v Language /d en /f >/dev/null 2>&1
expect 1 "Unknown option 'bogus'." --bogus
expect 1 "One series file at a time, not 2." a.ilg b.ilg
expect 1 "missing.ilg: File not found." --export chart.png missing.ilg
expect 1 "raw\\bad file.ilg, line 1: '' is not a valid integer value.
0 written, 1 failed" --export-dir out raw
(cd "$work" && wine "$bin/ilvor.com" --help >"$work/stdout" 2>"$work/stderr") || fail "ilvor.com --help failed"
grep -q 'Write the chart to <out>' "$work/stdout" || fail "ilvor.com --help in English: $(cat "$work/stdout")"
wine reg add 'HKCU\Software\ilvor' /v Language /d ru /f >/dev/null 2>&1
(cd "$work" && wine "$bin/ilvor.com" --help >"$work/stdout" 2>"$work/stderr") || fail "ilvor.com --help failed"
grep -q 'Записать график в <out>' "$work/stdout" || fail "ilvor.com --help in Russian: $(cat "$work/stdout")"
echo "ilvor.com: the messages name what failed, in Russian and in English"
