#!/usr/bin/env python3
"""Reads a picture of the game's window (binary PPM from x11-grab) and says
what it shows, for tests/field/road_xvfb.sh:
  road_probe.py where FILE     the field of Birchwood Village (map 23) with
                               nothing over it: prints "X Y" of the player's
                               cell; exit 1 when the picture is not that.
  road_probe.py screen FILE    prints one word: options, title, village
                               (map 23, anything over it or not), road
                               (map 24: grass all round),
                               or other.
  road_probe.py png FILE OUT   writes the picture as a PNG (kept for a look).
  road_probe.py differ A B     exit 0 when the two pictures differ in most
                               of their cells (another screen, not the same
                               one with a few sprites moved).
  road_probe.py shown FILE     exit 0 when the picture is 960 x 720 and not
                               blank (many colours over the whole window)."""
import struct
import sys
import zlib

CELL = 64  # a 16-pixel map cell drawn four times as large
# Where the player's cell is drawn: the camera keeps it there.
PLAYER_LEFT, PLAYER_TOP = 448, 328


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
        sys.exit("road_probe: %s is not an 8-bit P6 picture" % path)
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + width * height * 3]


def pixel(picture, x, y):
    width, _, rgb = picture
    at = (y * width + x) * 3
    return rgb[at], rgb[at + 1], rgb[at + 2]


# The colours of the demo chip set: ground, grass (and flowers), path.
PALETTE = [
    ((176, 140, 92), "G"), ((150, 116, 72), "G"),
    ((72, 160, 64), "R"), ((52, 128, 48), "R"), ((40, 110, 36), "R"), ((240, 90, 120), "R"),
    ((206, 190, 150), "P"), ((180, 166, 130), "P"),
]


def colour_class(c):
    r, g, b = c
    if b > r + 60 and b > g:
        return "W"  # the pond, half clear over the sky
    best, name = min((sum(abs(a - v) for a, v in zip(c, p)), n) for p, n in PALETTE)
    return name if best <= 30 else "?"


def cell_class(picture, left, top):
    """The class of the screen cell at (left, top): the corners of a cell
    show its ground even under a tree (the crown is round, the trunk thin)."""
    votes = {}
    for dx, dy in ((6, 6), (CELL - 7, 6), (6, CELL - 7), (CELL - 7, CELL - 7)):
        k = colour_class(pixel(picture, left + dx, top + dy))
        votes[k] = votes.get(k, 0) + 1
    k, n = max(votes.items(), key=lambda kv: kv[1])
    return k if n >= 3 else "?"


def screen_cells(picture):
    """{(dx, dy): class} for every whole cell on screen, dx and dy counted
    from the player's cell."""
    width, height, _ = picture
    cells = {}
    for dy in range(-(PLAYER_TOP // CELL), (height - PLAYER_TOP) // CELL):
        for dx in range(-(PLAYER_LEFT // CELL), (width - PLAYER_LEFT) // CELL):
            left, top = PLAYER_LEFT + dx * CELL, PLAYER_TOP + dy * CELL
            if left >= 0 and top >= 0 and left + CELL <= width and top + CELL <= height:
                cells[(dx, dy)] = cell_class(picture, left, top)
    return cells


def village(x, y):
    """The ground class of map 23's cell (x, y), as the demo data lays it."""
    if not (0 <= x < 24 and 0 <= y < 20):
        return "G"  # outside the map: ground under trees
    if 3 <= x < 9 and 11 <= y < 17:
        return "R"
    if 14 <= x < 20 and 13 <= y < 17:
        return "W"
    if y == 10 and x >= 9:
        return "P"
    if y == 18 and 3 <= x < 7:
        return "R"  # flowers
    if 3 <= x < 8 and 5 <= y < 9:
        return "?"  # the house: roof and walls read as no ground
    return "G"


def where(cells):
    """The player's cell on map 23 whose layout matches the screen best, and
    the share of the screen's ground cells (sprites and the house aside)
    that match it."""
    best = (-1, None)
    known = [(d, k) for d, k in cells.items() if k != "?"]
    for py in range(0, 20):
        for px in range(0, 24):
            score = sum(1 for (dx, dy), k in known if k == village(px + dx, py + dy))
            if score > best[0]:
                best = (score, (px, py))
    return best[1], best[0] / max(1, len(known))


def covered(picture):
    """True while black bars or a message window lie across the screen: a
    row of pixels near the top or the bottom edge is dark all along."""
    width, height, _ = picture
    for y in (8, height - 30):
        dark = sum(1 for x in range(0, width, 8) if sum(pixel(picture, x, y)) < 240)
        if dark >= 0.9 * (width // 8):
            return True
    return False


def screen(picture):
    if picture[0] != 960 or picture[1] != 720:
        return "other"
    if all(abs(a - b) <= 8 for a, b in zip(pixel(picture, 20, 20), (210, 210, 190))):
        return "options"
    if (all(v <= 8 for v in pixel(picture, 480, 30)) and
            all(abs(a - b) <= 8 for a, b in zip(pixel(picture, 300, 600), (20, 30, 80)))):
        return "title"
    cells = screen_cells(picture)
    kinds = list(cells.values())
    # Petals drift over the road and cover some cells: count the rest.
    known = sum(1 for k in kinds if k != "?")
    _, share = where(cells)
    if known >= 0.3 * len(kinds) and kinds.count("R") >= 0.5 * known and share < 0.8:
        return "road"
    return "village" if known >= 0.3 * len(kinds) and share >= 0.8 else "other"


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
    if mode == "where":
        if covered(picture):
            return 1
        (x, y), share = where(screen_cells(picture))
        if share < 0.9:
            return 1
        print(x, y)
        return 0
    if mode == "screen":
        print(screen(picture))
        return 0
    if mode == "png":
        write_png(picture, sys.argv[3])
        return 0
    if mode == "differ":
        other = read_ppm(sys.argv[3])
        a, b = screen_cells(picture), screen_cells(other)
        same = sum(1 for k, v in a.items() if b.get(k) == v and v != "?")
        return 0 if same <= len(a) // 2 else 1
    if mode == "shown":
        width, height, rgb = picture
        if (width, height) != (960, 720):
            print("road_probe: %s is %d x %d, not 960 x 720" % (path, width, height), file=sys.stderr)
            return 1
        colours = {pixel(picture, x, y) for y in range(0, height, 24) for x in range(0, width, 24)}
        return 0 if len(colours) >= 16 else 1
    sys.exit("road_probe: unknown mode " + mode)


sys.exit(main())
