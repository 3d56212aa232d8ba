"""adsr555-calc's envelope as a note (envelope wav=FILE): the WAV file is read
back with Python's own wave module and measured as a sound engineer would: its
loudness follows the computed curve, its pitch is the note's, the key is let go
at the gate's end to the sample, and bad requests leave no file behind."""

import csv
import json
import math
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import wave

WORKED_EXAMPLE = "r3r4=10k\nr5=1k\ndecay_min=200m\nc=0.00001\ngenerate\n"
RATE = 48000
LEVEL = 0.5  # the note's peak, as a share of full scale (-6 dBFS)
FULL_SCALE = 32767
# RMS of each wave over whole periods, at a peak of 1.
WAVE_RMS = {"saw": 1 / math.sqrt(3), "square": 1.0, "triangle": 1 / math.sqrt(3),
            "sine": 1 / math.sqrt(2)}


def run_calc(script):
    return subprocess.run([CALC], input=script, capture_output=True, text=True, check=False)


def read_wav(path):
    with wave.open(path, "rb") as file:
        params = file.getparams()
        frames = file.readframes(params.nframes)
    return params, list(struct.unpack(f"<{params.nframes}h", frames))


def read_curves(path):
    """The envelope table: times, then the volts at the minimum and maximum settings."""
    with open(path, newline="") as file:
        rows = list(csv.reader(file))[1:]
    return [[float(row[i]) for row in rows] for i in range(3)]


def interpolate(times, volts, t):
    """The curve at time t, straight between its points (dense enough)."""
    low, high = 0, len(times) - 1
    while high - low > 1:
        middle = (low + high) // 2
        if times[middle] <= t:
            low = middle
        else:
            high = middle
    span = times[high] - times[low]
    share = 0 if span == 0 else (t - times[low]) / span
    return volts[low] + share * (volts[high] - volts[low])


def upward_crossings(samples, start, end):
    """Where the signal crosses zero upwards, in samples, between two sample indices."""
    found = []
    for n in range(start, end - 1):
        a, b = samples[n], samples[n + 1]
        if a < 0 <= b:
            found.append(n + a / (a - b))
    return found


def line_fit(points):
    count = len(points)
    mean_x = sum(x for x, _ in points) / count
    mean_y = sum(y for _, y in points) / count
    slope = sum((x - mean_x) * (y - mean_y) for x, y in points) / sum(
        (x - mean_x) ** 2 for x, _ in points)
    return slope, mean_y - slope * mean_x


def loudness_stray(samples, notes, times, length, threshold, wave_name):
    """The largest gap, as a share of full scale, between the RMS of each 5 ms
    of the notes and what the curves they follow would give."""
    window = RATE * 5 // 1000
    worst = 0
    for start, volts in notes:
        for first in range(0, length - window + 1, window):
            heard = math.sqrt(sum(s * s for s in samples[start + first:start + first +
                                                       window]) / window) / FULL_SCALE
            gains = [interpolate(times, volts, (first + i) / RATE) / threshold
                     for i in range(window)]
            wanted = LEVEL * WAVE_RMS[wave_name] * math.sqrt(sum(g * g for g in gains) / window)
            worst = max(worst, abs(heard - wanted))
    return worst


def release_meets_the_gate(test, samples, starts, gate):
    """The square's plateaus show the gain sample by sample: its logarithm
    before the gate and after it (nearly a straight line) meet at the release."""
    period = RATE / 220
    release = round(gate * RATE)
    for start in starts:
        def plateau(first, last):
            points = []
            for n in range(first, last):
                phase = (n * 220 / RATE) % 1
                if min(abs(phase - edge) for edge in (0, 0.5, 1)) * period > 2.5:
                    points.append((n, math.log(abs(samples[start + n]))))
            return points

        before = line_fit(plateau(release - 100, release + 1))
        after = line_fit(plateau(release + 1, release + 100))
        meet = (after[1] - before[1]) / (before[0] - after[0])
        with test.subTest(note=start):
            test.assertLess(after[0], before[0])
            test.assertLess(abs(meet - release), 0.5)


def largest_step(samples):
    return max(abs(b - a) for a, b in zip(samples, samples[1:]))


class NoteFile(unittest.TestCase):
    """One file per wave, made once: the worked example held 0.3 s."""

    GATE = 0.3
    made = {}

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        for wave_name in WAVE_RMS:
            wav = os.path.join(cls.folder.name, wave_name + ".wav")
            table = os.path.join(cls.folder.name, wave_name + ".csv")
            result = run_calc(WORKED_EXAMPLE +
                              f"envelope gate={cls.GATE} csv={table} wav={wav} wave={wave_name}\n")
            assert result.returncode == 0 and result.stderr == "", result.stderr
            params, samples = read_wav(wav)
            cls.threshold = json.loads(result.stdout.splitlines()[-1])["envelope"]["threshold"]
            cls.made[wave_name] = (params, samples, read_curves(table))

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def note_bounds(self, wave_name):
        """Each note's first sample and the curve it follows."""
        _, samples, (times, at_min, at_max) = self.made[wave_name]
        length = len(samples) // 2
        self.assertEqual(length, round(times[-1] * RATE))
        return [(0, at_min), (length, at_max)], times, samples, length

    def test_the_file_is_16_bit_pcm_mono_at_48_khz(self):
        for wave_name, (params, samples, _) in self.made.items():
            with self.subTest(wave=wave_name):
                self.assertEqual((params.nchannels, params.sampwidth, params.framerate,
                                  params.comptype), (1, 2, RATE, "NONE"))
                self.assertLessEqual(max(abs(s) for s in samples), FULL_SCALE * LEVEL * 1.05)

    def test_loudness_over_5_ms_follows_the_curve_within_3_percent_of_full_scale(self):
        for wave_name in WAVE_RMS:
            notes, times, samples, length = self.note_bounds(wave_name)
            worst = loudness_stray(samples, notes, times, length, self.threshold, wave_name)
            with self.subTest(wave=wave_name):
                self.assertLess(worst, 0.03)

    def test_the_pitch_is_the_note_within_a_cent(self):
        for wave_name in WAVE_RMS:
            _, _, samples, _ = self.note_bounds(wave_name)
            # The first note's hold, from the end of its attack to the gate.
            crossings = upward_crossings(samples, int(0.11 * RATE), int(self.GATE * RATE))
            hertz = RATE * (len(crossings) - 1) / (crossings[-1] - crossings[0])
            with self.subTest(wave=wave_name):
                self.assertLess(abs(1200 * math.log2(hertz / 220)), 1)

    def test_the_key_is_let_go_at_the_end_of_the_gate_to_the_sample(self):
        notes, _, samples, _ = self.note_bounds("square")
        release_meets_the_gate(self, samples, [start for start, _ in notes], self.GATE)


class RealNoteFile(unittest.TestCase):
    """model=ne555: the note follows the circuit with a bipolar 555, which
    "simulate" runs in ngspice for the same gate: its attack is 40 % longer
    and its release stalls on D3's drop, where the voice's amplifier shuts
    (the floor's 0.29 V is 1.5 % of full scale at the most, within the 3 %)."""

    GATE = 0.3

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.made = {}
        for wave_name in ("square", "saw"):
            wav = os.path.join(cls.folder.name, wave_name + ".wav")
            table = os.path.join(cls.folder.name, wave_name + ".csv")
            result = run_calc(WORKED_EXAMPLE +
                              f"simulate model=ne555 gate={cls.GATE} csv={table}\n"
                              f"envelope gate={cls.GATE} wav={wav} wave={wave_name} model=ne555\n")
            assert result.returncode == 0 and result.stderr == "", result.stderr
            with open(table, newline="") as file:
                rows = list(csv.reader(file))[1:]
            curves = [[float(row[i]) for row in rows] for i in (0, 3, 4)]
            line = json.loads(result.stdout.splitlines()[-1])["envelope"]
            assert line["model"] == "ne555"
            cls.made[wave_name] = (read_wav(wav)[1], curves, line["threshold"])

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_loudness_follows_the_simulated_circuit_within_3_percent_of_full_scale(self):
        for wave_name, (samples, (times, at_min, at_max), threshold) in self.made.items():
            length = len(samples) // 2
            self.assertEqual(length, round(times[-1] * RATE))
            worst = loudness_stray(samples, [(0, at_min), (length, at_max)], times, length,
                                   threshold, wave_name)
            with self.subTest(wave=wave_name):
                self.assertLess(worst, 0.03)

    def test_the_attack_is_the_real_555s_not_the_formulas(self):
        # The formulas' attack at the minimum ends at 0.1 s; the bipolar
        # 555's at 0.14 s: at 0.1 s the note is still well below full gain.
        samples, _, _ = self.made["square"]
        at = int(0.1 * RATE)
        heard = max(abs(s) for s in samples[at - 200:at]) / FULL_SCALE / LEVEL
        self.assertLess(heard, 0.9)

    def test_the_key_is_let_go_at_the_end_of_the_gate_to_the_sample(self):
        samples, _, _ = self.made["square"]
        release_meets_the_gate(self, samples, [0, len(samples) // 2], self.GATE)


class ClickFreeRelease(unittest.TestCase):
    """A key let go in the middle of the attack (the worked example's
    shortest attack is 0.1 s): no sample jumps further than the sine itself
    does at its steepest, with the formulas or with a real 555, through the
    release, the amplifier's shutting and the change of note."""

    def test_a_note_let_go_mid_attack_does_not_click(self):
        steepest = 2 * math.pi * 220 / RATE * LEVEL * FULL_SCALE
        with tempfile.TemporaryDirectory() as folder:
            for model in ("", " model=ne555", " model=cmos"):
                wav = os.path.join(folder, "note.wav")
                result = run_calc(WORKED_EXAMPLE + f"envelope gate=0.05 wave=sine wav={wav}{model}\n")
                self.assertEqual(result.returncode, 0, result.stderr)
                samples = read_wav(wav)[1]
                with self.subTest(model=model):
                    self.assertLess(largest_step(samples), steepest * 1.01)
                    if model:  # shut by the amplifier, off D3's drop
                        self.assertLess(abs(samples[len(samples) // 2 - 1]), 2)
                        self.assertLess(abs(samples[-1]), 2)


class PotsTravel(unittest.TestCase):
    """pots=PCT: one note, with the potentiometers as the dialog's slider sets
    them; its ends are the two notes of the default file, sample for sample."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.made = {}
        for pots in ("", "0", "50", "100"):
            wav = os.path.join(cls.folder.name, f"pots{pots}.wav")
            table = os.path.join(cls.folder.name, f"pots{pots}.csv")
            argument = f" pots={pots}" if pots else ""
            result = run_calc(WORKED_EXAMPLE +
                              f"envelope gate=1 wave=square csv={table} wav={wav}{argument}\n")
            assert result.returncode == 0 and result.stderr == "", result.stderr
            line = json.loads(result.stdout.splitlines()[-1])["envelope"]
            cls.made[pots] = (read_wav(wav)[1], read_curves(table), line)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_the_ends_are_the_minimum_and_the_maximum_notes(self):
        both = self.made[""][0]
        half = len(both) // 2
        self.assertEqual(self.made["0"][0], both[:half])
        self.assertEqual(self.made["100"][0], both[half:])
        self.assertEqual(self.made["50"][2]["pots"], 50)

    def test_half_way_sustains_half_way_between_the_two_levels(self):
        samples, (times, at_min, at_max), line = self.made["50"]
        # The last 50 ms before the gate: the sustain, settled.
        held = samples[int(0.95 * RATE):RATE]
        heard = math.sqrt(sum(s * s for s in held) / len(held)) / FULL_SCALE
        sustain = (interpolate(times, at_min, 0.99) + interpolate(times, at_max, 0.99)) / 2
        self.assertAlmostEqual(heard, LEVEL * sustain / line["threshold"], delta=0.01)


class BadRequests(unittest.TestCase):
    CASES = [  # (arguments, what the error says)
        ("wave=zig", "\"wave=zig\" is not a wave: saw, square, triangle or sine"),
        ("note=H3", "\"note=H3\" is not a note from A0 to C8"),
        ("note=C9", "\"note=C9\" is not a note from A0 to C8"),
        ("note=G#0", "\"note=G#0\" is not a note from A0 to C8"),
        ("note=A", "\"note=A\" is not a note from A0 to C8"),
        ("gate=3600", "the note would last over 600 s"),
        ("pots=101", "\"pots=101\" is not a travel of the potentiometers from 0 to 100 %"),
        ("pots=-5", "\"pots=-5\" is not a travel of the potentiometers from 0 to 100 %"),
        ("pots=half", "\"pots=half\" is not a travel of the potentiometers from 0 to 100 %"),
        ("model=lm555", "\"model=lm555\" is not a 555 model: ideal ne555 cmos"),
    ]

    def test_bad_arguments_are_refused_and_no_file_is_written(self):
        with tempfile.TemporaryDirectory() as folder:
            wav = os.path.join(folder, "note.wav")
            for arguments, message in self.CASES:
                with self.subTest(arguments=arguments):
                    result = run_calc(WORKED_EXAMPLE + f"envelope wav={wav} {arguments}\n")
                    self.assertEqual(result.returncode, 2)
                    self.assertIn(message, result.stderr)
                    self.assertEqual(os.listdir(folder), [])

    def test_the_notes_options_want_a_note_to_shape(self):
        for arguments in ("pots=50", "model=cmos"):
            with self.subTest(arguments=arguments):
                result = run_calc(WORKED_EXAMPLE + f"envelope {arguments}\n")
                self.assertEqual(result.returncode, 2)
                self.assertIn(f"{arguments.split('=')[0]}= shapes the note: give wav=FILE too",
                              result.stderr)

    def test_an_unwritable_file_leaves_the_old_one_whole(self):
        with tempfile.TemporaryDirectory() as folder:
            missing = os.path.join(folder, "nowhere", "note.wav")
            result = run_calc(WORKED_EXAMPLE + f"envelope wav={missing}\n")
            self.assertEqual(result.returncode, 2)
            self.assertIn(f"cannot write {missing}", result.stderr)
            self.assertEqual(os.listdir(folder), [])
            # A folder where the file should go: the folder stays as it was.
            taken = os.path.join(folder, "taken.wav")
            os.mkdir(taken)
            result = run_calc(WORKED_EXAMPLE + f"envelope wav={taken}\n")
            self.assertEqual(result.returncode, 2)
            self.assertEqual((os.listdir(folder), os.listdir(taken)), (["taken.wav"], []))


if __name__ == "__main__":
    CALC = sys.argv.pop(1)
    unittest.main(verbosity=2)
