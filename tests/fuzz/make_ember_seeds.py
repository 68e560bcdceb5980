#!/usr/bin/env python3
"""Writes the seed files of the particle library's fuzz targets: TGA images of every pixel kind
into corpus/ember_tga and archive strings of every length form into corpus/ember_archive."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write(relative, data):
    path = os.path.join(HERE, "corpus", relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def tga(image_type, width, height, bits, body, descriptor=0x20, id_field=b"", colour_map=b"", map_length=0, entry_bits=0):
    header = struct.pack("<BBBHHBHHhhBB", len(id_field), 1 if map_length else 0, image_type, 0, map_length,
                         entry_bits, 0, 0, width, height, bits, descriptor)
    return header + id_field + colour_map + body


write("ember_tga/rgb24_bottom_up.tga", tga(2, 2, 2, 24, bytes(range(12)), descriptor=0))
write("ember_tga/rgba32_mirrored.tga", tga(2, 2, 1, 32, bytes(range(8)), descriptor=0x30, id_field=b"id"))
write("ember_tga/rgb16.tga", tga(2, 2, 1, 16, b"\xff\x7f\x1f\x00"))
write("ember_tga/grey.tga", tga(3, 2, 2, 8, b"\x00\x40\x80\xff"))
write("ember_tga/grey_rle.tga", tga(11, 4, 1, 8, b"\x83\x40"))
write("ember_tga/rle24.tga", tga(10, 3, 3, 24, b"\x83\x01\x02\x03\x03" + bytes(12) + b"\x80\x09\x09\x09"))
write("ember_tga/mapped24.tga", tga(1, 3, 1, 8, b"\x01\x00\x01", colour_map=bytes(range(6)), map_length=2, entry_bits=24))
write("ember_tga/mapped32_rle.tga", tga(9, 3, 1, 8, b"\x82\x01", colour_map=bytes(range(8)), map_length=2, entry_bits=32))
write("ember_tga/mapped15.tga", tga(1, 1, 1, 8, b"\x01", colour_map=b"\x00\x00\xff\x7f", map_length=2, entry_bits=15))
write("ember_tga/index_past_map.tga", tga(1, 1, 1, 8, b"\x05", colour_map=bytes(6), map_length=2, entry_bits=24))
write("ember_tga/cut.tga", tga(2, 4, 4, 24, bytes(10)))
write("ember_tga/oversized.tga", tga(10, 8193, 1, 24, b"\xff\x00\x00\x00"))
with open(os.path.join(os.path.dirname(HERE), "engine", "image", "fixtures", "rgb.png"), "rb") as png:
    write("ember_tga/not_tga.png", png.read())


def string(text):
    n = len(text)
    if n < 0xFF:
        prefix = struct.pack("<B", n)
    elif n < 0xFFFE:
        prefix = struct.pack("<BH", 0xFF, n)
    else:
        prefix = struct.pack("<BHI", 0xFF, 0xFFFF, n)
    return prefix + text


write("ember_archive/short_strings.bin", string(b"fire") + string(b"") + string(b"smoke") + string(b"x" * 254))
write("ember_archive/word_length.bin", string(b"s" * 300) + string(b"t"))
write("ember_archive/dword_length.bin", string(b"d" * 65534))
write("ember_archive/fffe_marker.bin", b"\xff\xfe\xff\x02\x00\x00\x00ok")
write("ember_archive/cut.bin", b"\xff\x0a\x00abcd")
write("ember_archive/forged.bin", b"\xff\xff\xff\xf0\xff\xff\xffxy")
