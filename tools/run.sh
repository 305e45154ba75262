#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Lettrix (release) and starts it with the
# generated picture folder as its working directory.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash tools/deps.sh
cmake --preset release
cmake --build --preset release
pictures=build/release/pictures
[ -d "$pictures" ] || pictures=build/release
cd "$pictures"
exec "$root/build/release/lettrix" "$@"
