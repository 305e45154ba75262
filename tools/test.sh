#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Lettrix and runs the whole test suite:
# once in the release build and once under AddressSanitizer and
# UndefinedBehaviorSanitizer. Window tests run on Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
for preset in release sanitize; do
    echo "=== $preset build"
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
    echo "=== $preset tests"
    ctest --preset "$preset" -j "$jobs"
done
echo "=== fuzzing (20 s each on the seed corpora)"
bash tools/fuzz.sh 20
