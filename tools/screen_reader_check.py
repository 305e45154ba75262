#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Operates a running Lettrix through the accessibility bus (AT-SPI), as a
screen reader does: finds controls by their accessible names, types into the
input pane, picks a cleaning mode, presses "Eingabetext bereinigen" and reads
the cleaned text and the count back, then presses "Text zu Binär-Code" and
reads the listing from the output pane and selects in it. Then it edits the
cleaned text and checks that the Polybius encoder and the spelling alphabets
convert the edited text; that "Braille-Schrift" after a flag "Code eintragen"
shows "Pictavo" for Braille, ready for "Code eintragen"; and that a text of
70,000 characters reads back through the bus exactly, offsets included, and
is the text the program converts; and that a short text set after a long
one reads back as set, and is what "Text zu Binär-Code" converts. Last it
opens "Üben" → "MORSE hören lernen…", finds every control of the Koch
trainer by its name, starts a lesson, types an answer and reads the score;
and opens "MORSE geben üben…" and "Zeichen-Quiz…", whose status lines read
their texts, and closes them with "Schließen".
Exit 0 when everything was found and the results are right."""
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


def find_named(acc, name):
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is None:
            continue
        if child.name == name:
            return child
        found = find_named(child, name)
        if found is not None:
            return found
    return None


def press(app, name):
    button = find(app, name, "push button")
    if button is None:
        print("not found:", name)
        return False
    button.queryAction().doAction(0)
    time.sleep(0.5)
    return True


def enabled(acc):
    return acc.getState().contains(pyatspi.STATE_ENABLED)


def pictavo(app):
    """The "Pictavo" window, found by its title."""
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.name == "Pictavo":
            return window
    return None


def edited_text_is_converted(app, pane):
    """An edit after the cleaning is what Polybius and spelling convert."""
    pane.queryEditableText().setTextContents("TSCHUESS")
    time.sleep(0.3)
    output = find(app, "Ausgabe 1", "text")
    checks = [
        ("Text zu Polybius-Code 5 X 5", "44 43 13 23 45 15 43 43 "),
        ("Buchstabier-Alphabete", "TANGO SIERRA CHARLIE HOTEL UNIFORM ECHO SIERRA SIERRA "),
    ]
    for button, expected in checks:
        if not press(app, button):
            return False
        got = output.queryText().getText(0, -1)
        print(f"{button} after the edit: {got!r}")
        if got != expected:
            print(f"expected {expected!r}")
            return False
    return True


def braille_after_flags(app, pane):
    """"Braille-Schrift" after a flag "Code eintragen" shows Pictavo for
    Braille with "Code eintragen" ready."""
    if not press(app, "Wiederholen"):
        return False
    find(app, "Standardbereinigung - immer noch die wichtigste Funktion", "radio button").queryAction().doAction(0)
    pane.queryEditableText().setTextContents("Hallo Welt")
    for name in ("Eingabetext bereinigen", "Flaggenzeichen"):
        if not press(app, name):
            return False
    window = pictavo(app)
    if window is None:
        print("Pictavo is not shown")
        return False
    if not press(window, "Code eintragen") or not press(app, "Braille-Schrift"):
        return False
    code = find(window, "Code eintragen", "push button")
    heading = find(window, "Braille-Schrift", "panel")
    print(f"Code eintragen enabled: {enabled(code)}, heading Braille-Schrift: {heading is not None}")
    return enabled(code) and heading is not None


def long_text_reads_back(app, pane):
    """A text of 70,000 characters reads back through the bus exactly: as set
    through the bus, and after the cleaning has written it into the pane
    (which then holds it in blocks); and the cleaned text read so is the one
    "Text zu Binär-Code" converts and the count shows."""
    if not press(app, "Eingabe löschen"):
        return False
    words = ["Lettrix", "wandelt", "Texte", "in", "klassische", "Codes", "und", "zurück."]
    text = ""
    i = 0
    while len(text) < 70000:
        text += words[i % len(words)] + " "
        i += 1
    text = text[:70000]
    pane.queryEditableText().setTextContents(text)
    time.sleep(1)
    reader = pane.queryText()
    whole = reader.getText(0, -1)
    print(f"70,000 characters set: {reader.characterCount} read, equal: {whole == text}")
    if whole != text or reader.characterCount != len(text):
        return False
    if not press(app, "Eingabetext bereinigen"):
        return False
    time.sleep(1)
    cleaned = reader.getText(0, -1)
    count = find(app, "bereinigte oder ausgegebene Zeichenzahl", "text").queryText().getText(0, -1)
    print(f"cleaned: {len(cleaned)} characters read, {reader.characterCount} counted, the window shows {count}")
    if str(len(cleaned)) != count or reader.characterCount != len(cleaned):
        return False
    # Parts across the places where the pane holds the text in pieces.
    for start in (0, 2040, 2047, 2048, 4090, 33333, len(cleaned) - 10):
        part = reader.getText(start, start + 10)
        if part != cleaned[start:start + 10]:
            print(f"characters {start} to {start + 10}: {part!r}, expected {cleaned[start:start + 10]!r}")
            return False
    if not press(app, "Text zu Binär-Code"):
        return False
    time.sleep(1)
    listing = find(app, "Ausgabe 1", "text").queryText().getText(0, -1)
    converted = bytes(int(group, 2) for group in listing.split()).decode("cp1252")
    print(f"converted: {len(converted)} characters, equal to what was read: {converted == cleaned}")
    return converted == cleaned


def short_text_after_long(app, pane):
    """A screen reader's "set text" of a short text after a long one: the
    pane holds exactly what was set, and reads it back, caret included; the
    next "set text" replaces it whole, and the program converts that."""
    if not press(app, "Eingabe löschen"):
        return False
    editor = pane.queryEditableText()
    reader = pane.queryText()
    for text, read in (("XY", "XY"), ("\r\nXY", "\nXY"), ("XY\r\nZ", "XY\nZ")):
        editor.setTextContents("A" * 9000)
        time.sleep(0.3)
        editor.setTextContents(text)
        time.sleep(0.3)
        got = reader.getText(0, -1)
        print(f"{text!r} after 9,000 x A: {got!r}, {reader.characterCount} characters, caret {reader.caretOffset}")
        if (got, reader.characterCount, reader.caretOffset) != (read, len(read), len(read)):
            print(f"expected {read!r}")
            return False
        # An edit through the bus changes exactly what it names.
        editor.deleteText(0, 1)
        time.sleep(0.2)
        got = reader.getText(0, -1)
        if got != read[1:]:
            print(f"after deleting the first character: {got!r}, expected {read[1:]!r}")
            return False
    editor.setTextContents("Q")
    time.sleep(0.3)
    if not press(app, "Text zu Binär-Code"):
        return False
    listing = find(app, "Ausgabe 1", "text").queryText().getText(0, -1)
    count = find(app, "bereinigte oder ausgegebene Zeichenzahl", "text").queryText().getText(0, -1)
    print(f"\"Q\" set: pane {reader.getText(0, -1)!r}, Binär-Code {listing!r}, count {count}")
    return (reader.getText(0, -1), listing, count) == ("Q", "01010001 ", "1")


def window_named(app, title):
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.name == title:
            return window
    return None


def unnamed_controls(acc, found):
    """Controls without a name for the screen reader, below `acc`."""
    roles = {"push button", "combo box", "spin button", "text", "check box", "radio button"}
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is None:
            continue
        if child.getRoleName() in roles and not child.name:
            found.append(child.getRoleName())
        unnamed_controls(child, found)
    return found


def dismiss_warning(app):
    """Presses OK in a warning box ("Achtung"), if one is shown."""
    box = window_named(app, "Achtung")
    if box is not None:
        ok = find(box, "OK", "push button")
        if ok is not None:
            ok.queryAction().doAction(0)
            time.sleep(0.5)


def koch_trainer(app, pane):
    """"MORSE hören lernen": every control named; a typed answer scored."""
    entry = find(app, "MORSE hören lernen…", "menu item")
    if entry is None:
        print("not found: the menu entry \"MORSE hören lernen…\"")
        return False
    entry.queryAction().doAction(0)
    time.sleep(1)
    window = window_named(app, "MORSE hören lernen")
    if window is None:
        print("the window \"MORSE hören lernen\" is not shown")
        return False
    # A list box reads as the entry chosen: "Lektion 1 (neu: M)".
    wanted = [
        ("Lektion 1 (neu: M)", "combo box"),
        ("Tempo (WpM)", "spin button"),
        ("Effektives Tempo (WpM)", "spin button"),
        ("Tonhöhe (Hz)", "spin button"),
        ("Dauer (Minuten)", "spin button"),
        ("Start", "push button"),
        ("Übungsaufnahme speichern", "push button"),
        ("Ihre Eingabe", "text"),
        ("Auswerten", "push button"),
        ("Nächste Lektion", "push button"),
        ("Fortschritt zurücksetzen", "push button"),
        ("Schließen", "push button"),
    ]
    missing = [w for w in wanted if find(window, *w) is None]
    unnamed = unnamed_controls(window, [])
    print(f"Koch trainer: missing {missing}, unnamed {unnamed}")
    if missing or unnamed:
        def listing(acc, depth):
            for i in range(acc.childCount):
                child = acc.getChildAtIndex(i)
                if child is not None:
                    print("  " * depth + f"{child.getRoleName()}: {child.name!r}")
                    listing(child, depth + 1)
        listing(window, 1)
        return False
    if not press(window, "Start"):
        return False
    dismiss_warning(app)  # no sound device
    if find(window, "Anhalten", "push button") is not None and not press(window, "Anhalten"):
        return False
    find(window, "Ihre Eingabe", "text").queryEditableText().setTextContents("km")
    if not press(window, "Auswerten"):
        return False
    labels = []

    def texts(acc):
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is None:
                continue
            if child.getRoleName() == "label":
                labels.append(child.name)
            texts(child)

    texts(window)
    scored = [label for label in labels if "% richtig:" in label]
    print(f"score: {scored}")
    return len(scored) == 1


def status_texts(app, pane):
    """"MORSE geben üben" and "Zeichen-Quiz": each status line reads its
    text (in its description), and "Schließen" is there."""
    ok = True
    for entry_name, title, statuses in (("MORSE geben üben…", "MORSE geben üben", ["Bewertung"]),
                                        ("Zeichen-Quiz…", "Zeichen-Quiz", ["Hinweis"])):
        entry = find(app, entry_name, "menu item")
        if entry is None:
            print(f"not found: the menu entry {entry_name!r}")
            return False
        entry.queryAction().doAction(0)
        time.sleep(1)
        window = window_named(app, title)
        if window is None:
            print(f"the window {title!r} is not shown")
            return False
        unnamed = unnamed_controls(window, [])
        spoken = {}
        for name in statuses:
            label = find(window, name, "label")
            spoken[name] = label.description if label is not None else None
        close = find(window, "Schließen", "push button")
        print(f"{title}: {spoken}, unnamed {unnamed}, Schließen {close is not None}")
        ok = ok and close is not None and not unnamed and all(spoken.values())
        if close is not None:
            close.queryAction().doAction(0)
            time.sleep(0.5)
    return ok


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

    # The ring around the focused control is decoration, not a control.
    ring = find_named(app, "Fokusrahmen")
    print(f"focus ring among the controls: {ring is not None}")
    if ring is not None:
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
    if tuple(selection) != (0, 8):
        return 1

    for check in (edited_text_is_converted, braille_after_flags, long_text_reads_back, short_text_after_long,
                  koch_trainer, status_texts):
        if not check(app, pane):
            print(f"failed: {check.__name__}")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
