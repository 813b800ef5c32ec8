#pragma once

#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "CxImage.h"
#include "ScrollView.h"

// Messages of the report list view to its host window.
#define WM_VIEW_LISTHOVER 5152
#define WM_VIEW_LISTLEAVE 5153

// Mask bits of a column record.
#define TLVCF_FMT 0x1
#define TLVCF_TEXT 0x4
// Format of a column's title.
#define TLVCFMT_RIGHT 1
#define TLVCFMT_CENTER 2
// Column state bits.
#define TLVCS_NORMAL 0x80000000
#define TLVCS_HOVER 0x40000000
#define TLVCS_PRESSED 0x20000000
#define TLVCS_RESIZING 0x1

// Mask bits of a cell record.
#define TLVIF_TEXT 0x1
#define TLVIF_IMAGE 0x2
#define TLVIF_PARAM 0x4
#define TLVIF_STATE 0x8
#define TLVIF_CENTER 0x100000
#define TLVIF_RIGHT 0x1000000
// Row state bits, in a row's first cell.
#define TLVIS_HOVER 0x1
#define TLVIS_SELECTED 0x2

// Style bits of the list (low bits of the view style).
#define TLVS_HEADERINCLIENT 0x1
#define TLVS_HOVERTRACK 0x2
#define TLVS_ODDROWS 0x8
// Style bits of the header.
#define THDS_HOVER 0x1
#define THDS_PRESSSHIFT 0x2

// One column as the caller describes it; the header keeps its own copy.
struct _TLVCOLUMN {
    UINT mask;
    int fmt;
    int cx;
    wchar_t* pszText;
    int iReserved;
    DWORD state;
};

static_assert(sizeof(void*) != 4 || sizeof(_TLVCOLUMN) == 24, "_TLVCOLUMN layout");

// One cell. In a row's first cell the state holds hover and selection, the param the row's
// value and the sub item the column of the last click. The list never keeps a caller's
// pointer: the text and picture of a stored cell are the list's own copies (or NULL).
struct _TLVITEM {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    wchar_t* pszText;
    int cchTextMax;
    wchar_t szImagePath[MAX_PATH];
    CxImage* pImage;
    DWORD lParam;
    COLORREF crText;
};

static_assert(sizeof(void*) != 4 || sizeof(_TLVITEM) == 560, "_TLVITEM layout");

class CTListViewCtrl;

// The column header of the report list: titles drawn from one skin picture, columns resized by
// dragging their edges. The list draws it and forwards the mouse to its handlers.
class WEXEL_API CTHeaderCtrl : public CTView {
public:
    explicit CTHeaderCtrl(CTListViewCtrl* owner);
    ~CTHeaderCtrl() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    int Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
               WORD id) override;
    int GetScrollViewRect(RECT* rect) override;

    int InsertColumn(const _TLVCOLUMN* column);
    int InsertColumn(const wchar_t* text, int format, int width, UINT mask);
    int Clear();
    int GetColumnWidth(int index);
    int GetAllColumnWidth();
    int GetColumnCount();
    int SetTextColor(COLORREF color);
    int SetHeight(int height);
    int SetImage(const wchar_t* path);

    LRESULT OnLButtonDown(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUp(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave(HWND host, UINT message, WPARAM wParam, LPARAM lParam);

private:
    // Left edge of the first column (the header's scrolled left, moved by the list's
    // horizontal position when `scrolled`).
    int ColumnsLeft(bool scrolled);
    // Index of the column a press at `x` would resize (a 4-pixel zone at each inner edge and
    // at the last right edge), or -1; `under` receives the column under x, or -1.
    int EdgeAt(int x, int left, int* under);
    void SetResizeCursor();

    std::vector<_TLVCOLUMN*> m_columns;
    CxImage* m_pImages; // background, separator, hover
    CTListViewCtrl* m_pOwner;
    HCURSOR m_hResizeCursor;
    COLORREF m_textColor;
};

// Columns, pictures, owner, resize cursor, text colour.
static_assert(sizeof(void*) != 4 || (sizeof(CTHeaderCtrl) == sizeof(CTView) + 12 + 16),
              "CTHeaderCtrl layout");

// The report-style list: rows of cells under a column header. A press selects a row and sends
// NM_CLICK, a double click NM_DBLCLK; with hover tracking, moving over rows highlights them and
// sends WM_VIEW_LISTHOVER, leaving the window sends WM_VIEW_LISTLEAVE.
class WEXEL_API CTListViewCtrl : public CTScrollView {
public:
    CTListViewCtrl();
    ~CTListViewCtrl() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    using CTScrollView::SetRect;
    int SetRect(int left, int top, int right, int bottom) override;
    int Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
               WORD id) override;
    CTScrollBar* GetScrollBar(int which) override;
    int GetViewSize(SIZE& size) override;
    int GetClientRect(RECT* rect) override;

    CTHeaderCtrl* GetHeaderCtrl();
    int InsertItem(const _TLVITEM* item);
    int SetItem(const _TLVITEM* item);
    int GetItemCount();
    int SetItemHeight(int height);
    int GetItemHeight();
    _TLVITEM* GetItem(int row);
    _TLVITEM* GetCurSelItem();
    int SetItemData(int row, DWORD value);
    DWORD GetItemData(int row);
    int SetSel(int row);
    int IsItemSel(int row);
    int RemoveItem(int row);
    int RemoveAllItem(int repaint);

    LRESULT OnLButtonDown(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDBClick(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUp(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave(HWND host, UINT message, WPARAM wParam, LPARAM lParam);

private:
    friend class CTHeaderCtrl;
    int HeaderHeight();
    // Horizontal scroll of the content: minus the horizontal bar's position.
    int ScrollX();
    // Vertical band of row i across the scrolled rectangle (also given in *scrolled).
    RECT RowBand(int row, RECT* scrolled = nullptr);
    // Row whose band holds the point, or -1.
    int RowAt(POINT point);
    // The selected row, or -1.
    int SelectedRow();
    // The row hit by a press (or -1) becomes the selection; the previous one loses its bit
    // without a repaint. Returns hit.
    int SelectRow(int hit);
    void Notify(UINT code, int row, int subItem, POINT point);
    // Frees the texts and pictures of a row's cells and the row itself.
    void FreeRow(size_t row);

    // Invalidates what the window shows of a row.
    void InvalidateRow(int row);
    // Cells of a row: the header's columns when it was inserted (at least one).
    int CellCount(size_t row);

    CTHeaderCtrl* m_pHeader;
    int m_nItemHeight;
    std::vector<_TLVITEM*> m_items;
};

// Header, row height, rows.
static_assert(sizeof(void*) != 4 || (sizeof(CTListViewCtrl) == sizeof(CTScrollView) + 4 + 4 + 12),
              "CTListViewCtrl layout");
