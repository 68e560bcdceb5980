#!/usr/bin/env python3
"""Writes the seed corpus of the hero tower record fuzz target: text forms (with and without a
commander, cut before the path's ';', an empty path, a picture address holding ';', numbers that
do not parse) and saved records (a 32-bit little-endian length, then the text).
Run: make_herotower_seeds.py <corpus folder>"""
import os
import struct
import sys

TEXTS = [
    b"2 0 1 3 0 1 0;",
    b"2 0 1 3 0 1 0;fake;fake;fake;fake;0 0 0 0 0 0 10 4294967295 4294967295 4294967295 4294967295 "
    b"4294967295 4294967295 4294967295 4294967295 4294967295 4294967295 ",
    b"1 2.75 2 4 0 0 10;2_someone;Friend;;pics/a;b.png;1 3 12.5 0 0 0 3 3 4294967295 0 ",
    b"0 1.5 0 0 0 0 01",
    b"0 1.5 0 0 0 0 ;;;;;1 0 0 0 0 0 0 ",
    b"3 0 1 0 0 0 /1;x;y;z;w;1 0 0 0 0 0 999999 ",
    # Damaged: texts whose numbers do not parse (refused, never a hero of kind 0).
    b"x 0 1 3 0 1 0;",
    b"2 0 1 3 7 1 0;",
    b"2 0 1",
]


def main():
    folder = os.path.join(sys.argv[1] if len(sys.argv) > 1 else ".", "herotower")
    os.makedirs(folder, exist_ok=True)
    for i, text in enumerate(TEXTS):
        with open(os.path.join(folder, "text_%d" % i), "wb") as out:
            out.write(text)
        with open(os.path.join(folder, "record_%d" % i), "wb") as out:
            out.write(struct.pack("<I", len(text)) + text)
    with open(os.path.join(folder, "record_huge_length"), "wb") as out:
        out.write(struct.pack("<I", 0xFFFFFFF0) + TEXTS[0])
    with open(os.path.join(folder, "record_short"), "wb") as out:
        out.write(struct.pack("<I", 100) + TEXTS[0])


if __name__ == "__main__":
    main()
