#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the Handbuch's AsciiDoc pages before they are built:
every topic page exists, starts with its id and title and shows at least one
screenshot; the start page links every topic page and the book includes them
in order; every picture a page names is in bilder/, every screenshot of the
list below is there; every link between pages reaches an existing page and
id. Prints one line per fault and exits 1 when there is any.
    handbuch_check.py [SOURCE_DIR]     (default docs/handbuch)
"""
import pathlib
import re
import sys

# The topic pages in the order of the book, each with the screenshots it
# shows.
TOPICS = [
    ("erste-schritte", ["hauptfenster.png"]),
    ("bereinigen", ["bereinigen.png"]),
    ("enigma-bloecke", ["enigma-stil.png"]),
    ("polybius", ["polybius.png"]),
    ("buchstabiertafeln", ["buchstabieren.png"]),
    ("fernschreib-codes", ["fernschreib.png"]),
    ("ascii-binaer-dezimal", ["ascii-binaer.png"]),
    ("morse", ["morse-text.png", "morse-ton.png", "morse-mithoeren.png"]),
    ("braille", ["braille.png"]),
    ("pictavo", ["pictavo.png"]),
    ("arbeitsblaetter", ["arbeitsblatt-dialog.png", "arbeitsblatt.png"]),
    ("code-tafeln", ["code-tafeln.png"]),
    ("chiffren", ["enigma-maschine.png", "chiffren-dialog.png"]),
    ("ueben", ["koch-trainer.png", "ueben-geben.png", "ueben-quiz.png"]),
    ("lettrix-cli", ["cli-arbeitsblatt.png"]),
    ("tastatur", ["tastatur.png"]),
]

IMAGE = re.compile(r"\bimage::?([^\s\[]+)\[")
XREF = re.compile(r"\bxref:([^\s\[]*)\[")
# link:target[...] and bare link:target[] (a web address is fine; a page
# of the Handbuch must be reached by xref, so that the PDF links it too).
LINK = re.compile(r"\blink:([^\s\[]+)\[")
ANGLE_XREF = re.compile(r"<<([^>,]+)(?:,[^>]*)?>>")
INCLUDE = re.compile(r"^include::([^\[]+)\[([^\]]*)\]\s*$", re.M)
IDS = [
    re.compile(r"^\[#([\w-]+)[^\]]*\]\s*$", re.M),  # [#id] or [#id.role]
    re.compile(r"\[\[([\w-]+)(?:,[^\]]*)?\]\]"),  # [[id]] or [[id,label]]
    re.compile(r"^\[[^\]]*\bid=([\w-]+)[^\]]*\]\s*$", re.M),  # [id=x] or [..., id=x]
]


def strip_comments(text):
    text = re.sub(r"^////\s*$.*?^////\s*$", "", text, flags=re.M | re.S)
    return re.sub(r"^//.*$", "", text, flags=re.M)


def ids_of(text):
    found = set()
    for pattern in IDS:
        found.update(pattern.findall(text))
    return found


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "docs/handbuch")
    faults = []
    pages = {p.name: strip_comments(p.read_text(encoding="utf-8")) for p in sorted(src.glob("*.adoc"))}
    pictures = {p.name for p in (src / "bilder").glob("*.png")}

    for slug, shots in TOPICS:
        name = f"{slug}.adoc"
        if name not in pages:
            faults.append(f"{name}: the topic page is missing")
            continue
        lines = [line for line in pages[name].splitlines() if line.strip()]
        if len(lines) < 2 or lines[0].strip() != f"[#{slug}]" or not lines[1].startswith("= "):
            faults.append(f"{name}: does not start with [#{slug}] and a title line '= ...'")
        if not IMAGE.search(pages[name]):
            faults.append(f"{name}: shows no screenshot")
        for shot in shots:
            if shot not in pictures:
                faults.append(f"bilder/{shot}: the screenshot of {name} is missing")

    if "index.adoc" not in pages:
        faults.append("index.adoc: the start page is missing")
    else:
        linked = {target.split("#")[0] for target in XREF.findall(pages["index.adoc"])}
        for slug, _ in TOPICS:
            if f"{slug}.adoc" not in linked:
                faults.append(f"index.adoc: the table of contents does not link {slug}.adoc")

    if "handbuch.adoc" not in pages:
        faults.append("handbuch.adoc: the book is missing")
    else:
        included = INCLUDE.findall(pages["handbuch.adoc"])
        wanted = [(f"{slug}.adoc", "leveloffset=+1") for slug, _ in TOPICS]
        if included != wanted:
            faults.append("handbuch.adoc: does not include the topic pages in order, each with leveloffset=+1")

    topic_pages = {f"{slug}.adoc" for slug, _ in TOPICS} | {"index.adoc", "handbuch.adoc"}
    for name in pages:
        if name not in topic_pages:
            faults.append(f"{name}: a page in neither the table of contents nor the book (name it in "
                          "tools/handbuch_check.py, index.adoc and handbuch.adoc)")

    for name, text in pages.items():
        for target in LINK.findall(text):
            if not re.match(r"(https?|mailto):", target):
                faults.append(f"{name}: link:{target} leads nowhere the Handbuch holds; "
                              "link pages with xref:<page>.adoc#<id>[...]")
        for picture in IMAGE.findall(text):
            if "/" in picture or picture not in pictures:
                faults.append(f"{name}: the picture {picture} is not in bilder/")
        if name != "handbuch.adoc":
            for target, _ in INCLUDE.findall(text):
                faults.append(f"{name}: includes {target}; only the book includes pages")
        targets = XREF.findall(text) + [t.strip() for t in ANGLE_XREF.findall(text)]
        for target in targets:
            page, _, anchor = target.partition("#")
            if not page.endswith(".adoc") and not anchor:
                page, anchor = "", page  # <<id>>: an id on the same page
            page = page or name
            if page not in pages:
                faults.append(f"{name}: the link {target} leads to a missing page")
            elif anchor and anchor not in ids_of(pages[page]):
                faults.append(f"{name}: the link {target} leads to an id {page} does not have")
            elif not anchor and page != "handbuch.adoc":
                faults.append(f"{name}: the link {target} names no id (xref:{page}#<id>[...])")

    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
