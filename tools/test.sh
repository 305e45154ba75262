#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, checks the formatting, that every include
# points down the room order and the Handbuch (its pages, screenshots and
# links, and HTML and PDF built without a warning), builds Lettrix and runs the whole test suite:
# once in the release build and once under AddressSanitizer and
# UndefinedBehaviorSanitizer (the release build with Debian's prefix map of
# the source path, as the package build has it); then clang-tidy over the release build's
# compile database and a short run of each fuzzer. Window tests run on Qt's
# offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
export QT_QPA_PLATFORM=offscreen
echo "=== formatting"
bash tools/format_check.sh
echo "=== includes (the room order)"
bash tools/include_check.sh
echo "=== Handbuch"
bash tools/handbuch_check.sh
jobs=$(nproc)
for preset in release sanitize; do
    echo "=== $preset build"
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
    echo "=== $preset tests"
    ctest --preset "$preset" -j "$jobs"
done
echo "=== clang-tidy"
bash tools/tidy.sh build/release
echo "=== fuzzing (20 s each on the seed corpora)"
bash tools/fuzz.sh 20
