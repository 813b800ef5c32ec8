#pragma once

#include "SEdit.h"
#include "View.h"

// The password entry view: the protocol of CTBEdit (a real EDIT control only while focused,
// its messages reaching Fire), but the real text stays in the view; with ESTYLE_PASSWORD the
// control only ever holds one password character per stored character. Every edit is applied
// at the control's selection (typing over a selection, Backspace and Delete anywhere, paste,
// cut), so the stored text is always what the row of password characters stands for. The
// stored text is wiped when it is replaced and when the view goes. Reports to the host:
//   WM_VIEW_EDITCLOSED (id, 0), then WM_KILLFOCUS (id, 0) when the focus leaves
//   WM_VIEW_TABKEY (0, 0) for Tab; WM_VIEW_ENTER (id, 0) for Enter (unless ESTYLE_READONLY or
//   ESTYLE_WANTRETURN); WM_KEYDOWN (id, 0) for every other key; WM_CHAR (id, 0) per character
// and the wrapper's WM_KEYUP (id, 0).
class WEXEL_API CTBPasswordEdit : public CTView, public CMsgHandler {
public:
    CTBPasswordEdit();
    ~CTBPasswordEdit() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    int ModifyState(DWORD remove, DWORD add, int redraw) override;
    int GetClientRect(RECT* rect) override;
    virtual int GetBackgroundRect(RECT* rect);
    virtual int GetEditRect(RECT* rect);

    int Fire(CTView* sender, UINT message, WPARAM wParam, LPARAM lParam) override;

    int GetWindowTextW(wchar_t* buffer, int size);
    int GetWindowTextLengthW();
    // -1 for more than 2048 characters; stores at most 2047 and repaints.
    int SetWindowTextW(const wchar_t* text);
    int SetTextColor(COLORREF color);
    int SetInitTextColor(COLORREF color);
    int SetLimitText(UINT limit);
    int IsZhCount(int count);
    void SetTextPos(int x, int y);
    int IsSetSel(int selectAll);
    int SetFocus();
    int SetSel(int start, int end);
    int IsModify();
    int SubclassWindow(HWND hwnd);
    using CTView::SetVisible;
    int SetVisible(int visible);
    int SetReadOnly(int on);
    int SetInitText(const wchar_t* text);
    int GetWindowTextLength2(char* text);

protected:
    HWND Control();
    void ShowWindow();
    void DestroyNative();
    void Post(UINT message, WPARAM wParam, LPARAM lParam);
    // The control's selection, clamped to the stored text.
    void Selection(int& start, int& end);
    // Replaces characters [start, end) of the stored text with `insert`; false (nothing
    // changed) when the result would pass the limits.
    bool Replace(int start, int end, const wchar_t* insert, int count);
    // Shows the stored text in the control with the caret at `caret`.
    void Mirror(int caret);
    void Wipe();

    CSEdit m_edit;
    wchar_t m_szInitText[128];
    COLORREF m_initTextColor;
    wchar_t m_szText[2048];
    wchar_t m_chPassword;
    UINT m_nLimitText;
    COLORREF m_textColor;
    int m_bModify;
    int m_nTextX;
    int m_nTextY;
    int m_bSetSel;
    int m_bZhCount;
};

static_assert(sizeof(void*) != 4 ||
                  (sizeof(CTBPasswordEdit) ==
                   sizeof(CTView) + 4 + sizeof(CSEdit) + 256 + 4 + 4096 + 4 + 4 * 7),
              "CTBPasswordEdit layout");
