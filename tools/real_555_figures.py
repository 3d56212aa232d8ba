#!/usr/bin/env python3
"""Writes docs/real-555-figures.md: what a real 555 gives on the worked
example, every figure taken from adsr555-calc's own output, so that the
documentation never says what the program does not.

    tools/real_555_figures.py build/adsr555-calc > docs/real-555-figures.md

tests/calc/docs_figures_test.py runs it again and compares."""

import json
import subprocess
import sys

WORKED_EXAMPLE = "r3r4=10k\nr5=1k\ndecay_min=200m\nc=0.00001\ngenerate\nparts E24\n"
STAGES = ("attack", "decay", "sustain", "release")


def events(calc, script):
    run = subprocess.run([calc], input=(WORKED_EXAMPLE + script).encode(), capture_output=True,
                         check=True)
    return [json.loads(line) for line in run.stdout.decode().splitlines()]


def french(value, digits=3):
    text = f"{value:.{digits}g}"
    if "e" in text:
        text = f"{value:.{digits}f}"
    return text.replace(".", ",")


def ohms(value):
    if value >= 1000:
        return french(value / 1000, 4) + " kΩ"
    return french(value, 4) + " Ω"


def unit(stage):
    return " V" if stage == "sustain" else " s"


def pair(values, stage, digits=3):
    return " … ".join(french(v, digits) + unit(stage) for v in values)


def percent(values):
    return " / ".join(("+" if v >= 0 else "−") + french(abs(v), 2) + " %" for v in values)


def share(value):
    return french(value * 100, 4) + " %"


def main():
    calc = sys.argv[1]
    out = ["# A real 555 on the worked example",
           "",
           "Written by `tools/real_555_figures.py` from `adsr555-calc`'s output (the worked",
           "example, E24 parts); `tests/calc/docs_figures_test.py` checks it is current. The",
           "stages are read as [docs/circuit.md](circuit.md#reading-the-stages) defines them.",
           ""]
    for model, name in (("ne555", "bipolar NE555"), ("cmos", "CMOS 555")):
        lines = events(calc, f"simulate model={model}\n")
        stages = {e["stage"]: e for e in lines if "stage" in e and "simulated" in e}
        end = next(e for e in lines if "release_end_level" in e)
        out += [f"## Simulated with a {name} (`simulate model={model}`)", "",
                "| Stage | Formulas | Simulated | Deviation | Closed forms |",
                "|---|---|---|---|---|"]
        for stage in STAGES:
            s = stages[stage]
            out.append(f"| {stage} | {pair(s['formula'], stage)} | {pair(s['simulated'], stage)} "
                       f"| {percent(s['deviation_pct'])} | {pair(s['realistic'], stage)} |")
        out += ["", "Left on C when the release is over (knobs at their minimum … maximum): "
                + pair(end["release_end_level"], "sustain", 2) + ".", ""]
    formulas = events(calc, "tolerance\n")
    real = events(calc, "tolerance model=ne555\n")
    monte = next(e["monte_carlo"] for e in formulas if "monte_carlo" in e)
    monte_real = next(e["monte_carlo"] for e in real if "monte_carlo" in e)
    worst_real = next(e["worst_case"] for e in real if "worst_case" in e)
    out += ["## The E24 parts judged with each 555 (`tolerance`, `tolerance model=ne555`)", "",
            "| | Formulas' 555 | NE555 |", "|---|---|---|",
            f"| Builds that meet the cahier des charges | {share(monte['covers_share'])} "
            f"| {share(monte_real['covers_share'])} |"]
    for stage in STAGES:
        out.append(f"| {stage}, share | {share(monte['stages'][stage]['covers_share'])} "
                   f"| {share(monte_real['stages'][stage]['covers_share'])} |")
    out += ["", "Left on C when an NE555 build's release is over, over the worst case's "
            "corners: " + pair(worst_real["stages"]["release"]["floor"], "sustain", 2) + ".", ""]
    design = events(calc, "design model=ne555\n")
    robust = next(e["robust"] for e in design if "robust" in e)
    parts = {e["part"]: e for e in design if "part" in e and "chosen" in e or "parallel" in e}
    out += ["## Robust parts for an NE555 (`design model=ne555`)", "",
            "| Part | Chosen |", "|---|---|"]
    for part in ("r2", "r7", "r9"):
        out.append(f"| {part.upper()} | {ohms(parts[part]['chosen'])} |")
    for part in ("r1", "r6", "r8"):
        p = parts[part]
        out.append(f"| {part.upper()} | {ohms(p['pot'])} pot ∥ {ohms(p['parallel'])} |")
    out += ["", f"{share(robust['covers_share'])} of {robust['runs']} builds meet the cahier des "
            f"charges with an NE555 (the exact parts: {share(robust['before']['covers_share'])}).",
            ""]
    sys.stdout.write("\n".join(out))


if __name__ == "__main__":
    main()
