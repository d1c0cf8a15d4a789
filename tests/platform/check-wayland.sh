#!/usr/bin/env bash
# Drives the real program as a native Wayland client of weston, run with its X11 backend inside
# a private Xvfb so that xdotool can give it mouse and keys; weston's own scene graph tells where
# each window lies and which lies above which.
# - Help brings the help window in front of the main window, and back from minimised;
# - the Exit box is the main window's child and opens over it; OK ends the program;
# - nothing but the protocol trace reaches stderr.
# usage: check-wayland.sh MORVANE [SCREENSHOT_DIR]
# Needs: weston qt6-wayland xvfb xauth xdotool imagemagick (screenshots only)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=$1
shots=${2:-}
wait_s=40 # for any one state; a healthy run reaches each at once, even under AddressSanitizer

# shellcheck source-path=SCRIPTDIR/../..
# shellcheck source=scripts/lib/xsession.sh
source "$root/scripts/lib/xsession.sh"
# shellcheck source=scripts/lib/steps.sh
source "$root/scripts/lib/steps.sh"
# shellcheck disable=SC2119 # no window manager: weston is the one client of this display
xsession_start --size 1280x1024x24

step_name='check-wayland'
step_failure_details() {
    shoot failure
    if [[ -n ${work:-} ]]; then
        { grep -v '^\[' "$work/stderr" || true; } | sed 's/^/  program stderr: /' >&2
        timeout 5 weston-debug scene-graph >&2 || echo "weston-debug failed: $?" >&2
    fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"; xsession_stop' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
# Weston's window leaves a strip of the screen free, for the pointer to come in from.
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
weston --debug --backend=x11-backend.so --width=$((screen_w - 80)) --height=$((screen_h - 20)) \
    --socket=morvane-test \
    --idle-time=0 >"$work/weston.log" 2>&1 &
xsession_track $!
export WAYLAND_DISPLAY=morvane-test XDG_SESSION_TYPE=wayland

# The program's top-level windows, uppermost first, one line each: "title|x1 y1 x2 y2|X1 Y1 X2 Y2",
# the corners of the whole surface and of its opaque part (the client area without Qt's title
# bar), the latter empty until the window has drawn.
views() {
    timeout 5 weston-debug scene-graph 2>/dev/null | awk '
        function corners(text) { gsub(/[^0-9]+/, " ", text); sub(/^ /, "", text); sub(/ $/, "", text); return text }
        function flush() { if (title != "") print title "|" surface "|" opaque; title = "" }
        /^\tView / { flush() }
        /role xdg_toplevel/ && / of morvane,/ {
            match($0, /top-level window .* of morvane,/)
            title = substr($0, RSTART + 18, RLENGTH - 31); surface = ""; opaque = "" }
        title != "" && /^\t\tposition: / { surface = corners($0) }
        title != "" && /^\t\t\[opaque: / { opaque = corners($0) }
        END { flush() }'
}
# Where weston has the pointer: its cursor's corners.
cursor() {
    timeout 5 weston-debug scene-graph 2>/dev/null |
        awk '/role wl_pointer-cursor/ { want = 1; next }
             want && /position: / { sub(/->/, " "); gsub(/[^0-9-]+/, " "); print; exit }'
}
pointer_over() {
    local x1 y1 x2 y2
    read -r x1 y1 x2 y2 <<<"$(cursor)"
    [[ -n $y2 ]] && (($1 >= x1 && $1 <= x2 && $2 >= y1 && $2 <= y2))
}
# Weston can miss the pointer's coming into its window and then ignore its motion and take a
# click at the pointer's old place, its panel's terminal launcher at first; so move in from
# outside its window (the strip beside it), see weston follow, then click.
click_xy() {
    local deadline=$((SECONDS + wait_s))
    until pointer_over "$1" "$2"; do
        ((SECONDS < deadline)) || fail "weston's pointer does not follow to $1,$2"
        xdotool mousemove $((screen_w - 1)) $((screen_h - 1)) mousemove "$1" "$2"
        sleep 0.05
    done
    xdotool click 1
}
view_of() { views | grep -F "$1|" | head -n 1 | cut -d'|' -f2; }
client_of() { views | grep -F "$1|" | head -n 1 | cut -d'|' -f3; }
rank_of() { views | grep -nF "$1|" | head -n 1 | cut -d: -f1; }
is_shown() { [[ -n $(view_of "$1") ]]; }
is_gone() { [[ -z $(view_of "$1") ]]; }
is_above() {
    local a b
    a=$(rank_of "$1") b=$(rank_of "$2")
    [[ -n $a && -n $b && $a -lt $b ]]
}
shoot() { [[ -z $shots ]] || import -window root "$shots/$1.png"; }

main='Morvane 1 （Simulation with coin toss）'
help='Morvane 1＿Help（Problem and Opperation method）'
box='Morvane'

wait_for "weston answers" weston-debug -l
cd "$work" # an empty folder: no cues to play, and no sound server either
# Under LeakSanitizer, once in many loaded runs, the Wayland client libraries leave some hundred
# bytes behind at exit with stacks that the sanitizer cannot unwind, so no suppression can name
# them; the program's own memory is checked by the runs on the other platforms.
env -u DISPLAY -u QT_QPA_PLATFORM PULSE_SERVER=unix:/nonexistent/morvane-no-server WAYLAND_DEBUG=1 \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$program" \
    >"$work/stdout" 2>"$work/stderr" &
pid=$!
xsession_track "$pid"

wait_for "the main window shows" is_shown "$main"
has_drawn() { [[ -n $(client_of "$1") ]]; }
wait_for "the main window has drawn" has_drawn "$main"
read -r mx my _ _ <<<"$(client_of "$main")"
# Client coordinates of the buttons: Exit at 0, 0 and Help at 8520, 0 twips, 15 twips a pixel.
click_main() { click_xy $((mx + $1)) $((my + $2)); }
click_help() { click_main 600 12; }
click_exit() { click_main 30 12; }

click_until "the help window shows" click_help is_shown "$help"
wait_for "the help window lies above the main window" is_above "$help" "$main"
shoot wayland-help

# Bring the main window forward by a click on a part the help window leaves free.
raise_main() {
    local hx1 hy1 hx2 hy2 x y
    read -r hx1 hy1 hx2 hy2 <<<"$(view_of "$help")"
    for x in 40 300 650; do
        for y in 60 300 560; do
            if ((mx + x < hx1 - 40 || mx + x > hx2 + 40 || my + y < hy1 - 40 || my + y > hy2 + 40)); then
                click_at() { click_main "$x" "$y"; }
                click_until "the main window lies above the help window" click_at \
                    is_above "$main" "$help"
                return
            fi
        done
    done
    fail "the help window leaves no part of the main window free"
}

raise_main
click_until "Help brings the help window above the main window" click_help is_above "$help" "$main"

# Qt's own title bar: the minimise button is the third from the right.
read -r _ hy1 hx2 _ <<<"$(view_of "$help")"
minimise() { click_xy $((hx2 - 63)) $((hy1 + 16)); }
click_until "the help window is minimised" minimise is_gone "$help"
click_until "Help brings the minimised help window back" click_help is_shown "$help"
wait_for "the restored help window lies above the main window" is_above "$help" "$main"

raise_main
click_until "the Exit box shows" click_exit is_shown "$box"
grep -q "set_parent(xdg_toplevel" "$work/stderr" || fail "the Exit box has no parent window"
# Where a child goes is the compositor's choice; weston puts it near its parent's top edge.
read -r bx1 by1 bx2 by2 <<<"$(view_of "$box")"
read -r mx1 my1 mx2 my2 <<<"$(view_of "$main")"
bx=$(((bx1 + bx2) / 2)) by=$(((by1 + by2) / 2))
((bx > mx1 && bx < mx2 && by > my1 && by < my2)) ||
    fail "the Exit box ($bx1,$by1 to $bx2,$by2) is not over the main window ($mx1,$my1 to $mx2,$my2)"
shoot wayland-exit-box
# The box may get the keyboard a moment after it shows; while it is open every other window of
# the program ignores keys, so Return is given again until the program ends.
deadline=$((SECONDS + wait_s))
while kill -0 "$pid" 2>/dev/null; do
    ((SECONDS < deadline)) || { dump_threads "$pid"; fail "the program still runs after OK"; }
    xdotool key Return
    for _ in {1..10}; do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
done
wait "$pid" || fail "the program ended with status $?"
if grep -v '^\[' "$work/stderr" | grep -q .; then
    fail "the program wrote on stderr"
fi
echo "check-wayland: passed: Help raises the help window and restores it from minimised," \
    "the Exit box opens over the main window, nothing on stderr"
