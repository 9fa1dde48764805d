#!/usr/bin/env python3
"""Draws the tree's bitmaps and cursors and writes the resource script.

    draw_resources.py OUTPUT_DIR

Writes 24-bit BMP strips and 32 x 32 monochrome cursors into OUTPUT_DIR and,
last, TreeResources.rc, which names them by absolute path (the build rule
depends on the script alone, so the .rc is always written after the images).

The lists the tree maps to system colours use only white, silver, grey and
black; magenta marks transparent pixels and sits at (0, 0) of every strip,
because the tree takes a strip's transparent colour from its top-left pixel.
Standard library only.
"""

import math
import os
import struct
import sys

WHITE = (255, 255, 255)
SILVER = (192, 192, 192)
GREY = (128, 128, 128)
BLACK = (0, 0, 0)
MAGENTA = (255, 0, 255)

TILE = 16
# Check list tiles: 0 empty; then four states (normal, hot, pressed,
# disabled) of: radio off (1-4), radio on (5-8), box off (9-12), box on
# (13-16), box mixed (17-20), push button (21-24).
STATES = ("normal", "hot", "pressed", "disabled")


# ---- drawing ----------------------------------------------------------------


class Image:
    """An RGB raster; pixel (x, y) covers [x, x + 1) x [y, y + 1)."""

    def __init__(self, width, height, fill=MAGENTA):
        self.width = width
        self.height = height
        self.rows = [[fill] * width for _ in range(height)]

    def get(self, x, y):
        return self.rows[y][x]

    def set(self, x, y, color):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = color

    def rect(self, left, top, right, bottom, color):
        """Fills [left, right) x [top, bottom)."""
        for y in range(top, bottom):
            for x in range(left, right):
                self.set(x, y, color)

    def frame(self, left, top, right, bottom, color):
        """A one-pixel outline of [left, right) x [top, bottom)."""
        self.rect(left, top, right, top + 1, color)
        self.rect(left, bottom - 1, right, bottom, color)
        self.rect(left, top, left + 1, bottom, color)
        self.rect(right - 1, top, right, bottom, color)

    def bevel(self, left, top, right, bottom, top_left, bottom_right):
        """A one-pixel outline lit from the top left."""
        self.rect(left, top, right, top + 1, top_left)
        self.rect(left, top, left + 1, bottom, top_left)
        self.rect(left, bottom - 1, right, bottom, bottom_right)
        self.rect(right - 1, top + 1, right, bottom, bottom_right)

    def fill_where(self, inside, color):
        """Sets every pixel whose centre satisfies inside(cx, cy)."""
        for y in range(self.height):
            for x in range(self.width):
                if inside(x + 0.5, y + 0.5):
                    self.rows[y][x] = color

    def polygon(self, points, color):
        self.fill_where(lambda cx, cy: point_in_polygon(points, cx, cy), color)

    def pattern(self, left, top, rows, color):
        """Sets the 'X' cells of a text pattern."""
        for dy, row in enumerate(rows):
            for dx, cell in enumerate(row):
                if cell == "X":
                    self.set(left + dx, top + dy, color)

    def blit(self, source, left, top):
        for y in range(source.height):
            for x in range(source.width):
                self.set(left + x, top + y, source.get(x, y))

    def mirrored(self):
        result = Image(self.width, self.height)
        for y in range(self.height):
            result.rows[y] = list(reversed(self.rows[y]))
        return result


def point_in_polygon(points, x, y):
    inside = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def rotate(points, centre, degrees):
    a = math.radians(degrees)
    cos_a, sin_a = math.cos(a), math.sin(a)
    cx, cy = centre
    return [
        (cx + (x - cx) * cos_a - (y - cy) * sin_a, cy + (x - cx) * sin_a + (y - cy) * cos_a)
        for x, y in points
    ]


def strip(tiles):
    result = Image(TILE * len(tiles), TILE)
    for index, tile in enumerate(tiles):
        result.blit(tile, index * TILE, 0)
    return result


# ---- check lists ------------------------------------------------------------

CHECK_MARK = (
    "......X",
    ".....XX",
    "X...XXX",
    "XX.XXX.",
    "XXXXX..",
    ".XXX...",
    "..X....",
)

# A bold tick that reaches out of the box at the top right.
TICK_MARK = (
    "...........XX",
    "..........XXX",
    ".........XXX.",
    "........XXX..",
    "XX.....XXX...",
    "XXX...XXX....",
    ".XXX.XXX.....",
    "..XXXXX......",
    "...XXX.......",
    "....X........",
)


class BoxStyle:
    """How one check list draws its boxes, radios and buttons; colours per
    state come from the methods so that a style can differ in any of them."""

    def __init__(self, mark):
        self.mark = mark

    def interior(self, state):
        return SILVER if state in ("pressed", "disabled") else WHITE

    def mark_color(self, state):
        return GREY if state == "disabled" else BLACK

    def mixed_color(self, state):
        return self.mark_color(state)

    def tile(self, kind, checked, state):
        image = Image(TILE, TILE)
        if kind == "radio":
            self.radio(image, state)
            if checked:
                centre = 7.0
                image.fill_where(lambda x, y: (x - centre) ** 2 + (y - centre) ** 2 <= 4.0,
                                 self.mark_color(state))
        elif kind == "box":
            self.box(image, state)
            if checked == "mixed":
                image.rect(5, 5, 10, 10, self.mixed_color(state))
            elif checked:
                self.draw_mark(image, state)
        else:
            self.button(image, state)
        return image

    def draw_mark(self, image, state):
        if self.mark == "tick":
            image.pattern(2, 3, TICK_MARK, self.mark_color(state))
        else:
            image.pattern(4, 4, CHECK_MARK, self.mark_color(state))

    def list_tiles(self):
        tiles = [Image(TILE, TILE)]
        for kind, checked in (("radio", False), ("radio", True), ("box", False), ("box", True),
                              ("box", "mixed"), ("button", False)):
            for state in STATES:
                tiles.append(self.tile(kind, checked, state))
        return tiles


def ring_pixels(image, centre, radius, width, color_of):
    """Pixels whose centres lie between radius - width and radius from the
    centre; color_of(dx, dy) chooses each colour (None leaves it)."""
    for y in range(image.height):
        for x in range(image.width):
            dx, dy = x + 0.5 - centre, y + 0.5 - centre
            d = math.hypot(dx, dy)
            if radius - width <= d < radius:
                color = color_of(dx, dy)
                if color is not None:
                    image.set(x, y, color)


def disc(image, centre, radius, color):
    image.fill_where(lambda x, y: math.hypot(x - centre, y - centre) < radius, color)


class SunkenStyle(BoxStyle):
    """The light lists: boxes sunk into the surface, lit from the top left;
    the hot box gets a dark outer edge all round."""

    def box(self, image, state):
        image.rect(3, 3, 12, 12, self.interior(state))
        if state == "hot":
            image.frame(1, 1, 14, 14, BLACK)
        else:
            image.bevel(1, 1, 14, 14, GREY, WHITE)
        image.bevel(2, 2, 13, 13, BLACK, SILVER)

    def radio(self, image, state):
        centre = 7.0
        disc(image, centre, 6.0, self.interior(state))
        lit = lambda dark, light: lambda dx, dy: dark if dx + dy < 0 else light
        outer = (lambda dx, dy: BLACK) if state == "hot" else lit(GREY, WHITE)
        ring_pixels(image, centre, 6.0, 1.0, outer)
        ring_pixels(image, centre, 5.0, 1.0, lit(BLACK, SILVER))

    def button(self, image, state):
        image.rect(1, 1, 14, 14, SILVER)
        if state == "pressed":
            image.frame(1, 1, 14, 14, BLACK)
            image.frame(2, 2, 13, 13, GREY)
        elif state == "disabled":
            image.bevel(1, 1, 14, 14, WHITE, GREY)
        else:
            image.bevel(1, 1, 14, 14, WHITE, BLACK)
            image.bevel(2, 2, 13, 13, SILVER, GREY)
            if state == "hot":
                image.frame(0, 0, 15, 15, BLACK)


class DarkStyle(SunkenStyle):
    """The dark lists: a black outline around a grey inner edge; the hot box
    has a doubled outline."""

    def box(self, image, state):
        image.rect(3, 3, 12, 12, self.interior(state))
        edge = GREY if state == "disabled" else BLACK
        image.frame(1, 1, 14, 14, edge)
        image.frame(2, 2, 13, 13, BLACK if state == "hot" else GREY)

    def radio(self, image, state):
        centre = 7.0
        disc(image, centre, 6.0, self.interior(state))
        edge = GREY if state == "disabled" else BLACK
        ring_pixels(image, centre, 6.0, 1.0, lambda dx, dy: edge)
        ring_pixels(image, centre, 5.0, 1.0, lambda dx, dy: BLACK if state == "hot" else GREY)


class FlatStyle(BoxStyle):
    """One-pixel outlines, grey at rest and black when hot."""

    def edge(self, state):
        return BLACK if state in ("hot", "pressed") else GREY

    def box(self, image, state):
        image.rect(2, 2, 13, 13, self.interior(state))
        image.frame(1, 1, 14, 14, self.edge(state))

    def radio(self, image, state):
        centre = 7.0
        disc(image, centre, 6.0, self.interior(state))
        ring_pixels(image, centre, 6.0, 1.0, lambda dx, dy: self.edge(state))

    def button(self, image, state):
        image.rect(1, 1, 14, 14, GREY if state == "pressed" else SILVER)
        image.frame(1, 1, 14, 14, self.edge(state))


# Unmapped: the XP list keeps its own colours.
XP_EDGE = (28, 81, 128)
XP_EDGE_DISABLED = (202, 200, 187)
XP_FACE = (244, 244, 240)
XP_FACE_PRESSED = (188, 188, 178)
XP_FACE_DISABLED = (255, 255, 255)
XP_HOT = (248, 179, 48)
XP_MARK = (33, 161, 33)
XP_BUTTON_FACE = (236, 233, 216)


class XPStyle(BoxStyle):
    def interior(self, state):
        return {"pressed": XP_FACE_PRESSED, "disabled": XP_FACE_DISABLED}.get(state, XP_FACE)

    def mark_color(self, state):
        return XP_EDGE_DISABLED if state == "disabled" else XP_MARK

    def edge(self, state):
        return XP_EDGE_DISABLED if state == "disabled" else XP_EDGE

    def box(self, image, state):
        image.rect(2, 2, 13, 13, self.interior(state))
        image.frame(1, 1, 14, 14, self.edge(state))
        if state == "hot":
            image.frame(2, 2, 13, 13, XP_HOT)

    def radio(self, image, state):
        centre = 7.0
        disc(image, centre, 6.0, self.interior(state))
        ring_pixels(image, centre, 6.0, 1.0, lambda dx, dy: self.edge(state))
        if state == "hot":
            ring_pixels(image, centre, 5.0, 1.0, lambda dx, dy: XP_HOT)

    def button(self, image, state):
        face = XP_FACE_PRESSED if state == "pressed" else XP_BUTTON_FACE
        image.rect(2, 2, 13, 13, face)
        # Rounded corners: the outline leaves the four corner pixels out.
        image.rect(2, 1, 13, 2, self.edge(state))
        image.rect(2, 13, 13, 14, self.edge(state))
        image.rect(1, 2, 2, 13, self.edge(state))
        image.rect(13, 2, 14, 13, self.edge(state))
        if state == "hot":
            image.rect(2, 11, 13, 13, XP_HOT)


# ---- utility list -----------------------------------------------------------


def drop_mark_left():
    """A bar at the left edge with wedges pointing into the cell."""
    image = Image(TILE, TILE)
    image.rect(0, 1, 2, 15, BLACK)
    for i in range(3):
        image.rect(2, 1 + i, 5 - i, 2 + i, BLACK)
        image.rect(2, 14 - i, 5 - i, 15 - i, BLACK)
    return image


def sort_glyph(up, color):
    image = Image(TILE, TILE)
    for row in range(5):
        half = row if up else 4 - row
        image.rect(7 - half, 6 + row, 8 + half, 7 + row, color)
    return image


def hot_strip(part):
    """Three rows of the XP header's hot bottom: rounded at the ends."""
    image = Image(TILE, TILE)
    colors = (SILVER, GREY, GREY)
    for row, color in enumerate(colors):
        inset = 2 - row
        left = inset if part == "left" else 0
        right = TILE - inset if part == "right" else TILE
        image.rect(left, row, right, row + 1, color)
    return image


def utility_tiles():
    left = drop_mark_left()
    return [
        left,
        left.mirrored(),
        sort_glyph(False, BLACK),  # 2: descending
        sort_glyph(True, BLACK),  # 3: ascending
        sort_glyph(False, GREY),  # 4: descending, themed
        sort_glyph(True, GREY),  # 5: ascending, themed
        hot_strip("left"),
        hot_strip("middle"),
        hot_strip("right"),
    ]


# ---- expand buttons ---------------------------------------------------------

SHADED_EDGE = (122, 138, 153)
SHADED_TOP = (255, 255, 255)
SHADED_BOTTOM = (198, 194, 178)


def shaded_button(plus):
    """9 x 9, rounded, shaded from white down to a warm grey."""
    image = Image(9, 9)
    for y in range(1, 8):
        t = (y - 1) / 6
        color = tuple(round(a + (b - a) * t) for a, b in zip(SHADED_TOP, SHADED_BOTTOM))
        image.rect(1, y, 8, y + 1, color)
    image.rect(1, 0, 8, 1, SHADED_EDGE)
    image.rect(1, 8, 8, 9, SHADED_EDGE)
    image.rect(0, 1, 1, 8, SHADED_EDGE)
    image.rect(8, 1, 9, 8, SHADED_EDGE)
    image.rect(2, 4, 7, 5, BLACK)
    if plus:
        image.rect(4, 2, 5, 7, BLACK)
    return image


# ---- panning ----------------------------------------------------------------

PAN_SIZE = 32
PAN_CENTRE = (16.0, 16.0)
# Pointing up; the other directions are rotations of it.
PAN_ARROW = [(16.0, 3.0), (21.5, 9.5), (10.5, 9.5)]
DIRECTION_ANGLE = {"N": 0, "NE": 45, "E": 90, "SE": 135, "S": 180, "SW": 225, "W": 270, "NW": 315}


def panning_bitmap(directions):
    """A round badge with arrows for the directions the view can move in."""
    image = Image(PAN_SIZE, PAN_SIZE)
    disc(image, 16.0, 15.5, BLACK)
    disc(image, 16.0, 14.5, WHITE)
    for direction in directions:
        image.polygon(rotate(PAN_ARROW, PAN_CENTRE, DIRECTION_ANGLE[direction]), BLACK)
    disc(image, 16.0, 2.5, BLACK)
    return image


# ---- cursors ----------------------------------------------------------------

CURSOR_HOTSPOT = (16, 16)
CURSOR_ARROW = [(16.0, 1.5), (21.0, 8.5), (11.0, 8.5)]


def outlined(shape):
    """Black shape with a one-pixel white outline; ' ' is transparent."""
    size = len(shape)
    result = [[" "] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            if shape[y][x]:
                result[y][x] = "X"
                continue
            near = any(shape[y + dy][x + dx]
                       for dy in (-1, 0, 1) for dx in (-1, 0, 1)
                       if 0 <= y + dy < size and 0 <= x + dx < size)
            if near:
                result[y][x] = "o"
    return result


def shape_from(draw):
    image = Image(32, 32, fill=WHITE)
    draw(image)
    return [[image.get(x, y) == BLACK for x in range(32)] for y in range(32)]


def move_cursor(directions):
    def draw(image):
        for direction in directions:
            image.polygon(rotate(CURSOR_ARROW, PAN_CENTRE, DIRECTION_ANGLE[direction]), BLACK)
        disc(image, 16.0, 2.5, BLACK)
    return outlined(shape_from(draw))


def header_split_cursor():
    """Two upright bars with arrows out to both sides."""
    def draw(image):
        image.rect(14, 7, 15, 25, BLACK)
        image.rect(17, 7, 18, 25, BLACK)
        image.rect(7, 15, 14, 17, BLACK)
        image.rect(18, 15, 25, 17, BLACK)
        image.polygon([(2.0, 16.0), (8.0, 10.0), (8.0, 22.0)], BLACK)
        image.polygon([(30.0, 16.0), (24.0, 10.0), (24.0, 22.0)], BLACK)
    return outlined(shape_from(draw))


# ---- file formats -----------------------------------------------------------


def bmp_bytes(image):
    """A bottom-up 24-bit BMP with rows padded to four bytes."""
    stride = (image.width * 3 + 3) & ~3
    pixels = bytearray()
    for y in reversed(range(image.height)):
        row = bytearray()
        for r, g, b in image.rows[y]:
            row += bytes((b, g, r))
        row += bytes(stride - len(row))
        pixels += row
    header_size = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(pixels), 0, 0, header_size)
    info_header = struct.pack("<IiiHHIIiiII", 40, image.width, image.height, 1, 24, 0,
                              len(pixels), 2835, 2835, 0, 0)
    return file_header + info_header + bytes(pixels)


def cur_bytes(cells, hotspot):
    """A monochrome cursor: 'X' black, 'o' white, ' ' transparent."""
    size = len(cells)
    row_bytes = ((size + 31) // 32) * 4

    def plane(bit_of):
        data = bytearray()
        for y in reversed(range(size)):
            row = bytearray(row_bytes)
            for x in range(size):
                if bit_of(cells[y][x]):
                    row[x // 8] |= 0x80 >> (x % 8)
            data += row
        return data

    xor_plane = plane(lambda c: c == "o")  # white where drawn white
    and_plane = plane(lambda c: c == " ")  # screen shows through
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0,
                       len(xor_plane) + len(and_plane), 0, 0, 2, 0)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    image = info + palette + bytes(xor_plane) + bytes(and_plane)
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, 2, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    return directory + entry + image


# ---- output -----------------------------------------------------------------


def bitmaps():
    result = {
        "LT_CHECK_LIGHT": strip(SunkenStyle("check").list_tiles()),
        "LT_CHECK_DARK": strip(DarkStyle("check").list_tiles()),
        "LT_TICK_LIGHT": strip(SunkenStyle("tick").list_tiles()),
        "LT_TICK_DARK": strip(DarkStyle("tick").list_tiles()),
        "LT_FLAT": strip(FlatStyle("check").list_tiles()),
        "LT_XP": strip(XPStyle("check").list_tiles()),
        "LT_UTILITIES": strip(utility_tiles()),
        "LT_XPBUTTONPLUS": shaded_button(True),
        "LT_XPBUTTONMINUS": shaded_button(False),
        "LT_MOVEALL": panning_bitmap(("N", "E", "S", "W")),
        "LT_MOVEEW": panning_bitmap(("E", "W")),
        "LT_MOVENS": panning_bitmap(("N", "S")),
    }
    for name, image in result.items():
        assert image.get(0, 0) == MAGENTA, name + ": the top-left pixel must be the transparent colour"
    return result


def cursors():
    result = {"LT_HEADERSPLIT": header_split_cursor(), "LT_MOVEALL": move_cursor(("N", "E", "S", "W")),
              "LT_MOVEEW": move_cursor(("E", "W")), "LT_MOVENS": move_cursor(("N", "S"))}
    for direction in DIRECTION_ANGLE:
        result["LT_MOVE" + direction] = move_cursor((direction,))
    return result


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: draw_resources.py OUTPUT_DIR\n")
        return 2
    out = os.path.abspath(argv[1])
    os.makedirs(out, exist_ok=True)
    lines = ["// Written by draw_resources.py: the tree's bitmaps and cursors.\n"]
    for name, image in bitmaps().items():
        path = os.path.join(out, name + ".bmp")
        write(path, bmp_bytes(image))
        lines.append('%s BITMAP "%s"\n' % (name, path.replace("\\", "/")))
    for name, cells in cursors().items():
        path = os.path.join(out, name + ".cur")
        write(path, cur_bytes(cells, CURSOR_HOTSPOT))
        lines.append('%s CURSOR "%s"\n' % (name, path.replace("\\", "/")))
    write(os.path.join(out, "TreeResources.rc"), "".join(lines).encode("ascii"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
