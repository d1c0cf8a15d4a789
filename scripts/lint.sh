#!/usr/bin/env bash
# Checks the C++ format (clang-format), the C++ code (clang-tidy, .clang-tidy) and every shell
# script (shellcheck); runs all three and fails if any failed. Needs a configured build tree
# for its compile_commands.json: scripts/lint.sh [build-dir], build/default unless named.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build/default}
failed=()

if [[ ! -f $build/compile_commands.json ]]; then
    echo "lint: $build/compile_commands.json is missing; run scripts/build.sh first" >&2
    exit 1
fi

echo "== clang-format"
cmake --build "$build" --target format-check || failed+=(clang-format)

echo "== clang-tidy"
# Generated files (moc, rcc) live in the build trees and are left out; so are their headers.
# shellcheck disable=SC2001 # a character class and a back-reference, beyond ${var//}
quoted_root=$(sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$root")
folders=$(find . -mindepth 1 -maxdepth 1 -type d ! -name build ! -name '.*' -printf '%f\n' |
    sort | paste -sd '|')
sources="^$quoted_root/(?!build/)"
tidy_log=$(mktemp)
trap 'rm -f "$tidy_log"' EXIT
status=0
run-clang-tidy -p "$build" -j "$(nproc)" -quiet -header-filter="^$quoted_root/($folders)/" \
    "$sources" >"$tidy_log" 2>&1 || status=$?
# Without the colours run-clang-tidy always asks for.
sed -i -E 's/\x1b\[[0-9;]*m//g' "$tidy_log"
checked=$(grep -c '^clang-tidy' "$tidy_log" || true)
if [[ $status -eq 0 && $checked -eq 0 ]]; then
    echo "clang-tidy: no source of $root found in $build/compile_commands.json" >&2
    failed+=(clang-tidy)
elif [[ $status -eq 0 ]]; then
    echo "clang-tidy: $checked files clean"
else
    # Without clang's counts of warnings it kept quiet about in system headers.
    grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings' \
        "$tidy_log" || true
    failed+=(clang-tidy)
fi

echo "== shellcheck"
# Every shell script: by its name or by its first line.
scripts=()
while IFS= read -r -d '' file; do
    if [[ $file == *.sh ]] || head -n 1 "$file" | grep -qE '^#!.*[/ ](ba|da)?sh( |$)'; then
        scripts+=("${file#./}")
    fi
done < <(find . \( -path ./build -o -path ./.git \) -prune -o -type f -print0 | sort -z)
if shellcheck "${scripts[@]}"; then
    echo "shellcheck: ${#scripts[@]} scripts clean"
else
    failed+=(shellcheck)
fi

if [[ ${#failed[@]} -gt 0 ]]; then
    echo "lint: FAILED: ${failed[*]}" >&2
    exit 1
fi
echo "lint: clean"
