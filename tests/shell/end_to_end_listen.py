#!/usr/bin/env python3
"""The envelope heard in the real program, on an X display with a window
manager (openbox) and SDL's disk driver recording the one audio output:
generates the worked example, opens the envelope dialog, picks the sine,
clicks "Écouter" while the tune plays, saves the note as WAV, and quits. The
recording must hold both the tune and the note (A3, 220 Hz), the tune ducked
under the note and back after it, with no jump from one sample to the next
beyond the tune's own and the note's own; the WAV must be 16-bit, 48 kHz.

Usage: end_to_end_listen.py PROGRAM   (under xvfb-run; needs openbox, xdotool)
"""

import array
import math
import os
import statistics
import sys
import tempfile
import time
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import fail  # noqa: E402
from end_to_end_dialogs import (ENVELOPE, MAIN, click, close, context_menu_item,  # noqa: E402
                                generate_worked_example, keys, main_dialog, quit_program,
                                save_as, started_program, type_into, under_openbox,
                                wait_window)

RATE = 44100
NOTE_HZ = 220.0
WINDOW = RATE // 100  # 10 ms


def run(program, scratch):
    recording = os.path.join(scratch, "sortie.raw")
    note = os.path.join(scratch, "note.wav")
    # The envelope dialog keeps its settings: in the scratch folder, not the user's.
    with started_program(program, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=recording,
                         XDG_CONFIG_HOME=os.path.join(scratch, "settings")) as started:
        main = main_dialog(started.pid)
        generate_worked_example(main)
        context_menu_item(started.pid, main, 2)
        envelope = wait_window(started.pid, "Courbe de l'enveloppe")
        type_into(envelope, ENVELOPE, 100, 217, "300m")
        click(envelope, ENVELOPE, 60, 266)  # the wave list
        keys("Down", "Down", "Down", "Return")  # saw → square → triangle → sine
        # The tune alone for a while: the recording must hold 1.5 s of it before
        # the note, and SDL's disk driver records behind the clock while start-up
        # keeps the cores busy.
        time.sleep(2.5)
        click(envelope, ENVELOPE, 305, 266)  # "Écouter"
        time.sleep(4)  # both notes, their release, the tune's return
        click(envelope, ENVELOPE, 305, 235)  # "Enregistrer…"
        save_as(started.pid, "Enregistrer la courbe", note)
        close(envelope)
        quit_program(started, main)
    return recording, note


def left_channel(path):
    samples = array.array("h")
    with open(path, "rb") as file:
        raw = file.read()
    samples.frombytes(raw[: len(raw) - len(raw) % 4])
    if sys.byteorder != "little":
        samples.byteswap()
    return samples[0::2]


def split_window(samples, start):
    """The note's share of a 10 ms window (the 220 Hz sinusoid that fits it
    best) and the RMS of the rest: the tune."""
    part = samples[start:start + WINDOW]
    angle = [2 * math.pi * NOTE_HZ * (start + i) / RATE for i in range(len(part))]
    c = sum(s * math.cos(a) for s, a in zip(part, angle)) * 2 / len(part)
    d = sum(s * math.sin(a) for s, a in zip(part, angle)) * 2 / len(part)
    rest = [s - c * math.cos(a) - d * math.sin(a) for s, a in zip(part, angle)]
    return math.hypot(c, d), math.sqrt(sum(r * r for r in rest) / len(rest))


def check_recording(path):
    samples = left_channel(path)
    windows = [split_window(samples, i) for i in range(0, len(samples) - WINDOW, WINDOW)]
    # The note's loudest moment is the end of its first attack (0.1 s after
    # the key); both notes, 0.9 s each with their releases, follow.
    peak = max(range(len(windows)), key=lambda i: windows[i][0])
    first = peak - 10
    print("audio: %.2f s, the note from %.2f s, peaking at %.0f"
          % (len(samples) / RATE, first * WINDOW / RATE, windows[peak][0]))
    if windows[peak][0] < 6000 or first < 150 or first + 350 > len(windows):
        fail("no note at 220 Hz in the recording")
    before = statistics.median(rest for _, rest in windows[first - 100:first - 5])
    during = statistics.median(rest for _, rest in windows[first + 5:first + 170])
    after = statistics.median(rest for _, rest in windows[first + 230:first + 330])
    print("the tune's level: %.0f before, %.0f under the note, %.0f after" % (before, during, after))
    if not during < 0.5 * before:
        fail("the tune is not ducked under the note")
    if not after > 0.6 * before:
        fail("the tune does not come back after the note")
    # The largest step of the tune alone, and the note's own (a quarter of full
    # scale at 220 Hz), bound every step of the recording.
    def largest_step(first_sample, last_sample):
        return max(abs(samples[i] - samples[i - 1]) for i in range(first_sample + 1, last_sample))
    tune_step = max(largest_step(RATE // 2, first * WINDOW),
                    largest_step((first + 230) * WINDOW, len(samples) - RATE // 2))
    note_step = 32767 * 0.25 * 2 * math.pi * NOTE_HZ / RATE + 2
    whole_step = largest_step(RATE // 2, len(samples) - RATE // 2)
    print("largest step: %d in the tune alone, %d in the whole recording" % (tune_step, whole_step))
    if whole_step > tune_step + note_step:
        fail("a click: a step of %d" % whole_step)


def check_note_file(path):
    with wave.open(path, "rb") as file:
        params = (file.getnchannels(), file.getsampwidth(), file.getframerate())
        frames = file.getnframes()
    if params != (1, 2, 48000) or frames < 48000:
        fail("the note file is %r with %d frames" % (params, frames))


def main():
    program = sys.argv[1]

    def steps():
        with tempfile.TemporaryDirectory() as scratch:
            recording, note = run(program, scratch)
            check_recording(recording)
            check_note_file(note)
    under_openbox(steps)
    print("ok")


if __name__ == "__main__":
    main()
