#!/usr/bin/env python3
"""Starts the real program on an X display, lets the main tune play, clicks
"Quitter" as a user would, then checks the exit status and that what went to
the audio output was music.

Usage: end_to_end.py PROGRAM   (run under xvfb-run; needs xdotool)
"""

import array
import math
import os
import subprocess
import sys
import tempfile
import time

EXPECTED_STATUS = 57005 & 0xFF  # the shell keeps the low 8 bits: 173
PLAY_SECONDS = 2.5
RATE = 44100
# "Quitter" in the main dialog's template: x 5..45 of 180, y 280..295 of 300.
QUIT_BUTTON = ((5 + 45) / 2 / 180, (280 + 295) / 2 / 300)


def fail(why):
    print("FAIL: " + why, file=sys.stderr)
    sys.exit(1)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout


def main_dialog_window(pid, deadline):
    while time.monotonic() < deadline:
        found = xdotool("search", "--onlyvisible", "--pid", str(pid)).split()
        if found:
            return found[0]
        time.sleep(0.1)
    fail("the main dialog never showed")


def window_geometry(window):
    fields = dict(
        line.split("=", 1) for line in xdotool("getwindowgeometry", "--shell", window).split()
    )
    return tuple(int(fields[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def click_quit(window):
    x, y, width, height = window_geometry(window)
    fx, fy = QUIT_BUTTON
    xdotool("mousemove", "--sync", str(x + round(width * fx)), str(y + round(height * fy)))
    xdotool("click", "1")


def check_music(raw):
    samples = array.array("h")
    samples.frombytes(raw[: len(raw) - len(raw) % 2])
    if sys.byteorder != "little":
        samples.byteswap()
    seconds = len(samples) / 2 / RATE
    if seconds < 1.0:
        fail("only %.2f s of audio were written" % seconds)
    rms = math.sqrt(sum(s * s for s in samples) / len(samples))
    # Loudness from one tenth of a second to the next: a tune comes and goes,
    # a constant tone or a hum does not.
    window = RATE // 10 * 2
    levels = [
        math.sqrt(sum(s * s for s in samples[i : i + window]) / window)
        for i in range(0, len(samples) - window + 1, window)
    ]
    mean = sum(levels) / len(levels)
    spread = math.sqrt(sum((v - mean) ** 2 for v in levels) / len(levels)) / mean if mean else 0
    distinct = len(set(samples))
    print("audio: %.2f s, RMS %.0f, loudness spread %.2f, %d distinct sample values"
          % (seconds, rms, spread, distinct))
    if rms < 300:
        fail("the output is (nearly) silent")
    if spread < 0.05 or distinct < 1000:
        fail("the output is a steady sound, not a tune")


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as scratch:
        audio_file = os.path.join(scratch, "audio.raw")
        env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio_file)
        env.pop("QT_QPA_PLATFORM", None)
        started = subprocess.Popen([program], env=env)
        try:
            window = main_dialog_window(started.pid, time.monotonic() + 20)
            time.sleep(PLAY_SECONDS)
            click_quit(window)
            status = started.wait(timeout=20)
        except subprocess.TimeoutExpired:
            started.kill()
            fail("the program did not end after \"Quitter\"")
        finally:
            if started.poll() is None:
                started.kill()
        print("exit status %d" % status)
        if status != EXPECTED_STATUS:
            fail("exit status %d, expected %d" % (status, EXPECTED_STATUS))
        with open(audio_file, "rb") as written:
            check_music(written.read())
    print("ok")


if __name__ == "__main__":
    main()
