#!/usr/bin/env python3
"""adsr555.exe under Wine, used as a user would on an X display: a generation
with its message box, a user's edit then "Vérifier" with its boxes, the
level-2 dialog opened and closed, the about dialog and its thanks, "Quitter".
Checks the whole 32-bit exit status (57005), that the sound written through
SDL's disk driver is music, and, in a second run without any audio output,
the refusal: one message box without owner and exit status 0. The standard
parts open from the context menu as a wide tool window: its parts list read
back cell by cell with LVM_GETITEMTEXTW keeps "Ω" and "−", its verdicts read
back with WM_GETTEXT keep "Ω", "→" and "−", and Escape closes it.

Usage: end_to_end.py ADSR555_EXE EXIT_STATUS_EXE [--screenshots DIR]
(control_text.exe is found beside EXIT_STATUS_EXE)
(run under xvfb-run; needs xdotool and xprop; --screenshots needs ImageMagick's
import and saves main.png, tooltip.png (R2's, after the generation),
parts.png, envelope.png, level2.png and about.png in DIR)
"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "shell"))
from desktop import fail, xdotool  # noqa: E402
from recorded_music import music_fault  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
WINE_RUN = os.path.join(HERE, "..", "..", "windows", "wine-run")
NORMAL_EXIT = 57005
REFUSED_EXIT = 0

# Control rectangles of the main dialog's template (x, y, width, height), in
# dialog units of its 180 x 300; the dialog has no frame, so they are fractions
# of its window.
MAIN_SIZE = (180, 300)
PICTURE = (5, 5, 100, 100)
GENERATE = (5, 180, 170, 15)
LEVEL2 = (5, 260, 170, 15)
QUIT = (5, 280, 40, 15)
VERIFY = (50, 280, 65, 15)
FIELD_C = (30, 135, 30, 10)
FIELD_R3R4 = (30, 150, 30, 10)
FIELD_R5 = (30, 165, 30, 10)
FIELD_DECAY_MIN = (115, 135, 25, 10)
FIELD_R2 = (55, 215, 25, 10)
# The dialog's bare surface, beside the picture: its context menu.
SURFACE = (110, 50, 2, 2)
# The standard parts' list and its verdicts (resources/resource_ids.h).
PARTS_TABLE = 1567
PARTS_VERDICTS = 4041


def visible_windows(name):
    """X windows showing exactly this title."""
    found = xdotool("search", "--onlyvisible", "--name", "^%s$" % name.replace("?", "\\?")
                    .replace("!", "\\!").replace("(", "\\(").replace(")", "\\)")
                    .replace(".", "\\.").replace("+", "\\+")).split()
    return found


def wait_for_window(name, what, timeout=20):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = visible_windows(name)
        if found:
            time.sleep(0.3)  # drawn
            return found[0]
        time.sleep(0.1)
    fail("%s never showed (no window titled %r)" % (what, name))


def wait_gone(window, what, timeout=10):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if window not in xdotool("search", "--onlyvisible", "--name", ".*").split():
            return
        time.sleep(0.1)
    fail("%s did not close" % what)


def geometry(window):
    fields = dict(line.split("=", 1) for line in
                  xdotool("getwindowgeometry", "--shell", window).split())
    return tuple(int(fields[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def click(window, rect, button="1"):
    x, y, width, height = geometry(window)
    rx, ry, rw, rh = rect
    px = x + round(width * (rx + rw / 2) / MAIN_SIZE[0])
    py = y + round(height * (ry + rh / 2) / MAIN_SIZE[1])
    xdotool("mousemove", "--sync", str(px), str(py))
    xdotool("click", button)
    time.sleep(0.3)


def type_into(window, rect, text):
    """Replaces a field's text as a user does: click, select all, type."""
    click(window, rect)
    xdotool("key", "--clearmodifiers", "End", "shift+Home", "BackSpace")
    xdotool("type", "--delay", "30", text)
    time.sleep(0.2)


def press(window, *keys):
    xdotool("windowfocus", "--sync", window)
    xdotool("key", "--clearmodifiers", *keys)
    time.sleep(0.3)


def answer_box(caption, what):
    """A message box shows; its OK button closes it."""
    box = wait_for_window(caption, what)
    press(box, "Return")
    wait_gone(box, what)


def has_owner(window):
    """Wine marks the X window of an owned window transient for its owner's."""
    out = subprocess.run(["xprop", "-id", window, "WM_TRANSIENT_FOR"],
                         capture_output=True, text=True).stdout
    return "window id" in out


def screenshot(directory, window, name):
    if directory:
        # No date chunks: the same dialog gives the same file.
        subprocess.run(["import", "-window", window, "-define", "png:exclude-chunks=date,time",
                        os.path.join(directory, name)], check=True)


def screenshot_tooltip(directory, window, rect, name):
    """The field's tooltip, shown by resting the mouse on it, with the dialog
    beside it: a piece of the screen, as the tooltip is a window of its own."""
    if not directory:
        return
    x, y, width, height = geometry(window)
    rx, ry, rw, rh = rect
    px = x + round(width * (rx + rw / 2) / MAIN_SIZE[0])
    py = y + round(height * (ry + rh / 2) / MAIN_SIZE[1])
    xdotool("mousemove", "--sync", str(px), str(py))
    time.sleep(2.0)  # the tooltip's delay, then it shows
    top = max(0, py - round(height * 0.12))
    subprocess.run(["import", "-window", "root", "-crop",
                    "%dx%d+%d+%d" % (width + round(width * 1.1), round(height * 0.55), x, top),
                    "+repage", "-define", "png:exclude-chunks=date,time",
                    os.path.join(directory, name)], check=True)


def start(program, launcher, environment):
    """The program, started by a launcher that prints its whole exit code."""
    env = dict(os.environ, **environment)
    return subprocess.Popen([WINE_RUN, launcher, program], env=env, stdout=subprocess.PIPE,
                            text=True)


def control_text(launcher, title, control, cell=None):
    """A control's text through the system's wide WM_GETTEXT, or a list view's
    cell (ROW, COLUMN) through its LVM_GETITEMTEXTW (control_text.exe, built
    beside the launcher)."""
    reader = os.path.join(os.path.dirname(launcher), "control_text.exe")
    where = [str(n) for n in cell] if cell else []
    result = subprocess.run([WINE_RUN, reader, title, str(control)] + where,
                            capture_output=True, timeout=30)
    if result.returncode != 0:
        fail("control_text.exe: %s" % result.stderr.decode("utf-8", "replace"))
    return result.stdout.decode("utf-8")


def exit_code(started, what):
    try:
        out, _ = started.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        started.kill()
        fail("%s: the program did not end" % what)
    if started.returncode != 0 or not out.strip().isdigit():
        fail("%s: the launcher failed (%r)" % (what, out))
    return int(out.strip())


def check_music(raw):
    fault = music_fault(raw)
    if fault:
        fail(fault)


def main_dialog(started):
    """The main dialog has no title: the program's only visible window."""
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        if started.poll() is not None:
            fail("the program ended before its main dialog showed")
        found = xdotool("search", "--onlyvisible", "--class", "adsr555.exe").split()
        if found:
            time.sleep(0.5)
            return found[0]
        time.sleep(0.2)
    fail("the main dialog never showed")


def played_run(program, launcher, shots, scratch):
    audio_file = os.path.join(scratch, "audio.raw")
    started = start(program, launcher,
                    {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": "Z:" + audio_file})
    try:
        main = main_dialog(started)
        screenshot(shots, main, "main.png")
        time.sleep(1.5)  # the main tune plays

        # The worked example, generated.
        type_into(main, FIELD_R3R4, "10k")
        type_into(main, FIELD_R5, "1k")
        type_into(main, FIELD_DECAY_MIN, "200m")
        type_into(main, FIELD_C, "0.00001")
        click(main, GENERATE)
        answer_box("Enjoy this release !", "the box of a generation")
        screenshot_tooltip(shots, main, FIELD_R2, "tooltip.png")

        # "Pièces normalisées" from the context menu: a tool window made with
        # the wide calls, whose parts list (the system's list view, read back
        # with LVM_GETITEMTEXTW) and verdicts (WM_GETTEXT) keep their "Ω", "→"
        # and "−"; Escape closes it, the dialog keys reaching a modeless dialog.
        click(main, SURFACE, button="3")
        time.sleep(1.0)
        xdotool("key", "Down", "Return")
        parts = wait_for_window("Pièces normalisées", "the standard-parts dialog")
        screenshot(shots, parts, "parts.png")
        cells = {(row, column): control_text(launcher, "Pièces normalisées", PARTS_TABLE,
                                             (row, column))
                 for row, column in ((0, 0), (0, 1), (0, 8))}
        expected = {(0, 0): "R2", (0, 1): "1,606 kΩ", (0, 8): "1,6 kΩ (−0,4 %)"}
        if cells != expected:
            fail("the parts list shows %r, not %r" % (cells, expected))
        verdicts = control_text(launcher, "Pièces normalisées", PARTS_VERDICTS)
        for sign in ("kΩ", "→", "−"):
            if sign not in verdicts:
                fail("the parts verdicts lost %r: %r" % (sign, verdicts[:300]))
        press(parts, "Escape")
        wait_gone(parts, "the standard-parts dialog (Escape)")

        # "Courbe de l'enveloppe", the second item: its plot laid out at 96 dpi
        # and scaled to the screen, text and lines with it.
        click(main, SURFACE, button="3")
        time.sleep(1.0)
        xdotool("key", "Down", "Down", "Return")
        envelope = wait_for_window("Courbe de l'enveloppe", "the envelope dialog")
        time.sleep(1.0)
        screenshot(shots, envelope, "envelope.png")
        press(envelope, "Escape")
        wait_gone(envelope, "the envelope dialog (Escape)")

        # Typing into a field is a user edit: "Vérifier" checks the values again.
        type_into(main, FIELD_R2, "1900")
        click(main, VERIFY)
        answer_box("Echec !", "the box of a wrong R2")
        answer_box("PRO RELEASE !", "the verdict of a verification")

        # The level-2 dialog, opened and closed (Alt+F4: it has no close box).
        click(main, LEVEL2)
        level2 = wait_for_window("Niveau 2 !", "the level-2 dialog")
        screenshot(shots, level2, "level2.png")
        time.sleep(1.0)  # its own tune
        press(level2, "alt+F4")
        wait_gone(level2, "the level-2 dialog")

        # The about dialog: "Ok je vote !" is its default button.
        click(main, PICTURE)
        about = wait_for_window("Votez Quorvane !!!", "the about dialog")
        screenshot(shots, about, "about.png")
        press(about, "Return")
        answer_box("Quorvane : C'est merveilleux !!!", "the thanks of the about dialog")
        wait_gone(about, "the about dialog")

        time.sleep(0.5)
        click(main, QUIT)
    finally:
        if started.poll() is not None:
            pass
    status = exit_code(started, "a normal run")
    print("exit status %d" % status)
    if status != NORMAL_EXIT:
        fail("exit status %d after \"Quitter\", expected %d" % (status, NORMAL_EXIT))
    with open(audio_file, "rb") as written:
        check_music(written.read())


def refused_run(program, launcher):
    """No audio output at all: one box, owned by nothing, then exit status 0."""
    started = start(program, launcher, {"SDL_AUDIODRIVER": "no_such_output"})
    box = wait_for_window("Problème ?", "the refusal's box")
    if has_owner(box):
        fail("the refusal's box has an owner")
    others = [w for w in xdotool("search", "--onlyvisible", "--class", "adsr555.exe").split()
              if w != box]
    if others:
        fail("a dialog showed beside the refusal's box")
    press(box, "Return")
    status = exit_code(started, "the refusal")
    print("refusal: exit status %d" % status)
    if status != REFUSED_EXIT:
        fail("exit status %d after the refusal, expected %d" % (status, REFUSED_EXIT))


def main():
    args = sys.argv[1:]
    shots = None
    if "--screenshots" in args:
        at = args.index("--screenshots")
        shots = os.path.abspath(args[at + 1])
        os.makedirs(shots, exist_ok=True)
        del args[at: at + 2]
    if len(args) != 2:
        sys.exit(__doc__)
    program, launcher = (os.path.abspath(a) for a in args)
    with tempfile.TemporaryDirectory() as scratch:
        played_run(program, launcher, shots, scratch)
    refused_run(program, launcher)
    print("ok")


if __name__ == "__main__":
    main()
