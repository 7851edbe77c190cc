#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer under Wine, in the build's own Wine prefix:
#  - below Windows 10 it refuses and installs nothing;
#  - a silent install for the current user (/CurrentUser) and one for all
#    users (the default of an administrator, which Wine's user is) each put
#    the very folder of the portable .zip in place, with the uninstaller, the
#    Start-menu entry, the .ilg file type and the uninstall entry under the
#    mode's own registry root and nothing under the other;
#  - a series with a space and Cyrillic in its name opens in the installed
#    program by its file type, and the installed ilvor.com exports it;
#  - the silent uninstall leaves none of the installer's files, keys or
#    entry, and keeps the operator's own files: a series saved into the
#    program's folder and what is in the program's %LOCALAPPDATA%\ilvor;
#  - over an older build that shipped a file and a folder more, installed for
#    the current user or for all users, an install without a mode upgrades
#    that copy: none of the older files left, one uninstall entry, one
#    Start-menu entry, the .ilg type on the new program, the operator's files
#    (in the folder, %LOCALAPPDATA%\ilvor, %APPDATA%\ilvor) kept;
#  - an install for all users over one for the current user, and back, leaves
#    one copy, with one Start-menu entry; /DesktopShortcut adds the desktop
#    shortcut, which an upgrade keeps and the uninstall removes;
#  - /D= names the folder.
#
#   tests/packaging/install_uninstall_windows.sh BUILD_DIR
#
# Runs on the X display in DISPLAY, which needs a window manager. Makes the
# installer and the .zip with cpack when they are missing or older than the
# programs.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/windows_installer.sh" "${1:-}"

work=$(mktemp -d "$build/installer-test.XXXXXX")
appdefaults="HKCU\\Software\\Wine\\AppDefaults\\$(basename "$installer")"
old_appdefaults="HKCU\\Software\\Wine\\AppDefaults\\ilvor-1.0-win64.exe"
marker= roaming_marker=
cleanup() {
    if [ -n "$marker" ]; then rm -f "$marker" "$roaming_marker"; fi
    wine reg delete "$appdefaults" /f >/dev/null 2>&1 || true
    wine reg delete "$old_appdefaults" /f >/dev/null 2>&1 || true
    restore_languages
    rm -rf "$work"
}
trap cleanup EXIT

remove_installed_copies

# The folder every install must hold: the portable .zip's.
unzip -q "$zip" -d "$work/zip" || fail "cannot unpack $zip"
portable=$work/zip/$package
[ -d "$portable" ] || fail "$zip holds no folder $package"
for file in ilvor.exe ilvor.com qt.conf Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6PrintSupport.dll \
    platforms/qwindows.dll styles/qwindowsvistastyle.dll translations/qtbase_ru.qm ilvor-guide.html ilvor-guide.en.html \
    libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll zlib1.dll \
    LICENSE.txt Qt-LICENSE-LGPL-3.0.txt Qt-COPYRIGHT.txt Qt-BUILD.txt \
    MinGW-w64-COPYRIGHT.txt GCC-runtime-COPYRIGHT.txt zlib-COPYRIGHT.txt; do
    [ -s "$portable/$file" ] || fail "the package has no $file"
done
for program in ilvor.exe ilvor.com; do
    wrestool -l --type=14 "$portable/$program" | grep "IDI_ICON1" >/dev/null || fail "$program has no icon"
done
grep -q "qt6-base $(ilvor_windows_qt_version)" "$portable/Qt-BUILD.txt" ||
    fail "Qt-BUILD.txt does not name the qt6-base source $(ilvor_windows_qt_version)"

# The operator's own data, made before any install.
marker_dir=$(linux_path "$local_appdata\\ilvor")
mkdir -p "$marker_dir"
marker=$marker_dir/installer-test-$$.txt
echo "the operator's file" >"$marker"
roaming_dir=$(linux_path "$appdata\\ilvor")
mkdir -p "$roaming_dir"
roaming_marker=$roaming_dir/installer-test-$$.txt
echo "the operator's settings" >"$roaming_marker"
series="$work/Серия 7.ilg"
cp "$ILVOR_ROOT/fuzz/corpus/readings.ilg" "$series"

step "Refused below Windows 10"
run reg add "$appdefaults" /v Version /t REG_SZ /d win7 /f >/dev/null
status=0
run "$installer" /S /CurrentUser || status=$?
settle
[ "$status" -eq 3 ] || fail "the installer on Windows 7 ended with $status, not 3"
! key_exists "HKCU\\$uninstall_key" || fail "the installer on Windows 7 made its uninstall entry"
! [ -e "$(linux_path "$user_dir_win")" ] || fail "the installer on Windows 7 made $user_dir_win"
run reg add "$appdefaults" /v Version /t REG_SZ /d win10 /f >/dev/null

# check_install MODE: one silent install and uninstall for "user" or "all".
check_install() {
    local mode=$1 root other dir_win menu switch=()
    if [ "$mode" = user ]; then
        root=HKCU other=HKLM dir_win=$user_dir_win menu=$user_menu switch=(/CurrentUser)
    else
        root=HKLM other=HKCU dir_win=$all_dir_win menu=$all_menu
    fi
    step "Installing for $mode"
    run "$installer" /S "${switch[@]}" || fail "the installer for $mode ended with $?"
    settle
    local dir
    dir=$(linux_path "$dir_win")
    [ -f "$dir/uninstall.exe" ] || fail "no $dir_win\\uninstall.exe"
    diff -r -x uninstall.exe "$portable" "$dir" >"$work/diff" ||
        fail "the install in $dir_win differs from the portable .zip: $(head -n 20 "$work/diff")"
    [ -f "$menu/$title.lnk" ] || fail "no Start-menu entry $menu/$title.lnk"
    # The shortcut holds its target's path as text.
    strings -a "$menu/$title.lnk" | grep -xF "$dir_win\\ilvor.exe" >/dev/null ||
        fail "the Start-menu entry does not start $dir_win\\ilvor.exe"

    expect_value "$root\\$uninstall_key" DisplayName "$title"
    expect_value "$root\\$uninstall_key" DisplayVersion "$version"
    expect_value "$root\\$uninstall_key" InstallLocation "$dir_win"
    expect_value "$root\\$uninstall_key" UninstallString "\"$dir_win\\uninstall.exe\""
    expect_value "$root\\$classes\\.ilg" "" "$progid"
    expect_value "$root\\$classes\\$progid\\DefaultIcon" "" "$dir_win\\ilvor.exe,0"
    expect_value "$root\\$classes\\$progid\\shell\\open\\command" "" "\"$dir_win\\ilvor.exe\" \"%1\""
    local key
    for key in "$uninstall_key" "$classes\\$progid" "$classes\\.ilg"; do
        ! key_exists "$other\\$key" || fail "an install for $mode wrote $other\\$key"
    done

    # Wine's HKEY_CLASSES_ROOT holds only HKLM's classes, so the shell opens
    # a file by a type registered for the current user on Windows alone.
    if [ "$mode" = all ]; then
        step "Opening the series by its type"
        run start /unix "$series" || fail "start ended with $?"
        local window= i
        for i in $(seq 300); do
            window=$(xdotool search --onlyvisible --name "^Серия 7\\.ilg — " 2>/dev/null || true)
            window=${window%%$'\n'*}
            [ -z "$window" ] || break
            sleep 0.2
        done
        [ -n "$window" ] || fail "no window with the series' name came up within 60 s"
        pgrep -af 'ilvor\.exe' | grep -F "$dir_win\\ilvor.exe" | grep -F "Серия 7.ilg" >/dev/null ||
            fail "the window is not the installed program's: $(pgrep -af 'ilvor\.exe')"
        run taskkill /im ilvor.exe >/dev/null
        settle
    fi

    step "Exporting with the installed ilvor.com"
    local out
    out=$(run "$dir/ilvor.com" --version | tr -d '\r') || fail "ilvor.com --version ended with $?"
    [[ $out == *"$version"* ]] || fail "ilvor.com --version says \"$out\""
    rm -f "$work/chart.png"
    run "$dir/ilvor.com" --export "$(winepath -w "$work/chart.png")" "$(winepath -w "$series")" ||
        fail "ilvor.com --export ended with $?"
    [ "$(head -c 8 "$work/chart.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
        fail "ilvor.com --export wrote no PNG"

    # A series the operator saved into the program's folder.
    cp "$series" "$dir/Моя серия.ilg"

    step "Uninstalling for $mode"
    run "$dir_win\\uninstall.exe" /S || fail "the uninstaller ended with $?"
    settle
    local left
    left=$(cd "$dir" && find . -mindepth 1 ! -name "Моя серия.ilg")
    [ -z "$left" ] || fail "the uninstaller left in $dir_win: $left"
    cmp -s "$series" "$dir/Моя серия.ilg" || fail "the uninstaller did not keep the series saved into $dir_win"
    rm -f "$dir/Моя серия.ilg"
    rmdir "$dir"
    ! [ -e "$menu/$title.lnk" ] || fail "the uninstaller left the Start-menu entry"
    for key in "$uninstall_key" "$classes\\$progid" "$classes\\.ilg"; do
        ! key_exists "$root\\$key" || fail "the uninstaller left $root\\$key"
    done
    [ "$(cat "$marker")" = "the operator's file" ] || fail "the uninstaller did not keep $marker"
}

check_install user
check_install all

# The older build: this one with a file and a folder more, as version 1.0,
# packed quickly (zlib) into a folder of its own.
step "Making an older installer that ships a file and a folder more"
old=$work/old
mkdir -p "$old/extra/obsolete"
echo "a file the older version shipped" >"$old/extra/obsolete.txt"
echo "a plugin the older version shipped" >"$old/extra/obsolete/plugin.dll"
{
    cat "$config"
    echo "set(CPACK_PACKAGE_VERSION \"1.0\")"
    echo "set(CPACK_PACKAGE_FILE_NAME \"ilvor-1.0-win64\")"
    echo "set(CPACK_PACKAGE_DIRECTORY \"$old\")"
    echo "set(CPACK_NSIS_COMPRESSOR \"zlib\")"
    echo "set(CPACK_INSTALLED_DIRECTORIES \"$old/extra;.\")"
} >"$old/CPackConfig.cmake"
(cd "$old" && cpack --config "$old/CPackConfig.cmake" -G NSIS) >"$old/cpack.log" 2>&1 ||
    fail "cpack of the older build: $(tail -n 30 "$old/cpack.log")"
old_installer=$old/ilvor-1.0-win64.exe
[ -f "$old_installer" ] || fail "cpack made no $old_installer"
run reg add "$old_appdefaults" /v Version /t REG_SZ /d win10 /f >/dev/null

# mode_settings MODE: the mode's registry root, the other's, folder and
# Start-menu folders, and the installer switch.
mode_settings() {
    if [ "$1" = user ]; then
        root=HKCU other=HKLM dir_win=$user_dir_win menu=$user_menu other_menu=$all_menu switch=/CurrentUser
    else
        root=HKLM other=HKCU dir_win=$all_dir_win menu=$all_menu other_menu=$user_menu switch=/AllUsers
    fi
    dir=$(linux_path "$dir_win")
}
# expect_one_copy MODE: this version installed in MODE alone.
expect_one_copy() {
    local root other dir_win dir menu other_menu switch key
    mode_settings "$1"
    diff -r -x uninstall.exe -x "Моя серия.ilg" "$portable" "$dir" >"$work/diff" ||
        fail "the install for $1 is not the portable .zip's folder: $(head -n 20 "$work/diff")"
    expect_value "$root\\$uninstall_key" DisplayVersion "$version"
    expect_value "$root\\$uninstall_key" InstallLocation "$dir_win"
    expect_value "$root\\$classes\\.ilg" "" "$progid"
    expect_value "$root\\$classes\\$progid\\shell\\open\\command" "" "\"$dir_win\\ilvor.exe\" \"%1\""
    [ -f "$menu/$title.lnk" ] || fail "no Start-menu entry for $1"
    ! [ -e "$other_menu/$title.lnk" ] || fail "a second Start-menu entry in $other_menu"
    for key in "$uninstall_key" "$classes\\$progid"; do
        ! key_exists "$other\\$key" || fail "$other\\$key is left beside the install for $1"
    done
    mode_settings "$([ "$1" = user ] && echo all || echo user)"
    ! [ -e "$dir" ] || fail "the other mode's folder $dir_win is left: $(ls -A "$dir")"
}
# uninstall MODE: the silent uninstall of the copy in MODE, waited for.
uninstall() {
    local root other dir_win dir menu other_menu switch
    mode_settings "$1"
    run "$dir_win\\uninstall.exe" /S || fail "the uninstaller for $1 ended with $?"
    settle
    rm -f "$dir/Моя серия.ilg"
    [ -z "$(ls -A "$dir" 2>/dev/null)" ] || fail "the uninstaller for $1 left: $(ls -A "$dir")"
    rmdir "$dir" 2>/dev/null || true
    ! key_exists "$root\\$uninstall_key" || fail "the uninstaller for $1 left its entry"
}

# check_upgrade MODE: the older build installed in MODE, then this one
# without a mode.
check_upgrade() {
    local root other dir_win dir menu other_menu switch
    mode_settings "$1"
    step "Upgrading an older install for $1"
    run "$old_installer" /S "$switch" || fail "the older installer for $1 ended with $?"
    settle
    [ -f "$dir/obsolete.txt" ] && [ -f "$dir/obsolete/plugin.dll" ] || fail "the older build did not install its extra files"
    expect_value "$root\\$uninstall_key" DisplayVersion "1.0"
    cp "$series" "$dir/Моя серия.ilg"
    run "$installer" /S || fail "the upgrade for $1 ended with $?"
    settle
    expect_one_copy "$1"
    cmp -s "$series" "$dir/Моя серия.ilg" || fail "the upgrade for $1 did not keep the series saved into $dir_win"
    [ "$(cat "$marker")" = "the operator's file" ] && [ "$(cat "$roaming_marker")" = "the operator's settings" ] ||
        fail "the upgrade for $1 did not keep the operator's files"
    uninstall "$1"
}
check_upgrade user
check_upgrade all

step "Installing for all users over an install for the current user, and back"
run "$installer" /S /CurrentUser || fail "the install for the current user ended with $?"
settle
run "$installer" /S /AllUsers /DesktopShortcut || fail "the install for all users ended with $?"
settle
expect_one_copy all
[ -f "$public_desktop/$title.lnk" ] || fail "/DesktopShortcut made no shortcut in $public_desktop"
strings -a "$public_desktop/$title.lnk" | grep -xF "$all_dir_win\\ilvor.exe" >/dev/null ||
    fail "the desktop shortcut does not start $all_dir_win\\ilvor.exe"
run "$installer" /S || fail "the upgrade for all users ended with $?"
settle
expect_one_copy all
[ -f "$public_desktop/$title.lnk" ] || fail "the upgrade did not keep the desktop shortcut"
run "$installer" /S /CurrentUser || fail "the install for the current user over all users' ended with $?"
settle
expect_one_copy user
! [ -e "$public_desktop/$title.lnk" ] || fail "the all-users copy's desktop shortcut is left"
uninstall user

step "Installing into a folder named by /D="
custom_win='C:\Programs\ilvor-test'
custom=$(linux_path "$custom_win")
run "$installer" /S /CurrentUser "/D=$custom_win" || fail "the install with /D= ended with $?"
settle
expect_value "HKCU\\$uninstall_key" InstallLocation "$custom_win"
diff -r -x uninstall.exe "$portable" "$custom" >"$work/diff" ||
    fail "the install into $custom_win is not the portable .zip's folder: $(head -n 20 "$work/diff")"
run "$custom_win\\uninstall.exe" /S || fail "the uninstaller in $custom_win ended with $?"
settle
! [ -e "$custom" ] || fail "the uninstaller left $custom_win: $(ls -A "$custom")"
! key_exists "HKCU\\$uninstall_key" || fail "the uninstaller left its entry"
echo "install and uninstall under Wine: passed in $SECONDS s"
