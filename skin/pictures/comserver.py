"""Pictures of the message boxes of the COM server.

error.png is the 48 x 48 icon of the modal box: a red disc with a white cross. header.png is
the caption band of the modeless box, drawn at its natural size, so it is wider than the box:
the same blue gradient as the updater's bands."""
from canvas import Canvas
from pictures.updater import band
from pictures.window import paint

RED = (0xD9, 0x3A, 0x32, 255)
DARK_RED = (0xA8, 0x22, 0x1C, 255)
WHITE = (255, 255, 255, 255)


def error_icon():
    size = 48
    c = Canvas(size, size)
    c.disc(size / 2, size / 2, size / 2 - 1, DARK_RED)
    c.disc(size / 2, size / 2, size / 2 - 3, RED)

    # Two bars 6 pixels wide crossing at the centre.
    def cross(px, py):
        dx, dy = px - size / 2, py - size / 2
        if abs(dx) > 11 or abs(dy) > 11:
            return False
        return abs(dx - dy) <= 4.2 or abs(dx + dy) <= 4.2
    paint(c, 0, 0, size, size, cross, WHITE)
    return c


PICTURES = {
    "skin/main2/error.png": error_icon,
    "skin/main2/header.png": lambda: band(800, 30),
}
