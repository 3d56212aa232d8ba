#!/usr/bin/env python3
"""Runs the art generator into a fresh folder and checks that it writes the
committed files byte for byte, and no others."""

import filecmp
import os
import subprocess
import sys
import tempfile


def main(art_folder):
    committed = sorted(n for n in os.listdir(art_folder) if n.endswith((".bmp", ".ico", ".png")))
    with tempfile.TemporaryDirectory() as fresh:
        subprocess.run([sys.executable, os.path.join(art_folder, "make_art.py"), fresh], check=True)
        made = sorted(os.listdir(fresh))
        if made != committed:
            print(f"generator writes {made}, committed are {committed}")
            return 1
        differing = [n for n in made if not filecmp.cmp(os.path.join(fresh, n), os.path.join(art_folder, n), shallow=False)]
        if differing:
            print("differ from the generator's output:", ", ".join(differing))
            return 1
    print("the generator reproduces", ", ".join(committed))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
