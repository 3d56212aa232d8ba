#!/usr/bin/env python3
"""adsr555.exe under Wine on a lab room's small screen, as the Linux program
is checked under openbox: a first run opens the worked example's design
file named on its command line (its box answered: R2 reads 1606), saves it
again by Ctrl+S (the file as the calculator runs it, byte for byte), turns
the music off with M and quits, the choice kept in the settings file; the
second run, silent from that choice, opens the saved file by Ctrl+O, then
the four tool windows from the main dialog's context menu (Shift+F10): each
wholly on the screen, no two at the same place, each that fits beside the
main dialog clear of it, none over its bottom row of buttons; "Quitter"
ends it with status 57005. Each run starts from no settings file.

Usage: end_to_end_lab_room.py ADSR555_EXE EXIT_STATUS_EXE WIDTHxHEIGHT [--screenshot PNG]
(run under xvfb-run -s "-screen 0 WIDTHxHEIGHTx24"; needs xdotool, xwininfo,
and ImageMagick's import for --screenshot)
"""

import array
import glob
import importlib.util
import math
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "shell"))
from desktop import fail, xdotool  # noqa: E402
from end_to_end_small_screen import check_tool_windows  # noqa: E402


def sibling(name):
    """A module of this folder (tests/shell has one of the same name)."""
    found = importlib.util.spec_from_file_location(name, os.path.join(HERE, name + ".py"))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


wine = sibling("end_to_end")
NORMAL_EXIT = 57005
R2 = 82  # resources/resource_ids.h
# The worked example as the program saves it (tests/shell/design_file_test.cpp).
DESIGN = ("# adsr555 : cahier des charges\nvcc=15\nvd=0.7\nc=10u\nr3r4=10k\nr5=1k\n"
          "attack_min=100m\nattack_max=500m\ndecay_min=200m\ndecay_max=500m\n"
          "sustain_min=5,5\nsustain_max=7,5\nrelease_min=200m\nrelease_max=500m\ngenerate\n")
GENERATED = "Enjoy this release !"
# The main dialog's bare surface between "Quitter" and "Vérifier" (dialog
# units): a click there gives it the keyboard back from a tool window, as a
# window manager would on a click anywhere (Wine here runs without one), and
# the tool windows keep clear of its bottom row.
BETWEEN_BUTTONS = (45, 282, 5, 10)


def settings_files():
    """The program's settings file in the prefix windows/wine-run uses."""
    prefix = os.environ.get("ADSR555_WINEPREFIX") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"),
        "adsr555-windows", "wineprefix")
    dpi = os.environ.get("ADSR555_WINE_DPI", "96")
    if dpi != "96":
        prefix += "-%sdpi" % dpi
    return glob.glob(os.path.join(prefix, "drive_c", "users", "*", "AppData", "Roaming",
                                  "adsr555", "adsr555.ini"))


def forget_settings():
    for path in settings_files():
        os.remove(path)


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def started(program, launcher, scratch, recording, *arguments):
    env = dict(os.environ, SDL_AUDIODRIVER="disk",
               SDL_DISKAUDIOFILE=windows_path(os.path.join(scratch, recording)))
    return subprocess.Popen([wine.WINE_RUN, launcher, program, *arguments], env=env,
                            stdout=subprocess.PIPE, text=True)


def main_dialog(run):
    """The program's window that is not the box of the design opened at
    start, which may show first."""
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        if run.poll() is not None:
            fail("the program ended before its main dialog showed")
        for window in xdotool("search", "--onlyvisible", "--class", "adsr555.exe").split():
            if xdotool("getwindowname", window).strip() != GENERATED:
                time.sleep(0.5)
                return window
        time.sleep(0.2)
    fail("the main dialog never showed")


def r2_shown(launcher):
    return wine.control_text(launcher, "adsr555", R2).strip()


def file_dialog(title, path):
    """The system's open or save dialog: the whole path in its name field."""
    box = wine.wait_for_window(title, "the dialog \"%s\"" % title)
    time.sleep(0.5)
    wine.press(box, "ctrl+a")
    xdotool("type", "--delay", "20", windows_path(path))
    wine.press(box, "Return")
    wine.wait_gone(box, "the dialog \"%s\"" % title)


def wait_file(path, seconds=10):
    """The program writes a file whole (a temporary one moved over the name):
    there, it is complete."""
    deadline = time.monotonic() + seconds
    while not os.path.exists(path):
        if time.monotonic() > deadline:
            fail("%s was never written" % path)
        time.sleep(0.1)


def quit_program(run, main, what):
    wine.click(main, wine.QUIT)
    status = wine.exit_code(run, what)
    if status != NORMAL_EXIT:
        fail("%s: exit status %d, expected %d" % (what, status, NORMAL_EXIT))


def first_run(program, launcher, scratch):
    # A space in the name: the command line passes it whole.
    design = os.path.join(scratch, "mon exemple.adsr555")
    saved = os.path.join(scratch, "enregistre.adsr555")
    with open(design, "w", encoding="utf-8") as file:
        file.write(DESIGN)
    run = started(program, launcher, scratch, "premier.raw", windows_path(design))
    main = main_dialog(run)
    wine.answer_box(GENERATED, "the box of the design named on the command line")
    if r2_shown(launcher) != "1606":
        fail("the design named on the command line gave R2 %r, not 1606" % r2_shown(launcher))
    wine.press(main, "ctrl+s")
    file_dialog("Enregistrer le cahier des charges", saved)
    wait_file(saved)
    with open(saved, encoding="utf-8") as file:
        if file.read() != DESIGN:
            fail("the design saved by Ctrl+S is not the one opened")
    wine.press(main, "m")
    quit_program(run, main, "the first run")
    kept = "".join(open(path, encoding="utf-8", errors="replace").read()
                   for path in settings_files())
    if "musique=non" not in kept:
        fail("the music's choice was not kept: %r" % kept)
    return saved


def open_tool_window(main, item, title):
    wine.click(main, BETWEEN_BUTTONS)
    wine.press(main, "shift+F10")
    time.sleep(1.0)
    xdotool("key", *(["Down"] * item), "Return")
    return wine.wait_for_window(title, "the window \"%s\"" % title)


def second_run(program, launcher, scratch, saved, screen, screenshot):
    run = started(program, launcher, scratch, "second.raw")
    main = main_dialog(run)
    wine.press(main, "ctrl+o")
    file_dialog("Ouvrir un cahier des charges", saved)
    wine.answer_box(GENERATED, "the box of the design opened by Ctrl+O")
    if r2_shown(launcher) != "1606":
        fail("the design opened by Ctrl+O gave R2 %r, not 1606" % r2_shown(launcher))
    check_tool_windows(screen, main, lambda item, title: open_tool_window(main, item, title),
                       screenshot)
    quit_program(run, main, "the second run, its four tool windows open")


def check_silent(recording):
    """Whatever the silent run wrote through SDL's disk driver: no tune."""
    if not os.path.exists(recording):
        return
    samples = array.array("h")
    with open(recording, "rb") as file:
        raw = file.read()
    samples.frombytes(raw[: len(raw) - len(raw) % 2])
    loudest = max((abs(s) for s in samples), default=0)
    print("the silent run: %.1f s written, loudest sample %d"
          % (len(samples) / 2 / 44100, loudest))
    if loudest > 50:
        fail("the tune played although the music was turned off in the run before")


def main():
    args = sys.argv[1:]
    screenshot = None
    if "--screenshot" in args:
        at = args.index("--screenshot")
        screenshot = os.path.abspath(args[at + 1])
        del args[at: at + 2]
    if len(args) != 3:
        sys.exit(__doc__)
    program, launcher = (os.path.abspath(a) for a in args[:2])
    screen = tuple(int(n) for n in args[2].split("x"))
    forget_settings()
    try:
        with tempfile.TemporaryDirectory() as scratch:
            saved = first_run(program, launcher, scratch)
            second_run(program, launcher, scratch, saved, screen, screenshot)
            check_silent(os.path.join(scratch, "second.raw"))
    finally:
        forget_settings()  # the next test's runs start from none either
    print("ok")


if __name__ == "__main__":
    main()
