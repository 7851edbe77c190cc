#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Packs one Qt for Windows of the cache that ./test.sh --windows fills into the
# archive another machine's run unpacks instead of building Qt:
#
#   scripts/windows-qt-pack.sh CACHE/qt-VERSION-HASH [OUTPUT_FOLDER]
#
# writes OUTPUT_FOLDER/qt-VERSION-HASH.tar.xz (the current folder by default),
# holding that one folder at its top, and qt-VERSION-HASH.tar.xz.sha256 beside
# it (sha256sum's line naming the bare file). The same folder packs into the
# same bytes on any machine: names sorted, times, owners and groups fixed,
# xz on one thread (its blocks, and so its bytes, depend on the threads).
set -euo pipefail

usage() {
    echo "usage: $0 CACHE/qt-VERSION-HASH [OUTPUT_FOLDER]" >&2
    exit 2
}
[ $# -ge 1 ] && [ $# -le 2 ] || usage
qt=$(realpath -e "$1") || usage
out=$(realpath -e "${2:-.}") || usage
name=$(basename "$qt")

if ! [[ $name =~ ^qt-.+-[0-9a-f]{16}$ ]]; then
    echo "$qt is not a cache folder: its name is not qt-VERSION-HASH" >&2
    exit 1
fi
for file in lib/cmake/Qt6/Qt6Config.cmake ilvor-build-key.txt; do
    if ! [ -f "$qt/$file" ]; then
        echo "$qt holds no $file: not a complete Qt of the cache" >&2
        exit 1
    fi
done

archive=$out/$name.tar.xz
tmp=$archive.tmp
trap 'rm -f "$tmp"' EXIT
# Numeric owners only: user names would differ between machines.
LC_ALL=C tar -C "$(dirname "$qt")" --format=gnu --sort=name --mtime=@0 \
    --owner=0 --group=0 --numeric-owner -cf - "$name" | xz -9 -T1 >"$tmp"
mv "$tmp" "$archive"
(cd "$out" && sha256sum "$name.tar.xz" >"$name.tar.xz.sha256.tmp" &&
    mv "$name.tar.xz.sha256.tmp" "$name.tar.xz.sha256")
echo "$archive ($(stat -c %s "$archive") bytes) and $name.tar.xz.sha256 beside it"
