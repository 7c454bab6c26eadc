#!/usr/bin/env python3
"""Fails unless a PNG shot shows a real picture: at least N distinct colours."""
import struct
import sys
import zlib


def unfilter(f, line, prev, bpp):
    """One scanline with its PNG filter undone; a loop per filter, as shots are mostly Paeth."""
    if f == 0:
        return line
    if f == 2:
        return bytearray((x + y) & 255 for x, y in zip(line, prev))
    n = len(line)
    if f == 1:
        for x in range(bpp, n):
            line[x] = (line[x] + line[x - bpp]) & 255
    elif f == 3:
        for x in range(n):
            line[x] = (line[x] + ((line[x - bpp] if x >= bpp else 0) + prev[x]) // 2) & 255
    elif f == 4:
        for x in range(bpp):
            line[x] = (line[x] + prev[x]) & 255
        for x in range(bpp, n):
            a = line[x - bpp]
            b = prev[x]
            c = prev[x - bpp]
            pa = b - c  # p - a, with p = a + b - c
            pb = a - c  # p - b
            pc = pa + pb  # p - c
            if pa < 0:
                pa = -pa
            if pb < 0:
                pb = -pb
            if pc < 0:
                pc = -pc
            line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    return line


def pixels(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("%s: not a PNG" % path)
    pos, idat, w, h, ctype = 8, b"", 0, 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype not in (2, 6):
                raise SystemExit("%s: unsupported PNG format" % path)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    prev = bytearray(stride)
    i = 0
    for _ in range(h):
        f = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        line = unfilter(f, line, prev, bpp)
        yield line, bpp
        prev = line


def distinct_colours(path):
    colours = set()
    for line, bpp in pixels(path):
        for x in range(0, len(line), bpp * 4):  # every fourth pixel is plenty
            colours.add(bytes(line[x:x + 3]))
    return colours


def dark_edges(path, darkest=40):
    """Which of the shot's outermost columns ("left", "right") are dark from top to bottom."""
    left = right = True
    for line, bpp in pixels(path):
        if max(line[0:3]) > darkest:
            left = False
        if max(line[len(line) - bpp:len(line) - bpp + 3]) > darkest:
            right = False
    return [side for side, dark in (("left", left), ("right", right)) if dark]


def main():
    path, need = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 64
    colours = distinct_colours(path)
    if len(colours) < need:
        raise SystemExit("%s: only %d distinct colours (want %d): blank or nearly so" % (path, len(colours), need))
    print("%s: %d distinct colours" % (path, len(colours)))


if __name__ == "__main__":
    main()
