#!/usr/bin/env bash
# Keeps exec_bench working: one round of its starts on a private Xvfb, and its table must name
# each of the three programs with a time, a ratio and two memory figures; with --steps (a build
# with the start-up trace) every program's steps must be there too, the loader, the map and the
# first frame for all three and the program's own steps for it, each ending after the exec, and
# the first paint after show() has returned (it comes from the event loop). No time is judged:
# timing belongs to the bench's own runs, not to a test.
# usage: check-exec-bench.sh EXEC_BENCH [--steps]
# Needs: xvfb xauth x11-utils (xdpyinfo, xprop)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench=$1
steps=${2:-}

# shellcheck source=scripts/lib/xsession.sh
source "$root/scripts/lib/xsession.sh"
xsession_start --size 1024x768x24

out=$XSESSION_DIR/out
if ! "$bench" --pairs 1 --settle-ms 100 >"$out"; then
    echo "check-exec-bench: exec_bench failed; it printed:" >&2
    cat "$out" >&2
    exit 1
fi
failed=0
expect() {
    if ! grep -Eq "$1" "$out"; then
        echo "check-exec-bench: no line matches: $1" >&2
        failed=1
    fi
}
ms='[0-9]+\.[0-9] ms'
mb='[0-9]+\.[0-9] MB \([+-][0-9]+\.[0-9]\)'
expect "^\| the program \(morvane\) \| $ms \| [0-9]+\.[0-9]{2} x \(.*\) \| $mb \| $mb \|$"
expect "^\| one-label program \| $ms \| 1 \(the reference\) \| $mb \| $mb \|$"
expect "^\| bare-window program \| $ms \| [0-9]+\.[0-9]{2} x \(.*\) \| $mb \| $mb \|$"
if [[ $steps == --steps ]]; then
    # A reference's step may be measured from a row that its own start passed later.
    step="-?$ms \(q3 -?[0-9]+\.[0-9]; at [0-9]+\.[0-9]\)"
    for row in 'exec to main\(\)[^|]*' 'window mapped, seen from outside' 'first frame' \
        'work queued at the first frame'; do
        expect "^\| $row \| $step \| $step \| $step \|$"
    done
    for row in 'display check[^|]*' 'font thread joined' 'Japanese fonts check'; do
        expect "^\| $row \| $step \| \| \|$"
    done
    shown=$(grep -n '^| shown |' "$out" | cut -d: -f1)
    painted=$(grep -n '^| first paint |' "$out" | cut -d: -f1)
    if ! [[ -n $shown && -n $painted && $painted -gt $shown ]]; then
        echo "check-exec-bench: the first paint is not after show() returned" >&2
        failed=1
    fi
elif grep -q '^| exec to main' "$out"; then
    echo "check-exec-bench: a step table from a build without the trace" >&2
    failed=1
fi
if ((failed)); then
    echo "--- exec_bench printed:" >&2
    cat "$out" >&2
    exit 1
fi
