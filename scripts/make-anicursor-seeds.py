#!/usr/bin/env python3
"""Writes the small animated-cursor files the cursor fuzzer starts from."""
import os
import struct
import sys


def icon_file(kind, size, bits, fill, hot=(0, 0)):
    colors = 1 << bits if bits <= 8 else 0
    xor_row = (size * bits + 31) // 32 * 4
    and_row = (size + 31) // 32 * 4
    image = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, 0, 0, 0, 0, 0)
    image += b"".join(struct.pack("<I", (i * 0x010203) & 0xFFFFFF) for i in range(colors))
    image += bytes([fill]) * (xor_row * size) + bytes(and_row * size)
    x, y = hot if kind == 2 else (1, bits)
    entry = struct.pack("<BBBBHHII", size, size, colors if colors < 256 else 0, 0, x, y, len(image), 22)
    return struct.pack("<HHH", 0, kind, 1) + entry + image


def chunk(tag, data):
    return tag + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


def riff(*chunks):
    return chunk(b"RIFF", b"ACON" + b"".join(chunks))


def anih(frames, rate, flags=1, steps=0):
    return chunk(b"anih", struct.pack("<9I", 36, frames, steps, 0, 0, 0, 0, rate, flags))


def text(s):
    return s.encode("utf-16-le") + b"\0\0"


seeds = {
    "two-icons": riff(anih(2, 10), chunk(b"LIST", b"fram" + chunk(b"icon", icon_file(1, 4, 4, 0x12))
                                         + chunk(b"icon", icon_file(1, 4, 1, 0xF0)))),
    "cursor-rate-seq-info": riff(
        chunk(b"LIST", b"INFO" + chunk(b"INAM", text("Spin")) + chunk(b"IART", text("Q"))),
        anih(2, 6, 3, 4), chunk(b"rate", struct.pack("<4I", 6, 30, 6, 0)), chunk(b"seq ", struct.pack("<4I", 0, 1, 0, 1)),
        chunk(b"LIST", b"fram" + chunk(b"icon", icon_file(2, 8, 8, 3, (2, 5)))
              + chunk(b"icon", icon_file(2, 4, 24, 9, (1, 1))))),
    "odd-chunks": riff(chunk(b"junk", b"abc"), anih(1, 0), chunk(b"LIST", b"xyz1" + chunk(b"icon", b"x")),
                       chunk(b"LIST", b"fram" + chunk(b"ISFT", b"q") + chunk(b"icon", icon_file(1, 2, 4, 7)))),
}
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "storage", "fuzz-seeds",
                                                         "storage_anicursor_fuzz")
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
