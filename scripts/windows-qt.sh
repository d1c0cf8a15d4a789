#!/usr/bin/env bash
# Builds Qt for Windows from Debian's own source of qtbase, with Debian's MinGW-w64, and installs
# it where the windows preset looks (build/mingw-qt); a Qt already installed there is kept.
#
#   scripts/windows-qt.sh [PREFIX]
#
# PREFIX defaults to build/mingw-qt of this tree. The source is fetched with `apt-get source`,
# which needs a deb-src entry: one for the mirror already in use is added when there is none.
# The source stays in MORVANE_QT_WORK (default PREFIX-work) for a later run, the build tree there
# only until Qt is installed. JOBS (default: every core) builds in parallel. SQL, network and
# D-Bus, which the program does not use, are left out.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
prefix=${1:-$root/build/mingw-qt}
[[ $prefix = /* ]] || prefix=$PWD/$prefix
work=${MORVANE_QT_WORK:-$prefix-work}
jobs=${JOBS:-$(nproc)}

installed() {
    [[ -f $prefix/lib/cmake/Qt6/Qt6Config.cmake && -f $prefix/bin/Qt6Widgets.dll
        && -f $prefix/bin/Qt6PrintSupport.dll && -f $prefix/plugins/platforms/qwindows.dll ]]
}

if installed; then
    echo "Qt for Windows is installed in $prefix"
    exit 0
fi

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)

# A deb-src entry for the mirror the machine's deb entries use, as a one-line list or a
# deb822 stanza, whichever form the machine keeps its own in.
has_source_entry() {
    grep -Eqs '^[[:space:]]*deb-src[[:space:]]|^Types:.*deb-src' \
        /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources
}
add_source_entry() {
    local entry
    if entry=$(grep -Ehs '^[[:space:]]*deb[[:space:]]+[^[:space:]]*debian' \
        /etc/apt/sources.list /etc/apt/sources.list.d/*.list | head -n 1) && [[ -n $entry ]]; then
        echo "${entry/deb/deb-src}" | "${sudo[@]}" tee /etc/apt/sources.list.d/morvane-src.list
    else
        # The first stanza of the Debian deb822 file, as deb-src.
        awk 'BEGIN { RS = ""; ORS = "\n\n" } /URIs:/ && /debian/ && /Types:[^\n]*deb/ {
                sub(/Types:[^\n]*/, "Types: deb-src"); print; exit }' \
            /etc/apt/sources.list.d/*.sources \
            | "${sudo[@]}" tee /etc/apt/sources.list.d/morvane-src.sources
    fi
    "${sudo[@]}" apt-get update -qq
}

start=$SECONDS
mkdir -p "$work"
cd "$work"
# dpkg-source unpacks it into qt6-base-VERSION, with Debian's patches applied.
source_dir=$(find . -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
if [[ -z $source_dir ]]; then
    has_source_entry || add_source_entry
    apt-get source --only-source qt6-base
    source_dir=$(find . -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
fi
[[ -n $source_dir ]] || {
    echo "windows-qt.sh: no qtbase source in $work" >&2
    exit 1
}
echo "Building $source_dir for Windows into $prefix with $jobs jobs"

# A build tree of its own, so that a failed run starts over without touching the source.
rm -rf build
mkdir build
cd build
# Debian's source has neither 3rdparty/wintab (hence no tablet events) nor SQLite.
"$work/${source_dir#./}/configure" -prefix "$prefix" -release -xplatform win32-g++ -qt-host-path /usr \
    -no-sql-sqlite -nomake examples -nomake tests -opensource -confirm-license \
    -no-feature-sql -no-feature-network -no-feature-dbus \
    -- -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DFEATURE_tabletevent=OFF \
    >configure.log 2>&1 || {
    tail -n 40 configure.log >&2
    exit 1
}
cmake --build . --parallel "$jobs" >build.log 2>&1 || {
    grep -E 'error|FAILED' build.log | head -n 40 >&2
    exit 1
}
cmake --install . >install.log 2>&1
installed || {
    echo "windows-qt.sh: the install in $prefix is incomplete (see $PWD/install.log)" >&2
    exit 1
}
# The build tree (about 2 GB) is of no use once installed: a later run starts a fresh one.
cd "$work"
rm -rf build
elapsed=$((SECONDS - start))
printf 'Qt for Windows built and installed in %s in %dm%02ds\n' "$prefix" $((elapsed / 60)) \
    $((elapsed % 60))
