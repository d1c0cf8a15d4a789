#!/usr/bin/env bash
# Installs what is missing, builds, runs every test and lints: the plain build and its tests
# first, so that a failure shows early, then the lint (clang-format, clang-tidy, shellcheck),
# then the same suite under AddressSanitizer, LeakSanitizer and UBSan, and a minute each of
# fuzzing the wave path and the runs file reader (clang, libFuzzer). Tests that need a display or
# a sound server start their own private Xvfb or PulseAudio and stop it again. CTEST_PARALLEL_LEVEL, when set, is how many tests
# run at once, as for ctest itself; else one per core.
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
