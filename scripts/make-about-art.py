#!/usr/bin/env python3
"""Draws the about box's animated picture, assets/about/halvane.gif: a row of level
bars that rise and fall in turn over a black ground, with a spark that runs along
their tops, looping for ever. Uses nothing but Python's standard library (the GIF
and its LZW compression are written here), so that the picture can be made again on
any machine: python3 scripts/make-about-art.py"""
import math
import os
import struct

WIDTH, HEIGHT, FRAMES, DELAY_CS = 96, 64, 12, 12

# Index 0 black ground, 1 to 8 the bars from lime at the foot to yellow at the top,
# 9 white spark, 10 dark grey floor line; the table is padded to 16 entries.
PALETTE = [(0, 0, 0)] + [(int(255 * i / 7), 255, 0) for i in range(8)] + \
    [(255, 255, 255), (60, 60, 60)]
PALETTE += [(0, 0, 0)] * (16 - len(PALETTE))
BARS, BAR_W, GAP, FLOOR = 8, 8, 3, HEIGHT - 6


def frame(n):
    pixels = bytearray(WIDTH * HEIGHT)
    left = (WIDTH - (BARS * BAR_W + (BARS - 1) * GAP)) // 2
    for x in range(WIDTH):
        pixels[(FLOOR + 1) * WIDTH + x] = 10
    tops = []
    for b in range(BARS):
        phase = 2 * math.pi * (n / FRAMES + b / BARS)
        height = int(8 + (FLOOR - 14) * (0.5 + 0.5 * math.sin(phase)))
        x0 = left + b * (BAR_W + GAP)
        tops.append((x0, FLOOR - height))
        for y in range(FLOOR - height, FLOOR + 1):
            colour = 1 + min(7, (FLOOR - y) * 8 // (FLOOR - 6))
            if (FLOOR - y) % 3 == 2:
                continue  # the gaps between the segments of a level meter
            for x in range(x0, x0 + BAR_W):
                pixels[y * WIDTH + x] = colour
    x0, top = tops[n % BARS]
    for y in range(max(0, top - 4), max(0, top - 1)):
        for x in range(x0 + 2, x0 + BAR_W - 2):
            pixels[y * WIDTH + x] = 9
    return pixels


def lzw(indices, min_size):
    clear, end = 1 << min_size, (1 << min_size) + 1
    out = bytearray()
    acc = bits = 0

    def emit(code, size):
        nonlocal acc, bits
        acc |= code << bits
        bits += size
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8

    def reset():
        return {bytes([i]): i for i in range(clear)}, end + 1, min_size + 1

    table, next_code, size = reset()
    emit(clear, size)
    word = bytes([indices[0]])
    for k in indices[1:]:
        joined = word + bytes([k])
        if joined in table:
            word = joined
            continue
        emit(table[word], size)
        if next_code < 4096:
            table[joined] = next_code
            if next_code == (1 << size) and size < 12:
                size += 1
            next_code += 1
        else:
            emit(clear, size)
            table, next_code, size = reset()
        word = bytes([k])
    emit(table[word], size)
    emit(end, size)
    if bits:
        out.append(acc & 0xFF)
    return bytes(out)


def gif():
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", WIDTH, HEIGHT, 0xF3, 0, 0)  # global table of 16
    for r, g, b in PALETTE:
        data += bytes((r, g, b))
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for n in range(FRAMES):
        data += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, 0x04, DELAY_CS, 0, 0)
        data += struct.pack("<BHHHHB", 0x2C, 0, 0, WIDTH, HEIGHT, 0)
        data += bytes((4,))
        packed = lzw(frame(n), 4)
        for i in range(0, len(packed), 255):
            chunk = packed[i:i + 255]
            data += bytes((len(chunk),)) + chunk
        data += b"\x00"
    data += b"\x3B"
    return bytes(data)


if __name__ == "__main__":
    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "about", "halvane.gif")
    with open(target, "wb") as f:
        f.write(gif())
