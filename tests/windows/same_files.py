#!/usr/bin/env python3
"""Compares the files two runs of adsr555-calc wrote, folder against folder,
or (--text) two standard outputs. Text must be the same byte for byte,
except numbers, which may differ in their last bits: the envelope's samples
and a real 555's closed forms go through the C library's exp(), log() and
log1p(), which are not the same functions on Windows as in glibc (each
within an ulp of the true value). The lab sheet also draws the build simulated by ngspice,
whose arithmetic goes through the same two C libraries for thousands of
steps: its numbers may differ by what compare_simulation.py allows the
simulation itself (0.1 %). A capture's fit (`measure`) evaluates the
circuit's closed forms, and so those functions, thousands of times over a
model with kinks at the gate's edges, and where Levenberg–Marquardt stops
follows their last bits: its figures may differ by FITTED, and the
coordinates drawn from them by one in their last printed digit. Prints what
differs; exits 1 if anything does beyond that.

Usage: same_files.py LINUX_DIR WINDOWS_DIR
       same_files.py --text LINUX_FILE WINDOWS_FILE
       same_files.py --fitted-text LINUX_FILE WINDOWS_FILE   (a script that measures)
"""

import math
import os
import re
import sys

NUMBER = re.compile(rb"-?\d+(?:\.\d+)?(?:e[-+]?\d+)?")
# Four units in the last place of a double.
RELATIVE = 4 * 2.0 ** -52
# Some forty times the most a fitted figure was seen to move between the two
# systems (2.7e-6).
FITTED = 1e-4
# The files that hold a simulation's numbers, and what they may differ by.
SIMULATED = {"fiche.html": 1e-3}
# The figures drawn from a fit: a coordinate may round the other way.
DRAWN_FROM_FIT = {"mesure.svg"}


def last_digit(number):
    """One in the last decimal a number is printed with (0 when it has none)."""
    text = number.decode()
    if "e" in text or "." not in text:
        return 0.0
    return 10.0 ** -len(text.split(".")[1])


def close(a, b, relative=RELATIVE, rounded=False):
    x, y = float(a), float(b)
    if x == y or math.isclose(x, y, rel_tol=relative, abs_tol=0.0):
        return True
    return rounded and abs(x - y) <= 1.001 * max(last_digit(a), last_digit(b))


def compare(linux, windows, relative=RELATIVE, rounded=False):
    """(numbers that differ in their last bits, what else differs); `rounded`:
    a number may also differ by one in its last printed digit."""
    if linux == windows:
        return 0, None
    text_l, text_w = NUMBER.split(linux), NUMBER.split(windows)
    numbers_l, numbers_w = NUMBER.findall(linux), NUMBER.findall(windows)
    if text_l != text_w or len(numbers_l) != len(numbers_w):
        return 0, "the text differs"
    near = 0
    for a, b in zip(numbers_l, numbers_w):
        if a == b:
            continue
        if not close(a, b, relative, rounded):
            return near, "%s against %s" % (a.decode(), b.decode())
        near += 1
    return near, None


def main():
    if sys.argv[1] in ("--text", "--fitted-text"):
        with open(sys.argv[2], "rb") as f:
            linux = f.read()
        with open(sys.argv[3], "rb") as f:
            windows = f.read()
        fitted = sys.argv[1] == "--fitted-text"
        near, fault = compare(linux, windows, FITTED if fitted else RELATIVE)
        if fault:
            sys.exit(1)
        if near:
            print("note: %d numbers differ %s" % (near, "within %g: a capture's fit" % FITTED
                  if fitted else "in their last bits: the C library's exp(), log() and log1p()"))
        sys.exit(0)
    linux_dir, windows_dir = sys.argv[1:3]
    names_l, names_w = sorted(os.listdir(linux_dir)), sorted(os.listdir(windows_dir))
    if names_l != names_w:
        print("FAIL: not the same files: %s against %s" % (names_l, names_w))
        sys.exit(1)
    failed = False
    for name in names_l:
        with open(os.path.join(linux_dir, name), "rb") as f:
            linux = f.read()
        with open(os.path.join(windows_dir, name), "rb") as f:
            windows = f.read()
        near, fault = compare(linux, windows, SIMULATED.get(name, RELATIVE),
                              name in DRAWN_FROM_FIT)
        if fault:
            print("FAIL: %s: %s" % (name, fault))
            failed = True
        elif near:
            why = ("within 0.1 %: a simulation" if name in SIMULATED
                   else "by their last digit: drawn from a capture's fit"
                   if name in DRAWN_FROM_FIT else "in their last bits: exp() of the C library")
            print("note: %s: %d numbers differ %s" % (name, near, why))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
