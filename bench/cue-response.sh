#!/usr/bin/env bash
# How long the running program takes to answer Help, which plays "pinpon.wav", with hostile
# chimes in its folder: the chime as built, a LIST chunk that hangs libsndfile, stereo at
# 192 kHz and 8 channels at 192 kHz. Starts a private Xvfb and PulseAudio; prints one line per
# case, the time from the click to the help window shown, as the median of N clicks.
# Usage: bench/cue-response.sh [clicks per case, default 5]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
clicks=${1:-5}
if [[ -z ${MORVANE_PULSE_PID:-} ]]; then
    exec sh "$root/tests/sound/with-pulse.sh" bash "$0" "$@"
fi
cmake --build "$root/build/default" --target morvane chimes >/dev/null
program=$root/build/default/app/morvane
# shellcheck source=scripts/lib/xsession.sh
source "$root/scripts/lib/xsession.sh"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
xsession_start --size 1024x768x24
work=$XSESSION_DIR/cases

now_ms() {
    echo $(($(date +%s%N) / 1000000))
}

make_case() {
    local folder=$work/$1
    mkdir -p "$folder"
    case $1 in
    built) cp "$root/build/default/app/pinpon.wav" "$folder/" ;;
    hanging-list)
        python3 -c "import struct as s;b=b'INFO'+b'ABCD'+s.pack('<I',0xFFFFFFF8)+bytes(32);w=b'WAVE'+b'fmt '+s.pack('<IHHIIHH',16,1,1,8000,16000,2,16)+b'LIST'+s.pack('<I',len(b))+b+b'data'+s.pack('<I',64)+bytes(64);open('$folder/pinpon.wav','wb').write(b'RIFF'+s.pack('<I',len(w))+w)"
        ;;
    stereo-192k) sox -n -r 192000 -c 2 -b 16 "$folder/pinpon.wav" synth 3 sine 440 ;;
    8ch-192k) sox -n -r 192000 -c 8 -b 16 "$folder/pinpon.wav" synth 3 sine 440 ;;
    esac
}

for name in built hanging-list stereo-192k 8ch-192k; do
    make_case "$name"
    (cd "$work/$name" && exec "$program") >/dev/null 2>&1 &
    pid=$!
    main=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --name '^Morvane 1 ' |
        head -n1)
    times=()
    for ((i = 0; i < clicks; i++)); do
        # Help sits at 568,0 in the client area, 65 x 25.
        start=$(now_ms)
        xdotool mousemove --window "$main" 600 12 click 1
        until xdotool search --onlyvisible --pid "$pid" --name '^Morvane 1＿Help' >/dev/null; do
            (($(now_ms) - start < 10000)) || break
        done
        times+=($(($(now_ms) - start)))
        help=$(xdotool search --onlyvisible --pid "$pid" --name '^Morvane 1＿Help' | head -n1 || true)
        # The help window's Close button sits at 560,0 in its client area, 49 x 25.
        [[ -n $help ]] && xdotool mousemove --window "$help" 584 12 click 1
        start=$(now_ms)
        while xdotool search --onlyvisible --pid "$pid" --name '^Morvane 1＿Help' >/dev/null; do
            (($(now_ms) - start < 10000)) || break
            sleep 0.05
        done
    done
    sorted=$(printf '%s\n' "${times[@]}" | sort -n | paste -sd ' ')
    median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((clicks + 1) / 2))p")
    alive=yes
    kill -0 "$pid" 2>/dev/null || alive=no
    echo "$name: Help answered in $median ms (median of $clicks; all: $sorted), still running: $alive"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
done
