#!/usr/bin/env python3
"""The tool windows of the real program under a window manager (openbox), on
a 1920 x 1080 screen: the standard parts open right of the main dialog and
the envelope left of it, both within the screen; the schematic closes with
Escape; "Quitter" ends the program with both tool windows open, and their
places are kept in the settings file, in a settings folder of the test's own.

Usage: end_to_end_tool_windows.py PROGRAM [--screenshot PNG]
(under xvfb-run -s "-screen 0 1920x1080x24"; needs openbox, xdotool, xwininfo,
and ImageMagick's import for --screenshot)
"""

import configparser
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import fail, window_geometry, xdotool  # noqa: E402
from end_to_end_dialogs import (MAIN, click, context_menu_item, main_dialog,  # noqa: E402
                                quit_program, started_program, under_openbox, wait_window)

SCREEN = (1920, 1080)
# The window manager's borders: a window placed against another may cover
# their few pixels.
BORDER = 3


def gone(pid, window, name, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if window not in xdotool("search", "--onlyvisible", "--pid", str(pid)).split():
            return
        time.sleep(0.1)
    fail("the window %r did not close" % name)


def check_places(main, parts, envelope):
    mx, my, mw, _ = main
    px, py, pw, ph = parts
    ex, ey, ew, eh = envelope
    for name, (x, y, w, h) in (("parts", parts), ("envelope", envelope)):
        if x < 0 or y < 0 or x + w > SCREEN[0] or y + h > SCREEN[1]:
            fail("the %s window is off the screen: %r" % (name, (x, y, w, h)))
    if px < mx + mw - BORDER:
        fail("the parts window is not right of the main dialog: %r beside %r" % (parts, main))
    if ex + ew > mx + BORDER:
        fail("the envelope window is not left of the main dialog: %r beside %r" % (envelope, main))
    # At the main dialog's top (the client areas: below the frames' captions).
    for name, y in (("parts", py), ("envelope", ey)):
        if not my <= y <= my + 40:
            fail("the %s window is not at the main dialog's top: %d for %d" % (name, y, my))


def run(program, settings, screenshot):
    with started_program(program, SDL_AUDIODRIVER="dummy", XDG_CONFIG_HOME=settings) as started:
        main = main_dialog(started.pid)
        context_menu_item(started.pid, main, 1)
        parts = wait_window(started.pid, "Pièces normalisées")
        context_menu_item(started.pid, main, 2)
        envelope = wait_window(started.pid, "Courbe de l'enveloppe")
        time.sleep(0.5)
        check_places(window_geometry(main), window_geometry(parts), window_geometry(envelope))
        if screenshot:
            subprocess.run(["import", "-window", "root", screenshot], check=True)

        context_menu_item(started.pid, main, 3)
        schematic = wait_window(started.pid, "Schéma du montage")
        xdotool("windowactivate", "--sync", schematic)
        xdotool("key", "Escape")
        gone(started.pid, schematic, "Schéma du montage")

        quit_program(started, main, "on \"Quitter\" with its tool windows open")


def check_settings(settings):
    kept = configparser.ConfigParser()
    if not kept.read(os.path.join(settings, "adsr555", "adsr555.ini"), encoding="utf-8"):
        fail("no settings file was written")
    for section in ("parts", "envelope", "schematic"):
        if not kept.has_option(section, "x") or not kept.has_option(section, "y"):
            fail("the %s window's place was not kept" % section)


def main():
    program = sys.argv[1]
    screenshot = sys.argv[3] if len(sys.argv) > 3 and sys.argv[2] == "--screenshot" else None

    def steps():
        with tempfile.TemporaryDirectory() as settings:
            run(program, settings, screenshot)
            check_settings(settings)
    under_openbox(steps)
    print("ok")


if __name__ == "__main__":
    main()
