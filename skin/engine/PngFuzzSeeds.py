#!/usr/bin/env python3
"""Writes the PNG reader's fuzz seeds: a few tiny files of different colour
types, depths, filters and chunks, into fuzz-seeds/skin_png_fuzz/."""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fuzz-seeds", "skin_png_fuzz")


def chunk(kind, data=b""):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, depth, colour_type, raw, interlace=0, before=(), after=(), pieces=1):
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, interlace))
    out += b"".join(before)
    data = zlib.compress(raw, 9)
    size = -(-len(data) // pieces)
    for at in range(0, len(data), size):
        out += chunk(b"IDAT", data[at:at + size])
    return out + b"".join(after) + chunk(b"IEND")


def rows(count, row_bytes, filters, seed):
    raw = b""
    for y in range(count):
        raw += bytes([filters[y % len(filters)]]) + bytes((seed * 31 + y * 7 + x * 13) & 0xFF for x in range(row_bytes))
    return raw


def adam7_rows(width, height, pixel_bits, filters, seed):
    raw = b""
    for row0, col0, row_step, col_step in ((0, 0, 8, 8), (0, 4, 8, 8), (4, 0, 8, 4), (0, 2, 4, 4),
                                           (2, 0, 4, 2), (0, 1, 2, 2), (1, 0, 2, 1)):
        if col0 >= width or row0 >= height:
            continue
        columns = (width - col0 + col_step - 1) // col_step
        count = (height - row0 + row_step - 1) // row_step
        raw += rows(count, (columns * pixel_bits + 7) // 8, filters, seed)
    return raw


SEEDS = {
    "rgba8.png": png(4, 3, 8, 6, rows(3, 16, [0, 1, 4], 1)),
    "rgb16_bkgd.png": png(2, 2, 16, 2, rows(2, 12, [2, 3], 2), before=[chunk(b"bKGD", struct.pack(">HHH", 1, 2, 3))]),
    "grey2_adam7.png": png(9, 9, 2, 0, adam7_rows(9, 9, 2, [0, 4, 1], 3), interlace=1,
                           before=[chunk(b"tRNS", struct.pack(">H", 2))]),
    "palette4_gamma.png": png(5, 2, 4, 3, rows(2, 3, [4], 4),
                              before=[chunk(b"gAMA", struct.pack(">I", 45455)), chunk(b"PLTE", bytes(range(48))),
                                      chunk(b"tRNS", b"\x00\x80")]),
    "greyalpha16_split.png": png(3, 2, 16, 4, rows(2, 12, [1, 2], 5), pieces=3,
                                 after=[chunk(b"tEXt", b"k\x00v")]),
    "grey1.png": png(10, 2, 1, 0, rows(2, 2, [0], 6)),
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
