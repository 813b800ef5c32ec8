#pragma once

#include "BaseWindow.h"
#include "MsgHandler.h"

// Wraps one real EDIT control: the skin's text colour and background brushes (given through
// the reflected colour messages), an emulated read-only state that keeps the normal look while
// refusing input, and one event sink that sees every message the steps below do not end; its
// nonzero answer keeps the message from the control. The owner may create and destroy the
// control many times over one object; colours, brushes and sink survive.
class WEXEL_API CSEdit : public CBaseWindow {
public:
    CSEdit();
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    ~CSEdit() override;
    // The read-only flag follows ES_READONLY in `style` at every creation; the control itself
    // is created without ES_READONLY.
    HWND CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x,
                  int y, int cx, int cy, HWND parent, HMENU menu, UINT id) override;
    // Attaches an existing EDIT control, turning its ES_READONLY into the emulated flag.
    int SubclassWindow(HWND hwnd) override;

    int SetMsgHandler(CMsgHandler* handler);
    int SetTextColor(COLORREF color);
    COLORREF GetTextColor();
    int SetBackColor(COLORREF color);
    int SetReadOnlyBackColor(COLORREF color);
    int SetBorderColor(COLORREF color);
    // Still owned by the wrapper.
    HBRUSH GetBrush(int readOnly);
    // Changes the flag only, never the window style.
    int SetReadOnly(int readOnly);
    int GetReadOnly();
    void SetSel(int start, int end, int unused);
    int SetLimitText(UINT limit);
    // The EM_CHARFROMPOS answer: character index in the low word, line in the high word.
    int CharFromPos(POINT& point);

protected:
    CMsgHandler* m_pMsgHandler;
    COLORREF m_borderColor;
    HBRUSH m_hBrush;
    HBRUSH m_hReadOnlyBrush;
    COLORREF m_textColor;
    int m_bReadOnly;
    DWORD m_dwCreateStyle;
};

static_assert(sizeof(void*) != 4 || (sizeof(CSEdit) == sizeof(CBaseWindow) + 28), "CSEdit layout");
