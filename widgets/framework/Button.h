#pragma once

#include "ButtonFace.h"
#include "View.h"

class CxImage;

// Low style bits of a push button.
#define BTN_STYLE_TEXT 0x100       // draw the caption (set by SetText)
#define BTN_STYLE_ICON 0x200       // draw the icon (set by SetIconFile)
#define BTN_STYLE_FLAT 0x400       // no normal fill; a 2-pixel frame only while hovered or pressed
#define BTN_STYLE_THREESTATE 0x800 // picture of three states side by side
#define BTN_STYLE_TOGGLE 0x1000    // stays pushed after a click until clicked again
#define BTN_STYLE_SQUARE 0x2000    // every piece is the top-left 4 x 4 square of the picture

// The skinned push button: draws itself from pieces cut out of one PNG (three state pictures
// side by side, or corners, edges and fills of a nine-grid), follows hover, press and release
// and reports a click to its host with WM_COMMAND and VN_CLICKED.
class WEXEL_API CTButton : public CTView {
public:
    CTButton();
    ~CTButton() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    int ModifyState(DWORD remove, DWORD add, int redraw) override;

    // Cuts the pieces by the style the button has now: -1 when a nine-grid picture is missing
    // or unreadable (the button then has no pieces and draws nothing) or when the pieces cannot
    // be allocated.
    int SetImage(const wchar_t* path);
    int SetText(const wchar_t* text);
    int SetIconFile(const wchar_t* path);
    int SetTextFormat(UINT format);
    // 1 centres the icon; any other value puts it near the left.
    int SetIconFormat(UINT format);
    int SetTextColor(COLORREF color);
    int IsSetCursor(int handCursor);
    int IsSelected();
    int SetCurSel();
    int SetDown(bool down);
    int GetDown();

protected:
    // What DrawButtonFace needs to draw this button as it is now.
    ButtonFace Face();
    void FreePieces();

    CxImage* m_pImage; // the pieces, 3 or 12 as cut (the count is kept in ViewExtra)
    CxImage* m_pIcon;
    UINT m_uIconFormat;
    wchar_t m_szText[256];
    UINT m_uTextFormat;
    COLORREF m_textColor;
    int m_bSelected;
    int m_bHandCursor;
    int m_bDown;
};

// After the view: pieces, icon, icon format, text[256], text format, text colour, selected, hand
// cursor, down.
static_assert(sizeof(void*) != 4 || (sizeof(CTButton) == sizeof(CTView) + 544), "CTButton layout");
