"""Scroll-bar pictures: a vertical strip of 10 x 70 and a horizontal one of 70 x 10, each cut
into a track cell, two arrow cells and a thumb in two looks (first cap, middle, second cap)."""
from canvas import Canvas
from pictures.window import paint, rounded

CLEAR = (0, 0, 0, 0)
TRACK = (0xF0, 0xF0, 0xF0, 255)
IDLE_BACK = (0xFF, 0xFF, 0xFF, 255)
ARROW = (0x86, 0x86, 0x86, 255)
THUMB = (0xC9, 0xC9, 0xC9, 255)
THUMB_HOT = (0xA6, 0xA6, 0xA6, 255)


def thumb_piece(length, part, colour, back, x0, x1):
    """One thumb piece, 10 wide and `length` long along y: the thumb spans columns
    [x0, x1). The caps are painted opaque over the back colour within the thumb's columns,
    since the bar draws the middle under the whole thumb before the caps."""
    c = Canvas(10, length)
    if part == "middle":
        c.fill_rect(x0, 0, x1, length, colour)
        return c
    r = (x1 - x0) / 2.0
    if part == "first":
        shape = rounded(x0, 0, x1, 2 * length, r)
        rows = length
    else:
        # Drawn 3 pixels before the thumb's end: its last row lies past the thumb.
        shape = rounded(x0, -2 * length, x1, 3, r)
        rows = 3
    c.fill_rect(x0, 0, x1, rows, back)
    paint(c, x0, 0, x1, rows, shape, colour)
    return c


def arrow_cell(up):
    c = Canvas(10, 14, TRACK)
    # A small filled triangle, 7 wide and 4 high, centred.
    if up:
        tri = lambda px, py: 5 <= py <= 9 and abs(px - 5) <= (py - 5) * 0.9 + 0.4
    else:
        tri = lambda px, py: 5 <= py <= 9 and abs(px - 5) <= (9 - py) * 0.9 + 0.4
    paint(c, 0, 0, 10, 14, tri, ARROW)
    return c


def vertical():
    c = Canvas(10, 70)
    track = Canvas(10, 14, TRACK)
    track.fill_rect(0, 0, 1, 14, (0xE6, 0xE6, 0xE6, 255))
    c.paste(track, 0, 0)
    c.paste(arrow_cell(True), 0, 14)
    c.paste(arrow_cell(False), 0, 28)
    y = 42
    for colour, back, x0, x1 in ((THUMB, IDLE_BACK, 3, 8), (THUMB_HOT, TRACK, 2, 9)):
        for part, length in (("first", 4), ("middle", 6), ("second", 4)):
            c.paste(thumb_piece(length, part, colour, back, x0, x1), 0, y)
            y += length
    return c


def transpose(v):
    h = Canvas(v.height, v.width)
    for y in range(v.height):
        for x in range(v.width):
            h.set(y, x, v.get(x, y))
    return h


def horizontal():
    # The same cells laid along x; the arrows turned to point left and right.
    return transpose(vertical())


PICTURES = {
    "skin/main2/scrollbar_v.png": vertical,
    "skin/main2/scrollbar_h.png": horizontal,
}
