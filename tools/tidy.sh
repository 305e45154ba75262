#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy (Debian's clang-tidy, checks in .clang-tidy) over the
# project's own sources in the compile database of a build (default
# build/release; configure it first). Files given as arguments narrow the
# run to them. Fails on any finding.
#   bash tools/tidy.sh [BUILD_DIR] [FILE...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
shift || true
[ -f "$build/compile_commands.json" ] || { echo "no compile database in $build: cmake --preset release" >&2; exit 2; }
if (($#)); then
    files=("$@")
else
    # The sources the database compiles, without generated files and fuzz
    # targets (those build with their own flags).
    mapfile -t files < <(python3 -c '
import json, os, sys
root = os.getcwd() + "/"
seen = set()
for entry in json.load(open(sys.argv[1])):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(root) and "/build/" not in path and "/tests/fuzz/" not in path and path not in seen:
        seen.add(path)
        print(path)
' "$build/compile_commands.json" | sort)
fi
echo "clang-tidy over ${#files[@]} files"
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet 2>&1 |
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Use -system-headers' |
    tee /tmp/lettrix-tidy.$$ || true
if grep -q -E '(warning|error):' /tmp/lettrix-tidy.$$; then rm -f /tmp/lettrix-tidy.$$; echo "clang-tidy: findings above" >&2; exit 1; fi
rm -f /tmp/lettrix-tidy.$$
echo "clang-tidy: no findings"
