#pragma once

#include <windows.h>

#include "CxImage.h"
#include "ScrollView.h"
#include "ToolTipWindowEx.h"
#include "WindowMenu.h"

// Row looks of a list box: the low bits of its style word (one is meant to be set; none shows
// plain text).
#define LBSTYLE_IMAGE 0x01
#define LBSTYLE_TILE 0x02
#define LBSTYLE_AVATAR 0x04
#define LBSTYLE_ICON 0x08
#define LBSTYLE_CLOSE 0x10
// Style bit of a row that shows its picture.
#define LBISTYLE_IMAGE 0x01

// Posted to the host when an item of the right-click menu is chosen: wParam 0, lParam 0 for
// "编辑", 1 for "删除".
#define WM_VIEW_LISTMENU 4344

class CTListBox;

// One row of a list box: a real child view of the list, drawn from its own fields and the
// list's shared pictures. All input is handled by the list.
class WEXEL_API CTLBItem : public CTView {
public:
    explicit CTLBItem(CTListBox* owner);
    ~CTLBItem() override;
    int Draw(HDC hdc) override;
    // The row rectangle moved by the list's scroll offset and shrunk by one pixel.
    int GetScrollViewRect(RECT* rect) override;

    int SetText(const wchar_t* text);
    const wchar_t* GetText();
    // A file that does not load falls back to the last picture that did.
    int SetImage(const wchar_t* path, bool repaint);
    int SetImageState(const wchar_t* path, bool repaint);
    // The row's own item data (the list's SetItemData writes the view's).
    int SetParam(LPARAM param);
    LPARAM GetParam();
    int SetWParam(UINT value);
    UINT GetWParam();
    int SetColorSelected(COLORREF color);
    int SetColorHover(COLORREF color);
    int SetTextColor(COLORREF color);
    int EnableHoverColor(int enable);
    int SetNoSelBgColor(bool on);
    int SetTextLeft(bool left);
    int SetParentHwnd(HWND parent);
    int GetHitDelFlag();

private:
    friend class CTListBox;
    void DrawImageLook(HDC hdc, RECT r);
    void DrawTileLook(HDC hdc, RECT r);
    void DrawAvatarLook(HDC hdc, RECT r);
    void DrawIconLook(HDC hdc, RECT r);
    void DrawCloseLook(HDC hdc, RECT r);
    // Selected background and close mark of the avatar and close looks; the text colour the
    // row then uses. `onMark` tells whether the cursor is on the close mark.
    COLORREF DrawSelection(HDC hdc, const RECT& r, bool* onMark);
    // Text of the avatar and close looks: cut 26 pixels before the right edge and followed by
    // "..." when it does not fit.
    void DrawTextTail(HDC hdc, RECT r, COLORREF color);
    POINT CursorPoint();
    bool ShowsImage();

    wchar_t m_szText[512];
    CxImage* m_pImage;
    CxImage* m_pStateImage;
    LPARAM m_itemData;
    UINT m_wParamValue;
    int m_bHitDel;
    COLORREF m_selectedColor;
    COLORREF m_hoverColor;
    COLORREF m_textColor;
    int m_bHoverColor;
    COLORREF m_plainTextColor;
    bool m_bNoSelBg;
    CTListBox* m_pOwner;
    bool m_bTextLeft;
    wchar_t m_szImagePath[512];
    int m_nImageType;
    HWND m_hParentWnd;
};

// Text, ten 4-byte fields, two flags with their padding around the owner, the image path, the
// image type and the parent window.
static_assert(sizeof(void*) != 4 ||
                  sizeof(CTLBItem) == sizeof(CTView) + 1024 + 40 + 4 + 4 + 2 + 1024 + 2 + 4 + 4,
              "CTLBItem layout");

// A skinned list box of CTLBItem rows at a fixed height with one selected row; reports
// presses, double clicks and right clicks to its host window, can open a right-click menu and
// show row texts as tooltips.
//
// The selection index always names the row that is marked selected, or is -1 when none is:
// removing or sorting rows moves it with its row.
class WEXEL_API CTListBox : public CTScrollView {
public:
    CTListBox();
    ~CTListBox() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    using CTView::SetRect;
    int SetRect(int left, int top, int right, int bottom) override;
    int ModifyState(DWORD remove, DWORD add, int redraw) override;
    int Relayout() override;
    int GetViewSize(SIZE& size) override;
    int DoWithMenuEvent(int item) override;

    // The new row's index, -1 when it cannot be made.
    int AddString(const wchar_t* text);
    CTLBItem* AddItem(const wchar_t* text, const wchar_t* imagePath, LPARAM data);
    int RemoveItem(int index);
    int RemoveAllItem();
    int GetItemCount();
    CTLBItem* GetItem(int index);
    // The first row with that wParam value and, when data >= 1, that item data.
    CTLBItem* GetItem(UINT wParamValue, int data);
    int SetItemData(int index, LPARAM data);
    LPARAM GetItemData(int index);
    int SetCurSel(int index);
    int GetCurSel();
    CTLBItem* HiTest(POINT& point);
    int Sort(bool (*compare)(const void*, const void*));
    int Update();
    int SetItemHeight(int height);
    int SetImage(const wchar_t* path);
    int SetMouseOverImage(const wchar_t* path);
    int SetStateImage(const wchar_t* path);
    int SetHeaderBorder(const wchar_t* path);
    int SetCloseImage(const wchar_t* path);
    CxImage* GetImage();
    CxImage* GetMouseOverImage();
    CxImage* GetStateImage();
    CxImage* GetHeaderBorder();
    CxImage* GetCloseImage();
    int SetColorSelected(COLORREF color);
    int SetColorHover(COLORREF color);
    int EnableHoverColor(int enable);
    int SetLineColor(int on);
    int SetListToopTip(int on);
    int OpenListRightMenu(int on);
    using CTView::ActivateToolTip;
    // The row tooltip: shown 20 pixels below the cursor with a new text (NULL keeps the text
    // and follows the cursor), or hidden.
    int ActivateToolTip(int show, const wchar_t* text);
    int ReleaseResource();

    LRESULT OnLButtonDown(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDBClick(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnRButtonDown(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave(HWND host, UINT message, WPARAM wParam, LPARAM lParam);

private:
    friend class CTLBItem;
    CTLBItem* Row(int index);
    // Where layout puts row `index` with the bars as they are.
    RECT RowRect(int index);
    // Lays out a row just appended: only that row when the others stay where they are, else
    // the whole list.
    void LayoutAppended();
    // Points the selection index at the row marked selected (-1 when none is).
    void SyncSelection();
    // Marks the row under the point selected and every other unselected; with `press` a press
    // on the already selected row marks it pressed and the press is reported. When no row lies
    // under the point the previous selection comes back.
    bool SelectAt(POINT point, bool press);
    void HideToolTip();

    int m_nItemHeight;
    int m_nCurSel;
    CxImage* m_pImage;
    CxImage* m_pHoverImage;
    CxImage* m_pStateImage;
    CxImage* m_pHeaderBorder;
    CxImage* m_pCloseImages; // [0] normal, [1] hovered
    COLORREF m_selectedColor;
    COLORREF m_hoverColor;
    int m_bHoverColor;
    int m_bRightMenu;
    CTWindowMenu m_menu;
    CSToolTipWindowEx m_toolTip;
    int m_bToolTip;
    int m_bLineColor;
};

// Row height, selection, four pictures, close pair, selected and hover colours, hover colour on,
// right menu on, menu, tooltip, tooltip on, alternate lines.
static_assert(sizeof(void*) != 4 || sizeof(CTListBox) == sizeof(CTScrollView) + 4 * 11 +
                                                             sizeof(CTWindowMenu) +
                                                             sizeof(CSToolTipWindowEx) + 4 + 4,
              "CTListBox layout");
