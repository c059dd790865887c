#!/usr/bin/env python3
"""Checks a picture of the game's window (binary PPM from x11-grab), for the
scripts that drive the game under Xvfb:
  window_picture.py png FILE OUT   writes the picture as a PNG (kept for a look).
  window_picture.py shown FILE     exit 0 when the picture is 960 x 720 and not
                                   blank (many colours over the whole window).
  window_picture.py differ A B     exit 0 when the two pictures differ in most
                                   of a grid of sample points (another screen,
                                   not the same one with a few sprites moved)."""
import struct
import sys
import zlib


def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit("window_picture: %s is not an 8-bit P6 picture" % path)
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + width * height * 3]


def pixel(picture, x, y):
    width, _, rgb = picture
    at = (y * width + x) * 3
    return rgb[at], rgb[at + 1], rgb[at + 2]


def samples(picture):
    width, height, _ = picture
    return [pixel(picture, x, y) for y in range(12, height, 24) for x in range(12, width, 24)]


def write_png(picture, out):
    width, height, rgb = picture
    raw = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(out, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main():
    mode, path = sys.argv[1], sys.argv[2]
    picture = read_ppm(path)
    if mode == "png":
        write_png(picture, sys.argv[3])
        return 0
    if mode == "shown":
        if picture[:2] != (960, 720):
            print("window_picture: %s is %d x %d, not 960 x 720" % (path, picture[0], picture[1]), file=sys.stderr)
            return 1
        return 0 if len(set(samples(picture))) >= 16 else 1
    if mode == "differ":
        a, b = samples(picture), samples(read_ppm(sys.argv[3]))
        if len(a) != len(b):
            return 0
        changed = sum(1 for p, q in zip(a, b) if sum(abs(u - v) for u, v in zip(p, q)) > 40)
        return 0 if changed > len(a) // 2 else 1
    sys.exit("window_picture: unknown mode " + mode)


sys.exit(main())
