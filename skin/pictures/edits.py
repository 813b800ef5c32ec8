"""Edit box pictures.

edit_border.png is the special border of the edit views and the combo box: 3 x 3 corners at
x = 0, 4, 8, 12 of row 0 (top-left, top-right, bottom-right, bottom-left), a 3 x 1 left edge at
(0, 4), a 1 x 3 top edge at (4, 4) and the 1 x 1 right and bottom edge at (8, 4). The top and
left sides are three pixels deep (the outline and two rows of inner shade), the right and
bottom sides one pixel.

edit_highlight.png is the nine-piece hover frame with 4-pixel edges: a blue outline with a
soft inner glow and a transparent centre.

pwd_head.png and pwd_head_hover.png are the 26 x 26 padlock shown at the left of a password
box (grey, and blue while hovered).

search_bg.png and search_bg_hover.png are stretched over a search box: a white face with a
grey (blue while hovered) one-pixel outline. search_icon.png is the 16 x 16 magnifier,
search_clear.png and search_clear_hover.png the 16 x 16 clear button (a cross in a disc).

combo_arrow.png holds three 30 x 30 arrow squares side by side (normal, hover, pressed or
dropped). combo_delete.png and combo_delete_hover.png are the 26 x 26 delete button of a list
row; combo_head_border.png is the 26 x 26 ring drawn over an item's round picture."""
from canvas import Canvas
from pictures.window import paint, rounded

CLEAR = (0, 0, 0, 0)
EDGE = (0xA9, 0xAF, 0xB8, 255)
SOFT = (0xA9, 0xAF, 0xB8, 110)
SHADE1 = (0xE2, 0xE7, 0xEE, 255)
SHADE2 = (0xF4, 0xF6, 0xF9, 255)
GLOW = (0x4A, 0x90, 0xE2)
GREY = (0x8A, 0x8A, 0x8A, 255)
BLUE = (0x3A, 0x7F, 0xD5, 255)
WHITE = (255, 255, 255, 255)
OUTLINE = (0xC4, 0xC8, 0xCE, 255)


def put_rows(c, x, y, rows):
    for j, row in enumerate(rows):
        for i, px in enumerate(row):
            c.set(x + i, y + j, px)


def special_border():
    c = Canvas(16, 8)
    E, S, a, b, _ = EDGE, SOFT, SHADE1, SHADE2, CLEAR
    put_rows(c, 0, 0, [[S, E, E], [E, a, a], [E, a, b]])   # top-left
    put_rows(c, 4, 0, [[E, E, S], [a, a, E], [b, b, E]])   # top-right
    put_rows(c, 8, 0, [[_, _, E], [_, _, E], [E, E, S]])   # bottom-right
    put_rows(c, 12, 0, [[E, a, b], [E, a, b], [S, E, E]])  # bottom-left
    put_rows(c, 0, 4, [[E, a, b]])                         # left edge
    put_rows(c, 4, 4, [[E], [a], [b]])                     # top edge
    c.set(8, 4, E)                                         # right and bottom edge
    return c


def highlight():
    size = 12
    c = Canvas(size, size)
    for depth, alpha in enumerate((255, 110, 50)):
        outer = rounded(depth, depth, size - depth, size - depth, 4 - depth)
        inner = rounded(depth + 1, depth + 1, size - depth - 1, size - depth - 1, 3 - depth)
        paint(c, 0, 0, size, size, lambda x, y, o=outer, i=inner: o(x, y) and not i(x, y),
              GLOW + (alpha,))
    return c


def padlock(colour):
    c = Canvas(26, 26)
    # Shackle: a ring's upper half over the body.
    def shackle(px, py):
        d = ((px - 13) ** 2 + (py - 11) ** 2) ** 0.5
        return 3.2 <= d < 5.0 and py <= 11
    paint(c, 0, 0, 26, 26, shackle, colour)
    paint(c, 0, 0, 26, 26, lambda px, py: 8.2 <= px < 17.8 and 11 <= py < 15 + 4, colour)
    paint(c, 0, 0, 26, 26, rounded(8, 11, 18, 19, 1.5), colour)
    paint(c, 0, 0, 26, 26, lambda px, py: 12.3 <= px < 13.7 and 14 <= py < 17, WHITE)
    return c


def search_face(outline):
    # Wide, so that stretching it over a box keeps the outline one pixel thin.
    w, h = 240, 24
    c = Canvas(w, h)
    paint(c, 0, 0, w, h, rounded(0, 0, w, h, 2), outline)
    paint(c, 0, 0, w, h, rounded(1, 1, w - 1, h - 1, 1), WHITE)
    return c


def magnifier():
    c = Canvas(16, 16)
    def ring(px, py):
        d = ((px - 6.5) ** 2 + (py - 6.5) ** 2) ** 0.5
        return 3.6 <= d < 5.3
    paint(c, 0, 0, 16, 16, ring, GREY)
    c.line(10.2, 10.2, 14.5, 14.5, GREY, 2.2)
    return c


def cross_disc(size, disc):
    """A white cross on a disc of radius 7 in the middle of a size x size picture."""
    c = Canvas(size, size)
    m = size // 2
    c.disc(m, m, 7, disc)
    c.line(m - 3, m - 3, m + 3, m + 3, WHITE, 1.6)
    c.line(m + 3, m - 3, m - 3, m + 3, WHITE, 1.6)
    return c


def combo_arrow():
    c = Canvas(90, 30)
    faces = ((0xFF, 0xFF, 0xFF, 0), (0xE5, 0xF0, 0xFC, 255), (0xCC, 0xE0, 0xF7, 255))
    for k, face in enumerate(faces):
        x0 = 30 * k
        if face[3]:
            paint(c, x0, 0, x0 + 30, 30, rounded(x0 + 3, 3, x0 + 27, 27, 3), face)
        # A small downward triangle in the middle.
        paint(c, x0, 0, x0 + 30, 30,
              lambda px, py, x0=x0: 12 <= py < 17 and abs(px - (x0 + 15)) <= (17 - py) * 1.0,
              (0x55, 0x5A, 0x64, 255))
    return c


def head_ring():
    c = Canvas(26, 26)
    def ring(px, py):
        d = ((px - 13) ** 2 + (py - 13) ** 2) ** 0.5
        return 11.5 <= d < 13
    paint(c, 0, 0, 26, 26, ring, (0xD0, 0xD4, 0xDA, 255))
    return c


PICTURES = {
    "skin/main2/edit_border.png": special_border,
    "skin/main2/edit_highlight.png": highlight,
    "skin/main2/pwd_head.png": lambda: padlock(GREY),
    "skin/main2/pwd_head_hover.png": lambda: padlock(BLUE),
    "skin/main2/search_bg.png": lambda: search_face(OUTLINE),
    "skin/main2/search_bg_hover.png": lambda: search_face(BLUE),
    "skin/main2/search_icon.png": magnifier,
    "skin/main2/search_clear.png": lambda: cross_disc(16, (0xB0, 0xB0, 0xB0, 255)),
    "skin/main2/search_clear_hover.png": lambda: cross_disc(16, (0xE0, 0x50, 0x50, 255)),
    "skin/main2/combo_arrow.png": combo_arrow,
    "skin/main2/combo_delete.png": lambda: cross_disc(26, (0xB0, 0xB0, 0xB0, 255)),
    "skin/main2/combo_delete_hover.png": lambda: cross_disc(26, (0xE0, 0x50, 0x50, 255)),
    "skin/main2/combo_head_border.png": head_ring,
}
