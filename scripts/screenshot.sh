#!/usr/bin/env bash
# Starts the program on a private Xvfb with openbox, plays part of a run, and saves screenshots
# of the main window mid-run and of both windows once the help window is open.
# Usage: scripts/screenshot.sh [output folder, default docs/]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/docs}")
app_dir=$root/build/default/app
[[ -x $app_dir/morvane ]] || "$root/scripts/build.sh" default >/dev/null
mkdir -p "$out"

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

cd "$app_dir"
./morvane &
pids+=($!)
main=$(xdotool search --sync --name '^Morvane 1 ' | head -1)
xdotool windowactivate --sync "$main"
sleep 0.5
xdotool key --window "$main" Return # AutoStart holds the focus
sleep 22                            # about 29 tosses: two blocks filled
import -window root "$work/full.png"
convert "$work/full.png" -crop 720x620+158+70 +repage "$out/screenshot-main.png"

xdotool mousemove --window "$main" 244 544 click 1 # AutoStop
sleep 0.3
xdotool mousemove --window "$main" 600 12 click 1 # Help
help=$(xdotool search --sync --name '^Morvane 1＿Help' | head -1)
sleep 1
import -window root "$work/full.png"
convert "$work/full.png" -crop 900x720+100+50 +repage "$out/screenshot-help.png"
echo "wrote $out/screenshot-main.png and $out/screenshot-help.png (help window $help)"
