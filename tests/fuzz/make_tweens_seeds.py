#!/usr/bin/env python3
"""Writes the seed corpus of the flight ramps' fuzz target: two ramps one after another, a ramp
of no duration, and damaged records (cut short, empty, a NaN end, a time past the duration).
Run: make_tweens_seeds.py <corpus folder>"""
import os
import struct
import sys


def ramp(begin, end, duration, time):
    return struct.pack("<4f", begin, end, duration, time)


SEEDS = {
    "two_ramps": ramp(0, 10, 2, 0.5) + ramp(-5, 7, 1, 0),
    "zero_duration": ramp(3, 4, 0, 0),
    "cut": ramp(1, 2, 3, 1)[:10],
    "empty": b"",
    "nan": ramp(1, float("nan"), 3, 1),
    "time_past_end": ramp(1, 2, 3, 4),
}

if __name__ == "__main__":
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
