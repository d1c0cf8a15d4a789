#!/usr/bin/env bash
# Closes the real program's windows the way openbox does (Alt+F4, the same request as its close
# button), in a private Xvfb, with a private PulseAudio so that the cues really play:
# - the help window's close closes it, and the program goes on;
# - during a run the main window's close is refused: no box, and the run goes on;
# - otherwise it is Exit: its cue plays and its box shows; OK then ends the program at once,
#   while the cue is still sounding, with status 0 and nothing on stderr.
# usage: with-pulse.sh check-close.sh MORVANE [BUDGET_MS]
# BUDGET_MS (default 200): the longest the program may take to end after OK.
# Needs: xvfb xauth openbox xdotool x11-utils imagemagick pulseaudio-utils (pactl)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=$1
budget_ms=${2:-200}
wait_s=20 # for any one state; a healthy run reaches each at once

# shellcheck source-path=SCRIPTDIR/../..
# shellcheck source=scripts/lib/xsession.sh
source "$root/scripts/lib/xsession.sh"
# shellcheck source=scripts/lib/steps.sh
source "$root/scripts/lib/steps.sh"
xsession_start --wm

step_name='check-close'
step_failure_details() {
    [[ -n ${work:-} && -s $work/stderr ]] && sed 's/^/  program stderr: /' "$work/stderr" >&2
}

visible_window() { xdotool search --onlyvisible --name "$1" | head -n 1; }
no_window() { [[ -z $(visible_window "$1") ]]; }
is_active() { [[ $(xdotool getactivewindow) == "$1" ]]; }
running() { kill -0 "$pid" 2>/dev/null; }
# Whether the face cell of toss k (1 to 17, the first block) holds a face: its inside, clear of
# the borders, has ink. Cells start at 136, 64 and are 32 pixels apart.
has_face() {
    local x=$((136 + 32 * ($1 - 1) + 4))
    [[ $(timeout 5 import -window "$form1" png:- | convert png:- -crop 25x17+$x+68 +repage -colorspace gray \
        -threshold 50% -format '%[fx:minima]' info:) == 0 ]]
}
cue_playing() { pactl list short sink-inputs | grep -q .; }

# Client coordinates: Help at 8520, 0 twips, AutoStart at 4680, 7920, AutoStop at 3000, 7920.
click() { xdotool mousemove --window "$form1" "$1" "$2" click 1; }
click_help() { click 600 12; }
click_autostart() { click 356 544; }
click_autostop() { click 244 544; }
# openbox's own binding: it asks the active window to close.
close_active() { xdotool key alt+F4; }

work=$(mktemp -d)
trap 'rm -rf "$work"; xsession_stop' EXIT
cd "$work" # the chimes are found beside the program
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
"$program" >"$work/stdout" 2>"$work/stderr" &
pid=$!
xsession_track "$pid"

wait_for "the main window shows" visible_window 'Simulation with coin toss'
form1=$(visible_window 'Simulation with coin toss')
wait_for "the main window is active" is_active "$form1"

click_until "the help window shows" click_help visible_window 'Help（'
help=$(visible_window 'Help（')
wait_for "the help window is active" is_active "$help"
click_until "the help window's close closes it" close_active no_window 'Help（'
running || fail "closing the help window ended the program"
xdotool windowactivate --sync "$form1"
wait_for "the main window is active again" is_active "$form1"

click_until "a run has started" click_autostart has_face 1
close_active
# Tosses come every 750 ms: two more show that the run went on past the request.
goes_on() { ! running || has_face 3; }
wait_for "the run goes on after the close" goes_on
running || fail "a close during a run ended the program"
no_window '^Morvane$' || fail "a close during a run showed the Exit box"

stop_and_close() {
    click_autostop
    close_active
}
click_until "the run is stopped and the close shows the Exit box" stop_and_close \
    visible_window '^Morvane$'
box=$(visible_window '^Morvane$')
wait_for "the Exit box is active" is_active "$box"
wait_for "the Exit cue is playing" cue_playing

start_us=$(_xsession_now_us)
xdotool key Return
deadline=$((SECONDS + wait_s))
while running; do
    ((SECONDS < deadline)) || { dump_threads "$pid"; fail "the program still runs after OK"; }
    sleep 0.005
done
ended_ms=$((($(_xsession_now_us) - start_us) / 1000))
wait "$pid" || fail "the program ended with status $?"
[[ ! -s $work/stderr ]] || fail "the program wrote on stderr"
echo "check-close: the program ended ${ended_ms} ms after OK, its cue still sounding"
((ended_ms <= budget_ms)) || fail "the program took ${ended_ms} ms to end after OK (at most ${budget_ms})"
echo "check-close: passed: the help window's close closes it, a close during a run is refused" \
    "and the run goes on, otherwise the close is Exit and OK ends the program at once"
