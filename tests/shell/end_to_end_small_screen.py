#!/usr/bin/env python3
"""The tool windows of the real program on a lab room's small screen, under
a window manager (openbox): the four of them opened from the main dialog's
context menu (by Shift+F10, since a tool window may lie over the dialog's
bare surface), each wholly on the screen and no two at the same place; each
that opens no wider than the room on one side of the main dialog (as the
schematic and the breadboard plan do, narrowed) clear of it; none over the
bottom row of buttons; "Quitter" then clicked where the student sees it ends
the program.

Usage: end_to_end_small_screen.py PROGRAM WIDTHxHEIGHT [--screenshot PNG]
(under xvfb-run -s "-screen 0 WIDTHxHEIGHTx24"; needs openbox, xdotool,
xwininfo, and ImageMagick's import for --screenshot)
"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import MAIN as MAIN_TEMPLATE, control_rects, fail, window_geometry, xdotool  # noqa: E402
from end_to_end_dialogs import (main_dialog, quit_program, started_program,  # noqa: E402
                                under_openbox)

# The context menu's items, in order, and the titles of the windows they open.
TOOL_WINDOWS = (("parts", 1, "Pièces normalisées"), ("envelope", 2, "Courbe de l'enveloppe"),
                ("schematic", 3, "Schéma du montage"), ("breadboard", 4, "Plan de câblage"))
BOTTOM_ROW = {"Quitter": 3093, "Vérifier": 740, "Héros du jour": 24128}
# The window manager's borders: a window placed against another may cover
# their few pixels; a caption is about this high.
BORDER = 3
CAPTION = 32


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw - BORDER and bx < ax + aw - BORDER and \
        ay < by + bh - BORDER and by < ay + ah - BORDER


def open_from_menu(pid, main, item, title):
    """The item of the main dialog's menu, asked by Shift+F10 once the main
    dialog has the keyboard; the new window of that title."""
    known = set(xdotool("search", "--onlyvisible", "--pid", str(pid)).split())
    deadline = time.monotonic() + 10
    while xdotool("getactivewindow").strip() != main:
        if time.monotonic() > deadline:
            fail("the main dialog never took the keyboard")
        xdotool("windowactivate", "--sync", main)
        time.sleep(0.3)
    xdotool("key", "shift+F10")
    time.sleep(1.0)
    xdotool("key", *(["Down"] * item), "Return")
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        found = [w for w in xdotool("search", "--onlyvisible", "--pid", str(pid), "--name",
                                    title).split() if w not in known]
        if found:
            time.sleep(0.3)  # mapped, placed and drawn
            return found[-1]
        time.sleep(0.1)
    fail("no window named %r showed" % title)


def check_places(screen, main, places):
    mx, my, mw, _ = main
    room = max(mx, screen[0] - mx - mw) + BORDER
    buttons = {name: (mx + left, my + top, width, height)
               for name, (left, top, width, height) in
               ((name, control_rects(MAIN_TEMPLATE)[number]) for name, number in BOTTOM_ROW.items())}
    seen = []
    for name, (x, y, w, h) in places.items():
        if x < 0 or y < 0 or x + w > screen[0] or y + h > screen[1]:
            fail("the %s window is off the %dx%d screen: %r" % (name, *screen, (x, y, w, h)))
        for other, (ox, oy, _, _) in seen:
            if abs(ox - x) < CAPTION and abs(oy - y) < CAPTION:
                fail("the %s window opened where the %s window is: %r" % (name, other, (x, y)))
        seen.append((name, (x, y, w, h)))
        for button, rect in buttons.items():
            if overlap((x, y, w, h), rect):
                fail("the %s window covers \"%s\": %r over %r" % (name, button, (x, y, w, h), rect))
    for name in (name for name, (_, _, w, _) in places.items() if w <= room):
        if overlap(places[name], main):
            fail("the %s window covers the main dialog though it fits beside it: %r over %r"
                 % (name, places[name], main))


def check_tool_windows(screen, main, open_one, screenshot):
    """The four tool windows opened by `open_one(item, title)`, where they
    stand looked at (and the screen taken when asked)."""
    windows = {name: open_one(item, title) for name, item, title in TOOL_WINDOWS}
    time.sleep(0.5)
    places = {name: window_geometry(window) for name, window in windows.items()}
    print("main dialog %r, %r" % (window_geometry(main), places))
    if screenshot:
        subprocess.run(["import", "-window", "root", screenshot], check=True)
    check_places(screen, window_geometry(main), places)


def run(program, screen, settings, screenshot):
    with started_program(program, SDL_AUDIODRIVER="dummy", XDG_CONFIG_HOME=settings) as started:
        main = main_dialog(started.pid)
        check_tool_windows(screen, main, lambda item, title: open_from_menu(started.pid, main, item,
                                                                            title), screenshot)
        quit_program(started, main, "on \"Quitter\" with the four tool windows open")


def main():
    program = sys.argv[1]
    screen = tuple(int(n) for n in sys.argv[2].split("x"))
    screenshot = sys.argv[4] if len(sys.argv) > 4 and sys.argv[3] == "--screenshot" else None

    def steps():
        with tempfile.TemporaryDirectory() as settings:
            run(program, screen, settings, screenshot)
    under_openbox(steps)
    print("ok")


if __name__ == "__main__":
    main()
