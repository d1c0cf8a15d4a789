#!/usr/bin/env bash
# Runs a Windows program built by the windows preset under wine: CMake's emulator for the tests
# and for gtest_discover_tests. The DLLs it needs (MinGW's runtime, Qt's) are found through
# WINEPATH, so a test binary needs no copies beside it; the program in build/windows/app has its
# own. The wine prefix is the build tree's, made once, so that no user's ~/.wine is touched.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(dirname "$here")
export WINEPREFIX=${WINEPREFIX:-$source_dir/build/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer dialog when the prefix is made: nothing here needs them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

qt_prefix=${MORVANE_MINGW_QT:-$source_dir/build/mingw-qt}
dll_dirs=("$qt_prefix/bin" /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)
winepath=""
for dir in "${dll_dirs[@]}"; do
    winepath+="Z:${dir//\//\\};"
done
export WINEPATH="${winepath}${WINEPATH:-}"

wine=wine
for candidate in /usr/lib/wine/wine64 wine64; do
    if command -v "$candidate" >/dev/null; then
        wine=$candidate
        break
    fi
done

# Making the prefix takes several seconds; two tests starting at once must not both make it.
mkdir -p "$(dirname "$WINEPREFIX")"
(
    flock 9
    if [[ ! -f $WINEPREFIX/system.reg ]]; then
        "$wine" wineboot --init >/dev/null 2>&1 || true
        "$(dirname "$(command -v "$wine")")/wineserver" -w 2>/dev/null || true
    fi
) 9>"$WINEPREFIX.lock"

exec "$wine" "$@"
