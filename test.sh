#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the build needs, builds and runs the whole test suite.
#   ./test.sh             Release build in build/
#   ./test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer in build-sanitize/
#   ./test.sh --fuzz SECONDS  builds the fuzz targets with clang in build-fuzz/ and
#                         runs them, two at a time, that long in all, from the
#                         seeds in fuzz/corpus/ and fuzz/corpus-filepath/
#   ./test.sh --arm64     cross-builds the Qt-free core for 64-bit ARM in build-arm64/
#                         and runs its scale cases under qemu-user
#   ./test.sh --windows   takes Qt for Windows from its cache, else from the archive
#                         in ILVOR_WINDOWS_QT_ARCHIVES, else builds it once into the
#                         cache (scripts/windows.sh),
#                         cross-builds the program and its tests for 64-bit Windows
#                         in build-windows/ and runs them under Wine, in a Wine
#                         prefix of the build's own, on an X display of their own
#   ./test.sh --repeat N [--load]
#                         builds as ./test.sh does, then runs the suite N times
#                         in a row (with --load, beside a busy loop on every
#                         core); names each test that ever failed with the
#                         number of runs it failed in, and fails if one did
#   ./test.sh --windows --repeat N [--load]   the same for the Windows suite
set -euo pipefail
ILVOR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$ILVOR_ROOT/scripts/setup.sh"
source "$ILVOR_ROOT/scripts/repeat.sh"

mode=${1:-}
# --repeat N [--load], after the mode or as the mode: how often, and whether
# under load.
repeat=0 load=0
repeat_options() {
    while [ "$#" -gt 0 ]; do
        case "$1" in
            --repeat)
                repeat=${2:-}
                [[ $repeat =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [--windows] --repeat N [--load]" >&2; exit 2; }
                shift 2
                ;;
            --load) load=1; shift ;;
            *) echo "usage: $0 [--windows] --repeat N [--load]" >&2; exit 2 ;;
        esac
    done
    if [ "$load" -eq 1 ] && [ "$repeat" -eq 0 ]; then
        echo "usage: $0 [--windows] --repeat N [--load]" >&2
        exit 2
    fi
}
case "$mode" in
    --repeat) repeat_options "$@"; mode=repeat ;;
    --windows) shift; repeat_options "$@" ;;
esac
case "$mode" in
    "")
        ilvor_install_packages
        ilvor_build "$ILVOR_ROOT/build"
        ctest --test-dir "$ILVOR_ROOT/build" --output-on-failure --timeout 300
        ;;
    repeat)
        ilvor_install_packages
        ilvor_build "$ILVOR_ROOT/build"
        trap ilvor_stop_load EXIT
        ilvor_repeat "$repeat" "$load" "$ILVOR_ROOT/build" --timeout 300 -j "$ILVOR_REPEAT_JOBS"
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
        targets=(seriesfile_read_fuzz seriesfile_files_fuzz filepath_fuzz)
        cmake -S "$ILVOR_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_CXX_COMPILER=clang++ -DILVOR_FUZZ=ON >/dev/null
        cmake --build "$dir" -j2 --target "${targets[@]}" -- --no-print-directory >/dev/null
        # Two at a time, one a core: the fast reader for the whole time; beside it
        # the files target for two thirds, then file names, whose code is small,
        # for the rest. Each gets a second at least: -max_total_time=0 would not stop.
        files_s=$((seconds * 2 / 3))
        [ "$files_s" -gt 0 ] || files_s=1
        names_s=$((seconds - files_s))
        [ "$names_s" -gt 0 ] || names_s=1
        declare -A shares=([seriesfile_read_fuzz]=$((seconds > 0 ? seconds : 1))
            [seriesfile_files_fuzz]=$files_s [filepath_fuzz]=$names_s)
        # New inputs go to the first folder, so the seeds in the repo stay as they
        # are; the files target starts from what the reader found before as well.
        declare -A corpora=(
            [seriesfile_read_fuzz]="$dir/corpus-read $ILVOR_ROOT/fuzz/corpus"
            [seriesfile_files_fuzz]="$dir/corpus-files $dir/corpus-read $ILVOR_ROOT/fuzz/corpus"
            [filepath_fuzz]="$dir/corpus-filepath $ILVOR_ROOT/fuzz/corpus-filepath"
        )
        # The sanitizers' work at each allocation is much of an input's time: a
        # small quarantine, which -purge_allocator_interval=-1 leaves mapped (no
        # page faults on refilling it), and shorter allocation stacks.
        export ASAN_OPTIONS=quarantine_size_mb=16:malloc_context_size=10
        fuzz_target() {
            local target=$1 folders
            read -ra folders <<<"${corpora[$target]}"
            mkdir -p "${folders[0]}"
            "$dir/bin/$target" -max_total_time="${shares[$target]}" -max_len=4096 -timeout=25 \
                -purge_allocator_interval=-1 -print_final_stats=1 -artifact_prefix="$dir/$target-" \
                "${folders[@]}" >"$dir/$target.log" 2>&1
        }
        rm -f "$dir"/*.failed
        fuzz_target seriesfile_read_fuzz || touch "$dir/seriesfile_read_fuzz.failed" &
        { fuzz_target seriesfile_files_fuzz || touch "$dir/seriesfile_files_fuzz.failed"
            fuzz_target filepath_fuzz || touch "$dir/filepath_fuzz.failed"; } &
        wait
        summary=() total=0 failed=0
        for target in "${targets[@]}"; do
            log=$dir/$target.log
            if [ -e "$dir/$target.failed" ]; then
                tail -n 40 "$log"
                echo "fuzz: $target FAILED (full log: $log; the input is the $target-crash-* or -timeout-* file in $dir)" >&2
                failed=1
                continue
            fi
            executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
            rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
            summary+=("$target ${shares[$target]} s: $executions executions, $rate exec/s")
            total=$((total + executions))
        done
        [ "$failed" -eq 0 ] || exit 1
        printf -v joined '%s; ' "${summary[@]}"
        echo "fuzz: ran $seconds s clean, $total executions in all: ${joined%; }"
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
        # It says where its Qt came from: the cache, an archive, or the source.
        qt=$(ilvor_windows_qt)
        # The end-to-end suites are Linux programs that drive the Windows
        # program from outside Wine: only they come from the Linux build.
        cmake -S "$ILVOR_ROOT" -B "$ILVOR_ROOT/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
        cmake --build "$ILVOR_ROOT/build" --parallel "$ILVOR_WINDOWS_JOBS" \
            --target test_endtoend test_recovery_endtoend test_keptbetweenruns_endtoend -- --no-print-directory >/dev/null
        dir=$ILVOR_ROOT/build-windows
        cmake -S "$ILVOR_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$ILVOR_WINDOWS_TOOLCHAIN" \
            -DILVOR_WINDOWS_QT_DIR="$qt" -DCMAKE_PREFIX_PATH="$qt" \
            -DILVOR_LINUX_BUILD="$ILVOR_ROOT/build" >/dev/null
        nice cmake --build "$dir" --parallel "$ILVOR_WINDOWS_JOBS" >/dev/null
        # The installer and the portable .zip, which the installer's test installs.
        start=$SECONDS
        if ! (cd "$dir" && nice cpack -G "NSIS;ZIP") >"$dir/cpack.log" 2>&1; then
            tail -n 30 "$dir/cpack.log" >&2
            echo "cpack could not make the installer (log: $dir/cpack.log)" >&2
            exit 1
        fi
        echo "Installer and portable .zip made in $((SECONDS - start)) s"
        trap 'ilvor_stop_load; ilvor_windows_stop' EXIT
        ilvor_windows_prefix "$dir/wine"
        # The window programs need an X display for Wine's windows, and a
        # window manager, without which every program exits 2 s late.
        if [ "$repeat" -eq 0 ]; then
            bash "$ILVOR_ROOT/tests/endtoend/with_x_server.sh" 1280x1024 \
                bash "$ILVOR_ROOT/tests/endtoend/with_window_manager.sh" \
                ctest --test-dir "$dir" --output-on-failure --timeout 300
        else
            # On the display's side the functions are sourced afresh: the
            # scripts between pass on no exported function.
            bash "$ILVOR_ROOT/tests/endtoend/with_x_server.sh" 1280x1024 \
                bash "$ILVOR_ROOT/tests/endtoend/with_window_manager.sh" \
                bash -c 'source "$1" && shift && ilvor_repeat "$@"' repeat "$ILVOR_ROOT/scripts/repeat.sh" \
                "$repeat" "$load" "$dir" --timeout 300
        fi
        ;;
    *)
        echo "usage: $0 [--sanitize | --fuzz SECONDS | --arm64 | --windows | --repeat N [--load]]" >&2
        exit 2
        ;;
esac
