#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts Lettrix on a virtual X display with the accessibility bus and
# operates it through AT-SPI like a screen reader (tools/screen_reader_check.py).
# Needs a release build (bash tools/run.sh or cmake --build --preset release);
# LETTRIX_BUILD_DIR names another build folder.
# Installs xvfb, dbus-x11, at-spi2-core and python3-pyatspi when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${LETTRIX_BUILD_DIR:-build/release}
bash "$(dirname "$0")/deps.sh" xvfb xauth dbus-x11 at-spi2-core python3-pyatspi
[ -x "$build/lettrix" ] || { echo "build first: cmake --preset release && cmake --build --preset release" >&2; exit 2; }
export DISPLAY=:${LETTRIX_CHECK_DISPLAY:-97}
Xvfb "$DISPLAY" -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb=$!
eval "$(dbus-launch --sh-syntax)"
# The Koch trainer keeps its progress here, not in the user's own folder.
XDG_DATA_HOME=$(mktemp -d)
export XDG_DATA_HOME
trap 'kill "$app" "$xvfb" "$DBUS_SESSION_BUS_PID" 2>/dev/null || true; rm -rf "$XDG_DATA_HOME"' EXIT
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
sleep 1
(cd "$build/pictures" 2>/dev/null || cd "$build"; QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$root/$build/lettrix") >/dev/null 2>&1 &
app=$!
/usr/bin/python3 tools/screen_reader_check.py
