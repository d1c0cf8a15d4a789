#!/usr/bin/env bash
# The dynamic loader reads an empty entry of a library search path (RUNPATH or RPATH) as the
# current folder, and an entry such as "lib" or "../lib" from the current folder too: a program
# started in a folder of the user's waves would then load a libsndfile.so.1 found there. Every ELF
# object under ROOT with a search path may name only absolute folders and folders from $ORIGIN.
# usage: check-search-paths.sh ROOT [EXPECTED...]
# Each EXPECTED (a path under ROOT) must be among the ELF objects checked, so that a tree in which
# nothing was found cannot pass.
set -euo pipefail
root=$1
shift
failures=0
checked=0
with_path=0
declare -A seen=()

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Executables and shared objects; relocatable objects (.o) have no search path.
is_linked_elf() {
    local magic head
    # Read in the shell first: most files in a build tree are not ELF at all.
    LC_ALL=C IFS= read -r -d '' -n 4 magic <"$1" 2>/dev/null || true
    [[ $magic == $'\x7fELF' ]] || return 1
    head=$(od -An -tx1 -N18 "$1" | tr -d ' \n')
    # e_type, little-endian, at byte 16: 2 is an executable, 3 a shared object or PIE.
    [[ ${head:32:4} == 0200 || ${head:32:4} == 0300 ]]
}

# A readelf -d line ends in "Library runpath: [a:b]" or "Library rpath: [a:b]".
check_entries() {
    local file=$1 kind=$2 value=$3 entry
    local -a entries
    # A trailing colon leaves an empty last entry, which read -a would drop.
    IFS=: read -r -a entries <<<"$value:"
    if [[ -z $value ]]; then
        fail "$file: $kind is empty"
        return
    fi
    local empty=0
    for entry in "${entries[@]}"; do
        if [[ -z $entry ]]; then
            empty=$((empty + 1))
        elif [[ ! $entry =~ ^(/|\$ORIGIN(/|$)|\$\{ORIGIN\}(/|$)) ]]; then
            fail "$file: $kind [$value] has the relative entry '$entry'"
        fi
    done
    ((empty == 0)) || fail "$file: $kind [$value] has $empty empty entries, each the current folder"
}

while IFS= read -r -d '' file; do
    is_linked_elf "$file" || continue
    checked=$((checked + 1))
    seen[${file#"$root"/}]=1
    dynamic=$(readelf -d "$file" 2>/dev/null) || {
        fail "$file: readelf cannot read it"
        continue
    }
    found=0
    while IFS= read -r line; do
        [[ $line =~ Library\ (runpath|rpath):\ \[(.*)\]$ ]] || continue
        found=1
        check_entries "$file" "${BASH_REMATCH[1]^^}" "${BASH_REMATCH[2]}"
    done <<<"$dynamic"
    with_path=$((with_path + found))
done < <(find "$root" -type f -print0)

for expected in "$@"; do
    [[ -n ${seen[$expected]:-} ]] || fail "no ELF object $expected under $root"
done
echo "checked $checked ELF objects under $root; $with_path with a search path"
if ((failures)); then
    echo "$failures problem(s)" >&2
    exit 1
fi
echo "every search path is absolute or from \$ORIGIN"
