#pragma once

#include <windows.h>

class CTView;
class CxImage;

// The face of a skinned push button, drawn from the pieces of one picture: three state pictures
// side by side, or a nine-grid of corners (0-3), edges (4-7) and fills (8-11: normal, hover,
// pressed, inactive), with an icon and a caption. The push button and the numbered button keep
// the same fields but are not related, so both describe their face here and draw it with
// DrawButtonFace.
struct ButtonFace {
    const CxImage* pieces; // `count` of them
    int count;             // 3 or 12 as cut; 0 draws nothing
    const CxImage* icon;
    CxImage** greyIcon; // cache of the icon's grey copy, owned by the button
    const wchar_t* text;
    UINT textFormat;
    COLORREF textColor;
    HFONT font;
    DWORD style;
    DWORD state;
    int radius;
    UINT iconFormat;
    // Three-state picture: the pressed one while down as well.
    bool down;
    // A toggle (style 0x1000) at rest shows no frame.
    bool toggleFrame;
    // Three-state picture: the caption is drawn over it.
    bool threeStateCaption;
    // The icon always stands at the left, whatever the icon format.
    bool iconAtLeft;
    // With an icon the caption leaves this much room at its left and right.
    int captionLeft, captionRight;
    // An enabled caption is drawn this much lower.
    int captionDrop;
};

// Cuts the pieces for a style from a picture file into a new array: three state pictures with
// style 0x800, else the twelve nine-grid pieces for corner radius `radius` (style 0x400 the flat
// cut, 0x2000 every piece the top-left 4 x 4 square). NULL, with *count 0, when a nine-grid file
// is missing or unreadable or the array cannot be allocated.
CxImage* CutButtonPieces(DWORD style, int radius, const wchar_t* path, int* count);

// Draws the face into the scrolled rectangle rc.
void DrawButtonFace(HDC hdc, const RECT& rc, const ButtonFace& face);

// Piece `index` of the face, NULL when it was not cut.
const CxImage* ButtonPiece(const ButtonFace& face, int index);

// The frame of a nine-grid button, `thickness` pixels wide: edges stretched along the sides and
// the four corners at their own size.
void DrawButtonFrame(HDC hdc, const RECT& rc, const ButtonFace& face, int thickness);

// Replaces *icon with a picture loaded from path (a file that does not load leaves an empty
// picture) and drops the grey copy of the old one; -1 when no picture object can be made.
int ButtonLoadIcon(CxImage** icon, CxImage** greyIcon, const wchar_t* path);

// What a button does when `removed` takes its hover away: tooltips on again, tooltip hidden.
void ButtonHoverLost(CTView* button, DWORD removed);

// The white-to-grey rows of the wide button and the extended label: row i of rc in the grey
// 255 - i, starting again from white after 256 rows.
void DrawFadingRows(HDC hdc, const RECT& rc);
