"""The real program on an X display, used as a person would: its windows
found with xdotool, controls clicked where the dialog shows them, keys typed.

Control positions come from the reference layouts of the templates kept with
the platform tests (tests/platform/reference/dialog-N.json), which our
dialogs match to the pixel at 96 dots per inch.
"""

import json
import os
import subprocess
import sys
import tempfile
import time

REFERENCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "platform", "reference")
MAIN, LEVEL2, ABOUT = 3354, 32381, 2736


def fail(why):
    print("FAIL: " + why, file=sys.stderr)
    sys.exit(1)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout


def wait_for(what, check, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = check()
        if found:
            return found
        time.sleep(0.05)
    fail(what)


def control_rects(dialog):
    """Rectangles (x, y, width, height) of the dialog's controls, by number."""
    with open(os.path.join(REFERENCE, "dialog-%d.json" % dialog), encoding="utf-8") as f:
        layout = json.load(f)
    return {
        c["id"]: (c["rect"]["left"], c["rect"]["top"], c["rect"]["width"], c["rect"]["height"])
        for c in layout["controls"]
    }


def visible_windows(pid):
    return xdotool("search", "--onlyvisible", "--pid", str(pid)).split()


def window_name(window):
    return xdotool("getwindowname", window).rstrip("\n")


def window_geometry(window):
    """The client area on the screen: x, y, width, height. (xwininfo, since
    xdotool misplaces a window that a window manager has framed.)"""
    out = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    fields = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
    return tuple(int(fields[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y",
                                          "Width", "Height"))


def click_control(window, dialog, control):
    x, y, _, _ = window_geometry(window)
    left, top, width, height = control_rects(dialog)[control]
    xdotool("mousemove", "--sync", str(x + left + width // 2), str(y + top + height // 2))
    xdotool("click", "1")
    time.sleep(0.1)


def write_field(window, dialog, control, text):
    """Clicks the field, selects its text and types over it (or clears it)."""
    click_control(window, dialog, control)
    xdotool("key", "ctrl+a")
    if text:
        xdotool("type", "--delay", "20", text)
    else:
        xdotool("key", "BackSpace")


def focused_window():
    return xdotool("getwindowfocus").strip()


def press(key):
    """A key to whatever window has the focus, as from the keyboard."""
    xdotool("key", key)


def start_display():
    """A private Xvfb on a display number it picks itself (-displayfd), so that
    tests started together never share one; DISPLAY names it from then on."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten",
         "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as reader:
        number = reader.readline().strip()
    if not number:
        server.kill()
        fail("Xvfb did not start")
    os.environ["DISPLAY"] = ":" + number
    return server


class Desktop:
    """A private X display with openbox on it, and the program on it."""

    def __init__(self, program, window_manager=True, env=None):
        self.program = program
        self.window_manager = window_manager
        self.extra_env = env or {}
        self.processes = []

    def __enter__(self):
        try:
            return self.start()
        except BaseException:  # a failure while starting leaves nothing behind
            self.__exit__()
            raise

    def start(self):
        self.processes.append(start_display())
        # The program's settings go to a folder of the run's own.
        self.settings = tempfile.TemporaryDirectory()
        self.env = dict(os.environ, SDL_AUDIODRIVER="dummy", XDG_CONFIG_HOME=self.settings.name,
                        **self.extra_env)
        self.env.pop("QT_QPA_PLATFORM", None)
        if self.window_manager:
            wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
            self.processes.append(wm)
            wait_for("openbox did not start", lambda: wm.poll() is None and "window id" in
                     subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                    capture_output=True, text=True).stdout)
        self.started = subprocess.Popen([self.program], env=self.env)
        self.processes.append(self.started)
        self.main = wait_for("the main dialog never showed",
                             lambda: (visible_windows(self.started.pid) or [None])[0], 20)
        time.sleep(0.3)
        return self

    def __exit__(self, *exc):
        self._stop_processes()
        if getattr(self, "settings", None):
            self.settings.cleanup()

    def _stop_processes(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    def windows(self):
        return visible_windows(self.started.pid)

    def new_window(self, known, what, seconds=10):
        """A visible window of the program not among `known`, named or not."""
        return wait_for(what, lambda: next(
            (w for w in self.windows() if w not in known and window_name(w)), None), seconds)
