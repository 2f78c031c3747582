#!/usr/bin/env python3
"""Draws the installed background picture "Main" and the desktop icon brenvale.png.

Run from the repository top: python3 resources/make_pictures.py
Only the standard library is used (PNG written with zlib)."""
import math
import struct
import zlib


def write_png(path, width, height, rgba_rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def gear_coverage(x, y, cx, cy, r_out, r_root, r_hole, teeth, phase=0.0):
    """1 inside the gear body (teeth and rim), 0 outside, for one sample point."""
    dx, dy = x - cx, y - cy
    r = math.hypot(dx, dy)
    if r < r_hole or r > r_out:
        return 0.0
    a = (math.atan2(dy, dx) + phase) % (2 * math.pi / teeth) / (2 * math.pi / teeth)
    # A tooth fills the middle 45% of every pitch, with sloped flanks.
    tooth = 0.0
    d = abs(a - 0.5)
    if d < 0.20:
        tooth = 1.0
    elif d < 0.28:
        tooth = (0.28 - d) / 0.08
    edge = r_root + (r_out - r_root) * tooth
    return 1.0 if r <= edge else 0.0


def shade(v, lo, hi):
    return tuple(int(lo[i] + (hi[i] - lo[i]) * v) for i in range(3))


def draw_main(path, w=560, h=400):
    cx, cy = w * 0.66, h * 0.47
    rows = []
    ss = [(0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)]
    for j in range(h):
        row = []
        for i in range(w):
            # Background: black with a faint blue glow behind the gear, fading to the edges so the
            # picture melts into the window's black.
            dist = math.hypot((i - cx) / w, (j - cy) / h)
            glow = max(0.0, 1.0 - dist * 2.2) ** 2
            r, g, b = 10 * glow, 26 * glow, 46 * glow
            big = sum(gear_coverage(i + sx, j + sy, cx, cy, 150, 126, 58, 14) for sx, sy in ss) / 4
            small = sum(gear_coverage(i + sx, j + sy, cx - 172, cy + 74, 74, 60, 24, 9, 0.17)
                        for sx, sy in ss) / 4
            hub = sum(1.0 for sx, sy in ss if math.hypot(i + sx - cx, j + sy - cy) < 30) / 4
            if big or small or hub:
                # Brushed steel: lighter towards the top left, a soft ring highlight.
                lx = (i - cx) / 150.0
                ly = (j - cy) / 150.0
                light = 0.45 + 0.35 * max(-1.0, min(1.0, -(lx + ly) * 0.6))
                metal = shade(light, (22, 34, 46), (84, 106, 124))
                cover = max(big, small, hub)
                r = r * (1 - cover) + metal[0] * cover
                g = g * (1 - cover) + metal[1] * cover
                b = b * (1 - cover) + metal[2] * cover
            # Vignette at the picture's own edges.
            edge = min(i, j, w - 1 - i, h - 1 - j) / 24.0
            f = min(1.0, edge)
            row += [int(r * f), int(g * f), int(b * f), 255]
        rows.append(row)
    write_png(path, w, h, rows)


def draw_icon(path, s=256):
    rows = []
    ss = [(0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)]
    c = s / 2
    for j in range(s):
        row = []
        for i in range(s):
            # Rounded square in deep blue.
            qx = max(abs(i + 0.5 - c) - (c - 40), 0)
            qy = max(abs(j + 0.5 - c) - (c - 40), 0)
            inside = math.hypot(qx, qy) <= 36
            if not inside:
                row += [0, 0, 0, 0]
                continue
            t = j / s
            r, g, b = shade(t, (18, 52, 86), (6, 18, 34))
            gear = sum(gear_coverage(i + sx, j + sy, c, c, 100, 82, 40, 12) for sx, sy in ss) / 4
            if gear:
                col = (0, 200, 220)
                r = r * (1 - gear) + col[0] * gear
                g = g * (1 - gear) + col[1] * gear
                b = b * (1 - gear) + col[2] * gear
            row += [int(r), int(g), int(b), 255]
        rows.append(row)
    write_png(path, s, s, rows)


if __name__ == "__main__":
    draw_main("resources/install/Main")
    draw_icon("resources/brenvale.png")
