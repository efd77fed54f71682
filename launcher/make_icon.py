#!/usr/bin/env python3
"""Draws the program's icon and writes it as launcher.ico beside this script.

The picture is a terminal window with an arrow going into it. Only the standard library is
used, so regenerating the icon needs nothing beyond Python 3. The output is byte-for-byte the
same on every run: the build takes the committed launcher.ico, and a change to it should come
from a change here, not from the tool that wrote it.

    python3 launcher/make_icon.py [--preview DIR]

--preview also writes each size as a PNG, scaled up on a checkerboard, for looking at.
"""

import argparse
import math
import os
import struct
import zlib

SIZES = (16, 32, 48, 256)

# Colours as (r, g, b, a), 0..255.
FRAME = (52, 112, 200, 255)        # window frame and title bar
FRAME_EDGE = (28, 64, 128, 255)    # outer line, so the window stands out on light desktops
BODY = (24, 28, 34, 255)           # the terminal's screen
TITLE_BUTTON = (230, 236, 245, 255)
CURSOR = (96, 224, 128, 255)
ARROW = (255, 168, 36, 255)
ARROW_EDGE = (120, 60, 0, 255)     # outline, so the arrow reads both on the screen and off it


# --- geometry: signed distances in pixels, negative inside -------------------------------------

def rounded_rect(x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def sdf(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r
    return sdf, (x0, y0, x1, y1)


def polygon(points):
    n = len(points)

    def sdf(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            dx, dy = wx - ex * t, wy - ey * t
            best = min(best, dx * dx + dy * dy)
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        d = math.sqrt(best)
        return -d if inside else d
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return sdf, (min(xs), min(ys), max(xs), max(ys))


def grown(shape, by):
    sdf, (x0, y0, x1, y1) = shape
    return (lambda x, y: sdf(x, y) - by), (x0 - by, y0 - by, x1 + by, y1 + by)


# --- the picture -------------------------------------------------------------------------------

def layers(size):
    """Shapes from bottom to top, laid out for one size.

    Edges sit on whole pixels at every size, so that the small images stay sharp instead of
    being scaled-down copies of the big one.
    """
    s = size
    px = lambda f: round(f * s)
    line = max(1, round(s / 32))            # width of the thin lines at this size

    # The window sits to the right and leaves the left edge for the arrow's tail.
    wx0, wy0, wx1, wy1 = px(0.28), px(0.125), s, px(0.875)
    if s <= 16:
        wx0, wy0, wy1 = 5, 2, 14
    title = max(3, px(0.19))
    radius = 0 if s <= 16 else s / 16
    out = [
        (grown(rounded_rect(wx0, wy0, wx1, wy1, radius), 0), FRAME_EDGE),
        (rounded_rect(wx0 + line, wy0 + line, wx1 - line, wy1 - line, max(0, radius - line)),
         FRAME),
        (rounded_rect(wx0 + 2 * line, wy0 + title, wx1 - 2 * line, wy1 - 2 * line,
                      max(0, radius / 2 - line)), BODY),
    ]

    # Buttons in the title bar: only where there is room for them to be seen as such.
    if s >= 32:
        br = max(1.0, s / 40)
        gap = max(1, s / 32)
        cy = wy0 + (title + line) / 2
        if s <= 48:                          # whole-pixel squares: circles this small blur
            br, gap, cy = round(br), round(gap), math.floor(cy)
        for i in range(3):
            cx = wx1 - 2 * line - br - 1 - i * (2 * br + gap)
            corner = br if s > 48 else 0
            out.append((rounded_rect(cx - br, cy - br, cx + br, cy + br, corner), TITLE_BUTTON))

    # The cursor waits at the end of the line the arrow points along.
    body_y0, body_y1 = wy0 + title, wy1 - 2 * line
    mid = (body_y0 + body_y1) / 2
    if s <= 16:
        mid = 9
    cursor_w = max(2, px(0.14))
    cursor_h = max(1, px(0.06))
    cx1 = wx1 - 2 * line - max(1, px(0.08))
    head_half = max(3, px(0.22))
    cursor_y1 = round(mid + head_half * 0.75)
    out.append((rounded_rect(cx1 - cursor_w, cursor_y1 - cursor_h, cx1, cursor_y1, 0), CURSOR))

    # The arrow: from outside the window into its screen.
    shaft_half = max(1, px(0.075))
    tip = cx1 - cursor_w - max(1, px(0.06))
    head_len = head_half * 1.05
    if s <= 16:
        shaft_half, head_half, head_len, tip = 1, 3, 3, 11
    neck = tip - head_len
    tail = px(0.03) if s > 16 else 0
    arrow = polygon([
        (tail, mid - shaft_half), (neck, mid - shaft_half), (neck, mid - head_half),
        (tip, mid), (neck, mid + head_half), (neck, mid + shaft_half), (tail, mid + shaft_half),
    ])
    if s > 16:                               # at 16 pixels an outline would only smear it
        out.append((grown(arrow, s / 48), ARROW_EDGE))
    out.append((arrow, ARROW))
    return out


def render(size):
    """Returns rows of (r, g, b, a) pixels, top row first, with the alpha not premultiplied."""
    shapes = layers(size)
    n = 4 if size > 48 else 6                # samples per pixel along each axis
    offsets = [(i + 0.5) / n for i in range(n)]
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            active = [(sdf, colour) for (sdf, (x0, y0, x1, y1)), colour in shapes
                      if x + 1 >= x0 and x <= x1 and y + 1 >= y0 and y <= y1]
            r = g = b = a = 0.0
            for oy in offsets:
                for ox in offsets:
                    sx, sy = x + ox, y + oy
                    for sdf, colour in reversed(active):
                        if sdf(sx, sy) < 0:
                            ca = colour[3] / 255
                            r += colour[0] * ca
                            g += colour[1] * ca
                            b += colour[2] * ca
                            a += ca
                            break
            if a == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(r / a), round(g / a), round(b / a), round(a * 255 / (n * n))))
        rows.append(row)
    return rows


# --- file formats ------------------------------------------------------------------------------

def png(rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)   # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def dib(rows):
    """An icon image as Windows keeps it: BITMAPINFOHEADER, BGRA bottom-up, then the AND mask.

    The mask still matters where alpha is not honoured (old shells, some copy paths), so it is
    set wherever the pixel is fully transparent.
    """
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, p in enumerate(row):
            if p[3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return header + colour + bytes(mask)


def ico(images):
    """images: (size, bytes) pairs. 256 is written as 0 in the directory's one-byte fields."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        side = size if size < 256 else 0
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


def preview(rows, scale):
    out = []
    for y, row in enumerate(rows):
        line = []
        for x, (r, g, b, a) in enumerate(row):
            bg = 200 if ((x // 2 + y // 2) % 2) else 255
            f = a / 255
            line.append(tuple(round(c * f + bg * (1 - f)) for c in (r, g, b)) + (255,))
        line = [p for p in line for _ in range(scale)]
        out.extend([line] * scale)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--preview", metavar="DIR")
    parser.add_argument("--output", default=os.path.join(os.path.dirname(__file__),
                                                         "launcher.ico"))
    args = parser.parse_args()

    images = []
    for size in SIZES:
        rows = render(size)
        # The big image goes in as PNG, as Windows' own icons do: as a bitmap it would be 256 KiB.
        images.append((size, png(rows) if size >= 256 else dib(rows)))
        if args.preview:
            os.makedirs(args.preview, exist_ok=True)
            with open(os.path.join(args.preview, f"icon-{size}.png"), "wb") as f:
                f.write(png(preview(rows, max(1, 256 // size))))
    with open(args.output, "wb") as f:
        f.write(ico(images))


if __name__ == "__main__":
    main()
