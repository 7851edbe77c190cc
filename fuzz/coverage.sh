#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Line coverage of seriesfile/ by the fuzz corpus, with clang's source-based
# coverage. Each target's inputs (the seeds and whatever ./test.sh --fuzz kept
# in build-fuzz/) are merged with -merge=1 into a fresh folder, the merged
# inputs run once through the targets built for coverage in
# build-fuzz-coverage/, and llvm-cov of the same LLVM as clang reports.
#   fuzz/coverage.sh          the report for seriesfile/
#   fuzz/coverage.sh --lines  and the lines of SeriesFile.cpp never run
set -euo pipefail
ILVOR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$ILVOR_ROOT/scripts/setup.sh"
root=$ILVOR_ROOT
fuzz=$root/build-fuzz
out=$root/build-fuzz-coverage
ilvor_install_fuzz_packages
# llvm-cov and llvm-profdata of the LLVM that clang belongs to.
major=$(clang -dumpversion | cut -d. -f1)
ilvor_install_packages "llvm-$major"
profdata=llvm-profdata-$major
cov=llvm-cov-$major

targets=(seriesfile_read_fuzz seriesfile_files_fuzz filepath_fuzz)
declare -A inputs=(
    [seriesfile_read_fuzz]="$fuzz/corpus-read $root/fuzz/corpus"
    [seriesfile_files_fuzz]="$fuzz/corpus-files $fuzz/corpus-read $root/fuzz/corpus"
    [filepath_fuzz]="$fuzz/corpus-filepath $root/fuzz/corpus-filepath"
)

# The merge needs the fuzzing build's feedback; the run needs the coverage build.
cmake -S "$root" -B "$fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DILVOR_FUZZ=ON >/dev/null
cmake --build "$fuzz" -j2 --target "${targets[@]}" -- --no-print-directory >/dev/null
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DILVOR_FUZZ=ON -DILVOR_FUZZ_COVERAGE=ON >/dev/null
cmake --build "$out" -j2 --target "${targets[@]}" -- --no-print-directory >/dev/null

rm -f "$out"/*.profraw
objects=()
for target in "${targets[@]}"; do
    merged=$out/merged-$target
    rm -rf "$merged"
    mkdir -p "$merged"
    folders=()
    for folder in ${inputs[$target]}; do
        [ -d "$folder" ] && folders+=("$folder")
    done
    ASAN_OPTIONS=quarantine_size_mb=16 "$fuzz/bin/$target" -merge=1 -max_len=4096 "$merged" "${folders[@]}" \
        >"$out/merge-$target.log" 2>&1
    echo "$target: $(find "$merged" -type f | wc -l) inputs after the merge"
    LLVM_PROFILE_FILE=$out/$target.profraw "$out/bin/$target" -runs=0 -max_len=4096 "$merged" \
        >"$out/run-$target.log" 2>&1
    if [ ${#objects[@]} -eq 0 ]; then objects=("$out/bin/$target"); else objects+=(-object "$out/bin/$target"); fi
done
"$profdata" merge -sparse "$out"/*.profraw -o "$out/fuzz.profdata"
"$cov" report "${objects[@]}" -instr-profile="$out/fuzz.profdata" "$root/seriesfile"
if [ "${1:-}" = --lines ]; then
    "$cov" show "${objects[@]}" -instr-profile="$out/fuzz.profdata" "$root/seriesfile/SeriesFile.cpp" | grep -E '^ +[0-9]+\| +0\|' || true
fi
