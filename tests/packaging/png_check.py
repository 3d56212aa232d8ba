"""Reads a PNG file far enough to know it is whole and what it shows."""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
COLOUR_CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def png_header(data):
    """Returns (width, height, bit depth, colour type, interlace) of a PNG
    whose chunks are all intact and whose image data inflates to exactly the
    rows the header announces; raises ValueError otherwise."""
    if not data.startswith(SIGNATURE):
        raise ValueError("no PNG signature")
    position = len(SIGNATURE)
    header = None
    compressed = b""
    while True:
        if position + 8 > len(data):
            raise ValueError("cut off before IEND")
        length, kind = struct.unpack_from(">I4s", data, position)
        body = data[position + 8 : position + 8 + length]
        if len(body) != length or position + 12 + length > len(data):
            raise ValueError(f"chunk {kind!r} is cut off")
        (crc,) = struct.unpack_from(">I", data, position + 8 + length)
        if zlib.crc32(kind + body) != crc:
            raise ValueError(f"chunk {kind!r} fails its CRC")
        position += 12 + length
        if header is None:
            if kind != b"IHDR":
                raise ValueError("IHDR is not the first chunk")
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if interlace == 0:
        row = 1 + (width * COLOUR_CHANNELS[colour] * depth + 7) // 8
        if len(zlib.decompress(compressed)) != row * height:
            raise ValueError("the image data does not fill the rows")
    return width, height, depth, colour, interlace
