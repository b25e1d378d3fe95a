#!/usr/bin/env python3
"""Draws the program's icon and the hand cursor and writes them as Windows and PNG files.

Everything is drawn here from pixel tables, with the Python standard library only:

  icons/orvanta-filecase.ico      two 32 x 32 images: 16 colours (4 bpp, VGA palette), monochrome
  icons/orvanta-filecase-32.png   the 16-colour image as PNG (hicolor 32x32)
  icons/orvanta-filecase-128.png  the same, each pixel drawn as 4 x 4 (hicolor 128x128)
  cursors/hand.cur                the pointing hand, 32 x 32, two colours, hot spot (5, 0)

The outputs are committed; run `python3 generate_images.py [OUTPUT_DIR]` after changing a table.
The output is byte-for-byte reproducible, and a test regenerates it and compares.
"""

import os
import struct
import sys
import zlib

SIZE = 32

# The standard 16-colour VGA palette in Windows order, as (red, green, blue).
VGA_PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, DARK_GREY, LIGHT_GREY, RED, BLUE, WHITE = 0, 8, 7, 9, 12, 15
TRANSPARENT = None

# The letters on the page: a blue capital A and a red small a, side by side on one baseline.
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


def draw_icon():
    """The icon: a sheet of paper with a folded corner, "Aa" on it and two lines of text."""
    pixels = [[TRANSPARENT] * SIZE for _ in range(SIZE)]
    left, top, right, bottom, fold = 6, 2, 25, 29, 6
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            # Cut the top-right corner off along the diagonal of the fold.
            if x - (right - fold) > y - top:
                continue
            on_edge = (x in (left, right) or y in (top, bottom)
                       or x - (right - fold) == y - top)
            pixels[y][x] = BLACK if on_edge else WHITE
    # The folded-over corner, grey, with its black edges.
    for y in range(top, top + fold + 1):
        for x in range(right - fold, right + 1):
            if x - (right - fold) <= y - top:
                on_edge = x == right - fold or y == top + fold or x - (right - fold) == y - top
                pixels[y][x] = BLACK if on_edge else LIGHT_GREY
    # A shadow on the right and below the sheet.
    for y in range(top + fold + 1, bottom + 2):
        pixels[y][right + 1] = DARK_GREY
    for x in range(left + 1, right + 2):
        pixels[bottom + 1][x] = DARK_GREY

    def stamp(glyph, x0, y0, colour):
        for dy, row in enumerate(glyph):
            for dx, mark in enumerate(row):
                if mark == "#":
                    pixels[y0 + dy][x0 + dx] = colour

    stamp(LETTER_A, 8, 10, BLUE)
    stamp(LETTER_SMALL_A, 17, 13, RED)
    for y in (24, 26):
        for x in range(9, 23):
            pixels[y][x] = DARK_GREY
    return pixels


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
    """One icon or cursor image: header, palette, colour bitmap and transparency mask."""
    xor = pack_rows(indexes, bits_per_pixel)
    and_mask = pack_rows(mask, 1)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, bits_per_pixel, 0,
                         len(xor) + len(and_mask), 0, 0, len(palette), 0)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    return header + colours + xor + and_mask


def icon_images(pixels):
    mask = [[1 if p is TRANSPARENT else 0 for p in row] for row in pixels]
    colour = [[0 if p is TRANSPARENT else p for p in row] for row in pixels]

    def mono_index(p):
        if p is TRANSPARENT:
            return 0
        r, g, b = VGA_PALETTE[p]
        return 1 if (r * 299 + g * 587 + b * 114) // 1000 > 160 else 0

    mono = [[mono_index(p) for p in row] for row in pixels]
    return [
        (16, 4, dib(colour, mask, VGA_PALETTE, 4)),
        (2, 1, dib(mono, mask, [(0, 0, 0), (0xFF, 0xFF, 0xFF)], 1)),
    ]


def ico_file(images):
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    blobs = b""
    for colour_count, bits_per_pixel, blob in images:
        entries += struct.pack("<BBBBHHII", SIZE, SIZE, colour_count, 0, 1, bits_per_pixel,
                               len(blob), offset)
        offset += len(blob)
        blobs += blob
    return directory + entries + blobs


def cursor_pixels():
    assert len(HAND) == 22 and all(len(row) == 17 for row in HAND)
    pixels = [["."] * SIZE for _ in range(SIZE)]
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
            struct.pack("<BBBBHHII", SIZE, SIZE, 2, 0, hot_x, hot_y, len(blob), 22) + blob)


def png_file(pixels, scale):
    size = SIZE * scale
    raw = bytearray()
    for y in range(size):
        raw.append(0)  # filter: none
        for x in range(size):
            p = pixels[y // scale][x // scale]
            if p is TRANSPARENT:
                raw.extend(b"\0\0\0\0")
            else:
                raw.extend(bytes(VGA_PALETTE[p]) + b"\xff")

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    icon = draw_icon()
    outputs = {
        "icons/orvanta-filecase.ico": ico_file(icon_images(icon)),
        "icons/orvanta-filecase-32.png": png_file(icon, 1),
        "icons/orvanta-filecase-128.png": png_file(icon, 4),
        "cursors/hand.cur": cur_file(cursor_pixels()),
    }
    for name, data in outputs.items():
        path = os.path.join(out, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
