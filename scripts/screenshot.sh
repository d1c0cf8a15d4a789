#!/usr/bin/env bash
# Starts the program on a private Xvfb with openbox, plays part of a run, and saves screenshots
# of the main window mid-run, at toss 29 (two blocks filled), and of both windows once the help
# window is open, as designed (English) and in Japanese; then of the help window alone at its
# designed size and filling a 1920 x 1080 screen as maximised (screenshot-help-1x.png,
# screenshot-help-1920x1080.png); and in each language the runs window with two runs and after
# 100 quick runs at its designed size, as maximised and in full screen (screenshot-runs*.png).
# Then, on a 1024 x 768 screen, the main window with its runs button in each language
# (screenshot-main-button.png, screenshot-main-button-ja.png) and both windows once the button
# has opened the runs window beside the main window (screenshot-runs-beside-1024.png); those
# alone with MORVANE_SHOT_LANG=button. Last, the lesson's pictures (screenshot-lesson-*.png,
# screenshot-page*.png; MORVANE_SHOT_LANG=lesson alone).
# Every step waits for what the screen shows, not for a fixed time.
# Usage: scripts/screenshot.sh [output folder, default docs/]
# Needs: xvfb xauth openbox xdotool x11-utils imagemagick
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/docs}")
app_dir=$root/build/default/app
[[ -x $app_dir/morvane ]] || "$root/scripts/build.sh" default >/dev/null
mkdir -p "$out"
# One run a language: the designed texts, then the Japanese ones, in pictures named -ja.
if [[ -z ${MORVANE_SHOT_LANG:-} ]]; then
    MORVANE_SHOT_LANG=C.UTF-8 MORVANE_SHOT_SUFFIX="" "$0" "$out"
    MORVANE_SHOT_LANG=ja_JP.UTF-8 MORVANE_SHOT_SUFFIX=-ja "$0" "$out"
    MORVANE_SHOT_LANG=help "$0" "$out"
    MORVANE_SHOT_LANG=button "$0" "$out"
    MORVANE_SHOT_LANG=lesson "$0" "$out"
    exit
fi
# The lesson's pictures on a 1920 x 1080 screen, where the runs window opens at its designed size
# beside the main window: after a class run past toss 35, after 300 quick runs with 11 coins
# chosen, maximised, and the printed page (bench/lesson_shots).
if [[ $MORVANE_SHOT_LANG == lesson ]]; then
    shots=$root/build/default/bench/lesson_shots
    [[ -x $shots ]] || cmake --build "$root/build/default" --target lesson_shots >/dev/null
    # shellcheck source=lib/xsession.sh
    source "$root/scripts/lib/xsession.sh"
    xsession_start --wm --size 1920x1080x24
    for lang in C.UTF-8 ja_JP.UTF-8; do
        suffix=""
        [[ $lang == ja_JP.UTF-8 ]] && suffix=-ja
        env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=$lang QT_QPA_PLATFORM=xcb \
            "$shots" "$out" "$suffix"
    done
    exit
fi
if [[ $MORVANE_SHOT_LANG == button ]]; then
    MORVANE_SHOT_LANG=button-C.UTF-8 MORVANE_SHOT_SUFFIX="" "$0" "$out"
    MORVANE_SHOT_LANG=button-ja_JP.UTF-8 MORVANE_SHOT_SUFFIX=-ja "$0" "$out"
    exit
fi
# shellcheck source=lib/xsession.sh
source "$root/scripts/lib/xsession.sh"
# shellcheck disable=SC2317 # the functions are called through xsession_wait
if [[ $MORVANE_SHOT_LANG == help ]]; then
    xsession_start --wm --size 1920x1080x24
    cd "$app_dir"
    env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=C.UTF-8 ./morvane 2>"$XSESSION_DIR/program.log" &
    xsession_track $!
    shown() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
    xsession_wait 60 "the main window" shown 'Simulation with coin toss' || exit 1
    main=$(shown 'Simulation with coin toss')
    open_help() { xdotool mousemove --window "$main" 600 12 click 1; }
    xsession_act_until 60 "the help window" open_help shown 'Help（' || exit 1
    help=$(shown 'Help（')
    settled() {
        import -window root "$XSESSION_DIR/a.png"
        sleep 0.2
        import -window root "$XSESSION_DIR/b.png"
        [[ $(compare -metric AE "$XSESSION_DIR/a.png" "$XSESSION_DIR/b.png" null: 2>&1) == 0 ]]
    }
    xsession_wait 60 "the help window to settle" settled || exit 1
    import -window "$help" "$out/screenshot-help-1x.png"
    # As maximised: the frame fills the screen, the client area all of it below the title bar.
    read -r left right top bottom < <(xprop -id "$help" -notype _NET_FRAME_EXTENTS |
        sed 's/.*= //; s/,//g')
    width=$((1920 - left - right)) height=$((1080 - top - bottom))
    xdotool windowmove "$help" 0 0 windowsize "$help" "$width" "$height"
    sized() { [[ $(xwininfo -id "$help" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }') == "${width}x${height}" ]]; }
    xsession_wait 60 "the help window to fill the screen" sized || exit 1
    xsession_wait 60 "the help window to settle" settled || exit 1
    read -r hx hy < <(xwininfo -id "$help" | awk '/Absolute upper-left X/ { x = $4 }
        /Absolute upper-left Y/ { y = $4 } END { print x, y }')
    convert "$XSESSION_DIR/b.png" -crop $((width + left + right))x$((height + top + bottom))+$((hx - left))+$((hy - top)) \
        +repage "$out/screenshot-help-1920x1080.png"
    echo "wrote $out/screenshot-help-1x.png and $out/screenshot-help-1920x1080.png"
    exit
fi
# shellcheck disable=SC2317 # the functions are called through xsession_wait
if [[ $MORVANE_SHOT_LANG == button-* ]]; then
    suffix=${MORVANE_SHOT_SUFFIX:-}
    xsession_start --wm --size 1024x768x24
    cd "$app_dir"
    env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG="${MORVANE_SHOT_LANG#button-}" ./morvane \
        2>"$XSESSION_DIR/program.log" &
    xsession_track $!
    named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
    xsession_wait 60 "the main window" named '^Morvane 1 ' || exit 1
    main=$(named '^Morvane 1 ')
    framed() { xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= '; }
    xsession_wait 60 "the main window's frame" framed "$main" || exit 1
    settled() {
        import -window root "$XSESSION_DIR/a.png"
        sleep 0.2
        import -window root "$XSESSION_DIR/b.png"
        [[ $(compare -metric AE "$XSESSION_DIR/a.png" "$XSESSION_DIR/b.png" null: 2>&1) == 0 ]]
    }
    # A window with its frame, cut from the last settled picture of the screen.
    cut_window() { # window, picture
        local left right top bottom x y w h
        read -r left right top bottom < <(xprop -id "$1" -notype _NET_FRAME_EXTENTS |
            sed 's/.*= //; s/,//g')
        read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 }
            /Absolute upper-left Y/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 }
            END { print x, y, w, h }')
        convert "$XSESSION_DIR/b.png" -crop $((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top)) \
            +repage "$2"
    }
    xdotool mousemove 1023 767
    xsession_wait 60 "the screen to settle" settled || exit 1
    cut_window "$main" "$out/screenshot-main-button$suffix.png"
    echo "wrote $out/screenshot-main-button$suffix.png"
    [[ -z $suffix ]] || exit 0
    # The runs button's middle, 600, 544 in the main window as laid out.
    runs_window() { xdotool search --onlyvisible --name '^Morvane 1' 2>/dev/null | grep -vx "$main" | head -n 1; }
    click_runs() { xdotool mousemove --window "$main" 600 544 click 1 mousemove 1023 767; }
    xsession_act_until 60 "the runs window" click_runs runs_window || exit 1
    runs=$(runs_window)
    xsession_wait 60 "the runs window's frame" framed "$runs" || exit 1
    xsession_wait 60 "the screen to settle" settled || exit 1
    cp "$XSESSION_DIR/b.png" "$out/screenshot-runs-beside-1024.png"
    echo "wrote $out/screenshot-runs-beside-1024.png"
    exit
fi
suffix=${MORVANE_SHOT_SUFFIX:-}

wait_s=60 # for any one state; a healthy run reaches each at once, toss 29 after 22 s
shot_toss=29

fail() {
    echo "screenshot: FAIL: $*" >&2
    [[ -z ${work:-} ]] || grab "$out/failure$suffix.png" || true
    exit 1
}

xsession_start --wm --size 1024x768x24
work=$XSESSION_DIR

cd "$app_dir"
env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG="$MORVANE_SHOT_LANG" ./morvane 2>"$work/program.log" &
xsession_track $!

# Positions inside the main window's client area, as its fixed layout draws them.
autostop=(244 544)
autostart=(355 544)
help_button=(600 12)
init_button=(663 12)
# The centre of toss n's face cell: 17 tosses a block, blocks 80 px apart.
cell() {
    local index=$(($1 - 1))
    echo $((151 + index % 17 * 32)) $((76 + (index / 17) * 80))
}

grab() {
    import -window root "$1"
}

# How coloured (0..100) the box of 2r px around x, y of picture $1 is: a face is red or blue,
# an empty cell white and black only.
colour_at() {
    local x=$((cx + $2)) y=$((cy + $3)) r=8
    convert "$1" -crop $((2 * r))x$((2 * r))+$((x - r))+$((y - r)) +repage -colorspace HCL \
        -channel G -separate +channel -format '%[fx:round(100*maxima)]' info:
}

# How dark (0..100) the darkest pixel there is: an enabled caption is black, a disabled grey.
darkness_at() {
    local x=$((cx + $2)) y=$((cy + $3)) r=8
    convert "$1" -crop $((2 * r))x$((2 * r))+$((x - r))+$((y - r)) +repage -colorspace Gray \
        -format '%[fx:round(100*(1-minima))]' info:
}

toss_shown() { # toss number, picture
    # shellcheck disable=SC2046 # the cell is two numbers
    (($(colour_at "$2" $(cell "$1")) > 40))
}

enabled() { # picture, button
    (($(darkness_at "$@") > 80))
}

# The states the steps wait for, each read from one fresh picture of the screen.
run_started() { # AutoStart is disabled while the coin spins, the first toss shows in a rest
    grab "$work/now.png"
    ! enabled "$work/now.png" "${autostart[@]}" || toss_shown 1 "$work/now.png"
}
paused() { # only AutoStop enables Help
    grab "$work/now.png"
    enabled "$work/now.png" "${help_button[@]}"
}
cleared() {
    grab "$work/now.png"
    ! toss_shown 1 "$work/now.png"
}
# The picture of the main window: the coin spinning towards the toss after the last shown one,
# so that AutoStart and Init are disabled as for most of a run (they flash on in each rest).
spinning_after() {
    grab "$work/now.png"
    toss_shown "$1" "$work/now.png" && ! toss_shown $(($1 + 1)) "$work/now.png" &&
        ! enabled "$work/now.png" "${autostart[@]}" && ! enabled "$work/now.png" "${init_button[@]}"
}
# Done once the picture is caught, or missed for good: the next toss has come.
caught_or_missed() {
    missed=0
    spinning_after "$1" && return 0
    toss_shown $(($1 + 1)) "$work/now.png" && missed=1
}

visible() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

active_is() {
    [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]
}

# Clicks at a point of the main window until the screen shows the click's effect, then takes
# the pointer off the window so that no control is drawn hovered.
click_until() {
    local x=$1 y=$2 what=$3 deadline=$((SECONDS + wait_s))
    shift 3
    until "$@"; do
        ((SECONDS < deadline)) || fail "no $what within $wait_s s"
        active_is "$main" || xdotool windowactivate "$main" 2>/dev/null || true
        xdotool mousemove --window "$main" "$x" "$y" click 1 mousemove 1023 767
        xsession_wait 2 "$what" "$@" 2>/dev/null || true
    done
}

xsession_wait "$wait_s" "the main window" visible '^Morvane 1 ' || fail "the program did not show"
main=$(visible '^Morvane 1 ')
# The pictures are framed on the window manager's frame around the main window.
frame_extents() {
    local extents
    extents=$(xprop -id "$main" -notype _NET_FRAME_EXTENTS 2>/dev/null) || return 1
    [[ $extents =~ =\ ([0-9]+),\ [0-9]+,\ ([0-9]+) ]]
}
xsession_wait "$wait_s" "the window frame" frame_extents || fail "the main window has no frame"
read -r cx cy < <(xwininfo -id "$main" | awk '/Absolute upper-left X/ { x = $4 }
    /Absolute upper-left Y/ { y = $4 } END { print x, y }')
fx=$((cx - BASH_REMATCH[1]))
fy=$((cy - BASH_REMATCH[2]))
xsession_wait "$wait_s" "the main window to become active" active_is "$main" ||
    xdotool windowactivate "$main"
xsession_wait "$wait_s" "the main window to become active" active_is "$main" ||
    fail "the main window never became active"

# The spin after toss 29 lasts 500 ms; should a picture miss it, the run starts over.
for attempt in 1 2 3; do
    click_until "${autostart[@]}" "run started" run_started
    xsession_wait "$wait_s" "the spin after toss $shot_toss" caught_or_missed "$shot_toss" ||
        fail "toss $shot_toss did not show"
    ((missed)) || break
    echo "screenshot: no picture caught toss $shot_toss alone; again ($attempt)" >&2
    ((attempt < 3)) || fail "no picture caught toss $shot_toss alone"
    click_until "${autostop[@]}" "pause" paused
    click_until "${init_button[@]}" "cleared table" cleared
done
cp "$work/now.png" "$work/full.png"
convert "$work/full.png" -crop 720x620+$((fx - 9))+$((fy - 9)) +repage \
    "$out/screenshot-main$suffix.png"

click_until "${autostop[@]}" "pause" paused
# Found as the program's other window: where the system has no Japanese locale, Qt writes the
# Japanese titles' old-style name (WM_NAME) garbled, and xdotool matches on that.
help_window() { xdotool search --onlyvisible --name '^Morvane 1' 2>/dev/null | grep -vx "$main" | head -n 1; }
help_open() { [[ -n $(help_window) ]]; }
click_until "${help_button[@]}" "help window" help_open
help=$(help_window)
xsession_wait "$wait_s" "the help window to become active" active_is "$help" ||
    fail "the help window never became active"
# The help text is printed on activation; the picture is taken once two grabs agree.
still() {
    grab "$work/a.png"
    sleep 0.2
    grab "$work/b.png"
    [[ $(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1) == 0 ]]
}
xsession_wait "$wait_s" "the screen to settle" still || fail "the screen never settled"
convert "$work/b.png" -crop 900x720+$((fx - 67))+$((fy - 29)) +repage "$out/screenshot-help$suffix.png"
echo "wrote $out/screenshot-main$suffix.png and $out/screenshot-help$suffix.png (help window $help)"

# The runs window: the run so far kept by Init, a second run under way, then 100 quick runs, at
# the designed size, as maximised and in full screen (F11).
# Keys go to the active window, as a user's do.
key_to() { # window, key
    xdotool windowactivate "$1" 2>/dev/null || true
    xdotool key "$2"
}
help_closed() { ! help_open; }
xsession_act_until "$wait_s" "the help window to close" "key_to $help Escape" help_closed ||
    fail "Esc left the help window open"
xdotool windowactivate "$main" 2>/dev/null || true
click_until "${init_button[@]}" "cleared table" cleared
click_until "${autostart[@]}" "run started" run_started
toss_now() {
    grab "$work/now.png"
    toss_shown "$1" "$work/now.png"
}
xsession_wait "$wait_s" "toss 12" toss_now 12 || fail "toss 12 did not show"
click_until "${autostop[@]}" "pause" paused
runs_window() { xdotool search --onlyvisible --name '^Morvane 1' 2>/dev/null | grep -vx "$main" | head -n 1; }
runs_open() { [[ -n $(runs_window) ]]; }
xsession_act_until "$wait_s" "runs window" "key_to $main ctrl+r" runs_open ||
    fail "Ctrl+R opened no runs window"
runs=$(runs_window)
xsession_wait "$wait_s" "the runs window to become active" active_is "$runs" ||
    xdotool windowactivate "$runs" 2>/dev/null || true
# The runs window with its frame, cut from a settled picture of the screen.
runs_shot() {
    local extents x y w h
    xsession_wait "$wait_s" "the screen to settle" still || fail "the screen never settled"
    extents=$(xprop -id "$runs" -notype _NET_FRAME_EXTENTS)
    [[ $extents =~ =\ ([0-9]+),\ ([0-9]+),\ ([0-9]+),\ ([0-9]+) ]] || fail "the runs window has no frame"
    read -r x y w h < <(xwininfo -id "$runs" | awk '/Absolute upper-left X/ { x = $4 }
        /Absolute upper-left Y/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 }
        END { print x, y, w, h }')
    convert "$work/b.png" -crop $((w + BASH_REMATCH[1] + BASH_REMATCH[2]))x$((h + BASH_REMATCH[3] + BASH_REMATCH[4]))+$((x - BASH_REMATCH[1]))+$((y - BASH_REMATCH[3])) +repage "$1"
}
runs_shot "$out/screenshot-runs$suffix.png"
key_to "$runs" alt+q
xsession_wait "$wait_s" "the screen to settle" still || fail "the screen never settled"
runs_shot "$out/screenshot-runs-quick$suffix.png"
# Maximised as a user does it: a double click on the title bar (openbox's binding).
read -r _ _ top _ < <(xprop -id "$runs" -notype _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
read -r x y < <(xwininfo -id "$runs" | awk '/Absolute upper-left X/ { x = $4 }
    /Absolute upper-left Y/ { y = $4 } END { print x, y }')
maximised() { xprop -id "$runs" _NET_WM_STATE 2>/dev/null | grep -q MAXIMIZED_HORZ; }
double_click_title() { xdotool mousemove $((x + 150)) $((y - top / 2)) click --repeat 2 --delay 60 1; }
xsession_act_until "$wait_s" "the runs window maximised" double_click_title maximised ||
    fail "a double click on the title bar did not maximise the runs window"
xdotool mousemove 500 250 # over the chart, which shows no hover
xsession_wait "$wait_s" "the screen to settle" still || fail "the screen never settled"
cp "$work/b.png" "$out/screenshot-runs-max$suffix.png"
key_to "$runs" F11
full_screen() { xprop -id "$runs" _NET_WM_STATE 2>/dev/null | grep -q FULLSCREEN; }
xsession_wait "$wait_s" "full screen" full_screen || fail "F11 did not fill the screen"
xsession_wait "$wait_s" "the screen to settle" still || fail "the screen never settled"
cp "$work/b.png" "$out/screenshot-runs-full$suffix.png"
echo "wrote $out/screenshot-runs$suffix.png, screenshot-runs-quick$suffix.png, screenshot-runs-max$suffix.png, screenshot-runs-full$suffix.png"
