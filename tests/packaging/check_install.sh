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
usr/share/doc/ilvor/changelog.gz
usr/share/doc/ilvor/copyright
usr/share/icons/hicolor/48x48/apps/ilvor.png
usr/share/icons/hicolor/scalable/apps/ilvor.svg
usr/share/ilvor/ilvor-guide.en.html
usr/share/ilvor/ilvor-guide.html
usr/share/man/man1/ilvor.1.gz
usr/share/man/ru/man1/ilvor.1.gz
usr/share/metainfo/ilvor.metainfo.xml
usr/share/mime/packages/ilvor.xml
TREE
    [ -x "$root/usr/bin/ilvor" ] || fail "usr/bin/ilvor is not executable"
    # The help window's default link: the guide in the program's language where
    # the program looks for it.
    local guide language
    for language in ru en; do
        guide=$root/usr/bin/../share/ilvor/ilvor-guide.html
        [ "$language" = ru ] || guide=$root/usr/bin/../share/ilvor/ilvor-guide.$language.html
        head -n 1 "$guide" | grep -Fqx '<!DOCTYPE html>' || fail "the $language user guide is not an HTML page"
        grep -Fq '<meta charset="utf-8">' "$guide" || fail "the $language user guide does not say its encoding"
        grep -Fq "<html lang=\"$language\">" "$guide" || fail "the $language user guide does not say its language"
    done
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

# The validator's findings as "LEVEL tag", one a line, sorted.
appstream_findings() {
    # Its exit status only says whether there were any; the findings themselves decide.
    { appstreamcli validate --no-net --no-color "$1" 2>&1 || true; } | awk '/^[EWIP]: / { print $1, $3 }' | LC_ALL=C sort -u
}

check_metainfo() {
    install_tree
    local metainfo=$share/metainfo/ilvor.metainfo.xml findings
    # The one warning kept: the id is not a reverse domain name while the project has no domain.
    findings=$(appstream_findings "$metainfo")
    [ "$findings" = "W: cid-desktopapp-is-not-rdns" ] || fail "appstreamcli validate: $findings"

    # The validator must refuse what would break the entry; otherwise the check above proves nothing.
    local edit
    for edit in 's|<launchable[^>]*>[^<]*</launchable>||' 's|<summary>[^<]*</summary>||'; do
        sed "$edit" "$metainfo" >"$tmp/edited.xml"
        ! cmp -s "$metainfo" "$tmp/edited.xml" || fail "the metadata has nothing for the edit: $edit"
        appstream_findings "$tmp/edited.xml" | grep -q '^E: ' || fail "appstreamcli accepts the metadata edited by: $edit"
    done

    # What the entry names must be what the package installs.
    local launchable mediatype binary
    launchable=$(xmllint --xpath 'string(/component/launchable[@type="desktop-id"])' "$metainfo")
    [ -f "$share/applications/$launchable" ] || fail "launchable $launchable is not installed"
    mediatype=$(xmllint --xpath 'string(/component/provides/mediatype)' "$metainfo")
    [ "$mediatype" = "$series_type" ] || fail "provides the media type $mediatype, not $series_type"
    binary=$(xmllint --xpath 'string(/component/provides/binary)' "$metainfo")
    [ -x "$root/usr/bin/$binary" ] || fail "provides the binary $binary, which is not installed"
    local path
    for path in 'summary[not(@xml:lang)]' "summary[@xml:lang='ru']" 'description/p[not(@xml:lang)]' \
        "description/p[@xml:lang='ru']"; do
        xmllint --xpath "/component/$path" "$metainfo" >/dev/null 2>&1 || fail "the metadata lacks $path"
    done
}

make_deb() {
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/cpack" >"$tmp/cpack.log" 2>&1 ||
        fail "cpack: $(cat "$tmp/cpack.log")"
    local debs=("$tmp"/cpack/*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made ${debs[*]}"
    deb=${debs[0]}
}

# Errors and warnings only: the info tags that remain are explained in the README.
check_lintian() {
    local deb report
    make_deb
    report=$(lintian --no-cfg --fail-on none "$deb" 2>&1) || fail "lintian did not run: $report"
    if grep -E '^[EW]: ' <<<"$report"; then
        fail "lintian finds errors or warnings in the package"
    fi
}

check_deb() {
    install_tree
    local deb field expected
    make_deb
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

# Both manual pages, English and Russian: free of man's own warnings, and each
# documents every option --help lists.
check_manual() {
    install_tree
    local help options page warnings option
    help=$(QT_QPA_PLATFORM=offscreen LANGUAGE=en "$root/usr/bin/ilvor" --help) || fail "ilvor --help failed"
    options=$(grep -oE '(^|[ ,])--[a-z][a-z-]*' <<<"$help" | sed -E 's/^[ ,]//' | LC_ALL=C sort -u)
    [ -n "$options" ] || fail "ilvor --help lists no options: $help"
    for page in "$share/man/man1/ilvor.1.gz" "$share/man/ru/man1/ilvor.1.gz"; do
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) ||
            fail "man cannot show $page: $warnings"
        [ -z "$warnings" ] || fail "man warns about $page: $warnings"
        for option in $options; do
            zcat "$page" | grep -Eq -- "${option//-/\\\\-}([^a-z\\\\]|$)" || fail "$page does not document $option"
        done
    done
}

case $check in
    tree | desktop | mime | metainfo | deb | lintian | manual) "check_$check" ;;
    *) fail "unknown check: $check" ;;
esac
