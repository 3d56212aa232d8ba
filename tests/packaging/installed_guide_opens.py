#!/usr/bin/env python3
"""F1 in the installed program: the browser is given the installed guide at
the main dialog's section, found from where the program was installed (no
build tree, no sources beside it). The desktop's opener (xdg-open, which Qt
calls) is a stand-in that writes down what it was asked to open.

usage: installed_guide_opens.py PREFIX   (under xvfb-run; needs xdotool)
"""

import os
import stat
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "shell"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import fail, wait_for, xdotool  # noqa: E402
from user_guide_files import GUIDE_FOLDER  # noqa: E402

OPENER = """#!/bin/sh
printf '%s\\n' "$@" >> "{record}"
"""


def main():
    prefix = os.path.realpath(sys.argv[1])
    expected = f"file://{prefix}/{GUIDE_FOLDER}/guide.html#the-main-dialog"
    with tempfile.TemporaryDirectory() as scratch:
        record = os.path.join(scratch, "opened")
        opener = os.path.join(scratch, "xdg-open")
        with open(opener, "w", encoding="utf-8") as file:
            file.write(OPENER.format(record=record))
        os.chmod(opener, stat.S_IRWXU)
        # Started from elsewhere, so that nothing is found from the current folder.
        env = dict(os.environ, PATH=scratch + os.pathsep + os.environ["PATH"],
                   SDL_AUDIODRIVER="dummy", HOME=scratch)
        env.pop("QT_QPA_PLATFORM", None)
        started = subprocess.Popen([os.path.join(prefix, "bin/adsr555")], env=env, cwd=scratch)
        try:
            window = wait_for("the main dialog never showed",
                              lambda: xdotool("search", "--onlyvisible", "--pid",
                                              str(started.pid)).split(), 20)[0]
            xdotool("windowfocus", "--sync", window)
            xdotool("key", "F1")
            wait_for("F1 opened nothing", lambda: os.path.exists(record), 10)
            time.sleep(0.2)
            with open(record, encoding="utf-8") as file:
                opened = file.read().split()
        finally:
            started.kill()
            started.wait()
    print("opened", opened)
    if opened != [expected]:
        fail(f"F1 opened {opened}, expected [{expected!r}]")
    print("ok")


if __name__ == "__main__":
    main()
