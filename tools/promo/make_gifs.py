#!/usr/bin/env python3
"""Writes the GIF pictures the repository ships: the example promotion picture served by the
development server (server/static) and the GIF fuzz target's seed corpus (tests/fuzz/corpus/gif_image).

    python3 tools/promo/make_gifs.py          # rewrites both in place

Standard library only. The LZW stream never lets the code table grow past 9-bit codes (a clear code
every few hundred pixels): bigger files than a full encoder writes, but plainly correct ones.
"""
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def lzw(indices):
    """Image data sub-blocks for 8-bit indices (minimum code size 8)."""
    clear, end, width = 256, 257, 9
    bits = bytearray()
    acc = count = 0

    def emit(code):
        nonlocal acc, count
        acc |= code << count
        count += width
        while count >= 8:
            bits.append(acc & 0xFF)
            acc >>= 8
            count -= 8

    for i, index in enumerate(indices):
        if i % 250 == 0:
            emit(clear)
        emit(index)
    emit(end)
    if count:
        bits.append(acc & 0xFF)
    out = bytearray([8])
    for at in range(0, len(bits), 255):
        chunk = bits[at:at + 255]
        out += bytes([len(chunk)]) + chunk
    return bytes(out + b"\x00")


def colour_table(colours):
    size = 2
    while size < len(colours):
        size *= 2
    padded = list(colours) + [(0, 0, 0)] * (size - len(colours))
    return bytes(c for rgb in padded for c in rgb), size.bit_length() - 2


def gif(width, height, colours, frames, loop=True, version=b"89a"):
    """frames: dicts with pixels (rows of indices), and optionally left, top, delay (hundredths),
    disposal, transparent, interlace, colours (a local table)."""
    table, bits = colour_table(colours)
    out = bytearray(b"GIF" + version)
    out += struct.pack("<HHBBB", width, height, 0x80 | 0x70 | bits, 0, 0) + table
    if loop:
        out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for f in frames:
        rows = f["pixels"]
        h, w = len(rows), len(rows[0])
        transparent = f.get("transparent")
        packed = (f.get("disposal", 0) << 2) | (1 if transparent is not None else 0)
        out += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, packed, f.get("delay", 10), transparent or 0, 0)
        order = list(range(h))
        if f.get("interlace"):
            order = [y for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)) for y in range(start, h, step)]
        flags = 0x40 if f.get("interlace") else 0
        local = b""
        if f.get("colours"):
            local, local_bits = colour_table(f["colours"])
            flags |= 0x80 | local_bits
        out += struct.pack("<BHHHHB", 0x2C, f.get("left", 0), f.get("top", 0), w, h, flags) + local
        out += lzw([index for y in order for index in rows[y]])
    return bytes(out + b"\x3B")


def canvas(width, height, fill):
    return [[fill] * width for _ in range(height)]


def rect(rows, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(len(rows), y1)):
        for x in range(max(0, x0), min(len(rows[0]), x1)):
            rows[y][x] = colour


def disc(rows, cx, cy, r, colour):
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            if 0 <= y < len(rows) and 0 <= x < len(rows[0]) and (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                rows[y][x] = colour


# The game's palette: tile, pipe, rim, water, white, dirt, diamond.
PALETTE = [(0xEA, 0xF6, 0xFB), (0x4A, 0x90, 0xE2), (0x2A, 0x5F, 0xA8), (0, 149, 241),
           (255, 255, 255), (0x8B, 0x5A, 0x2B), (0x35, 0xD7, 0xF2), (0x2B, 0x2D, 0x42)]
TILE, PIPE, RIM, WATER, WHITE, DIRT, GEM, INK = range(8)


def example():
    """96 × 96, eight frames: a tap drips into a tub until the animal in it comes out clean."""
    frames = []
    for step in range(8):
        rows = canvas(96, 96, TILE)
        rect(rows, 10, 10, 58, 22, RIM)                # the pipe along the top
        rect(rows, 12, 12, 56, 20, PIPE)
        rect(rows, 46, 20, 58, 34, RIM)                # the tap's spout
        rect(rows, 48, 20, 56, 32, PIPE)
        rect(rows, 14, 62, 82, 86, RIM)                # the tub
        rect(rows, 16, 64, 80, 84, WHITE)
        level = min(step, 5)
        rect(rows, 16, 80 - level * 3, 80, 84, WATER)  # the water rises
        disc(rows, 40, 60, 10, DIRT if step < 6 else WHITE)   # the animal, muddy then clean
        disc(rows, 36, 58, 2, INK)
        disc(rows, 44, 58, 2, INK)
        drop = 36 + (step * 7) % 28                    # a falling drop
        disc(rows, 52, drop, 3, WATER)
        if step >= 6:
            disc(rows, 76, 40, 5, GEM)                 # a diamond for the clean animal
        frames.append({"pixels": rows, "delay": 12 if step < 7 else 60})
    return gif(96, 96, PALETTE, frames)


def seeds():
    """Small files that reach every path of the decoder."""
    two = [(0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255)]
    full = lambda c: [[c] * 4 for _ in range(4)]
    corner = [[0, 2], [2, 2]]
    return {
        "still": gif(4, 4, two, [{"pixels": full(1)}], loop=False, version=b"87a"),
        "dispose-previous": gif(4, 4, two, [{"pixels": full(3)}, {"pixels": full(1), "disposal": 3},
                                            {"pixels": corner, "left": 2, "top": 2, "transparent": 0}]),
        "dispose-background": gif(4, 4, two, [{"pixels": full(1), "disposal": 2, "delay": 0},
                                              {"pixels": corner, "left": 3, "top": 3, "transparent": 0}]),
        "interlaced-local-table": gif(3, 9, two, [{"pixels": [[y % 4] * 3 for y in range(9)], "interlace": True,
                                                   "colours": [(9, 9, 9), (200, 100, 50)]}]),
        "animated": gif(16, 16, PALETTE, [{"pixels": [[(x + y + step) % 8 for x in range(16)] for y in range(16)],
                                            "delay": 5} for step in range(3)]),
    }


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    write(os.path.join(ROOT, "server", "static", "promo-tub.gif"), example())
    for name, data in seeds().items():
        write(os.path.join(ROOT, "tests", "fuzz", "corpus", "gif_image", name), data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
