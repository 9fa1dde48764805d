#!/usr/bin/env python3
"""Draws the debt-wallet window's zero-debt filter pictures as PNG files.

    draw_arrears_images.py OUTPUT_DIR

Writes two 38 x 38 RGBA pictures into OUTPUT_DIR and, last, ArrearsImages.rc,
which names them by absolute path as RCDATA resources (the build rule depends
on the script alone, so the .rc is always written after the images):

    ZEROFILTER_ALL    a funnel over a green coin with a white tick:
                      every wallet is shown
    ZEROFILTER_DEBTS  a funnel over a red coin: only wallets in debt

The pictures are described below as shapes on the pixel grid (a point
(x, y) is the centre of pixel x, y; a disc is given by its bounding box, as
an ellipse is on a canvas). They are drawn with 8 x 8 samples per pixel, so
edges are smooth, on a transparent background. Standard library only.
"""

import os
import struct
import sys
import zlib

SIZE = 38
SAMPLES = 8  # per pixel and axis

OUTLINE = (66, 69, 82)
FUNNEL_GREY = (210, 214, 232)
SETTLED = (40, 160, 70)
DEBT = (200, 40, 40)
WHITE = (255, 255, 255)

FUNNEL = [(5, 6), (33, 6), (22, 19), (22, 31), (16, 27), (16, 19)]
COIN_BOX = (24, 24, 36, 36)
TICK = [(27, 30), (29, 33), (33, 27)]


# ---- shapes -----------------------------------------------------------------


def centred(points):
    return [(x + 0.5, y + 0.5) for x, y in points]


def segment_distance(px, py, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
    ex, ey = ax + t * dx - px, ay + t * dy - py
    return (ex * ex + ey * ey) ** 0.5


class Polygon:
    """A filled polygon with an outline of `width` centred on its edges."""

    def __init__(self, points, fill, line, width):
        self.points = centred(points)
        self.fill, self.line, self.width = fill, line, width

    def inside(self, x, y):
        result = False
        pts = self.points
        for i, (ax, ay) in enumerate(pts):
            bx, by = pts[i - 1]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                result = not result
        return result

    def colour_at(self, x, y):
        edges = zip(self.points, self.points[1:] + self.points[:1])
        if any(segment_distance(x, y, a, b) <= self.width / 2 for a, b in edges):
            return self.line
        return self.fill if self.inside(x, y) else None


class Disc:
    """A disc filling its bounding box, its outline of `width` inside the edge."""

    def __init__(self, box, fill, line, width):
        left, top, right, bottom = box
        self.cx, self.cy = (left + right) / 2, (top + bottom) / 2
        self.radius = (right - left) / 2
        self.fill, self.line, self.width = fill, line, width

    def colour_at(self, x, y):
        distance = ((x - self.cx) ** 2 + (y - self.cy) ** 2) ** 0.5
        if distance > self.radius:
            return None
        return self.line if distance > self.radius - self.width else self.fill


class Polyline:
    """Connected strokes of `width` with round joins and ends."""

    def __init__(self, points, colour, width):
        self.points = centred(points)
        self.colour, self.width = colour, width

    def colour_at(self, x, y):
        strokes = zip(self.points, self.points[1:])
        if any(segment_distance(x, y, a, b) <= self.width / 2 for a, b in strokes):
            return self.colour
        return None


# ---- the pictures -----------------------------------------------------------

PICTURES = {
    "ZEROFILTER_ALL": (
        "ZeroFilterAll.png",
        [
            Polygon(FUNNEL, fill=FUNNEL_GREY, line=OUTLINE, width=2),
            Disc(COIN_BOX, fill=SETTLED, line=OUTLINE, width=1),
            Polyline(TICK, colour=WHITE, width=2),
        ],
    ),
    "ZEROFILTER_DEBTS": (
        "ZeroFilterDebts.png",
        [
            Polygon(FUNNEL, fill=FUNNEL_GREY, line=OUTLINE, width=2),
            Disc(COIN_BOX, fill=DEBT, line=OUTLINE, width=1),
        ],
    ),
}


# ---- drawing and PNG --------------------------------------------------------


def render(shapes):
    """RGBA rows: each sample takes the colour of the topmost shape over it;
    a pixel's alpha is the share of covered samples, its colour their mean."""
    rows = []
    step = 1.0 / SAMPLES
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            total = [0, 0, 0]
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x, y = px + (sx + 0.5) * step, py + (sy + 0.5) * step
                    colour = None
                    for shape in shapes:
                        colour = shape.colour_at(x, y) or colour
                    if colour:
                        covered += 1
                        for c in range(3):
                            total[c] += colour[c]
            if covered:
                row += bytes(round(t / covered) for t in total)
                row.append(round(255 * covered / (SAMPLES * SAMPLES)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(rows):
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    raw = b"".join(b"\0" + row for row in rows)  # filter 0 on every row
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = os.path.abspath(sys.argv[1])
    os.makedirs(out, exist_ok=True)
    lines = ["// Written by draw_arrears_images.py: the debt-wallet window's pictures."]
    for name, (file_name, shapes) in PICTURES.items():
        path = os.path.join(out, file_name)
        with open(path, "wb") as f:
            f.write(png(render(shapes)))
        lines.append('%s RCDATA "%s"' % (name, path.replace("\\", "/")))
    with open(os.path.join(out, "ArrearsImages.rc"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
