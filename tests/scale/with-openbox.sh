#!/usr/bin/env bash
# Runs a command on a private Xvfb screen of 1280 x 1024 under openbox, then stops both.
# Usage: with-openbox.sh <command> [arguments...]
# Needs: xvfb xauth openbox x11-utils
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=scripts/lib/xsession.sh
source "$here/../../scripts/lib/xsession.sh"
xsession_start --wm --size 1280x1024x24

# Under LeakSanitizer: the session bus library keeps a buffer to the end, which is not ours.
echo "leak:libdbus-1.so" >"$XSESSION_DIR/lsan.supp"
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$XSESSION_DIR/lsan.supp

"$@" &
pid=$!
xsession_track "$pid"
wait "$pid"
