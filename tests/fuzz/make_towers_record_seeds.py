#!/usr/bin/env python3
"""Writes the seed corpus of the towers record fuzz target: saves of towers of the four default
kinds (plain towers at their roots, hero towers down both branches, wrecks), an empty save, and
damaged ones (cut short, an unknown kind, a level past its node, a huge count, a NaN health).
Run: make_towers_record_seeds.py <corpus folder>"""
import os
import struct
import sys

COMMANDER = b"fake;fake;fake;fake;0 0 0 0 0 0 10 4294967295 4294967295 4294967295 4294967295 " \
            b"4294967295 4294967295 4294967295 4294967295 4294967295 4294967295 "


def hero(kind, steps=0, rank=0, path=b"", value=0.0, commander=b""):
    text = b"%d %g %d %d 0 0 %s;%s" % (kind, value, steps, rank, path, commander)
    return struct.pack("<I", len(text)) + text


def own(level, x, y, health, experience=0.0, radius=20.0):
    return struct.pack("<iBBffffffB", level, 0, 0, x, y, health, experience, radius, radius * radius, 0)


def tower(kind, depth, level, x, y, health, **hero_fields):
    return struct.pack("<i", kind) + hero(kind, **hero_fields) + struct.pack("<i", depth) + own(level, x, y, health)


def save(living, destroyed):
    return struct.pack("<I", len(living)) + b"".join(living) + struct.pack("<I", len(destroyed)) + b"".join(destroyed)


def main():
    folder = os.path.join(sys.argv[1] if len(sys.argv) > 1 else ".", "towers_record")
    os.makedirs(folder, exist_ok=True)
    plain = [tower(k, 0, 1 if k < 3 else 0, 100.0 + 60 * k, 200.0, 80.0) for k in range(4)]
    heroes = [tower(0, 1, 1, 400.0, 120.0, 300.0, steps=1, rank=1, path=b"0", value=12.5, commander=COMMANDER),
              tower(0, 2, 0, 460.0, 120.0, 50.0, steps=2, rank=0, path=b"10", value=3.0)]
    wreck = tower(1, 0, 2, 520.0, 300.0, -4.0)
    seeds = {
        "empty": save([], []),
        "plain": save(plain, []),
        "heroes_and_wreck": save(plain[:1] + heroes, [wreck]),
        "cut": save(plain, [wreck])[:57],
        "unknown_kind": save([tower(4, 0, 0, 1.0, 1.0, 1.0)], []),
        "bad_level": save([tower(0, 0, 7, 1.0, 1.0, 1.0)], []),
        "huge_count": struct.pack("<I", 0xFFFFFFFF) + plain[0],
        "nan_health": save([tower(0, 0, 0, 1.0, 1.0, float("nan"))], []),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
