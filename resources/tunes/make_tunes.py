#!/usr/bin/env python3
"""Composes the calculator's two background tunes and writes them as modules.

    main.mod   - resource 138, a 4-channel ProTracker module ("M.K."), cheerful
                 chiptune in C major that plays behind the main dialog.
    level2.it  - resource 2210, an Impulse Tracker module (compatible with 2.00),
                 a D-minor boss theme that plays while "Niveau 2 !" is open.

Each plays an intro once and then loops back past it, about a minute and a
half a loop; both are mixed to the same loudness (near -14 LUFS), with
headroom below full scale and no DC in any sample that loops.

Every sound is synthesised here (single-cycle waves for the tonal instruments,
sine sweeps and noise with envelopes for the drums), the noise comes from a
seeded generator, and nothing depends on the clock or the machine, so running
this script again gives the same bytes:

    python3 resources/tunes/make_tunes.py [output-directory]

The output directory defaults to the folder of this script.
"""

import math
import os
import struct
import sys

# ---------------------------------------------------------------------------
# Notes and the little step language the tunes are written in
# ---------------------------------------------------------------------------

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
STEPS_PER_BAR = 16
ROWS_PER_PATTERN = 64


def pitch(name):
    """'C4' -> 60 (middle C), 'F#3' -> 54, 'Bb2' -> 46."""
    semitone = NOTE_NAMES[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semitone += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semitone -= 1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + semitone


HOLD = "-"  # the previous note keeps sounding
REST = "."  # nothing happens on this step
OFF = "^"  # the previous note stops


def steps(text):
    """Splits one bar (or several) written as space-separated step tokens."""
    tokens = text.split()
    if len(tokens) % STEPS_PER_BAR:
        raise ValueError("a bar has %d steps: %r" % (STEPS_PER_BAR, text))
    return tokens


SLIDE = "~"  # before a note: glide into it from the note before


def echo_of(bars, delay):
    """The same line, `delay` steps later, its glides struck as plain notes;
    what falls past the pattern's end is dropped, and so is every echo note
    a semitone from what the line itself sounds meanwhile: the two would
    beat against each other."""
    tokens = [t.lstrip(SLIDE) for t in steps(bars)]
    echo = [REST] * delay + tokens[:-delay]
    heard, echoed = sounding(steps(bars)), None
    for step, token in enumerate(echo):
        if token == OFF:
            echoed = None
        elif token not in (HOLD, REST):
            echoed = pitch(token)
        if echoed is not None and heard[step] is not None and rubs(echoed, heard[step]):
            echo[step], echoed = OFF, None
    return " ".join(echo)


def sounding(tokens):
    """The pitch a line sounds on each step (None where it is silent): a note
    rings until it is stopped or the next one; a glide counts as its goal."""
    out, current = [], None
    for token in tokens:
        if token == OFF:
            current = None
        elif token not in (HOLD, REST):
            current = pitch(token.lstrip(SLIDE))
        out.append(current)
    return out


def rubs(a, b):
    """Pitch classes a semitone apart (a semitone, a major seventh, a minor
    ninth): they beat against each other whatever the octaves."""
    return abs(a - b) % 12 in (1, 11)


# ---------------------------------------------------------------------------
# Sound synthesis (signed 8-bit samples)
# ---------------------------------------------------------------------------


class Noise:
    """Seeded linear congruential generator: the same hiss on every run."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.state >> 8) / float(1 << 22) - 1.0


def to_int8(values, peak=1.0):
    """Scales values so that `peak` maps to 127 and rounds them to bytes."""
    out = bytearray()
    for v in values:
        n = int(round(v / peak * 127.0))
        out.append(max(-128, min(127, n)) & 0xFF)
    return bytes(out)


def harmonic_cycle(length, amplitudes, phases=None):
    """One period made of the given harmonics (1 = fundamental)."""
    phases = phases or [0.0] * len(amplitudes)
    values = []
    for i in range(length):
        x = 2.0 * math.pi * i / length
        values.append(sum(a * math.sin(k * x + p)
                          for k, (a, p) in enumerate(zip(amplitudes, phases), 1)))
    return to_int8(values, max(abs(v) for v in values))


def pulse_cycle(length, duty, level=0.85):
    """A pulse without DC: the narrow part swings further than the wide part
    so that the cycle averages to zero, as it would through a capacitor.
    An uneven pulse with equal swings would shift the whole mix and thump
    each time a note starts or stops."""
    high = int(round(length * duty))
    low = length - high
    # Whole-number levels whose sum over the cycle is exactly zero.
    common = math.gcd(high, low)
    unit = int(round(level * 127)) // (max(high, low) // common)
    up, down = unit * low // common, unit * high // common
    return bytes([(up if i < high else -down) & 0xFF for i in range(length)])


def saw_cycle(length, harmonics):
    return harmonic_cycle(length, [1.0 / k for k in range(1, harmonics + 1)])


def soft_square_cycle(length, harmonics):
    return harmonic_cycle(length, [1.0 / k if k % 2 else 0.0
                                   for k in range(1, harmonics + 1)])


def high_pass(values, rate, hz=30.0):
    """One-pole high-pass: takes out the offset a decaying click or body
    leaves, which would otherwise push the whole mix off centre."""
    k = math.exp(-2.0 * math.pi * hz / rate)
    out, last_in, last_out = [], 0.0, 0.0
    for v in values:
        last_out = k * (last_out + v - last_in)
        last_in = v
        out.append(last_out)
    return out


def kick(rate, seconds=0.32, start_hz=160.0, end_hz=42.0):
    """Sine whose pitch falls quickly, with a short click on top."""
    values, phase = [], 0.0
    for i in range(int(rate * seconds)):
        t = i / rate
        hz = end_hz + (start_hz - end_hz) * math.exp(-t * 28.0)
        phase += 2.0 * math.pi * hz / rate
        body = math.sin(phase) * math.exp(-t * 7.5)
        click = math.exp(-t * 400.0) * 0.35
        values.append(body + click)
    values[0] = 0.0
    values = high_pass(values, rate)
    return to_int8(values, max(abs(v) for v in values))


def snare(rate, seed, seconds=0.2, tone_hz=185.0):
    """Noise burst over a short tonal body."""
    noise, values, last = Noise(seed), [], 0.0
    for i in range(int(rate * seconds)):
        t = i / rate
        n = noise.next()
        bright = n - 0.5 * last
        last = n
        hiss = bright * math.exp(-t * 17.0) * 0.75
        body = math.sin(2.0 * math.pi * tone_hz * t) * math.exp(-t * 30.0) * 0.6
        values.append(hiss + body)
    values[0] = 0.0
    values = high_pass(values, rate)
    return to_int8(values, max(abs(v) for v in values))


def hat(rate, seed, seconds=0.06, decay=70.0):
    """High-passed noise with a fast decay; a slower decay makes the open hat."""
    noise, values, last = Noise(seed), [], 0.0
    for i in range(int(rate * seconds)):
        t = i / rate
        n = noise.next()
        values.append((n - last) * 0.5 * math.exp(-t * decay))
        last = n
    values[0] = 0.0
    return to_int8(values, 0.9)


def pluck(cycle, periods, decay_per_period):
    """A looped wave played a fixed number of periods, dying away."""
    values = []
    for p in range(periods):
        gain = decay_per_period ** p
        for b in cycle:
            values.append((b - 256 if b > 127 else b) * gain)
    values[0] = 0.0
    return to_int8(values, 127.0)


# ---------------------------------------------------------------------------
# ProTracker module
# ---------------------------------------------------------------------------

# Amiga periods of C-1 .. B-3 (finetune 0).
MOD_PERIODS = [
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
]
# A sample played at period p advances 3546895 / p bytes a second (PAL
# Paula); a 16-byte cycle at C-1 (period 856) therefore sounds C4 (~259 Hz),
# and a 64-byte cycle at C-1 sounds C2.
MOD_CYCLE_LOWEST_PITCH = {16: pitch("C4"), 64: pitch("C2")}
MOD_DRUM_PERIOD = 214  # C-3: drums were synthesised at the rate this plays
MOD_DRUM_RATE = 3546895.0 / MOD_DRUM_PERIOD


class ModSample:
    def __init__(self, name, data, volume, loop=None, finetune=0):
        if len(data) % 2:
            data += b"\0"
        self.name, self.data, self.volume, self.loop = name, data, volume, loop
        self.finetune = finetune


class ModCell:
    __slots__ = ("sample", "period", "effect", "param")

    def __init__(self):
        self.sample = self.period = self.effect = self.param = 0

    def pack(self):
        return bytes([
            (self.sample & 0xF0) | (self.period >> 8),
            self.period & 0xFF,
            ((self.sample & 0x0F) << 4) | self.effect,
            self.param,
        ])


def new_mod_pattern():
    return [[ModCell() for _ in range(4)] for _ in range(ROWS_PER_PATTERN)]


def write_mod(title, samples, patterns, order):
    if len(samples) > 31 or len(order) > 128:
        raise ValueError("too many samples or orders for a module")
    out = bytearray(title.encode("ascii").ljust(20, b"\0")[:20])
    for index in range(31):
        if index < len(samples):
            s = samples[index]
            loop_start, loop_length = (0, 1) if s.loop is None else s.loop
            out += s.name.encode("ascii").ljust(22, b"\0")[:22]
            out += struct.pack(">HBBHH", len(s.data) // 2, s.finetune & 15,
                               s.volume,
                               loop_start // 2,
                               loop_length // 2 if s.loop else 1)
        else:
            out += bytes(22) + struct.pack(">HBBHH", 0, 0, 0, 0, 1)
    out += bytes([len(order), 127])
    out += bytes(order) + bytes(128 - len(order))
    out += b"M.K."
    for pattern in patterns:
        for row in pattern:
            for cell in row:
                out += cell.pack()
    for s in samples:
        out += s.data
    return bytes(out)


# ---------------------------------------------------------------------------
# "555 en folie !" - the main tune (ProTracker)
# ---------------------------------------------------------------------------

(M_LEAD, M_BASS, M_KICK, M_SNARE, M_HAT, M_PLUCK, M_OPENHAT, M_SQUARE,
 M_THIN) = range(1, 10)

# One step of finetune (+1/8 semitone) brings the cycles, a little flat at
# the PAL rate, close to concert pitch.
MOD_FINETUNE = 1


def main_samples():
    return [
        ModSample("carre qui chante", pulse_cycle(16, 0.25), 44, (0, 16),
                  MOD_FINETUNE),
        ModSample("basse du 555", saw_cycle(64, 14), 36, (0, 64),
                  MOD_FINETUNE),
        ModSample("grosse caisse", kick(MOD_DRUM_RATE, 0.3, 170.0, 52.0), 64),
        ModSample("caisse claire", snare(MOD_DRUM_RATE, 555, 0.26), 50),
        ModSample("charleston", hat(MOD_DRUM_RATE, 1337), 30),
        ModSample("arpege farceur", pluck(pulse_cycle(16, 0.5), 240, 0.985),
                  34, None, MOD_FINETUNE),
        ModSample("charleston ouvert", hat(MOD_DRUM_RATE, 42, 0.2, 14.0), 26),
        ModSample("carre plein", pulse_cycle(16, 0.5, 0.7), 40, (0, 16),
                  MOD_FINETUNE),
        ModSample("carre fin", pulse_cycle(16, 0.125), 50, (0, 16),
                  MOD_FINETUNE),
        ModSample("musique : Pellumo", b"", 0),
        ModSample("100% synthese maison", b"", 0),
        ModSample("R = T / (C x 1.1)", b"", 0),
        ModSample("Votez Quorvane !!!", b"", 0),
    ]


def mod_period(sample_cycle, note_name):
    index = pitch(note_name) - MOD_CYCLE_LOWEST_PITCH[sample_cycle]
    if not 0 <= index < len(MOD_PERIODS):
        raise ValueError("%s is outside the module's three octaves" % note_name)
    return MOD_PERIODS[index]


MOD_GLIDE_SPEED = 0x10  # period units a tick: a fourth in about one step

# A singer's vibrato, 5 to 7 cycles a second and about a fifth of a
# semitone either way, once the note has been heard plain for three steps.
# ProTracker's vibrato takes `speed` of its 64 steps a cycle on every tick
# but a row's first: 9 x 4 ticks x 10 rows a second / 64 = 5.6 Hz. Its depth
# swings the period by about twice its value, so a high note (short period)
# needs less of it than a low one for the same width in cents.
MOD_VIBRATO_SPEED = 9
MOD_VIBRATO_DELAY = 3  # steps held plain
MOD_VIBRATO_CENTS = 22


def mod_vibrato(period):
    def cents(depth):
        return 1200.0 * math.log2((period + 2.0 * depth) / period)
    depth = min(range(1, 16), key=lambda d: abs(cents(d) - MOD_VIBRATO_CENTS))
    return MOD_VIBRATO_SPEED << 4 | depth


def mod_melody(pattern, channel, sample, cycle, bars):
    """A held line: each note decays a little, then gets vibrato; a note
    written ~E6 glides into its pitch instead of being struck again."""
    held, gliding, period = 0, False, 0
    for row, token in enumerate(steps(bars)):
        cell = pattern[row][channel]
        if token == HOLD:
            held += 1
            if gliding and held <= 2:
                cell.effect, cell.param = 0x3, 0x00  # the glide goes on
            elif held < MOD_VIBRATO_DELAY:
                cell.effect, cell.param = 0xA, 0x01
            else:
                cell.effect, cell.param = 0x4, mod_vibrato(period)
        elif token == OFF:
            cell.effect, cell.param = 0xC, 0
            held, gliding = 0, False
        elif token.startswith(SLIDE):
            cell.period = period = mod_period(cycle, token[1:])
            cell.effect, cell.param = 0x3, MOD_GLIDE_SPEED
            held, gliding = 0, True
        elif token != REST:
            cell.sample, cell.period = sample, mod_period(cycle, token)
            period = cell.period
            held, gliding = 0, False


def mod_echo(pattern, channel, sample, cycle, bars, delay, volume):
    """The lead again, `delay` steps later and quieter, on a channel the
    chords leave free: it answers the tune in its held notes and rests."""
    for row, token in enumerate(steps(echo_of(bars, delay))):
        cell = pattern[row][channel]
        if token == OFF:
            cell.effect, cell.param = 0xC, 0
        elif token not in (HOLD, REST):
            cell.sample = sample
            cell.period = mod_period(cycle, token)
            cell.effect, cell.param = 0xC, volume


def mod_bass(pattern, channel, bars):
    """Bass notes; a stop cuts the note half-way through its step."""
    for row, token in enumerate(steps(bars)):
        cell = pattern[row][channel]
        if token == OFF:
            cell.effect, cell.param = 0xE, 0xC3
        elif token not in (HOLD, REST):
            cell.sample, cell.period = M_BASS, mod_period(64, token)


ARPEGGIO = {"maj": 0x47, "min": 0x37}


def mod_arpeggio(pattern, channel, chords, rhythm):
    """Plucked chord: the root is struck on the rhythm, the effect spins it."""
    for bar, chord in enumerate(chords):
        root, quality = chord.split(":")
        for step in range(STEPS_PER_BAR):
            cell = pattern[bar * STEPS_PER_BAR + step][channel]
            if rhythm[step] == "x":
                cell.sample, cell.period = M_PLUCK, mod_period(16, root)
            cell.effect, cell.param = 0x0, ARPEGGIO[quality]


MOD_DRUMS = {"k": (M_KICK, 50), "K": (M_KICK, 64), "s": (M_SNARE, 40),
             "S": (M_SNARE, 58), "h": (M_HAT, 34), "H": (M_HAT, 48),
             "o": (M_OPENHAT, 36)}


def drum_steps(bars):
    """Drum lines are one character a step, spaced in beats for reading."""
    hits = bars.replace(" ", "")
    if len(hits) != ROWS_PER_PATTERN:
        raise ValueError("a drum line covers one pattern: %r" % bars)
    return hits


def mod_drums(pattern, channel, bars):
    for row, token in enumerate(drum_steps(bars)):
        if token in MOD_DRUMS:
            sample, volume = MOD_DRUMS[token]
            cell = pattern[row][channel]
            cell.sample, cell.period = sample, MOD_DRUM_PERIOD
            cell.effect, cell.param = 0xC, volume


# Amiga channels sound left, right, right, left: the drums on the left face
# the bass on the right. The tune and the chords share the other two and
# trade sides from section to section, so that over a loop neither the
# chords' body nor the tune's edge leans to one ear; where the echo takes
# the chords' place it answers the tune from the other side.
CH_DRUMS, CH_RIGHT, CH_BASS, CH_LEFT = range(4)

# The kit shares one channel, so the hats keep to the off-beats: the kick and
# the snare ring for a whole eighth before anything cuts them.
BEAT = "K.h. S.h. K.h. S.h. " "K.h. S.h. K.hK .hS. " * 2
BEAT_FILL = "K.h. S.h. K.h. S.h. K.h. S.hK .Kh. S.o. K.h. S.h. K.h. S.h. K.h. S.h. S.SS SSSS"
BEAT_INTRO = "K.h. K.h. K.h. K.o. " * 3 + "K.h. K.h. S.S. SSSS"
BEAT_BREAK = "K..K ..S. .KK. S..o " * 3 + "K..K ..S. S.SS SSSS"

BASS_BOUNCE = "{0} ^ {1} ^ {0} ^ {1} ^ {0} ^ {1} ^ {0} ^ {1} ^"
BASS_WALK = "{0} - - {1} ^ {0} - ^ {0} ^ {1} ^ {2} ^ {1} ^"


def octave_up(name):
    return name[:-1] + str(int(name[-1]) + 1)


def bounce(*roots):
    return " ".join(BASS_BOUNCE.format(r, octave_up(r)) for r in roots)


def walk(*chords):
    return " ".join(BASS_WALK.format(r, octave_up(r), fifth)
                    for r, fifth in chords)


VERSE = ["C4:maj", "A4:min", "F4:maj", "G4:maj"]
CHORUS = ["F4:maj", "G4:maj", "E4:min", "A4:min"]
CHORUS_END = ["F4:maj", "G4:maj", "C4:maj", "G4:maj"]
BRIDGE = ["C4:min", "Ab4:maj", "Eb4:maj", "Bb4:maj"]  # the parallel minor
BRIDGE_END = ["F4:min", "Ab4:maj", "G4:maj", "G4:maj"]
BRIDGE_AGAIN = ["Ab4:maj", "Bb4:maj", "G4:min", "C4:min"]
BRIDGE_AGAIN_END = ["F4:min", "Bb4:maj", "Eb4:maj", "G4:maj"]
BREAK = ["Ab4:maj", "Bb4:maj", "G4:maj", "G4:maj"]

# On every beat the tune sounds a note of the chord or a tone beside one,
# never a semitone from any: the passing notes fall between the beats.
MELODY_VERSE = (
    "E5 - - E5 - - G5 - ~C6 - - - A5 - G5 - "
    "A5 - - A5 - - C6 - ~E6 - - - D6 - C6 - "
    "A5 - - A5 - - C6 - ~F6 - - - D6 - C6 - "
    "D6 - - - B5 - - - G5 - A5 - B5 - D6 ^ ")
MELODY_VERSE_END = (
    "E5 - - E5 - - G5 - ~C6 - - - A5 - G5 - "
    "A5 - - A5 - - C6 - ~E6 - - - G6 - E6 - "
    "F6 - - D6 - - C6 - ~A5 - - - C6 - F6 - "
    "G6 - - - - - - - ^ . G5 A5 B5 - D6 ^ ")
# Into the bridge: the pick-up spells out the minor that follows.
MELODY_VERSE_TO_MINOR = (
    "G5 - - E5 - - G5 - C6 - - - D6 - E6 - "
    "C6 - - - - - A5 - ~E6 - - - - - D6 - "
    "C6 - - A5 - - F5 - ~A5 - - - C6 - F6 - "
    "G6 - - - - - - - ^ . Eb5 F5 G5 - B5 ^ ")
MELODY_CHORUS = (
    "C6 - A5 - F5 - A5 - ~C6 - - - D6 - C6 - "
    "B5 - G5 - D5 - G5 - ~B5 - - - D6 - B5 - "
    "G5 - E5 - B4 - E5 - ~G5 - - - A5 - G5 - "
    "E5 - - - - - - - A5 - - - C6 - B5 ^ ")
MELODY_CHORUS_END = (
    "A5 - C6 - F6 - E6 - ~C6 - - - A5 - C6 - "
    "D6 - B5 - G5 - B5 - ~D6 - - - G6 - F6 - "
    "E6 - - - - - - - C6 - - - G5 - E5 - "
    "D5 - - - G5 - - - B5 - - - D6 - - ^ ")
MELODY_BRIDGE = (
    "C6 - - - - - Bb5 - ~Eb6 - - - C6 - Bb5 - "
    "C6 - - - - - Ab5 - ~C6 - - - Eb6 - C6 - "
    "Bb5 - - - G5 - - - ~Eb6 - - - - - D6 - "
    "D6 - - - - - - - F5 - G5 - Bb5 - D6 ^ ")
MELODY_BRIDGE_END = (
    "C6 - - - - - Ab5 - ~F6 - - - Eb6 - C6 - "
    "Eb6 - - - - - C6 - ~Ab5 - - - C6 - Eb6 - "
    "D6 - - - - - B5 - ~G5 - - - B5 - D6 - "
    "F6 - - - - - - - ~G6 - - - - - - ^ ")
# The bridge comes back as a variation: new chords, the tune pushed off the
# beat in threes, and the full square instead of the thin pulse.
MELODY_BRIDGE_AGAIN = (
    "Ab5 - - C6 - - Eb6 - - - F6 - Eb6 - C6 - "
    "D6 - - F6 - - D6 - Bb5 - - - C6 - D6 - "
    "G6 - - F6 - - D6 - - - Bb5 - C6 - D6 - "
    "Eb6 - - - - - - - C6 - - - ^ . G5 - ")
MELODY_BRIDGE_AGAIN_END = (
    "Ab5 - - C6 - - F6 - - - Eb6 - C6 - Ab5 - "
    "Bb5 - - D6 - - F6 - - - Ab6 - F6 - D6 - "
    "G6 - - - Eb6 - - - Bb5 - - - G5 - Bb5 - "
    "B5 - - - D6 - - - F6 - - - ^ . . . ")
# Short stabs over the drum break, a tone's lift each bar, then the
# dominant held until the solo brings the tune home.
MELODY_BREAK = (
    "Ab5 ^ Ab5 ^ C6 ^ Eb6 - ^ . Eb6 ^ C6 - ^ . "
    "Bb5 ^ Bb5 ^ D6 ^ F6 - ^ . F6 ^ D6 - ^ . "
    "G5 ^ B5 ^ D6 ^ G6 - - - F6 - D6 - B5 ^ "
    "G5 - - - - - - - ^ . . . . . . . ")
MELODY_SOLO = (
    "G6 - E6 - C6 - E6 - ~G6 - - - A6 - G6 - "
    "E6 - C6 - A5 - C6 - ~E6 - - - D6 - C6 - "
    "A5 - C6 - F6 - A6 - ~G6 - - - F6 - E6 - "
    "D6 - - - B5 - G5 - D6 - - - ^ . . . ")
# Before the tune starts again the lead only spells out the chords, and
# stops: nothing it plays rings on into the verse.
MELODY_SPELLED = (
    "C5 - E5 - G5 - C6 - - - - - ^ . . . "
    "A4 - C5 - E5 - A5 - - - - - ^ . . . "
    "F4 - A4 - C5 - F5 - - - - - ^ . . . "
    "G4 - B4 - D5 - G5 - - - A5 - B5 ^ . . ")

# How the plucked chords are struck: in threes against the beat in the
# verses, on the eighths in the choruses, on the beats in the bridge.
TRESILLO = "x..x..x.x..x..x."
EIGHTHS = "x.x.x.x.x.x.x.x."
BEATS = "x...x...x...x..."
ECHO = None  # the echo of the tune instead of the chords

# Pulse widths: a quarter in the verses, a full square in the choruses, an
# eighth (thin and nasal) in the bridge.
MAIN_SECTIONS = {
    # name: (lead, lead sample, bass, drums, chords, how the chords are struck)
    "intro": (None, None, bounce("C2", "A2", "F2", "G2"), BEAT_INTRO, VERSE, TRESILLO),
    "verse": (MELODY_VERSE, M_LEAD, bounce("C2", "A2", "F2", "G2"), BEAT, VERSE, TRESILLO),
    "verse end": (MELODY_VERSE_END, M_LEAD, bounce("C2", "A2", "F2", "G2"), BEAT_FILL, VERSE,
                  TRESILLO),
    "verse to minor": (MELODY_VERSE_TO_MINOR, M_LEAD, bounce("C2", "A2", "F2", "G2"), BEAT_FILL,
                       VERSE, ECHO),
    "chorus": (MELODY_CHORUS, M_SQUARE,
               walk(("F2", "C3"), ("G2", "D3"), ("E2", "B2"), ("A2", "E3")), BEAT, CHORUS, EIGHTHS),
    "chorus end": (MELODY_CHORUS_END, M_SQUARE,
                   walk(("F2", "C3"), ("G2", "D3"), ("C2", "G2"), ("G2", "D3")), BEAT_FILL,
                   CHORUS_END, EIGHTHS),
    "bridge": (MELODY_BRIDGE, M_THIN, bounce("C2", "Ab2", "Eb2", "Bb2"), BEAT, BRIDGE, BEATS),
    "bridge end": (MELODY_BRIDGE_END, M_THIN, bounce("F2", "Ab2", "G2", "G2"), BEAT_FILL,
                   BRIDGE_END, BEATS),
    "bridge again": (MELODY_BRIDGE_AGAIN, M_SQUARE,
                     walk(("Ab2", "Eb3"), ("Bb2", "F3"), ("G2", "D3"), ("C2", "G2")), BEAT,
                     BRIDGE_AGAIN, TRESILLO),
    "bridge again end": (MELODY_BRIDGE_AGAIN_END, M_SQUARE,
                         walk(("F2", "C3"), ("Bb2", "F3"), ("Eb2", "Bb2"), ("G2", "D3")),
                         BEAT_FILL, BRIDGE_AGAIN_END, EIGHTHS),
    "break": (MELODY_BREAK, M_SQUARE, bounce("Ab2", "Bb2", "G2", "G2"), BEAT_BREAK, BREAK, BEATS),
    "solo": (MELODY_SOLO, M_SQUARE, bounce("C2", "A2", "F2", "G2"), BEAT, VERSE, ECHO),
    "spelled": (MELODY_SPELLED, M_LEAD, bounce("C2", "A2", "F2", "G2"), BEAT_INTRO, VERSE,
                TRESILLO),
}

# The tune sings from the left in the choruses, the bridge and the break,
# from the right everywhere else: about half the loop each. The chords that
# then sound on the right, beside the bass, go up an octave out of its way.
MAIN_TUNE_ON_THE_LEFT = {"chorus", "chorus end", "bridge", "bridge end", "break"}


def main_sides(name):
    """The channels of the tune and of the chords (or the echo) in a section."""
    if name in MAIN_TUNE_ON_THE_LEFT:
        return CH_LEFT, CH_RIGHT
    return CH_RIGHT, CH_LEFT


# The intro plays once; the order list then loops back to the first verse.
MAIN_FORM = ["intro",
             "verse", "verse end", "chorus", "chorus end",
             "verse", "verse to minor", "bridge", "bridge end",
             "bridge again", "bridge again end", "break", "solo",
             "chorus", "chorus end", "spelled"]
MAIN_LOOP_START = 1
# Five ticks a row at ProTracker's own 125 BPM tick rate: 150 beats a minute,
# sixteen rows a bar. Leaving the tick rate alone keeps the first tick as long
# as every other one (a tempo command only takes hold after it).
MAIN_SPEED = 5


def main_patterns():
    names = list(dict.fromkeys(MAIN_FORM))
    patterns = []
    for name in names:
        lead, sample, bass, drums, chords, strikes = MAIN_SECTIONS[name]
        tune_channel, chord_channel = main_sides(name)
        pattern = new_mod_pattern()
        if lead:
            mod_melody(pattern, tune_channel, sample, 16, lead)
        mod_bass(pattern, CH_BASS, bass)
        mod_drums(pattern, CH_DRUMS, drums)
        if strikes is ECHO:
            mod_echo(pattern, chord_channel, sample, 16, lead, 3, 14)
        else:
            if chord_channel == CH_RIGHT:
                chords = [octave_up(root) + ":" + quality
                          for root, quality in (c.split(":") for c in chords)]
            mod_arpeggio(pattern, chord_channel, chords, strikes)
        patterns.append(pattern)
    # The speed is set where the tune starts and again where the loop comes
    # back, so that playing from there stands on its own.
    for name in (MAIN_FORM[0], MAIN_FORM[MAIN_LOOP_START]):
        cell = patterns[names.index(name)][0][main_sides(name)[0]]
        assert cell.effect == 0, "the lead's first step is a plain note or nothing"
        cell.effect, cell.param = 0xF, MAIN_SPEED
    # The last row jumps back past the intro.
    last = patterns[names.index(MAIN_FORM[-1])][ROWS_PER_PATTERN - 1]
    last = last[main_sides(MAIN_FORM[-1])[0]]
    last.effect, last.param = 0xB, MAIN_LOOP_START
    return patterns, [names.index(name) for name in MAIN_FORM]


def make_main_mod():
    patterns, order = main_patterns()
    return write_mod("555 en folie !", main_samples(), patterns, order)


# ---------------------------------------------------------------------------
# Impulse Tracker module
# ---------------------------------------------------------------------------

C5 = pitch("C4")  # Impulse Tracker calls middle C "C-5", note number 60
IT_NOTE_OFF = 255


class ItSample:
    def __init__(self, name, data, c5speed, volume=64, loop=None):
        self.name, self.data, self.c5speed = name, data, c5speed
        self.volume, self.loop = volume, loop


class Envelope:
    """Volume envelope: nodes of (tick, level 0..64), an optional sustain node."""

    def __init__(self, nodes, sustain=None):
        self.nodes, self.sustain = nodes, sustain

    def pack(self):
        flags = 1 | (4 if self.sustain is not None else 0)
        sustain = self.sustain or 0
        out = bytearray([flags, len(self.nodes), 0, 0, sustain, sustain])
        for tick, level in self.nodes:
            out += struct.pack("<bH", level, tick)
        out += bytes(3 * (25 - len(self.nodes)))
        out += b"\0"
        return bytes(out)


def no_envelope():
    return bytes(82)


class ItInstrument:
    def __init__(self, name, sample, envelope=None, fadeout=0, nna=0,
                 volume=128, cutoff=None):
        self.name, self.sample, self.envelope = name, sample, envelope
        self.fadeout, self.nna, self.volume = fadeout, nna, volume
        self.cutoff = cutoff

    def pack(self):
        out = bytearray(b"IMPI")
        out += bytes(12) + b"\0"
        out += bytes([self.nna, 0, 0])
        out += struct.pack("<H", self.fadeout)
        out += bytes([0, 60, self.volume, 32 | 128, 0, 0])
        out += struct.pack("<HBB", 0x0214, 0, 0)
        out += self.name.encode("ascii").ljust(26, b"\0")[:26]
        cutoff = 0 if self.cutoff is None else 0x80 | self.cutoff
        out += bytes([cutoff, 0, 0, 0]) + struct.pack("<H", 0xFFFF)
        for note in range(120):
            out += bytes([note, self.sample])
        out += self.envelope.pack() if self.envelope else no_envelope()
        out += no_envelope()  # panning
        out += no_envelope()  # pitch
        out += bytes(4)
        assert len(out) == 554
        return bytes(out)


def it_sample_header(s, data_offset):
    flags = 1 | (16 if s.loop else 0)
    loop_start, loop_end = s.loop or (0, 0)
    out = bytearray(b"IMPS")
    out += bytes(12) + b"\0"
    out += bytes([64, flags, s.volume])
    out += s.name.encode("ascii").ljust(26, b"\0")[:26]
    out += bytes([1, 0])  # signed samples; no default pan
    out += struct.pack("<IIIIIII", len(s.data), loop_start, loop_end,
                       s.c5speed, 0, 0, data_offset)
    out += bytes(4)  # no auto-vibrato
    assert len(out) == 80
    return bytes(out)


IT_EFFECT = {letter: n for n, letter in enumerate("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1)}


class ItCell:
    __slots__ = ("note", "instrument", "volume", "effect", "param")

    def __init__(self):
        self.note = self.instrument = self.volume = self.effect = None
        self.param = 0


def pack_it_pattern(rows, channels):
    data = bytearray()
    for row in rows:
        for channel in range(channels):
            cell = row[channel]
            mask, fields = 0, bytearray()
            if cell.note is not None:
                mask |= 1
                fields.append(cell.note)
            if cell.instrument is not None:
                mask |= 2
                fields.append(cell.instrument)
            if cell.volume is not None:
                mask |= 4
                fields.append(cell.volume)
            if cell.effect is not None:
                mask |= 8
                fields += bytes([IT_EFFECT[cell.effect], cell.param])
            if mask:
                data += bytes([(channel + 1) | 0x80, mask]) + fields
        data.append(0)
    return struct.pack("<HH4x", len(data), len(rows)) + bytes(data)


def write_it(title, channels, pans, instruments, samples, patterns, order,
             speed, tempo, mixing_volume):
    orders = bytes(order) + b"\xff"
    header_size = 192 + len(orders) + 4 * (len(instruments) + len(samples)
                                            + len(patterns))
    header = bytearray(b"IMPM")
    header += title.encode("ascii").ljust(26, b"\0")[:26]
    header += bytes([4, 16])  # row highlights: beat, bar
    header += struct.pack("<HHHH", len(orders), len(instruments), len(samples),
                          len(patterns))
    header += struct.pack("<HH", 0x0214, 0x0200)  # made with / compatible with
    header += struct.pack("<HH", 1 | 4 | 8, 0)  # stereo, instruments, linear
    header += bytes([128, mixing_volume, speed, tempo, 128, 0])
    header += struct.pack("<HII", 0, 0, 0)
    header += bytes(pans) + bytes([32 | 128] * (64 - len(pans)))
    header += bytes([64] * 64)
    header += orders

    body = bytearray()
    offset = header_size
    instrument_offsets, sample_offsets, pattern_offsets = [], [], []
    for instrument in instruments:
        instrument_offsets.append(offset + len(body))
        body += instrument.pack()
    sample_header_at = offset + len(body)
    body += bytes(80 * len(samples))
    for pattern in patterns:
        pattern_offsets.append(offset + len(body))
        body += pack_it_pattern(pattern, channels)
    for index, s in enumerate(samples):
        data_offset = offset + len(body)
        body += s.data
        at = sample_header_at - offset + 80 * index
        body[at:at + 80] = it_sample_header(s, data_offset)
        sample_offsets.append(sample_header_at + 80 * index)
    for value in instrument_offsets + sample_offsets + pattern_offsets:
        header += struct.pack("<I", value)
    assert len(header) == header_size
    return bytes(header + body)


# ---------------------------------------------------------------------------
# "Le boss du 555" - the level-2 tune (Impulse Tracker)
# ---------------------------------------------------------------------------

IT_DRUM_RATE = 22050
IT_BELL_RATE = 22050
(L_BELL, L_BASS, L_PAD, L_KICK, L_SNARE, L_HAT, L_OPENHAT, L_HARP,
 L_LEAD) = range(1, 10)

# Channels, and where they sit in the stereo field (0 left .. 64 right). The
# bell shares the harp's channel: it rings on behind the harp's notes.
(C_LEAD, C_ECHO, C_HARP, C_BASS, C_PAD1, C_PAD2, C_PAD3,
 C_DRUMS, C_HATS) = range(9)
LEVEL2_PANS = [30, 44, 18, 32, 14, 32, 50, 32, 42]
LEVEL2_CHANNELS = len(LEVEL2_PANS)
LEVEL2_SPEED, LEVEL2_TEMPO = 6, 160  # sixteen rows a bar, 160 beats a minute


def cycle_rate(length):
    """C5 speed that makes a cycle of `length` bytes sound middle C at C-5."""
    return int(round(261.6255653 * length))


# A struck bell's partials: (ratio to the strike note, level, seconds to die
# to 1/e). The hum an octave down, a minor third, and the stretched upper
# partials of a real bell, none of them a whole multiple of the strike note.
BELL_PARTIALS = [(0.5, 0.35, 1.4), (1.0, 1.0, 1.0), (1.19, 0.45, 0.8),
                 (1.5, 0.25, 0.6), (2.0, 0.5, 0.55), (2.74, 0.3, 0.35),
                 (3.76, 0.18, 0.25), (5.4, 0.1, 0.15)]


def bell(rate, seconds=3.0, hz=261.6255653):
    """A one-shot bell at middle C: inharmonic partials, each with its own
    decay, the higher ones dying first."""
    count = int(rate * seconds)
    values = []
    for i in range(count):
        t = i / rate
        v = sum(level * math.exp(-t / decay) * math.sin(2.0 * math.pi * hz * ratio * t)
                for ratio, level, decay in BELL_PARTIALS)
        values.append(v * min(1.0, (count - i) / (0.05 * rate)))  # no click at the end
    return to_int8(values, max(abs(v) for v in values))


def level2_instruments():
    # No instrument runs through the player's resonant filter, which costs
    # more than all the rest of a voice's mixing: each wave is drawn with
    # the harmonics the filter would have left.
    bass = harmonic_cycle(64, [1.0, 0.8, 0.6, 0.45, 0.35, 0.25, 0.18, 0.12, 0.08])
    pad = harmonic_cycle(64, [1.0, 0.45, 0.25, 0.12, 0.06, 0.03],
                         [0.0, 0.9, 1.7, 0.4, 2.3, 1.1])
    # The lead is a full sawtooth, as bright as its 32 bytes allow: it cuts
    # through the pads with the presence (2 to 6 kHz) a singer has.
    lead = saw_cycle(32, 15)
    harp = pluck(soft_square_cycle(32, 9), 180, 0.982)
    samples = [
        ItSample("cloche de bronze", bell(IT_BELL_RATE), IT_BELL_RATE, 64),
        ItSample("basse des profondeurs", bass, cycle_rate(64), 64, (0, 64)),
        ItSample("nappe du donjon", pad, cycle_rate(64), 64, (0, 64)),
        ItSample("grosse caisse du boss", kick(IT_DRUM_RATE, 0.32, 150.0, 48.0),
                 IT_DRUM_RATE, 64),
        ItSample("claquement sinistre", snare(IT_DRUM_RATE, 2210, 0.24, 190.0),
                 IT_DRUM_RATE, 56),
        ItSample("charleston ferme", hat(IT_DRUM_RATE, 7, 0.05, 80.0),
                 IT_DRUM_RATE, 40),
        ItSample("charleston ouvert", hat(IT_DRUM_RATE, 99, 0.25, 13.0),
                 IT_DRUM_RATE, 34),
        ItSample("harpe mecanique", harp, cycle_rate(32), 64),
        ItSample("lame du boss", lead, cycle_rate(32), 64, (0, 32)),
    ]
    instruments = [
        # The bell rings on in the background when its channel plays on.
        ItInstrument("Cloche de bronze", L_BELL, fadeout=128, nna=1),
        ItInstrument("Basse des profondeurs", L_BASS,
                     Envelope([(0, 0), (1, 64), (6, 48), (20, 40), (23, 0)], sustain=3),
                     fadeout=512),
        ItInstrument("Nappe du donjon", L_PAD,
                     Envelope([(0, 0), (18, 56), (40, 48), (64, 0)], sustain=2),
                     fadeout=160, nna=2, volume=96),
        ItInstrument("Grosse caisse du boss", L_KICK),
        ItInstrument("Claquement sinistre", L_SNARE),
        ItInstrument("Charleston ferme", L_HAT),
        ItInstrument("Charleston ouvert", L_OPENHAT),
        ItInstrument("Harpe mecanique", L_HARP, volume=80),
        ItInstrument("Lame du boss", L_LEAD,
                     Envelope([(0, 0), (1, 64), (8, 46), (30, 40), (34, 0)], sustain=3),
                     fadeout=512, volume=128),
    ]
    return instruments, samples


def new_it_pattern():
    return [[ItCell() for _ in range(LEVEL2_CHANNELS)]
            for _ in range(ROWS_PER_PATTERN)]


IT_GLIDE = 0x10  # a semitone a tick

# A singer's vibrato, held off for the note's first three steps: Impulse
# Tracker's takes 4 x `speed` of its 256 steps a cycle on every tick, so at
# 64 ticks a second the speed is the rate in hertz. With linear slides each
# unit of depth is a sixteenth of a semitone, whatever the pitch: 25 cents
# either way below C6, 19 above, where the same width sounds wider.
IT_VIBRATO_DELAY = 3
IT_VIBRATO_SPEED = 6


def it_vibrato(note):
    return IT_VIBRATO_SPEED << 4 | (4 if note < pitch("C6") else 3)


def it_line(pattern, channel, instrument, bars, volume=None, vibrato=True,
            pans=None):
    """A line of notes. ~A5 glides into A5 from the note before; `pans`, if
    given, are set in turn on the notes struck (an echo that moves)."""
    held, gliding, struck, note = 0, False, 0, None
    for row, token in enumerate(steps(bars)):
        cell = pattern[row][channel]
        if token == HOLD:
            held += 1
            if gliding and held <= 2:
                cell.effect, cell.param = "G", IT_GLIDE
            elif vibrato and held == IT_VIBRATO_DELAY:
                cell.effect, cell.param = "H", it_vibrato(note)
            elif vibrato and held > IT_VIBRATO_DELAY:
                cell.effect, cell.param = "H", 0
        elif token == OFF:
            cell.note = IT_NOTE_OFF
            held, gliding = 0, False
        elif token.startswith(SLIDE):
            cell.note = note = pitch(token[1:])
            cell.effect, cell.param = "G", IT_GLIDE
            held, gliding = 0, True
        elif token != REST:
            note = pitch(token)
            cell.note, cell.instrument = note, instrument
            cell.volume = volume
            held, gliding = 0, False
            if pans:
                cell.effect, cell.param = "X", pans[struck % len(pans)]
                struck += 1


CHORD_TONES = {"min": (0, 3, 7), "maj": (0, 4, 7), "dim": (0, 3, 6),
               "sus": (0, 5, 7)}


def chord_notes(chord):
    root, quality = chord.split(":")
    base = pitch(root)
    return [base + interval for interval in CHORD_TONES[quality]]


def voice_led(chords, first):
    """Three voices through the chords, each chord's tones given to the voices
    so that together they move as little as possible: common tones stay,
    the others step to the nearest tone. `first` is the opening voicing."""
    voicings, previous = [], first
    for chord in chords:
        classes = [n % 12 for n in chord_notes(chord)]
        best = None
        for order in ((0, 1, 2), (0, 2, 1), (1, 0, 2), (1, 2, 0), (2, 0, 1), (2, 1, 0)):
            notes = []
            for voice, index in enumerate(order):
                below = previous[voice] - (previous[voice] - classes[index]) % 12
                notes.append(min((below, below + 12), key=lambda n: abs(n - previous[voice])))
            cost = sum(abs(n - p) for n, p in zip(notes, previous))
            if best is None or cost < best[0]:
                best = (cost, notes)
        voicings.append(best[1])
        previous = best[1]
    return voicings


PAD_START = [pitch("D4"), pitch("F4"), pitch("A4")]


def it_pads(pattern, chords, volume, voices=3):
    """Up to three voices an octave above the bass's reach, re-struck only
    where they move (and at the start of the pattern, so that it stands
    alone); a voice left out falls silent."""
    held = [None] * 3
    for bar, voicing in enumerate(voice_led(chords, PAD_START)):
        for voice, note in enumerate(voicing):
            if voice >= voices:
                note = IT_NOTE_OFF if bar == 0 else held[voice]
            if note != held[voice]:
                cell = pattern[bar * STEPS_PER_BAR][C_PAD1 + voice]
                cell.note = note
                if note != IT_NOTE_OFF:
                    cell.instrument, cell.volume = L_PAD, volume
                held[voice] = note


HARP_FIGURE = [0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1, 2, 3]


def it_harp(pattern, chords, volume):
    """A sixteenth-note broken chord climbing through two octaves."""
    for bar, chord in enumerate(chords):
        low = chord_notes(chord)
        tones = [n + 12 for n in low] + [n + 24 for n in low]
        for step, index in enumerate(HARP_FIGURE):
            cell = pattern[bar * STEPS_PER_BAR + step][C_HARP]
            cell.note, cell.instrument = tones[index], L_HARP
            cell.volume = volume if step % 4 == 0 else volume * 2 // 3


BELL_ROWS = 32  # the bell's three seconds: two bars


def it_bells(pattern, strikes, volume=34):
    """Bell strokes, (row, note): each rings on for two bars, one-shot, and
    is then let go, so that no stroke outlasts the harmony it belongs to.
    A pattern that strikes nothing on the bell's channel first lets go of
    whatever rang on from the one before."""
    channel = [cell[C_HARP] for cell in pattern]
    if channel[0].note is None and not any(row == 0 for row, _ in strikes):
        channel[0].note = IT_NOTE_OFF
    for row, note in strikes:
        cell = channel[row]
        cell.note, cell.instrument, cell.volume = pitch(note), L_BELL, volume
        cell.effect = None
        end = row + BELL_ROWS
        if end < ROWS_PER_PATTERN and all(c.note is None for c in channel[row + 1:end + 1]):
            channel[end].note = IT_NOTE_OFF


# r is a snare roll: the note retriggered every two ticks.
IT_DRUMS = {"k": (C_DRUMS, L_KICK, 40), "K": (C_DRUMS, L_KICK, 48),
            "s": (C_DRUMS, L_SNARE, 30), "S": (C_DRUMS, L_SNARE, 54),
            "r": (C_DRUMS, L_SNARE, 40),
            "h": (C_HATS, L_HAT, 24), "H": (C_HATS, L_HAT, 38),
            "o": (C_HATS, L_OPENHAT, 30)}


def it_drums(pattern, bars):
    for row, token in enumerate(drum_steps(bars)):
        if token in IT_DRUMS:
            channel, instrument, volume = IT_DRUMS[token]
            cell = pattern[row][channel]
            cell.note, cell.instrument, cell.volume = C5, instrument, volume
            if token == "r":
                cell.effect, cell.param = "Q", 0x02


# The snare on two and four, the kick driving round it.
DRIVE = "K... S... K.K. S... " "K... S..k .KK. S... " "K... S... K.K. S... " "K... S..k .KK. S.S. "
DRIVE_FILL = "K... S... K.K. S... " "K... S..k .KK. S... " "K... S... K.K. S... " "K.S. .SK. SSrr rrrr "
# Half time for the second verse: the snare on three only, the kick pushing
# ahead of it.
HALF_TIME = "K... .... S... ..K. " "K... ..K. S... .... " "K... .... S... ..K. " "K..K ..K. S... S.SS "
# The bridge's beat limps in threes against the bar.
LIMP = "K..K ..S. .K.K S... " "K..K ..S. .KK. S... " "K..K ..S. .K.K S... " "K..K ..S. S.SS rrrr "
INTRO_DRUMS = "K... .... .... .... " * 3 + "K... .... rrrr rrrr "
BREAKDOWN = "K... .... K... .... " * 3 + "K... ..K. K.S. S.SS "
RISE = "K... S... K... S... " "K.S. K.S. K.S. K.S. " "KSSS KSSS KSSS KSSS " "rrrr rrrr rrrr rrrr "
# The roll at the end runs into the verse's first kick, which cuts it.
OUTRO_DRUMS = "K... S... K.K. S... " * 3 + "K... S... K.S. SSrr "
HATS = "h.H. h.H. h.H. h.H. " * 3 + "h.H. h.H. h.H. h.o. "
QUIET_HATS = ".... h... .... h... " * 3 + ".... h... .... h.o. "
OFFBEAT_HATS = "..h. ..h. ..h. ..h. " * 3 + "..h. ..h. ..h. o... "
SIXTEENTH_HATS = "hhHh hhHh hhHh hhHh " * 4
OUTRO_HATS = "h.H. h.H. h.H. h.H. " * 3 + "h.H. h.H. h.H. h.o. "

# The ostinato: a galloping root with its octave on the off-beats, the roots
# between C2 and C3 so that small speakers still give the bass its notes.
# Around it: the same root struck on the eighths, a long syncopated note,
# and a pedal that holds the tonic under moving chords.
BASS_GALLOP = "{0} ^ {0} {0} {1} ^ {0} ^ {0} ^ {0} {0} {1} ^ {0} ^"
BASS_PEDAL = "{0} ^ {0} ^ {0} ^ {0} ^ {0} ^ {0} ^ {1} ^ {0} ^"
BASS_LONG = "{0} - - - - - {0} - - - {1} ^ {0} - - ^"


def gallop(*roots):
    return " ".join(BASS_GALLOP.format(r, octave_up(r)) for r in roots)


def pedal(*roots):
    return " ".join(BASS_PEDAL.format(r, octave_up(r)) for r in roots)


def long_notes(*roots):
    return " ".join(BASS_LONG.format(r, octave_up(r)) for r in roots)


VERSE2 = ["D3:min", "Bb2:maj", "G2:min", "A2:maj"]
VERSE2_TO_E = ["D3:min", "Bb2:maj", "G2:min", "B2:maj"]
CHORUS2 = ["G2:min", "D3:min", "Bb2:maj", "A2:maj"]
CHORUS2_END = ["G2:min", "F2:maj", "E2:dim", "A2:maj"]
BRIDGE2 = ["E3:min", "C3:maj", "A2:min", "B2:maj"]  # a tone up: E minor
BRIDGE2_END = ["E3:min", "C3:maj", "F#2:dim", "B2:maj"]
BREAKDOWN2 = ["D3:min", "D3:min", "Bb2:maj", "A2:maj"]
RISE2 = ["A2:sus", "A2:maj", "A2:sus", "A2:maj"]

# The motif: chord tones approached from the semitone below, the neighbour
# always on a weak sixteenth, so that each beat sounds a note of the chord.
MOTIF = (
    "D5 ^ . C#5 D5 ^ A5 ^ . G#5 A5 ^ F5 - E5 ^ "
    "D5 ^ . C#5 D5 ^ Bb5 - - - A5 - F5 - D5 ^ "
    "G5 ^ . F#5 G5 ^ D5 ^ . C#5 D5 ^ Bb4 - A4 ^ "
    "A4 - - - - - C#5 - E5 - - - G5 - E5 ^ ")
MOTIF_ANSWER = (
    "D5 ^ . C#5 D5 ^ A5 ^ . G#5 A5 ^ D6 - C#6 ^ "
    "Bb5 - - A5 Bb5 - F5 - - E5 F5 - D5 - F5 - "
    "G5 - - F#5 G5 - Bb5 - - A5 Bb5 - D6 - Bb5 - "
    "A5 - - - - - - - E5 F5 E5 D5 C#5 - - ^ ")
# The finale: the motif an octave up, opening out into its climax.
MOTIF_HIGH = (
    "D6 ^ . C#6 D6 ^ A6 ^ . G#6 A6 ^ F6 - E6 ^ "
    "D6 - - C#6 D6 - F6 - Bb6 - - - C7 - Bb6 - "
    "G6 - - - Bb6 - - - D7 - - - C7 - Bb6 - "
    "A6 - - - - - - - ~E6 - - - - - ^ . ")
# The second verse sings over the same chords in long notes struck off the
# beat and held across it.
VERSE_SONG = (
    "A5 - - - - - F5 - - - - - D5 - E5 - "
    "F5 - - - - - - - - - D5 - - - - - "
    "G5 - - Bb5 - - D6 - - - - - C6 - Bb5 - "
    "A5 - - - - - - - - - - - ^ . E5 - ")
VERSE_SONG_TO_E = (
    "F5 - - A5 - - D6 - - - - - C6 - A5 - "
    "Bb5 - - - - - F5 - - - G5 - F5 - D5 - "
    "D5 - - - G5 - - - Bb5 - - D6 - - C6 - "
    "B5 - - - - - - - - - F#5 - - - D#5 - ")
CHORUS_LINE = (
    "G5 - - - Bb5 - - - ~D6 - - - - - C6 - "
    "A5 - - - - - - - F5 - G5 - A5 - D6 - "
    "~F6 - - - - - E6 - D6 - - - Bb5 - C6 - "
    "C#6 - - - - - - - E6 - - - ^ . . . ")
CHORUS_LINE_END = (
    "G5 - - - Bb5 - - - ~D6 - - - - - Eb6 - "
    "~C6 - - - - - A5 - F5 - - - A5 - C6 - "
    "Bb5 - - - - - G5 - E5 - - - G5 - Bb5 - "
    "A5 - - - - - - - - - - - ^ . . . ")
BRIDGE_MOTIF = (
    "E5 ^ . D#5 E5 ^ B5 ^ . A#5 B5 ^ G5 - F#5 ^ "
    "E5 ^ . D#5 E5 ^ C6 - - - B5 - G5 - E5 ^ "
    "A5 ^ . G#5 A5 ^ E6 ^ . D#6 E6 ^ C6 - A5 ^ "
    "B5 - - - - - D#6 - F#6 - - - A6 - F#6 ^ ")
BRIDGE_LINE = (
    "E6 - - - - - - - ~B5 - - - - - - - "
    "C6 - - - - - - - ~G5 - - - - - - - "
    "A5 - - - - - C6 - - - - - Eb6 - - - "
    "D#6 - - - - - - - - - - - ^ . . . ")
RISE_LINE = (
    "A5 - - - - - - - - - - - - - - - "
    "A5 - - - - - - - ~C#6 - - - - - - - "
    "D6 - - - - - - - ~E6 - - - - - - - "
    "E6 - - - - - - - - - - - - - ^ . ")


class Section:
    """One pattern of the level-2 tune: its lines, its beat, its harmony, and
    how loud the pads lie under the lead (lower in the verses than in the
    choruses) and how many of their voices sound."""

    def __init__(self, lead, bass, drums, hats, chords, pads=24, pad_voices=3,
                 harp=False, echo=False, bells=()):
        self.lead, self.bass, self.drums, self.hats = lead, bass, drums, hats
        self.chords, self.pads, self.pad_voices = chords, pads, pad_voices
        self.harp, self.echo, self.bells = harp, echo, list(bells)


LEVEL2_SECTIONS = {
    "intro": Section(None, None, INTRO_DRUMS, QUIET_HATS, VERSE2, pads=30,
                     bells=[(0, "D5"), (32, "A4")]),
    "verse": Section(MOTIF, gallop("D2", "Bb2", "G2", "A2"), DRIVE, QUIET_HATS, VERSE2,
                     pads=18, pad_voices=2, bells=[(0, "D5")]),
    "verse answer": Section(MOTIF_ANSWER, gallop("D2", "Bb2", "G2", "A2"), DRIVE_FILL, HATS,
                            VERSE2, pads=20, pad_voices=2, echo=True),
    "verse song": Section(VERSE_SONG, pedal("D2", "D2", "D2", "A2"), HALF_TIME, OFFBEAT_HATS,
                          VERSE2, pads=18, pad_voices=2, echo=True, bells=[(0, "D5")]),
    "verse song to e": Section(VERSE_SONG_TO_E, long_notes("D2", "Bb2", "G2", "B2"), HALF_TIME,
                               OFFBEAT_HATS, VERSE2_TO_E, pads=20, pad_voices=2, echo=True,
                               bells=[(48, "B4")]),
    "chorus": Section(CHORUS_LINE, gallop("G2", "D2", "Bb2", "A2"), DRIVE, SIXTEENTH_HATS,
                      CHORUS2, pads=28, harp=True, echo=True),
    "chorus end": Section(CHORUS_LINE_END, pedal("G2", "F2", "E2", "A2"), DRIVE_FILL,
                          SIXTEENTH_HATS, CHORUS2_END, pads=28, harp=True, echo=True),
    "bridge": Section(BRIDGE_MOTIF, long_notes("E2", "C3", "A2", "B2"), LIMP, HATS, BRIDGE2,
                      pads=22, echo=True, bells=[(0, "E5"), (32, "A4")]),
    "bridge end": Section(BRIDGE_LINE, gallop("E2", "C3", "F#2", "B2"), DRIVE_FILL,
                          SIXTEENTH_HATS, BRIDGE2_END, pads=26, harp=True, echo=True),
    "breakdown": Section(None, pedal("D2", "D2", "Bb2", "A2"), BREAKDOWN, QUIET_HATS,
                         BREAKDOWN2, pads=36,
                         bells=[(0, "D5"), (16, "F4"), (32, "Bb4"), (48, "A4")]),
    "rise": Section(RISE_LINE, pedal("A2", "A2", "A2", "A2"), RISE, SIXTEENTH_HATS, RISE2,
                    pads=28, harp=True, echo=True),
    "finale": Section(MOTIF_HIGH, gallop("D2", "Bb2", "G2", "A2"), DRIVE, SIXTEENTH_HATS,
                      VERSE2, pads=24, harp=True, echo=True, bells=[(0, "D5")]),
    "outro": Section(None, pedal("D2", "Bb2", "G2", "A2"), OUTRO_DRUMS, OUTRO_HATS, VERSE2,
                     pads=30, harp=True, bells=[(0, "D5"), (32, "G4")]),
}

# The intro plays once. Then the motif and its answer, the chorus, a second
# verse that sings in long notes over a half-time beat and a pedal, the
# bridge a tone up, a breakdown and a rise on the dominant that lands home
# on the motif an octave up, the chorus again, and the verses back.
LEVEL2_FORM = ["intro",
               "verse", "verse answer", "chorus", "chorus end",
               "verse song", "verse song to e", "bridge", "bridge end",
               "breakdown", "rise", "finale", "chorus", "chorus end",
               "verse song", "verse answer", "outro"]
LEVEL2_LOOP_START = 1
ECHO_PANS = [0x10, 0xF0]  # the echo answers from the far left, then the far right
LEAD_VOLUME = 60


def end_cleanly(pattern):
    """On the last row every tonal channel falls silent on the row's last
    tick, background voices included, so that nothing rings into the loop."""
    for channel in (C_LEAD, C_ECHO, C_HARP, C_BASS, C_PAD1, C_PAD2, C_PAD3):
        before = pattern[ROWS_PER_PATTERN - 2][channel]
        before.effect, before.param = "S", 0x70  # past notes cut
        cell = pattern[ROWS_PER_PATTERN - 1][channel]
        cell.effect, cell.param = "S", 0xC0 | (LEVEL2_SPEED - 1)


def level2_patterns():
    names = list(dict.fromkeys(LEVEL2_FORM))
    patterns = []
    for name in names:
        section = LEVEL2_SECTIONS[name]
        pattern = new_it_pattern()
        it_pads(pattern, section.chords, section.pads, section.pad_voices)
        if section.harp:
            it_harp(pattern, section.chords, 22)
        it_bells(pattern, section.bells)
        if section.lead:
            it_line(pattern, C_LEAD, L_LEAD, section.lead, LEAD_VOLUME)
            if section.echo:
                it_line(pattern, C_ECHO, L_LEAD, echo_of(section.lead, 3), 16,
                        pans=ECHO_PANS)
        if section.bass:
            it_line(pattern, C_BASS, L_BASS, section.bass, 40, vibrato=False)
        it_drums(pattern, section.drums)
        it_drums(pattern, section.hats)
        if name == "bridge end":
            # The bass dives a fourth over the last two beats, into the
            # breakdown back home.
            for row in range(56, 64):
                pattern[row][C_BASS].effect = "E"
                pattern[row][C_BASS].param = 0x06
        patterns.append(pattern)
    last = patterns[names.index(LEVEL2_FORM[-1])]
    end_cleanly(last)
    jump = last[ROWS_PER_PATTERN - 1][C_DRUMS]
    jump.effect, jump.param = "B", LEVEL2_LOOP_START
    return patterns, [names.index(name) for name in LEVEL2_FORM]


def make_level2_it():
    instruments, samples = level2_instruments()
    patterns, order = level2_patterns()
    return write_it("Le boss du 555", LEVEL2_CHANNELS, LEVEL2_PANS,
                    instruments, samples, patterns, order,
                    speed=LEVEL2_SPEED, tempo=LEVEL2_TEMPO, mixing_volume=71)


# ---------------------------------------------------------------------------

TUNES = {"main.mod": make_main_mod, "level2.it": make_level2_it}


def main(argv):
    out_dir = argv[1] if len(argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out_dir, exist_ok=True)
    for file_name, make in TUNES.items():
        with open(os.path.join(out_dir, file_name), "wb") as f:
            f.write(make())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
