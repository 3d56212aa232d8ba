#!/usr/bin/env python3
"""The committed icon files as a shell picks images out of them: each holds a
hand-drawn 16, 32 and 48 px image, every directory entry tells the truth about
its image, and no image has a half-transparent outer ring (a fractional inset
shows as a grey halo round the icon on any background).

usage: icon_files_test.py ART_FOLDER
"""

import struct
import sys
import unittest
import zlib

ART = None
ICON_FILES = ("chip_small.ico", "chip_about.ico", "chip_program.ico")
SMALL_SIZES = (16, 32, 48)


def chunks(png):
    at = 8
    while at < len(png):
        length, kind = struct.unpack_from(">I4s", png, at)
        yield kind, png[at + 8 : at + 8 + length]
        at += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def rgba_rows(png):
    """The rows of an 8-bit RGBA, non-interlaced PNG, unfiltered."""
    header = dict(chunks(png))[b"IHDR"]
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", header)
    if (depth, colour, interlace) != (8, 6, 0):
        raise ValueError("not an 8-bit RGBA non-interlaced PNG")
    raw = zlib.decompress(b"".join(data for kind, data in chunks(png) if kind == b"IDAT"))
    stride, rows, previous = 4 * width, [], bytes(4 * width)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up, corner = previous[i], previous[i - 4] if i >= 4 else 0
            line[i] = (line[i] + (0, left, up, (left + up) // 2, paeth(left, up, corner))[kind]) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, rows


def images(path):
    """(declared width, declared bits, png bytes) for each directory entry."""
    with open(path, "rb") as file:
        data = file.read()
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    assert (reserved, kind) == (0, 1), path
    for entry in range(count):
        width, _, _, _, _, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * entry)
        yield width or 256, bits, data[offset : offset + size]


def outer_alphas(width, height, rows):
    """Alpha of every pixel of the first and last rows and columns."""
    alphas = [rows[y][4 * x + 3] for y in (0, height - 1) for x in range(width)]
    alphas += [rows[y][4 * x + 3] for x in (0, width - 1) for y in range(height)]
    return alphas


class IconFiles(unittest.TestCase):
    def test_each_holds_exactly_one_image_of_each_small_size(self):
        for name in ICON_FILES:
            with self.subTest(name):
                widths = [width for width, _, _ in images(f"{ART}/{name}")]
                for size in SMALL_SIZES:
                    self.assertEqual(widths.count(size), 1, f"{size} px in {widths}")

    def test_directories_declare_what_the_images_are(self):
        for name in ICON_FILES:
            for declared, bits, png in images(f"{ART}/{name}"):
                with self.subTest(name, size=declared):
                    width, height, _ = rgba_rows(png)
                    self.assertEqual((width, height), (declared, declared))
                    self.assertEqual(bits, 32, "an RGBA image is 32 bits a pixel")

    def test_no_image_has_a_half_transparent_outer_ring(self):
        for name in ICON_FILES:
            for declared, _, png in images(f"{ART}/{name}"):
                with self.subTest(name, size=declared):
                    halo = [a for a in outer_alphas(*rgba_rows(png)) if a not in (0, 255)]
                    self.assertEqual(halo, [], "outer pixels neither opaque nor clear")

    def test_small_images_are_drawn_on_whole_pixels(self):
        # A shape on whole pixels covers each pixel fully or not at all: apart
        # from the 555's deliberate 92 % ink, no alpha in between.
        for name in ICON_FILES:
            for declared, _, png in images(f"{ART}/{name}"):
                if declared not in SMALL_SIZES:
                    continue
                with self.subTest(name, size=declared):
                    _, _, rows = rgba_rows(png)
                    partial = {row[i] for row in rows for i in range(3, len(row), 4)} - {0, 255}
                    self.assertEqual(partial, set())


if __name__ == "__main__":
    ART = sys.argv.pop(1)
    unittest.main()
