#!/usr/bin/env python3
"""Copies out of a Windows icon file the PNG image of the given size.

The program's icon files store every image as a PNG stream, so the desktop
icons are those very images, byte for byte.

usage: ico_to_png.py ICON SIZE OUTPUT
"""

import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_images(icon):
    """Yields (width, height, png bytes) for each PNG image of the icon file."""
    reserved, kind, count = struct.unpack_from("<HHH", icon, 0)
    if reserved != 0 or kind != 1:
        raise ValueError("not an icon file")
    for entry in range(count):
        size, offset = struct.unpack_from("<II", icon, 6 + 16 * entry + 8)
        image = icon[offset : offset + size]
        if len(image) != size:
            raise ValueError(f"image {entry + 1} runs past the end of the file")
        if not image.startswith(PNG_SIGNATURE):
            continue
        # The IHDR chunk comes first: length, type, then width and height.
        if image[12:16] != b"IHDR":
            raise ValueError(f"image {entry + 1} is a PNG stream without IHDR")
        width, height = struct.unpack_from(">II", image, 16)
        yield width, height, image


def main(arguments):
    if len(arguments) != 3:
        sys.exit("usage: ico_to_png.py ICON SIZE OUTPUT")
    icon_path, size, output = arguments[0], int(arguments[1]), arguments[2]
    with open(icon_path, "rb") as file:
        icon = file.read()
    try:
        for width, height, image in png_images(icon):
            if (width, height) == (size, size):
                with open(output, "wb") as file:
                    file.write(image)
                return
    except (ValueError, struct.error) as error:
        sys.exit(f"{icon_path}: {error}")
    sys.exit(f"{icon_path}: no {size}x{size} PNG image")


if __name__ == "__main__":
    main(sys.argv[1:])
