"""The sounds, synthesised as signed 8-bit samples: single-cycle waves for the
tonal instruments, sine sweeps and seeded noise with envelopes for the drums."""

import math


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
