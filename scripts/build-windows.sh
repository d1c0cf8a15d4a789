#!/usr/bin/env bash
# Builds the program for 64-bit Windows: build/windows/app/morvane.exe with the DLLs it needs
# beside it (windows-dlls.txt there lists them). Qt for Windows is built first when build/mingw-qt
# has none (scripts/windows-qt.sh, several minutes); the chimes come from the Linux build's
# generator, which needs libsndfile. JOBS limits the parallel jobs of both builds.
#
#   scripts/build-windows.sh [--test]     --test: the Windows tests under wine too
set -euo pipefail
cd "$(dirname "$0")/.."

test=false
[[ ${1:-} == --test ]] && test=true
jobs=()
[[ -n ${JOBS:-} ]] && jobs=(-j "$JOBS")

scripts/install-deps.sh
scripts/windows-qt.sh build/mingw-qt
cmake --preset default >/dev/null
cmake --build --preset default --target chimes "${jobs[@]}"
cmake --preset windows >/dev/null
cmake --build --preset windows "${jobs[@]}"
if $test; then
    ctest --preset windows "${jobs[@]}"
fi
echo "Built build/windows/app/morvane.exe"
