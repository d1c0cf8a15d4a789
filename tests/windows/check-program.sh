#!/usr/bin/env bash
# The Windows program under wine, on a private Xvfb with openbox and a private PulseAudio null
# sink, driven with the mouse and read back from the screen and from the sink:
# - the main window's layout at load: its client area, the cyan title box, the rule under the
#   buttons, the empty face cells, the tally's numbers, which buttons are enabled;
# - Help opens the help window and its chime is heard on the null sink;
# - a run of tosses: AutoStart, the faces appearing, AutoStop at toss 29 (the buttons as paused),
#   then AutoStart again to toss 100 (every face shown, the buttons as at the end of a run);
# - Exit: its box over the main window, its cue heard, OK ends the program with status 0 and no
#   line of its own on stderr.
# The program is started from an empty folder: the chimes are found beside it.
# usage: check-program.sh PROGRAM_DIR LOCALE
#   PROGRAM_DIR  the folder holding morvane.exe, as unpacked from the zip
#   LOCALE       the system's locale: C.UTF-8 for the designed English, ja_JP.UTF-8 for Japanese
# (tests/windows/screenshots.sh takes the pictures in docs/.)
# Needs: wine64, xvfb, xauth, openbox, xdotool, x11-utils, imagemagick, pulseaudio,
# pulseaudio-utils, sox
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program_dir=$(realpath "$1")
locale=$2
wait_s=60      # for any one state; a healthy run reaches each at once, toss 29 after ~22 s
run_s=150      # the 100 tosses of a run, 750 ms each

# shellcheck source-path=SCRIPTDIR/../..
# shellcheck source=scripts/lib/wine.sh
source "$root/scripts/lib/wine.sh"
# shellcheck source=scripts/lib/steps.sh
source "$root/scripts/lib/steps.sh"
step_name="check-program ($locale)"
step_failure_details() {
    [[ -n ${work:-} ]] || return 0
    [[ -s $work/stderr ]] && sed 's/^/  program stderr: /' "$work/stderr" >&2
    [[ -s $work/now.png ]] && cp "$work/now.png" "${TMPDIR:-/tmp}/check-program-failure.png" &&
        echo "  last picture: ${TMPDIR:-/tmp}/check-program-failure.png" >&2
}
wine_start --wm --sound --size 1024x768x24
work=$XSESSION_DIR

case $locale in
ja*) title='Morvane 1 （コイン投げによるシミュレーション）' ;;
*) title='Morvane 1 （Simulation with coin toss）' ;;
esac

# The design, in client pixels (twips / 15), written out here rather than read from the code.
client_size=698x579
exit_button=(32 12)
help_button=(600 12)
# shellcheck disable=SC2034 # read through buttons_are
init_button=(664 12)
autostop=(244 544)
autostart=(356 544)
# The centre of toss k's face cell: 17 tosses a block, cells 32 px apart, blocks 80 px apart.
face_cell() {
    local index=$(($1 - 1))
    echo $((152 + index % 17 * 32)) $((76 + (index / 17) * 80))
}
# The centre of toss k's number cell, one row above.
number_cell() {
    local x y
    read -r x y < <(face_cell "$1")
    echo "$x" $((y - 24))
}

visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 | grep .; }
active_is() { [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]; }
running() { kill -0 "$pid" 2>/dev/null; }

grab() { import -window root "$work/now.png"; }
# Measures the box of 2r px around client point x, y of the last grab:
#   colour  how coloured (0..100) its most coloured pixel is: a face is red or blue
#   dark    how dark (0..100) its darkest pixel is: an enabled caption is black, a disabled grey
#   cyan    how much of it (0..100) is the title box's cyan
measure() { # what, x, y, r
    local x=$((cx + $2)) y=$((cy + $3)) r=${4:-8} fx
    case $1 in
    colour) fx='-colorspace HCL -channel G -separate +channel -format %[fx:round(100*maxima)]' ;;
    dark) fx='-colorspace Gray -format %[fx:round(100*(1-minima))]' ;;
    cyan) fx='-fill black +opaque rgb(0,255,255) -fill white -opaque rgb(0,255,255) -colorspace Gray -format %[fx:round(100*mean)]' ;;
    esac
    # shellcheck disable=SC2086 # the options are words
    convert "$work/now.png" -crop $((2 * r))x$((2 * r))+$((x - r))+$((y - r)) +repage $fx info:
}
face_shown() { # toss
    # shellcheck disable=SC2046 # the cell is two numbers
    (($(measure colour $(face_cell "$1")) > 40))
}
enabled() { # button
    (($(measure dark "$@") > 80))
}
# The buttons as expected, E enabled and - disabled, in the order Exit Help Init AutoStart AutoStop.
buttons_are() {
    local states="" button xy
    for button in exit_button help_button init_button autostart autostop; do
        xy="${button}[@]"
        if enabled "${!xy}"; then states+=E; else states+=-; fi
    done
    [[ $states == "$1" ]] || {
        echo "buttons Exit Help Init AutoStart AutoStop are $states, not $1"
        return 1
    }
}

recording=$work/monitor.raw
heard() { awk -v peak="$(wine_peak "$recording")" 'BEGIN { exit !(peak > 0.05) }'; }
listen() { # the recording starts anew
    wine_record_stop
    rm -f "$recording"
    wine_record_start "$recording" || fail "the recording of the null sink did not start"
}

mkdir "$work/empty"
listen
cd "$work/empty"
wine_in "$locale" "$WINE" "$program_dir/morvane.exe" >"$work/stdout" 2>"$work/stderr" &
pid=$!
xsession_track "$pid"
cd "$work"

wait_for "the main window shows" visible "^${title}\$"
main=$(visible "^${title}\$")
wait_for "the main window is active" active_is "$main"
read -r cx cy cw ch < <(xwininfo -id "$main" | awk '/Absolute upper-left X/ { x = $4 }
    /Absolute upper-left Y/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 }
    END { print x, y, w, h }')
[[ ${cw}x$ch == "$client_size" ]] || fail "the client area is ${cw}x$ch, not $client_size"
# Nothing may sound before Help, or the chime below could be some other sound.
! heard || fail "the null sink was not silent before Help (peak $(wine_peak "$recording"))"

# The layout at load, from one picture once the window has drawn itself: the title box spans
# 112 to 521 across the top 25 rows, the rule lies on row 24, the cells are empty but numbered.
drawn() {
    grab
    (($(measure cyan 316 12 4) > 20)) # around the text
}
wait_for "the main window draws its cyan title box" drawn
for inside in "118 12" "515 12"; do
    # shellcheck disable=SC2086 # two numbers
    (($(measure cyan $inside 4) == 100)) || fail "the title box does not reach $inside"
done
for edge in "108 12" "525 12" "316 30"; do
    # shellcheck disable=SC2086 # two numbers
    (($(measure cyan $edge 3) == 0)) || fail "cyan outside the title box at $edge"
done
# The rule shows between the buttons and the title box, where nothing lies over it.
(($(measure dark 80 24 1) > 80 && $(measure dark 544 24 1) > 80)) || fail "no rule on row 24"
(($(measure dark 80 21 1) < 20 && $(measure dark 80 27 1) < 20)) || fail "the rule is not on row 24 alone"
for toss in 1 17 18 50 85 86 100; do
    ! face_shown "$toss" || fail "toss $toss's face cell is coloured before any run"
    # shellcheck disable=SC2046 # the cell is two numbers
    (($(measure dark $(number_cell "$toss") 6) > 80)) || fail "toss $toss's number cell is empty"
done
buttons_are EEEE- || fail "at load: $(buttons_are EEEE-)"
echo "check-program: layout at load as designed"

# Help: the help window and its chime, heard from the null sink.
click() { # x, y: a click in the main window, then the pointer away so that nothing is hovered
    xdotool mousemove --window "$main" "$1" "$2" click 1 mousemove 1023 767
}
help_window() { xdotool search --onlyvisible --name '^Morvane 1' 2>/dev/null | grep -vx "$main" | head -n 1 | grep .; }
click_until "the help window shows" "click ${help_button[*]}" help_window
help=$(help_window)
wait_for "the Help chime is heard" heard
echo "check-program: Help's chime heard, peak $(wine_peak "$recording")"
wait_for "the help window is active" active_is "$help"
help_closed() { ! help_window >/dev/null; }
click_until "Esc closes the help window" "xdotool key Escape" help_closed
xdotool windowactivate "$main" 2>/dev/null || true

# A run: the coin spins, a face every 750 ms; AutoStop pauses it, AutoStart goes on.
run_started() {
    grab
    ! enabled "${autostart[@]}" || face_shown 1
}
click_until "the run starts" "click ${autostart[*]}" run_started
toss_shown() {
    grab
    face_shown "$1"
}
wait_for "toss 29 shows" toss_shown 29
paused() {
    grab
    buttons_are EEEEE >/dev/null
}
click_until "AutoStop pauses the run" "click ${autostop[*]}" paused
for toss in 1 2 17 18 29; do face_shown "$toss" || fail "toss $toss shows no face"; done
last=29
while face_shown $((last + 1)); do last=$((last + 1)); done

if [[ $locale != ja* ]]; then
    # Clicked again while the next toss has not come: a click lost on its way is given again.
    click_until "AutoStart goes on with the run" "click ${autostart[*]}" toss_shown $((last + 1))
    # A run that completes: only Exit and Init stay enabled, the coin no longer spins.
    completed() {
        grab
        face_shown 100 && buttons_are E-E-- >/dev/null
    }
    xsession_wait "$run_s" "toss 100 and the end of the run" completed ||
        fail "the run did not complete within $run_s s: $(buttons_are E-E--)"
    for ((toss = 1; toss <= 100; toss++)); do face_shown "$toss" || fail "toss $toss shows no face"; done
    echo "check-program: a run of 100 tosses completed, every face shown"
fi

# Exit: its cue, its box over the main window, OK ends the program.
listen
click_until "the Exit box shows" "click ${exit_button[*]}" visible '^Morvane$'
box=$(visible '^Morvane$')
read -r bx by < <(xwininfo -id "$box" | awk '/Absolute upper-left X/ { x = $4 }
    /Absolute upper-left Y/ { y = $4 } END { print x, y }')
((bx > cx && by > cy && bx < cx + cw && by < cy + ch)) ||
    fail "the Exit box opened at $bx,$by, outside the main window at $cx,$cy"
wait_for "the Exit cue is heard" heard
wait_for "the Exit box is active" active_is "$box"
xdotool key Return
deadline=$((SECONDS + wait_s))
while running; do
    ((SECONDS < deadline)) || fail "the program still runs $wait_s s after OK"
    sleep 0.05
done
wait "$pid" || fail "the program ended with status $?"
! grep -a '^morvane' "$work/stderr" >&2 || fail "the program wrote on stderr"
echo "check-program: passed ($locale): layout, Help's chime, a run, the Exit box and cue, the end"
