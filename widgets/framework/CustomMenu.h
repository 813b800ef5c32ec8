#pragma once

#include <windows.h>

#include <map>
#include <utility>

#include "WexelApi.h"

class CxImage;

// The record each owner-drawn menu item carries as its item data.
struct sCustomMenuItem {
    wchar_t* text; // copy of the item's text, owned
    UINT type;     // the item's type with MFT_OWNERDRAW added
    UINT state;    // the item's state when it was converted
    HMENU menu;
    int position;
};

static_assert(sizeof(void*) != 4 || (sizeof(sCustomMenuItem) == 20), "sCustomMenuItem layout");

// Skins the ordinary popup menus of a host window by owner drawing: the host forwards
// WM_INITMENUPOPUP, WM_MEASUREITEM and WM_DRAWITEM, and every item of each popup becomes an
// owner-drawn item with a light background, a coloured highlight, a small icon, its text without
// the accelerator part, a check mark and a drawn submenu arrow. The item records of a menu are
// freed once that menu no longer exists, and all of them with the object.
class WEXEL_API CTCustomMenu {
public:
    CTCustomMenu();
    ~CTCustomMenu();
    CTCustomMenu(const CTCustomMenu&) = delete;
    CTCustomMenu& operator=(const CTCustomMenu&) = delete;

    void SetMenuFont(HFONT font);
    void SetMenuStyle(int style);
    void SetMenuWidth(int width);
    void SetMenu(HMENU menu, int value);
    int IsMenu(HMENU menu);
    void RemoveMenu(HMENU menu);
    void ClearCustomMenu();
    void SetNewFeature(HMENU menu, int position, COLORREF color);
    // `count` (at least 1) icons of 13 x 13 stacked vertically, unless the menu has icons.
    void SetMenuImage(HMENU menu, wchar_t* path, int count);

    LRESULT OnInitMenuPopup(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnMeasureItem(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnDrawItem(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    void MeasureItem(MEASUREITEMSTRUCT* item);
    void DrawItem(DRAWITEMSTRUCT* item);

protected:
    // Frees the records of menus that no longer exist.
    void FreeDeadRecords();
    void DrawArrow(HDC hdc, const RECT& r);

    HFONT m_hFont;
    int m_nMenuStyle;
    int m_nMenuWidth;
    std::map<HMENU, std::pair<int, COLORREF>> m_newFeatures;
    std::map<HMENU, int> m_menus;
    std::map<HMENU, std::pair<CxImage*, int>> m_icons;
};

// Menu font, menu style, menu width, new features, menus, menu icons.
static_assert(sizeof(void*) != 4 || (sizeof(CTCustomMenu) == 12 + 3 * 24), "CTCustomMenu layout");
