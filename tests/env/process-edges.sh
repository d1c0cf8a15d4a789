#!/usr/bin/env bash
# The program at the edges of its process: an answer to --help or --version that cannot be
# written, and a start with descriptors 0 to 2 closed, on a private X server, with Qt's debug
# output on so that there is something to write to stderr.
# Usage: process-edges.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR/../..
# shellcheck source=scripts/lib/xsession.sh
source "$here/../../scripts/lib/xsession.sh"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Qt warns on stderr when it lacks a runtime folder; a private one leaves only the program's lines.
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# As coreutils do: status 2 and one line on stderr when the answer did not reach stdout.
for option in --help --version; do
    status=0
    "$program" "$option" >/dev/full 2>"$scratch/err" || status=$?
    lines=$(grep -c . "$scratch/err" || true)
    if [[ $status -ne 2 || $lines -ne 1 ]] || ! grep -qi "write error" "$scratch/err"; then
        fail "$option >/dev/full: status $status, stderr: $(cat "$scratch/err")"
    else
        echo "ok: $option >/dev/full: status 2, $(cat "$scratch/err")"
    fi
done

# Closed descriptors are opened on /dev/null before anything else takes their numbers; without
# that, the X connection would take descriptor 2 and the first warning would go into it.
xsession_start --size 1024x768x24
QT_LOGGING_RULES='*.debug=true' "$program" <&- >&- 2>&- &
pid=$!
xsession_track "$pid"
if ! xsession_wait 30 "the main window" xdotool search --onlyvisible --pid "$pid" --name .; then
    fail "started with 0 to 2 closed, the main window never showed"
fi
for descriptor in 0 1 2; do
    target=$(readlink "/proc/$pid/fd/$descriptor" || echo closed)
    [[ $target == /dev/null ]] || fail "descriptor $descriptor is $target, not /dev/null"
done
kill -0 "$pid" 2>/dev/null || fail "the program ended"
[[ $failures -eq 0 ]] && echo "ok: started with 0 to 2 closed, they point to /dev/null"
exit $((failures > 0))
