#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks of what `cmake --install` and `cpack -G DEB` deliver:
#   check_install.sh CHECK BUILD_DIR VERSION
# Each run installs into a fresh temporary DESTDIR with the /usr prefix a
# distribution package uses, and removes it afterwards.
set -euo pipefail

check=$1
build=$2
version=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/root
share=$root/usr/share
series_type=application/x-ilvor-series

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

install_tree() {
    DESTDIR=$root cmake --install "$build" --prefix /usr >"$tmp/install.log" ||
        fail "cmake --install: $(cat "$tmp/install.log")"
}

# Every file and link below a folder, relative to it, sorted.
files_under() {
    (cd "$1" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
}

# The value of KEY in the [Desktop Entry] group of a desktop file.
desktop_key() {
    sed -n "/^\[Desktop Entry\]/,/^\[/s/^$2=//p" "$1"
}

check_tree() {
    install_tree
    diff -u - <(files_under "$root") <<'TREE' || fail "the installed tree is not the expected one"
usr/bin/ilvor
usr/share/applications/ilvor.desktop
usr/share/icons/hicolor/48x48/apps/ilvor.png
usr/share/icons/hicolor/scalable/apps/ilvor.svg
usr/share/mime/packages/ilvor.xml
TREE
    [ -x "$root/usr/bin/ilvor" ] || fail "usr/bin/ilvor is not executable"
    # A search path into the build tree or /usr/lib has no place in a system binary.
    if objdump -p "$root/usr/bin/ilvor" | grep -E '^ *(RPATH|RUNPATH) '; then
        fail "usr/bin/ilvor carries a library search path"
    fi

    local png svg
    png=$(file -b "$share/icons/hicolor/48x48/apps/ilvor.png")
    [[ $png == "PNG image data, 48 x 48,"* ]] || fail "48x48/apps/ilvor.png is: $png"
    svg=$(file -b "$share/icons/hicolor/scalable/apps/ilvor.svg")
    [[ $svg == "SVG Scalable Vector Graphics image"* ]] || fail "scalable/apps/ilvor.svg is: $svg"
}

check_desktop() {
    install_tree
    local entry=$share/applications/ilvor.desktop report
    report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
    [ -z "$report" ] || fail "desktop-file-validate: $report"

    # What the entry names must be what the package installs.
    local exec icon
    exec=$(desktop_key "$entry" Exec)
    [ "$exec" = "ilvor %f" ] || fail "Exec=$exec"
    [ -x "$root/usr/bin/${exec%% *}" ] || fail "Exec names ${exec%% *}, which is not installed"
    icon=$(desktop_key "$entry" Icon)
    [ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon=$icon has no scalable icon"
    [ -f "$share/icons/hicolor/48x48/apps/$icon.png" ] || fail "Icon=$icon has no 48-pixel icon"

    # The file manager's view: the desktop database offers us for the series type.
    XDG_DATA_DIRS=$share update-desktop-database "$share/applications"
    grep -Fqx "$series_type=ilvor.desktop;" "$share/applications/mimeinfo.cache" ||
        fail "mimeinfo.cache does not offer ilvor.desktop for $series_type"
}

check_mime() {
    install_tree
    local package=$share/mime/packages/ilvor.xml schema=$here/mime-info.rng
    xmllint --noout --relaxng "$schema" "$package" 2>"$tmp/xmllint.log" ||
        fail "$(cat "$tmp/xmllint.log")"

    # The schema must refuse what would break the package; otherwise the check above proves nothing.
    local edit
    for edit in 's| xmlns="[^"]*"||' 's| pattern="[^"]*"||' 's|"text/plain"|"text"|' 's|<glob |<glob weight="101" |'; do
        sed "$edit" "$package" >"$tmp/edited.xml"
        ! cmp -s "$package" "$tmp/edited.xml" || fail "the package has nothing for the edit: $edit"
        if xmllint --noout --relaxng "$schema" "$tmp/edited.xml" 2>/dev/null; then
            fail "the schema accepts the package edited by: $edit"
        fi
    done

    XDG_DATA_DIRS=$share update-mime-database "$share/mime"
    # One glob of default weight and without the case-sensitive flag: X.ILG maps as well as x.ilg.
    local globs
    globs=$(grep -F ":$series_type:" "$share/mime/globs2" || true)
    [ "$globs" = "50:$series_type:*.ilg" ] || fail "globs2 maps $series_type as: ${globs:-nothing}"
    grep -Fqx "$series_type text/plain" "$share/mime/subclasses" ||
        fail "$series_type is not a subclass of text/plain"
}

check_deb() {
    install_tree
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/cpack" >"$tmp/cpack.log" 2>&1 ||
        fail "cpack: $(cat "$tmp/cpack.log")"
    local debs=("$tmp"/cpack/*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made ${debs[*]}"
    local deb=${debs[0]} field expected
    for field in Package:ilvor Version:$version Section:science; do
        expected=${field#*:}
        field=${field%%:*}
        [ "$(dpkg-deb --field "$deb" "$field")" = "$expected" ] ||
            fail "$field is $(dpkg-deb --field "$deb" "$field"), not $expected"
    done

    dpkg-deb -x "$deb" "$tmp/deb"
    diff -u <(files_under "$root") <(files_under "$tmp/deb") ||
        fail "the package does not hold the installed tree"

    # Depends must pull in every library the packaged program loads, Qt's above all.
    local depends multiarch soname owner
    depends=$(dpkg-deb --field "$deb" Depends | tr ',|' '\n\n' | sed -E 's/^ +//; s/[ (].*//')
    multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
    for soname in $(objdump -p "$tmp/deb/usr/bin/ilvor" | awk '$1 == "NEEDED" { print $2 }'); do
        owner=$(dpkg-query -S "*/lib/$multiarch/$soname" 2>/dev/null | sed -E 's/^([^:,]+).*/\1/' | sort -u || true)
        [ -n "$owner" ] || fail "no package owns $soname"
        grep -Fqx "$owner" <<<"$depends" ||
            fail "Depends lacks $owner for $soname: $(dpkg-deb --field "$deb" Depends)"
    done

    # And the files it loads by name: the chart's face (ChartFamily in
    # chart/qt/QtCanvas.h), plain and bold, and Qt's Russian translation.
    local family="DejaVu Sans Condensed" style file loaded=()
    for style in Regular Bold; do
        file=$(fc-match -f '%{file}' "$family:style=Condensed $style")
        [ "$(fc-query -f '%{family}' "$file" | tr ',' '\n' | grep -Fx "$family")" = "$family" ] ||
            fail "fontconfig has no $family $style, it offers $file"
        loaded+=("$file")
    done
    loaded+=("$(qtpaths6 --query QT_INSTALL_TRANSLATIONS)/qtbase_ru.qm")
    for file in "${loaded[@]}"; do
        owner=$(dpkg-query -S "$file" 2>/dev/null | sed -E 's/^([^:,]+).*/\1/' | sort -u || true)
        [ -n "$owner" ] || fail "no package owns $file"
        grep -Fqx "$owner" <<<"$depends" ||
            fail "Depends lacks $owner for $file: $(dpkg-deb --field "$deb" Depends)"
    done
}

case $check in
    tree | desktop | mime | deb) "check_$check" ;;
    *) fail "unknown check: $check" ;;
esac
