#!/usr/bin/env bash
# Measures the toss rhythm, the cost of a run and the start-up of the main window, first on an
# idle machine and then with every core kept busy, and prints the figures as Markdown tables.
# Needs a display: uses $DISPLAY if set, otherwise starts a private Xvfb.
# Usage: scripts/bench.sh [runs per condition, default 3] [starts per window, default 15]
# (the start-up steps come from the trace build: see bench/exec_bench.cpp)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
starts=${2:-15}
bench=$root/build/default/bench
cd "$root"
[[ -f build/default/build.ninja ]] || cmake --preset default >/dev/null
# Only the benchmarks and what they link, so that work in progress elsewhere does not stop them.
cmake --build --preset default --target rhythm_bench startup_bench exec_bench toss_pixels morvane \
    >/dev/null

# shellcheck source=lib/xsession.sh
source "$root/scripts/lib/xsession.sh"
busy=()
stop_busy() {
    for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${busy[@]}"; do wait "$pid" 2>/dev/null || true; done
    busy=()
}

if [[ -z ${DISPLAY:-} ]]; then
    xsession_start --size 1024x768x24
    work=$XSESSION_DIR
else
    work=$(mktemp -d)
fi
cleanup() {
    stop_busy
    xsession_stop # nothing to stop on a display of the caller's
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
export QT_QPA_PLATFORM=xcb
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | xargs)," \
    "Linux $(uname -r), display $DISPLAY"
echo
echo "Toss rhythm: $runs full runs of 100 tosses per condition (about 75 s each); lateness of" \
    "toss n against 500 + 750 (n - 1) ms from the AutoStart click"
echo
"$bench/rhythm_bench" --header
"$bench/rhythm_bench" --runs "$runs" --label "idle machine" --breakdown "$work/breakdown"
for _ in $(seq "$(nproc)"); do
    (while :; do :; done) &
    busy+=($!)
done
"$bench/rhythm_bench" --runs "$runs" --label "$(nproc) busy loops" --breakdown "$work/breakdown"
stop_busy
echo
echo "Where the lateness comes from"
echo
"$bench/rhythm_bench" --header --breakdown "$work/breakdown"
cat "$work/breakdown"
echo
echo "Toss 1 of fresh starts seen from outside: each face cell read back from the X server"
echo
"$bench/toss_pixels" "$root/build/default/app/morvane" --runs "$runs"
echo
echo "Start-up: fork to the first frame of the window drawn, and resident memory then"
echo
"$bench/startup_bench" --starts "$starts"
echo
echo "Start-up as the user meets it: the program and two programs built alone, exec to the window" \
    "mapped on the X server, and resident memory then and 1 s later"
echo
"$bench/exec_bench" --pairs "$starts"
