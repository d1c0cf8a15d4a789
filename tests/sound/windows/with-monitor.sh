#!/bin/sh
# Records the null sink's monitor of with-pulse.sh's server into a file for as long as a command
# runs, for Windows tests under wine, which cannot run parecord themselves: mono float samples at
# 48 kHz, the file named in MORVANE_MONITOR_FILE as wine sees it.
# Usage: with-pulse.sh with-monitor.sh <command> [args...]
set -eu

file="$MORVANE_PULSE_DIR/monitor.raw"
: >"$file"
parecord --device=morvane_null.monitor --raw --format=float32le --channels=1 --rate=48000 \
    --latency-msec=20 >"$file" &
recorder=$!
# shellcheck disable=SC2317 # called by the trap
stop_recorder() {
    kill "$recorder" 2>/dev/null || true
    wait "$recorder" 2>/dev/null || true
}
trap stop_recorder EXIT

# parecord takes a while to connect on a busy machine: its first samples, the null sink's
# silence, say that it records.
tries=0
until [ -s "$file" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$recorder" 2>/dev/null; then
        echo "with-monitor.sh: parecord records nothing from morvane_null.monitor" >&2
        exit 1
    fi
    sleep 0.1
done

# The command's status, not the trap's, is the test's.
status=0
MORVANE_MONITOR_FILE="Z:$file" "$@" || status=$?
exit "$status"
