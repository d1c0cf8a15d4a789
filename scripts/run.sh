#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program beside its two chimes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh default
cd build/default/app
exec ./morvane
