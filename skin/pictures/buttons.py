"""Push-button and progress-bar pictures.

btn.png is a nine-grid for corner radius 3: four 3 x 3 corner arcs at x = 0, 4, 8, 12
(top-left, top-right, bottom-right, bottom-left), four edge pixels on row 4 at x = 0, 2, 4, 6
(top, right, bottom, left) and four fills, one pixel wide, on rows 6 to 26 at x = 0, 2, 4, 6
(normal, hover, pressed, inactive).

btn_default.png holds three 60 x 21 button pictures side by side: normal, hover, pressed.

pg.png is the progress bar for corner radius 2: four 2 x 2 corners at x = 0, 3, 6, 9 on rows
0 and 1, four edge pixels on row 3 at x = 0, 2, 4, 6, and the bar (x = 0) and track (x = 2)
fills on rows 5 to 21."""
from canvas import Canvas
from pictures.window import paint, rounded

BORDER = (0x79, 0x79, 0x79, 255)
NORMAL = ((0xFF, 0xFF, 0xFF, 255), (0xE6, 0xE6, 0xE6, 255))
HOVER = ((0xF2, 0xF8, 0xFF, 255), (0xCF, 0xE4, 0xFA, 255))
PRESSED = ((0xCF, 0xE4, 0xFA, 255), (0xA9, 0xCB, 0xEE, 255))
INACTIVE = ((0xF0, 0xF0, 0xF0, 255), (0xF0, 0xF0, 0xF0, 255))

BAR = ((0x8E, 0xD8, 0x6A, 255), (0x4C, 0xAE, 0x2C, 255))
TRACK = ((0xF4, 0xF4, 0xF4, 255), (0xE2, 0xE2, 0xE2, 255))
BAR_EDGE = (0xB5, 0xB5, 0xB5, 255)


def corner_arcs(c, size, step, colour):
    """Four size x size quarter rings side by side, `step` apart: top-left, top-right,
    bottom-right, bottom-left. Each ring is centred on the piece's inner corner, so it joins
    the straight edges drawn next to it."""
    centres = [(size, size), (0, size), (0, 0), (size, 0)]
    for k, (cx, cy) in enumerate(centres):
        def ring(px, py, cx=cx, cy=cy):
            d = ((px - cx) ** 2 + (py - cy) ** 2) ** 0.5
            return size - 1.0 <= d < size
        paint(c, step * k, 0, step * k + size, size, lambda px, py, ring=ring, k=k:
              ring(px - step * k, py), colour)


def nine_grid():
    c = Canvas(16, 27)
    corner_arcs(c, 3, 4, BORDER)
    for i in range(4):
        c.set(2 * i, 4, BORDER)
    for i, (top, bottom) in enumerate((NORMAL, HOVER, PRESSED, INACTIVE)):
        c.gradient_v(2 * i, 6, 2 * i + 1, 27, top, bottom)
    return c


def three_state():
    w, h = 60, 21
    c = Canvas(3 * w, h)
    for k, (top, bottom) in enumerate((NORMAL, HOVER, PRESSED)):
        face = Canvas(w, h)
        face.gradient_v(0, 0, w, h, top, bottom)
        shape = rounded(0, 0, w, h, 3)
        inner = rounded(1, 1, w - 1, h - 1, 2)
        piece = Canvas(w, h)
        paint(piece, 0, 0, w, h, shape, BORDER)
        for y in range(h):
            for x in range(w):
                if inner(x + 0.5, y + 0.5):
                    piece.set(x, y, face.get(x, y))
        c.paste(piece, k * w, 0)
    return c


def progress():
    c = Canvas(12, 22)
    corner_arcs(c, 2, 3, BAR_EDGE)
    for i in range(4):
        c.set(2 * i, 3, BAR_EDGE)
    c.gradient_v(0, 5, 1, 22, *BAR)
    c.gradient_v(2, 5, 3, 22, *TRACK)
    return c


PICTURES = {
    "skin/main2/btn.png": nine_grid,
    "skin/main2/btn_default.png": three_state,
    "skin/main2/pg.png": progress,
}
