#!/usr/bin/env python3
"""Draws the program's pictures: an eight-pin dual-in-line chip on a circuit board.

Writes, into the folder given (this script's own folder by default):
  chip.bmp        the picture at the top of the main and level-2 dialogs:
                  255 x 144, 32 bits a pixel, bottom-up, opaque
  chip_small.ico  the window icon: 64 x 64, 32 x 32, 16 x 16 and 48 x 48 PNG images
  chip_about.ico  the about dialog's picture: 128 x 128, then 48, 32 and 16 px
                  PNG images for the places that show it small
  chip_program.ico  the program file's icon in Windows' Explorer: 256 x 256,
                  then 48, 32 and 16 px PNG images

The large pictures are signed distance fields sampled once per pixel, which
gives antialiased edges at any size; the 16, 32 and 48 px icons are drawn
pixel by pixel, because at those sizes only shapes on whole pixels stay crisp.
Only the standard library is used, and the output is the same byte for byte on
every run.
"""

import math
import os
import struct
import sys
import zlib

# ---------------------------------------------------------------- colours

BOARD_LIGHT = (34, 112, 62)
BOARD_DARK = (14, 66, 36)
BOARD_EDGE = (10, 48, 27)
COPPER = (201, 150, 66)
COPPER_LIGHT = (240, 200, 120)
COPPER_UNDER_MASK = (58, 128, 70)  # traces seen through the green solder mask
SILKSCREEN = (236, 240, 232)
HOLE = (20, 22, 20)
CHIP_TOP = (58, 58, 64)
CHIP_BOTTOM = (22, 22, 26)
CHIP_RIM = (84, 84, 92)
CHIP_MARKING = (200, 200, 196)
PIN_LIGHT = (236, 238, 240)
PIN_DARK = (150, 154, 160)
SHADOW = (0, 0, 0)


def mix(a, b, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


# ------------------------------------------------------- distance fields
# Each returns the signed distance, in pixels, from the point to the shape's
# edge: negative inside.


def box(cx, cy, hw, hh, radius=0.0):
    def sdf(x, y):
        qx = abs(x - cx) - hw + radius
        qy = abs(y - cy) - hh + radius
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius

    return sdf, (cx - hw, cy - hh, cx + hw, cy + hh)


def circle(cx, cy, r):
    def sdf(x, y):
        return math.hypot(x - cx, y - cy) - r

    return sdf, (cx - r, cy - r, cx + r, cy + r)


def ring(cx, cy, r, width):
    def sdf(x, y):
        return abs(math.hypot(x - cx, y - cy) - r) - width / 2

    o = r + width / 2
    return sdf, (cx - o, cy - o, cx + o, cy + o)


def capsule(x0, y0, x1, y1, r):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-12

    def sdf(x, y):
        t = min(max(((x - x0) * dx + (y - y0) * dy) / length2, 0.0), 1.0)
        return math.hypot(x - x0 - t * dx, y - y0 - t * dy) - r

    return sdf, (min(x0, x1) - r, min(y0, y1) - r, max(x0, x1) + r, max(y0, y1) + r)


def polyline(points, r):
    """A trace: round-capped segments through the points."""
    parts = [capsule(*points[i], *points[i + 1], r) for i in range(len(points) - 1)]
    return union(*parts)


def union(*shapes):
    fns = [s[0] for s in shapes]

    def sdf(x, y):
        return min(f(x, y) for f in fns)

    return sdf, (
        min(s[1][0] for s in shapes),
        min(s[1][1] for s in shapes),
        max(s[1][2] for s in shapes),
        max(s[1][3] for s in shapes),
    )


def subtract(shape, hole):
    f, g = shape[0], hole[0]

    def sdf(x, y):
        return max(f(x, y), -g(x, y))

    return sdf, shape[1]


def intersect(shape, mask):
    f, g = shape[0], mask[0]

    def sdf(x, y):
        return max(f(x, y), g(x, y))

    return sdf, shape[1]


def grown(shape, amount):
    f = shape[0]
    x0, y0, x1, y1 = shape[1]
    return (lambda x, y: f(x, y) - amount), (x0 - amount, y0 - amount, x1 + amount, y1 + amount)


def moved(shape, dx, dy):
    f = shape[0]
    x0, y0, x1, y1 = shape[1]
    return (lambda x, y: f(x - dx, y - dy)), (x0 + dx, y0 + dy, x1 + dx, y1 + dy)


# ------------------------------------------------------------ the canvas


class Canvas:
    """Straight (not premultiplied) RGBA in floats, 0..255 for colour, 0..1 alpha."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.rgb = [(0.0, 0.0, 0.0)] * (width * height)
        self.alpha = [0.0] * (width * height)

    def paint(self, shape, colour, opacity=1.0, softness=1.0):
        """Paints the shape. colour is an RGB triple or a function of (x, y).
        softness widens the antialiased edge (in pixels), for shadows and glows."""
        sdf, (x0, y0, x1, y1) = shape
        pad = softness + 1
        for py in range(max(0, int(y0 - pad)), min(self.height, int(y1 + pad) + 1)):
            cy = py + 0.5
            for px in range(max(0, int(x0 - pad)), min(self.width, int(x1 + pad) + 1)):
                cx = px + 0.5
                coverage = 0.5 - sdf(cx, cy) / softness
                if coverage <= 0.0:
                    continue
                a = min(coverage, 1.0) * opacity
                c = colour(cx, cy) if callable(colour) else colour
                self._blend(py * self.width + px, c, a)

    def _blend(self, i, c, a):
        below_a = self.alpha[i]
        out_a = a + below_a * (1.0 - a)
        if out_a <= 0.0:
            return
        below = self.rgb[i]
        k = below_a * (1.0 - a)
        self.rgb[i] = tuple((c[j] * a + below[j] * k) / out_a for j in range(3))
        self.alpha[i] = out_a

    def rgba_rows(self):
        """Rows top to bottom, each a bytes object of R, G, B, A."""
        rows = []
        for y in range(self.height):
            row = bytearray()
            for x in range(self.width):
                i = y * self.width + x
                r, g, b = self.rgb[i]
                row += bytes((channel(r), channel(g), channel(b), channel(self.alpha[i] * 255)))
            rows.append(bytes(row))
        return rows


def channel(v):
    return min(255, max(0, int(math.floor(v + 0.5))))


# ------------------------------------------------------------- the chip


def draw_chip(canvas, cx, cy, length, width, marking=True):
    """An eight-pin DIP seen from above, pins along its two long sides.
    length runs along the pin rows; the notch marks pin 1's end."""
    pitch = length / 4.2
    pin_w = pitch * 0.42
    pin_reach = width * 0.22

    def chip_box(u, v, hu, hv, radius=0.0):
        """A box in chip coordinates: u along the rows, v across."""
        return box(cx + u, cy + v, hu, hv, radius)

    half_l, half_w = length / 2, width / 2

    # Pins: a shoulder next to the body and a narrower leg to the board.
    for side in (-1, 1):
        for k in range(4):
            u = (k - 1.5) * pitch
            shoulder = chip_box(u, side * (half_w + pin_reach * 0.22), pin_w * 0.75, pin_reach * 0.3, pin_w * 0.15)
            leg = chip_box(u, side * (half_w + pin_reach * 0.55), pin_w * 0.42, pin_reach * 0.55, pin_w * 0.2)
            pin = union(shoulder, leg)

            def shade(x, y, u=u):
                # A bright stripe down the middle of the pin: bent sheet metal.
                t = abs(x - cx - u) / (pin_w * 0.75)
                return mix(PIN_LIGHT, PIN_DARK, t * t * 1.6)

            canvas.paint(pin, shade)

    # Body with its shadow, then the notch cut into pin 1's end.
    body = chip_box(0, 0, half_l, half_w, min(half_w, half_l) * 0.12)
    notch = circle(cx - half_l, cy, width * 0.17)
    canvas.paint(moved(body, width * 0.05, width * 0.07), SHADOW, 0.45, softness=width * 0.12 + 0.5)
    body = subtract(body, notch)

    def body_shade(x, y):
        # Light falls from the top left: a gentle gradient over the moulding.
        t = (y - (cy - half_w)) / (2 * half_w) * 0.8
        t += (x - (cx - half_l)) / (2 * half_l) * 0.2
        return mix(CHIP_TOP, CHIP_BOTTOM, t)

    canvas.paint(grown(body, 0.0), CHIP_RIM)
    canvas.paint(grown(body, -max(0.6, width * 0.035)), body_shade)

    # Pin 1's dimple, where there is room for it.
    if width >= 16:
        dx, dy = cx - half_l + width * 0.3, cy + half_w - width * 0.24
        canvas.paint(circle(dx, dy, width * 0.075), (34, 34, 38))
        canvas.paint(ring(dx, dy, width * 0.075, max(0.5, width * 0.02)), (90, 90, 98), 0.8)

    if marking:
        draw_555(canvas, cx + width * 0.08, cy, min(length, width) * 0.34)


def digit_five(x, y, h, stroke):
    """The strokes of a '5', top left at (x, y), height h."""
    w = h * 0.58
    m = y + h * 0.45
    r = w * 0.5
    parts = [
        capsule(x + w, y, x, y, stroke),
        capsule(x, y, x, m, stroke),
        capsule(x, m, x + w - r, m, stroke),
    ]
    # The bowl: a half ring from the middle bar round to the bottom.
    bowl_cy = m + r * 0.95
    steps = 10
    pts = []
    for i in range(steps + 1):
        a = -math.pi / 2 + math.pi * 1.15 * i / steps
        pts.append((x + w - r + r * math.cos(a) * 0.95 + 0.0, bowl_cy + r * math.sin(a) * 0.95))
    pts[0] = (x + w - r, m)
    parts.append(polyline(pts, stroke))
    return union(*parts)


def draw_555(canvas, cx, cy, h):
    stroke = max(0.55, h * 0.085)
    w = h * 0.58
    gap = h * 0.34
    total = 3 * w + 2 * gap
    glyphs = []
    for k in range(3):
        gx = cx - total / 2 + k * (w + gap)
        glyphs.append(digit_five(gx, cy - h / 2, h, stroke))
    text = union(*glyphs)
    canvas.paint(text, CHIP_MARKING, 0.92)


# -------------------------------------------------------- the board


def board_shade(width, height):
    def shade(x, y):
        t = (x / width) * 0.35 + (y / height) * 0.65
        return mix(BOARD_LIGHT, BOARD_DARK, t)

    return shade


def pad(canvas, x, y, r, hole=True):
    canvas.paint(circle(x, y, r), lambda px, py: mix(COPPER_LIGHT, COPPER, (py - y + r) / (2 * r)))
    if hole:
        canvas.paint(circle(x, y, r * 0.42), HOLE)


def via(canvas, x, y, r):
    canvas.paint(circle(x, y, r), COPPER_UNDER_MASK)
    canvas.paint(circle(x, y, r * 0.45), HOLE, 0.85)


def trace(canvas, points, r):
    canvas.paint(polyline(points, r), COPPER_UNDER_MASK)


# ----------------------------------------------------- the bitmap scene


def half_plane(nx, ny, d):
    """Points where nx * x + ny * y > d, for (nx, ny) of length 1."""
    return (lambda x, y: d - (nx * x + ny * y)), (-1e9, -1e9, 1e9, 1e9)


RESISTOR_LIGHT = (236, 216, 170)
RESISTOR_DARK = (170, 140, 92)
BANDS = ((120, 66, 30), (30, 30, 30), (230, 120, 30), (212, 170, 60))  # 10 k, 5 %
SLEEVE_LIGHT = (58, 96, 178)
SLEEVE_DARK = (22, 44, 104)
STRIPE = (196, 208, 232)
CAN_LIGHT = (238, 240, 242)
CAN_DARK = (150, 156, 164)
VENT = (116, 122, 130)


def draw_resistor(canvas, x, y_top, y_bottom):
    """A through-hole resistor standing between two pads, seen from above."""
    cy = (y_top + y_bottom) / 2
    hw, hh = 6.5, (y_bottom - y_top) / 2 - 12
    canvas.paint(capsule(x, y_top, x, y_bottom, 1.3), lambda px, py: mix(PIN_LIGHT, PIN_DARK, abs(px - x) / 1.3))
    body = box(x, cy, hw, hh, 5.0)
    canvas.paint(moved(body, 2.0, 2.5), SHADOW, 0.4, softness=3.0)

    def cylinder(base_light, base_dark):
        # Round in cross-section: bright along the axis, darker at the sides.
        return lambda px, py: mix(base_light, base_dark, ((px - x + 1.5) / hw) ** 2)

    canvas.paint(body, cylinder(RESISTOR_LIGHT, RESISTOR_DARK))
    for offset, colour in zip((-hh + 7, -hh + 13, -hh + 19, hh - 7), BANDS):
        band = intersect(box(x, y_top + 12 + hh + offset, hw + 1, 1.9), body)
        dark = tuple(v * 0.6 for v in colour)
        canvas.paint(band, cylinder(colour, dark))


def draw_capacitor(canvas, x, y, r):
    """An electrolytic capacitor seen from above: its sleeve, the minus stripe
    and the scored aluminium top."""
    canvas.paint(circle(x + 2.5, y + 3, r), SHADOW, 0.45, softness=4.0)
    canvas.paint(circle(x, y, r), lambda px, py: mix(SLEEVE_LIGHT, SLEEVE_DARK, (py - y + r) / (2 * r)))
    canvas.paint(intersect(ring(x, y, r - 1.6, 3.2), half_plane(1, 0, x + r * 0.55)), STRIPE, 0.9)
    top = circle(x, y, r * 0.8)

    def metal(px, py):
        d = math.hypot(px - x + r * 0.25, py - y + r * 0.25) / (r * 1.1)
        return mix(CAN_LIGHT, CAN_DARK, d)

    canvas.paint(top, metal)
    vent = union(
        capsule(x - r * 0.5, y, x + r * 0.5, y, 0.6),
        capsule(x, y - r * 0.5, x, y + r * 0.5, 0.6),
    )
    canvas.paint(vent, VENT, 0.9)


def draw_banner(width, height):
    c = Canvas(width, height)
    c.paint(box(width / 2, height / 2, width / 2 + 2, height / 2 + 2), board_shade(width, height))

    cx, cy = width / 2 - 0.5, height / 2
    length, chip_w = 96.0, 46.0
    pitch = length / 4.2
    pin_y = chip_w / 2 + chip_w * 0.22 * 0.85
    r_trace = 2.2

    # Traces run from every pad to the board's edges with 45-degree bends.
    for k in range(4):
        x = cx + (k - 1.5) * pitch
        for side in (-1, 1):
            y = cy + side * pin_y
            edge = -4 if side < 0 else height + 4
            bend = cy + side * (pin_y + 12 + 6 * abs(k - 1.5))
            lean = (k - 1.5) * 14
            trace(c, [(x, y), (x, bend), (x + lean, bend + side * abs(lean)), (x + lean, edge)], r_trace)

    # The timing resistor on the left, the capacitor on the right.
    # Its leads stand in the two pads: the copper stops at each pad, or the
    # board would short the resistor out.
    res_x, res_top, res_bottom = 34.0, 34.0, 110.0
    trace(c, [(res_x, -4), (res_x, res_top)], r_trace)
    trace(c, [(res_x, res_bottom), (res_x, height + 4)], r_trace)
    cap_x, cap_y, cap_r = 219.0, cy, 19.0
    trace(c, [(cap_x - 8, cap_y), (cap_x - 30, cap_y)], r_trace)
    trace(c, [(cap_x + 8, cap_y), (width + 4, cap_y)], r_trace)
    for y0 in (28, 116):
        x0 = cx + length / 2 + 18
        y1 = y0 + (14 if y0 < cy else -14)
        trace(c, [(x0, y0), (x0 + 14, y1), (width + 4, y1)], 1.6)
        via(c, x0, y0, 3.4)
    via(c, cap_x - 30, cap_y, 3.4)
    for vx, vy in ((60, 22), (60, 122), (12, 72)):
        via(c, vx, vy, 3.0)

    # Silkscreen: the chip's footprint and the capacitor's plus sign.
    outline = subtract(
        box(cx, cy, length / 2 + 6, chip_w / 2 + 3, 2.5),
        box(cx, cy, length / 2 + 6 - 1.2, chip_w / 2 + 3 - 1.2, 1.5),
    )
    c.paint(outline, SILKSCREEN, 0.85)
    plus_x, plus_y = cap_x - cap_r - 4, cap_y - cap_r + 2
    c.paint(union(capsule(plus_x - 3, plus_y, plus_x + 3, plus_y, 0.6), capsule(plus_x, plus_y - 3, plus_x, plus_y + 3, 0.6)), SILKSCREEN, 0.85)
    c.paint(ring(cap_x, cap_y, cap_r + 3, 1.2), SILKSCREEN, 0.85)

    for k in range(4):
        x = cx + (k - 1.5) * pitch
        for side in (-1, 1):
            pad(c, x, cy + side * pin_y, 5.2)
    pad(c, res_x, res_top, 5.0)
    pad(c, res_x, res_bottom, 5.0)

    # Mounting holes in the corners.
    for hx, hy in ((9, 9), (width - 9, 9), (9, height - 9), (width - 9, height - 9)):
        c.paint(circle(hx, hy, 6), COPPER)
        c.paint(circle(hx, hy, 3.6), HOLE)

    draw_resistor(c, res_x, res_top, res_bottom)
    draw_capacitor(c, cap_x, cap_y, cap_r)
    draw_chip(c, cx, cy, length, chip_w)
    return c


# ------------------------------------------------------- the icon scene


def draw_icon(size):
    if size in PIXEL_ICONS:
        return draw_pixel_icon(PIXEL_ICONS[size])
    c = Canvas(size, size)
    s = size / 64.0  # the design is drawn on a 64-unit square
    # A whole number of transparent pixels round the board: a fractional
    # inset would leave a half-transparent ring at the icon's edge.
    inset = max(1, round(1.5 * s))
    board = box(size / 2, size / 2, size / 2 - inset, size / 2 - inset, 10 * s)
    c.paint(board, BOARD_EDGE)
    inner = grown(board, -max(0.8, 1.4 * s))
    c.paint(inner, board_shade(size, size))

    # A whole number of pixels between pins keeps every pin equally sharp.
    pitch = float(round(size * 11 / 64))
    length, chip_w = pitch * 4.2, 22 * s
    cx, cy = size / 2, size / 2
    reach = chip_w / 2 + chip_w * 0.22 * 0.85
    for k in range(4):
        x = cx + (k - 1.5) * pitch
        for side in (-1, 1):
            run = polyline([(x, cy + side * reach), (x, cy + side * size)], 1.5 * s)
            c.paint(intersect(run, inner), COPPER_UNDER_MASK)
    for k in range(4):
        x = cx + (k - 1.5) * pitch
        for side in (-1, 1):
            pad(c, x, cy + side * reach, 3.3 * s, hole=size >= 64)
    draw_chip(c, cx, cy, length, chip_w, marking=size >= 64)
    return c


class PixelIcon:
    """Where the hand-drawn chip's parts fall, in whole pixels.

    corners: pixels cut from each end of the board's first rows (a stepped
    rounding); pins: left column of each pin, pin_w wide; body: x0, y0, x1,
    y1 (exclusive ends); reach: how many rows a pin stands out of the body;
    digit: the 555's glyph and its top left corner; dimple: pin 1's mark or
    None."""

    def __init__(self, size, inset, corners, pins, pin_w, body, reach, pad, digit, digit_at, gap, notch, dimple):
        self.size, self.inset, self.corners = size, inset, corners
        self.pins, self.pin_w, self.body, self.reach = pins, pin_w, body, reach
        self.pad, self.digit, self.digit_at, self.gap = pad, digit, digit_at, gap
        self.notch, self.dimple = notch, dimple


FIVE_SMALL = ("###", "#..", "###", "..#", "###")
FIVE_LARGE = ("####", "#...", "#...", "###.", "...#", "...#", "###.")

PIXEL_ICONS = {
    16: PixelIcon(16, 0, (2, 1), (3, 6, 9, 12), 1, (2, 5, 14, 11), 2, 0, None, None, 0, (2, 7, 3, 9), None),
    32: PixelIcon(32, 1, (3, 1, 1), (6, 12, 18, 24), 2, (4, 11, 28, 21), 3, 1, FIVE_SMALL, (11, 13), 1, (4, 14, 5, 18), None),
    48: PixelIcon(48, 1, (4, 2, 1, 1), (9, 18, 27, 36), 3, (5, 17, 43, 31), 4, 1, FIVE_LARGE, (16, 21), 2, (5, 21, 7, 27), (8, 28)),
}


def draw_pixel_icon(p):
    """The chip drawn pixel by pixel, every edge on a pixel boundary, so that
    no pixel is half covered: the outer ring is either board or nothing."""
    size = p.size
    c = Canvas(size, size)

    def cells(x0, y0, x1, y1):
        return box((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2)

    lo, hi = p.inset, size - p.inset
    c.paint(cells(lo, lo, hi, hi), BOARD_EDGE)
    c.paint(cells(lo + 1, lo + 1, hi - 1, hi - 1), board_shade(size, size))
    # Stepped corners: clear the cut pixels again.
    for row, cut in enumerate(p.corners):
        for y in (lo + row, hi - 1 - row):
            for x in list(range(lo, lo + cut)) + list(range(hi - cut, hi)):
                c.rgb[y * size + x] = (0.0, 0.0, 0.0)
                c.alpha[y * size + x] = 0.0
        # The edge colour follows the step inwards.
        for y in (lo + row, hi - 1 - row):
            for x in (lo + cut, hi - 1 - cut):
                c.paint(cells(x, y, x + 1, y + 1), BOARD_EDGE)
        for x in (lo + row, hi - 1 - row):
            for y in (lo + cut, hi - 1 - cut):
                c.paint(cells(x, y, x + 1, y + 1), BOARD_EDGE)

    bx0, by0, bx1, by1 = p.body
    top, bottom = by0 - p.reach, by1 + p.reach
    for x in p.pins:
        x1 = x + p.pin_w
        c.paint(cells(x, lo + 1, x1, hi - 1), COPPER_UNDER_MASK)
        if p.pad:
            c.paint(cells(x - p.pad, top - p.pad, x1 + p.pad, top + p.pad + 1), COPPER)
            c.paint(cells(x - p.pad, bottom - p.pad - 1, x1 + p.pad, bottom + p.pad), COPPER)
        # Bent sheet metal: bright where the light catches it, darker where
        # the leg turns down towards the board.
        c.paint(cells(x, top, x1, by0), PIN_LIGHT)
        c.paint(cells(x, by1, x1, bottom), PIN_LIGHT)
        c.paint(cells(x, by0 - 1, x1, by0), PIN_DARK)
        c.paint(cells(x, by1, x1, by1 + 1), PIN_DARK)
        if p.pin_w > 2:
            c.paint(cells(x1 - 1, top, x1, by0), PIN_DARK)
            c.paint(cells(x1 - 1, by1, x1, bottom), PIN_DARK)
    c.paint(cells(bx0, by0, bx1, by1), CHIP_RIM)
    c.paint(cells(bx0, by0 + 1, bx1, by1), lambda x, y: mix(CHIP_TOP, CHIP_BOTTOM, (y - by0) / (by1 - by0)))
    c.paint(cells(*p.notch), BOARD_DARK)
    if p.dimple:
        dx, dy = p.dimple
        c.paint(cells(dx, dy, dx + 2, dy + 2), (34, 34, 38))
    if p.digit:
        x0, y0 = p.digit_at
        width = len(p.digit[0])
        for k in range(3):
            for row, line in enumerate(p.digit):
                for col, mark in enumerate(line):
                    if mark == "#":
                        x = x0 + k * (width + p.gap) + col
                        c.paint(cells(x, y0 + row, x + 1, y0 + row + 1), CHIP_MARKING, 0.92)
    return c


# ---------------------------------------------------------- file formats


def bmp_bytes(canvas):
    """A 32-bit BI_RGB bitmap file, rows bottom-up, every fourth byte 255."""
    rows = canvas.rgba_rows()
    pixels = bytearray()
    for row in reversed(rows):
        for i in range(0, len(row), 4):
            r, g, b = row[i], row[i + 1], row[i + 2]
            pixels += bytes((b, g, r, 255))
    info = struct.pack(
        "<IiiHHIIiiII",
        40,  # header size
        canvas.width,
        canvas.height,  # positive: bottom-up
        1,  # planes
        32,  # bits a pixel
        0,  # BI_RGB
        len(pixels),
        2835,  # pixels a metre, 72 dpi
        2835,
        0,  # no colour table
        0,
    )
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + bytes(pixels)


def png_bytes(canvas):
    """An 8-bit RGBA (colour type 6), non-interlaced PNG."""

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\x00" + row for row in canvas.rgba_rows())
    ihdr = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", ihdr)
        + chunk(b"IDAT", zlib.compress(raw, 9))
        + chunk(b"IEND", b"")
    )


def ico_bytes(images):
    """An icon file of PNG images; images is a list of (size, declared bits, png)."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    data = b""
    for size, bits, png in images:
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, bits, len(png), offset)
        offset += len(png)
        data += png
    return header + entries + data


# ------------------------------------------------------------------ main


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main(argv):
    folder = argv[1] if len(argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(folder, exist_ok=True)
    write(folder, "chip.bmp", bmp_bytes(draw_banner(255, 144)))
    # Every image is a full RGBA PNG stream, and its directory entry says so:
    # 32 bits a pixel. Each icon holds the 16, 32 and 48 px images that
    # title bars, dialogs and menus show, after its own largest picture.
    small = [64, 32, 16, 48]
    about = [128, 48, 32, 16]
    program = [256, 48, 32, 16]
    for name, sizes in (("chip_small.ico", small), ("chip_about.ico", about),
                        ("chip_program.ico", program)):
        write(folder, name, ico_bytes([(n, 32, png_bytes(draw_icon(n))) for n in sizes]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
