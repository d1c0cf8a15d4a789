#!/usr/bin/env bash
# Start-up as the user meets it (bench/exec_bench): the program and the two programs built alone,
# exec to the window mapped, on a private session set up as a desktop has it: Xvfb, a session
# bus and a PulseAudio server (a null sink), so that nothing looks for a bus or a sound server
# that a desktop would have. The trace preset, by default, builds the start-up step trace in, in
# a build folder of its own, and adds the table of steps; the default preset measures the build
# that is shipped.
# Usage: scripts/exec-bench.sh [pairs, default 11] [preset: trace (default) or default]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
pairs=${1:-11}
preset=${2:-trace}
cd "$root"
[[ -f build/$preset/build.ninja ]] || cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j 3 --target exec_bench >/dev/null

# shellcheck source=lib/xsession.sh
source "$root/scripts/lib/xsession.sh"
xsession_start --dbus --size 1024x768x24
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | xargs)," \
    "Linux $(uname -r), Xvfb without a window manager, preset $preset"
sh "$root/tests/sound/with-pulse.sh" "build/$preset/bench/exec_bench" --pairs "$pairs"
