#!/bin/sh
# Runs a command that must refuse to start: it has to exit by itself, quickly, with a non-zero
# status, no signal and exactly one line on stderr that mentions the expected word.
# usage: expect-clear-failure.sh WORD COMMAND [ARGS...]
word=$1
shift
err=$(mktemp)
# Qt warns on stderr when it lacks a runtime folder; a private one leaves only the program's line.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$err" "$XDG_RUNTIME_DIR"' EXIT
# No core files from the refusing program; dash, the sh here, has ulimit -c.
# shellcheck disable=SC3045
ulimit -c 0
start=$(date +%s)
timeout 10 "$@" >/dev/null 2>"$err"
status=$?
elapsed=$(($(date +%s) - start))
lines=$(grep -c . "$err")
fail() {
    echo "FAIL: $*"
    echo "--- stderr:"
    cat "$err"
    exit 1
}
[ "$status" -eq 124 ] && fail "still running after 10 s"
[ "$status" -ge 128 ] && fail "killed by signal $((status - 128))"
[ "$status" -eq 0 ] && fail "exited with status 0"
[ "$elapsed" -gt 5 ] && fail "took ${elapsed} s to give up"
[ "$lines" -ne 1 ] && fail "$lines lines on stderr instead of one"
grep -qi -- "$word" "$err" || fail "stderr does not mention '$word'"
echo "exit status $status after ${elapsed} s: $(cat "$err")"
