#!/usr/bin/env python3
"""Writes the game window's icon, data/sys/icon.bmp: a 32x32 picture with alpha drawn from the
character grid below (edit the grid or the palette, then run this script again).

Usage: make_icon.py [OUTPUT]   (default: data/sys/icon.bmp of the repository)
"""
import os
import struct
import sys

# One character per pixel, top row first. '.' is transparent.
GRID = """
................................
..............rrrr..............
..............rrrrrr............
..............rrrr..............
..............#.................
..............#.................
.........#.#.#####.#.#..........
.........#########.###..........
.........#ooooooooooo#..........
.........#ooooooooooo#..........
..........#ooooooooo#...........
..........#oooowoooo#...........
..........#ooowwwooo#...........
..........#ooowwwooo#...........
..........#ooooooooo#...........
..........#ooooooooo#...........
..........#ooooooooo#...........
..........#ooooooooo#...........
..........#oooowoooo#...........
..........#ooowwwooo#...........
..........#ooowwwooo#...........
..........#ooooooooo#...........
..........#ooooooooo#...........
.........#ooooooooooo#..........
.........#oooowwwoooo#..........
........#ooooowwwooooo#.........
........#oooowwwwwoooo#.........
.......#ooooowwwwwooooo#........
..gggggggggggggggggggggggggggg..
.gGGGGGGGGGGGGGGGGGGGGGGGGGGGGg.
..gggggggggggggggggggggggggggg..
................................
"""

# Character -> (red, green, blue, alpha).
PALETTE = {
    ".": (0, 0, 0, 0),
    "#": (40, 36, 48, 255),
    "o": (150, 146, 160, 255),
    "w": (52, 36, 20, 255),
    "r": (200, 48, 40, 255),
    "g": (48, 110, 40, 255),
    "G": (80, 160, 64, 255),
}


def build_bmp(rows):
    height = len(rows)
    width = len(rows[0])
    pixels = bytearray()
    for row in reversed(rows):  # BMP rows run bottom-up
        for ch in row:
            r, g, b, a = PALETTE[ch]
            pixels += bytes((b, g, r, a))
    info = struct.pack(
        "<IiiHHIIiiII",
        108,  # BITMAPV4HEADER: the size that carries an alpha mask
        width,
        height,
        1,
        32,
        3,  # BI_BITFIELDS: the masks below say where each channel is
        len(pixels),
        2835,
        2835,
        0,
        0,
    )
    info += struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    info += struct.pack("<I", 0x73524742)  # colour space: sRGB
    info += bytes(36 + 12)  # end points and gamma, unused with sRGB
    offset = 14 + len(info)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + bytes(pixels)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "sys", "icon.bmp")
    rows = [line for line in GRID.strip("\n").split("\n")]
    if len(rows) != 32 or any(len(row) != 32 for row in rows):
        sys.exit("make_icon.py: the grid must be 32 rows of 32 characters")
    unknown = {ch for row in rows for ch in row} - PALETTE.keys()
    if unknown:
        sys.exit("make_icon.py: characters without a colour: " + "".join(sorted(unknown)))
    os.makedirs(os.path.dirname(output), exist_ok=True)
    with open(output, "wb") as out:
        out.write(build_bmp(rows))


if __name__ == "__main__":
    main()
