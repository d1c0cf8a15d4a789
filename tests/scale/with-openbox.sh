#!/usr/bin/env bash
# Runs a command on a private Xvfb screen of 1280 x 1024 under openbox, then stops both.
# Usage: with-openbox.sh <command> [arguments...]
# Needs: xvfb xauth openbox
set -euo pipefail
wait_s=20 # for the server and the window manager to come up; both answer at once when healthy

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

export XAUTHORITY=$work/Xauthority
cookie=$(mcookie)
touch "$XAUTHORITY"
mkfifo "$work/display" "$work/wm"
Xvfb -displayfd 3 -auth "$XAUTHORITY" -nolisten tcp -screen 0 1280x1024x24 \
    3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
exec {display_fd}<>"$work/display" # read-write, so that opening never blocks the timeout
if ! read -r -t "$wait_s" -u "$display_fd" number; then
    echo "with-openbox: Xvfb did not start: $(cat "$work/xvfb.log")" >&2
    exit 1
fi
export DISPLAY=:$number
xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

openbox --sm-disable --startup "sh -c 'echo up >$work/wm'" >"$work/openbox.log" 2>&1 &
pids+=($!)
exec {wm_fd}<>"$work/wm"
if ! read -r -t "$wait_s" -u "$wm_fd" _; then
    echo "with-openbox: openbox did not start: $(cat "$work/openbox.log")" >&2
    exit 1
fi

# Under LeakSanitizer: the session bus library keeps a buffer to the end, which is not ours.
echo "leak:libdbus-1.so" >"$work/lsan.supp"
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/lsan.supp

"$@" &
pids+=($!)
wait "${pids[-1]}"
