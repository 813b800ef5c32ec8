#pragma once

#include "ToolTipWindow.h"

// One balloon tooltip with its own font, shown on demand below a stored position.
class WEXEL_API ToolTipSimple {
public:
    ToolTipSimple();
    ~ToolTipSimple();
    ToolTipSimple(const ToolTipSimple&) = delete;
    ToolTipSimple& operator=(const ToolTipSimple&) = delete;

    // Stores the position and text and sets the balloon up; shows nothing.
    void Create(const wchar_t* text, POINT position, bool topmost, int seconds);
    void Open(bool open);
    void Show(bool show);
    void SetPos(POINT position);
    void SetTopPost(bool topmost);
    void BringToTop();
    void SetBgColor(COLORREF color);
    void SetDirection(EmTipDirection direction);
    void SetParent(HWND owner);

protected:
    CSToolTipWindow m_window;
    HFONT m_hFont;
    POINT m_pos;
    wchar_t m_szText[256];
    bool m_bClosed;
    HWND m_hOwner;
};
