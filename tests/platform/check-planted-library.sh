#!/usr/bin/env bash
# Starts the program in a folder that holds a library under the name of each one its modules need
# (libsndfile.so.1 and libpulse.so.0 for the sound module at the first press,
# libQt6PrintSupport.so.6 for the print module at the first Print), on a private X server, and
# fails if the loader ran any of them: each leaves a line in "planted-library-ran" as soon as it
# is relocated. The program opens nothing from its current folder but its two chimes.
# usage: check-planted-library.sh MORVANE PLANTED_LIBRARY
# Needs: xvfb xauth openbox xdotool x11-utils
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=$1
planted=$2
wait_s=20

# shellcheck source=scripts/lib/xsession.sh
source "$root/scripts/lib/xsession.sh"
# shellcheck source=scripts/lib/steps.sh
source "$root/scripts/lib/steps.sh"
xsession_start --wm

step_name='planted-library'
work=$(mktemp -d)
trap 'rm -rf "$work"; xsession_stop' EXIT
step_failure_details() {
    [[ -s $work/stderr ]] && sed 's/^/  program stderr: /' "$work/stderr" >&2
    [[ -s $work/planted-library-ran ]] && sed 's/^/  planted: /' "$work/planted-library-ran" >&2
}

for name in libsndfile.so.1 libpulse.so.0 libQt6PrintSupport.so.6; do
    cp "$planted" "$work/$name"
done
cd "$work"
# No sound server: the module loads all the same, and nothing is played anywhere.
LANG=C.UTF-8 LANGUAGE='' PULSE_SERVER=unix:/nonexistent/morvane-no-server \
    "$program" >"$work/stdout" 2>"$work/stderr" &
pid=$!
xsession_track "$pid"

running() { kill -0 "$pid" 2>/dev/null; }
visible_window() { xdotool search --onlyvisible --name "$1" | head -n 1; }
is_active() { [[ $(xdotool getactivewindow) == "$1" ]]; }
mapped() { grep -q -- "$1" "/proc/$pid/maps"; }
# The sound module's player runs a thread of this name from the moment it is made, that is once
# the module's load went through; a load that failed says so on stderr.
sound_settled() {
    ! running || grep -q 'no sound' "$work/stderr" || grep -qx morvane-sound /proc/"$pid"/task/*/comm
}

wait_for "the main window shows" visible_window 'Simulation with coin toss'
form1=$(visible_window 'Simulation with coin toss')
# A press on the title strip, which does nothing, brings the sound module.
click_title() { xdotool mousemove --window "$form1" 300 12 click 1; }
click_until "the sound module has loaded or failed to" click_title sound_settled
running || fail "the program ended while loading its sound module"
[[ ! -e $work/planted-library-ran ]] || fail "a library from the current folder was run"
grep -q 'no sound' "$work/stderr" && fail "the sound module did not load"
mapped '/morvane_sound\.so$' || fail "the sound module is not mapped"
echo "planted-library: sound module loaded, with $(grep -o '/[^ ]*libsndfile\.so\.1.*$' \
    "/proc/$pid/maps" | head -n 1)"

# The first Print loads the print module: its dialog, or a box saying why printing is not
# available, has the same title.
xdotool windowactivate --sync "$form1"
wait_for "the main window is active" is_active "$form1"
click_until "Print shows the print dialog or a box" "xdotool key ctrl+p" visible_window 'Print the run'
running || fail "the program ended while loading its print module"
[[ ! -e $work/planted-library-ran ]] || fail "a library from the current folder was run"
mapped '^.* /usr/.*/libQt6PrintSupport\.so\.6' ||
    fail "Print did not bring Qt's print support from the system"
xdotool key Escape
echo "planted-library: passed: neither module ran a library from the current folder"
