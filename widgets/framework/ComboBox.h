#pragma once

#include <vector>

#include "BaseWindow.h"
#include "ScrollBar.h"
#include "SEdit.h"
#include "View.h"

// Style bits of the combo box (low word of the view's style word).
#define CBSTYLE_EDIT 0x0001       // a click left of the arrow opens the inline edit
#define CBSTYLE_RIGHTARROW 0x0004 // the arrow is a square at the right end
// State bits added to the view's state word.
#define CBSTATE_DROPPED 0x00000002
#define CBSTATE_EDITING 0x00000008

#define COMBO_TYPE_NORMAL 0
#define COMBO_TYPE_USERNAME 1

// Item states.
#define LISTITEM_NORMAL 0x80000000
#define LISTITEM_HOVER 0x40000000
#define LISTITEM_DELETEHOVER 0x50000000

// One row of a combo box, owned by the box.
class WEXEL_API CTListItem {
public:
    CTListItem();
    ~CTListItem();
    CTListItem(const CTListItem&) = delete;
    CTListItem& operator=(const CTListItem&) = delete;

    // At most 1023 characters.
    int SetText(const wchar_t* text);
    const wchar_t* GetText();
    // From a PNG file, or a copy of a picture.
    int SetImage(const wchar_t* path);
    int SetImage(const CxImage* picture);
    CxImage* GetImage();
    int SetParam(LPARAM param);
    LPARAM GetParam();
    int SetState(DWORD state);
    DWORD GetState();

protected:
    wchar_t m_szText[1024];
    CxImage* m_pImage;
    LPARAM m_lParam;
    DWORD m_dwState;
};

class CTComboBox;

// The popup list of a combo box: rows of 30 pixels with optional round pictures and delete
// buttons, and a vertical scroll bar when the rows do not fit.
class WEXEL_API CSDropDownList : public CBaseWindow, public CMsgHandler {
public:
    explicit CSDropDownList(CTComboBox* owner);
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    ~CSDropDownList() override;
    int Fire(CTView* sender, UINT message, WPARAM wParam, LPARAM lParam) override;

    int Draw(HDC hdc);
    int Relayout();
    CTScrollBar* GetScrolLBar();
    void SetBorderColor(COLORREF color);
    void SetBackgroundColor(COLORREF color);
    void SetSelectedTextColor(COLORREF color);
    void SetUnselectedTextColor(COLORREF color);
    void SetCBHeadBorder(const wchar_t* path);
    // Both paths are required.
    void SetDropListDeleteImg(const wchar_t* normal, const wchar_t* hover);

protected:
    // Index of the row under a client point, or -1 (no row, or below the last).
    int RowAt(POINT point);
    RECT RowRect(int row);
    RECT DeleteRect(const RECT& row);
    bool ScrollShown();
    void OnPaint(HWND hwnd);
    void OnMouseMove(HWND hwnd, POINT point);
    void OnLButtonUp(POINT point);

    CTComboBox* m_pOwner;
    CxImage* m_pHeadBorder;
    CxImage* m_pDelete;
    CxImage* m_pDeleteHover;
    CTScrollBar m_scrollBar;
    int m_bDragging;
    COLORREF m_borderColor;
    COLORREF m_hoverColor;
    COLORREF m_hoverTextColor;
    COLORREF m_textColor;
};

// The skinned combo box: the current choice (or a typed text), an arrow picture and, when
// clicked, a popup list of its items. Reports to the host window:
//   WM_COMMAND (MAKEWPARAM(id, 1), 0)   a row was chosen
//   WM_VIEW_DROPDELETE (0, param)       a row's delete button was clicked
//   WM_COMMAND (MAKEWPARAM(id, 5), 0)   a key was released while the box gets routed messages
//   WM_VIEW_ENTER (id, 0), WM_VIEW_TABKEY (id, 0), WM_CHAR (id, character) from the inline edit
// and the inline edit's WM_KEYUP (id, 0).
class WEXEL_API CTComboBox : public CTView, public CMsgHandler {
public:
    CTComboBox();
    ~CTComboBox() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    using CTView::SetRect;
    int SetRect(int left, int top, int right, int bottom) override;
    int ModifyState(DWORD remove, DWORD add, int redraw) override;
    int Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
               WORD id) override;
    int Fire(CTView* sender, UINT message, WPARAM wParam, LPARAM lParam) override;

    // Index of the new last item; -1 for a NULL text or when it cannot be allocated.
    int AddItem(const wchar_t* text, const wchar_t* picture, LPARAM param);
    int AddString(const wchar_t* text);
    CTListItem* GetItem(int index);
    int GetItemCount();
    // Copies the whole item text: the buffer must hold 1024 characters (an item text is at
    // most 1023). Returns its length; 0 for a NULL buffer or an index out of range.
    int GetLBText(int index, wchar_t* buffer);
    LPARAM GetItemData(int index);
    int SetItemData(int index, LPARAM param);
    // An index out of range selects none and empties the text.
    int SetCurSel(int index);
    int GetCurSel();
    int RemoveAllItem();
    // 0, not the length.
    int GetWindowTextW(wchar_t* buffer, int size);
    void SetWindowTextW(const wchar_t* text);
    int SetInitText(const wchar_t* text);
    int SetInitTextColor(COLORREF color);
    void SetTextPos(int inset, int unused);
    int SetDropDownHeight(int height);
    void SetComBoxFont(HFONT font);
    HFONT GetComBoxFont() { return m_hComboFont; }
    void SetComboBoxType(int type);
    int SetImage(const wchar_t* path);
    void SetHeadImg(const wchar_t* normal, const wchar_t* hover);
    void SetClosePic(wchar_t* path);
    CxImage* GetClosePic();
    int SetHighlightBorderImg(const wchar_t* path, RECT insets);
    int SetNineBorder(int left, int top, int right, int bottom);
    int DrawNinePartImage(HDC hdc, int x, int y, int cx, int cy, int left, int top, int right,
                          int bottom);
    void SetSpecialBorderImage(const wchar_t* path);
    void DrawSpecialBorder(HDC hdc);
    void SetDropListBorderColor(COLORREF color);
    void SetDropListBackgroundColor(COLORREF color);
    void SetDropListSelectedTextColor(COLORREF color);
    void SetDropListUnselectedTextColor(COLORREF color);
    void SetDropListHeadBorder(const wchar_t* path);
    void SetDropListDeleteImg(const wchar_t* normal, const wchar_t* hover);
    int SetScrollBarImage(const wchar_t* path);
    int SetFocus();
    CSDropDownList* GetDropList() { return &m_dropList; }

    int DrawComboNormal(HDC hdc);
    int DrawComboUserName(HDC hdc);
    int DrawComboxBorder(HDC hdc);

private:
    int DropDown();
    int CloseUp(int force);
    void ShowEditWindow();
    RECT GetDropArrowRect();
    void Reset();
    int Notify(int kind, LPARAM param);
    // Right edge of the text: the arrow's left edge with CBSTYLE_RIGHTARROW, else the left edge.
    int TextRight(const RECT& r);
    void DrawBoxText(HDC hdc, int left, COLORREF editableColor);
    void ToolTipOff();

    friend class CSDropDownList;

protected:
    CxImage* m_pArrow;
    CxImage* m_pClosePic;
    CxImage* m_pHighlightImg;
    CxImage* m_pHighlightPieces;
    CxImage* m_pHeadImg;
    CxImage* m_pHeadHoverImg;
    CxImage* m_pSpecialPieces;
    int m_nHighlightInsets[4];
    HFONT m_hComboFont;
    CSDropDownList m_dropList;
    CSEdit m_edit;
    wchar_t m_szText[2048];
    wchar_t m_szInitText[128];
    COLORREF m_initTextColor;
    std::vector<CTListItem*> m_items;
    int m_nCurSel;
    int m_nDropDownHeight;
    int m_nItemHeight;
    int m_nTextInset;
    int m_nTextInset2;
    int m_nFontHeight;
    int m_nComboType;
};
