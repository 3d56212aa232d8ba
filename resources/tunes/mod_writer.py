"""The ProTracker module ("M.K.", 4 channels): its samples, cells and
patterns, and the file's bytes."""

import struct

from notation import ROWS_PER_PATTERN, pitch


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
