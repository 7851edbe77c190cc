#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's benchmarks under Wine, in the build's own Wine prefix,
# on an Xvfb display with openbox managing its windows (without a window
# manager every Wine program ends 2 s late): start to the first painted chart
# beside a minimal Qt main window, and ilvor.com --export beside the least Qt
# program that writes such a PNG. Each prints the spread of its interleaved
# pairs' ratios. Run after a Windows build (./test.sh --windows, or the
# commands in bench/README-wine.md); not part of the test suite.
#
#   bench/wine_bench.sh [PAIRS [BUILD]]    default 20 pairs (at most 1000), build-windows
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
pairs=${1:-20}
build=$(realpath -m "${2:-$root/build-windows}")
if ! [[ $pairs =~ ^[1-9][0-9]{0,2}$|^1000$ ]]; then
    echo "usage: $0 [PAIRS [BUILD]]" >&2
    exit 2
fi
for program in wine_startup.exe wine_export.exe wine_minimal_png.exe ilvor.com; do
    if ! [ -f "$build/bin/$program" ]; then
        echo "$build/bin/$program is missing: build the Windows build first (bench/README-wine.md)" >&2
        exit 1
    fi
done

export ILVOR_ROOT=$root
source "$root/scripts/windows.sh"
ilvor_windows_prefix "$build/wine"
trap ilvor_windows_stop EXIT
echo "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
bash "$root/tests/endtoend/with_x_server.sh" 1280x1024 \
    bash "$root/tests/endtoend/with_window_manager.sh" \
    bash -c '
        wine "$1/bin/wine_startup.exe" "$2" && wine "$1/bin/wine_export.exe" "$2"
        status=$?
        # The prefix'"'"'s programs (its desktop process among them) end while
        # their display is still there.
        wineserver -k 2>/dev/null
        exit $status' bench "$build" "$pairs"
