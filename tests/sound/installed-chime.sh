#!/usr/bin/env bash
# Installs the built tree under a fresh prefix, starts the installed program from an empty folder on
# a private X server, presses Help and listens for its chime on the null sink's monitor: without
# this, a program started anywhere but in its chimes' folder could be silent and no test would
# notice. Run it through with-pulse.sh.
# Usage: installed-chime.sh BUILD_DIR
set -euo pipefail

build=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR/../..
# shellcheck source=scripts/lib/xsession.sh
source "$here/../../scripts/lib/xsession.sh"

program_pid=
recorder_pid=
fail() {
    echo "FAIL: $*" >&2
    [[ -f $scratch/err.log ]] && sed 's/^/program stderr: /' "$scratch/err.log" >&2
    stop
    exit 1
}
stop() {
    local pid
    for pid in $program_pid $recorder_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    program_pid=''
    recorder_pid=''
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

loudest() {
    sox -t raw -r 48000 -e floating-point -b 32 -c 1 "$scratch/monitor.raw" -n stat 2>&1 |
        awk '/^Maximum amplitude/ { print $3 }'
}
heard() {
    [[ -s $scratch/monitor.raw ]] && awk -v peak="$(loudest)" 'BEGIN { exit !(peak > 0.05) }'
}
recording() {
    [[ -n $(pactl list short source-outputs) ]]
}

[[ -n ${PULSE_SERVER:-} ]] || { echo "run through tests/sound/with-pulse.sh" >&2; exit 2; }
unset WAYLAND_DISPLAY
xsession_start --size 1024x768x24
# Started as the desktop's menu starts it: no platform named, Qt finds the X server by DISPLAY.
unset QT_QPA_PLATFORM
# The session's private folder, removed on exit: two runs of the suite never share a prefix.
scratch=$XSESSION_DIR
mkdir "$scratch/empty"
prefix=$scratch/prefix
env -u DESTDIR cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" ||
    { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }
[[ -x $prefix/bin/morvane ]] || fail "no program under $prefix/bin"

# Starts the installed program from the folder $1, presses Help and listens for the chime; the
# program's stdout and stderr go to out.log and err.log.
press_help() {
    rm -f "$scratch/monitor.raw"
    parecord --device=morvane_null.monitor --raw --format=float32le --channels=1 --rate=48000 \
        --latency-msec=20 "$scratch/monitor.raw" &
    recorder_pid=$!
    wait_for 10 recording || fail "the monitor recording did not start"

    cd "$1"
    "$prefix/bin/morvane" >"$scratch/out.log" 2>"$scratch/err.log" &
    program_pid=$!
    main=$(timeout 30 xdotool search --sync --onlyvisible --name '^Morvane 1 ' | head -n1) ||
        fail "the main window did not appear"
    # Nothing may sound before Help, or the chime below could be some other sound.
    ! heard || fail "the null sink was not silent before Help (peak $(loudest))"

    # Help sits at 568,0 in the client area, 65 x 25.
    xdotool mousemove --window "$main" 600 12 click 1
    timeout 30 xdotool search --sync --onlyvisible --name '^Morvane 1＿Help' >/dev/null ||
        fail "Help did not open the help window"
    wait_for 10 heard || fail "no chime on the null sink within 10 s of Help (peak $(loudest))"
    echo "chime heard from $PWD, peak amplitude $(loudest), installed under $prefix"
}

press_help "$scratch/empty"
stop

# A chime in the current folder that cannot be played gives way to the installed one, and the
# reason is said on stderr, not on stdout, where a script reading the program's answers looks.
mkdir "$scratch/text"
echo "not a sound" >"$scratch/text/pinpon.wav"
press_help "$scratch/text"
reason='morvane: cannot play pinpon.wav: it is not a wave file'
said() { grep -qxF "$reason" "$scratch/err.log"; }
wait_for 10 said || fail "stderr does not say '$reason'"
[[ ! -s $scratch/out.log ]] || fail "the program wrote on stdout: $(cat "$scratch/out.log")"
stop
