#!/usr/bin/env python3
"""Measures, with a real Win32 dialog manager's fonts (Wine's, through
tools/wine-render), how wide the one-line labels of the program's own dialogs
are, and writes the widths for the test that keeps every label's text inside
its rectangle (tests/resources/label_widths_test.py).

The dialogs measured are the resource script's, but for the three whose
templates are given (the main, level-2 and about dialogs): the ones the
program adds. A label is one line when its template is less than two lines of
the dialog font high (16 dialog units). Each text is drawn twice in the
dialog font at 96 dpi, in labels as wide as the screen: from the left edge
without word wrap, and against the right edge. Its width is the one the
dialog manager breaks lines by (its extent, which from Wine's Tahoma is wider
than its ink): how far from the right edge the second one starts, its first
letter's side bearing taken from the first one.

  tools/label_widths.py                  measure, write tests/resources/label_widths.json
  tools/label_widths.py --out FILE       write there instead

About 20 s: Wine starts in a private Xvfb (tools/wine-render installs what it
lacks from Debian's packages).
"""

import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPT = os.path.join(ROOT, "resources", "adsr555.rc")
MEASURED = os.path.join(ROOT, "tests", "resources", "label_widths.json")
GIVEN_DIALOGS = {"IDD_MAIN", "IDD_LEVEL2", "IDD_ABOUT"}
ONE_LINE_BELOW = 16  # dialog units: two lines of Tahoma 8

_DIALOG = re.compile(r"^(\w+)\s+DIALOGEX\b.*?^BEGIN$(.*?)^END$", re.S | re.M)
_TEXT = r'"((?:[^"]|"")*)"'
_NUMBERS = r"(\d+),\s*(\d+),\s*(\d+),\s*(\d+)"
_LABEL = re.compile(r"\bLABEL\(" + _TEXT + r",\s*" + _NUMBERS + r"\)")
_STATIC = re.compile(r"\bCONTROL\s+" + _TEXT + r",\s*\w+,\s*\"Static\",\s*LABEL_STYLE,\s*" +
                     _NUMBERS)


def one_line_labels(script_text):
    """(dialog, text, x, y, width, height) of the one-line labels with a text
    in the dialogs the program adds, in the script's order."""
    labels = []
    for dialog in _DIALOG.finditer(script_text):
        name, body = dialog.group(1), dialog.group(2)
        if name in GIVEN_DIALOGS:
            continue
        found = sorted(list(_LABEL.finditer(body)) + list(_STATIC.finditer(body)),
                       key=lambda m: m.start())
        for m in found:
            text = m.group(1).replace('""', '"')
            x, y, width, height = (int(v) for v in m.group(2, 3, 4, 5))
            if text and height < ONE_LINE_BELOW:
                labels.append((name, text, x, y, width, height))
    return labels


TEXTS_PER_DIALOG = 8  # within the screen's height up to 192 dpi


def probe_script(texts):
    """Dialogs 1, 2...: each text in a label without word wrap (control
    100 + 2i) and in a right-aligned one (101 + 2i), 500 units wide (750
    pixels at 96 dpi, within the screen up to 160 dpi), TEXTS_PER_DIALOG of
    them to a dialog."""
    rows = ["#pragma code_page(65001)", "LANGUAGE 9, 1"]
    for first in range(0, len(texts), TEXTS_PER_DIALOG):
        some = texts[first:first + TEXTS_PER_DIALOG]
        rows += ["", "%d DIALOGEX 0, 0, 510, %d" % (1 + first // TEXTS_PER_DIALOG, 24 * len(some) + 4),
                 "STYLE 0x80C80040", "FONT 8, \"Tahoma\", 0, 0, 1", "BEGIN"]
        for i, text in enumerate(some, start=first):
            quoted = text.replace('"', '""')
            at = 24 * (i - first)
            # WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, then | SS_RIGHT
            rows.append('  CONTROL "%s", %d, "Static", 0x5000000C, 4, %d, 500, 10'
                        % (quoted, 100 + 2 * i, 2 + at))
            rows.append('  CONTROL "%s", %d, "Static", 0x50000002, 4, %d, 500, 10'
                        % (quoted, 101 + 2 * i, 14 + at))
        rows.append("END")
    return "\n".join(rows) + "\n"


def read_ppm(path):
    """(width, height, rgb bytes) of a picture, through ImageMagick."""
    data = subprocess.run(["/usr/bin/convert", path, "-depth", "8", "ppm:-"],
                          check=True, capture_output=True).stdout
    fields = data.split(maxsplit=4)
    assert fields[0] == b"P6"
    width, height = int(fields[1]), int(fields[2])
    return width, height, fields[4][:width * height * 3]


def first_ink(picture, rect):
    """The column of the rectangle's first pixel unlike the background (the
    colour of the pixel just left of it), from its left edge."""
    width, _, rgb = picture
    at = lambda x, y: rgb[(y * width + x) * 3:(y * width + x) * 3 + 3]
    background = at(rect["left"] - 1, rect["top"])
    for x in range(rect["left"], rect["right"]):
        if any(at(x, y) != background for y in range(rect["top"], rect["bottom"])):
            return x - rect["left"]
    raise ValueError("no text drawn in %r" % rect)


def measure(out_path):
    labels = one_line_labels(open(SCRIPT, encoding="utf-8").read())
    texts = sorted({label[1] for label in labels})
    with tempfile.TemporaryDirectory() as scratch:
        probe = os.path.join(scratch, "rc")
        os.makedirs(probe)
        with open(os.path.join(probe, "probe.rc"), "w", encoding="utf-8") as f:
            f.write(probe_script(texts))
        rendered = os.path.join(scratch, "out")
        dialogs = [str(1 + n) for n in range((len(texts) + TEXTS_PER_DIALOG - 1) // TEXTS_PER_DIALOG)]
        subprocess.run([os.path.join(ROOT, "tools", "wine-render"),
                        os.path.join(probe, "probe.rc"), *dialogs, "-o", rendered],
                       check=True, stdout=subprocess.DEVNULL)
        widths = {}
        for dialog in dialogs:
            report = json.load(open(os.path.join(rendered, "dialog-%s.json" % dialog),
                                    encoding="utf-8"))
            picture = read_ppm(os.path.join(rendered, "dialog-%s-client.png" % dialog))
            rects = {control["id"]: control["rect"] for control in report["controls"]}
            for i, text in enumerate(texts):
                if 100 + 2 * i not in rects:
                    continue
                left, right = rects[100 + 2 * i], rects[101 + 2 * i]
                bearing = first_ink(picture, left)
                widths[text] = right["width"] - first_ink(picture, right) + bearing
                if widths[text] > right["width"] - 12:
                    sys.exit("%r: too long to measure on one line" % text)
    measured = {
        "how": "tools/label_widths.py: each text's extent in pixels, as Wine lays it out "
               "in the dialog font at %d dpi, and the dialog base units there" % report["dpi"],
        "font": "%s %d pt" % (report["font"]["GetTextFace"], 8),
        "dpi": report["dpi"],
        "base_units": report["base_units"]["MapDialogRect_4x8"],
        "text_pixels": widths,
    }
    with open(out_path, "w", encoding="utf-8") as f:
        json.dump(measured, f, ensure_ascii=False, indent=1, sort_keys=True)
        f.write("\n")
    print("%d labels measured into %s" % (len(widths), out_path))


def main(argv):
    out_path = MEASURED
    if argv[1:2] == ["--out"] and len(argv) == 3:
        out_path = argv[2]
    elif len(argv) != 1:
        sys.exit(__doc__)
    measure(out_path)


if __name__ == "__main__":
    main(sys.argv)
