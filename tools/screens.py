#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Operates a running Lettrix through the accessibility bus for the
screenshots of tools/screens.sh: "main" cleans the sample text, "pictavo"
opens "Pictavo" with the flags and fills its grid. Exit 0 when every button
was found."""
import sys
import time

import pyatspi

from screen_reader_check import find


def lettrix():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(50):
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "lettrix":
                return app
        time.sleep(0.2)
    return None


def main():
    app = lettrix()
    if app is None:
        print("lettrix is not on the accessibility bus")
        return 1
    stage = sys.argv[1] if len(sys.argv) > 1 else "main"
    names = ("Eingabetext bereinigen",) if stage == "main" else ("Flaggenzeichen", "Code eintragen")
    for name in names:
        button = None
        for _ in range(25):
            button = find(app, name, "push button")
            if button is not None:
                break
            time.sleep(0.2)
        if button is None:
            print("not found:", name)
            return 1
        button.queryAction().doAction(0)
        time.sleep(0.7)
    return 0


if __name__ == "__main__":
    sys.exit(main())
