#pragma once

#include "BEdit.h"

// State bit of CTMEdit: set by a click, cleared by the focus loss that ends the editing.
#define MEDIT_STATE_EDITING 0x00000001

// An inline-edit text line: a single line shown with an ellipsis that turns into an edit box
// when clicked; the end of the editing is sent to the host as WM_NOTIFY (NM_KEYDOWN with
// VK_RETURN, idFrom the view id) before the usual focus-loss report.
class WEXEL_API CTMEdit : public CTBEdit {
public:
    CTMEdit();
    ~CTMEdit() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    using CTBEdit::DrawBackground;
    // Fills inside the rounded shape of the view.
    int DrawBackground(HDC hdc, RECT* rect, COLORREF color) override;
    int GetClientRect(RECT* rect) override;
    int Fire(CTView* sender, UINT message, WPARAM wParam, LPARAM lParam) override;

    // The 9 pieces of the hover frame: the fill column (0, 5)-(1, 24), 2 x 2 corners at
    // x = 0, 3, 6, 9 of row 0 and single edge pixels at (0, 3), (2, 3), (4, 3), (6, 3).
    // -1 when the pieces cannot be allocated.
    int SetImage(const wchar_t* path);

protected:
    CxImage* m_pPieces;
};

// An edit box with rounded end caps 11 pixels wide and grey lines along its top and bottom.
class WEXEL_API CTREdit : public CTBEdit {
public:
    CTREdit();
    ~CTREdit() override;
    int Draw(HDC hdc) override;
    int GetClientRect(RECT* rect) override;
    int GetBackgroundRect(RECT* rect) override;
    // Left cap (0, 0)-(11, 23), right cap (12, 0)-(23, 23); -1 when they cannot be allocated.
    int SetImage(const wchar_t* path);
    // Attaches as CTBEdit does, then widens the view over the caps and the lines.
    int SubclassWindow(HWND hwnd);

protected:
    CxImage* m_pCaps;
};

// The search box: a search icon while empty, a clear button while there is text. Each key
// release reaches the host twice: the wrapper's WM_KEYUP (id, 0), then WM_KEYUP (key, id).
class WEXEL_API CTSEdit : public CTBEdit {
public:
    CTSEdit();
    ~CTSEdit() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    using CTBEdit::DrawBackground;
    int DrawBackground(HDC hdc, RECT* rect, COLORREF color) override;
    int GetClientRect(RECT* rect) override;
    int Fire(CTView* sender, UINT message, WPARAM wParam, LPARAM lParam) override;

    // -1 for a NULL path or when the picture cannot be allocated.
    int SetImage(const wchar_t* path);
    int SetImageClear(const wchar_t* normal, const wchar_t* hover);
    // 1 when the point lies on the clear button where it is drawn.
    int IsInClearBtn(POINT& point);

protected:
    CxImage* m_pIcon;
    CxImage* m_pClear;
    CxImage* m_pClearHover;
    int m_bClearHover;
};

// After the edit view: the hover frame pieces.
static_assert(sizeof(void*) != 4 || (sizeof(CTMEdit) == sizeof(CTBEdit) + 4), "CTMEdit layout");
// After the edit view: the end caps.
static_assert(sizeof(void*) != 4 || (sizeof(CTREdit) == sizeof(CTBEdit) + 4), "CTREdit layout");
// After the edit view: search icon, clear picture, clear hover picture, clear-hover flag.
static_assert(sizeof(void*) != 4 || (sizeof(CTSEdit) == sizeof(CTBEdit) + 16), "CTSEdit layout");
