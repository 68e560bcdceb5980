#!/usr/bin/env python3
"""Writes the small PNG and JPEG pictures the image decoder tests read, and the seed files of the
image fuzz target. PNGs are written here by hand (zlib + struct, no gAMA or cHRM chunks, a different
row filter on every row); JPEGs go through ImageMagick's `convert` from a PPM/PGM written here.

The pixel formulas below are repeated in tests/engine/image/test_image_png.cpp and
test_image_jpeg.cpp: change both together.

Usage: make_image_fixtures.py   (writes tests/engine/image/fixtures/ and tests/fuzz/corpus/image/)
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIXTURES = os.path.join(ROOT, "tests", "engine", "image", "fixtures")
CORPUS = os.path.join(ROOT, "tests", "fuzz", "corpus", "image")

# ---- Pixel formulas (width 5, height 4 unless noted) ----


def rgb_at(x, y):
    return (40 * x + 10, 60 * y + 5, 255 - 30 * (x + y))


def alpha_at(x, y):
    return min(255, 60 * x + 20 * y)


def gray_at(x, y):
    return 12 * x + 50 * y + 3


# Palette picture: 5x3, 4 bits per index, index (x + 2y) % 6; entries 1 and 4 are partly transparent.
PALETTE = [(0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255), (200, 100, 50), (255, 255, 255)]
PALETTE_ALPHA = [255, 128, 255, 255, 0, 255]


def palette_index(x, y):
    return (x + 2 * y) % 6


# ---- PNG writing ----


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_rows(rows, bpp):
    """Filters each raw row with filter type (row number % 5), so the decoder meets all five."""
    out = bytearray()
    previous = bytes(len(rows[0]))
    for y, row in enumerate(rows):
        kind = y % 5
        out.append(kind)
        for i, value in enumerate(row):
            left = row[i - bpp] if i >= bpp else 0
            up = previous[i]
            upleft = previous[i - bpp] if i >= bpp else 0
            predictor = [0, left, up, (left + up) // 2, paeth(left, up, upleft)][kind]
            out.append((value - predictor) & 0xFF)
        previous = row
    return bytes(out)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, bit_depth, colour_type, rows, bpp, extra=b""):
    header = struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra +
            chunk(b"IDAT", zlib.compress(filter_rows(rows, bpp), 9)) + chunk(b"IEND", b""))


def rgba_png():
    rows = [bytes(v for x in range(5) for v in rgb_at(x, y) + (alpha_at(x, y),)) for y in range(4)]
    return png(5, 4, 8, 6, rows, 4)


def rgb_png():
    rows = [bytes(v for x in range(5) for v in rgb_at(x, y)) for y in range(4)]
    return png(5, 4, 8, 2, rows, 3)


def gray_png():
    rows = [bytes(gray_at(x, y) for x in range(5)) for y in range(4)]
    return png(5, 4, 8, 0, rows, 1)


def palette_png():
    rows = []
    for y in range(3):
        indices = [palette_index(x, y) for x in range(5)] + [0]
        rows.append(bytes((indices[i] << 4) | indices[i + 1] for i in range(0, 6, 2)))
    plte = chunk(b"PLTE", bytes(v for entry in PALETTE for v in entry))
    trns = chunk(b"tRNS", bytes(PALETTE_ALPHA))
    return png(5, 3, 4, 3, rows, 1, plte + trns)


# ---- JPEG through ImageMagick ----
# RGB: 32x32 in four flat 16x16 quadrants (red, green / blue, grey 128), so that chroma
# subsampling leaves the quadrant centres close to their colours.
# Grey: 32x16, left half 40, right half 200.

QUADRANTS = [[(255, 0, 0), (0, 255, 0)], [(0, 0, 255), (128, 128, 128)]]


def rgb_ppm():
    pixels = bytes(v for y in range(32) for x in range(32) for v in QUADRANTS[y // 16][x // 16])
    return b"P6\n32 32\n255\n" + pixels


def gray_pgm():
    pixels = bytes(40 if x < 16 else 200 for y in range(16) for x in range(32))
    return b"P5\n32 16\n255\n" + pixels


def jpeg_components(data):
    """Component count from the first start-of-frame marker."""
    i = 2
    while i + 4 <= len(data):
        marker, length = data[i + 1], struct.unpack(">H", data[i + 2:i + 4])[0]
        if marker in (0xC0, 0xC1, 0xC2):
            return data[i + 9]
        i += 2 + length
    raise ValueError("no start-of-frame marker")


def convert_to_jpeg(source, suffix, extra_args):
    with tempfile.TemporaryDirectory() as folder:
        src = os.path.join(folder, "in" + suffix)
        dst = os.path.join(folder, "out.jpg")
        with open(src, "wb") as out:
            out.write(source)
        subprocess.run(["convert", src, "-strip", "-quality", "95"] + extra_args + [dst], check=True)
        with open(dst, "rb") as f:
            return f.read()


# ---- RAW (the engine's own format) for the fuzz seeds ----


def raw(kind, width, height, pixels):
    return b"RAW" + bytes([kind]) + struct.pack("<HH", width, height) + pixels


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def main():
    pngs = {"rgba.png": rgba_png(), "rgb.png": rgb_png(), "gray.png": gray_png(), "palette.png": palette_png()}
    rgb_jpeg = convert_to_jpeg(rgb_ppm(), ".ppm", ["-sampling-factor", "2x2"])
    gray_jpeg = convert_to_jpeg(gray_pgm(), ".pgm", ["-colorspace", "Gray", "-type", "Grayscale"])
    if jpeg_components(rgb_jpeg) != 3 or jpeg_components(gray_jpeg) != 1:
        sys.exit("convert did not write a 3-component and a 1-component JPEG")
    jpegs = {"rgb.jpg": rgb_jpeg, "gray.jpg": gray_jpeg}

    for name, data in {**pngs, **jpegs}.items():
        write(FIXTURES, name, data)
        write(CORPUS, name, data)
    write(CORPUS, "raw32.raw", raw(0, 3, 2, bytes(range(24))))
    write(CORPUS, "raw565.raw", raw(1, 2, 2, bytes(range(8))))
    write(CORPUS, "raw4444.raw", raw(2, 3, 1, bytes(range(6))))
    write(CORPUS, "raw1555.raw", raw(3, 1, 3, bytes(range(6))))


if __name__ == "__main__":
    main()
