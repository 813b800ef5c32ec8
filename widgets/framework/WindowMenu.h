#pragma once

#include "BaseWindow.h"

class CTView;
class CxImage;

#define TIMER_MENU_FADE 10033
#define MENU_MAX_ITEMS 20
// Result reported to the owner when the menu closes without a choice.
#define MENU_DISMISSED 255

// A small popup menu of up to 20 text items, 30 pixels per row, with the skin's rounded border
// and a fade-in. The owner view opens it at a screen rectangle with a mask of enabled items and
// learns the outcome through its DoWithMenuEvent: the chosen index, or 255 when the menu was
// dismissed; every opening reports exactly once. The items stay when the menu closes; the
// window is made anew for each opening.
class WEXEL_API CTWindowMenu : public CBaseWindow {
public:
    CTWindowMenu();
    ~CTWindowMenu() override;

    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    // Items beyond the twentieth are ignored.
    int AddMenuItem(const wchar_t* text);
    int SetMenuFont(HFONT font);
    int SetBackGroundColor(COLORREF color);
    // show nonzero opens the menu at rect (screen coordinates; NULL: 200, 200, 200 x 200) with
    // items 0 to 3 enabled by mask bits 0x1 to 0x8, replacing a menu that is open; zero closes
    // it. The owner must outlive the open menu.
    int ShowWindowMenu(int show, RECT* rect, CTView* owner, UINT mask);

    int DrawMenu(HDC hdc);
    int DrawWindowBorder(HDC hdc, RECT& rect);

    LRESULT OnMouseMove(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyDown(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyUp(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDown(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUp(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // Tells the owner the outcome of this opening, once: the owner is forgotten as it is told.
    void Report(int item);
    // Reports the outcome and destroys the window.
    void Close(int item);
    void MoveHot(int next, int previous);

    HFONT m_hFont;
    COLORREF m_bkColor;
    wchar_t m_szItems[MENU_MAX_ITEMS][260];
    int m_nCount;
    int m_nHotItem;
    int m_nFadeStep;
    BYTE m_flags[MENU_MAX_ITEMS];
    int m_bTracked;
    CxImage* m_pBorder;
    UINT_PTR m_nTimerId;
    // The view still to be told the outcome of this opening; NULL once told.
    CTView* m_pOwner;
};

// After the window: font, background colour, item texts[20][260], item count, hot item, fade
// step, item flags[20], mouse tracked, border picture, timer id, owner.
static_assert(sizeof(void*) != 4 ||
                  (sizeof(CTWindowMenu) == 12 + 8 + MENU_MAX_ITEMS * 520 + 12 + 20 + 16),
              "CTWindowMenu layout");
