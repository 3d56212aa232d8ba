"""The Impulse Tracker module (compatible with 2.00): its samples, instruments,
envelopes, packed patterns, and the file's bytes."""

import struct

from notation import pitch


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
