#!/usr/bin/env bash
# The runs window's figures (bench/runs_bench.cpp) on a private Xvfb under openbox, first with
# the accessibility bridge off, then on, as on a desktop with a screen reader: a session bus,
# the AT-SPI bus launcher, and Qt told to connect.
# Usage: bench/runs-bench.sh [RUNS_BENCH [ARGS...]]   (default build/default/bench/runs_bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench=${1:-$root/build/default/bench/runs_bench}
shift || true
# No sound server to find.
export PULSE_SERVER=unix:/nonexistent/morvane-no-server

# Each in a session of its own, so that the first leaves nothing on the second's bus.
# shellcheck source=../scripts/lib/xsession.sh
(source "$root/scripts/lib/xsession.sh" && xsession_start --wm --size 1280x1024x24 &&
    "$bench" --label "bridge off" "$@")
echo
(source "$root/scripts/lib/xsession.sh" && xsession_start --wm --atspi --size 1280x1024x24 &&
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$bench" --label "bridge on" "$@")
