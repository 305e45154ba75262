#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole-process figures of lettrix-cli: time against xxd -b and od, the
# decoder and the whole-text commands, and peak memory on 200 MB.
#
#   tools/cli_figures.sh [LETTRIX_CLI] [INPUT_DIR]
#
# INPUT_DIR holds the files of tools/make_cli_inputs.py (made there when
# missing). Needs hyperfine and GNU time (Debian packages hyperfine, time).
# Times are the median of RUNS (default 5) runs, output to /dev/null, or
# through a pipe to hyperfine with OUTPUT=pipe (then no tool can skip writing).
set -euo pipefail
cli=$(realpath "${1:-build/release/lettrix-cli}")
dir=${2:-/tmp/lettrix-inputs}
runs=${RUNS:-5}
[ -f "$dir/german200.txt" ] || python3 "$(dirname "$0")/make_cli_inputs.py" "$dir"
cd "$dir"
# the binary listing of 8 MiB: 72 MiB
[ -f binary8.txt ] || head -c $((8 << 20)) random64.bin | xxd -b -c 1 | cut -c11-19 | tr -d '\n' > binary8.txt

median() {  # command... -> median seconds (mean CPU seconds, user + system)
    hyperfine -N --output="${OUTPUT:-null}" --runs "$runs" --export-json /tmp/lx_hf.json "$@" > /dev/null 2>&1
    python3 -c 'import json;r=json.load(open("/tmp/lx_hf.json"))["results"];print(" ".join("%.3f (cpu %.3f)"%(x["median"],x["user"]+x["system"]) for x in r))'
}
echo "== time (median of $runs, seconds)"
echo "binary --raw / xxd -b:               $(median "$cli binary --raw random64.bin" "xxd -b random64.bin")"
echo "ascii --raw / od -An -v -tu1 -tx1:   $(median "$cli ascii --raw random64.bin" "od -An -v -tu1 -tx1 random64.bin")"
echo "binary-decode --raw (72 MiB list):   $(median "$cli binary-decode --raw binary8.txt")"
echo "clean --mode 3 / enigma (German):    $(median "$cli clean --mode 3 german64.txt" "$cli enigma german64.txt")"
echo "== peak memory (KiB) on 200 MB"
peak() { /usr/bin/time -f %M "$@" 2>&1 > /dev/null | tail -1; }
for c in "binary --raw random200.bin" "binary random200.bin" "ascii german200.txt" \
         "clean german200.txt" "enigma german200.txt" "picture-names --family 1 german200.txt"; do
    # shellcheck disable=SC2086
    printf '%-40s %s\n' "$c" "$(peak "$cli" $c)"
done
