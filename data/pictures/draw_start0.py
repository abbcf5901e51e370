#!/usr/bin/env python3
"""Draws start0.png, the title picture, in the 16 colours of the globe's palette.

The PNG is the committed source; tools/rlxc turns it into start0.rlx at build time.
Run this only to redraw the picture: python3 draw_start0.py start0.png
"""
import math
import struct
import sys
import zlib

# Palette table 1 as 8-bit RGB (6-bit levels 0, 21, 42, 63 -> 0, 85, 170, 255).
PALETTE = [(0, 0, 0), (0, 0, 170), (0, 0, 255), (0, 170, 255), (170, 0, 255), (0, 170, 170),
           (0, 170, 0), (85, 255, 85), (170, 0, 0), (170, 170, 0), (255, 170, 0),
           (255, 255, 85), (255, 0, 0), (85, 85, 85), (170, 170, 170), (255, 255, 255)]
W, H = 640, 480

GLYPHS = {  # 5x7 block letters, one string per row
    'B': ["1111.", "1...1", "1...1", "1111.", "1...1", "1...1", "1111."],
    'E': ["11111", "1....", "1....", "1111.", "1....", "1....", "11111"],
    'L': ["1....", "1....", "1....", "1....", "1....", "1....", "11111"],
    'V': ["1...1", "1...1", "1...1", "1...1", ".1.1.", ".1.1.", "..1.."],
    'U': ["1...1", "1...1", "1...1", "1...1", "1...1", "1...1", ".111."],
    'T': ["11111", "..1..", "..1..", "..1..", "..1..", "..1..", "..1.."],
    'H': ["1...1", "1...1", "1...1", "11111", "1...1", "1...1", "1...1"],
    'D': ["1111.", "1...1", "1...1", "1...1", "1...1", "1...1", "1111."],
    'S': [".1111", "1....", "1....", ".111.", "....1", "....1", "1111."],
    'K': ["1...1", "1..1.", "1.1..", "11...", "1.1..", "1..1.", "1...1"],
    'O': [".111.", "1...1", "1...1", "1...1", "1...1", "1...1", ".111."],
    'P': ["1111.", "1...1", "1...1", "1111.", "1....", "1....", "1...."],
    'G': [".1111", "1....", "1....", "1.111", "1...1", "1...1", ".1111"],
    '-': [".....", ".....", ".....", "11111", ".....", ".....", "....."],
    ' ': [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}


def text(img, s, x, y, scale, colour, shadow=None):
    for ch in s:
        rows = GLYPHS[ch]
        for r, row in enumerate(rows):
            for c, bit in enumerate(row):
                if bit == '1':
                    for dy in range(scale):
                        for dx in range(scale):
                            if shadow is not None:
                                put(img, x + c * scale + dx + scale // 2,
                                    y + r * scale + dy + scale // 2, shadow)
                    for dy in range(scale):
                        for dx in range(scale):
                            put(img, x + c * scale + dx, y + r * scale + dy, colour)
        x += 6 * scale


def text_width(s, scale):
    return len(s) * 6 * scale - scale


def put(img, x, y, c):
    if 0 <= x < W and 0 <= y < H:
        img[y][x] = c


def draw(img):
    # A fixed field of stars (a simple congruential sequence, so the picture never moves).
    seed = 12345
    for _ in range(260):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        x = seed % W
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        y = seed % H
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        put(img, x, y, (15, 14, 13, 14)[seed % 4])

    # The globe: lit from the upper left, the night side dark blue, a grid of 30 degrees.
    cx, cy, r = 320, 322, 140
    sun = (-0.75, -0.35, 0.45)
    n = math.sqrt(sum(v * v for v in sun))
    sun = tuple(v / n for v in sun)
    tilt = math.radians(23.5)
    for y in range(cy - r - 4, cy + r + 5):
        for x in range(cx - r - 4, cx + r + 5):
            dx, dy = (x - cx) / r, (y - cy) / r
            d2 = dx * dx + dy * dy
            if d2 > 1.0:
                if d2 < (1.0 + 4.0 / r) ** 2:
                    put(img, x, y, 3)  # the rim
                continue
            z = math.sqrt(1.0 - d2)
            lit = dx * sun[0] + dy * sun[1] + z * sun[2]
            # Geographic coordinates of the point, the axis tilted towards the viewer.
            yy = dy * math.cos(tilt) - z * math.sin(tilt)
            zz = dy * math.sin(tilt) + z * math.cos(tilt)
            lat = math.degrees(math.asin(max(-1.0, min(1.0, -yy))))
            lon = math.degrees(math.atan2(dx, zz)) + 20.0
            on_grid = (abs(lat - 30 * round(lat / 30)) < 0.55 or
                       (abs(lon - 30 * round(lon / 30)) < 0.55 / max(0.2, math.cos(math.radians(lat)))))
            land = (math.sin(math.radians(lon * 2.0)) + math.cos(math.radians(lat * 3.0 + lon))
                    + 0.6 * math.sin(math.radians(lat * 5.0 - lon * 3.0))) > 0.9
            if lit > 0.0:
                c = 6 if land else 2
                if abs(lat) > 66:
                    c = 15 if land else 2
                if on_grid:
                    c = 14
            else:
                c = 0 if land else 1
                if land and ((x * 7 + y * 13) % 37 == 0 and (x * y) % 5 == 1):
                    c = 10  # city lights
                if on_grid:
                    c = 13
            put(img, x, y, c)

    title = "BELVU"
    scale = 12
    text(img, title, (W - text_width(title, scale)) // 2, 40, scale, 11, shadow=8)
    sub = "THE DESK-TOP GLOBE"
    scale = 3
    text(img, sub, (W - text_width(sub, scale)) // 2, 40 + 7 * 12 + 16, scale, 15)


def write_png(path, img):
    raw = b"".join(b"\x00" + bytes(v for i in row for v in PALETTE[i]) for row in img)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    image = [[0] * W for _ in range(H)]
    draw(image)
    write_png(sys.argv[1] if len(sys.argv) > 1 else "start0.png", image)
