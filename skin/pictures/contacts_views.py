"""Pictures of the classic tree view and the report list view: the nine 16 x 22 glyphs of the
tree (dotted lines, plus and minus boxes) and the column-resize cursor (resources of the widget
library), the column header strip, and the small pictures the contact lists show."""
import struct

from canvas import Canvas

LINE = (0x80, 0x80, 0x80, 255)
BOX = (0x7A, 0x96, 0xB4, 255)
BOX_FACE = (0xFF, 0xFF, 0xFF, 255)
SIGN = (0x20, 0x20, 0x20, 255)
W, H = 16, 22
CX, CY = 8, 11  # centre of the glyph column


def dotted_v(c, y0, y1):
    """Dotted vertical line at the centre column over [y0, y1); dots on even rows."""
    for y in range(y0, y1):
        if y % 2 == 0:
            c.set(CX, y, LINE)


def dotted_h(c, x0, x1):
    for x in range(x0, x1):
        if x % 2 == 0:
            c.set(x, CY, LINE)


def box(c, sign):
    """A 9 x 9 box centred on the column with a plus or minus sign."""
    c.fill_rect(CX - 4, CY - 4, CX + 5, CY + 5, BOX_FACE)
    c.frame(CX - 4, CY - 4, CX + 5, CY + 5, BOX)
    c.fill_rect(CX - 2, CY, CX + 3, CY + 1, SIGN)
    if sign == "+":
        c.fill_rect(CX, CY - 2, CX + 1, CY + 3, SIGN)


def glyph(above, below, branch, sign=None):
    c = Canvas(W, H)
    top_end = CY - 4 if sign else CY + 1
    if above:
        dotted_v(c, 0, top_end)
    if below:
        dotted_v(c, CY + 5 if sign else CY, H)
    if branch:
        dotted_h(c, CX + 5 if sign else CX, W)
    if sign:
        box(c, sign)
    return c


def line():
    c = Canvas(W, H)
    dotted_v(c, 0, H)
    return c


# Resource number: (line above, line below, branch to the right, sign in a box).
GLYPHS = {
    103: (True, True, True, "+"),   # collapsed, neither first nor last
    108: (True, False, True, None),  # last leaf: corner
    113: (True, False, True, "+"),  # collapsed last
    109: (True, False, True, "-"),  # expanded last
    110: (True, True, True, "-"),   # expanded, neither first nor last
    111: (True, True, True, None),  # leaf with a following sibling: tee
    116: (False, True, True, "+"),  # collapsed first top-level item
    114: (False, True, True, "-"),  # expanded first top-level item
}


class CursorFile:
    """A 32 x 32 cursor of 32-bit pixels with alpha and an AND mask, in the .cur file layout
    that the resource compiler reads. make_skin asks every picture for its file bytes through
    png(), so this one answers with the cursor file."""

    def __init__(self, canvas, hot_x, hot_y):
        self.canvas, self.hot = canvas, (hot_x, hot_y)

    def png(self):
        c = self.canvas
        xor = bytearray()
        mask = bytearray()
        for y in reversed(range(c.height)):
            bits = 0
            for x in range(c.width):
                r, g, b, a = c.get(x, y)
                xor += bytes((b, g, r, a))
                bits = (bits << 1) | (1 if a == 0 else 0)
            mask += bits.to_bytes(c.width // 8, "big")
        header = struct.pack("<IiiHHIIiiII", 40, c.width, 2 * c.height, 1, 32, 0,
                             len(xor) + len(mask), 0, 0, 0, 0)
        image = header + bytes(xor) + bytes(mask)
        directory = struct.pack("<HHH", 0, 2, 1)
        entry = struct.pack("<BBBBHHII", c.width, c.height, 0, 0, self.hot[0], self.hot[1],
                            len(image), 6 + 16)
        return directory + entry + image


def resize_cursor():
    """Two arrows pointing left and right from a double bar: the column edge being dragged."""
    c = Canvas(32, 32)
    black, white = (0, 0, 0, 255), (255, 255, 255, 255)

    def shape(colour, grow):
        c.fill_rect(14 - grow, 8 - grow, 16 + grow - 1, 24 + grow, colour)
        c.fill_rect(17 - grow, 8 - grow, 19 + grow - 1, 24 + grow, colour)
        c.fill_rect(6, 15 - grow, 26, 17 + grow, colour)
        for i in range(5):
            c.fill_rect(6 + i - grow, 16 - i - grow, 7 + i + grow, 17 + i + grow, colour)
            c.fill_rect(25 - i - grow, 16 - i - grow, 26 - i + grow, 17 + i + grow, colour)

    shape(white, 1)
    shape(black, 0)
    c.fill_rect(16, 8, 17, 24, white)
    return CursorFile(c, 16, 16)


def header_strip():
    """The column header picture, 6 x 28: background (0-1), separator (2-3), hover (4-5)."""
    c = Canvas(6, 28)
    c.gradient_v(0, 0, 2, 28, (0xFB, 0xFB, 0xFB, 255), (0xEC, 0xEE, 0xF1, 255))
    c.fill_rect(2, 0, 3, 28, (0xD5, 0xD8, 0xDD, 255))
    c.fill_rect(3, 0, 4, 28, (0xFF, 0xFF, 0xFF, 255))
    c.gradient_v(4, 0, 6, 28, (0xE3, 0xF0, 0xFC, 255), (0xC9, 0xE2, 0xF8, 255))
    return c


def avatar():
    """A 40 x 40 head-and-shoulders avatar on a coloured ground."""
    c = Canvas(40, 40, (0x4F, 0x9D, 0xE0, 255))
    c.disc(20, 15, 7.5, (0xFF, 0xFF, 0xFF, 255))
    for y in range(25, 40):
        for x in range(40):
            if ((x + 0.5 - 20) / 14) ** 2 + ((y + 0.5 - 40) / 14) ** 2 <= 1:
                c.set(x, y, (0xFF, 0xFF, 0xFF, 255))
    return c


def node_icon():
    """A 16 x 16 folder-like icon for tree items and list cells."""
    c = Canvas(16, 16)
    c.fill_rect(1, 3, 7, 5, (0xE8, 0xB5, 0x3A, 255))
    c.fill_rect(1, 5, 15, 14, (0xF5, 0xC8, 0x4C, 255))
    c.frame(1, 5, 15, 14, (0xC8, 0x93, 0x24, 255))
    return c


PICTURES = {"res/102.png": line, "res/107.cur": resize_cursor,
            "skin/main2/listheader.png": header_strip,
            "skin/main2/contact_avatar.png": avatar,
            "skin/main2/tree_node.png": node_icon}
PICTURES.update({f"res/{n}.png": (lambda spec=spec: glyph(*spec)) for n, spec in GLYPHS.items()})
