""""555 en folie !" - the main tune, a ProTracker module: its samples and its
score."""

import math

from notation import (HOLD, OFF, REST, ROWS_PER_PATTERN, SLIDE, STEPS_PER_BAR,
                      drum_steps, echo_of, octave_up, pitch, steps)
from synthesis import hat, kick, pluck, pulse_cycle, saw_cycle, snare
from mod_writer import (MOD_CYCLE_LOWEST_PITCH, MOD_DRUM_PERIOD, MOD_DRUM_RATE,
                        MOD_PERIODS, ModSample, new_mod_pattern, write_mod)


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
