#!/usr/bin/env bash
# Checks under a real window manager that the help window prints its text again every time it
# becomes active, without repeating it, and that the window manager's close (Alt+F4) destroys it.
# Runs a private Xvfb with openbox and drives the help_activation_probe with xdotool; every step
# waits for the state it needs (the window manager's active window, the probe's report) and
# repeats its request until a deadline, since a window manager under load may act late.
# Usage: scripts/check-activation.sh [probe binary] [rounds, default 5]
# Needs: xvfb xauth openbox xdotool x11-utils
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
probe=${1:-$root/build/default/tests/help/help_activation_probe}
rounds=${2:-5}
wait_s=30 # for any one state; a healthy run reaches each at once
# shellcheck source=lib/xsession.sh
source "$root/scripts/lib/xsession.sh"

if [[ ! -x $probe ]]; then
    echo "check-activation: no probe at $probe; build the default preset first" >&2
    exit 2
fi
command -v xdotool >/dev/null || { echo "check-activation: xdotool is missing" >&2; exit 2; }

xsession_start --wm --size 1280x800x24
work=$XSESSION_DIR

fail() {
    echo "check-activation: FAIL: $*" >&2
    if [[ -s $work/probe.log ]]; then
        echo "--- probe stderr" >&2
        tail -n 20 "$work/probe.log" >&2
    fi
    exit 1
}

# Under LeakSanitizer: the session bus library keeps a buffer to the end, which is not ours.
echo "leak:libdbus-1.so" >"$work/lsan.supp"
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/lsan.supp

# The probe reports through a fifo of our own: bash closes a coprocess's pipe as soon as it
# reaps the process, which can lose the last report.
mkfifo "$work/probe"
exec {out}<>"$work/probe"
"$probe" >"$work/probe" 2>"$work/probe.log" &
probe_pid=$!
xsession_track "$probe_pid"

line=
activations=0 # the probe's count of the help window's activations, as last reported
form_active=0 # the help window's own view: between an activation and a deactivation
closing=0
destroyed=0

# Reads the probe's next report into $line; false if none came within $1 seconds. A read that
# times out halfway through a line keeps what it got, which the next read completes.
partial=
next_report() {
    local part
    if IFS= read -r -t "$1" -u "$out" part; then
        line=$partial$part
        partial=
        return 0
    fi
    partial+=$part
    kill -0 "$probe_pid" 2>/dev/null || fail "the probe ended early"
    return 1
}

# Checks one report: each activation is the next one and shows all 31 lines, once, unchanged.
take() {
    local word count lines text
    case $line in
    "activated "*)
        read -r word count word lines text <<<"$line"
        ((count == activations + 1)) || fail "activation $count reported after $activations"
        [[ $lines == 31 && $text == text-ok ]] || fail "activation $count showed: $line"
        activations=$count
        form_active=1
        ;;
    deactivated) form_active=0 ;;
    "other closed") echo "check-activation: note: a close reached the second window" >&2 ;;
    destroyed)
        ((closing)) || fail "the help window was destroyed before Alt+F4"
        destroyed=1
        ;;
    *) fail "unexpected report '$line'" ;;
    esac
}

# Reads and checks the reports that come within $1 ms, stopping early once the command after it
# succeeds.
reports_until() {
    local stop=$((${EPOCHREALTIME//[!0-9]/} + $1 * 1000))
    shift
    while ! "$@" && ((${EPOCHREALTIME//[!0-9]/} < stop)); do
        if next_report 0.1; then take; fi
    done
}

viewable() {
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

active_window() {
    xdotool getactivewindow 2>/dev/null || true
}

# The states the steps wait for, as the probe's reports and the window manager tell them.
reached() { ((activations >= $1)); }
help_inactive() { ((!form_active)); }
help_active() { ((form_active)); }
closed() { ((destroyed)); }
holds() {
    local window=$1
    shift
    [[ $(active_window) == "$window" ]] && "$@"
}

# Asks the window manager to activate window $1 and waits until it holds it active and the
# command after the message holds too; asks again while the window is not active.
activate() {
    local window=$1 what=$2 deadline=$((SECONDS + wait_s))
    shift 2
    until closed || holds "$window" "$@"; do
        ((SECONDS < deadline)) || fail "$what within $wait_s s (active window: $(active_window))"
        [[ $(active_window) == "$window" ]] || xdotool windowactivate "$window" 2>/dev/null || true
        reports_until 1000 holds "$window" "$@"
    done
}

activate_form() {
    local want=$((activations + 1))
    activate "$form" "the help window did not report activation $want" reached "$want"
}

activate_other() {
    activate "$other" "the help window did not lose the activation" help_inactive
}

# The window manager's own close, as the user gives it: openbox closes the window it holds
# active, so that has to be the help window when the key goes out.
close_form() {
    local deadline=$((SECONDS + wait_s))
    closing=1
    until closed; do
        ((SECONDS < deadline)) || fail "Alt+F4 did not destroy the help window within $wait_s s"
        activate "$form" "the help window did not take the activation back" help_active
        closed && break
        xdotool key --clearmodifiers alt+F4
        reports_until 3000 closed
        # A window on its way out is unmapped before it goes; give that a moment.
        closed || viewable "$form" || reports_until 5000 closed
        closed || viewable "$form" ||
            fail "Alt+F4 took the help window off the screen but did not destroy it"
    done
}

next_report "$wait_s" || fail "no answer from the probe, waiting for its window ids"
read -r word form other <<<"$line"
[[ $word == windows ]] || fail "unexpected first report '$line'"
activate_form

for ((round = 1; round <= rounds; round++)); do
    activate_other
    activate_form
done
close_form
wait "$probe_pid" || fail "the probe ended with an error"

echo "check-activation: passed: $rounds returns to the help window, each reprinting 31 lines" \
    "once; Alt+F4 destroyed it"
