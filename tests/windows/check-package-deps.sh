#!/usr/bin/env bash
# How scripts/package-windows.sh treats the DLLs a program imports, on small programs built here
# that import one DLL each, named in the table below:
# - a Windows system DLL, or an API set (api-ms-win-*, ext-ms-win-*), stays out of the package;
# - a DLL that neither the build, Qt nor the MinGW runtime has, nor Windows, stops the package,
#   named, rather than making a zip whose program cannot start.
# usage: check-package-deps.sh QT_DIR
# Needs: g++-mingw-w64-x86-64-posix (gcc, dlltool), nsis, zip, imagemagick, python3
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
qt=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/package-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "check-package-deps: FAIL: $*" >&2
    exit 1
}

# dll, expected: packaged (the package is made, without the DLL) or refused (no package).
cases=(
    "winmm.dll packaged"
    "api-ms-win-core-synch-l1-2-0.dll packaged"
    "ext-ms-win-gdi-dpiinfo-l1-1-0.dll packaged"
    "morvane-nowhere.dll refused"
)

for row in "${cases[@]}"; do
    read -r dll expected <<<"$row"
    build=$work/$dll
    mkdir -p "$build/app"
    # An import library for one function of the DLL, and a program calling it.
    printf 'LIBRARY %s\nEXPORTS\n    morvane_probe\n' "$dll" >"$build/probe.def"
    x86_64-w64-mingw32-dlltool -d "$build/probe.def" -l "$build/libprobe.a"
    printf 'void morvane_probe(void);\nint main(void) { morvane_probe(); return 0; }\n' >"$build/main.c"
    x86_64-w64-mingw32-gcc-posix "$build/main.c" -o "$build/app/morvane.exe" -L"$build" -lprobe
    : >"$build/app/pinpon.wav"
    : >"$build/app/endpinpon.wav"
    echo "CMAKE_PROJECT_VERSION:STATIC=1.0.0" >"$build/CMakeCache.txt"

    if "$root/scripts/package-windows.sh" "$build" "$qt" >"$build/out" 2>"$build/err"; then
        [[ $expected == packaged ]] || fail "$dll: packaged, should have been refused"
        [[ -z $(find "$build/package/Morvane-1.0.0" -iname "$dll") ]] ||
            fail "$dll: copied into the package"
        [[ -s $build/package/morvane-1.0.0-windows-x64.zip ]] || fail "$dll: no zip"
    else
        [[ $expected == refused ]] || fail "$dll: refused: $(cat "$build/err")"
        grep -qF "needs $dll" "$build/err" || fail "$dll: refused without naming it: $(cat "$build/err")"
    fi
    echo "check-package-deps: $dll $expected"
done
echo "check-package-deps: passed"
