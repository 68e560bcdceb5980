#!/usr/bin/env python3
"""Writes the seed files of the pack and masked fuzz targets into corpus/pack and corpus/masked."""
import io
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))


def write(relative, data):
    path = os.path.join(HERE, "corpus", relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def pack(entries):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as archive:
        for name, content, method in entries:
            archive.writestr(zipfile.ZipInfo(name), content, compress_type=method)
    return buffer.getvalue()


text = b"".join(b"line %d;" % i for i in range(300))
small = pack([
    ("sys/strings.xml", b"<strings><s><text>a</text><translation>b</translation></s></strings>", zipfile.ZIP_DEFLATED),
    ("game/", b"", zipfile.ZIP_STORED),
    ("game/Level.XML", text, zipfile.ZIP_DEFLATED),
    ("raw.bin", bytes(range(64)), zipfile.ZIP_STORED),
])
write("pack/small.zip", small)
write("pack/truncated.zip", small[: len(small) // 2])
write("pack/empty.zip", pack([]))
# A stored entry whose data no longer matches its checksum.
bad = bytearray(pack([("raw.bin", bytes(range(64)), zipfile.ZIP_STORED)]))
bad[30 + len("raw.bin") + 10] ^= 0xFF
write("pack/badcrc.zip", bytes(bad))

write("masked/masked.bin", b"SECF" + bytes((b ^ 0x5A) for b in b"<profile name='x'/>"))
write("masked/plain.xml", b"<?xml version=\"1.0\"?><root/>")
write("masked/short.bin", b"SEC")
write("masked/signature.bin", b"SECF")
