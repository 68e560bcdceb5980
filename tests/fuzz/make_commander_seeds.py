#!/usr/bin/env python3
"""Writes the seed corpus of the commander text fuzz target: texts with no, three and ten skills
(locked ones as 4294967295), a picture address holding ';', a float experience, a skill count
above the limit, a truncated list and plain garbage. Run: make_commander_seeds.py <corpus folder>"""
import os
import sys

TEXTS = [
    b"1_ann;Ann;ann@x.invalid;pics/a.png;1 0 0 0 0 0 0 ",
    b"7_friend;Friend;;pics/a;b.png;1 3 12.5 0.25 4 1 3 0 4294967295 2 ",
    b"bot_2;Captain;c@x.invalid;;1 2 250 250 0 0 10 1 0 0 4294967295 4294967295 4294967295 "
    b"4294967295 4294967295 4294967295 4294967295 ",
    b"u;n;e;p;1 2 3 3 0 0 70 1 1 1 ",
    b"u;n;e;p;1 2 3 3 0 0 4294967295 ",
    b"u;n;e;p;1 2 3 3 0 0 5 1 2 ",
    b"fake;fake;fake;fake;0 0 0 0 0 0 1 4294967295",
    b"garbage",
]


def main():
    folder = os.path.join(sys.argv[1] if len(sys.argv) > 1 else ".", "commander")
    os.makedirs(folder, exist_ok=True)
    for i, text in enumerate(TEXTS):
        with open(os.path.join(folder, "text_%d" % i), "wb") as out:
            out.write(text)


if __name__ == "__main__":
    main()
