#!/usr/bin/env bash
# The Windows package under wine, as a teacher meets it:
# - the installer, run silently (/S) into a folder of its own, with the system in Japanese and
#   in English: the program, Qt, the runtime and the chimes land beside each other, the
#   Start-menu entry takes the main window's title in the system's language, and the program
#   started through that entry shows its main window; the uninstaller (/S) takes every file and
#   the entry away again;
# - the zip, unpacked into a folder whose name has spaces and Japanese in it: the program
#   started from there, from another working folder, shows its main window.
# usage: check-package.sh PACKAGE_DIR (build/windows/package, from scripts/package-windows.sh)
# Needs: wine64, xvfb, xauth, openbox, xdotool, unzip
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
package=$(realpath "$1")
wait_s=60 # for any one state; the first start in a fresh wine session takes a few seconds

# shellcheck source-path=SCRIPTDIR/../..
# shellcheck source=scripts/lib/wine.sh
source "$root/scripts/lib/wine.sh"
# shellcheck source=scripts/lib/steps.sh
source "$root/scripts/lib/steps.sh"
step_name='check-package'
wine_start --wm
work=$XSESSION_DIR

shopt -s nullglob
setups=("$package"/morvane-*-windows-x64-setup.exe)
zips=("$package"/morvane-*-windows-x64.zip)
((${#setups[@]} == 1 && ${#zips[@]} == 1)) || fail "no one installer and one zip in $package"
setup=${setups[0]}
zip=${zips[0]}

# What the program needs beside it on a Windows without Qt or MinGW.
needed=(morvane.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libgcc_s_seh-1.dll libstdc++-6.dll
    libwinpthread-1.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll
    translations/qtbase_ja.qm pinpon.wav endpinpon.wav)
title_en='Morvane 1 （Simulation with coin toss）'
title_ja='Morvane 1 （コイン投げによるシミュレーション）'
start_menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs

# NSIS reads /D= and _?= up to the end of its command line, unquoted, while wine quotes an
# argument with spaces: so the folder is given as words, which wine joins with single spaces.
nsis_words() { # option, Windows path
    IFS=' ' read -r -a words <<<"$1$2"
}
files_in() { (cd "$1" && find . -type f | sed 's|^\./||' | sort); }
check_needed() { # folder, what
    local file
    for file in "${needed[@]}"; do
        [[ -s $1/$file ]] || fail "$2 has no $file"
    done
}

shown() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 | grep .; }
# Ends the program however it was started, and waits until the prefix is idle again.
end_program() {
    wine_run taskkill /f /im morvane.exe >/dev/null 2>&1 || true
    wine_wait_idle 30 || fail "the prefix's processes did not end"
}

# The zip: one folder, the program and all it needs in it.
unpacked="$work/展開 テスト $RANDOM/フォルダ"
mkdir -p "$unpacked"
unzip -q "$zip" -d "$unpacked"
tops=("$unpacked"/*)
((${#tops[@]} == 1)) || fail "the zip holds ${#tops[@]} entries at its top, not one folder"
zipped=${tops[0]}
check_needed "$zipped" "the zip"

# installs LANGUAGE FOLDER TITLE OTHER_TITLE: the system in LANGUAGE, into FOLDER (under C:\).
installs() {
    local language=$1 folder=$2 title=$3 other=$4 installed entry words
    installed=$WINEPREFIX/drive_c/$folder
    entry=$start_menu/$title.lnk
    # What an earlier run that failed half-way may have left in the prefix.
    rm -rf "$installed" "$start_menu/$title.lnk" "$start_menu/$other.lnk"
    nsis_words /D= "C:\\${folder//\//\\}"
    wine_in "$language" "$WINE" "$setup" /S "${words[@]}" >"$work/setup.log" 2>&1 ||
        fail "the installer ended with status $? ($language)"
    wine_wait_idle 60 || fail "the installer's processes did not end"
    check_needed "$installed" "the install ($language)"
    [[ -s $installed/Uninstall.exe ]] || fail "the install ($language) has no Uninstall.exe"
    diff <(files_in "$zipped") <(files_in "$installed" | grep -vx Uninstall.exe) >"$work/diff" ||
        fail "the install ($language) and the zip differ: $(cat "$work/diff")"
    [[ -s $entry ]] || fail "no Start-menu entry '$title' ($language): $(ls "$start_menu")"
    [[ ! -e $start_menu/$other.lnk ]] || fail "the entry is '$other' on a system in $language"
    # Through the entry, as the Start menu starts it: in the program's own folder.
    mkdir -p "$work/elsewhere"
    (cd "$work/elsewhere" && wine_in "$language" "$WINE" start "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\$title.lnk") \
        >"$work/start.log" 2>&1 || fail "the Start-menu entry did not start ($language)"
    wait_for "the installed program shows its main window ($language)" shown "^${title}\$"
    end_program
    # The uninstaller in place (_?=), so that it ends before this script looks.
    nsis_words "_?=" "C:\\${folder//\//\\}"
    "$WINE" "$installed/Uninstall.exe" /S "${words[@]}" >"$work/uninstall.log" 2>&1 ||
        fail "the uninstaller ended with status $? ($language)"
    wine_wait_idle 60 || fail "the uninstaller's processes did not end"
    [[ ! -e $entry ]] || fail "the uninstaller left the Start-menu entry ($language)"
    # Only the uninstaller itself stays, as it cannot take itself away when run in place.
    [[ $(files_in "$installed") == Uninstall.exe ]] ||
        fail "the uninstaller left $(files_in "$installed" | grep -vx Uninstall.exe | tr '\n' ' ')"
    rm -rf "$installed"
    echo "check-package: installed with the system in $language, entry '$title', started, uninstalled"
}
installs ja_JP.UTF-8 "Morvane テスト/Morvane 1" "$title_ja" "$title_en"
installs C.UTF-8 "Tests/Morvane 1" "$title_en" "$title_ja"

# The zip's program from its own folder, started from another.
mkdir -p "$work/other"
(cd "$work/other" && exec "$WINE" "$zipped/morvane.exe") >"$work/zip.log" 2>&1 &
pid=$!
wait_for "the unpacked program shows its main window" shown "^${title_en}\$"
end_program
wait "$pid" 2>/dev/null || true
echo "check-package: passed: installer (Japanese and English entries, uninstaller) and the zip" \
    "unpacked into '${unpacked#"$work"/}'"
