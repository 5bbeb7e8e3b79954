#!/usr/bin/env python3
"""Draws the programs' icons, assets/icons/<name>/<size>.png, at the sizes the desktop's
icon theme looks for:

  zelbar        the player: level bars rising from lime to yellow on a dark tile, the
                picture of the bar and its tray icon
  zelbar-1      the player's second icon, for its playlists: a sheet of song lines
                with the player's level bars in its corner
  zelbardrapel  the skin editor: a lime flag on its pole over the same dark tile

Each picture is drawn anew for every size (fewer, wider bars in the small ones) with
4 x 4 samples a pixel for smooth edges. Uses nothing but Python's standard library,
so that the icons can be made again on any machine: python3 scripts/make-icons.py"""
import math
import os
import struct
import zlib

SIZES = [16, 24, 32, 48, 64, 128, 256]
SAMPLES = 4

DARK_TOP, DARK_FOOT = (52, 58, 66), (14, 16, 20)
LIME, YELLOW = (40, 230, 40), (250, 235, 40)
EDGE = (0, 0, 0)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def tile_colour(x, y):
    return mix(DARK_TOP, DARK_FOOT, (y - 0.04) / 0.92)


def tile(size):
    """The dark rounded tile with a one-pixel black rim, as layers."""
    px = 1.0 / size
    outer = rounded_rect(0.04, 0.04, 0.96, 0.96, 0.18)
    inner = rounded_rect(0.04 + px, 0.04 + px, 0.96 - px, 0.96 - px, 0.18 - px)
    return [
        (outer, lambda x, y: EDGE),
        (inner, tile_colour),
    ]


def level_bars(size, x0, x1, foot, top, heights):
    """Bars side by side between x0 and x1, standing on foot, each its share of the
    height up to top; lime at the foot turning yellow at the top."""
    n = len(heights)
    gap = (x1 - x0) * (0.18 if n > 3 else 0.22) / (n - 1)
    width = ((x1 - x0) - gap * (n - 1)) / n
    layers = []
    for i, h in enumerate(heights):
        left = x0 + i * (width + gap)
        bar_top = foot - (foot - top) * h
        layers.append((rect(left, bar_top, left + width, foot),
                       lambda x, y, ft=foot, tp=top: mix(LIME, YELLOW, (ft - y) / (ft - tp))))
    # The segments of a level meter: thin cuts of the tile's colour across the bars,
    # in the bigger sizes only, where they stay visible.
    if size >= 48:
        step = (foot - top) / 8
        for k in range(1, 8):
            y = foot - k * step
            layers.append((rect(x0, y - 0.006, x1, y + 0.006), tile_colour))
    return layers


def player(size):
    heights = [0.45, 0.8, 0.6] if size <= 24 else [0.4, 0.75, 1.0, 0.6, 0.3]
    return tile(size) + level_bars(size, 0.2, 0.8, 0.8, 0.2, heights)


def playlist(size):
    px = 1.0 / size
    sheet = [(0.14, 0.04), (0.68, 0.04), (0.86, 0.22), (0.86, 0.96), (0.14, 0.96)]
    inner = [(0.14 + px, 0.04 + px), (0.68 - px * 0.4, 0.04 + px), (0.86 - px, 0.22 + px * 0.4),
             (0.86 - px, 0.96 - px), (0.14 + px, 0.96 - px)]
    fold = [(0.68, 0.04), (0.68, 0.22), (0.86, 0.22)]
    layers = [
        (polygon(sheet), lambda x, y: (90, 90, 90)),
        (polygon(inner), lambda x, y: mix((255, 255, 255), (222, 226, 232), y)),
        (polygon(fold), lambda x, y: (190, 196, 204)),
    ]
    rows = 3 if size <= 24 else 5
    for r in range(rows):
        y = 0.16 + r * (0.46 / rows) + (0.02 if size <= 24 else 0)
        right = 0.6 if r == 0 else (0.74 if r % 2 else 0.66)
        thick = max(0.045, 1.2 / size)
        layers.append((rect(0.24, y, right, y + thick), lambda x, y: (120, 128, 140)))
    # The player's bars in a small dark tile at the sheet's foot.
    layers.append((rounded_rect(0.38, 0.58, 0.96, 0.98, 0.1), lambda x, y: EDGE))
    layers.append((rounded_rect(0.38 + px, 0.58 + px, 0.96 - px, 0.98 - px, 0.1 - px),
                   lambda x, y: mix(DARK_TOP, DARK_FOOT, (y - 0.58) / 0.4)))
    layers += level_bars(min(size, 32), 0.47, 0.87, 0.9, 0.66, [0.5, 1.0, 0.7])
    return layers


def editor(size):
    layers = tile(size)
    pole = 0.022 + 0.8 / size
    layers.append((rect(0.24, 0.16, 0.24 + pole * 2, 0.86), lambda x, y: (205, 210, 218)))
    layers.append((rounded_rect(0.2, 0.8, 0.28 + pole * 2, 0.86, 0.02), lambda x, y: (150, 155, 162)))

    # The flag: its top and foot edges wave as one sine over its length; None beside it.
    def wave(x):
        left, right = 0.24 + pole * 2, 0.84
        if x < left or x > right:
            return None
        return 0.045 * math.sin((x - left) / (right - left) * 2 * math.pi)

    def flag(x, y):
        w = wave(x)
        return w is not None and 0.18 + w <= y <= 0.54 + w
    layers.append((flag, lambda x, y: mix(LIME, YELLOW, (x - 0.3) / 0.54)))

    # A dark stripe across the flag, waving with it, so the flag reads as cloth.
    def stripe(x, y):
        w = wave(x)
        return w is not None and abs(y - (0.36 + w)) <= 0.045
    layers.append((stripe, lambda x, y: (20, 110, 30)))
    return layers


def render(layers, size):
    pixels = bytearray()
    step = 1.0 / (size * SAMPLES)
    for py in range(size):
        pixels.append(0)  # PNG filter type "none" for the row
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                y = (py * SAMPLES + sy + 0.5) * step
                for sx in range(SAMPLES):
                    x = (px * SAMPLES + sx + 0.5) * step
                    colour = None
                    for inside, paint in layers:
                        if inside(x, y):
                            colour = paint(x, y)
                    if colour is not None:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += 1
            if a:
                pixels += bytes((round(r / a), round(g / a), round(b / a),
                                 round(255 * a / (SAMPLES * SAMPLES))))
            else:
                pixels += bytes(4)
    return bytes(pixels)


def png(size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main():
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "icons")
    for name, draw in (("zelbar", player), ("zelbar-1", playlist), ("zelbardrapel", editor)):
        folder = os.path.join(top, name)
        os.makedirs(folder, exist_ok=True)
        for size in SIZES:
            with open(os.path.join(folder, "%d.png" % size), "wb") as out:
                out.write(png(size, render(draw(size), size)))


if __name__ == "__main__":
    main()
