"""What SDL's disk driver recorded, judged as a listener would: raw 16-bit
little-endian stereo that must be long enough, loud enough, and come and go
as a tune does."""

import array
import math
import sys

RATE = 44100


def music_fault(raw):
    """Prints what the recording holds; returns why it is not music, or None."""
    samples = array.array("h")
    samples.frombytes(raw[: len(raw) - len(raw) % 2])
    if sys.byteorder != "little":
        samples.byteswap()
    seconds = len(samples) / 2 / RATE
    if seconds < 1.0:
        return "only %.2f s of audio were written" % seconds
    rms = math.sqrt(sum(s * s for s in samples) / len(samples))
    # Loudness from one tenth of a second to the next: a tune comes and goes,
    # a constant tone or a hum does not.
    window = RATE // 10 * 2
    levels = [
        math.sqrt(sum(s * s for s in samples[i : i + window]) / window)
        for i in range(0, len(samples) - window + 1, window)
    ]
    mean = sum(levels) / len(levels)
    spread = math.sqrt(sum((v - mean) ** 2 for v in levels) / len(levels)) / mean if mean else 0
    distinct = len(set(samples))
    print("audio: %.2f s, RMS %.0f, loudness spread %.2f, %d distinct sample values"
          % (seconds, rms, spread, distinct))
    if rms < 300:
        return "the output is (nearly) silent"
    if spread < 0.05 or distinct < 1000:
        return "the output is a steady sound, not a tune"
    return None
