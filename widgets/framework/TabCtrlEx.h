#pragma once

#include <vector>

#include "ToolTipWindowEx.h"
#include "View.h"
#include "WindowMenu.h"

class CxImage;

// Flags of a picture tab.
#define TABITEM_HOVER 0x1
#define TABITEM_SELECTED 0x2
// Width of the arrow zone at the right of a tab that opens the menu.
#define TABEX_ARROW_ZONE 17

// One tab of a CTTabCtrlEx, allocated by InsertPage and owned by the strip.
struct sTabItemInfo {
    CxImage* pIcon;       // normal state
    CxImage* pActiveIcon; // hovered or selected
    CxImage* pArrow;      // drop-down arrow; NULL: no menu
    CxImage* pArrow2;     // second arrow picture: held, not drawn
    RECT rect;            // host client coordinates
    wchar_t szText[260];  // tooltip text
    int nWidth;
    int nArrowState; // 0 hidden, 1 shown, 2 pressed
    BYTE flags;      // TABITEM_HOVER, TABITEM_SELECTED
};

static_assert(sizeof(void*) != 4 || (sizeof(sTabItemInfo) == 564), "sTabItemInfo layout");

// A strip of picture tabs that draws hover and pressed backgrounds, shows each tab's text as a
// multi-line tooltip, reports every press with WM_VIEW_TABCHANGE and opens a two-item menu from
// the arrow of the selected tab, whose choice it reports with WM_VIEW_TABMENU.
class WEXEL_API CTTabCtrlEx : public CTView {
public:
    CTTabCtrlEx();
    ~CTTabCtrlEx() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    using CTView::SetRect;
    int SetRect(int left, int top, int right, int bottom) override;
    int ModifyState(DWORD remove, DWORD add, int redraw) override;
    int DoWithMenuEvent(int item) override;
    using CTView::ActivateToolTip;

    // The number of tabs minus 1, also when the tab did not fit and was dropped.
    int InsertPage(const wchar_t* text, const wchar_t* icon, const wchar_t* activeIcon, int width);
    int SetBackImage(const wchar_t* path);
    int SetOverAndDownImage(const wchar_t* hover, const wchar_t* pressed);
    int SetDropDownMenu(int index, const wchar_t* arrow, const wchar_t* second);
    int SetCurSel(int index);
    int ReSetTabCtrl();
    int SetTabPageText(int index, const wchar_t* text);
    int SetTabFont(HFONT font);
    // Shows (with the tab's text, or the current one for NULL) or hides the tooltip.
    int ActivateToolTip(int show, const wchar_t* text);
    int ReleaseResource();

protected:
    void OnMouseMove(const POINT& point);
    void OnLButtonDown(const POINT& point);
    // Opens the menu under the arrow of the tab pressed at `point`.
    void OpenMenu(const POINT& point);
    void SetPopMenu(int on);
    void FreeItem(sTabItemInfo* item);

    std::vector<sTabItemInfo*> m_tabs;
    CxImage* m_pBack;
    CxImage* m_pHover;
    CxImage* m_pPressed;
    CSToolTipWindowEx m_toolTipEx;
    HFONT m_hTipFont;
    CTWindowMenu m_menu;
    int m_nCurTab;
};

// After the view: tabs, background, hover picture, pressed picture, tooltip, tooltip font, menu,
// current tab. The tooltip's 64-bit time field aligns the class to 8 bytes: 4 bytes of tail
// padding.
static_assert(sizeof(void*) != 4 ||
                  (sizeof(CTTabCtrlEx) == sizeof(CTView) + 12 + 12 + sizeof(CSToolTipWindowEx) + 4 +
                                              sizeof(CTWindowMenu) + 4 + 4),
              "CTTabCtrlEx layout");
