"""The notes and the little step language the scores are written in."""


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


def drum_steps(bars):
    """Drum lines are one character a step, spaced in beats for reading."""
    hits = bars.replace(" ", "")
    if len(hits) != ROWS_PER_PATTERN:
        raise ValueError("a drum line covers one pattern: %r" % bars)
    return hits


def octave_up(name):
    return name[:-1] + str(int(name[-1]) + 1)
