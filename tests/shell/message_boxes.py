#!/usr/bin/env python3
"""Message boxes under a window manager (openbox), used with the keyboard:
each one takes the focus, Enter alone dismisses it, and its frame offers
closing but not maximising. The box asks for neither minimise nor maximise
buttons (Motif hints); openbox drops maximise for a box of fixed size but
keeps minimise for every dialog window whatever it asks, so that is checked
in what the box asks for.

Fills the worked example in, generates (one box), opens "Niveau 2 !", empties
its three potentiometer fields and asks for the calculation: seven boxes, each
dismissed with Enter and nothing else.

Usage: message_boxes.py PROGRAM   (needs Xvfb, openbox, xdotool, xprop)
"""

import subprocess
import sys
import time

from desktop import LEVEL2, MAIN, Desktop, click_control, fail, focused_window, press
from desktop import wait_for, window_name, write_field

# The worked example's missing values, as the README types them.
WORKED_EXAMPLE = [(45149, "10k"), (229, "1k"), (3557, "200m")]
POTS = [49329, 49334, 49336]
GENERATE, LEVEL2_BUTTON, COMPUTE = 1589, 2023, 28246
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
