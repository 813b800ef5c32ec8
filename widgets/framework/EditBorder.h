#pragma once

#include <windows.h>

class CxImage;

// Frames shared by the edit views and the combo box.

// The 7 pieces of a special border picture: 3 x 3 corners at x = 0, 4, 8, 12 of row 0
// (top-left, top-right, bottom-right, bottom-left), a 3 x 1 left edge at (0, 4), a 1 x 3 top
// edge at (4, 4) and a 1 x 1 right and bottom edge at (8, 4). NULL when the array cannot be
// allocated; a picture that does not load gives empty pieces.
CxImage* EditCutSpecialBorder(const wchar_t* path);
// The special border around `r`; nothing for NULL pieces.
void EditDrawSpecialBorder(const CxImage* pieces, HDC hdc, const RECT& r);

// The 8 frame pieces of a W x H highlight picture with the given edge widths: top-left, left,
// top, top-right, right, bottom, bottom-right, bottom-left. NULL when the array cannot be
// allocated.
CxImage* EditCutNineBorder(const CxImage& picture, int left, int top, int right, int bottom);
// Stretches the 8 pieces into the frame of (x, y, cx, cy) with the given edge widths; the
// centre is not drawn.
void EditDrawNineBorder(const CxImage* pieces, HDC hdc, int x, int y, int cx, int cy, int left,
                        int top, int right, int bottom);
// The same pieces as a frame `thickness` wide around the outside of (x, y, cx, cy).
void EditDrawNineOutside(const CxImage* pieces, HDC hdc, int x, int y, int cx, int cy,
                         int thickness);

// The hand-shaded one-pixel rounded frame of the password box and the user-name combo box on
// r; `border` is the outline colour when not hovered.
void EditDrawShadedFrame(HDC hdc, const RECT& r, bool hover, COLORREF border);
