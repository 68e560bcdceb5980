#!/usr/bin/env python3
"""Writes the seed corpus of the base upgrades fuzz target: the default hierarchy file, a small
tree with every shape (five roots, five children, short lists, huge sub-level counts), hero
base-upgrade record texts (with and without a commander, cut before the path's ';', an
unreadable value) and saved records (a 32-bit little-endian length, then the text; a length of
5000 and one beyond the bytes). Run: make_baseupgrades_seeds.py <corpus folder>"""
import os
import shutil
import struct
import sys

TREE = (b'<h><worlds><world world_number="0"><base_upgrades hero_base_upgrade_price_coefficient="1e30">'
        b'<a sub_levels="2147483647" price="2147483647,2147483647"><a1 coin_price="5" sub_levels="-5"><a2/></a1></a>'
        b'<b><b1 reload_timeout="5" units_count="3,4,5" acceleration_coin_cost="-3"><b2><b3/></b2></b1></b>'
        b'<c slow_unit_id="0 1" hit_coefficient_1="1 2 3"><c0/><c1/><c2/><c3/><c4/></c>'
        b'<d><d0 bonus_damage_percent="0.1,0.2"/><d1/><d2/><d3/></d><e/></base_upgrades></world>'
        b'<world world_number="1"><other/></world></worlds></h>')

TEXTS = [
    b"2 150.5 2 1 0 0 10;",
    b"2 150.5 2 1 0 0 10;fake;fake;fake;fake;0 0 0 0 0 0 10 4294967295 4294967295 4294967295 4294967295 "
    b"4294967295 4294967295 4294967295 4294967295 4294967295 4294967295 ",
    b"0 1.5 9 4 0 0 0123",
    b"-1 0 0 0 0 0 ;;;;;1 0 0 0 0 0 0 ",
    b"x 0 0 0 0 0 ;",
    b"3 1e40 2147483647 -2147483648 1 4294967295 ///2;",
]


def main():
    root = os.path.dirname(os.path.abspath(__file__))
    folder = os.path.join(sys.argv[1] if len(sys.argv) > 1 else ".", "baseupgrades")
    os.makedirs(folder, exist_ok=True)
    shutil.copyfile(os.path.join(root, "..", "..", "data", "game", "base_upgrades_hierarchy.xml"),
                    os.path.join(folder, "default_hierarchy.xml"))
    with open(os.path.join(folder, "tree.xml"), "wb") as out:
        out.write(TREE)
    for i, text in enumerate(TEXTS):
        with open(os.path.join(folder, "text_%d" % i), "wb") as out:
            out.write(text)
        with open(os.path.join(folder, "record_%d" % i), "wb") as out:
            out.write(struct.pack("<I", len(text)) + text)
    with open(os.path.join(folder, "record_5000"), "wb") as out:
        out.write(struct.pack("<I", 5000) + b"1" * 5000)
    with open(os.path.join(folder, "record_short"), "wb") as out:
        out.write(struct.pack("<I", 100) + TEXTS[0])


if __name__ == "__main__":
    main()
