#!/usr/bin/env bash
# Checks under a real window manager that the help window prints its text again every time it
# becomes active, without repeating it, and that the window manager's close (Alt+F4) destroys it.
# Runs a private Xvfb with openbox and drives the help_activation_probe with xdotool.
# Usage: scripts/check-activation.sh [probe binary] [rounds, default 5]
# Needs: xvfb xauth openbox xdotool
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
probe=${1:-$root/build/default/tests/help/help_activation_probe}
rounds=${2:-5}
wait_s=20 # for any one answer; a healthy run answers at once

if [[ ! -x $probe ]]; then
    echo "check-activation: no probe at $probe; build the default preset first" >&2
    exit 2
fi
for tool in Xvfb xauth openbox xdotool mcookie; do
    command -v "$tool" >/dev/null || { echo "check-activation: $tool is missing" >&2; exit 2; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "check-activation: FAIL: $*" >&2
    exit 1
}

# A private display: the server takes the cookie from the file, a client looks it up by the
# display number, which is known only once Xvfb has picked it.
export XAUTHORITY=$work/Xauthority
cookie=$(mcookie)
touch "$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add :0 . "$cookie"
mkfifo "$work/display" "$work/wm"
Xvfb -displayfd 3 -auth "$XAUTHORITY" -nolisten tcp -screen 0 1280x800x24 \
    3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
exec {display_fd}<>"$work/display" # read-write, so that opening never blocks the timeout
read -r -t "$wait_s" -u "$display_fd" number || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$number
xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

openbox --sm-disable --startup "sh -c 'echo up >$work/wm'" >"$work/openbox.log" 2>&1 &
pids+=($!)
exec {wm_fd}<>"$work/wm"
read -r -t "$wait_s" -u "$wm_fd" _ || fail "openbox did not start: $(cat "$work/openbox.log")"

# Under LeakSanitizer: the session bus library keeps a buffer to the end, which is not ours.
echo "leak:libdbus-1.so" >"$work/lsan.supp"
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/lsan.supp

# The probe reports through a fifo of our own: bash closes a coprocess's pipe as soon as it
# reaps the process, which can lose the last report.
mkfifo "$work/probe"
exec {out}<>"$work/probe"
"$probe" >"$work/probe" 2>"$work/probe.log" &
probe_pid=$!
pids+=("$probe_pid")

# Reads the probe's next report into $line.
next() {
    read -r -t "$wait_s" -u "$out" line || fail "no answer from the probe, waiting for: $1"
}
expect() {
    next "$1"
    [[ $line == "$1" ]] || fail "expected '$1', got '$line'"
}

next "window ids"
read -r word form other <<<"$line"
[[ $word == windows ]] || fail "unexpected first report '$line'"
expect "activated 1 lines 31 text-ok"

for ((round = 1; round <= rounds; round++)); do
    xdotool windowactivate --sync "$other"
    expect "deactivated"
    xdotool windowactivate --sync "$form"
    expect "activated $((round + 1)) lines 31 text-ok"
done

# The window manager's own close, as the user would give it.
# Losing the activation on the way out is fine.
xdotool key --clearmodifiers alt+F4
next "destroyed"
[[ $line == deactivated ]] && next "destroyed"
[[ $line == destroyed ]] || fail "expected 'destroyed', got '$line'"
wait "$probe_pid" || fail "the probe ended with an error: $(cat "$work/probe.log")"

echo "check-activation: passed: $rounds returns to the help window, each reprinting 31 lines once;" \
    "Alt+F4 destroyed it"
