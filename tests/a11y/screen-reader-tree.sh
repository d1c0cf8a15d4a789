#!/usr/bin/env bash
# Runs the program under a private Xvfb and session bus with the AT-SPI registry, as on a desktop
# with a screen reader, and reads it through AT-SPI with read_tree.py.
# Usage: tests/a11y/screen-reader-tree.sh PROGRAM
# Needs: xvfb dbus at-spi2-core python3-pyatspi
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${1:?usage: screen-reader-tree.sh PROGRAM}
wait_s=20

work=$(mktemp -d)
pids=()
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
exec {display_fd}<>"$work/display" # read-write, so that opening never blocks the timeout
read -r -t "$wait_s" -u "$display_fd" number || {
    echo "screen-reader-tree: Xvfb did not start: $(cat "$work/xvfb.log")" >&2
    exit 1
}
export DISPLAY=:$number
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# A private session bus; the AT-SPI bus launcher puts the accessibility bus on it, and Qt, told
# that a screen reader is running, connects to it.
dbus-daemon --session --fork --print-address=4 --print-pid=5 4>"$work/bus" 5>"$work/bus.pid" \
    2>"$work/dbus.log"
DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus")
DBUS_SESSION_BUS_PID=$(cat "$work/bus.pid")
export DBUS_SESSION_BUS_ADDRESS
pids+=("$DBUS_SESSION_BUS_PID")
/usr/libexec/at-spi-bus-launcher --launch-immediately 2>"$work/atspi.log" &
pids+=($!)

# The sound cues go silent without a sound server; the cue files are looked for in the
# program's folder.
cd "$(dirname "$program")"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$program" 2>"$work/program.log" &
pids+=($!)

/usr/bin/python3 "$here/read_tree.py" "$(basename "$program")" || {
    echo "--- program log" >&2
    cat "$work/program.log" >&2
    exit 1
}
