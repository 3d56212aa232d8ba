#!/usr/bin/env python3
"""Starts the real program on an X display, lets the main tune play, clicks
"Quitter" as a user would, then checks the exit status and that what went to
the audio output was music.

Usage: end_to_end.py PROGRAM   (run under xvfb-run; needs xdotool)
"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import fail, xdotool  # noqa: E402
from recorded_music import music_fault  # noqa: E402

EXPECTED_STATUS = 57005 & 0xFF  # the shell keeps the low 8 bits: 173
PLAY_SECONDS = 2.5
# "Quitter" in the main dialog's template: x 5..45 of 180, y 280..295 of 300.
QUIT_BUTTON = ((5 + 45) / 2 / 180, (280 + 295) / 2 / 300)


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
    fault = music_fault(raw)
    if fault:
        fail(fault)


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
