#!/usr/bin/env bash
# Runs the program under a private Xvfb and session bus with the AT-SPI registry, as on a desktop
# with a screen reader, and reads it through AT-SPI with read_tree.py.
# Usage: tests/a11y/screen-reader-tree.sh PROGRAM
# Needs: xvfb xauth x11-utils dbus at-spi2-core python3-pyatspi
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:?usage: screen-reader-tree.sh PROGRAM}")
[[ -x $program ]] || { echo "screen-reader-tree: no program at $program" >&2; exit 2; }
# shellcheck source=../../scripts/lib/xsession.sh
source "$here/../../scripts/lib/xsession.sh"

# The AT-SPI bus launcher puts the accessibility bus on the private session bus; Qt, told that
# a screen reader is running, connects to it.
xsession_start --atspi --size 1280x1024x24
log=$XSESSION_DIR/program.log

# The sound cues go silent without a sound server; the cue files are looked for in the
# program's folder.
cd "$(dirname "$program")"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" 2>"$log" &
program_pid=$!
xsession_track "$program_pid"

/usr/bin/python3 "$here/read_tree.py" "$(basename "$program")" "$program_pid" || {
    echo "--- program log" >&2
    cat "$log" >&2
    exit 1
}
