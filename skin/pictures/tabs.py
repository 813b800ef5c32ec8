"""Tab strip, picture tab strip, slider, splitter, menu and emoticon-picker pictures, and the
splitter's drag cursor (cursor resource 121 of the widget library).

tab_framed.png holds six 2 x 20 pieces at x = 0, 3, 6, ..., 15: selected left edge, selected
fill, selected right edge, then the same three for the other pages. tab_capped.png holds the
selected page's left cap (x 0-1), right cap (x 3-4) and fill (x 6), 30 high. tab_highlight.png
holds a 2 x 28 separator on top and the selected page's fill below it (rows 29-56). tab_back.png
is two 1 x 30 columns: other pages, selected page.

tabex_*.png are the picture tab strip's hover and pressed backgrounds, its drop-down arrow and
two tab icons in a normal and an active look.

slider.png holds four track pieces above the 7 x 7 thumb at (0, 12). splitter.png holds the
collapsed and expanded arrows of the toggle bar, 8 x 126 each at x = 0 and 9. menu_icons.png is a
vertical strip of four 13 x 13 menu icons. exp_back.png is the picker's light background."""
import struct

from canvas import Canvas
from pictures.window import paint, rounded

CLEAR = (0, 0, 0, 0)
WHITE = (0xFF, 0xFF, 0xFF, 255)
EDGE = (0xC5, 0xCD, 0xD6, 255)
SELECTED_TOP = (0xFF, 0xFF, 0xFF, 255)
SELECTED_BOTTOM = (0xE8, 0xF1, 0xFA, 255)
OTHER_TOP = (0xF4, 0xF4, 0xF4, 255)
OTHER_BOTTOM = (0xE0, 0xE0, 0xE0, 255)
ACCENT = (0x3C, 0x8D, 0xDE, 255)
GLYPH = (0x59, 0x59, 0x59, 255)


def tab_framed():
    c = Canvas(17, 20)
    for k, (top, bottom) in enumerate(((SELECTED_TOP, SELECTED_BOTTOM),
                                       (OTHER_TOP, OTHER_BOTTOM))):
        x = 9 * k
        c.gradient_v(x + 3, 0, x + 5, 20, top, bottom)
        for edge in (x, x + 6):
            c.gradient_v(edge, 0, edge + 2, 20, top, bottom)
            c.fill_rect(edge if edge == x else edge + 1, 0, (edge if edge == x else edge + 1) + 1,
                        20, EDGE)
    return c


def tab_capped():
    c = Canvas(7, 30)
    c.gradient_v(0, 0, 2, 30, SELECTED_TOP, SELECTED_BOTTOM)
    c.fill_rect(0, 0, 1, 30, EDGE)
    c.gradient_v(3, 0, 5, 30, SELECTED_TOP, SELECTED_BOTTOM)
    c.fill_rect(4, 0, 5, 30, EDGE)
    c.gradient_v(6, 0, 7, 30, SELECTED_TOP, SELECTED_BOTTOM)
    c.fill_rect(0, 0, 7, 2, ACCENT)
    return c


def tab_highlight():
    c = Canvas(2, 57)
    c.gradient_v(0, 4, 1, 24, (0xD0, 0xD0, 0xD0, 0), EDGE)
    c.gradient_v(0, 29, 2, 57, (0xDD, 0xEB, 0xF8, 255), (0xB7, 0xD3, 0xF0, 255))
    return c


def tab_back():
    c = Canvas(2, 30)
    c.gradient_v(0, 0, 1, 30, OTHER_TOP, OTHER_BOTTOM)
    c.gradient_v(1, 0, 2, 30, SELECTED_TOP, SELECTED_BOTTOM)
    return c


def plate(colour):
    c = Canvas(8, 8)
    paint(c, 0, 0, 8, 8, rounded(0, 0, 8, 8, 3), colour)
    return c


def tabex_arrow():
    c = Canvas(9, 6)
    for i in range(4):
        c.fill_rect(1 + i, 1 + i, 8 - i, 2 + i, GLYPH)
    return c


def tabex_icon(colour, active):
    c = Canvas(20, 20)
    c.disc(10, 10, 8, colour if active else (0x9A, 0x9A, 0x9A, 255))
    c.disc(10, 10, 3.5, WHITE)
    return c


def slider():
    c = Canvas(7, 19)
    c.fill_rect(0, 0, 5, 5, EDGE)
    c.fill_rect(0, 6, 3, 11, EDGE)
    c.disc(3.5, 15.5, 3.4, WHITE)
    c.disc(3.5, 15.5, 2.4, ACCENT)
    return c


def splitter():
    c = Canvas(17, 126)
    for k, down in enumerate((False, True)):
        x = 9 * k
        paint(c, x, 43, x + 8, 83, rounded(x, 43, x + 8, 83, 3), (0xE4, 0xE4, 0xE4, 255))
        for i in range(4):
            # Collapsed points right, expanded points left.
            col = x + 2 + i if not down else x + 5 - i
            c.fill_rect(col, 59 + i, col + 1, 67 - i, GLYPH)
    return c


MENU_COLOURS = [(0xE8, 0x4A, 0x4A, 255), (0x4C, 0xAE, 0x2C, 255), (0x3C, 0x8D, 0xDE, 255),
                (0xF0, 0xA0, 0x30, 255)]


def menu_icons():
    c = Canvas(13, 52)
    for k, colour in enumerate(MENU_COLOURS):
        paint(c, 1, 13 * k + 1, 12, 13 * k + 12, rounded(1, 13 * k + 1, 12, 13 * k + 12, 2),
              colour)
    return c


def exp_back():
    c = Canvas(410, 210)
    c.gradient_v(0, 0, 410, 210, (0xFB, 0xFC, 0xFE, 255), (0xEE, 0xF2, 0xF7, 255))
    return c


class Cursor:
    """A 32 x 32 monochrome cursor. make_skin writes whatever png() answers, so a cursor answers
    with the bytes of its .cur file: one image, 1-bit XOR and AND masks, bottom row first."""

    def __init__(self, black, white, hotspot):
        self.black, self.white, self.hotspot = black, white, hotspot

    def png(self):
        size = 32

        def mask(test):
            rows = []
            for y in reversed(range(size)):
                bits = 0
                for x in range(size):
                    bits = (bits << 1) | (1 if test(x, y) else 0)
                rows.append(struct.pack(">I", bits))
            return b"".join(rows)

        xor = mask(lambda x, y: (x, y) in self.white)
        opaque = self.black | self.white
        and_ = mask(lambda x, y: (x, y) not in opaque)
        header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 1, 0, 0, 0, 0, 2, 0)
        palette = b"\x00\x00\x00\x00\xFF\xFF\xFF\x00"
        image = header + palette + xor + and_
        entry = struct.pack("<BBBBHHII", size, size, 0, 0, self.hotspot[0], self.hotspot[1],
                            len(image), 22)
        return struct.pack("<HHH", 0, 2, 1) + entry + image


def splitter_cursor():
    """A black double-headed vertical arrow with a white outline, hot spot at (15, 15)."""
    black = set()
    for y in range(8, 23):
        for x in range(14, 17):
            black.add((x, y))
    for i in range(6):
        for x in range(15 - i, 16 + i):
            black.add((x, 3 + i))
            black.add((x, 27 - i))
    white = set()
    for (x, y) in black:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                p = (x + dx, y + dy)
                if p not in black:
                    white.add(p)
    return Cursor(black, white, (15, 15))


PICTURES = {
    "skin/main2/tab_framed.png": tab_framed,
    "skin/main2/tab_capped.png": tab_capped,
    "skin/main2/tab_highlight.png": tab_highlight,
    "skin/main2/tab_back.png": tab_back,
    "skin/main2/tabex_hover.png": lambda: plate((0xE6, 0xEE, 0xF7, 255)),
    "skin/main2/tabex_down.png": lambda: plate((0xC9, 0xDC, 0xF0, 255)),
    "skin/main2/tabex_arrow.png": tabex_arrow,
    "skin/main2/tabex_icon1.png": lambda: tabex_icon(ACCENT, False),
    "skin/main2/tabex_icon1_on.png": lambda: tabex_icon(ACCENT, True),
    "skin/main2/tabex_icon2.png": lambda: tabex_icon((0x4C, 0xAE, 0x2C, 255), False),
    "skin/main2/tabex_icon2_on.png": lambda: tabex_icon((0x4C, 0xAE, 0x2C, 255), True),
    "skin/main2/slider.png": slider,
    "skin/main2/splitter.png": splitter,
    "skin/main2/menu_icons.png": menu_icons,
    "skin/main2/exp_back.png": exp_back,
    "res/121.cur": splitter_cursor,
}
