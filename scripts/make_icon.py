#!/usr/bin/env python3
"""Draws the program's icon: a crescent moon over a power symbol on a night-blue
disc. Writes a Windows .ico with a 16x16 and a 32x32 image, both 24-bit colour
with a 1-bit transparency mask. Standard library only; the output is the same
on every run.

    python3 scripts/make_icon.py [out.ico]   (default: src/platform/win32/nocturo.ico)
"""
import math
import os
import struct
import sys

SKY_TOP = (44, 62, 140)
SKY_BOTTOM = (12, 18, 52)
MOON = (255, 214, 64)
POWER = (236, 244, 255)
SAMPLES = 4  # per axis, for smooth edges inside the disc


def inside_disc(x, y):
    return (x - 0.5) ** 2 + (y - 0.5) ** 2 <= 0.485 ** 2


def moon(x, y):
    lit = (x - 0.70) ** 2 + (y - 0.30) ** 2 <= 0.20 ** 2
    shadow = (x - 0.79) ** 2 + (y - 0.23) ** 2 <= 0.17 ** 2
    return lit and not shadow


def power(x, y, thin):
    cx, cy, r = 0.42, 0.62, 0.22
    half = (0.055 if not thin else 0.07)
    d = math.hypot(x - cx, y - cy)
    # The ring, open at the top.
    angle = math.degrees(math.atan2(x - cx, cy - y))  # 0 = straight up
    ring = abs(d - r) <= half and abs(angle) >= 38
    bar = abs(x - cx) <= half and cy - r - 0.06 <= y <= cy + 0.02
    return ring or bar


def colour_at(x, y, size):
    thin = size <= 16
    if moon(x, y):
        return MOON
    if power(x, y, thin):
        return POWER
    t = y
    return tuple(round(a + (b - a) * t) for a, b in zip(SKY_TOP, SKY_BOTTOM))


def render(size):
    pixels = []  # rows top to bottom of (r, g, b, opaque)
    for py in range(size):
        row = []
        for px in range(size):
            cx, cy = (px + 0.5) / size, (py + 0.5) / size
            if not inside_disc(cx, cy):
                row.append((0, 0, 0, False))
                continue
            acc = [0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / size
                    y = (py + (sy + 0.5) / SAMPLES) / size
                    c = colour_at(x, y, size)
                    for i in range(3):
                        acc[i] += c[i]
            n = SAMPLES * SAMPLES
            row.append((round(acc[0] / n), round(acc[1] / n), round(acc[2] / n), True))
        pixels.append(row)
    return pixels


def dib(size):
    pixels = render(size)
    xor_stride = (size * 3 + 3) // 4 * 4
    and_stride = (size + 31) // 32 * 4
    xor = bytearray()
    mask = bytearray()
    for row in reversed(pixels):  # DIBs are stored bottom-up
        line = bytearray()
        for r, g, b, _ in row:
            line += bytes((b, g, r))
        line += bytes(xor_stride - len(line))
        xor += line
        bits = bytearray(and_stride)
        for i, (_, _, _, opaque) in enumerate(row):
            if not opaque:
                bits[i // 8] |= 0x80 >> (i % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 24, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    return header + bytes(xor) + bytes(mask)


def ico(sizes):
    images = [dib(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 24, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "src", "platform", "win32", "nocturo.ico")
    path = sys.argv[1] if len(sys.argv) > 1 else default
    with open(path, "wb") as f:
        f.write(ico([16, 32]))


if __name__ == "__main__":
    main()
