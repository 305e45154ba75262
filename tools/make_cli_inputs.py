#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the inputs of the lettrix-cli figures into a folder:

  random64.bin   64 MiB of random bytes
  german64.txt   64 MiB of German UTF-8 text (umlauts, ß, digits, punctuation,
                 line breaks), drawn from a fixed word list with a fixed seed
  random200.bin  200 MB of random bytes
  german200.txt  200 MB of the same German text

  tools/make_cli_inputs.py DIR
"""
import os
import random
import sys

WORDS = ("Straße Köln Müller Größe über für Bäcker Ärger Öl Übung der die das "
         "und ist nicht Grüße aus dem schönen Süden am 12. März 1998, um 7 Uhr; "
         "Frage? Antwort! Zähler (Nenner) Maß-Stab 3/4 Jäger Fußball heißt "
         "Wörter Bücher Zeitung Nachricht Funkspruch Eingabe Ausgabe Text").split()


def german(size, seed):
    rng = random.Random(seed)
    out = bytearray()
    while len(out) < size:
        line = " ".join(rng.choice(WORDS) for _ in range(rng.randint(4, 14)))
        out += (line + "\n").encode("utf-8")
    # cut on a character boundary
    cut = size
    while cut > 0 and (out[cut] & 0xC0) == 0x80:
        cut -= 1
    return bytes(out[:cut])


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(1)
    for name, size in (("random64.bin", 64 << 20), ("random200.bin", 200_000_000)):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(rng.randbytes(size))
    for name, size in (("german64.txt", 64 << 20), ("german200.txt", 200_000_000)):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(german(size, 2))


if __name__ == "__main__":
    main()
