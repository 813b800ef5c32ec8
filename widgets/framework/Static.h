#pragma once

#include "View.h"

// Low style bits of a label.
#define STATIC_STYLE_WRAP 0x1      // given to Create: the plain form is word-wrapped
#define STATIC_STYLE_BACKCOLOR 0x2 // paint the background colour

// The text label: one line or word-wrapped text in a chosen colour and font, an optional
// background and border, and the click report of a push button.
class WEXEL_API CTStatic : public CTView {
public:
    CTStatic();
    ~CTStatic() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    int Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
               WORD id) override;

    int SetText(const wchar_t* text);
    const wchar_t* GetText();
    int SetTextColor(COLORREF color);
    // Stores the colour only: it shows with style bit 0x2 (the view's own operation of this
    // name would also set VSTYLE_BACKCOLOR).
    int SetBackgroundColor(COLORREF color);
    int SetTextFormat(UINT format);
    // Nonzero: the I-beam cursor after each handled mouse message.
    int IsSetCursor(int textCursor);
    int SetMultiLineShow(int multiLine);
    int SetMultiLineCenterShow(int multiLineCenter);
    int SetShowBorder(int showBorder);
    int SetTextTop(bool textTop);
    int SetCustomFont();
    int SetTextLeftOffset(int offset);

protected:
    wchar_t m_szText[1024];
    COLORREF m_textColor;
    UINT m_uTextFormat;
    int m_bTextCursor;
    int m_bMultiLine;
    int m_bMultiLineCenter;
    int m_bShowBorder;
    int m_bTextTop;
    HFONT m_hCustomFont; // owned: replaced by the next SetCustomFont, deleted with the label
    int m_nTextLeftOffset;
};

static_assert(sizeof(void*) != 4 || (sizeof(CTStatic) == sizeof(CTView) + 2048 + 36),
              "CTStatic layout");
