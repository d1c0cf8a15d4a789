# shellcheck shell=bash
# A private X session for the scripts and tests that drive the real program, sourced from bash:
#
#   source scripts/lib/xsession.sh
#   xsession_start [--wm] [--dbus] [--atspi] [--size WxHxD]
#       Starts Xvfb on a display number of its own, with a fresh auth cookie, waits until it
#       answers and exports DISPLAY, XAUTHORITY and QT_QPA_PLATFORM=xcb.
#       --wm     openbox, waited for until it manages windows
#       --dbus   a private session bus; exports DBUS_SESSION_BUS_ADDRESS
#       --atspi  the AT-SPI bus launcher on that bus, as a desktop with a screen reader has
#                (implies --dbus)
#       --size   the screen, default 1280x1024x24
#       Fails with the server's log when something does not come up in time. Everything it
#       started stops on exit, newest first; XSESSION_DIR is a private folder removed last.
#   xsession_track PID
#       Stops PID (and what it started) on exit, before the servers it needs.
#   xsession_stop
#       Stops everything now; for a script that sets its own EXIT trap after xsession_start.
#   xsession_wait SECONDS WHAT COMMAND [ARGS...]
#       Runs COMMAND until it succeeds; after SECONDS gives up, naming WHAT, and returns 1.
#   xsession_act_until SECONDS WHAT ACTION COMMAND [ARGS...]
#       The same, running ACTION first and again every 3 s while COMMAND fails: a click or key
#       that came too early for the program (under load, before its window took input) is
#       given again.
#
# Xvfb takes the display number itself (-displayfd), under its own lock file, so two runs can
# never share a number, nor can a server on its way out remove the socket of the next one. The
# server never resets: by default the X server resets whenever its last client disconnects, and a
# client that connects during that reset is turned away ("could not connect to display"); a
# short-lived client such as the AT-SPI bus launcher or a readiness probe triggers exactly that.

XSESSION_TIMEOUT=${XSESSION_TIMEOUT:-30} # seconds for any one server to come up
_xsession_stack=()                       # pids to stop on exit, oldest first

_xsession_log() {
    echo "xsession: $*" >&2
}

# Reports a failure with the log of the server concerned.
_xsession_fail() {
    local message=$1 log=${2:-}
    _xsession_log "$message"
    if [[ -n $log && -s $log ]]; then
        echo "--- $(basename "$log")" >&2
        tail -n 40 "$log" >&2
        echo "---" >&2
    fi
    return 1
}

_xsession_now_us() {
    echo "${EPOCHREALTIME//[!0-9]/}"
}

xsession_wait() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$(($(_xsession_now_us) + seconds * 1000000))
    local out=${XSESSION_DIR:-/tmp}/wait.$$.out
    until "$@" >"$out" 2>&1; do
        if (($(_xsession_now_us) >= deadline)); then
            _xsession_log "gave up after ${seconds} s waiting for $what"
            if [[ -s $out ]]; then
                echo "--- last try of: $*" >&2
                tail -n 20 "$out" >&2
            fi
            rm -f "$out"
            return 1
        fi
        sleep 0.05
    done
    rm -f "$out"
}

xsession_act_until() {
    local seconds=$1 what=$2 action=$3
    shift 3
    local deadline=$((SECONDS + seconds)) next=0
    until "$@" >/dev/null 2>&1; do
        if ((SECONDS >= deadline)); then
            _xsession_log "gave up after ${seconds} s waiting for $what"
            return 1
        fi
        if ((SECONDS >= next)); then
            $action
            next=$((SECONDS + 3))
        fi
        sleep 0.05
    done
}

xsession_track() {
    _xsession_stack+=("$1")
}

# The process and everything below it, deepest first.
_xsession_tree() {
    local child
    for child in $(pgrep -P "$1" 2>/dev/null); do
        _xsession_tree "$child"
    done
    echo "$1"
}

_xsession_gone() {
    local pid
    for pid in "$@"; do
        kill -0 "$pid" 2>/dev/null && return 1
    done
    return 0
}

# Stops a process and what it started: TERM, then KILL if it is still there after 5 s.
_xsession_stop_one() {
    local pids
    mapfile -t pids < <(_xsession_tree "$1")
    kill "${pids[@]}" 2>/dev/null || true
    xsession_wait 5 "pid $1 to end" _xsession_gone "${pids[@]}" 2>/dev/null ||
        kill -KILL "${pids[@]}" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# Runs as the EXIT trap: a stop that fails must not change the script's own exit status.
# Safe to call more than once.
xsession_stop() {
    local i
    local -
    set +e
    for ((i = ${#_xsession_stack[@]} - 1; i >= 0; i--)); do
        _xsession_stop_one "${_xsession_stack[i]}"
    done
    _xsession_stack=()
    if [[ -n ${XSESSION_DIR:-} ]]; then rm -rf "$XSESSION_DIR"; fi
    XSESSION_DIR=
    unset DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS
}

_xsession_ended_or() {
    local pid=$1
    shift
    ! kill -0 "$pid" 2>/dev/null || "$@"
}

# Waits until the command succeeds, or fails at once with the log if the server ends first.
_xsession_await() {
    local name=$1 pid=$2 log=$3 what=$4 status
    shift 4
    if ! xsession_wait "$XSESSION_TIMEOUT" "$what" _xsession_ended_or "$pid" "$@" 2>/dev/null; then
        _xsession_fail "$name: no $what within $XSESSION_TIMEOUT s" "$log"
        return 1
    fi
    kill -0 "$pid" 2>/dev/null && return 0
    wait "$pid" 2>/dev/null && status=0 || status=$?
    _xsession_fail "$name ended while starting, status $status" "$log"
}

# Ready once the server has written its display number: it does so after its sockets listen.
_xsession_x_ready() {
    [[ -s $1 ]] && read -r _xsession_number <"$1" && [[ $_xsession_number =~ ^[0-9]+$ ]]
}

_xsession_start_x() {
    local size=$1 number_file=$XSESSION_DIR/display pid
    export XAUTHORITY=$XSESSION_DIR/Xauthority
    # One cookie for any display number (wildcard family, no address, no number), since the
    # server picks the number itself; the name is MIT-MAGIC-COOKIE-1 in hex.
    : >"$XAUTHORITY"
    echo "ffff 0000 0000 0012 4d49542d4d414749432d434f4f4b49452d31 0010 $(mcookie)" |
        xauth -q -f "$XAUTHORITY" nmerge - || {
        _xsession_fail "xauth could not write $XAUTHORITY"
        return 1
    }
    Xvfb -displayfd 3 -auth "$XAUTHORITY" -nolisten tcp -noreset -screen 0 "$size" \
        3>"$number_file" >"$XSESSION_DIR/xvfb.log" 2>&1 &
    pid=$!
    xsession_track "$pid"
    _xsession_await Xvfb "$pid" "$XSESSION_DIR/xvfb.log" "a display number" \
        _xsession_x_ready "$number_file" || return 1
    export DISPLAY=:$_xsession_number
    _xsession_await Xvfb "$pid" "$XSESSION_DIR/xvfb.log" "an answer on $DISPLAY" xdpyinfo
}

_xsession_wm_ready() {
    local check
    check=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null) || return 1
    [[ $check =~ (0x[0-9a-fA-F]+) ]] || return 1
    xprop -id "${BASH_REMATCH[1]}" -notype _NET_WM_NAME 2>/dev/null | grep -q '"Openbox"'
}

_xsession_start_wm() {
    local log=$XSESSION_DIR/openbox.log pid
    openbox --sm-disable >"$log" 2>&1 &
    pid=$!
    xsession_track "$pid"
    # openbox names itself on the root window once it has taken over the window management.
    _xsession_await openbox "$pid" "$log" "window management on $DISPLAY" _xsession_wm_ready
}

_xsession_bus_call() {
    dbus-send --session --print-reply --reply-timeout=2000 --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus "$@"
}

_xsession_start_dbus() {
    local log=$XSESSION_DIR/dbus.log address=$XSESSION_DIR/bus pid
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$address" 2>"$log" &
    pid=$!
    xsession_track "$pid"
    _xsession_await dbus-daemon "$pid" "$log" "session bus address" test -s "$address" || return 1
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$address")
    export DBUS_SESSION_BUS_ADDRESS
    unset DBUS_SESSION_BUS_PID
    _xsession_await dbus-daemon "$pid" "$log" "answer on the session bus" \
        _xsession_bus_call org.freedesktop.DBus.GetId
}

_xsession_atspi_ready() {
    # Asks whether the launcher owns its name without starting one through bus activation.
    _xsession_bus_call org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus |
        grep -q 'boolean true' || return 1
    dbus-send --session --print-reply --reply-timeout=2000 --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress | grep -q 'unix:'
}

_xsession_start_atspi() {
    local log=$XSESSION_DIR/atspi.log pid
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$log" 2>&1 &
    pid=$!
    xsession_track "$pid"
    _xsession_await at-spi-bus-launcher "$pid" "$log" "accessibility bus" _xsession_atspi_ready
}

xsession_start() {
    local wm=0 dbus=0 atspi=0 size=1280x1024x24 tool
    while (($#)); do
        case $1 in
        --wm) wm=1 ;;
        --dbus) dbus=1 ;;
        --atspi) atspi=1 dbus=1 ;;
        --size)
            size=$2
            shift
            ;;
        *)
            _xsession_log "unknown option $1"
            return 2
            ;;
        esac
        shift
    done
    local tools=(Xvfb xauth mcookie xdpyinfo xprop pgrep)
    ((wm)) && tools+=(openbox)
    ((dbus)) && tools+=(dbus-daemon dbus-send)
    for tool in "${tools[@]}"; do
        command -v "$tool" >/dev/null || {
            _xsession_log "$tool is missing (scripts/install-deps.sh installs it)"
            return 2
        }
    done
    if ((atspi)) && [[ ! -x /usr/libexec/at-spi-bus-launcher ]]; then
        _xsession_log "/usr/libexec/at-spi-bus-launcher is missing (package at-spi2-core)"
        return 2
    fi

    XSESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/xsession.XXXXXX")
    export XSESSION_DIR
    trap xsession_stop EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
        export XDG_RUNTIME_DIR=$XSESSION_DIR/runtime
        mkdir -m 700 "$XDG_RUNTIME_DIR"
    fi

    _xsession_start_x "$size" || return 1
    if ((dbus)); then _xsession_start_dbus || return 1; fi
    if ((atspi)); then _xsession_start_atspi || return 1; fi
    if ((wm)); then _xsession_start_wm || return 1; fi
    return 0
}
