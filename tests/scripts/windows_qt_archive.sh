#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Where ./test.sh --windows takes its Qt for Windows from, with a stand-in Qt
# of a few files and a stand-in for the build from the source (which only
# notes that it ran), in a cache and an archive folder of the test's own:
#  - packing the same Qt twice, from copies with other file times, gives the
#    same bytes, and a .sha256 that sha256sum -c accepts;
#  - with an archive of the run's key the archive is taken and nothing is built,
#    and the next run takes the cache;
#  - an archive with a byte changed, one of another key, one whose .sha256
#    names another file and one with no .sha256 are each refused with a
#    message naming it (the other key's with the difference of the keys),
#    leave nothing in the cache, and Qt is built from the source;
#  - without an archive of the run's name Qt is built from the source.
#
#   tests/scripts/windows_qt_archive.sh SOURCE_DIR
set -euo pipefail

ILVOR_ROOT=$(cd "${1:?usage: $0 SOURCE_DIR}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

export ILVOR_WINDOWS_QT_CACHE=$scratch/cache
source "$ILVOR_ROOT/scripts/windows.sh"
pack=$ILVOR_ROOT/scripts/windows-qt-pack.sh

# The stand-ins: the key is this test's, and the build leaves a Qt of that
# key and a note that it ran.
run_key="stand-in compilers 1"
ilvor_windows_qt_version() {
    echo "6.4.2+dfsg-10"
}
ilvor_windows_qt_key() {
    echo "qt6-base source: $(ilvor_windows_qt_version)"
    echo "$run_key"
}
ilvor_windows_build_qt() {
    echo "built $2" >>"$scratch/builds"
    make_qt "$2" "$(ilvor_windows_qt_key)"
}
# make_qt FOLDER KEY: a stand-in Qt.
make_qt() {
    mkdir -p "$1/lib/cmake/Qt6" "$1/bin" "$1/plugins/platforms"
    echo "# Qt6Config of $(basename "$1")" >"$1/lib/cmake/Qt6/Qt6Config.cmake"
    head -c 4096 /dev/urandom >"$1/bin/Qt6Core.dll"
    head -c 2048 /dev/urandom >"$1/plugins/platforms/qwindows.dll"
    printf '%s\n' "$2" >"$1/ilvor-build-key.txt"
}

name=$(ilvor_windows_qt_name)
[[ $name == qt-6.4.2+dfsg-10-* ]] || fail "the cache folder's name is $name"

# The run's Qt packed twice, the second from a copy with other times and
# files made in another order.
make_qt "$scratch/made/$name" "$(ilvor_windows_qt_key)"
mkdir -p "$scratch/good" "$scratch/again" "$scratch/copy"
"$pack" "$scratch/made/$name" "$scratch/good" >/dev/null || fail "packing $name failed"
cp -r "$scratch/made/$name" "$scratch/copy/"
touch -d '2020-02-02 02:02' "$scratch/copy/$name/bin/Qt6Core.dll" "$scratch/copy/$name"
"$pack" "$scratch/copy/$name" "$scratch/again" >/dev/null || fail "packing the copy of $name failed"
cmp "$scratch/good/$name.tar.xz" "$scratch/again/$name.tar.xz" ||
    fail "packing the same Qt twice gave different archives"
cmp "$scratch/good/$name.tar.xz.sha256" "$scratch/again/$name.tar.xz.sha256" || fail "the two .sha256 differ"
(cd "$scratch/good" && sha256sum -c --quiet "$name.tar.xz.sha256") || fail "sha256sum -c refuses the packed archive"
[ "$(tar -tJf "$scratch/good/$name.tar.xz" | cut -d/ -f1 | sort -u)" = "$name" ] ||
    fail "the archive's top is not the one folder $name"
! "$pack" "$scratch/made" "$scratch/again" 2>/dev/null || fail "a folder not named qt-VERSION-HASH was packed"

# take ARCHIVES: ilvor_windows_qt with that archive folder; its folder in
# $qt, its messages in $messages, whether it built in $built.
take() {
    rm -f "$scratch/builds"
    qt=$(ILVOR_WINDOWS_QT_ARCHIVES=$1 ilvor_windows_qt 2>"$scratch/messages") ||
        fail "ilvor_windows_qt failed with $1: $(cat "$scratch/messages")"
    messages=$(cat "$scratch/messages")
    built=no
    [ ! -e "$scratch/builds" ] || built=yes
    [ "$qt" = "$ILVOR_WINDOWS_CACHE/$name" ] || fail "the Qt folder is $qt"
    [ -f "$qt/lib/cmake/Qt6/Qt6Config.cmake" ] || fail "$qt holds no Qt6Config.cmake"
    local left
    left=$(cd "$ILVOR_WINDOWS_CACHE" && find . -mindepth 1 -maxdepth 1 ! -name "$name" ! -name "$name.lock")
    [ -z "$left" ] || fail "the cache holds $left beside $name"
}

# A good archive: taken, nothing built; the Qt in the cache is the archive's.
take "$scratch/good"
[ "$built" = no ] || fail "Qt was built although the archive was good"
[[ $messages == "Qt for Windows from the archive $name.tar.xz "* ]] || fail "the message was: $messages"
[ "$(wc -l <<<"$messages")" -eq 1 ] || fail "more than one line said where Qt came from: $messages"
diff -r "$scratch/made/$name" "$qt" || fail "the unpacked Qt differs from the packed one"
take "$scratch/good"
[ "$built" = no ] && [[ $messages == "Qt for Windows from the cache: $qt" ]] ||
    fail "the second run did not take the cache (built: $built): $messages"

# Refused archives, each in a folder of its own: the damaged one with a byte
# changed in the middle, the other key's packed under the run's name.
bad() {
    mkdir -p "$scratch/$1"
    cp "$scratch/good/$name.tar.xz" "$scratch/good/$name.tar.xz.sha256" "$scratch/$1/"
}
bad damaged
size=$(stat -c %s "$scratch/damaged/$name.tar.xz")
byte=$(od -An -tu1 -j $((size / 2)) -N1 "$scratch/damaged/$name.tar.xz" | tr -d ' ')
printf "\\$(printf %03o $(((byte + 1) % 256)))" |
    dd of="$scratch/damaged/$name.tar.xz" bs=1 seek=$((size / 2)) conv=notrunc status=none
make_qt "$scratch/other/$name" "$(printf 'qt6-base source: 6.4.2+dfsg-10\nstand-in compilers 0')"
mkdir -p "$scratch/otherkey"
"$pack" "$scratch/other/$name" "$scratch/otherkey" >/dev/null
bad elsewhere
echo "$(sha256sum <"$scratch/good/$name.tar.xz" | cut -d' ' -f1)  other.tar.xz" >"$scratch/elsewhere/$name.tar.xz.sha256"
cp "$scratch/good/$name.tar.xz" "$scratch/elsewhere/other.tar.xz"
bad nosum
rm "$scratch/nosum/$name.tar.xz.sha256"

# case: folder, and what the refusal must say after the archive's name.
cases=(
    "damaged|its SHA-256 is not the one in $name.tar.xz.sha256"
    "otherkey|it was built with another key:"
    "elsewhere|$name.tar.xz.sha256 is not one sha256sum line naming $name.tar.xz"
    "nosum|there is no $name.tar.xz.sha256 beside it"
)
for entry in "${cases[@]}"; do
    folder=${entry%%|*} reason=${entry#*|}
    rm -rf "${ILVOR_WINDOWS_CACHE:?}/$name"
    take "$scratch/$folder"
    [ "$built" = yes ] || fail "$folder: Qt was not built from the source: $messages"
    grep -qF "Refusing the Qt archive $scratch/$folder/$name.tar.xz, building Qt from the source instead: $reason" <<<"$messages" ||
        fail "$folder: the refusal was: $messages"
    grep -q "^Qt for Windows built from the source in .*: $qt\$" <<<"$messages" ||
        fail "$folder: no line said Qt was built from the source: $messages"
    [ "$(cat "$qt/ilvor-build-key.txt")" = "$(ilvor_windows_qt_key)" ] || fail "$folder: the cache holds another key's Qt"
done
# The key's difference, both lines of it.
rm -rf "${ILVOR_WINDOWS_CACHE:?}/$name"
take "$scratch/otherkey"
grep -qx -- "-stand-in compilers 0" <<<"$messages" && grep -qx -- "+stand-in compilers 1" <<<"$messages" ||
    fail "the refusal of another key does not show the keys' difference: $messages"

# No archive of the run's name: built from the source.
rm -rf "${ILVOR_WINDOWS_CACHE:?}/$name"
run_key="stand-in compilers 2"
name=$(ilvor_windows_qt_name)
take "$scratch/good"
[ "$built" = yes ] || fail "Qt was not built without an archive of the run's key"
! grep -q "Refusing" <<<"$messages" || fail "an archive of another name was considered: $messages"
grep -qxF "No Qt archive of this run's key ($name.tar.xz) in $scratch/good" <<<"$messages" ||
    fail "no line said the archive folder has none of the run's key: $messages"

echo "Qt for Windows from the cache, an archive or the source: passed"
