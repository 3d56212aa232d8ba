"""adsr555-calc's breadboard plan as a real SVG renderer (rsvg-convert) draws
it: every part's label is on the picture and inked."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from envelope_render_test import pixels  # noqa: E402
from schematic_render_test import labels  # noqa: E402

WORKED_EXAMPLE = "r3r4=10k\nr5=1k\ndecay_min=200m\nc=0.00001\ngenerate\n"
PARTS = ["C1", "C2", "C3", "C4", "D1", "D2", "D3", "D4", "Q1", "R1", "R2", "R3+R4", "R5", "R6",
         "R7", "R8", "R9", "R10", "R11", "R12", "R1 ∥", "R6 ∥", "R8 ∥", "NE555"]


def render(script):
    """The labels of the plan the script ends with, each with the pixels of
    ink the renderer put in its box."""
    with tempfile.TemporaryDirectory() as folder:
        svg = os.path.join(folder, "cablage.svg")
        png = os.path.join(folder, "cablage.png")
        result = subprocess.run([CALC], input=script + f"breadboard svg={svg}\n",
                                capture_output=True, text=True, check=False)
        assert (result.returncode, result.stderr) == (0, ""), result.stderr
        subprocess.run(["rsvg-convert", "--format=png", "--output", png, svg], check=True)
        with open(png, "rb") as file:
            width, height, size, rows = pixels(file.read())
        found = []
        for text, box in labels(svg):
            inside = 0 <= box[0] and box[2] <= width and 0 <= box[1] and box[3] <= height
            ink = 0
            if inside:
                for y in range(int(box[1]), int(box[3])):
                    line = rows[y]
                    for x in range(int(box[0]), int(box[2])):
                        pixel = line[x * size:x * size + 3]
                        # Ink is what stands out from the board: dark, or the
                        # white of a label written on a potentiometer.
                        ink += sum(pixel) < 3 * 160 or min(pixel) > 225
            found.append((text, inside, ink))
        return found


class Breadboard(unittest.TestCase):
    def test_every_part_is_labelled_and_inked(self):
        found = render(WORKED_EXAMPLE + "parts E24\n")
        names = [text for text, _, _ in found]
        for part in PARTS:
            self.assertIn(part, names)
        for value in ["9,1 kΩ", "10 µF", "1N4148", "2N3904", "15 kΩ"]:
            self.assertIn(value, names)
        for text, inside, ink in found:
            self.assertTrue(inside, f"{text!r} leaves the picture")
            self.assertGreater(ink, 2 * len(text), f"{text!r} is not drawn")


if __name__ == "__main__":
    CALC = sys.argv.pop(1)
    unittest.main(verbosity=2)
