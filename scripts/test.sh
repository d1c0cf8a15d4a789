#!/usr/bin/env bash
# Installs what is missing, builds, runs every test and lints: the plain build and its tests
# first, so that a failure shows early, then the lint (clang-format, clang-tidy, shellcheck),
# then the same suite under AddressSanitizer, LeakSanitizer and UBSan, and a minute each of
# fuzzing the wave path and the runs file reader (clang, libFuzzer). Tests that need a display or
# a sound server start their own private Xvfb or PulseAudio and stop it again. CTEST_PARALLEL_LEVEL, when set, is how many tests
# run at once, as for ctest itself; else one per core.
# Last, the Windows stage: Qt for Windows built from Debian's source into build/mingw-qt (kept
# there for the next run), the program cross-built against it, and its tests under wine: the
# core's, the zip and the installer made and checked, the program driven (MORVANE_SKIP_WINDOWS=1
# leaves the stage out).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
echo "== default"
scripts/build.sh default
ctest --preset default -j "$jobs"
scripts/lint.sh build/default
echo "== asan"
scripts/build.sh asan
ctest --preset asan -j "$jobs"
echo "== fuzz"
scripts/fuzz.sh wave 60
scripts/fuzz.sh runs 60
if [[ ${MORVANE_SKIP_WINDOWS:-0} != 1 ]]; then
    echo "== windows"
    windows_start=$SECONDS
    scripts/windows-qt.sh build/mingw-qt
    scripts/build.sh windows
    # The core's tests under wine, then the package made and checked, and the program driven
    # (tests/windows).
    ctest --preset windows -j "$jobs"
    echo "== windows: $((SECONDS - windows_start)) s"
fi
