#!/usr/bin/env bash
# Drives the real program under openbox in a private Xvfb, as a user would with the mouse:
# - every window (main, help, Exit box) asks for title and border only (the Motif hints);
# - the main and help windows ask for their designed size as their minimum;
# - the help window opens at its designed place;
# - Help brings a minimised help window back, normal, viewable and active;
# - Help brings the help window back above the main window when the main window was activated;
# - the Exit box is transient for the main window and opens over it; OK ends the program, which
#   has written nothing on stderr.
# usage: check-windows.sh MORVANE [SCREENSHOT_DIR]
# Needs: xvfb xauth openbox xdotool x11-utils (xprop, xwininfo), iproute2 (ss), imagemagick
# (screenshots only)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=$1
shots=${2:-}
wait_s=20 # for any one state; a healthy run reaches each at once

# shellcheck source-path=SCRIPTDIR/../..
# shellcheck source=scripts/lib/xsession.sh
source "$root/scripts/lib/xsession.sh"
# shellcheck source=scripts/lib/steps.sh
source "$root/scripts/lib/steps.sh"
xsession_start --wm

step_name='check-windows'
step_failure_details() {
    [[ -n ${work:-} && -s $work/stderr ]] && sed 's/^/  program stderr: /' "$work/stderr" >&2
}

visible_window() { xdotool search --onlyvisible --name "$1" | head -n 1; }
is_viewable() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }
is_hidden() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
is_normal() { is_viewable "$1" && ! is_hidden "$1"; }
is_active() { [[ $(xdotool getactivewindow) == "$1" ]]; }
# The later a window in the stacking list, the higher it lies.
is_above() {
    local order
    order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//' | tr ',' '\n' |
        while read -r id; do printf '%d\n' "$id"; done)
    [[ $(grep -n "^$1\$" <<<"$order" | cut -d: -f1) -gt $(grep -n "^$2\$" <<<"$order" | cut -d: -f1) ]]
}
origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x "," y }'; }
shoot() { [[ -z $shots ]] || import -window root "$shots/$1.png"; }

# Flags 3 (functions and decorations), functions 6 (move, resize), decorations 0xe (border,
# resize handles, title): no window menu, minimise, maximise or close.
check_hints() {
    local hints
    hints=$(xprop -id "$2" _MOTIF_WM_HINTS)
    [[ $hints == *"= 0x3, 0x6, 0xe, 0x0, 0x0" ]] || fail "$1 asks for '$hints'"
}

# Client coordinates of the buttons: Exit at 0, 0 and Help at 8520, 0 twips, 15 twips a pixel.
click_help() { xdotool mousemove --window "$form1" 600 12 click 1; }
click_exit() { xdotool mousemove --window "$form1" 30 12 click 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"; xsession_stop' EXIT
cd "$work" # an empty folder: no cues to play, and no sound server either
# Qt warns on stderr without a runtime folder of its own; only the program's own lines count.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
PULSE_SERVER=unix:/nonexistent/morvane-no-server "$program" >"$work/stdout" 2>"$work/stderr" &
pid=$!
xsession_track "$pid"

wait_for "the main window shows" visible_window 'Simulation with coin toss'
form1=$(visible_window 'Simulation with coin toss')
wait_for "the main window is active" is_active "$form1"
check_hints "the main window" "$form1"
# The program's connections to the X server, counted by the server's end of each: the start-up's
# probe must be gone once Qt holds its own.
x_connections() {
    local clients
    clients=$(ss -xn | awk -v server="/tmp/.X11-unix/X${DISPLAY#:}" \
        '$5 == server || $5 == "@" server { print $8 }')
    find "/proc/$pid/fd" -lname 'socket:*' -printf '%l\n' | sed 's/socket:\[\(.*\)\]/\1/' |
        grep -cxFf <(echo "$clients") || true
}
connections=$(x_connections)
[[ $connections == 1 ]] || fail "the program holds $connections connections to the X server, not 1"
# The window manager is told the designed size as the least, so no drag cuts the content off.
check_minimum() {
    xprop -id "$2" WM_NORMAL_HINTS | grep -q "minimum size: $3 by $4\$" ||
        fail "$1 has no minimum size of $3 x $4: $(xprop -id "$2" WM_NORMAL_HINTS | tr '\n' ' ')"
}
check_minimum "the main window" "$form1" 698 579

click_until "the help window shows" click_help visible_window 'Help（'
help=$(visible_window 'Help（')
wait_for "the help window is active" is_active "$help"
check_hints "the help window" "$help"
check_minimum "the help window" "$help" 617 546
[[ $(origin "$help") == 206,136 ]] || fail "the help window opened at $(origin "$help"), not 206,136"
shoot help-open

# Help after the help window was minimised.
xdotool windowminimize --sync "$help"
wait_for "the help window is minimised" is_hidden "$help"
click_until "Help brings the minimised help window back" click_help is_normal "$help"
wait_for "the restored help window is active" is_active "$help"
is_above "$help" "$form1" || fail "the restored help window lies below the main window"

# Help while the main window lies over the help window.
xdotool windowactivate --sync "$form1"
wait_for "the main window is active again" is_active "$form1"
wait_for "the main window lies above the help window" is_above "$form1" "$help"
click_until "Help brings the help window above the main window" click_help is_above "$help" "$form1"
wait_for "the help window is active after Help" is_active "$help"
is_normal "$help" || fail "the help window is not normal after Help"

# The Exit box belongs to the main window and opens over it.
xdotool windowactivate --sync "$form1"
click_until "the Exit box shows" click_exit visible_window '^Morvane$'
box=$(visible_window '^Morvane$')
check_hints "the Exit box" "$box"
transient=$(xprop -id "$box" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
[[ -n $transient && $((transient)) -eq $form1 ]] || fail "the Exit box is transient for '$transient'"
read -r bx by < <(origin "$box" | tr ',' ' ')
read -r fx fy < <(origin "$form1" | tr ',' ' ')
((bx > fx && by > fy && bx < fx + 698 && by < fy + 579)) ||
    fail "the Exit box opened at $bx,$by, outside the main window at $fx,$fy"
shoot exit-box

wait_for "the Exit box is active" is_active "$box"
xdotool key Return
deadline=$((SECONDS + wait_s))
while kill -0 "$pid" 2>/dev/null; do
    ((SECONDS < deadline)) || { dump_threads "$pid"; fail "the program still runs after OK"; }
    sleep 0.05
done
wait "$pid" || fail "the program ended with status $?"
[[ ! -s $work/stderr ]] || fail "the program wrote on stderr"
echo "check-windows: passed: hints on all three windows, help window at its place, Help restores" \
    "a minimised help window and raises it over the main window, Exit box over the main window"
