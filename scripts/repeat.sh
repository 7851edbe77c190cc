# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by test.sh: runs a built suite again and again, to find the tests
# that pass or fail by chance.

# Tests at once in a run of the Linux suite: every end-to-end suite has an
# X server of its own.
ILVOR_REPEAT_JOBS=${ILVOR_REPEAT_JOBS:-4}
ILVOR_LOAD_PIDS=()

# ilvor_busy_load: one busy loop a core at the lowest priority, so that every
# core is taken whenever a test leaves it; their ids in ILVOR_LOAD_PIDS.
ilvor_busy_load() {
    local core
    ILVOR_LOAD_PIDS=()
    for core in $(seq "$(nproc)"); do
        nice -n 19 bash -c 'while :; do :; done' &
        ILVOR_LOAD_PIDS+=("$!")
    done
}

ilvor_stop_load() {
    if [ "${#ILVOR_LOAD_PIDS[@]}" -gt 0 ]; then
        kill "${ILVOR_LOAD_PIDS[@]}" 2>/dev/null || true
        wait "${ILVOR_LOAD_PIDS[@]}" 2>/dev/null || true
    fi
    ILVOR_LOAD_PIDS=()
}

# ilvor_repeat RUNS LOAD DIR [ctest option...]: runs ctest in DIR RUNS times
# in a row (LOAD 1: under ilvor_busy_load), each run's output in
# DIR/repeat/run-N.log; prints each test that ever failed with the number of
# runs it failed in, then "repeat: RUNS runs, F failures". Returns 1 when any
# test failed. Ctrl+C stops the runs and the load.
ilvor_repeat() {
    local runs=$1 load=$2 dir=$3
    shift 3
    local logs=$dir/repeat failed_list=$dir/Testing/Temporary/LastTestsFailed.log
    local run start seconds line name total=0
    local -A failures=()
    ILVOR_LOAD_PIDS=()
    rm -rf "$logs"
    mkdir -p "$logs"
    trap 'ilvor_stop_load' EXIT
    trap 'ilvor_stop_load; echo "repeat: stopped" >&2; exit 130' INT TERM
    [ "$load" -eq 0 ] || ilvor_busy_load
    for run in $(seq "$runs"); do
        rm -f "$failed_list"
        start=$SECONDS
        local status=0
        ctest --test-dir "$dir" --output-on-failure "$@" >"$logs/run-$run.log" 2>&1 || status=$?
        seconds=$((SECONDS - start))
        local names=()
        if [ -f "$failed_list" ]; then
            # Lines "NUMBER:NAME".
            while IFS= read -r line; do
                name=${line#*:}
                [ -n "$name" ] || continue
                names+=("$name")
                failures[$name]=$((${failures[$name]:-0} + 1))
            done <"$failed_list"
        elif [ "$status" -ne 0 ]; then
            # ctest itself failed (no build, no tests): as a failure of the run.
            names+=("(ctest exited $status)")
            failures["(ctest exited $status)"]=$((${failures["(ctest exited $status)"]:-0} + 1))
        fi
        total=$((total + ${#names[@]}))
        if [ "${#names[@]}" -eq 0 ]; then
            echo "repeat: run $run of $runs passed in $seconds s"
        else
            echo "repeat: run $run of $runs failed in $seconds s: ${names[*]} (log: $logs/run-$run.log)"
        fi
    done
    ilvor_stop_load
    trap - EXIT INT TERM
    for name in "${!failures[@]}"; do
        echo "repeat: $name failed in ${failures[$name]} of $runs runs"
    done | sort
    echo "repeat: $runs runs, $total failures"
    [ "$total" -eq 0 ]
}
