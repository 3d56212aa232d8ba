#!/usr/bin/env python3
"""The standard-parts and envelope dialogs of the real program, on an X
display with a window manager (openbox): generates the worked example,
opens the main dialog's context menu with a real right click, opens both
dialogs from it, changes the series and the gate, saves the parts as CSV and
the plot as SVG and PNG through the save-file dialog, then checks the files
with a real SVG renderer (rsvg-convert) and a PNG reader.

Usage: end_to_end_dialogs.py PROGRAM   (under xvfb-run; needs openbox, xdotool,
rsvg-convert)
"""

import contextlib
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "packaging"))
from png_check import png_header  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import fail, xdotool  # noqa: E402

EXPECTED_STATUS = 57005 & 0xFF
# Dialog sizes in dialog units, from the resource script.
MAIN = (180, 300)
PARTS = (440, 286)
ENVELOPE = (340, 328)


def wait_window(pid, name, seconds=20, first=False):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = xdotool("search", "--onlyvisible", "--pid", str(pid), "--name", name).split()
        if found:
            time.sleep(0.3)  # mapped, placed and drawn
            return found[0] if first else found[-1]
        time.sleep(0.1)
    fail("no window named %r showed" % name)


def main_dialog(pid, seconds=20):
    """The program's visible window shaped like the main dialog (180 × 300
    dialog units): Qt keeps other windows of its own on the display."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for window in xdotool("search", "--onlyvisible", "--pid", str(pid)).split():
            width, height = geometry(window)[2:]
            if height and abs(width / height - MAIN[0] / MAIN[1]) < 0.05 and height < 1000:
                time.sleep(0.3)
                return window
        time.sleep(0.1)
    fail("the main dialog never showed")


def geometry(window):
    fields = dict(
        line.split("=", 1) for line in xdotool("getwindowgeometry", "--shell", window).split()
    )
    return tuple(int(fields[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def click(window, size, x, y, button="1"):
    """A click at dialog units (x, y) of a dialog of that size. The point is
    given in the window's own coordinates: the window manager's frame moves
    the window inside it, which xdotool's reported position does not show."""
    width, height = geometry(window)[2:]
    px, py = round(width * x / size[0]), round(height * y / size[1])
    xdotool("mousemove", "--window", window, "--sync", str(px), str(py))
    time.sleep(0.1)
    xdotool("click", button)
    time.sleep(0.3)


def type_into(window, size, x, y, text):
    # Keys go to the window that has the focus: the window manager gives it
    # on a click, and the test waits for it.
    xdotool("windowactivate", "--sync", window)
    click(window, size, x, y)
    xdotool("key", "ctrl+a")
    xdotool("type", "--delay", "30", text)
    time.sleep(0.3)


def keys(*names):
    for name in names:
        xdotool("key", name)
        time.sleep(0.2)


def wait_file(path, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if os.path.exists(path):
            time.sleep(0.3)
            return
        time.sleep(0.1)
    fail("%s was never written" % path)


def save_as(pid, title, path):
    """In the save-file dialog once it shows: the whole path, then Enter."""
    wait_window(pid, title)
    time.sleep(0.5)  # the name field takes the keys once the dialog is up
    xdotool("key", "ctrl+a")
    xdotool("type", "--delay", "20", path)
    keys("Return")
    wait_file(path)


def close(window):
    xdotool("windowactivate", "--sync", window)
    keys("alt+F4")
    time.sleep(0.5)


def context_menu_item(pid, main, item):
    # A real right click on the dialog's bare surface, then the item by keys.
    click(main, MAIN, 110, 50, button="3")
    time.sleep(1.0)
    keys(*(["Down"] * item), "Return")


@contextlib.contextmanager
def started_program(program, **env):
    """The program on the test's display with these environment variables,
    killed if a step fails before it ends."""
    env = dict(os.environ, **env)
    env.pop("QT_QPA_PLATFORM", None)
    started = subprocess.Popen([program], env=env)
    try:
        yield started
    finally:
        if started.poll() is None:
            started.kill()


def generate_worked_example(main):
    """R3+R4 10k, R5 1k, a shortest decay of 200 ms; "Générer !!!", and its box
    dismissed."""
    type_into(main, MAIN, 45, 155, "10k")
    type_into(main, MAIN, 45, 170, "1k")
    type_into(main, MAIN, 127, 140, "200m")
    click(main, MAIN, 90, 187)  # "Générer !!!"
    time.sleep(0.5)
    keys("Return")  # "Voilà vos valeurs jeune samourai !"


def quit_program(started, main, when="after \"Quitter\""):
    click(main, MAIN, 25, 287)  # "Quitter"
    try:
        status = started.wait(timeout=20)
    except subprocess.TimeoutExpired:
        fail("the program did not end %s" % when)
    if status != EXPECTED_STATUS:
        fail("exit status %d, expected %d" % (status, EXPECTED_STATUS))


def under_openbox(steps):
    """Runs the steps with a window manager on the display."""
    manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        time.sleep(1)
        steps()
    finally:
        manager.terminate()
        manager.wait(timeout=10)


def run(program, scratch, settings):
    # The dialogs (and Qt's file dialog) keep their settings: in a folder of
    # the test's own, not the user's.
    with started_program(program, SDL_AUDIODRIVER="dummy", XDG_CONFIG_HOME=settings) as started:
        main = main_dialog(started.pid)
        generate_worked_example(main)

        context_menu_item(started.pid, main, 1)
        parts = wait_window(started.pid, "Pièces normalisées")
        # Opened as wide as the room beside the main dialog: widened to its
        # template's size (750 x 546 pixels at 96 dpi), where these places are.
        xdotool("windowsize", "--sync", parts, "750", "546")
        time.sleep(0.3)
        click(parts, PARTS, 54, 26)  # the series list
        keys("Down", "Down", "Return")  # E24 → E96
        click(parts, PARTS, 100, 255)  # "Enregistrer…"
        csv = os.path.join(scratch, "pieces.csv")
        save_as(started.pid, "Enregistrer les pièces", csv)
        close(parts)

        context_menu_item(started.pid, main, 2)
        envelope = wait_window(started.pid, "Courbe de l'enveloppe")
        type_into(envelope, ENVELOPE, 100, 217, "2")
        svg = os.path.join(scratch, "courbe.svg")
        png = os.path.join(scratch, "courbe.png")
        for path in (svg, png):
            click(envelope, ENVELOPE, 305, 235)  # "Enregistrer…"
            save_as(started.pid, "Enregistrer la courbe", path)
        close(envelope)

        quit_program(started, main)
    return csv, svg, png


def check_files(csv, svg, png, scratch):
    with open(csv, encoding="utf-8") as table:
        rows = table.read().splitlines()
    if not rows or not rows[0].startswith("piece,serie,") or ",E96," not in rows[1]:
        fail("the CSV does not hold the E96 parts: %r" % rows[:2])
    with open(svg, encoding="utf-8") as picture:
        if "note tenue 2 s" not in picture.read():
            fail("the SVG is not the plot of a 2 s note")
    rendered = os.path.join(scratch, "rendered.png")
    result = subprocess.run(["rsvg-convert", "-o", rendered, svg], capture_output=True, text=True)
    if result.returncode != 0:
        fail("rsvg-convert refused the SVG: " + result.stderr)
    for path in (rendered, png):
        with open(path, "rb") as image:
            try:
                width, height = png_header(image.read())[:2]
            except ValueError as why:
                fail("%s is no whole PNG: %s" % (path, why))
        if (width, height) != (800, 450):
            fail("%s is %dx%d, not 800x450" % (path, width, height))
    leftovers = sorted(set(os.listdir(scratch)) - {"pieces.csv", "courbe.svg", "courbe.png",
                                                   "rendered.png"})
    if leftovers:
        fail("files left beside the saved ones: %r" % leftovers)


def main():
    program = sys.argv[1]

    def steps():
        with tempfile.TemporaryDirectory() as scratch, \
                tempfile.TemporaryDirectory() as settings:
            csv, svg, png = run(program, scratch, settings)
            check_files(csv, svg, png, scratch)
    under_openbox(steps)
    print("ok")


if __name__ == "__main__":
    main()
