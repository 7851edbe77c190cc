#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer's pages as a user sees them under Wine, read and
# driven with WINDOWTEXTS (tests/packaging/windowtexts.cpp):
#  - below Windows 10 its refusal, whole, in Russian and in English;
#  - in Russian (the language remembered) an install for all users through
#    the welcome, licence, mode, folder and finish pages, each in Russian;
#  - in English, chosen on the language page, an install for the current
#    user through the same pages, none of them with a Russian word;
#  - over the installed copy the welcome names its version and folder in
#    either language, no mode is offered, and the upgrade goes through.
#
#   tests/packaging/installer_pages_windows.sh BUILD_DIR WINDOWTEXTS
#
# Runs on the X display in DISPLAY, which needs a window manager. Makes the
# installer with cpack when it is missing or older than the programs.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/windows_installer.sh" "${1:-}"
windowtexts=${2:?usage: $0 BUILD_DIR WINDOWTEXTS}
[ -f "$windowtexts" ] || fail "no $windowtexts"

appdefaults="HKCU\\Software\\Wine\\AppDefaults\\$(basename "$installer")"
installer_pid=
cleanup() {
    if [ -n "$installer_pid" ]; then kill "$installer_pid" 2>/dev/null || true; fi
    wineserver -k 2>/dev/null || true
    wine reg delete "$appdefaults" /f >/dev/null 2>&1 || true
    remove_installed_copies >/dev/null 2>&1 || true
    restore_languages
}
trap cleanup EXIT

remove_installed_copies
run reg add "$appdefaults" /v Version /t REG_SZ /d win10 /f >/dev/null

# start_installer LANGUAGE: the installer with its pages, in the background,
# with LANGUAGE (a language id) remembered, or none when empty.
start_installer() {
    if [ -n "$1" ]; then
        run reg add 'HKCU\Software\ilvor' /v InstallerLanguage /d "$1" /f >/dev/null
    else
        run reg delete 'HKCU\Software\ilvor' /v InstallerLanguage /f >/dev/null 2>&1 || true
    fi
    timeout 300 wine "$installer" &
    installer_pid=$!
}
# installer_ended STATUS: the installer has ended with STATUS.
installer_ended() {
    local status=0
    wait "$installer_pid" || status=$?
    installer_pid=
    [ "$status" -eq "$1" ] || fail "the installer ended with $status, not $1"
    settle
}

# wait_for PAGE TEXT...: polls the installer's topmost window until it holds
# every TEXT: a part of a control's text, or written "=TEXT" the whole of
# one, or "^TEXT" the start of one; fails after 20 s naming the page and the
# first TEXT missing. Leaves the window's lines in shown.
shown=
wait_for() {
    local page=$1 deadline=$((SECONDS + 20)) text missing
    shift
    while :; do
        shown=$(timeout 20 wine "$windowtexts" show "$title" 2>/dev/null | tr -d '\r') || shown=
        missing=
        for text in "$@"; do
            if [[ $text == =* ]]; then
                [[ $'\n'$shown$'\n' == *$'\t'"${text#=}"$'\n'* ]] || { missing=${text#=}; break; }
            elif [[ $text == ^* ]]; then
                [[ $shown == *$'\t'"${text#^}"* ]] || { missing=${text#^}; break; }
            else
                [[ $shown == *"$text"* ]] || { missing=$text; break; }
            fi
        done
        [ -n "$missing" ] || return 0
        if ! kill -0 "$installer_pid" 2>/dev/null; then
            fail "the installer ended before its $page showed"
        fi
        [ "$SECONDS" -lt "$deadline" ] ||
            fail "the $page did not show within 20 s: no \"$missing\" in what the window holds:"$'\n'"$shown"
    done
}
# press BUTTON PAGE: presses the topmost window's button (1 Next or OK,
# 2 Cancel, 6 Yes) on PAGE.
press() {
    timeout 20 wine "$windowtexts" click "$title" "$1" || fail "no button $1 to press on the $2"
}
tick() {
    timeout 20 wine "$windowtexts" check "$title" "$1" "$2" || fail "no \"$1\" to tick on the $3"
}
# no_russian PAGE: the window's lines hold no Cyrillic letter.
no_russian() {
    local russian status=0
    russian=$(LC_ALL=C.UTF-8 grep -P '[\x{0400}-\x{04FF}]' <<<"$shown") || status=$?
    [ "$status" -ne 0 ] || fail "the English $1 holds Russian: $russian"
    [ "$status" -eq 1 ] || fail "grep could not look for Russian in the English $1"
}

# Refused below Windows 10, the text whole, in each language.
run reg add "$appdefaults" /v Version /t REG_SZ /d win7 /f >/dev/null
while IFS='|' read -r language refusal; do
    step "Refused below Windows 10 ($language)"
    start_installer "$language"
    wait_for "refusal on Windows 7 ($language)" "=${refusal//TITLE/$title}"
    press 1 "refusal"
    installer_ended 3
done <<'EOF'
1049|Для TITLE нужна 64-разрядная Windows 10 или новее. На этом компьютере программа работать не будет, установка прервана.
1033|TITLE needs 64-bit Windows 10 or later. The program cannot run on this computer: the setup has been stopped.
EOF
run reg add "$appdefaults" /v Version /t REG_SZ /d win10 /f >/dev/null

step "Installing in Russian for all users"
start_installer 1049
wait_for "Russian welcome page" "Вас приветствует мастер установки $title" \
    "^Эта программа установит $title на ваш компьютер.\\n\\nПеред началом установки" "Далее >" "Отмена"
[[ $shown != *"Уже установлена"* ]] || fail "the welcome of a fresh install speaks of a copy installed"
press 1 "Russian welcome page"
wait_for "Russian licence page" "Лицензионное соглашение" "Принимаю" \
    "$title и библиотеки, установленные вместе с программой"
press 1 "Russian licence page"
wait_for "Russian mode page" "Режим установки" "=Установить для всех пользователей" \
    "=Установить только для текущего пользователя"
press 1 "Russian mode page"
wait_for "Russian folder page" "Выбор папки установки" "=$all_dir_win" "Установить"
press 1 "Russian folder page"
wait_for "Russian finish page" "Завершение работы мастера установки $title" "=Запустить $title" \
    "=Создать ярлык на рабочем столе" "Готово"
tick "Запустить $title" 0 "Russian finish page"
press 1 "Russian finish page"
installer_ended 0
expect_value "HKLM\\$uninstall_key" InstallLocation "$all_dir_win"
expect_value "HKLM\\Software\\ilvor" Language ru

# The copy found is named as its entry has it: an older version's here.
step "Over the copy in Russian, cancelled"
run reg add "HKLM\\$uninstall_key" /v DisplayVersion /d 1.0 /f >/dev/null
start_installer 1049
wait_for "Russian welcome page over a copy" \
    "^Уже установлена версия 1.0 в папке $all_dir_win; она будет заменена версией $version.\\n\\nЭта программа установит $title на ваш компьютер."
press 2 "Russian welcome page over a copy"
wait_for "question whether to cancel" "=Вы действительно хотите отменить установку $title?"
press 6 "question whether to cancel"
installer_ended 1
expect_value "HKLM\\$uninstall_key" DisplayVersion 1.0
run "$all_dir_win\\uninstall.exe" /S || fail "the uninstaller ended with $?"
settle

step "Installing in English, chosen on the language page, for the current user"
start_installer ""
wait_for "language page" "The language of the setup and the program:" "Язык установки и программы"
timeout 20 wine "$windowtexts" choose "$title" English || fail "no English on the language page"
press 1 "language page"
wait_for "English welcome page" "Welcome to $title Setup" \
    "^Setup will guide you through the installation of $title.\\n\\nIt is recommended" "Next >" "Cancel"
no_russian "welcome page"
press 1 "English welcome page"
wait_for "English licence page" "License Agreement" "I Agree" "$title and the libraries installed with it"
no_russian "licence page"
press 1 "English licence page"
wait_for "English mode page" "Choose Users" "=Install for anyone using this computer" "=Install just for me"
no_russian "mode page"
tick "Install just for me" 1 "English mode page"
press 1 "English mode page"
wait_for "English folder page" "Choose Install Location" "=$user_dir_win" "Install"
no_russian "folder page"
press 1 "English folder page"
wait_for "English finish page" "Completing $title Setup" "=Run $title" "=Create a shortcut on the desktop" "Finish"
no_russian "finish page"
tick "Run $title" 0 "English finish page"
press 1 "English finish page"
installer_ended 0
expect_value "HKCU\\$uninstall_key" InstallLocation "$user_dir_win"
expect_value "HKCU\\Software\\ilvor" Language en
expect_value "HKCU\\Software\\ilvor" InstallerLanguage 1033

step "Upgrading the copy in English, the language remembered"
run reg add "HKCU\\$uninstall_key" /v DisplayVersion /d 1.0 /f >/dev/null
# The language kept: no language page, the welcome first.
timeout 300 wine "$installer" &
installer_pid=$!
wait_for "English welcome page over a copy" \
    "^Version 1.0 is already installed in the folder $user_dir_win; it will be replaced by version $version.\\n\\nSetup will guide you"
no_russian "welcome page over a copy"
press 1 "English welcome page over a copy"
wait_for "English licence page of the upgrade" "License Agreement"
press 1 "English licence page of the upgrade"
# The copy's mode kept: the folder next, no mode offered.
wait_for "English folder page of the upgrade (the mode page is not offered)" "Choose Install Location" "=$user_dir_win"
press 1 "English folder page of the upgrade"
wait_for "English finish page of the upgrade" "Completing $title Setup"
tick "Run $title" 0 "English finish page of the upgrade"
press 1 "English finish page of the upgrade"
installer_ended 0
expect_value "HKCU\\$uninstall_key" DisplayVersion "$version"
expect_value "HKCU\\$uninstall_key" InstallLocation "$user_dir_win"
echo "installer pages in Russian and English under Wine: passed in $SECONDS s"
