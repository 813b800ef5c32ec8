/*
 * Cuts a skin picture into button pieces and paints a button face from them. A button keeps the
 * array made by CutButtonPieces and, on each paint, fills a ButtonFace with its fields and passes
 * it to DrawButtonFace. DrawButtonFace centres one of three state pictures, or paints a nine-grid
 * face in a fixed order: fill, icon, caption, frame, all clipped to a rounded rectangle. The file
 * also has the shared steps for loading an icon, for losing hover and for the fading rows.
 */
#include "ButtonFace.h"

#include <new>

#include "Button.h"
#include "CxImage.h"
#include "FileUtil.h"
#include "ViewPaint.h"

namespace {

const COLORREF kGreyText = 0x808080;

// Nine-grid cut: corners 0-3 (top-left, top-right, bottom-right, bottom-left), edges 4-7 (top,
// right, bottom, left), fills 8-11 (normal, hover, pressed, inactive).
void NineGridRects(DWORD style, int r, RECT* rects)
{
    // Every piece is the same top-left 4 x 4 square, so fills and edges stretch one small patch.
    if (style & BTN_STYLE_SQUARE) {
        for (int i = 0; i < 12; ++i)
            rects[i] = {0, 0, 4, 4};
        return;
    }
    // Flat cut with r = 3: corners are 3 x 3 at x 0, 4, 8 and 12; edges lie in the rows from 4;
    // fills are 1-pixel columns at x 0, 2, 4 and 6, spanning rows 5 to 24.
    if (style & BTN_STYLE_FLAT) {
        for (int i = 0; i < 4; ++i)
            rects[i] = {i * (r + 1), 0, i * (r + 1) + r, r};
        rects[4] = {0, r + 1, 1, r + 3};
        rects[5] = {2, r + 1, 4, r + 2};
        rects[6] = {5, r + 1, 6, r + 3};
        rects[7] = {7, r + 1, 9, r + 2};
        for (int i = 0; i < 4; ++i)
            rects[8 + i] = {2 * i, 5, 2 * i + 1, 24};
        return;
    }
    // Default cut with r = 3: corners are r x r every 4 pixels, edges are single pixels on row 4,
    // and fills are 1 x 21 columns from row 6.
    for (int i = 0; i < 4; ++i) {
        rects[i] = {4 * i, 0, 4 * i + r, r};
        rects[4 + i] = {2 * i, 4, 2 * i + 1, 5};
        rects[8 + i] = {2 * i, 6, 2 * i + 1, 27};
    }
}

// rc is taken by value, so the narrowing and the shift stay inside this call.
void DrawCaption(HDC hdc, RECT rc, const ButtonFace& face, int shift)
{
    if (face.style & BTN_STYLE_ICON) {
        rc.left += face.captionLeft;
        rc.right -= face.captionRight;
    }
    COLORREF color = kGreyText;
    // A disabled caption is grey and never moves; an enabled one moves diagonally by shift (1
    // while pressed) and then down by captionDrop.
    if (face.style & VSTYLE_ENABLED) {
        OffsetRect(&rc, shift, shift + face.captionDrop);
        color = face.textColor;
    }
    HGDIOBJ oldFont = face.font ? SelectObject(hdc, face.font) : nullptr;
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    const COLORREF oldColor = ::SetTextColor(hdc, color);
    DrawTextW(hdc, face.text, -1, &rc, face.textFormat);
    ::SetTextColor(hdc, oldColor);
    SetBkMode(hdc, oldMode);
    if (oldFont)
        SelectObject(hdc, oldFont);
}

// Picture 0 is normal, 1 is hover and 2 is pressed. A face that is held down shows 2 even without
// the pressed state.
void DrawThreeState(HDC hdc, const RECT& rc, const ButtonFace& face)
{
    int index = 0;
    if (face.down || (face.state & VSTATE_PRESSED))
        index = 2;
    else if (face.state & VSTATE_HOVER)
        index = 1;
    if (const CxImage* picture = ButtonPiece(face, index)) {
        const int w = static_cast<int>(picture->GetWidth());
        const int h = static_cast<int>(picture->GetHeight());
        // Centred at natural size: in a 100-pixel-wide rc, a 60-pixel picture starts at rc.left +
        // 20.
        ViewDrawNatural(picture, hdc, (rc.left + rc.right - w) / 2, (rc.top + rc.bottom - h) / 2);
    }
    if ((face.style & BTN_STYLE_TEXT) && face.threeStateCaption)
        DrawCaption(hdc, rc, face, 0);
}

void DrawNineGrid(HDC hdc, const RECT& rc, const ButtonFace& face)
{
    const int r = face.radius;
    const DWORD style = face.style, state = face.state;
    // A round-rect region leaves out its right and bottom edges, hence the + 1. The clip holds for
    // the rest of the function.
    ViewClip clip(hdc, CreateRoundRectRgn(rc.left, rc.top, rc.right + 1, rc.bottom + 1, r, r));
    const bool pressed = (state & VSTATE_PRESSED) != 0;
    const bool hovered = (state & VSTATE_HOVER) != 0;
    const bool flat = (style & BTN_STYLE_FLAT) != 0;
    const bool backFill = (style & VSTYLE_BACKCOLOR) && !flat;
    const int d = pressed ? 1 : 0;

    // Hover and pressed fills are drawn even without a back colour, but an inactive state
    // overrides both. The result is the inactive fill, or no fill at all. A flat face at rest
    // therefore shows no fill.
    int fill = backFill ? 8 : -1;
    if (pressed)
        fill = 10;
    else if (hovered)
        fill = 9;
    if (!(state & VSTATE_ACTIVE))
        fill = backFill ? 11 : -1;
    if (fill >= 0) {
        RECT area = rc;
        // Insets by one pixel so the frame drawn last covers the outer ring.
        if ((style & VSTYLE_BORDER) || (flat && hovered))
            InflateRect(&area, -1, -1);
        ViewDrawPicture(ButtonPiece(face, fill), hdc, area.left, area.top, area.right - area.left,
                        area.bottom - area.top);
    }

    if ((style & BTN_STYLE_ICON) && face.icon && face.icon->IsValid()) {
        RECT in = rc;
        InflateRect(&in, -2, -2);
        const int w = static_cast<int>(face.icon->GetWidth());
        const int h = static_cast<int>(face.icon->GetHeight());
        // A left icon sits at rc.left + 4, a centred one in the middle of rc inset by 2. Both move
        // one pixel right and down while pressed.
        const bool centred = face.iconFormat == 1 && !face.iconAtLeft;
        const int x = centred ? (in.left + in.right - w) / 2 + d : in.left + d + 2;
        const int y = (in.top + in.bottom - h) / 2 + d;
        const CxImage* icon = face.icon;
        // The grey copy is cached through greyIcon, so it is only made again after ButtonLoadIcon
        // clears it.
        if (!(state & VSTATE_ACTIVE))
            icon = ViewGreyCopy(face.icon, face.greyIcon);
        ViewDrawNatural(icon, hdc, x, y);
    }

    if (style & BTN_STYLE_TEXT)
        DrawCaption(hdc, rc, face, d);

    // A flat button shows a heavier frame only under the mouse; a toggle shows none at rest.
    int frame = 0;
    if (flat)
        frame = hovered || pressed ? 2 : 0;
    else if (style & VSTYLE_BORDER)
        frame = face.toggleFrame && (style & BTN_STYLE_TOGGLE) && !hovered && !pressed && !face.down
                    ? 0
                    : 1;
    if (frame)
        DrawButtonFrame(hdc, rc, face, frame);
}

} // namespace

const CxImage* ButtonPiece(const ButtonFace& face, int index)
{
    // Any index outside the cut count gives NULL. A three-state face (count 3) has no pieces 4 to
    // 11.
    return index >= 0 && index < face.count ? &face.pieces[index] : nullptr;
}

CxImage* CutButtonPieces(DWORD style, int radius, const wchar_t* path, int* count)
{
    *count = 0;
    CxImage picture;
    CxImage* pieces = nullptr;
    // This branch does not check that the file exists first. The picture's width is split into
    // three equal columns, and count stays 0 if the cut array is not made.
    if (style & BTN_STYLE_THREESTATE) {
        ViewLoadPng(&picture, path);
        const int w = static_cast<int>(picture.GetWidth()) / 3;
        const int h = static_cast<int>(picture.GetHeight());
        const RECT rects[3] = {{0, 0, w, h}, {w, 0, 2 * w, h}, {2 * w, 0, 3 * w, h}};
        pieces = ViewCutPieces(picture, rects, 3);
        if (pieces)
            *count = 3;
        return pieces;
    }
    // The nine-grid cut needs the file to exist and to load.
    if (!FileExists(path) || !ViewLoadPng(&picture, path))
        return nullptr;
    RECT rects[12];
    NineGridRects(style, radius, rects);
    pieces = ViewCutPieces(picture, rects, 12);
    if (pieces)
        *count = 12;
    return pieces;
}

void DrawButtonFace(HDC hdc, const RECT& rc, const ButtonFace& face)
{
    if (face.count == 0)
        return;
    if (face.style & BTN_STYLE_THREESTATE)
        DrawThreeState(hdc, rc, face);
    else
        DrawNineGrid(hdc, rc, face);
}

void DrawButtonFrame(HDC hdc, const RECT& rc, const ButtonFace& face, int a)
{
    const int r = face.radius;
    const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
    // With rc 80 wide and r = 3, the top edge starts at L + 3 and is 74 wide and `a` tall. The
    // corners are drawn last, over the edge ends.
    ViewDrawPicture(ButtonPiece(face, 4), hdc, L + r, T, R - L - 2 * r, a);
    ViewDrawPicture(ButtonPiece(face, 5), hdc, R - a, T + r, a, B - T - 2 * r);
    ViewDrawPicture(ButtonPiece(face, 6), hdc, L + r, B - a, R - L - 2 * r, a);
    ViewDrawPicture(ButtonPiece(face, 7), hdc, L, T + r, a, B - T - 2 * r);
    ViewDrawNatural(ButtonPiece(face, 0), hdc, L, T);
    ViewDrawNatural(ButtonPiece(face, 1), hdc, R - r, T);
    ViewDrawNatural(ButtonPiece(face, 2), hdc, R - r, B - r);
    ViewDrawNatural(ButtonPiece(face, 3), hdc, L, B - r);
}

int ButtonLoadIcon(CxImage** icon, CxImage** greyIcon, const wchar_t* path)
{
    // The grey copy is dropped together with the old icon, so the next inactive draw greys the new
    // one.
    delete *icon;
    delete *greyIcon;
    *greyIcon = nullptr;
    *icon = new (std::nothrow) CxImage;
    if (!*icon)
        return -1;
    ViewLoadPng(*icon, path);
    return 0;
}

void ButtonHoverLost(CTView* button, DWORD removed)
{
    // Only the removal of hover resets the tooltip.
    if (!(removed & VSTATE_HOVER))
        return;
    button->EnableToolTip(1);
    button->ActivateToolTip(0, 0, 0);
}

void DrawFadingRows(HDC hdc, const RECT& rc)
{
    HGDIOBJ old = SelectObject(hdc, GetStockObject(DC_PEN));
    const COLORREF oldColor = GetDCPenColor(hdc);
    for (int i = 0; i < rc.bottom - rc.top; ++i) {
        // Row 10 is grey 245; row 256 starts again at white. Pen and pen colour are restored
        // afterwards.
        const int v = 255 - i % 256;
        SetDCPenColor(hdc, RGB(v, v, v));
        MoveToEx(hdc, rc.left, rc.top + i, nullptr);
        LineTo(hdc, rc.right, rc.top + i);
    }
    SetDCPenColor(hdc, oldColor);
    SelectObject(hdc, old);
}
