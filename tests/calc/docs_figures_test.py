"""The figures docs/real-555-figures.md gives for a real 555 are the
program's own: written again from adsr555-calc, the file is the same."""

import os
import subprocess
import sys
import unittest

CALC = sys.argv.pop(1)
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class RealTimerFigures(unittest.TestCase):
    def test_the_documented_figures_are_the_programs(self):
        written = subprocess.run(
            [sys.executable, os.path.join(ROOT, "tools", "real_555_figures.py"), CALC],
            check=True, capture_output=True, text=True, encoding="utf-8").stdout
        with open(os.path.join(ROOT, "docs", "real-555-figures.md"), encoding="utf-8") as doc:
            self.assertEqual(doc.read(), written,
                             "run tools/real_555_figures.py and commit docs/real-555-figures.md")


if __name__ == "__main__":
    unittest.main()
