#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the core text transforms (fuzz_text) and lettrix-cli's driver
# (fuzz_cli) with libFuzzer under ASan and UBSan, each for SECONDS, starting
# from the seed corpora in tests/fuzz/corpus. New inputs go to a temporary
# folder; a failing input is written to the current folder (crash-*).
#   tools/fuzz.sh [SECONDS]   (default 20 each)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz --target fuzz_text fuzz_cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in text cli; do
    mkdir -p "$work/$target"
    echo "=== fuzz_$target, $seconds s"
    status=0
    build/fuzz/fuzz_$target -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 "$work/$target" "tests/fuzz/corpus/$target" > "$work/$target.log" 2>&1 || status=$?
    grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb)|ERROR|SUMMARY|Test unit written" \
        "$work/$target.log" || true
    if ((status != 0)); then
        echo "fuzz_$target failed (exit code $status):"
        tail -n 40 "$work/$target.log"
        exit 1
    fi
done
