""""Le boss du 555" - the level-2 tune, an Impulse Tracker module: its
instruments and its score."""

import math

from notation import (HOLD, OFF, REST, ROWS_PER_PATTERN, SLIDE, STEPS_PER_BAR,
                      drum_steps, echo_of, octave_up, pitch, steps)
from synthesis import (harmonic_cycle, hat, kick, pluck, saw_cycle, snare,
                       soft_square_cycle, to_int8)
from it_writer import (C5, Envelope, IT_NOTE_OFF, ItCell, ItInstrument,
                       ItSample, write_it)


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
