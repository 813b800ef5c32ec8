"""Pictures of the updater's windows.

header1.png is the caption band of the update window, stretched over the window's width and
30 pixels high: a blue gradient under the white title. header5.png is the band of the prompt,
the error dialog and the release-notes pane, drawn at its natural size, so it is wider than
any of those windows. ls2.png is the one-pixel separator line under the caption.
updateprompt.png is the 60 x 60 icon of the prompt and the error dialog: a blue disc with a
white arrow pointing down."""
from canvas import Canvas
from pictures.window import paint

TOP = (0x3C, 0x8D, 0xDE, 255)
BOTTOM = (0x1F, 0x6A, 0xB8, 255)
LINE = (0xC8, 0xD3, 0xDF, 255)
WHITE = (255, 255, 255, 255)


def band(width, height):
    c = Canvas(width, height)
    c.gradient_v(0, 0, width, height, TOP, BOTTOM)
    return c


def separator():
    c = Canvas(800, 1)
    c.fill_rect(0, 0, 800, 1, LINE)
    return c


def arrow_icon():
    size = 60
    c = Canvas(size, size)
    c.disc(size / 2, size / 2, size / 2 - 1, BOTTOM)
    c.disc(size / 2, size / 2 - 1, size / 2 - 4, TOP)
    # Shaft, then the head as a triangle.
    c.fill_rect(26, 14, 34, 32, WHITE)

    def head(px, py):
        return 32 <= py < 46 and abs(px - 30) <= (46 - py)
    paint(c, 14, 32, 46, 46, head, WHITE)
    c.fill_rect(16, 48, 44, 51, WHITE)
    return c


PICTURES = {
    "skin/main2/header1.png": lambda: band(8, 30),
    "skin/main2/header5.png": lambda: band(800, 30),
    "skin/main2/ls2.png": separator,
    "skin/main2/updateprompt.png": arrow_icon,
}
