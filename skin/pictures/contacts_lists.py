"""Pictures of the node-view tree, the list box and the conversation list.

The group glyphs (resource PNG 105) are drawn with the grouped trees' pictures.

contacts/presence.png is the presence strip: eight 11 x 11 cells stacked vertically, cell k for
the presence values whose highest bit is bit k (0 offline, 1 invisible, 2 online, 3 busy, 4 away,
5 no icon, 6 on the phone, 7 meeting); each a round dot with a light rim.

contacts/close.png is 26 x 13: the close mark normal and hovered side by side.
contacts/badge.png (16 x 16) is the colleague badge of a node; contacts/unread.png (20 x 14) the
red pill behind an unread count; contacts/session.png (16 x 8) the two 8 x 8 conversation status
dots (active, idle); contacts/avatar.png (40 x 40) the default avatar; contacts/avatar_frame.png
(33 x 33) the ring round a round avatar; contacts/tile.png and contacts/tile_hover.png (120 x 22)
the tiles behind the selected and hovered rows of a tile list."""
from canvas import Canvas
from pictures.window import paint, rounded

CLEAR = (0, 0, 0, 0)
CHEVRON = (0x66, 0x66, 0x66, 255)
WHITE = (255, 255, 255, 255)
PRESENCE = [
    (0x9E, 0x9E, 0x9E, 255),  # offline
    (0xB0, 0xB0, 0xB0, 255),  # invisible
    (0x3C, 0xC1, 0x4A, 255),  # online
    (0xE0, 0x3C, 0x3C, 255),  # busy
    (0xF2, 0xB1, 0x2E, 255),  # away
    (0x00, 0x00, 0x00, 0),    # no icon
    (0x2E, 0x8B, 0xE0, 255),  # on the phone
    (0x8E, 0x4C, 0xC8, 255),  # meeting
]


def presence():
    c = Canvas(11, 11 * len(PRESENCE))
    for k, colour in enumerate(PRESENCE):
        if colour[3] == 0:
            continue
        c.disc(5.5, 11 * k + 5.5, 5.0, WHITE)
        c.disc(5.5, 11 * k + 5.5, 4.0, colour)
    return c


def close_marks():
    c = Canvas(26, 13)
    paint(c, 13, 0, 26, 13, rounded(13, 0, 26, 13, 3), (0xE8, 0x4A, 0x4A, 255))
    for x0, colour in ((0, (0x88, 0x88, 0x88, 255)), (13, WHITE)):
        c.line(x0 + 3.5, 3.5, x0 + 9.5, 9.5, colour, 1.4)
        c.line(x0 + 9.5, 3.5, x0 + 3.5, 9.5, colour, 1.4)
    return c


def badge():
    c = Canvas(16, 16)
    paint(c, 0, 0, 16, 16, rounded(1, 1, 15, 15, 3), (0x1E, 0x90, 0xFF, 255))
    # A small white person: head and shoulders.
    c.disc(8.0, 6.0, 2.5, WHITE)
    paint(c, 3, 9, 13, 14, rounded(3.5, 9.5, 12.5, 16, 3), WHITE)
    return c


def unread():
    c = Canvas(20, 14)
    paint(c, 0, 0, 20, 14, rounded(0, 0, 20, 14, 7), (0xF0, 0x3C, 0x3C, 255))
    return c


def session_status():
    c = Canvas(16, 8)
    c.disc(4.0, 4.0, 3.5, (0x3C, 0xC1, 0x4A, 255))
    c.disc(12.0, 4.0, 3.5, (0xB0, 0xB0, 0xB0, 255))
    return c


def avatar():
    c = Canvas(40, 40, (0x8F, 0xC5, 0xF2, 255))
    c.disc(20.0, 15.0, 8.0, WHITE)
    paint(c, 6, 26, 34, 40, rounded(6, 26, 34, 48, 12), WHITE)
    return c


def avatar_frame():
    c = Canvas(33, 33)
    for y in range(33):
        for x in range(33):
            d = ((x + 0.5 - 16.5) ** 2 + (y + 0.5 - 16.5) ** 2) ** 0.5
            if 15.0 <= d < 16.5:
                c.set(x, y, (0xC8, 0xC8, 0xC8, 255))
    return c


def tile(top, bottom):
    def draw():
        c = Canvas(120, 22)
        c.gradient_v(0, 0, 120, 22, top, bottom)
        return c
    return draw


PICTURES = {
    "skin/main2/contacts/presence.png": presence,
    "skin/main2/contacts/close.png": close_marks,
    "skin/main2/contacts/badge.png": badge,
    "skin/main2/contacts/unread.png": unread,
    "skin/main2/contacts/session.png": session_status,
    "skin/main2/contacts/avatar.png": avatar,
    "skin/main2/contacts/avatar_frame.png": avatar_frame,
    "skin/main2/contacts/tile.png": tile((0x4A, 0x90, 0xE2, 255), (0x2F, 0x6F, 0xC0, 255)),
    "skin/main2/contacts/tile_hover.png": tile((0xE6, 0xF0, 0xFC, 255), (0xCF, 0xE2, 0xF8, 255)),
}
