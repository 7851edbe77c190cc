#!/usr/bin/env bash
# Installs what the build needs, builds and runs the whole test suite.
#   ./test.sh             Release build in build/
#   ./test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer in build-sanitize/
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
    *)
        echo "usage: $0 [--sanitize]" >&2
        exit 2
        ;;
esac
