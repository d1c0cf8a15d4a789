#!/usr/bin/env bash
# Builds the wave fuzz target with clang (libFuzzer, ASan, UBSan) in build/fuzz, writes its seed
# corpus and fuzzes for a bounded time: scripts/fuzz.sh [seconds] [libFuzzer options...], 60 s
# unless told, starting from the seeds and the findings kept in tests/fuzz/regressions. New inputs
# go to build/fuzz/corpus, crashes and hangs to build/fuzz/artifacts, the logs of parallel jobs
# (-jobs=N) to build/fuzz/fuzz-N.log.
# Any crash, leak, sanitizer report or input slower than -timeout ends it with a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=build/fuzz
CXX=clang++ cmake -S tests/fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"
mkdir -p "$build/corpus" "$build/artifacts"
# With -jobs, libFuzzer writes a log per job into the current folder.
cd "$build"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec ./wave_fuzz -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=4096 \
    -artifact_prefix=artifacts/ -print_final_stats=1 "$@" corpus seeds ../../tests/fuzz/regressions
