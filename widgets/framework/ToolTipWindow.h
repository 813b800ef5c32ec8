#pragma once

#include <windows.h>

#include "BaseWindow.h"

// Arrow side of a balloon tooltip: 0 at the top, any other value at the bottom.
typedef int EmTipDirection;
#define TIP_DIRECTION_TOP 0
#define TIP_DIRECTION_BOTTOM 1

// The small popup (class "TOOLTIP") every view and skinned window holds: shown about 100 ms
// after Activate (1) while the mouse stays still, as a pale-yellow rectangle under the cursor
// or as a balloon below an anchor rectangle that may hide itself after some seconds.
class WEXEL_API CSToolTipWindow : public CBaseWindow {
public:
    CSToolTipWindow();
    ~CSToolTipWindow() override;

    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    int Activate(int on);
    int SetToolTipText(const wchar_t* text);
    void SetCustomToolTip(int balloon, int seconds);
    void SetToolTipRect(RECT rect);
    void SetTipDirection(EmTipDirection direction);
    void SetTopPost(bool topmost);
    void SetBgColor(COLORREF color);

protected:
    void OnPaint(HWND hwnd);
    void OnTimer(HWND hwnd, UINT_PTR id);
    UINT_PTR ShowTimerId() const { return reinterpret_cast<UINT_PTR>(this); }
    UINT_PTR HideTimerId() const { return reinterpret_cast<UINT_PTR>(this) + 10; }

    HFONT m_hFont;
    POINT m_ptActivate;
    UINT_PTR m_nTimerId;
    DWORD m_dwActivateTick;
    wchar_t m_szText[512];
    int m_bBalloon;
    COLORREF m_bgColor;
    RECT* m_pAnchor;
    EmTipDirection m_direction;
    bool m_bTopmost;
    int m_nHideSeconds;
};

static_assert(sizeof(void*) != 4 || (sizeof(CSToolTipWindow) == 1080), "CSToolTipWindow layout");
