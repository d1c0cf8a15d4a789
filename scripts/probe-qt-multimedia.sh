#!/usr/bin/env bash
# Measures Qt Multimedia (QAudioSink, QSoundEffect) against the program's own sound layer on a
# private PulseAudio server, and prints the figures docs/sound.md quotes. Installs
# qt6-multimedia-dev when missing (only this probe uses it) and builds the probe in a build tree of
# its own. Every run is under `timeout`, so a hang shows as a time, not a stuck script.
# Usage: scripts/probe-qt-multimedia.sh [exits], 100 exits per layer unless named.
set -euo pipefail
cd "$(dirname "$0")/.."

hang_s=20
if [[ ${1:-} == --inside ]]; then
    probe=$2 wav=$3 exits=$4 morvane=$5
    layers=(sink effect pulse)

    # Runs one case; prints its exit status (124: killed by timeout) and wall time in ms.
    run() {
        local start status=0
        start=$(date +%s%N)
        timeout -k 2 "$hang_s" "$probe" "$@" >"$out" 2>"$err" || status=$?
        elapsed=$((($(date +%s%N) - start) / 1000000)) rc=$status
    }
    out=$(mktemp) err=$(mktemp)
    trap 'rm -f "$out" "$err"' EXIT

    calls() {
        for layer in "${layers[@]}"; do
            run "$layer" calls "$wav"
            local last
            last=$(tail -n 1 "$out")
            if [[ $rc -eq 124 ]]; then
                echo "$layer: HUNG, killed after ${elapsed} ms, in: ${last#calling }"
            else
                echo "$layer: exit $rc after ${elapsed} ms; $(grep '^returned' "$out" |
                    sed 's/^returned //' | paste -sd ';' | sed 's/;/; /g')"
            fi
            if [[ -s $err ]]; then
                sed "s/^/    $layer wrote: /" "$err" | head -n 3
            fi
        done
    }

    echo "== One cue, then 500 ms of event loop, server running (ms per call)"
    calls
    echo "== The same, server frozen (kill -STOP), ${hang_s} s allowed"
    kill -STOP "$MORVANE_PULSE_PID"
    calls
    kill -CONT "$MORVANE_PULSE_PID"

    echo "== Events delivered inside the calls of a second cue"
    for layer in "${layers[@]}"; do
        run "$layer" reentry "$wav"
        echo "$layer: $(grep -h 'inside' "$out" | sed 's/^figure //') (exit $rc)"
    done

    echo "== Ending the process while the cue sounds, after 0-190 ms"
    for layer in "${layers[@]}"; do
        for how in return exit; do
            runs=$exits
            if [[ $how == exit ]]; then
                runs=$((exits / 2))
            fi
            crashed=0 hung=0 wrote=0 silent=0 first='' said=''
            for ((i = 0; i < runs; i++)); do
                run "$layer" "$how" "$wav" $((i % 20 * 10))
                if ! grep -q 'sounding: yes' "$out"; then
                    silent=$((silent + 1))
                fi
                if [[ -s $err ]]; then
                    wrote=$((wrote + 1))
                    said=${said:-$(head -n 1 "$err" | cut -c 1-120)}
                fi
                if [[ $rc -eq 124 ]]; then
                    hung=$((hung + 1))
                elif [[ $rc -ne 0 ]]; then
                    crashed=$((crashed + 1))
                    first=${first:-"exit $rc: $(head -c 120 "$err" | tr '\n' ' ')"}
                fi
            done
            echo "$layer $how: $crashed crashed, $hung hung, $wrote wrote to the terminal," \
                "$silent crashed or ended before sounding, in $runs${first:+; first crash: $first}" \
                "${said:+; first message: $said}"
        done
    done

    echo "== Start-up cost"
    for layer in "${layers[@]}"; do
        run "$layer" maps "$wav"
        echo "$layer: $(grep -h 'mapped' "$out" | sed 's/^figure //' | paste -sd ';')"
    done
    linked=$(ldd "$morvane" | awk '{print $1}' | sort -u | wc -l)
    multimedia=$(ldd "$morvane" /usr/lib/x86_64-linux-gnu/libQt6Multimedia.so.6 |
        awk '/=>/ {print $1}' | sort -u | wc -l)
    echo "the program links $linked libraries; with libQt6Multimedia it would load $multimedia"
    exit 0
fi

if [[ "$(dpkg-query -W -f='${Status}' qt6-multimedia-dev 2>/dev/null)" != "install ok installed" ]]; then
    sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        qt6-multimedia-dev
fi
build=build/qt-multimedia-probe
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DMORVANE_QT_MULTIMEDIA_PROBE=ON >/dev/null
cmake --build "$build" --target qt_multimedia_probe chimes morvane >/dev/null
echo "Qt Multimedia $(dpkg-query -W -f='${Version}' libqt6multimedia6), libpulse" \
    "$(dpkg-query -W -f='${Version}' libpulse0), PulseAudio $(pulseaudio --version | cut -d' ' -f2)"
exec sh tests/sound/with-pulse.sh bash "$0" --inside "$PWD/$build/docs/probes/qt_multimedia_probe" \
    "$PWD/$build/app/pinpon.wav" "${1:-100}" "$PWD/$build/app/morvane"
