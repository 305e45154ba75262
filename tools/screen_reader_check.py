#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Operates a running Lettrix through the accessibility bus (AT-SPI), as a
screen reader does: finds controls by their accessible names, types into the
input pane, picks a cleaning mode, presses "Eingabetext bereinigen" and reads
the cleaned text and the count back, then presses "Text zu Binär-Code" and
reads the listing from the output pane and selects in it. Exit 0 when
everything was found and the results are right."""
import sys
import time

import pyatspi


def find(acc, name, role):
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is None:
            continue
        if child.name == name and child.getRoleName() == role:
            return child
        found = find(child, name, role)
        if found is not None:
            return found
    return None


def main():
    desktop = pyatspi.Registry.getDesktop(0)
    app = None
    for _ in range(50):
        app = next((desktop.getChildAtIndex(i) for i in range(desktop.childCount)
                    if desktop.getChildAtIndex(i) is not None
                    and desktop.getChildAtIndex(i).name == "lettrix"), None)
        if app is not None:
            break
        time.sleep(0.2)
    if app is None:
        print("lettrix is not on the accessibility bus")
        return 1

    wanted = [
        ("Eingabe", "text"),
        ("Ausgabe 1", "text"),
        ("Ausgabe 2", "text"),
        ("eingegebene Zeichenzahl", "text"),
        ("bereinigte oder ausgegebene Zeichenzahl", "text"),
        ("Eingabetext bereinigen", "push button"),
        ("Wiederholen", "push button"),
        ("Schließen", "push button"),
        ("Leerzeichen, Punkt und Komma bleiben erhalten", "radio button"),
        ("\"ß\" zu \"SS\" - gilt nicht für ENIGMA sowie RASTER 44", "check box"),
    ]
    missing = [w for w in wanted if find(app, *w) is None]
    if missing:
        print("not found:", missing)
        return 1

    pane = find(app, "Eingabe", "text")
    pane.queryEditableText().setTextContents("Ja! Nein")
    find(app, "Leerzeichen, Punkt und Komma bleiben erhalten", "radio button").queryAction().doAction(0)
    find(app, "Eingabetext bereinigen", "push button").queryAction().doAction(0)
    time.sleep(0.5)
    cleaned = pane.queryText().getText(0, -1)
    count = find(app, "bereinigte oder ausgegebene Zeichenzahl", "text").queryText().getText(0, -1)
    print(f"pane: {cleaned!r}, count: {count}")
    if (cleaned, count) != ("JA NEIN", "7"):
        return 1

    # The converter writes its listing into "Ausgabe 1", a read-only text
    # field; read it back whole and select its first group.
    find(app, "Text zu Binär-Code", "push button").queryAction().doAction(0)
    time.sleep(0.5)
    output = find(app, "Ausgabe 1", "text").queryText()
    listing = output.getText(0, -1)
    expected = "".join(format(ord(c), "08b") + " " for c in "JA NEIN")
    print(f"Ausgabe 1: {listing!r}")
    if listing != expected or output.characterCount != len(expected):
        print(f"expected {expected!r}")
        return 1
    output.setSelection(0, 0, 8) if output.getNSelections() else output.addSelection(0, 8)
    selection = output.getSelection(0)
    print(f"selection: {tuple(selection)}")
    return 0 if tuple(selection) == (0, 8) else 1


if __name__ == "__main__":
    sys.exit(main())
