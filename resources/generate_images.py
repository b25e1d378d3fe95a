#!/usr/bin/env python3
"""Draws the program's icon and the hand cursor and writes them as Windows, PNG and SVG files.

The icon is one drawing in a 32 x 32 grid of shapes (polygons, each in one colour); every file
of it is made from that drawing, so all sizes show the same picture:

  icons/orvanta-filecase.svg        the drawing itself (hicolor scalable)
  icons/orvanta-filecase-N.png      the drawing at N x N pixels, N = 16 24 32 48 64 128 256,
                                    32-bit colour with alpha, edges smoothed by exact coverage
  icons/orvanta-filecase.ico        the same seven pictures for the Windows program, 32-bit colour
                                    (the 256-pixel one stored as PNG, as Windows Vista and later
                                    read it)
  cursors/hand.cur                  the pointing hand, 32 x 32, two colours, hot spot (5, 0)

Everything is drawn here with the Python standard library only. The outputs are committed; run
`python3 generate_images.py [OUTPUT_DIR]` after changing the drawing. The output is byte-for-byte
reproducible, and a test regenerates it and compares.
"""

import math
import os
import struct
import sys
import zlib

GRID = 32
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)

BLACK = (0x00, 0x00, 0x00)
DARK_GREY = (0x80, 0x80, 0x80)
LIGHT_GREY = (0xC0, 0xC0, 0xC0)
WHITE = (0xFF, 0xFF, 0xFF)
RED = (0xE0, 0x10, 0x10)
BLUE = (0x10, 0x30, 0xE0)

# The letters on the page: a blue capital A and a red small a, side by side on one baseline, one
# grid square per "#".
LETTER_A = [
    "....#....",
    "...###...",
    "...###...",
    "..##.##..",
    "..##.##..",
    ".##...##.",
    ".#######.",
    ".##...##.",
    "##.....##",
    "##.....##",
    "##.....##",
]
LETTER_SMALL_A = [
    ".#####.",
    "##...##",
    ".....##",
    ".######",
    "##...##",
    "##...##",
    "##..###",
    ".###.##",
]

# The hand cursor: K black outline, W white inside, . transparent. It fills the top-left 17 x 22
# pixels of the 32 x 32 cursor; the fingertip is on row 0 at columns 5 and 6.
HAND = [
    ".....KK..........",
    "....KWWK.........",
    "....KWWK.........",
    "....KWWK.........",
    "....KWWK.........",
    "....KWWKKK.......",
    "....KWWKWWKKK....",
    "....KWWKWWKWWKK..",
    "....KWWKWWKWWKWK.",
    "KKK.KWWKWWKWWKWWK",
    "KWWKKWWWWWWWWKWWK",
    "KWWWKWWWWWWWWWWWK",
    ".KWWKWWWWWWWWWWWK",
    "..KWKWWWWWWWWWWWK",
    "..KWWWWWWWWWWWWWK",
    "...KWWWWWWWWWWWWK",
    "...KWWWWWWWWWWWK.",
    "....KWWWWWWWWWWK.",
    "....KWWWWWWWWWK..",
    ".....KWWWWWWWWK..",
    ".....KWWWWWWWWK..",
    ".....KKKKKKKKKK..",
]
HAND_HOT_SPOT = (5, 0)


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def glyph_rects(glyph, x0, y0):
    """One square per mark, runs of a row joined into one rectangle."""
    shapes = []
    for dy, row in enumerate(glyph):
        x = 0
        while x < len(row):
            if row[x] != "#":
                x += 1
                continue
            start = x
            while x < len(row) and row[x] == "#":
                x += 1
            shapes.append(rect(x0 + start, y0 + dy, x0 + x, y0 + dy + 1))
    return shapes


def icon_layers():
    """The icon: a sheet of paper with a folded corner, "Aa" on it and two lines of text.

    A list of layers, bottom first; each is a colour and convex polygons (in grid units, clockwise
    on screen) that never overlap one another, so a layer's coverage of a pixel is their sum.
    """
    left, top, right, bottom, fold = 6, 2, 26, 30, 7
    corner = right - fold  # where the fold's diagonal meets the top edge
    # The diagonal is x - y = corner - top; the black edge is one unit wide, and one unit inwards
    # across a 45-degree line moves x - y by sqrt(2).
    diagonal = corner - top - math.sqrt(2)
    sheet = [(left, top), (corner, top), (right, top + fold), (right, bottom), (left, bottom)]
    paper = [(left + 1, top + 1), (top + 1 + diagonal, top + 1), (right - 1, right - 1 - diagonal),
             (right - 1, bottom - 1), (left + 1, bottom - 1)]
    flap = [(corner, top), (corner, top + fold), (right, top + fold)]
    flap_inner = [(corner + 1, corner + 1 - diagonal), (corner + 1, top + fold - 1),
                  (top + fold - 1 + diagonal, top + fold - 1)]
    shadow = [rect(right, top + fold, right + 1, bottom + 1),
              rect(left + 1, bottom, right, bottom + 1)]
    lines = [rect(9, 24, 23, 25), rect(9, 26, 23, 27)]
    return [
        (DARK_GREY, shadow),
        (BLACK, [sheet]),
        (WHITE, [paper]),
        (BLACK, [flap]),
        (LIGHT_GREY, [flap_inner]),
        (BLUE, glyph_rects(LETTER_A, 8, 10)),
        (RED, glyph_rects(LETTER_SMALL_A, 17, 13)),
        (DARK_GREY, lines),
    ]


def clip(polygon, keep):
    """Sutherland-Hodgman: the part of a convex polygon on the side of one edge that keep()
    measures as >= 0 (keep is linear, so the crossing is found by its two values)."""
    out = []
    for i, current in enumerate(polygon):
        previous = polygon[i - 1]
        a, b = keep(previous), keep(current)
        if a >= 0 and b >= 0:
            out.append(current)
        elif a >= 0 > b or b >= 0 > a:
            t = a / (a - b)
            out.append((previous[0] + t * (current[0] - previous[0]),
                        previous[1] + t * (current[1] - previous[1])))
            if b >= 0:
                out.append(current)
    return out


def area(polygon):
    total = 0.0
    for i, (x1, y1) in enumerate(polygon):
        x0, y0 = polygon[i - 1]
        total += x0 * y1 - x1 * y0
    return abs(total) / 2


def coverage(polygon, px, py):
    """How much of the pixel square [px, px+1] x [py, py+1] the polygon covers, exactly."""
    for keep in (lambda p: p[0] - px, lambda p: px + 1 - p[0],
                 lambda p: p[1] - py, lambda p: py + 1 - p[1]):
        polygon = clip(polygon, keep)
        if len(polygon) < 3:
            return 0.0
    return area(polygon)


def render(layers, size):
    """The drawing at size x size pixels: rows of (red, green, blue, alpha), each 0-255."""
    scale = size / GRID
    # Premultiplied colour and alpha per pixel, as floats, composited layer over layer.
    canvas = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]
    for colour, polygons in layers:
        covered = {}
        for polygon in polygons:
            scaled = [(x * scale, y * scale) for x, y in polygon]
            xs = [p[0] for p in scaled]
            ys = [p[1] for p in scaled]
            for py in range(max(0, math.floor(min(ys))), min(size, math.ceil(max(ys)))):
                for px in range(max(0, math.floor(min(xs))), min(size, math.ceil(max(xs)))):
                    c = coverage(scaled, px, py)
                    if c > 0:
                        covered[(px, py)] = covered.get((px, py), 0.0) + c
        for (px, py), c in covered.items():
            c = min(c, 1.0)
            r, g, b, a = canvas[py][px]
            canvas[py][px] = (colour[0] * c + r * (1 - c), colour[1] * c + g * (1 - c),
                              colour[2] * c + b * (1 - c), c + a * (1 - c))
    pixels = []
    for row in canvas:
        out = []
        for r, g, b, a in row:
            alpha = round(a * 255)
            if alpha == 0:
                out.append((0, 0, 0, 0))
            else:
                out.append((round(r / a), round(g / a), round(b / a), alpha))
        pixels.append(out)
    return pixels


def svg_file(layers):
    def number(value):
        text = f"{value:.3f}".rstrip("0").rstrip(".")
        return text if text != "-0" else "0"

    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<svg xmlns="http://www.w3.org/2000/svg" width="{GRID}" height="{GRID}" '
             f'viewBox="0 0 {GRID} {GRID}">']
    for colour, polygons in layers:
        # One path per layer: its pieces are filled as one, so no seam shows where they meet.
        data = " ".join("M" + " L".join(f"{number(x)},{number(y)}" for x, y in polygon) + " Z"
                        for polygon in polygons)
        lines.append(f'  <path fill="#{colour[0]:02x}{colour[1]:02x}{colour[2]:02x}" d="{data}"/>')
    lines.append("</svg>")
    return ("\n".join(lines) + "\n").encode("utf-8")


def png_file(pixels):
    size = len(pixels)
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter: none
        for pixel in row:
            raw.extend(bytes(pixel))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def row_bytes(bits_per_pixel, width):
    return ((bits_per_pixel * width + 31) // 32) * 4


def pack_rows(indexes, bits_per_pixel):
    """Packs rows of palette indexes bottom-up, each row padded to 4 bytes, as BMP data stores."""
    data = bytearray()
    for row in reversed(indexes):
        bits = 0
        count = 0
        packed = bytearray()
        for index in row:
            bits = (bits << bits_per_pixel) | index
            count += bits_per_pixel
            if count == 8:
                packed.append(bits)
                bits = count = 0
        if count:
            packed.append(bits << (8 - count))
        packed.extend(b"\0" * (row_bytes(bits_per_pixel, len(row)) - len(packed)))
        data.extend(packed)
    return bytes(data)


def dib(indexes, mask, palette, bits_per_pixel):
    """One two-colour cursor image: header, palette, colour bitmap and transparency mask."""
    size = len(indexes)
    xor = pack_rows(indexes, bits_per_pixel)
    and_mask = pack_rows(mask, 1)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, bits_per_pixel, 0,
                         len(xor) + len(and_mask), 0, 0, len(palette), 0)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    return header + colours + xor + and_mask


def dib_32(pixels):
    """One 32-bit icon image: blue, green, red, alpha per pixel, bottom-up, and the AND mask
    that older readers use (set where the pixel is fully transparent)."""
    size = len(pixels)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for r, g, b, a in row)
    and_mask = pack_rows([[1 if p[3] == 0 else 0 for p in row] for row in pixels], 1)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0,
                         len(colour) + len(and_mask), 0, 0, 0, 0)
    return header + colour + and_mask


def ico_file(pictures):
    """An icon file of 32-bit pictures, the smallest first; 256 pixels and more as PNG."""
    directory = struct.pack("<HHH", 0, 1, len(pictures))
    offset = 6 + 16 * len(pictures)
    entries = b""
    blobs = b""
    for pixels in pictures:
        size = len(pixels)
        blob = png_file(pixels) if size >= 256 else dib_32(pixels)
        # 0 stands for 256 in the one-byte width and height.
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(blob),
                               offset)
        offset += len(blob)
        blobs += blob
    return directory + entries + blobs


def cursor_pixels():
    assert len(HAND) == 22 and all(len(row) == 17 for row in HAND)
    pixels = [["."] * GRID for _ in range(GRID)]
    for y, row in enumerate(HAND):
        for x, mark in enumerate(row):
            pixels[y][x] = mark
    return pixels


def cur_file(pixels):
    # Black is colour 0 and white colour 1; a transparent pixel is mask 1 over colour 0.
    indexes = [[1 if p == "W" else 0 for p in row] for row in pixels]
    mask = [[1 if p == "." else 0 for p in row] for row in pixels]
    blob = dib(indexes, mask, [(0, 0, 0), (0xFF, 0xFF, 0xFF)], 1)
    hot_x, hot_y = HAND_HOT_SPOT
    return (struct.pack("<HHH", 0, 2, 1) +
            struct.pack("<BBBBHHII", GRID, GRID, 2, 0, hot_x, hot_y, len(blob), 22) + blob)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    layers = icon_layers()
    pictures = [render(layers, size) for size in ICON_SIZES]
    outputs = {
        "icons/orvanta-filecase.svg": svg_file(layers),
        "icons/orvanta-filecase.ico": ico_file(pictures),
        "cursors/hand.cur": cur_file(cursor_pixels()),
    }
    for size, pixels in zip(ICON_SIZES, pictures):
        outputs[f"icons/orvanta-filecase-{size}.png"] = png_file(pixels)
    for name, data in outputs.items():
        path = os.path.join(out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
