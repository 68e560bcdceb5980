#!/usr/bin/env python3
"""Writes seeds of extreme numbers for the fuzz targets that read layouts and data: each number
of a target's chosen seed (a whole token of an attribute value, so names and colours stay) is
replaced by one extreme, giving one seed per extreme: the int range's ends, a square past it,
huge floats and the float range's end.
Run from the source root: tests/fuzz/make_extreme_number_seeds.py"""
import os
import re

# The targets and the seed each starts from.
BASES = {
    "controls": "buttons.xml",
    "widgets": "children.xml",
    "scrolling": "slider.xml",
    "overlays": "notifications.xml",
    "selection_layouts": "selectionmanager.xml",
    "baseupgrades": "tree.xml",
    "progressdata": "towers_hierarchy.xml",
    "holiday4_button": "holiday_4_item.xml",
    "tower_panel": "towerinfo.xml",
}
EXTREMES = {
    "int_min": "-2147483648",
    "int_max": "2147483647",
    "square": "65536",
    "huge": "1e30",
    "float_max": "3.4e38",
}
NUMBER = re.compile(r"(?<![\w.])-?\d+(?:\.\d+)?(?:[eE][+-]?\d+)?(?![\w.])")
VALUE = re.compile(r'="([^"]*)"')


def replaced(text, extreme):
    return VALUE.sub(lambda m: '="' + NUMBER.sub(extreme, m.group(1)) + '"', text)


def main():
    corpus = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    for target, base in BASES.items():
        with open(os.path.join(corpus, target, base), encoding="utf-8") as f:
            text = f.read()
        for name, extreme in EXTREMES.items():
            with open(os.path.join(corpus, target, "extreme_" + name + ".xml"), "w", encoding="utf-8") as f:
                f.write(replaced(text, extreme))


if __name__ == "__main__":
    main()
