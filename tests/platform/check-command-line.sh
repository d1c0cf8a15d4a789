#!/usr/bin/env bash
# The command line without a display: each case gives the arguments, the exit status it must end
# with, and what stdout and stderr must hold (a grep pattern, or "empty").
# usage: check-command-line.sh MORVANE VERSION
set -uo pipefail
program=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# The locale each case runs under; the designed English unless a case sets another.
lang=C.UTF-8
extra=() # variables a case sets after the ones cleared
check() {
    local name=$1 status=$2 out=$3 err=$4
    shift 4
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL -u LC_MESSAGES -u LANGUAGE \
        LANG=$lang "${extra[@]}" timeout 10 "$program" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    local problems=()
    [[ $got -eq $status ]] || problems+=("exit status $got, not $status")
    local stream want
    for stream in out err; do
        if [[ $stream == out ]]; then want=$out; else want=$err; fi
        if [[ $want == empty ]]; then
            [[ -s $work/$stream ]] && problems+=("std$stream is not empty")
        elif ! grep -qE -- "$want" "$work/$stream"; then
            problems+=("std$stream lacks /$want/")
        fi
    done
    if [[ ${#problems[@]} -eq 0 ]]; then
        echo "ok: $name"
    else
        echo "FAIL: $name ($*): ${problems[*]}"
        sed 's/^/  stdout: /' "$work/out"
        sed 's/^/  stderr: /' "$work/err"
        failures=$((failures + 1))
    fi
}

usage='^Usage: morvane \[--help \| --version\]$'
check "--help prints the usage" 0 "$usage" empty --help
check "-h prints the usage" 0 "$usage" empty -h
check "--version prints the version" 0 "^morvane ${version//./\\.}$" empty --version
check "-v prints the version" 0 "^morvane ${version//./\\.}$" empty -v
check "unknown option is named as typed" 2 empty "^morvane: Unknown option '--frobnicate'\.$" --frobnicate
check "unknown option with a value is named without it" 2 empty "^morvane: Unknown option '--bad'\.$" \
    --bad=1
check "unknown short option is named as typed" 2 empty "^morvane: Unknown option '-x'\.$" -x
check "unknown option is followed by the usage" 2 empty "$usage" --frobnicate
check "Qt's window title option is refused" 2 empty "^morvane: Unknown option '-qwindowtitle'\.$" \
    -qwindowtitle hacked
check "Qt's platform option is refused" 2 empty "^morvane: Unknown option '-platform'\.$" \
    -platform offscreen
check "an argument is refused" 2 empty "^morvane: unexpected argument 'pinpon.wav'" pinpon.wav
check "no option starts the program, which then needs a display" 1 empty "no display"

# What a case prints, byte for byte: a last line without its end runs into the shell's prompt,
# which grep, line by line, never sees.
exact() {
    local name=$1 stream=$2 want=$3
    shift 3
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL -u LC_MESSAGES -u LANGUAGE \
        LANG=C.UTF-8 timeout 10 "$program" "$@" >"$work/out" 2>"$work/err"
    if printf '%s' "$want" | cmp -s - "$work/$stream"; then
        echo "ok: $name"
    else
        echo "FAIL: $name ($*): std$stream is not exactly $(printf '%q' "$want")"
        od -c "$work/$stream" | sed 's/^/  std'"$stream"': /'
        failures=$((failures + 1))
    fi
}
# Whether a case's stream ends with a line end.
ends_its_line() {
    local name=$1 stream=$2
    shift 2
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LC_ALL -u LC_MESSAGES -u LANGUAGE \
        LANG=C.UTF-8 timeout 10 "$program" "$@" >"$work/out" 2>"$work/err"
    if [[ -s $work/$stream && $(tail -c 1 "$work/$stream" | od -An -tx1) == *0a* ]]; then
        echo "ok: $name"
    else
        echo "FAIL: $name ($*): std$stream does not end with a line end"
        failures=$((failures + 1))
    fi
}
exact "--version is one whole line" out "morvane $version"$'\n' --version
exact "-v is one whole line" out "morvane $version"$'\n' -v
ends_its_line "--help ends its last line" out --help
ends_its_line "an unknown option's message ends its last line" err --frobnicate
ends_its_line "no display: the message ends its line" err

# Under a Japanese locale the command line speaks Japanese, and nothing of it stays English.
lang=ja_JP.UTF-8
check "Japanese: --help" 0 '^使い方: morvane \[--help \| --version\]$' empty --help
check "Japanese: the usage is translated whole" 0 '^  -v, --version  バージョンを表示して終了します。$' \
    empty --help
check "Japanese: unknown option" 2 empty "^morvane: 不明なオプション '--bad' です。$" --bad
check "Japanese: an argument" 2 empty "^morvane: 予期しない引数 'x' です" x
check "Japanese: no display" 1 empty "^morvane: ウィンドウを開くディスプレイがありません" 
# Why no window opens, in the words of each language.
start_up_messages() {
    local unreachable=$1 no_plugin=$2
    extra=(DISPLAY=:9999)
    check "$lang: a display that does not answer" 1 empty "$unreachable"
    extra=(QT_QPA_PLATFORM=nosuchplatform)
    check "$lang: a platform that is not installed" 1 empty "$no_plugin"
    extra=()
}
start_up_messages '^morvane: ウィンドウを開くディスプレイがありません（DISPLAY :9999 に接続できません）$' \
    '^morvane: ウィンドウを開くディスプレイがありません（プラットフォームプラグイン「nosuchplatform」がインストールされていません）$'
check "Japanese: the version stays as it is" 0 "^morvane ${version//./\\.}$" empty --version
env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=ja_JP.UTF-8 "$program" --version >/dev/full 2>"$work/err"
grep -q '^morvane: 書き込みエラー: ' "$work/err" ||
    { echo "FAIL: Japanese: a write error: $(cat "$work/err")"; failures=$((failures + 1)); }
env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=ja_JP.UTF-8 "$program" --help >"$work/out" 2>&1
if grep -qE 'Usage|Show the|Options' "$work/out"; then
    echo "FAIL: English left in the Japanese --help"
    sed 's/^/  stdout: /' "$work/out"
    failures=$((failures + 1))
fi
lang=C.UTF-8
start_up_messages "^morvane: no display to open a window on \(cannot connect to DISPLAY :9999\)$" \
    "^morvane: no display to open a window on \(no platform plugin 'nosuchplatform' is installed\)$"

# One line of error, then the usage and nothing else.
env -u DISPLAY "$program" --frobnicate 2>"$work/err" >/dev/null
first=$(head -n 1 "$work/err")
[[ $(grep -c '^morvane:' "$work/err") -eq 1 && $first == morvane:* ]] ||
    { echo "FAIL: the error is not one line ahead of the usage"; failures=$((failures + 1)); }

((failures == 0)) || { echo "$failures case(s) failed"; exit 1; }
echo "all command line cases passed"
