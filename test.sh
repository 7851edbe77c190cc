#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the build needs, builds and runs the whole test suite.
#   ./test.sh             Release build in build/
#   ./test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer in build-sanitize/
#   ./test.sh --fuzz SECONDS  builds the fuzz targets with clang in build-fuzz/ and
#                         runs them that long from the seeds in fuzz/corpus/
#   ./test.sh --arm64     cross-builds the Qt-free core for 64-bit ARM in build-arm64/
#                         and runs its scale cases under qemu-user
#   ./test.sh --windows   builds Qt for Windows once into a cache (scripts/windows.sh),
#                         cross-builds the Qt-free core for 64-bit Windows in
#                         build-windows/ and runs its scale cases under Wine
set -euo pipefail
ILVOR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$ILVOR_ROOT/scripts/setup.sh"

mode=${1:-}
case "$mode" in
    "")
        ilvor_install_packages
        ilvor_build "$ILVOR_ROOT/build"
        ctest --test-dir "$ILVOR_ROOT/build" --output-on-failure --timeout 300
        ;;
    --sanitize)
        ilvor_install_packages
        ilvor_build "$ILVOR_ROOT/build-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DILVOR_SANITIZE=ON
        export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
        export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
        export LSAN_OPTIONS=suppressions=$ILVOR_ROOT/scripts/lsan.supp:print_suppressions=0
        ctest --test-dir "$ILVOR_ROOT/build-sanitize" --output-on-failure --timeout 600
        ;;
    --fuzz)
        seconds=${2:-}
        if ! [[ $seconds =~ ^[0-9]+$ ]]; then
            echo "usage: $0 --fuzz SECONDS" >&2
            exit 2
        fi
        ilvor_install_fuzz_packages
        dir=$ILVOR_ROOT/build-fuzz
        cmake -S "$ILVOR_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_CXX_COMPILER=clang++ -DILVOR_FUZZ=ON >/dev/null
        cmake --build "$dir" -j2 --target seriesfile_fuzz -- --no-print-directory >/dev/null
        # New inputs go to the first folder, so the seeds in the repo stay as they are.
        mkdir -p "$dir/corpus"
        log=$dir/fuzz.log
        if ! "$dir/bin/seriesfile_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=25 \
                -print_final_stats=1 -artifact_prefix="$dir/" "$dir/corpus" "$ILVOR_ROOT/fuzz/corpus" \
                >"$log" 2>&1; then
            tail -n 40 "$log"
            echo "fuzz: FAILED (full log: $log; the input is the crash-* or timeout-* file in $dir)" >&2
            exit 1
        fi
        executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
        echo "fuzz: seriesfile_fuzz ran $seconds s clean: $executions executions, $rate exec/s"
        ;;
    --arm64)
        ilvor_install_packages "${ILVOR_ARM64_PACKAGES[@]}"
        dir=$ILVOR_ROOT/build-arm64
        cmake -S "$ILVOR_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DILVOR_CORE_ONLY=ON \
            -DCMAKE_TOOLCHAIN_FILE="$ILVOR_ROOT/cmake/aarch64-linux-gnu.cmake" >/dev/null
        cmake --build "$dir" -j2 -- --no-print-directory >/dev/null
        ctest --test-dir "$dir" --output-on-failure --timeout 300
        ;;
    --windows)
        source "$ILVOR_ROOT/scripts/windows.sh"
        ilvor_install_packages "${ILVOR_WINDOWS_PACKAGES[@]}"
        qt=$(ilvor_windows_qt)
        echo "Qt for Windows: $qt"
        dir=$ILVOR_ROOT/build-windows
        cmake -S "$ILVOR_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DILVOR_CORE_ONLY=ON \
            -DCMAKE_TOOLCHAIN_FILE="$ILVOR_WINDOWS_TOOLCHAIN" >/dev/null
        cmake --build "$dir" -j2 -- --no-print-directory >/dev/null
        ilvor_windows_runtime "$dir/bin"
        trap ilvor_windows_stop EXIT
        ilvor_windows_prefix "$dir/wine"
        ctest --test-dir "$dir" --output-on-failure --timeout 300
        ;;
    *)
        echo "usage: $0 [--sanitize | --fuzz SECONDS | --arm64 | --windows]" >&2
        exit 2
        ;;
esac
