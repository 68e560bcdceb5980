#!/usr/bin/env python3
"""Writes the seed files of the glyph-table, animation and mesh fuzz targets into
tests/fuzz/corpus/font, anim and mesh: whole files of each layout and a few damaged ones.

Usage: make_format_seeds.py   (run again after changing a seed below)
"""
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "tests", "fuzz", "corpus")
MARKER = b"zvek"
IDENTITY = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]


def write(relative, data):
    path = os.path.join(CORPUS, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def translation(x, y, z):
    return [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1]


def matrix(values):
    return struct.pack("<16f", *values)


# --- glyph tables: "tnof", ranges (first, last, third), glyphs of five floats ---

def font(ranges, glyph_count):
    out = b"tnof" + struct.pack("<I", len(ranges))
    for first, last, third in ranges:
        out += struct.pack("<3H", first, last, third)
    out += struct.pack("<I", glyph_count)
    for i in range(glyph_count):
        out += struct.pack("<5f", i / 256.0, 0.9, (i + 1) / 256.0, 0.8, 1 / 256.0)
    return out


latin = font([(32, 126, 0), (1040, 1103, 0)], 95 + 64)
write("font/latin.fnt", latin)
write("font/empty.fnt", font([], 0))
write("font/repeated.fnt", font([(40, 50, 1), (45, 50, 2)], 6))
write("font/cut.fnt", latin[:100])
write("font/reversed.fnt", b"font" + latin[4:])
write("font/forged.fnt", b"tnof" + struct.pack("<II", 0, 0x40000000) + latin[-20:])


# --- animations: marker, track count, length, then per track keys, parent, keys, marker ---

def animation(length, tracks):
    out = MARKER + struct.pack("<If", len(tracks), length)
    for parent, keys in tracks:
        out += struct.pack("<Ii", len(keys), parent)
        for values, time in keys:
            out += matrix(values) + struct.pack("<f", time)
        out += MARKER
    return out


walk = animation(2.0, [
    (2, [(translation(1, 0, 0), 0.0), (translation(0, 1, 0), 1.0), (translation(1, 1, 0), 2.0)]),
    (-1, [([0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 4, 0, 0, 1], 0.5), (IDENTITY, 1.5)]),
    (1, [(translation(0, 0, 5), 0.0)]),
    (0, []),
])
write("anim/walk.anim", walk)
write("anim/empty.anim", animation(0.0, []))
write("anim/cut.anim", walk[:150])
write("anim/ring.anim", animation(1.0, [(-1, []), (3, []), (1, []), (2, [])]))
write("anim/outside.anim", animation(1.0, [(-1, []), (7, [])]))
write("anim/forged.anim", MARKER + struct.pack("<IfIi", 0xFFFFFFFF, 1.0, 0x7FFFFFFF, -1) + MARKER)


# --- meshes: marker, format, vertex count, index count, marker, vertices, marker, indices,
# marker; the skinned format adds the bone count, the bones and a marker ---

SIZES = {18: 24, 258: 20, 274: 32, 4380: 48}


def mesh(fmt, vertex_count, indices, bones=(), vertex_size=None):
    size = vertex_size if vertex_size is not None else SIZES.get(fmt, 12)
    out = MARKER + struct.pack("<III", fmt, vertex_count, len(indices)) + MARKER
    out += bytes((i * 7) & 0xFF for i in range(vertex_count * size)) + MARKER
    out += struct.pack("<%dH" % (len(indices) // 3 * 3), *indices[: len(indices) // 3 * 3]) + MARKER
    if fmt == 4380:
        out += struct.pack("<I", len(bones)) + b"".join(matrix(b) for b in bones) + MARKER
    return out


write("mesh/normal.mesh", mesh(18, 4, [0, 1, 2, 1, 3, 2]))
write("mesh/textured.mesh", mesh(258, 3, [0, 1, 2]))
write("mesh/full.mesh", mesh(274, 3, [0, 1, 2, 2]))
skinned = mesh(4380, 4, [0, 1, 2, 1, 3, 2], [translation(1, 2, 3), IDENTITY])
write("mesh/skinned.mesh", skinned)
write("mesh/skinned_cut.mesh", skinned[:-30])
write("mesh/hollow.mesh", mesh(258, 0, [0, 1, 2]))
write("mesh/position_only.mesh", mesh(2, 3, [0, 1, 2]))
write("mesh/forged.mesh", MARKER + struct.pack("<III", 274, 0x7FFFFFFF, 3) + MARKER * 3)
