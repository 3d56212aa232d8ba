#!/usr/bin/env python3
"""Message boxes under a window manager (openbox), used with the keyboard:
each one takes the focus, Enter alone dismisses it, and its frame offers
closing but not maximising. The box asks for neither minimise nor maximise
buttons (Motif hints); openbox drops maximise for a box of fixed size but
keeps minimise for every dialog window whatever it asks, so that is checked
in what the box asks for.

Fills the worked example in, generates (one box), votes in the about dialog
(the thanks box, whose caption is wider than its text: the title bar shows it
whole), opens "Niveau 2 !", empties its three potentiometer fields and asks
for the calculation: seven boxes, each dismissed with Enter and nothing else.

Usage: message_boxes.py PROGRAM
  (needs Xvfb, openbox, xdotool, xprop, xmessage, ImageMagick's import)
"""

import subprocess
import sys
import time

from desktop import ABOUT, LEVEL2, MAIN, Desktop, click_control, fail, focused_window, press
from desktop import wait_for, window_geometry, window_name, write_field

# The worked example's missing values, as the README types them.
WORKED_EXAMPLE = [(45149, "10k"), (229, "1k"), (3557, "200m")]
POTS = [49329, 49334, 49336]
GENERATE, LEVEL2_BUTTON, COMPUTE, HEROES, VOTE_YES = 1589, 2023, 28246, 24128, 3136
THANKS = "Quorvane : C'est merveilleux !!!"
EMPTY_PASS = ["Stupide !"] * 6 + ["Echec..."]


def allowed_actions(window):
    return subprocess.run(["xprop", "-id", window, "_NET_WM_ALLOWED_ACTIONS"],
                          capture_output=True, text=True).stdout


# _MOTIF_WM_HINTS: flags, functions, decorations, ...
MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE, MWM_FUNC_CLOSE = 0x08, 0x10, 0x20
MWM_DECOR_ALL, MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 0x01, 0x20, 0x40


def motif_hints(window):
    out = subprocess.run(["xprop", "-id", window, "_MOTIF_WM_HINTS"], capture_output=True,
                         text=True).stdout
    if "=" not in out:
        return None
    return [int(v, 16) for v in out.split("=", 1)[1].split(",")]


def check_frame(box, caption):
    actions = wait_for("the window manager never listed the actions of \"%s\"" % caption,
                       lambda: allowed_actions(box) if "_NET_WM_ACTION" in allowed_actions(box)
                       else None)
    if "_NET_WM_ACTION_CLOSE" not in actions:
        fail("the frame of \"%s\" cannot close it: %s" % (caption, actions))
    if "_NET_WM_ACTION_MAXIMIZE" in actions:
        fail("the frame of \"%s\" offers to maximise it" % caption)
    hints = motif_hints(box)
    if not hints or len(hints) < 3:
        fail("\"%s\" says nothing of its frame's buttons" % caption)
    _, functions, decorations = hints[:3]
    if functions & (MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE) or not functions & MWM_FUNC_CLOSE:
        fail("\"%s\" asks for the functions 0x%x" % (caption, functions))
    if decorations & (MWM_DECOR_ALL | MWM_DECOR_MINIMIZE | MWM_DECOR_MAXIMIZE):
        fail("\"%s\" asks for the decorations 0x%x" % (caption, decorations))


def frame_extents(window):
    out = subprocess.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], capture_output=True,
                         text=True).stdout
    return [int(v) for v in out.split("=", 1)[1].split(",")] if "=" in out else None


def caption_ink(window):
    """Per column of the window's title bar, how many of its pixels differ from
    the bar's own colour on their row: the caption's letters, the icon and the
    buttons, as openbox draws them for the focused window."""
    left, right, top, _ = wait_for("no frame around the window", lambda: frame_extents(window))
    x, y, width, _ = window_geometry(window)
    bar_width = width + left + right
    raw = subprocess.run(["import", "-window", "root", "-crop",
                          "%dx%d+%d+%d" % (bar_width, top, x - left, y - top), "-depth", "8",
                          "rgb:-"], capture_output=True, check=True).stdout
    rows = [[tuple(raw[3 * (r * bar_width + c):3 * (r * bar_width + c) + 3])
             for c in range(bar_width)] for r in range(top)]
    ink = [0] * bar_width
    for row in rows:
        ground = max(set(row), key=row.count)
        for c, pixel in enumerate(row):
            if sum(abs(a - b) for a, b in zip(pixel, ground)) > 90:
                ink[c] += 1
    return ink


def whole_caption_ink(caption):
    """The caption's letters alone, as openbox draws them in a wide window's
    title bar (xmessage's), far from its icon and buttons."""
    shown = subprocess.Popen(["xmessage", "-title", caption, "-geometry", "900x60", " "])
    try:
        window = wait_for("xmessage never showed", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--class", "Xmessage"],
            capture_output=True, text=True).stdout.split()[:1], 10)[0]
        wait_for("xmessage never took the focus", lambda: focused_window() == window, 10)
        time.sleep(0.3)
        ink = caption_ink(window)[150:-150]
    finally:
        shown.terminate()
        shown.wait()
    inked = [c for c, n in enumerate(ink) if n]
    if not inked:
        fail("openbox drew no caption for \"%s\"" % caption)
    return ink[inked[0]:inked[-1] + 1]


def check_whole_caption(box, caption, whole):
    ink = caption_ink(box)
    if not any(ink[c:c + len(whole)] == whole for c in range(len(ink) - len(whole) + 1)):
        fail("the title bar of \"%s\" (%d pixels wide) does not show it whole"
             % (caption, len(ink)))
    print("whole caption: %s" % caption)


def dismiss_with_enter(desktop, known, caption):
    box = desktop.new_window(known, "no message box \"%s\" showed" % caption)
    name = window_name(box)
    if name != caption:
        fail("a box \"%s\" showed where \"%s\" was due" % (name, caption))
    check_frame(box, caption)
    focused = wait_for("\"%s\" never took the focus" % caption,
                       lambda: box if focused_window() == box else None, 5)
    press("Return")
    wait_for("Enter did not dismiss \"%s\"" % caption,
             lambda: focused not in desktop.windows(), 5)
    print("dismissed with Enter: %s" % caption)


def main():
    with Desktop(sys.argv[1]) as desktop:
        known = set(desktop.windows())
        for control, text in WORKED_EXAMPLE:
            write_field(desktop.main, MAIN, control, text)
        click_control(desktop.main, MAIN, GENERATE)
        dismiss_with_enter(desktop, known, "Enjoy this release !")

        whole = whole_caption_ink(THANKS)
        click_control(desktop.main, MAIN, HEROES)
        about = desktop.new_window(known, "the about dialog never showed")
        time.sleep(0.3)
        click_control(about, ABOUT, VOTE_YES)
        thanks = desktop.new_window(known | {about}, "the thanks box never showed")
        wait_for("the thanks box never took the focus", lambda: focused_window() == thanks, 5)
        time.sleep(0.3)
        check_whole_caption(thanks, THANKS, whole)
        dismiss_with_enter(desktop, known | {about}, THANKS)
        wait_for("the about dialog stayed after the thanks",
                 lambda: about not in desktop.windows(), 5)

        click_control(desktop.main, MAIN, LEVEL2_BUTTON)
        level2 = desktop.new_window(known, "the level-2 dialog never showed")
        known.add(level2)
        time.sleep(0.3)
        for pot in POTS:
            write_field(level2, LEVEL2, pot, "")
        click_control(level2, LEVEL2, COMPUTE)
        for caption in EMPTY_PASS:
            dismiss_with_enter(desktop, known, caption)
        time.sleep(0.5)
        left = [window_name(w) for w in desktop.windows() if w not in known]
        if left:
            fail("windows left after the seven boxes: %s" % left)
        if level2 not in desktop.windows():
            fail("the level-2 dialog went away with the boxes")
    print("ok")


if __name__ == "__main__":
    main()
