"""Window frame pictures: the frame corners carried by the widget library (resource PNG 118)
and the caption buttons (minimize, maximize, restore, close; normal, hover, pressed)."""
from canvas import Canvas

CLEAR = (0, 0, 0, 0)
EDGE = (0xB5, 0xB5, 0xB5, 255)
GLYPH = (0x4A, 0x4A, 0x4A, 255)
WHITE = (255, 255, 255, 255)


def coverage(inside, x, y, n=4):
    """Share of the pixel (x, y) that the shape covers, sampled n x n."""
    hits = 0
    for j in range(n):
        for i in range(n):
            if inside(x + (i + 0.5) / n, y + (j + 0.5) / n):
                hits += 1
    return hits / (n * n)


def paint(c, x0, y0, x1, y1, inside, rgba):
    """Blends rgba over the pixels of [x0, x1) x [y0, y1) that the shape covers."""
    for y in range(y0, y1):
        for x in range(x0, x1):
            cover = coverage(inside, x, y)
            if cover > 0:
                c.blend(x, y, rgba[:3] + (round(rgba[3] * cover),))


def rounded(x0, y0, x1, y1, r):
    """Inside test of the rectangle [x0, x1) x [y0, y1) with corners of radius r."""
    def inside(px, py):
        if not (x0 <= px < x1 and y0 <= py < y1):
            return False
        cx = min(max(px, x0 + r), x1 - r)
        cy = min(max(py, y0 + r), y1 - r)
        return (px - cx) ** 2 + (py - cy) ** 2 <= r * r
    return inside


def frame_corners():
    """19 x 6: four 4 x 4 corner arcs at x = 0, 5, 10, 15 (top-left, bottom-left,
    bottom-right, top-right) that join the window's 1-pixel edges, and the opaque edge colour
    at (0, 5). Each arc is a quarter ring about the piece's inner corner, anti-aliased through
    alpha; the rest is transparent."""
    c = Canvas(19, 6)
    centres = [(4, 4), (4, 0), (0, 0), (0, 4)]
    for k, (cx, cy) in enumerate(centres):
        def ring(px, py, cx=cx, cy=cy):
            return 3.0 <= ((px - cx) ** 2 + (py - cy) ** 2) ** 0.5 < 4.0
        piece = Canvas(4, 4)
        paint(piece, 0, 0, 4, 4, ring, EDGE)
        c.paste(piece, 5 * k, 0)
    c.set(0, 5, EDGE)
    return c


def glyph_minimize(c, x, y, colour):
    c.fill_rect(x + 5, y + 12, x + 13, y + 13, colour)


def glyph_maximize(c, x, y, colour):
    c.frame(x + 5, y + 5, x + 13, y + 13, colour)
    c.fill_rect(x + 5, y + 6, x + 13, y + 7, colour)


def glyph_restore(c, x, y, colour, back):
    # The back window peeks out above and to the right of the front one.
    c.frame(x + 7, y + 4, x + 14, y + 11, colour)
    c.fill_rect(x + 4, y + 7, x + 11, y + 14, back)
    c.frame(x + 4, y + 7, x + 11, y + 14, colour)
    c.fill_rect(x + 4, y + 8, x + 11, y + 9, colour)


def glyph_close(c, x, y, colour):
    c.line(x + 5.0, y + 5.0, x + 13.0, y + 13.0, colour, 1.5)
    c.line(x + 13.0, y + 5.0, x + 5.0, y + 13.0, colour, 1.5)


def caption_buttons():
    """72 x 54: cells of 18 x 18, columns minimize, maximize, restore, close; rows normal,
    hover, pressed. Hover and press put a soft rounded plate behind the glyph (red for
    close, with a white glyph)."""
    c = Canvas(72, 54)
    plates = [None, (0xE3, 0xE3, 0xE3, 255), (0xCC, 0xCC, 0xCC, 255)]
    close_plates = [None, (0xE8, 0x4A, 0x4A, 255), (0xC0, 0x32, 0x32, 255)]
    for row in range(3):
        for col in range(4):
            x, y = 18 * col, 18 * row
            plate = close_plates[row] if col == 3 else plates[row]
            if plate:
                paint(c, x, y, x + 18, y + 18, rounded(x + 1, y + 1, x + 17, y + 17, 2.5), plate)
            colour = WHITE if (col == 3 and plate) else GLYPH
            if col == 0:
                glyph_minimize(c, x, y, colour)
            elif col == 1:
                glyph_maximize(c, x, y, colour)
            elif col == 2:
                glyph_restore(c, x, y, colour, plate or CLEAR)
            else:
                glyph_close(c, x, y, colour)
    return c


PICTURES = {
    "res/118.png": frame_corners,
    "skin/main2/caption.png": caption_buttons,
}
