#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the build needs, builds into build/ and starts the program.
set -euo pipefail
ILVOR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$ILVOR_ROOT/scripts/setup.sh"

ilvor_install_packages
ilvor_build "$ILVOR_ROOT/build"
exec "$ILVOR_ROOT/build/bin/ilvor" "$@"
