"""Push-button and progress-bar pictures.

btn.png is a nine-grid for corner radius 3: four 3 x 3 corner arcs at x = 0, 4, 8, 12
(top-left, top-right, bottom-right, bottom-left), four edge pixels on row 4 at x = 0, 2, 4, 6
(top, right, bottom, left) and four fills, one pixel wide, on rows 6 to 26 at x = 0, 2, 4, 6
(normal, hover, pressed, inactive).

btn_default.png holds three 60 x 21 button pictures side by side: normal, hover, pressed.

pg.png is the progress bar for corner radius 2: four 2 x 2 corners at x = 0, 3, 6, 9 on rows
0 and 1, four edge pixels on row 3 at x = 0, 2, 4, 6, and the bar (x = 0) and track (x = 2)
fills on rows 5 to 21.

btn_ex.png is the frame of the wide button: four 4 x 4 corners at x = 0, 5, 10, 15, the left,
top, right and bottom edges at (0, 5), (3, 5), (5, 5), (8, 5) and a nearly clear one-pixel
fill on rows 8 to 27.

checkbox.png and radio.png hold four squares (12 and 14 pixels) side by side: unchecked, checked,
unchecked hovered or disabled, checked hovered or disabled.

groupbox.png holds the collapsed and expanded arrows (7 x 10 at x = 0 and 8) and, from row 11,
the hovered and plain header strips one pixel wide at x = 0 and 2.

sbtn_icons.png is a vertical strip of six 13 x 13 icons.

switch_left.png and switch_right.png are the contacts switch with its left or right half
selected; switch_icon.png is the 22 x 22 icon of its left half."""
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


CHECK_EDGE = (0x8A, 0x8A, 0x8A, 255)
CHECK_HOT = (0x3C, 0x8D, 0xDE, 255)
CHECK_MARK = (0x2B, 0x6C, 0xB8, 255)
GREY_BACK = (0xEE, 0xEE, 0xEE, 255)
WHITE = (0xFF, 0xFF, 0xFF, 255)
SWITCH_ON = (0x3C, 0x8D, 0xDE, 255)
SWITCH_OFF = (0xF2, 0xF2, 0xF2, 255)
SWITCH_EDGE = (0xC8, 0xC8, 0xC8, 255)


def check_squares(size, radio):
    """Four size x size boxes: unchecked, checked, unchecked hovered, checked hovered."""
    c = Canvas(4 * size, size)
    for k in range(4):
        x = k * size
        hot = k >= 2
        edge = CHECK_HOT if hot else CHECK_EDGE
        r = size / 2.0 if radio else 1.5
        paint(c, x, 0, x + size, size, rounded(x, 0, x + size, size, r), edge)
        paint(c, x, 0, x + size, size, rounded(x + 1, 1, x + size - 1, size - 1, r - 1),
              GREY_BACK if hot else WHITE)
        if k % 2:
            if radio:
                c.disc(x + size / 2.0, size / 2.0, size / 4.0, CHECK_MARK)
            else:
                c.line(x + 2.5, size / 2.0, x + size / 2.0 - 0.5, size - 3.5, CHECK_MARK, 1.6)
                c.line(x + size / 2.0 - 0.5, size - 3.5, x + size - 2.5, 2.5, CHECK_MARK, 1.6)
    return c


def checkbox():
    return check_squares(12, False)


def radio():
    return check_squares(14, True)


def button_ex_frame():
    c = Canvas(19, 28)
    corner_arcs(c, 4, 5, BORDER)
    c.fill_rect(0, 5, 2, 6, BORDER)
    c.fill_rect(3, 5, 4, 7, BORDER)
    c.fill_rect(5, 5, 7, 6, BORDER)
    c.fill_rect(8, 5, 9, 7, BORDER)
    # A see-through fill, so the button's own gradient shows.
    c.gradient_v(0, 8, 1, 28, (0xFF, 0xFF, 0xFF, 0), (0xE8, 0xEE, 0xF4, 40))
    return c


def group_box():
    c = Canvas(16, 36)
    # Collapsed: a triangle pointing right; expanded: pointing down.
    for i in range(4):
        c.fill_rect(2 + i, 1 + i, 3 + i, 9 - i, GLYPH_GREY)
        c.fill_rect(8 + i, 3 + i, 15 - i, 4 + i, GLYPH_GREY)
    c.gradient_v(0, 11, 1, 36, (0xF7, 0xFA, 0xFD, 255), (0xD6, 0xE6, 0xF5, 255))
    c.gradient_v(2, 11, 3, 36, (0xFB, 0xFB, 0xFB, 255), (0xEA, 0xEA, 0xEA, 255))
    return c


GLYPH_GREY = (0x59, 0x59, 0x59, 255)
ICON_COLOURS = [(0xE8, 0x4A, 0x4A, 255), (0xF0, 0xA0, 0x30, 255), (0x4C, 0xAE, 0x2C, 255),
                (0x3C, 0x8D, 0xDE, 255), (0x8E, 0x5C, 0xD8, 255), (0x80, 0x80, 0x80, 255)]


def sbutton_icons():
    c = Canvas(13, 78)
    for k, colour in enumerate(ICON_COLOURS):
        c.disc(6.5, 13 * k + 6.5, 5.0, colour)
        c.disc(6.5, 13 * k + 6.5, 2.0, WHITE)
    return c


def contacts_switch(left_on):
    w, h = 200, 26
    c = Canvas(w, h)
    paint(c, 0, 0, w, h, rounded(0, 0, w, h, 4), SWITCH_EDGE)
    for half in (0, 1):
        on = (half == 0) == left_on
        x0, x1 = (1, w // 2) if half == 0 else (w // 2, w - 1)
        paint(c, x0, 1, x1, h - 1, rounded(x0, 1, x1, h - 1, 3), SWITCH_ON if on else SWITCH_OFF)
    return c


def switch_icon():
    c = Canvas(22, 22)
    c.disc(11, 8, 4.5, WHITE)
    paint(c, 3, 13, 19, 21, rounded(3, 13, 19, 26, 7), WHITE)
    return c


PICTURES = {
    "skin/main2/checkbox.png": checkbox,
    "skin/main2/radio.png": radio,
    "skin/main2/btn_ex.png": button_ex_frame,
    "skin/main2/groupbox.png": group_box,
    "skin/main2/sbtn_icons.png": sbutton_icons,
    "skin/main2/switch_left.png": lambda: contacts_switch(True),
    "skin/main2/switch_right.png": lambda: contacts_switch(False),
    "skin/main2/switch_icon.png": switch_icon,
    "skin/main2/btn.png": nine_grid,
    "skin/main2/btn_default.png": three_state,
    "skin/main2/pg.png": progress,
}
