"""Pictures of the grouped contact trees.

res/105.png (18 x 9) holds the two group glyphs side by side: a downward chevron (expanded)
and a rightward chevron (collapsed). res/124.png (25 x 25) is the plus button of a hovered
check-tree header: a boxed plus sign on white.

skin/main2/state/2.png and 3.png are the status overlays drawn at the lower right of an avatar
(status 3: away, an amber clock; status 4: busy, a red disc with a white bar).

skin/main2/head/border.png (46 x 46) is the ring drawn around every avatar; its width sets the
avatar's size. skin/main2/head/default.png and 1.png to 4.png are avatar pictures (60 x 60): a
head-and-shoulders silhouette on a coloured ground."""
from canvas import Canvas
from pictures.window import paint

CLEAR = (0, 0, 0, 0)
GLYPH = (0x70, 0x70, 0x70, 255)
WHITE = (255, 255, 255, 255)
PLUS_EDGE = (0xA0, 0xA0, 0xA0, 255)
PLUS = (0x3C, 0x8C, 0xDC, 255)
RING = (0xD2, 0xD2, 0xD2, 255)
AWAY = (0xF2, 0xA5, 0x1F, 255)
BUSY = (0xE0, 0x3C, 0x3C, 255)


def group_glyphs():
    c = Canvas(18, 9)
    # Down: from (1.5, 2.5) to (4.5, 5.5) to (7.5, 2.5).
    c.line(1.5, 2.5, 4.5, 5.5, GLYPH, 1.4)
    c.line(4.5, 5.5, 7.5, 2.5, GLYPH, 1.4)
    # Right, in the second cell.
    c.line(11.5, 1.5, 14.5, 4.5, GLYPH, 1.4)
    c.line(14.5, 4.5, 11.5, 7.5, GLYPH, 1.4)
    return c


def plus_button():
    c = Canvas(25, 25, WHITE)
    c.frame(4, 4, 21, 21, PLUS_EDGE)
    c.fill_rect(8, 12, 17, 13, PLUS)
    c.fill_rect(12, 8, 13, 17, PLUS)
    return c


def overlay(colour, mark):
    c = Canvas(14, 14)
    c.disc(7, 7, 6.5, WHITE)
    c.disc(7, 7, 5.5, colour)
    if mark == "clock":
        c.line(7.0, 3.5, 7.0, 7.5, WHITE, 1.3)
        c.line(7.0, 7.5, 9.8, 9.0, WHITE, 1.3)
    else:
        c.fill_rect(4, 6, 10, 8, WHITE)
    return c


def head_border():
    c = Canvas(46, 46)

    def ring(px, py):
        d = ((px - 23) ** 2 + (py - 23) ** 2) ** 0.5
        return 21.5 <= d < 23
    paint(c, 0, 0, 46, 46, ring, RING)
    return c


def avatar(ground):
    def draw():
        c = Canvas(60, 60, ground)
        light = (255, 255, 255, 215)
        c.disc(30, 23, 10.5, light)

        def shoulders(px, py):
            return ((px - 30) / 20.0) ** 2 + ((py - 60) / 19.0) ** 2 <= 1.0
        paint(c, 0, 36, 60, 60, shoulders, light)
        return c
    return draw


PICTURES = {
    "res/105.png": group_glyphs,
    "res/124.png": plus_button,
    "skin/main2/state/2.png": lambda: overlay(AWAY, "clock"),
    "skin/main2/state/3.png": lambda: overlay(BUSY, "bar"),
    "skin/main2/head/border.png": head_border,
    "skin/main2/head/default.png": avatar((0x9C, 0xB4, 0xCC, 255)),
    "skin/main2/head/1.png": avatar((0x4F, 0x9D, 0xE0, 255)),
    "skin/main2/head/2.png": avatar((0x59, 0xB3, 0x7A, 255)),
    "skin/main2/head/3.png": avatar((0xE0, 0x8A, 0x4F, 255)),
    "skin/main2/head/4.png": avatar((0xA8, 0x6F, 0xD1, 255)),
}
