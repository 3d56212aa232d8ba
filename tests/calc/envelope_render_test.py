"""adsr555-calc's envelope plot as a browser would show it: the SVG is
rendered by a real SVG renderer (rsvg-convert), and the picture must hold both
curves in their colours, the threshold lines and the axes' text."""

import os
import subprocess
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "packaging"))
from png_check import png_header  # noqa: E402

WORKED_EXAMPLE = "r3r4=10k\nr5=1k\ndecay_min=200m\nc=0.00001\ngenerate\n"


def pixels(data):
    """The rows of an 8-bit RGB or RGBA, non-interlaced PNG, and their pixel size."""
    width, height, depth, colour, interlace = png_header(data)
    assert depth == 8 and colour in (2, 6) and interlace == 0, (depth, colour, interlace)
    size = 3 if colour == 2 else 4
    position, compressed = 8, b""
    while position < len(data):
        length = int.from_bytes(data[position : position + 4], "big")
        if data[position + 4 : position + 8] == b"IDAT":
            compressed += data[position + 8 : position + 8 + length]
        position += 12 + length
    raw = zlib.decompress(compressed)
    stride = width * size
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1 : start + 1 + stride])
        for x in range(stride):
            left = line[x - size] if x >= size else 0
            up = previous[x]
            corner = previous[x - size] if x >= size else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                estimate = left + up - corner
                best = min((abs(estimate - left), 0, left), (abs(estimate - up), 1, up),
                           (abs(estimate - corner), 2, corner))[2]
                line[x] = (line[x] + best) & 255
        rows.append(line)
        previous = line
    return width, height, size, rows


def count_near(rows, size, colour, distance=40):
    count = 0
    for line in rows:
        for x in range(0, len(line), size):
            if sum(abs(line[x + i] - colour[i]) for i in range(3)) <= distance:
                count += 1
    return count


class EnvelopePlot(unittest.TestCase):
    def render(self, commands):
        """Runs the worked example then the commands, which write {svg}, and
        renders that SVG: the calculator's output and the picture's pixels."""
        with tempfile.TemporaryDirectory() as folder:
            svg = os.path.join(folder, "courbe.svg")
            png = os.path.join(folder, "courbe.png")
            result = subprocess.run([CALC], input=WORKED_EXAMPLE + commands.format(svg=svg),
                                    capture_output=True, text=True, check=False)
            self.assertEqual((result.returncode, result.stderr), (0, ""))
            subprocess.run(["rsvg-convert", "--format=png", "--output", png, svg], check=True)
            with open(png, "rb") as file:
                return result.stdout, pixels(file.read())

    def test_a_real_renderer_draws_both_curves(self):
        _, (width, height, size, rows) = self.render("envelope svg={svg}\n")
        self.assertEqual((width, height), (800, 450))
        # Colours of the figure: the curves at the potentiometers' minimum
        # (blue) and maximum (red), the grey thresholds, the dark axes.
        self.assertGreater(count_near(rows, size, (0, 90, 200)), 800)
        self.assertGreater(count_near(rows, size, (210, 40, 30)), 800)
        self.assertGreater(count_near(rows, size, (128, 128, 128)), 300)
        self.assertGreater(count_near(rows, size, (32, 32, 32), 150), 200)

    def test_the_cahier_des_charges_over_the_curves(self):
        """requirements=on: the pale windows of the dialog's "Montrer le cahier
        des charges", under the curves, which stay."""
        output, (_, _, size, rows) = self.render("envelope svg={svg} requirements=on\n")
        self.assertIn('"requirements":true', output)
        # The attack's and the sustain's windows, and both curves over them.
        self.assertGreater(count_near(rows, size, (214, 238, 214), 6), 500)
        self.assertGreater(count_near(rows, size, (218, 230, 248), 6), 500)
        self.assertGreater(count_near(rows, size, (0, 90, 200)), 800)
        self.assertGreater(count_near(rows, size, (210, 40, 30)), 800)

    def test_the_bands_of_the_builds_under_the_curves(self):
        """builds=on after a tolerance analysis: a see-through band in each
        curve's colour, where the curves' pale tints show, the curves over them."""
        output, (_, _, size, rows) = self.render("tolerance\nenvelope svg={svg} builds=on\n")
        self.assertIn('"builds":400', output)
        # White under 22 % of each curve's colour, alone and where both overlap.
        pale_blue = tuple(round(255 + 0.22 * (c - 255)) for c in (0, 90, 200))
        pale_red = tuple(round(255 + 0.22 * (c - 255)) for c in (210, 40, 30))
        self.assertGreater(count_near(rows, size, pale_blue, 8), 300)
        self.assertGreater(count_near(rows, size, pale_red, 8), 1500)
        self.assertGreater(count_near(rows, size, (0, 90, 200)), 800)
        self.assertGreater(count_near(rows, size, (210, 40, 30)), 800)


if __name__ == "__main__":
    CALC = sys.argv.pop(1)
    unittest.main(verbosity=2)
