#!/usr/bin/env python3
"""Every one-line label of the dialogs the program adds holds its whole text
in the layout of a real Win32 dialog manager: its text's extent in the
dialog font at 96 dpi, measured with Wine by tools/label_widths.py and kept
in label_widths.json, is no wider than its rectangle there (the template's
width in dialog units, mapped with the base units measured beside it). A
wider text wraps, and the label's one line loses its last words.

  label_widths_test.py RESOURCE_SCRIPT MEASURED_JSON
"""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from label_widths import one_line_labels  # noqa: E402


def mapped(units, base):
    """MapDialogRect's rounding (MulDiv) of a width in dialog units."""
    return (units * base + 2) // 4


def faults(script_text, measured):
    base = measured["base_units"][0]
    found = []
    for dialog, text, _, _, width, _ in one_line_labels(script_text):
        extent = measured["text_pixels"].get(text)
        if extent is None:
            found.append("%s: %r was never measured (run tools/label_widths.py)" % (dialog, text))
        elif extent > mapped(width, base):
            found.append("%s: %r is %d px wide, its label %d units = %d px"
                         % (dialog, text, extent, width, mapped(width, base)))
    return found


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    script_text = open(argv[1], encoding="utf-8").read()
    measured = json.load(open(argv[2], encoding="utf-8"))
    labels = one_line_labels(script_text)
    # The reader itself: it must find the labels the issue was about.
    assert any(text == "Tolérances en %  R :" for _, text, *_ in labels), "no labels read"
    found = faults(script_text, measured)
    for fault in found:
        print("FAIL: " + fault)
    if found:
        sys.exit(1)
    print("%d labels hold their text" % len(labels))


if __name__ == "__main__":
    main(sys.argv)
