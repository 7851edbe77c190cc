# SPDX-License-Identifier: GPL-3.0-or-later
# What the installer's tests under Wine share, sourced with the Windows
# build's folder: the build's Wine prefix, the installer and the .zip (made
# with cpack when missing or older than the programs), bounded Wine calls,
# the registry read, and the prefix's folders.
#
#   source tests/packaging/windows_installer.sh BUILD_DIR
#
# Sets build, ILVOR_ROOT, package, version, title, progid, installer, zip,
# uninstall_key, classes, local_appdata, user_dir_win, all_dir_win, appdata,
# user_menu, public_desktop, all_menu.

build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
ILVOR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ILVOR_ROOT/scripts/windows.sh"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
step() {
    echo "-- $* ($SECONDS s)"
}

[ -n "${DISPLAY:-}" ] || fail "no X display: run under xvfb-run and tests/endtoend/with_window_manager.sh"
ilvor_windows_prefix "$build/wine"
# The window program on Wine's own windows, not offscreen; and no menu entries
# or MIME types of the host's desktop made from what the installer registers.
export WINEQT_QPA_PLATFORM=windows
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"

config=$build/CPackConfig.cmake
[ -f "$config" ] || fail "$config is missing: configure the Windows build first"
cpack_value() {
    sed -n "s/^set($1 \"\\(.*\\)\")\$/\\1/p" "$config"
}
package=$(cpack_value CPACK_PACKAGE_FILE_NAME)
version=$(cpack_value CPACK_PACKAGE_VERSION)
title=$(cpack_value CPACK_NSIS_DISPLAY_NAME)
progid=$(cpack_value CPACK_ILVOR_PROGID)
[ -n "$package" ] && [ -n "$title" ] && [ -n "$progid" ] || fail "cannot read the package's settings from $config"
installer=$build/$package.exe
zip=$build/$package.zip

# Made again when older than what goes into them.
stale=0
for input in "$build/bin/ilvor.exe" "$build/bin/ilvor.com" "$build/packaging/windows/stripped/stamp" \
    "$config" "$ILVOR_ROOT/packaging/windows/NSIS.template.in"; do
    for output in "$installer" "$zip"; do
        if ! [ -f "$output" ] || [ "$input" -nt "$output" ]; then
            stale=1
        fi
    done
done
if [ "$stale" -eq 1 ]; then
    step "Making the installer and the .zip"
    (cd "$build" && cpack -G "NSIS;ZIP") >"$build/cpack.log" 2>&1 || fail "cpack: $(tail -n 30 "$build/cpack.log")"
fi
echo "installer: $(stat -c %s "$installer") bytes, .zip: $(stat -c %s "$zip") bytes"

# Every Wine call bounded; settle waits until the prefix's programs have ended
# (an uninstaller goes on as a copy of itself after the first has exited).
run() {
    timeout 180 wine "$@"
}
settle() {
    timeout 120 wineserver -w || fail "Wine's programs did not end within 120 s"
}
# A variable of Windows' environment, and a Windows path as a Linux one.
windows_env() {
    run cmd /c echo "%$1%" | tr -d '\r'
}
linux_path() {
    winepath -u "$1" 2>/dev/null
}
# reg_query ARGS...: reg query's output; status 0 found, 1 not found. Any
# other status is no answer but Wine's failure to run reg, which is tried
# once more, said on the error output, and then returned as 2.
reg_query() {
    local status attempt
    for attempt in 1 2; do
        status=0
        run reg query "$@" 2>/dev/null || status=$?
        [ "$status" -gt 1 ] || return "$status"
        echo "reg query $* did not run under Wine (status $status)" >&2
    done
    return 2
}
key_exists() {
    local status=0
    reg_query "$1" >/dev/null || status=$?
    [ "$status" -le 1 ] || fail "cannot ask whether $1 exists"
    return "$status"
}
# reg_value KEY NAME: the value's data; an empty NAME reads the default value.
reg_value() {
    local out
    if [ -n "$2" ]; then
        out=$(reg_query "$1" /v "$2") || return 1
    else
        out=$(reg_query "$1" /ve) || return 1
    fi
    printf '%s\n' "$out" | tr -d '\r' | sed -n 's/^    .*    REG_[A-Z_]*    //p' | head -n 1
}
# What reg query prints of KEY, its errors and status too: a failure's report.
reg_query_said() {
    local out status=0
    out=$(run reg query "$1" 2>&1) || status=$?
    printf '%s (status %s)' "$(printf '%s' "$out" | tr -d '\r')" "$status"
}
expect_value() {
    local actual
    actual=$(reg_value "$1" "$2") || fail "no ${2:-default value} in $1; reg query says: $(reg_query_said "$1")"
    [ "$actual" = "$3" ] || fail "$1 ${2:-(default)} is \"$actual\", not \"$3\""
}

uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\ilvor'
classes='Software\Classes'
local_appdata=$(windows_env LOCALAPPDATA)
user_dir_win="$local_appdata\\Programs\\ilvor"
all_dir_win="$(windows_env ProgramFiles)\\ilvor"
appdata=$(windows_env APPDATA)
user_menu=$(linux_path "$appdata\\Microsoft\\Windows\\Start Menu\\Programs")
# The all-users desktop as the shell has it (Wine does not always set PUBLIC).
public_desktop=$(linux_path "$(reg_value 'HKLM\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' 'Common Desktop')")
all_menu=$(linux_path "$(windows_env ProgramData)\\Microsoft\\Windows\\Start Menu\\Programs")
[ -n "$local_appdata" ] && [ -n "$user_menu" ] && [ -n "$all_menu" ] && [ -n "$public_desktop" ] ||
    fail "cannot read the Wine prefix's folders"

# Every copy installed, uninstalled, then its keys and folders gone: what a
# run that failed half-way left.
remove_installed_copies() {
    local root location key
    for root in HKCU HKLM; do
        if location=$(reg_value "$root\\$uninstall_key" InstallLocation) && [ -n "$location" ]; then
            run "$location\\uninstall.exe" /S || true
            settle
        fi
        for key in "$uninstall_key" "$classes\\$progid" "$classes\\.ilg"; do
            run reg delete "$root\\$key" /f >/dev/null 2>&1 || true
        done
    done
    rm -rf "$(linux_path "$user_dir_win")" "$(linux_path "$all_dir_win")"
    rm -f "$user_menu/$title.lnk" "$all_menu/$title.lnk" "$public_desktop/$title.lnk"
}

# The installs chose languages for the prefix's programs: back to the Russian
# the suite's prefix starts with, for the suites that follow.
restore_languages() {
    wine reg add 'HKCU\Software\ilvor' /v Language /d ru /f >/dev/null 2>&1 || true
    wine reg delete 'HKCU\Software\ilvor' /v InstallerLanguage /f >/dev/null 2>&1 || true
}
