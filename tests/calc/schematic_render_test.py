"""adsr555-calc's schematic as a real SVG renderer (rsvg-convert) draws it:
every part's name and value is on the picture, inside it, and no two labels
overlap."""

import os
import re
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(__file__))
from envelope_render_test import pixels  # noqa: E402

WORKED_EXAMPLE = "r3r4=10k\nr5=1k\ndecay_min=200m\nc=0.00001\ngenerate\n"
PARTS = ["V1", "V2", "C1", "C2", "C3", "C4", "D1", "D2", "D3", "D4", "Q1", "R1", "R2", "R3+R4",
         "R5", "R6", "R7", "R8", "R9", "R10", "R11", "R12", "R1 ∥", "R6 ∥", "R8 ∥"]
SVG = "{http://www.w3.org/2000/svg}"


def labels(svg_path):
    """Each text of the SVG and the box it takes (its width estimated from its
    characters, a little wider than the font's)."""
    found = []
    for text in ElementTree.parse(svg_path).getroot().iter(SVG + "text"):
        x, y, size = float(text.get("x")), float(text.get("y")), float(text.get("font-size"))
        width = len(text.text) * 0.6 * size
        left = {"start": x, "middle": x - width / 2, "end": x - width}[text.get("text-anchor")]
        found.append((text.text, (left, y - 0.8 * size, left + width, y + 0.25 * size)))
    return found


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


class Schematic(unittest.TestCase):
    def test_every_label_is_drawn_apart_from_the_others(self):
        with tempfile.TemporaryDirectory() as folder:
            svg = os.path.join(folder, "schema.svg")
            png = os.path.join(folder, "schema.png")
            result = subprocess.run([CALC], input=WORKED_EXAMPLE + f"parts E24\nschematic svg={svg}\n",
                                    capture_output=True, text=True, check=False)
            self.assertEqual((result.returncode, result.stderr), (0, ""))
            subprocess.run(["rsvg-convert", "--format=png", "--output", png, svg], check=True)
            with open(png, "rb") as file:
                width, height, size, rows = pixels(file.read())
            texts = labels(svg)

        names = [text for text, _ in texts]
        for part in PARTS:
            self.assertIn(part, names)
        # The parts' values in E24: R7 9,1 kΩ, C1 10 µF, the diodes.
        for value in ["9,1 kΩ", "10 µF", "1N4148", "0 Ω – 37,5 kΩ", "R4 Min 3,52 kΩ"]:
            self.assertIn(value, names)
        for index, (text, box) in enumerate(texts):
            self.assertTrue(0 <= box[0] and box[2] <= width and 0 <= box[1] and box[3] <= height,
                            f"{text!r} leaves the picture: {box}")
            # The renderer put ink in the label's box: the text is drawn.
            ink = 0
            for y in range(int(box[1]), int(box[3])):
                line = rows[y]
                for x in range(int(box[0]), int(box[2])):
                    if sum(line[x * size + i] for i in range(3)) < 3 * 160:
                        ink += 1
            self.assertGreater(ink, 4 * len(text), f"{text!r} is not drawn")
            for other_text, other in texts[index + 1:]:
                self.assertFalse(overlap(box, other), f"{text!r} overlaps {other_text!r}")


if __name__ == "__main__":
    CALC = sys.argv.pop(1)
    unittest.main(verbosity=2)
