#pragma once

#include <vector>

#include "View.h"

class CxImage;
class CTTabCtrl;

// Low style bits of a tab strip.
#define TABSTYLE_EQUALWIDTH 0x1 // pages share the strip's width equally
#define TABSTYLE_FRAMED 0x4     // six 2 x 20 edge pieces; 1-pixel frame lines
#define TABSTYLE_CAPPED 0x8     // three edge pieces; the selected page capped and filled
#define TABSTYLE_HIGHLIGHT 0x10 // two 2 x 28 pieces; the selected page filled with the second
#define TABSTYLE_TABBACK 0x20   // background in two columns (others, selected); pieces as capped
// Style bit of a page that has a caption.
#define TABPAGE_STYLE_TEXT 0x2

// Loads a tab picture: as a PNG, else in whatever format the kit detects.
bool TabLoadPicture(CxImage* picture, const wchar_t* path);

// One tab of a CTTabCtrl: owned and drawn by its strip, never placed in the view tree (no host,
// no container), so its own repaints do nothing. Its rectangle is in the strip's coordinates and
// scrolls with the strip. Selected while its state holds VSTATE_SELECTED.
class WEXEL_API CTTabPage : public CTView {
public:
    explicit CTTabPage(CTTabCtrl* owner);
    ~CTTabPage() override;
    int Draw(HDC hdc) override;
    int GetScrollViewRect(RECT* rect) override;

    int SetText(const wchar_t* text);
    int SetTextColor(COLORREF color);
    int SetItemData(DWORD data);
    DWORD GetItemData();
    // Right edge = left + width, then the strip lays its pages out again.
    int SetWidth(int width);
    // The small drop-down picture at the right of the selected page: 0 for NULL, else 1.
    int SetImage(const wchar_t* path);
    // Nonzero when the selected page has a drop-down picture and the point is in its area.
    int HitDropDownIcon(POINT& point);
    // Records and answers whether the point lies in the drop-down area.
    int IsInDropDownRect(POINT& point);

protected:
    void DrawPieces(HDC hdc, const RECT& r, bool selected);
    void DrawDropDown(HDC hdc, const RECT& r);

    CTTabCtrl* m_pOwner;
    wchar_t m_szText[1024];
    COLORREF m_textColor;
    DWORD m_dwItemData;
    CxImage* m_pDropDown;
    RECT m_dropDownRect; // host client coordinates, widened by 2 on every side
    int m_bDropDownHover;
};

static_assert(sizeof(void*) != 4 || (sizeof(CTTabPage) == sizeof(CTView) + 2084),
              "CTTabPage layout");

// A strip of text tabs that lays its pages out in equal shares or at their own widths, draws
// edge and separator pieces cut from one skin picture, selects a page when it is pressed and
// reports a release over the selected page with VN_CLICKED.
class WEXEL_API CTTabCtrl : public CTView {
public:
    CTTabCtrl();
    ~CTTabCtrl() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    using CTView::SetRect;
    int SetRect(int left, int top, int right, int bottom) override;

    // The new page's index, -1 when it cannot be allocated.
    int InsertPage(const wchar_t* text, int width);
    int Resize();
    int GetPageCount();
    CTTabPage* GetPage(int index);
    int GetCurSel();
    // Exactly one page selected afterwards; no repaint.
    int SetCurSel(int index);
    int RemovePage(int index);
    int RemovePage(CTTabPage* page);
    int SetItemData(int index, DWORD data);
    DWORD GetItemData(int index);
    int SetImage(const wchar_t* path);
    // The index-th edge piece; NULL past the pieces cut.
    CxImage* GetImage(int index);
    int SetBackImage(const wchar_t* path);

protected:
    bool ValidIndex(int index) const;
    void DrawBackgroundPictures(HDC hdc, const RECT& rc);
    void DrawEdges(HDC hdc, const RECT& rc);

    std::vector<CTTabPage*> m_pages;
    CxImage* m_pEdges; // 6, 3 or 2 pieces as cut (the count is kept in ViewExtra)
    CxImage* m_pBack;  // m_nBackCount pictures
    int m_nBackCount;
};

// After the view: pages, edge pictures, background pictures, background count.
static_assert(sizeof(void*) != 4 || (sizeof(CTTabCtrl) == sizeof(CTView) + 24), "CTTabCtrl layout");
