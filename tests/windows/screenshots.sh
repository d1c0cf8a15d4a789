#!/usr/bin/env bash
# The pictures of the Windows program under wine in docs/: the main window paused at toss 29 of
# a run, in English (screenshot-windows.png) and in Japanese (screenshot-windows-ja.png), each
# with the frame and title bar that wine draws for it as Windows would, on wine's own desktop
# (explorer /desktop), not under a Linux window manager.
# Every step waits for what the screen shows, not for a fixed time.
# usage: screenshots.sh PROGRAM_DIR [OUT_DIR, default docs/]
#   PROGRAM_DIR  the folder holding morvane.exe, as unpacked from the zip
# Needs: wine64, xvfb, xauth, xdotool, imagemagick
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program_dir=$(realpath "$1")
out=$(realpath -m "${2:-$root/docs}")
if [[ -z ${MORVANE_SHOT_LANG:-} ]]; then
    MORVANE_SHOT_LANG=C.UTF-8 "$0" "$program_dir" "$out"
    MORVANE_SHOT_LANG=ja_JP.UTF-8 "$0" "$program_dir" "$out"
    exit
fi
locale=$MORVANE_SHOT_LANG
suffix=""
[[ $locale == ja* ]] && suffix=-ja
wait_s=60
shot_toss=29

# shellcheck source-path=SCRIPTDIR/../..
# shellcheck source=scripts/lib/wine.sh
source "$root/scripts/lib/wine.sh"
# shellcheck source=scripts/lib/steps.sh
source "$root/scripts/lib/steps.sh"
step_name="screenshots ($locale)"
wine_start --size 1024x768x24
work=$XSESSION_DIR
mkdir -p "$out" "$work/empty"
cd "$work/empty"
wine_in "$locale" "$WINE" explorer /desktop=Morvane,1024x768 "$program_dir/morvane.exe" \
    >"$work/stdout" 2>"$work/stderr" &
xsession_track $!

grab() { import -window root "$work/now.png"; }
# The client area is found from the title box, the only cyan on the screen: its inside starts
# one pixel in from its place at 112, 0.
cyan_box() {
    grab
    local geometry
    geometry=$(convert "$work/now.png" -fill black +opaque 'rgb(0,255,255)' -trim -format '%X %Y %w' info:)
    read -r bx by bw <<<"${geometry//+/}"
    ((bw > 300))
}
wait_for "the main window's title box shows" cyan_box
cx=$((bx - 113)) cy=$((by - 1))

autostart=(356 544)
autostop=(244 544)
help_button=(600 12)
click() { xdotool mousemove $((cx + $1)) $((cy + $2)) click 1 mousemove 1023 767; }
measure() { # what, x, y: as tests/windows/check-program.sh
    local x=$((cx + $2)) y=$((cy + $3)) r=8 fx
    case $1 in
    colour) fx='-colorspace HCL -channel G -separate +channel -format %[fx:round(100*maxima)]' ;;
    dark) fx='-colorspace Gray -format %[fx:round(100*(1-minima))]' ;;
    esac
    # shellcheck disable=SC2086 # the options are words
    convert "$work/now.png" -crop $((2 * r))x$((2 * r))+$((x - r))+$((y - r)) +repage $fx info:
}
toss_shown() {
    local index=$(($1 - 1))
    grab
    (($(measure colour $((152 + index % 17 * 32)) $((76 + (index / 17) * 80))) > 40))
}
paused() { # AutoStop enables Help
    grab
    (($(measure dark "${help_button[@]}") > 80))
}
click_until "the run starts" "click ${autostart[*]}" toss_shown 1
wait_for "toss $shot_toss shows" toss_shown "$shot_toss"
click_until "AutoStop pauses the run" "click ${autostop[*]}" paused
still() {
    import -window root "$work/a.png"
    grab
    [[ $(compare -metric AE "$work/a.png" "$work/now.png" null: 2>&1) == 0 ]]
}
wait_for "the screen settles" still
# The window with its frame: all that is not wine's desktop colour.
desktop=$(convert "$work/now.png" -format '%[pixel:p{1,1}]' info:)
convert "$work/now.png" -bordercolor "$desktop" -border 1 -trim +repage \
    "$out/screenshot-windows$suffix.png"
echo "wrote $out/screenshot-windows$suffix.png"
