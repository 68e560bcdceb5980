#!/usr/bin/env python3
"""Writes the seed corpus of the binary XML fuzz target: element bodies without the '>' marker
(the target adds it). Run from this folder: python3 make_xmlbinary_seeds.py"""
import os
import struct


def u32(value):
    return struct.pack('<I', value)


def name(text):
    data = text.encode('utf-8')
    return u32(len(data)) + data


def wide(text):
    data = text.encode('utf-16-le')
    return u32(len(data) // 2) + data


def element(attributes=(), children=(), text=''):
    out = u32(len(attributes))
    for key, value in attributes:
        out += name(key) + wide(value)
    out += u32(len(children))
    for child_name, child in children:
        out += name(child_name) + child
    return out + wide(text)


SEEDS = {
    'empty.bin': element(),
    'attributes.bin': element([('a', '1'), ('b', '\u00e9\U0001F600'), ('a', 'second')]),
    'tree.bin': element([('x', '1')], [
        ('b', element([('n', '1')], [('deep', element(text='leaf'))])),
        ('a', element()),
        ('b', element([('n', '2')], text='text')),
    ], 'top'),
    'truncated.bin': element([('a', 'value')], [('c', element())])[:-6],
    'huge_count.bin': u32(0xFFFFFFFF) + u32(0) + u32(0),
    'lone_surrogate.bin': u32(0) + u32(0) + u32(1) + b'\x00\xd8',
    'repeated_marks.bin': element([('m', '\ufeff\ufeffv')], [('c', element(text='\ufeff'))], '\ufeff\ufefft'),
}

if __name__ == '__main__':
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'corpus', 'xmlbinary')
    os.makedirs(folder, exist_ok=True)
    for file_name, data in SEEDS.items():
        with open(os.path.join(folder, file_name), 'wb') as f:
            f.write(data)
