#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) in build/fuzz, writes the wave
# target's seed corpus and fuzzes one target for a bounded time:
#   scripts/fuzz.sh [wave|runs] [seconds] [libFuzzer options...]
# the wave path unless told, 60 s unless told, starting from the target's seeds and the findings
# kept for it: tests/fuzz/regressions (wave), tests/fuzz/runs_seeds and tests/fuzz/runs_regressions
# (runs, with the runs file's words as a dictionary). The wave target works in build/fuzz, the
# runs target in build/fuzz/runs: new inputs go to corpus/, crashes and hangs to artifacts/, the
# logs of parallel jobs (-jobs=N) to fuzz-N.log there.
# Any crash, leak, sanitizer report or input slower than -timeout ends it with a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
target=wave
if [[ ${1:-} == wave || ${1:-} == runs ]]; then
    target=$1
    shift
fi
seconds=${1:-60}
shift || true
build=build/fuzz
CXX=clang++ cmake -S tests/fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if [[ $target == runs ]]; then
    # With -jobs, libFuzzer writes a log per job into the current folder.
    mkdir -p "$build/runs/corpus" "$build/runs/artifacts"
    cd "$build/runs"
    tests=../../../tests/fuzz
    exec ../runs_reader_fuzz -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
        -max_len=8192 -dict="$tests/runs_reader.dict" -artifact_prefix=artifacts/ \
        -print_final_stats=1 "$@" corpus "$tests/runs_seeds" "$tests/runs_regressions"
fi
mkdir -p "$build/corpus" "$build/artifacts"
cd "$build"
exec ./wave_fuzz -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=4096 \
    -artifact_prefix=artifacts/ -print_final_stats=1 "$@" corpus seeds ../../tests/fuzz/regressions
