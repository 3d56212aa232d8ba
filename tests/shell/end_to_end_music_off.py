#!/usr/bin/env python3
"""The music off, through the real program on an X display with openbox and
SDL's disk driver: a first run opens the worked example's design file named
on its command line (its box dismissed with Enter), turns the music off with
M and quits; the second run, started silent from the kept choice, opens the
envelope dialog and clicks "Écouter": the recording holds silence, then the
note.

Usage: end_to_end_music_off.py PROGRAM   (under xvfb-run; needs openbox, xdotool)
"""

import array
import math
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import fail  # noqa: E402
from end_to_end_dialogs import (ENVELOPE, MAIN, click, context_menu_item, keys,  # noqa: E402
                                main_dialog, quit_program, under_openbox, wait_window)

RATE = 44100
DESIGN = "r3r4=10k\nr5=1k\ndecay_min=200m\ngenerate\n"


def start(program, arguments, env):
    return subprocess.Popen([program, *arguments], env=dict(os.environ, **env))


def rms(samples):
    return math.sqrt(sum(s * s for s in samples) / max(1, len(samples)))


def run(program, scratch):
    settings = os.path.join(scratch, "settings")
    design = os.path.join(scratch, "exemple.adsr555")
    with open(design, "w", encoding="utf-8") as file:
        file.write(DESIGN)
    env = {"SDL_AUDIODRIVER": "disk", "XDG_CONFIG_HOME": settings,
           "SDL_DISKAUDIOFILE": os.path.join(scratch, "premier.raw")}
    first = start(program, [design], env)
    try:
        main = main_dialog(first.pid)
        time.sleep(1.0)
        keys("Return")  # "Voilà vos valeurs jeune samourai !"
        keys("m")
        quit_program(first, main)
    finally:
        if first.poll() is None:
            first.kill()
    with open(os.path.join(settings, "adsr555", "adsr555.ini"), encoding="utf-8") as file:
        if "musique=non" not in file.read():
            fail("the music's choice was not kept")

    recording = os.path.join(scratch, "second.raw")
    env["SDL_DISKAUDIOFILE"] = recording
    second = start(program, [design], env)
    try:
        main = main_dialog(second.pid)
        time.sleep(1.0)
        keys("Return")
        time.sleep(1.5)  # silence: no tune
        context_menu_item(second.pid, main, 2)
        envelope = wait_window(second.pid, "Courbe de l'enveloppe")
        time.sleep(0.5)
        click(envelope, ENVELOPE, 305, 266)  # "Écouter"
        time.sleep(3)
        quit_program(second, main)
    finally:
        if second.poll() is None:
            second.kill()
    return recording


def check(recording):
    samples = array.array("h")
    with open(recording, "rb") as file:
        raw = file.read()
    samples.frombytes(raw[: len(raw) - len(raw) % 4])
    left = samples[0::2]
    windows = [rms(left[i:i + RATE // 10]) for i in range(0, len(left) - RATE // 10, RATE // 10)]
    loud = [i for i, level in enumerate(windows) if level > 1000]
    if not loud:
        fail("\"Écouter\" was not heard with the music off")
    # Before the note starts rising (its attack takes a few windows): silence.
    before = max(windows[:max(1, loud[0] - 3)])
    print("audio: %.2f s; the note from %.1f s, the loudest before it %.0f"
          % (len(left) / RATE, loud[0] / 10, before))
    if loud[0] < 10 or before > 50:
        fail("the tune played before the note although the music was off")


def main():
    program = sys.argv[1]

    def steps():
        with tempfile.TemporaryDirectory() as scratch:
            check(run(program, scratch))
    under_openbox(steps)
    print("ok")


if __name__ == "__main__":
    main()
