#!/usr/bin/env python3
"""adsr555-calc.exe's simulation (libngspice linked in) against the Linux
adsr555-calc's (Debian's libngspice0): the worked example with each 555, the
same lines, the same formulas, and every simulated time and level within
0.1 % of Linux's. The two libraries are the same ngspice sources built by two
compilers, so their time steps may differ in the last digits; the number of
time points may too. The curves' files are written, with Linux's columns.

Usage: compare_simulation.py LINUX_CALC WINDOWS_CALC_EXE WINE_RUN
"""

import json
import math
import os
import subprocess
import sys
import tempfile

WORKED_EXAMPLE = "r3r4=10k\nr5=1k\ndecay_min=200m\nc=0.00001\ngenerate\n"
SIMULATIONS = [
    "simulate",
    "simulate model=ne555 csv=simulated.csv svg=simulated.svg",
    "simulate model=cmos gate=0.25",
]
RELATIVE = 1e-3
# A deviation is a percentage of a time that may move by 0.1 %: within 0.1
# percentage point (it is about 40 % at most here).
DEVIATION_POINTS = 0.1
# Set by the step control, not by the circuit.
FREE = {"points"}


def run(command, folder):
    script = WORKED_EXAMPLE + "\n".join(SIMULATIONS) + "\n"
    done = subprocess.run(command, input=script.encode(), cwd=folder, capture_output=True,
                          timeout=300, check=False)
    if done.returncode != 0 or done.stderr:
        sys.exit("FAIL: %s: exit status %d, %s" % (command[-1], done.returncode,
                                                    done.stderr.decode(errors="replace")))
    return [json.loads(line) for line in done.stdout.decode().splitlines()
            if line.startswith(('{"simulate"', '{"stage"', '{"release_end_level"', '{"error"'))]


def differences(linux, windows, path=""):
    """What differs beyond the allowance, as readable lines."""
    key = path.rsplit(".", 1)[-1]
    if key in FREE:
        return []
    if isinstance(linux, dict) and isinstance(windows, dict):
        if sorted(linux) != sorted(windows):
            return ["%s: keys %s against %s" % (path, sorted(linux), sorted(windows))]
        return [d for k in linux for d in differences(linux[k], windows[k], path + "." + k)]
    if isinstance(linux, list) and isinstance(windows, list) and len(linux) == len(windows):
        return [d for i, (a, b) in enumerate(zip(linux, windows))
                for d in differences(a, b, "%s[%d]" % (path, i))]
    numbers = all(isinstance(v, (int, float)) and not isinstance(v, bool)
                  for v in (linux, windows))
    if numbers:
        close = (abs(linux - windows) <= DEVIATION_POINTS if "deviation_pct" in path
                 else math.isclose(linux, windows, rel_tol=RELATIVE, abs_tol=1e-9))
        return [] if close else ["%s: %r against %r" % (path, linux, windows)]
    return [] if linux == windows else ["%s: %r against %r" % (path, linux, windows)]


def main():
    linux_calc, windows_calc, wine_run = (os.path.realpath(a) for a in sys.argv[1:4])
    with tempfile.TemporaryDirectory() as scratch:
        folders = {name: os.path.join(scratch, name) for name in ("linux", "windows")}
        for folder in folders.values():
            os.mkdir(folder)
        linux = run([linux_calc], folders["linux"])
        windows = run([wine_run, windows_calc], folders["windows"])
        failures = []
        if any("error" in line for line in linux):
            failures.append("Linux could not simulate: %s" % linux)
        elif len(linux) != len(windows):
            failures.append("%d lines on Linux, %d on Windows: %s" % (len(linux), len(windows),
                                                                     windows))
        else:
            for i, (a, b) in enumerate(zip(linux, windows)):
                failures += differences(a, b, "line %d" % (i + 1))
        for name in ("simulated.csv", "simulated.svg"):
            written = [os.path.join(f, name) for f in (folders["linux"], folders["windows"])]
            if not os.path.isfile(written[1]) or os.path.getsize(written[1]) == 0:
                failures.append("%s not written on Windows" % name)
            elif name.endswith(".csv"):
                heads = [open(f, "rb").readline() for f in written]
                if heads[0] != heads[1]:
                    failures.append("%s: columns %r against %r" % (name, heads[0], heads[1]))
    for failure in failures:
        print("FAIL: simulate: %s" % failure)
    if failures:
        sys.exit(1)
    print("simulate: %d simulations as on Linux (within %g %%)" % (len(SIMULATIONS),
                                                                   RELATIVE * 100))


if __name__ == "__main__":
    main()
