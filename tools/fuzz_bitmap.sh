#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the bitmap check and decoder of the picture cells with libFuzzer
# (clang, ASan + UBSan), seeded with the generated picture set.
#   tools/fuzz_bitmap.sh [SECONDS]   (default 180)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-180}
bash "$(dirname "$0")/deps.sh" clang libclang-rt-14-dev
cmake --preset release >/dev/null && cmake --build --preset release --target pictures
cmake --preset fuzz >/dev/null && cmake --build --preset fuzz --target fuzz_bitmap
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp build/release/pictures/*.bmp "$corpus"/
build/fuzz/fuzz_bitmap -max_total_time="$seconds" -max_len=20000 -timeout=5 -rss_limit_mb=2048 \
    -print_final_stats=1 "$corpus"
