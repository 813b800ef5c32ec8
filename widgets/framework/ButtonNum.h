#pragma once

#include "ButtonFace.h"
#include "View.h"

// A push button with the pictures and fields of CTButton (it does not derive from it) that
// always keeps its icon at the left, draws no caption over a three-state picture, can drop its
// caption by 4 pixels (button style 1) and never stays pushed.
class WEXEL_API CTButtonNum : public CTView {
public:
    CTButtonNum();
    ~CTButtonNum() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    int ModifyState(DWORD remove, DWORD add, int redraw) override;

    // As CTButton::SetImage, without the 4 x 4 square cut.
    int SetImage(const wchar_t* path);
    int SetText(const wchar_t* text);
    int SetIconFile(const wchar_t* path);
    int SetIconFormat(UINT format);
    int SetTextFormat(UINT format);
    int SetTextColor(COLORREF color);
    int IsSelected();
    int SetCurSel();
    // Nonzero: the hand cursor over the button.
    void SetCursor(int handCursor);
    // 1: an enabled caption is drawn 4 pixels lower.
    void SetButtonStyle(int style);

protected:
    CxImage* m_pImage;
    CxImage* m_pIcon;
    UINT m_uIconFormat;
    wchar_t m_szText[256];
    UINT m_uTextFormat;
    COLORREF m_textColor;
    int m_bSelected;
    int m_bHandCursor;
    int m_nButtonStyle;
};

// After the view: pieces, icon, icon format, text[256], text format, text colour, selected, hand
// cursor, button style.

static_assert(sizeof(void*) != 4 || (sizeof(CTButtonNum) == sizeof(CTView) + 544),
              "CTButtonNum layout");
