# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by run.sh and test.sh: installs missing system packages, then
# configures and builds. Quiet when everything is already in place.

ILVOR_PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libgl-dev zlib1g-dev
    # A window asked for from another window of the program is activated through X11 itself.
    libxcb1-dev
    fonts-dejavu-core fonts-dejavu-extra xvfb xauth xdotool x11-utils openbox qt6-qpa-plugins
    qt6-translations-l10n fontconfig
    # Qt Linguist's lupdate and lrelease: the translations, for the Windows build too.
    qt6-l10n-tools
    libbenchmark-dev
    desktop-file-utils shared-mime-info libxml2-utils w3c-sgml-lib librsvg2-bin dpkg-dev file appstream lintian
    ghostscript poppler-utils
    # The test of the Windows build's Qt archives packs and unpacks them.
    xz-utils
    # The accessibility tree read as a screen reader reads it, with the keyboard layouts.
    at-spi2-core dbus-daemon gir1.2-atspi-2.0 python3-gi x11-xkb-utils
)

# Only ./test.sh --fuzz needs clang, and the libFuzzer and sanitizer runtimes of
# its own version, which ilvor_install_fuzz_packages adds once clang is there.
ILVOR_FUZZ_PACKAGES=(clang)

# Only ./test.sh --arm64: the cross compiler and the emulator that runs its programs.
ILVOR_ARM64_PACKAGES=(g++-aarch64-linux-gnu qemu-user)

# ilvor_install_packages [extra packages...]: the build's packages and the extra
# ones, through apt-get as root or with sudo.
ilvor_install_packages() {
    local missing=() pkg
    if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
        echo "No dpkg and apt-get here: install the equivalents of these Debian packages yourself:" >&2
        echo "  ${ILVOR_PACKAGES[*]} $*" >&2
        return 1
    fi
    for pkg in "${ILVOR_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "These packages are missing: ${missing[*]}" >&2
            echo "Install them as root (apt-get install ${missing[*]}), or install sudo, then run this again." >&2
            return 1
        fi
        as_root=(sudo)
    fi
    echo "Installing system packages: ${missing[*]}"
    if ! "${as_root[@]}" apt-get update -qq ||
        ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
        echo "Could not install: ${missing[*]} (apt-get install ${missing[*]} as root does it)" >&2
        return 1
    fi
}

# clang, then the runtime package of the clang version that came with it.
ilvor_install_fuzz_packages() {
    ilvor_install_packages "${ILVOR_FUZZ_PACKAGES[@]}" || return 1
    local major
    major=$(clang -dumpversion | cut -d. -f1)
    if ! [[ $major =~ ^[0-9]+$ ]]; then
        echo "Cannot tell the version of clang ($(command -v clang))" >&2
        return 1
    fi
    ilvor_install_packages "libclang-rt-$major-dev"
}

# ilvor_build DIR [cmake options...]
ilvor_build() {
    local dir=$1
    shift
    cmake -S "$ILVOR_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)" -- --no-print-directory >/dev/null
}
