#!/usr/bin/env bash
# Formats the C++ sources of the tree with the project's .clang-format.
#   scripts/format.sh          rewrites every file that differs
#   scripts/format.sh --check  changes nothing; lists the files that differ and fails when any does
# The version is pinned: another clang-format release formats some constructs differently.
set -euo pipefail
TEV_SCRIPT=format.sh
# shellcheck source=scripts/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$TEV_ROOT"

tool=clang-format-14
command -v "$tool" >/dev/null || tev_die "$tool not found (run scripts/install-deps.sh)"

mapfile -t files < <(git ls-files -- '*.cpp' '*.h' 2>/dev/null ||
    find src tests bench fuzz -name '*.cpp' -o -name '*.h')
if [[ ${1:-} == --check ]]; then
    bad=()
    for f in "${files[@]}"; do
        [[ -f $f ]] || continue
        if ! "$tool" --style=file "$f" | cmp -s - "$f"; then bad+=("$f"); fi
    done
    if ((${#bad[@]})); then
        tev_log "not formatted (run scripts/format.sh): ${bad[*]}"
        exit 1
    fi
    exit 0
fi
"$tool" --style=file -i "${files[@]}"
