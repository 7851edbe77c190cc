#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the .deb into a fresh minimal Debian 12 as a user would
# (`apt install ./ilvor_VERSION_ARCH.deb`), then checks that `ilvor --export`
# there writes the same PNG, byte for byte, as the program of the build tree.
#
#   tests/packaging/fresh_install.sh BUILD_DIR
#
# Needs root (debootstrap, chroot, mount) and the debootstrap package; the
# archive is ILVOR_MIRROR (default http://deb.debian.org/debian). The minimal
# system is made once and kept as ILVOR_BASE_CACHE
# (default /var/tmp/ilvor-bookworm-minbase.tar); delete it to start afresh.
# Takes a few minutes the first time, about one after that.
set -euo pipefail

build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mirror=${ILVOR_MIRROR:-http://deb.debian.org/debian}
cache=${ILVOR_BASE_CACHE:-/var/tmp/ilvor-bookworm-minbase.tar}
series=$here/../../fuzz/corpus/readings.ilg

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ "$(id -u)" -eq 0 ] || fail "run as root: debootstrap and chroot need it"
command -v debootstrap >/dev/null || fail "debootstrap is missing: apt-get install debootstrap"

tmp=$(mktemp -d /var/tmp/ilvor-fresh.XXXXXX)
root=$tmp/root
cleanup() {
    mountpoint -q "$root/proc" && umount "$root/proc"
    rm -rf "$tmp"
}
trap cleanup EXIT

echo "Making the package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/cpack" >"$tmp/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$tmp/cpack.log")"
debs=("$tmp"/cpack/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made ${debs[*]}"
deb=${debs[0]}

mkdir "$root"
if [ -f "$cache" ]; then
    tar -C "$root" -xf "$cache"
else
    echo "Making a minimal Debian 12 (kept as $cache)"
    debootstrap --variant=minbase bookworm "$root" "$mirror" >"$tmp/debootstrap.log" 2>&1 ||
        fail "debootstrap: $(tail -n 20 "$tmp/debootstrap.log")"
    tar -C "$root" -cf "$cache.part" . && mv "$cache.part" "$cache"
fi

cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
mount -t proc proc "$root/proc"
cp "$deb" "$series" "$root/tmp/"
in_root() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"
}

echo "Installing $(basename "$deb") with apt"
in_root apt-get update -qq >"$tmp/apt.log" 2>&1 || fail "apt-get update: $(tail -n 20 "$tmp/apt.log")"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "/tmp/$(basename "$deb")" >>"$tmp/apt.log" 2>&1 ||
    fail "apt install: $(tail -n 30 "$tmp/apt.log")"

echo "Exporting the chart in the fresh system and in the build tree"
in_root ilvor --export /tmp/fresh.png /tmp/readings.ilg || fail "ilvor --export in the fresh system"
"$build/bin/ilvor" --export "$tmp/build.png" "$series" || fail "ilvor --export in the build tree"
if ! cmp "$root/tmp/fresh.png" "$tmp/build.png"; then
    cp "$root/tmp/fresh.png" /var/tmp/ilvor-fresh-install.png
    cp "$tmp/build.png" /var/tmp/ilvor-build-tree.png
    fail "the installed program draws another chart: /var/tmp/ilvor-fresh-install.png, /var/tmp/ilvor-build-tree.png"
fi
echo "fresh install: the packaged program exports the same PNG as the build tree"
