# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by run.sh and test.sh: installs missing system packages, then
# configures and builds. Quiet when everything is already in place.

ILVOR_PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
    fonts-dejavu-core fonts-dejavu-extra xvfb xauth xdotool openbox qt6-qpa-plugins
    qt6-translations-l10n fontconfig
    libbenchmark-dev
    desktop-file-utils shared-mime-info libxml2-utils dpkg-dev file
    ghostscript
)

# Only ./test.sh --fuzz needs these: clang and its libFuzzer and sanitizer runtimes.
ILVOR_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

ilvor_install_packages() {
    local missing=() pkg
    for pkg in "${ILVOR_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing system packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# ilvor_build DIR [cmake options...]
ilvor_build() {
    local dir=$1
    shift
    cmake -S "$ILVOR_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)" -- --no-print-directory >/dev/null
}
