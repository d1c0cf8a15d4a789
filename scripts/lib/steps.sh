# shellcheck shell=bash
# Steps shared by the scripts that drive the program on a private display: give up with a reason,
# wait for a state, act until a state comes. Source it after scripts/lib/xsession.sh and set
#   step_name  the name that opens each failure line;
#   wait_s     how long any one state may take;
# and define step_failure_details to print what the script knows when a step fails (optional).

# shellcheck disable=SC2154 # wait_s is the sourcing script's
fail() {
    echo "${step_name:-check}: FAIL: $*" >&2
    if declare -F step_failure_details >/dev/null; then
        step_failure_details || true
    fi
    exit 1
}

# Prints where every thread of a process that should have ended stands, when gdb is there to ask,
# so that a failure to end says what the program waits for.
dump_threads() {
    command -v gdb >/dev/null || return 0
    echo "${step_name:-check}: the threads of $1:" >&2
    timeout 60 gdb -p "$1" -batch -nx -ex "thread apply all bt" 2>&1 | grep -E '^(Thread|#)' >&2 || true
}

# Acts, then waits for the state it should bring, acting again while it does not come.
click_until() {
    local what=$1
    shift
    xsession_act_until "$wait_s" "$what" "$@" || fail "timed out waiting until $what"
}

wait_for() {
    local what=$1
    shift
    xsession_wait "$wait_s" "$what" "$@" || fail "timed out waiting until $what"
}
