# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by test.sh after setup.sh, for ./test.sh --windows: the MinGW-w64
# cross compilers and Wine, a Qt for Windows built once from Debian's own
# qt6-base source and kept in a cache outside the clone, and a Wine prefix
# of the build's own.

# The cross compilers of the POSIX-threads variant, Wine and its Tahoma, NSIS
# for the installer, icoutils for the programs' icon (and the installer's test,
# which reads it back), unzip for that test to unpack the portable .zip,
# dpkg-source to unpack the Qt source and apply its patches, Ninja for Qt's
# build, Xvfb for window programs under Wine. wine64 has only the loader in
# /usr/lib/wine; the wine package adds the wine and wineserver commands.
ILVOR_WINDOWS_PACKAGES=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev
    wine64 wine fonts-wine nsis icoutils unzip dpkg-dev ninja-build xvfb xauth
)
ILVOR_WINDOWS_TRIPLE=x86_64-w64-mingw32
ILVOR_WINDOWS_CXX=$ILVOR_WINDOWS_TRIPLE-g++-posix
ILVOR_WINDOWS_TOOLCHAIN=$ILVOR_ROOT/cmake/$ILVOR_WINDOWS_TRIPLE.cmake
ILVOR_WINDOWS_QT_OPTIONS=$ILVOR_ROOT/scripts/windows/qtbase.options
# Patches applied, in name order, after Debian's own (none needed so far).
ILVOR_WINDOWS_QT_PATCHES=$ILVOR_ROOT/scripts/windows/patches
# Where the Qt builds are kept: ILVOR_WINDOWS_QT_CACHE names another folder.
# (made absolute: Qt's install prefix is one).
ILVOR_WINDOWS_CACHE=$(realpath -m "${ILVOR_WINDOWS_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ilvor}")

# Build jobs for Qt and the programs: every core, unless ILVOR_WINDOWS_JOBS says
# fewer (on a machine shared with other builds).
ILVOR_WINDOWS_JOBS=${ILVOR_WINDOWS_JOBS:-$(nproc)}

# The source of the installed qt6-base-dev, whose host tools (moc, rcc, uic)
# build the Qt for Windows and must be of its very version.
ilvor_windows_qt_version() {
    dpkg-query -W -f='${source:Version}' qt6-base-dev
}

# ilvor_windows_deb_src: the system's apt sources (deb822 files in
# sources.list.d and the one-line sources.list) as deb-src entries, on
# standard output in deb822 form. URIs, suites, components and Signed-By stay
# as they are, so the Release files are checked against the same keys.
ilvor_windows_deb_src() {
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -r "$file" ] || continue
        # One paragraph an entry; comments dropped, disabled entries skipped,
        # every other field (a multi-line Signed-By key included) kept.
        awk '
            function flush() {
                if (n && types ~ /(^|[ \t])deb([ \t]|$)/ && enabled !~ /^[ \t]*no[ \t]*$/) {
                    print "Types: deb-src"
                    for (i = 1; i <= n; i++) print body[i]
                    print ""
                }
                n = 0; types = ""; enabled = ""
            }
            /^#/ { next }
            /^[ \t]*$/ { flush(); next }
            /^Types:/ { types = substr($0, 7); next }
            /^Enabled:/ { enabled = substr($0, 9); next }
            { body[++n] = $0 }
            END { flush() }
        ' "$file"
    done
    [ -r /etc/apt/sources.list ] || return 0
    # deb [options] URI suite components...
    awk '
        $1 != "deb" { next }
        {
            opts = ""; i = 2
            if ($2 ~ /^\[/) {
                opts = $2; sub(/^\[/, "", opts)
                while (opts !~ /\]$/ && i < NF) { i++; opts = opts " " $i }
                sub(/\]$/, "", opts); i++
            }
            print "Types: deb-src"
            print "URIs: " $(i)
            print "Suites: " $(i + 1)
            comps = ""
            for (j = i + 2; j <= NF; j++) comps = comps (comps ? " " : "") $j
            if (comps != "") print "Components: " comps
            m = split(opts, o, /[ \t]+/)
            for (j = 1; j <= m; j++) {
                if (o[j] ~ /^signed-by=/) { sub(/^signed-by=/, "", o[j]); print "Signed-By: " o[j] }
                else if (o[j] ~ /^trusted=/) { sub(/^trusted=/, "", o[j]); print "Trusted: " o[j] }
            }
            print ""
        }
    ' /etc/apt/sources.list
}

# ilvor_windows_fetch_qt_source DIR: Debian's qt6-base source of the installed
# version, unpacked into DIR/qtbase with Debian's patches applied. apt runs
# with sources, lists and caches of its own under DIR, so the system's apt
# state is neither read for sources nor changed, and no root is needed.
ilvor_windows_fetch_qt_source() {
    local dir=$1 version apt
    version=$(ilvor_windows_qt_version) || return 1
    apt=$dir/apt
    mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial" "$dir/download" || return 1
    : >"$apt/sources.list"
    ilvor_windows_deb_src >"$apt/sources.list.d/system.sources" || return 1
    if ! [ -s "$apt/sources.list.d/system.sources" ]; then
        echo "No deb entries in /etc/apt/sources.list.d/*.sources or /etc/apt/sources.list to take the Qt source from" >&2
        return 1
    fi
    local opts=(
        -o "Dir::Etc::SourceList=$apt/sources.list"
        -o "Dir::Etc::SourceParts=$apt/sources.list.d"
        -o "Dir::State::Lists=$apt/lists"
        -o "Dir::Cache=$apt/cache"
    )
    # As root apt downloads as _apt, which cannot enter a user's cache folder.
    [ "$(id -u)" -eq 0 ] && opts+=(-o "APT::Sandbox::User=root")
    if ! apt-get "${opts[@]}" -qq update >"$dir/apt.log" 2>&1 ||
        ! (cd "$dir/download" && apt-get "${opts[@]}" -qq --download-only source "qt6-base=$version") >>"$dir/apt.log" 2>&1; then
        cat "$dir/apt.log" >&2
        echo "Could not download the source of qt6-base $version (log: $dir/apt.log)" >&2
        return 1
    fi
    rm -rf "$dir/qtbase"
    local dsc
    dsc=$(ls "$dir/download"/qt6-base_*.dsc) || return 1
    # dpkg-source checks the tarballs against the .dsc, whose hashes apt has
    # checked against the signed Release file.
    if ! dpkg-source -x "$dsc" "$dir/qtbase" >>"$dir/apt.log" 2>&1; then
        cat "$dir/apt.log" >&2
        return 1
    fi
    local patch
    for patch in "$ILVOR_WINDOWS_QT_PATCHES"/*.patch; do
        [ -e "$patch" ] || continue
        patch -d "$dir/qtbase" -p1 --forward --quiet <"$patch" || return 1
    done
}

# The configure options without comments and blank lines, one a line.
ilvor_windows_qt_options() {
    sed -e 's/#.*//' -e 's/[[:space:]]*$//' -e '/^$/d' "$ILVOR_WINDOWS_QT_OPTIONS"
}

# What a Qt for Windows is built from; its hash names the cache folder.
ilvor_windows_qt_key() {
    echo "qt6-base source: $(ilvor_windows_qt_version)"
    # The compilers the toolchain file names; its other settings (the emulator,
    # where find_package looks) do not change what Qt's build makes.
    dpkg-query -W -f='${Package} ${Version}\n' gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    echo "mingw-w64 runtime: $(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)"
    sed -n 's/^set(\(CMAKE_[A-Z]*_COMPILER .*\))$/\1/p' "$ILVOR_WINDOWS_TOOLCHAIN"
    echo "options:"
    ilvor_windows_qt_options
    local patch
    for patch in "$ILVOR_WINDOWS_QT_PATCHES"/*.patch; do
        [ -e "$patch" ] || continue
        echo "patch $(basename "$patch"): $(sha256sum <"$patch" | cut -d' ' -f1)"
    done
}

# The cache folder's name for the current key: qt-VERSION-HASH.
ilvor_windows_qt_name() {
    local version hash
    version=$(ilvor_windows_qt_version) || return 1
    hash=$(ilvor_windows_qt_key | sha256sum | cut -c1-16)
    echo "qt-$(echo "$version" | tr -c 'A-Za-z0-9.+\n-' '_')-$hash"
}

# ilvor_windows_qt: prints the folder of the Qt for Windows, and on standard
# error one line saying where it came from: the cache; else, when the folder
# ILVOR_WINDOWS_QT_ARCHIVES holds NAME.tar.xz for the current key, that
# archive once checked; else a build from the source. Both go to a temporary
# folder renamed when complete, so a broken build or a half-unpacked archive
# is never taken for a cached Qt.
ilvor_windows_qt() {
    local name qt
    name=$(ilvor_windows_qt_name) || return 1
    qt=$ILVOR_WINDOWS_CACHE/$name
    if [ -f "$qt/lib/cmake/Qt6/Qt6Config.cmake" ]; then
        echo "Qt for Windows from the cache: $qt" >&2
        echo "$qt"
        return 0
    fi
    mkdir -p "$ILVOR_WINDOWS_CACHE" || return 1
    # Two runs at once unpack or build it once: the second waits for the first.
    local lock
    exec {lock}>"$ILVOR_WINDOWS_CACHE/$name.lock" || return 1
    if ! flock -n "$lock"; then
        echo "Waiting for another run that makes this Qt ($ILVOR_WINDOWS_CACHE/$name.work/build.log)" >&2
        flock "$lock"
    fi
    if [ -f "$qt/lib/cmake/Qt6/Qt6Config.cmake" ]; then
        exec {lock}>&-
        echo "Qt for Windows from the cache: $qt" >&2
        echo "$qt"
        return 0
    fi
    if [ -n "${ILVOR_WINDOWS_QT_ARCHIVES:-}" ] && [ -e "$ILVOR_WINDOWS_QT_ARCHIVES/$name.tar.xz" ] &&
        ilvor_windows_qt_unpack "$ILVOR_WINDOWS_QT_ARCHIVES" "$name"; then
        exec {lock}>&-
        rm -f "$ILVOR_WINDOWS_CACHE/$name.lock"
        echo "Qt for Windows from the archive $name.tar.xz ($ILVOR_WINDOWS_QT_ARCHIVES), unpacked into $qt" >&2
        echo "$qt"
        return 0
    fi
    if [ -n "${ILVOR_WINDOWS_QT_ARCHIVES:-}" ] && ! [ -e "$ILVOR_WINDOWS_QT_ARCHIVES/$name.tar.xz" ]; then
        echo "No Qt archive of this run's key ($name.tar.xz) in $ILVOR_WINDOWS_QT_ARCHIVES" >&2
    fi
    local work=$ILVOR_WINDOWS_CACHE/$name.work
    echo "Building Qt $(ilvor_windows_qt_version) for Windows into $qt (once; log: $work/build.log)" >&2
    local start=$SECONDS
    if ! ilvor_windows_build_qt "$work" "$qt"; then
        exec {lock}>&-
        return 1
    fi
    echo "Qt for Windows built from the source in $(((SECONDS - start) / 60)) min $(((SECONDS - start) % 60)) s," \
        "$(du -sh "$qt" | cut -f1) installed: $qt" >&2
    rm -rf "$work"
    exec {lock}>&-
    rm -f "$ILVOR_WINDOWS_CACHE/$name.lock"
    echo "$qt"
}

# ilvor_windows_qt_unpack FOLDER NAME: FOLDER/NAME.tar.xz into the cache as
# NAME, once its SHA-256 matches FOLDER/NAME.tar.xz.sha256 and the key it was
# built with is the current one. A refused archive is said, naming it, and
# nothing of it is left in the cache. Called with the cache's lock held.
ilvor_windows_qt_unpack() {
    local folder=$1 name=$2
    local file=$name.tar.xz
    local archive=$folder/$file unpack=$ILVOR_WINDOWS_CACHE/$name.unpack
    # refuse REASON: says so, and leaves nothing of the archive in the cache.
    refuse() {
        echo "Refusing the Qt archive $archive, building Qt from the source instead: $*" >&2
        rm -rf "$unpack"
    }
    # The checksum file names the bare archive, and nothing else: a line for
    # another file would check that one instead.
    [ -f "$archive.sha256" ] || { refuse "there is no $file.sha256 beside it"; return 1; }
    if ! awk -v file="$file" 'NR == 1 && $1 ~ /^[0-9a-f]+$/ && length($1) == 64 && substr($0, 65) == "  " file { ok = 1 }
            END { exit !(ok && NR == 1) }' "$archive.sha256"; then
        refuse "$file.sha256 is not one sha256sum line naming $file"
        return 1
    fi
    if ! (cd "$folder" && sha256sum -c --strict --status "$file.sha256"); then
        refuse "its SHA-256 is not the one in $file.sha256 (damaged or changed)"
        return 1
    fi
    local out
    rm -rf "$unpack"
    mkdir "$unpack" || { refuse "cannot make $unpack"; return 1; }
    if ! out=$(tar -xJf "$archive" -C "$unpack" --no-same-owner --no-same-permissions 2>&1); then
        refuse "it does not unpack: $out"
        return 1
    fi
    # One folder of the archive's own name at its top, holding a Qt.
    if [ "$(ls -A "$unpack")" != "$name" ] || ! [ -d "$unpack/$name" ]; then
        refuse "its top holds $(ls -A "$unpack" | tr '\n' ' '), not the one folder $name"
        return 1
    fi
    if ! [ -f "$unpack/$name/lib/cmake/Qt6/Qt6Config.cmake" ] || ! [ -f "$unpack/$name/ilvor-build-key.txt" ]; then
        refuse "$name in it holds no lib/cmake/Qt6/Qt6Config.cmake and ilvor-build-key.txt"
        return 1
    fi
    local difference
    if ! difference=$(diff -u --label "the archive's ilvor-build-key.txt" --label "this run's key" \
            "$unpack/$name/ilvor-build-key.txt" <(ilvor_windows_qt_key)); then
        refuse "it was built with another key:"$'\n'"$difference"
        return 1
    fi
    mv "$unpack/$name" "$ILVOR_WINDOWS_CACHE/$name" || { refuse "cannot move it into the cache"; return 1; }
    rmdir "$unpack"
}

# ilvor_windows_build_qt WORK PREFIX: fetch, configure, build, install.
ilvor_windows_build_qt() {
    local work=$1 qt=$2 options
    mkdir -p "$work" || return 1
    if ! [ -f "$work/qtbase/.ilvor-unpacked" ]; then
        ilvor_windows_fetch_qt_source "$work" || return 1
        touch "$work/qtbase/.ilvor-unpacked"
    fi
    mapfile -t options < <(ilvor_windows_qt_options)
    local log=$work/build.log
    # The host tools of the installed qt6-base-dev (moc, rcc, uic, and
    # qtpaths' data) stand in for Qt's own, which would not run here.
    if ! nice -n 10 cmake -S "$work/qtbase" -B "$work/build" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$ILVOR_WINDOWS_TOOLCHAIN" \
            -DCMAKE_INSTALL_PREFIX="$qt" \
            -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
            "${options[@]}" >"$log" 2>&1 ||
        ! nice -n 10 cmake --build "$work/build" --parallel "$ILVOR_WINDOWS_JOBS" >>"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "The Qt for Windows did not build (log: $log)" >&2
        return 1
    fi
    rm -rf "$qt.tmp"
    if ! cmake --install "$work/build" --prefix "$qt.tmp" >>"$log" 2>&1; then
        tail -n 20 "$log" >&2
        echo "The Qt for Windows did not install (log: $log)" >&2
        return 1
    fi
    ilvor_windows_qt_key >"$qt.tmp/ilvor-build-key.txt"
    cp "$work/download"/qt6-base_*.dsc "$qt.tmp/" || return 1
    mv "$qt.tmp" "$qt"
}

# ilvor_windows_prefix DIR: a Wine prefix of the build's own in DIR, made on
# first use, with Wine's Tahoma (Qt's default face on Windows) in its fonts.
# Exports WINEPREFIX and the settings the programs under Wine need.
ilvor_windows_prefix() {
    export WINEPREFIX=$1
    export WINEDEBUG=-all
    # No offers to download Mono or Gecko: nothing here needs .NET or a browser.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    # Wine hands no QT_* variable to Windows programs; WINEQT_* reach them as
    # QT_*. The programs run on Qt's windows platform, on the X display the
    # run provides: offscreen on Windows knows no system font.
    # Without it QtTest writes nothing when its output is a pipe, as under ctest.
    export WINEQT_FORCE_STDERR_LOGGING=1
    if ! [ -f "$WINEPREFIX/system.reg" ]; then
        mkdir -p "$WINEPREFIX" || return 1
        if ! DISPLAY= wine wineboot --init >"$WINEPREFIX.log" 2>&1; then
            cat "$WINEPREFIX.log" >&2
            return 1
        fi
        wineserver -w
    fi
    local fonts=$WINEPREFIX/drive_c/windows/Fonts font
    mkdir -p "$fonts" || return 1
    for font in /usr/share/wine/fonts/tahoma*.ttf; do
        [ -f "$fonts/$(basename "$font")" ] || cp "$font" "$fonts/" || return 1
    done
    # The programs speak Russian, as a copy installed in Russian does, whatever
    # Wine's own language; a suite that checks English says so itself.
    wine reg add 'HKCU\Software\ilvor' /v Language /d ru /f >/dev/null 2>&1 || return 1
    # That session ended (the registry is saved as it ends): one begun without
    # the run's display would be joined by the programs, whose windows then
    # could not be made. Its desktop process keeps it going; waiting would not end it.
    wineserver -k 2>/dev/null || true
    wineserver -w
}

# Stops the prefix's own wineserver (and any program of it still running).
ilvor_windows_stop() {
    # wineserver -k fails when no server runs: that is no error here.
    if [ -n "${WINEPREFIX:-}" ]; then
        wineserver -k 2>/dev/null || true
    fi
}

# ilvor_windows_runtime DIR: copies the MinGW runtime DLLs the programs link
# against (C++ library, GCC's unwinder, the POSIX threads) into DIR.
ilvor_windows_runtime() {
    local dir=$1 dll path
    mkdir -p "$dir" || return 1
    for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
        path=$("$ILVOR_WINDOWS_CXX" -print-file-name="$dll")
        if ! [ -f "$path" ]; then
            echo "$ILVOR_WINDOWS_CXX has no $dll" >&2
            return 1
        fi
        cp -u "$path" "$dir/" || return 1
    done
}
