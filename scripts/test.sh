#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the plain build, then the same suite
# under AddressSanitizer, LeakSanitizer and UBSan. Tests that need a display or a sound server
# start their own private Xvfb or PulseAudio and stop it again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
for preset in default asan; do
    echo "== $preset"
    scripts/build.sh "$preset"
    ctest --preset "$preset" -j "$(nproc)"
done
