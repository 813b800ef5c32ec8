/*
 * Draws the frames that the edit views and the combo box put around themselves, in three ways: a
 * special border cut from a small picture into seven pieces, a nine-part border whose eight outer
 * pieces are stretched along a rectangle's frame, and a one-pixel frame drawn entirely in code
 * from tables of pixels and lines. Each cut function returns the array from ViewCutPieces, which
 * the matching draw function takes back and skips when it is NULL. The shaded frame resolves each
 * table entry against the rectangle's edges through At, so one table fits any size.
 */
#include "EditBorder.h"

#include "CxImage.h"
#include "ViewPaint.h"

namespace {

// A point of the shaded frame: an offset from the left or right edge and from the top or
// bottom edge of the rectangle.
struct Anchor {
    // When true, dx is added to r.right, otherwise to r.left; fromBottom picks r.bottom or r.top
    // for dy the same way. Negative offsets count inward from the right or bottom, which are
    // exclusive edges of a RECT.
    bool fromRight;
    int dx;
    bool fromBottom;
    int dy;
};

// One step of the shaded frame: a pixel, or a line from `a` up to but not including `b`.
struct Shade {
    // When false, only the pixel at `a` is set and `b` is ignored.
    bool line;
    Anchor a;
    Anchor b;
    COLORREF color;
};

// L or R picks the left or right edge for dx, T or B the top or bottom edge for dy.
constexpr Anchor LT(int dx, int dy)
{
    return {false, dx, false, dy};
}
constexpr Anchor LB(int dx, int dy)
{
    return {false, dx, true, dy};
}
constexpr Anchor RT(int dx, int dy)
{
    return {true, dx, false, dy};
}
constexpr Anchor RB(int dx, int dy)
{
    return {true, dx, true, dy};
}
// `b` is set to a copy of `a`, so a pixel step has every field filled.
constexpr Shade Px(Anchor a, COLORREF c)
{
    return {false, a, a, c};
}
constexpr Shade Ln(Anchor a, Anchor b, COLORREF c)
{
    return {true, a, b, c};
}

// Later steps overwrite earlier pixels.
const Shade kHoverShades[] = {
    Px(LT(0, 0), 0xC6CDD9),
    Px(LT(1, 0), 0x8996B8),
    Px(LT(0, 1), 0x8996B8),
    Px(LT(1, 1), 0xC6CAD5),
    Px(LT(2, 1), 0xE9E9E9),
    Px(LT(3, 1), 0xEDEDED),
    Ln(LT(4, 1), RT(-2, 1), 0xF0F0F0),
    Px(LT(1, 2), 0xE9E9E9),
    Px(LT(2, 2), 0xF0F0F0),
    Px(RT(-2, 2), 0xF4F4F4),
    Ln(LT(3, 2), RT(-2, 2), 0xF7F7F7),
    Px(LT(1, 2), 0xE9E9E9),
    Px(LT(1, 3), 0xEDEDED),
    Ln(LT(1, 4), LB(1, -2), 0xF0F0F0),
    Px(LB(0, -2), 0x8996B8),
    Px(LB(1, -2), 0xCCD0DC),
    Px(LB(0, -1), 0xC9CEDB),
    Px(LB(1, -1), 0x8996B8),
    Px(LB(2, -2), 0xF4F4F4),
    Ln(LB(3, -2), RB(-2, -2), 0xFCFCFC),
    Px(RT(-2, 0), 0x8996B9),
    Px(RT(-1, 0), 0xCBD1DE),
    Px(RT(-2, 1), 0xCCD0DB),
    Px(RT(-1, 1), 0x8A97B9),
    Px(RT(-2, 3), 0xF9F9F9),
    Ln(RT(-2, 4), RB(-2, -2), 0xFCFCFC),
    Px(RB(-2, -2), 0xD5D9E4),
    Px(RB(-1, -2), 0x8996B9),
    Px(RB(-2, -1), 0x8B97B9),
    Px(RB(-1, -1), 0xCDD3DE),
};

// A 2 x 2 block of pixels at each corner, 16 in all, drawn over the outline with no inner lines.
const Shade kPlainShades[] = {
    Px(LT(0, 0), 0xD7D7DA),   Px(LT(1, 0), 0xB8B8B8),   Px(LT(0, 1), 0xB8B8B8),
    Px(LT(1, 1), 0xE8E8E8),   Px(LB(0, -2), 0xB8B8B8),  Px(LB(1, -2), 0xE8E8E8),
    Px(LB(0, -1), 0xD9D9DA),  Px(LB(1, -1), 0xB8B8B8),  Px(RT(-2, 0), 0xB8B9B9),
    Px(RT(-1, 0), 0xDBDCDE),  Px(RT(-2, 1), 0xE8E8E8),  Px(RT(-1, 1), 0xB9B9B9),
    Px(RB(-2, -2), 0xE8E8E8), Px(RB(-1, -2), 0xB8B8B9), Px(RB(-2, -1), 0xB9B9B9),
    Px(RB(-1, -1), 0xDBDEDE),
};

// Example: RT(-1, 0) on {0, 0, 100, 20} gives (99, 0), the last column of the top row.
POINT At(const RECT& r, Anchor a)
{
    return {(a.fromRight ? r.right : r.left) + a.dx, (a.fromBottom ? r.bottom : r.top) + a.dy};
}

// Joins points[0] through points[count - 1] with 1-pixel lines in one colour; count must be at
// least 1. The temporary pen is deselected before it is deleted. LineTo leaves out its end point,
// so the final point is not drawn.
void Polyline(HDC hdc, const POINT* points, int count, COLORREF color)
{
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(hdc, pen);
    MoveToEx(hdc, points[0].x, points[0].y, nullptr);
    for (int i = 1; i < count; ++i)
        LineTo(hdc, points[i].x, points[i].y);
    SelectObject(hdc, old);
    DeleteObject(pen);
}

// Steps run in table order, so a later step overwrites an earlier one's pixels; the template takes
// N from the table itself.
template <size_t N> void DrawShades(HDC hdc, const RECT& r, const Shade (&shades)[N])
{
    for (const Shade& s : shades) {
        const POINT a = At(r, s.a);
        if (!s.line) {
            SetPixel(hdc, a.x, a.y, s.color);
            continue;
        }
        const POINT line[2] = {a, At(r, s.b)};
        Polyline(hdc, line, 2, s.color);
    }
}

} // namespace

CxImage* EditCutSpecialBorder(const wchar_t* path)
{
    CxImage picture;
    ViewLoadPng(&picture, path);
    const RECT rects[7] = {{0, 0, 3, 3}, {4, 0, 7, 3}, {8, 0, 11, 3}, {12, 0, 15, 3},
                           {0, 4, 3, 5}, {4, 4, 5, 7}, {8, 4, 9, 5}};
    return ViewCutPieces(picture, rects, 7);
}

// Every corner is placed using pieces[0]'s size, so all four corners must share it; corners keep
// their natural size and the edges are stretched between them.
void EditDrawSpecialBorder(const CxImage* pieces, HDC hdc, const RECT& r)
{
    if (!pieces)
        return;
    const int w = static_cast<int>(pieces[0].GetWidth());
    const int h = static_cast<int>(pieces[0].GetHeight());
    ViewDrawNatural(&pieces[0], hdc, r.left, r.top);
    ViewDrawNatural(&pieces[1], hdc, r.right - w, r.top);
    ViewDrawNatural(&pieces[2], hdc, r.right - w, r.bottom - h);
    ViewDrawNatural(&pieces[3], hdc, r.left, r.bottom - h);
    // Example: r = {0, 0, 100, 30} with 3 x 3 corners gives side = 24 and across = 94, so the left
    // edge fills 3 x 24 from (0, 3).
    const int side = r.bottom - 2 * h - r.top;
    const int across = r.right - 2 * w - r.left;
    ViewDrawPicture(&pieces[4], hdc, r.left, r.top + h, 3, side);
    ViewDrawPicture(&pieces[5], hdc, r.left + w, r.top, across, 3);
    // The 1 x 1 piece is stretched into both the right column at r.right - 1 and the bottom row at
    // r.bottom - 1.
    ViewDrawPicture(&pieces[6], hdc, r.right - 1, r.top + h, 1, side);
    ViewDrawPicture(&pieces[6], hdc, r.left + w, r.bottom - 1, across, 1);
}

// The inner edges are W - right and H - bottom. Example: a 20 x 20 picture with 4 on each side
// gives the left piece {0, 4, 4, 16} and the top piece {4, 0, 16, 4}; the centre {4, 4, 16, 16} is
// never cut.
CxImage* EditCutNineBorder(const CxImage& picture, int left, int top, int right, int bottom)
{
    const int W = static_cast<int>(picture.GetWidth());
    const int H = static_cast<int>(picture.GetHeight());
    const RECT rects[8] = {
        {0, 0, left, top},
        {0, top, left, H - bottom},
        {left, 0, W - right, top},
        {W - right, 0, W, top},
        {W - right, top, W, H - bottom},
        {left, H - bottom, W - right, H},
        {W - right, H - bottom, W, H},
        {0, H - bottom, left, H},
    };
    return ViewCutPieces(picture, rects, 8);
}

namespace {
void DrawEight(const CxImage* pieces, HDC hdc, const RECT (&at)[8])
{
    if (!pieces)
        return;
    for (int i = 0; i < 8; ++i)
        ViewDrawPicture(&pieces[i], hdc, at[i].left, at[i].top, at[i].right - at[i].left,
                        at[i].bottom - at[i].top);
}
} // namespace

void EditDrawNineBorder(const CxImage* pieces, HDC hdc, int x, int y, int cx, int cy, int left,
                        int top, int right, int bottom)
{
    // Listed in the same order as the cut pieces, so at[i] receives piece i. Example: x = 10, y =
    // 10, cx = 100, cy = 40 with all edges 4 put the right piece at {106, 14, 110, 46}.
    const RECT at[8] = {
        {x, y, x + left, y + top},
        {x, y + top, x + left, y + cy - bottom},
        {x + left, y, x + cx - right, y + top},
        {x + cx - right, y, x + cx, y + top},
        {x + cx - right, y + top, x + cx, y + cy - bottom},
        {x + left, y + cy - bottom, x + cx - right, y + cy},
        {x + cx - right, y + cy - bottom, x + cx, y + cy},
        {x, y + cy - bottom, x + left, y + cy},
    };
    DrawEight(pieces, hdc, at);
}

void EditDrawNineOutside(const CxImage* pieces, HDC hdc, int x, int y, int cx, int cy,
                         int thickness)
{
    const int e = thickness;
    // Every piece lies outside the rectangle: corners are thickness-square blocks beyond each
    // corner, and the edges run the full cx or cy. Example: thickness 3 around (10, 10, 100, 40)
    // puts the left edge at {7, 10, 10, 50}.
    const RECT at[8] = {
        {x - e, y - e, x, y},
        {x - e, y, x, y + cy},
        {x, y - e, x + cx, y},
        {x + cx, y - e, x + cx + e, y},
        {x + cx, y, x + cx + e, y + cy},
        {x, y + cy, x + cx, y + cy + e},
        {x + cx, y + cy, x + cx + e, y + cy + e},
        {x - e, y + cy, x, y + cy + e},
    };
    DrawEight(pieces, hdc, at);
}

void EditDrawShadedFrame(HDC hdc, const RECT& r, bool hover, COLORREF border)
{
    // right - 1 and bottom - 1 keep the outline on the last column and row, since a RECT's right
    // and bottom are exclusive.
    const POINT outline[5] = {{r.left, r.top},
                              {r.right - 1, r.top},
                              {r.right - 1, r.bottom - 1},
                              {r.left, r.bottom - 1},
                              {r.left, r.top}};
    // The outline is drawn first and the shade table on top of it, so the table's corner pixels
    // replace the outline's square corners.
    Polyline(hdc, outline, 5, hover ? 0x7F8DB3 : border);
    if (hover)
        DrawShades(hdc, r, kHoverShades);
    else
        DrawShades(hdc, r, kPlainShades);
}
