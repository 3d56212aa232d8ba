#!/usr/bin/env python3
"""What a screen reader finds in the running program, through AT-SPI: the main
dialog as a dialog named by its title, every field named after its label,
every button after its text, the picture described, a message box announced
as an alert with its text, and a result described by its tooltip.

Usage: accessibility.py PROGRAM
  (under dbus-run-session; needs Xvfb, Debian's at-spi2-core and
  python3-pyatspi, openbox, xdotool and x11-utils)
"""

import sys
import pyatspi

from desktop import (MAIN, Desktop, click_control, fail, focused_window, press, wait_for,
                     window_name, write_field)

# The main dialog's fields in template order, with the names a screen reader
# says; "Attack Min" and its row take the heading over their column.
FIELDS = [
    "Vcc", "Vd", "C", "R3+R4", "R5",
    "Attack Min", "Attack Max", "Decay Min", "Decay Max",
    "Release Min", "Release Max", "Sustain Min", "Sustain Max",
    "R4 Min", "R4 Max", "R1 Max", "R2", "R6 Max", "R7", "R8 Max", "R9",
]
BUTTONS = ["Générer !!!", "Niveau 2 !", "Héros du jour", "Quitter", "Vérifier"]
LABELS = ["Vcc", "Vd", "C", "R3+R4", "R5", "Min       Max", "Attack", "Decay", "Release",
          "Sustain", "R4  Min :", "Max : ", "R1 Max", "R2", "R6 Max", "R7", "R8 Max", "R9"]
FIELD_ROLES = {"text", "entry"}
GENERATE = 1589
R3R4, R5, DECAY_MIN, R2 = 45149, 229, 3557, 82


def walk(accessible):
    yield accessible
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that went away meanwhile
            continue
    return None


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def main_dialog(app):
    for window in (app.getChildAtIndex(i) for i in range(app.childCount)):
        if window is not None and any(a.getRoleName() == "push button" and a.name == BUTTONS[0]
                                      for a in walk(window)):
            return window
    return None


def check_main_dialog(dialog, title):
    if dialog.getRoleName() != "dialog" or dialog.name != title:
        fail("the main dialog is exposed as a %s named %r, not a dialog named %r"
             % (dialog.getRoleName(), dialog.name, title))
    print("window: %s named %r" % (dialog.getRoleName(), dialog.name))
    objects = list(walk(dialog))
    fields = [a for a in objects if a.getRoleName() in FIELD_ROLES]
    names = [a.name for a in fields]
    if names != FIELDS:
        fail("fields named %s, expected %s" % (names, FIELDS))
    print("fields: %d, each named after its label (%s)" % (len(fields), fields[0].getRoleName()))
    buttons = sorted(a.name for a in objects if a.getRoleName() == "push button")
    if buttons != sorted(BUTTONS):
        fail("buttons named %s, expected %s" % (buttons, BUTTONS))
    labels = [a.name for a in objects if a.getRoleName() == "label"]
    if labels != LABELS:
        fail("labels read %s, expected %s" % (labels, LABELS))
    pictures = [a for a in objects if a.getRoleName() == "image"]
    if len(pictures) != 1 or pictures[0].name != "Puce 555" or len(pictures[0].description) < 20:
        fail("the picture is not described: %s"
             % [(p.name, p.description) for p in pictures])
    print("picture: %s: %s" % (pictures[0].name, pictures[0].description))


def find_alert(app, caption):
    for window in (app.getChildAtIndex(i) for i in range(app.childCount)):
        for a in walk(window) if window is not None else ():
            if a.getRoleName() == "alert" and a.name == caption and showing(a):
                return a
    return None


def dismiss_box(desktop, known):
    box = desktop.new_window(known, "the box never showed on the display")
    wait_for("the box never took the focus", lambda: focused_window() == box, 10)
    press("Return")
    wait_for("Enter did not dismiss the box",
             lambda: box not in desktop.windows(), 10)


def field_named(dialog, name):
    return next((a for a in walk(dialog) if a.getRoleName() in FIELD_ROLES and a.name == name),
                None)


def main():
    env = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"}
    with Desktop(sys.argv[1], env=env) as desktop:
        pid = desktop.started.pid
        app = wait_for("the program never showed on the accessibility bus",
                       lambda: application(pid), 20)
        dialog = wait_for("the main dialog never showed on the accessibility bus",
                          lambda: main_dialog(app), 20)
        check_main_dialog(dialog, window_name(desktop.main))

        # The worked example's R3+R4 is still "FixMe!": generating says so.
        known = set(desktop.windows())
        click_control(desktop.main, MAIN, GENERATE)
        alert = wait_for("no alert \"Probleme ?\" was announced",
                         lambda: find_alert(app, "Probleme ?"), 10)
        texts = [alert.description] + [a.name for a in walk(alert) if a.getRoleName() == "label"]
        if "Fixe R3+R4 ! Idiot !" not in texts:
            fail("the alert does not carry its text: %s" % texts)
        print("alert: %s: %s" % (alert.name, alert.description))
        dismiss_box(desktop, known)
        dismiss_box(desktop, known)  # the summary, which follows it
        wait_for("the main dialog never took the focus back",
                 lambda: focused_window() == desktop.main, 10)

        # Once generated, a result field's tooltip is what a screen reader
        # reads as its description when the field takes the focus.
        for control, text in ((R3R4, "10k"), (R5, "1k"), (DECAY_MIN, "200m")):
            write_field(desktop.main, MAIN, control, text)
        known = set(desktop.windows())
        click_control(desktop.main, MAIN, GENERATE)
        dismiss_box(desktop, known)  # "Voilà vos valeurs jeune samourai !"
        click_control(desktop.main, MAIN, R2)
        r2 = field_named(dialog, "R2")
        wait_for("R2 was never described by its tooltip",
                 lambda: r2 is not None and r2.description.startswith("R2 = 1,606 k"), 10)
        print("R2 described: %r" % r2.description.splitlines()[0])
    print("ok")


if __name__ == "__main__":
    main()
