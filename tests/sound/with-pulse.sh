#!/bin/sh
# Runs a command against a private PulseAudio server whose default sink is a null sink named
# morvane_null, so that tests can record what was played from morvane_null.monitor.
# Usage: with-pulse.sh <command> [args...]; the command finds the server's pid in MORVANE_PULSE_PID
# and can kill the server and start a new one on the same socket with $MORVANE_PULSE_RESTART,
# after which the new server's pid is in $MORVANE_PULSE_DIR/server.pid.
set -eu

# Starts the server in the background, records its pid and waits until it answers.
start_server() {
    # -n skips the system configuration; the modules below are all the server needs. As root the
    # server only warns (into its log), and a private server must not be a --system one.
    pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --disallow-exit \
        --log-target=file:"$dir/server.log" \
        -L "module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
        -L "module-null-sink sink_name=morvane_null rate=48000 norewinds=1" &
    server_pid=$!
    echo "$server_pid" >"$dir/server.pid"
    tries=0
    until pactl info >/dev/null 2>&1; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ] || ! kill -0 "$server_pid" 2>/dev/null; then
            echo "with-pulse.sh: the private PulseAudio server did not start:" >&2
            cat "$dir/server.log" >&2 2>/dev/null || true
            exit 1
        fi
        sleep 0.1
    done
    pactl set-default-sink morvane_null
}

if [ "${1:-}" = --restart ]; then
    dir=$MORVANE_PULSE_DIR
    kill -KILL "$(cat "$dir/server.pid")" 2>/dev/null || true
    # Started from here, the new server outlives this shell; the first one stops it at the end.
    start_server
    exit 0
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/morvane-pulse.XXXXXX")
mkdir -p "$dir/home" "$dir/runtime"
chmod 700 "$dir/runtime"
server_pid=

stop_server() {
    pid=$(cat "$dir/server.pid" 2>/dev/null || true)
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        # Not this shell's child once restarted, so waited for by polling.
        tries=0
        while kill -0 "$pid" 2>/dev/null && [ "$tries" -lt 50 ]; do
            wait "$pid" 2>/dev/null || sleep 0.1
            tries=$((tries + 1))
        done
    fi
    rm -rf "$dir"
}
trap stop_server EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

export HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/home/.config"
export PULSE_SERVER="unix:$dir/native"
unset PULSE_SINK PULSE_SOURCE

if ! command -v pulseaudio >/dev/null; then
    echo "with-pulse.sh: pulseaudio is not installed; cannot run the audio test" >&2
    exit 1
fi

start_server
export MORVANE_PULSE_PID="$server_pid" MORVANE_PULSE_DIR="$dir"
MORVANE_PULSE_RESTART="sh $(cd "$(dirname "$0")" && pwd)/$(basename "$0") --restart"
export MORVANE_PULSE_RESTART

"$@"
