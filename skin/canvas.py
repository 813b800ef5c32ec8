"""A small RGBA raster with the drawing operations the skin pictures need, and a PNG writer.

Only the standard library is used, so the pictures can be drawn on any machine that builds the
client."""
import struct
import zlib


class Canvas:
    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.px = [list(fill) for _ in range(width * height)]

    def get(self, x, y):
        return tuple(self.px[y * self.width + x])

    def set(self, x, y, rgba):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y * self.width + x] = list(rgba)

    def blend(self, x, y, rgba):
        """Source-over blend of one pixel (straight alpha)."""
        if not (0 <= x < self.width and 0 <= y < self.height):
            return
        d = self.px[y * self.width + x]
        sa = rgba[3] / 255.0
        da = d[3] / 255.0
        oa = sa + da * (1 - sa)
        if oa <= 0:
            self.px[y * self.width + x] = [0, 0, 0, 0]
            return
        out = [round((rgba[i] * sa + d[i] * da * (1 - sa)) / oa) for i in range(3)]
        self.px[y * self.width + x] = out + [round(oa * 255)]

    def fill_rect(self, x0, y0, x1, y1, rgba):
        """Fills [x0, x1) x [y0, y1), replacing what is there."""
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.px[y * self.width + x] = list(rgba)

    def gradient_v(self, x0, y0, x1, y1, top, bottom):
        h = max(1, y1 - y0 - 1)
        for y in range(y0, y1):
            t = (y - y0) / h
            c = [round(top[i] + (bottom[i] - top[i]) * t) for i in range(4)]
            self.fill_rect(x0, y, x1, y + 1, c)

    def frame(self, x0, y0, x1, y1, rgba):
        self.fill_rect(x0, y0, x1, y0 + 1, rgba)
        self.fill_rect(x0, y1 - 1, x1, y1, rgba)
        self.fill_rect(x0, y0, x0 + 1, y1, rgba)
        self.fill_rect(x1 - 1, y0, x1, y1, rgba)

    def line(self, x0, y0, x1, y1, rgba, width=1.0):
        """Anti-aliased line of the given width (distance test per pixel)."""
        minx, maxx = int(min(x0, x1) - width - 1), int(max(x0, x1) + width + 2)
        miny, maxy = int(min(y0, y1) - width - 1), int(max(y0, y1) + width + 2)
        dx, dy = x1 - x0, y1 - y0
        ll = dx * dx + dy * dy
        for y in range(miny, maxy):
            for x in range(minx, maxx):
                px, py = x + 0.5, y + 0.5
                t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / ll))
                cx, cy = x0 + t * dx, y0 + t * dy
                d = ((px - cx) ** 2 + (py - cy) ** 2) ** 0.5
                cover = max(0.0, min(1.0, width / 2 + 0.5 - d))
                if cover > 0:
                    self.blend(x, y, rgba[:3] + (round(rgba[3] * cover),))

    def disc(self, cx, cy, r, rgba):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
                cover = max(0.0, min(1.0, r + 0.5 - d))
                if cover > 0:
                    self.blend(x, y, rgba[:3] + (round(rgba[3] * cover),))

    def paste(self, other, dx, dy):
        for y in range(other.height):
            for x in range(other.width):
                self.set(dx + x, dy + y, other.get(x, y))

    def png(self):
        def chunk(tag, data):
            return (struct.pack(">I", len(data)) + tag + data +
                    struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)
            for x in range(self.width):
                rows.extend(max(0, min(255, int(v))) for v in self.px[y * self.width + x])
        ihdr = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) +
                chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))
