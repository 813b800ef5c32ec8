#pragma once

#include "View.h"

// Low style bit of a link: SetText sizes the view to its text.
#define LINK_STYLE_AUTOSIZE 0x1

// How a link opens its address: the signature of ShellExecuteW.
typedef HINSTANCE(WINAPI* HyperlinkOpenProc)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
// Replaces the opener of every link (tests put a recorder there); NULL puts ShellExecuteW back.
// Returns the opener it replaced.
WEXEL_API HyperlinkOpenProc SetHyperlinkOpenProc(HyperlinkOpenProc proc);

// The text link: coloured text, underlined under the mouse. A click goes to its CMsgHandler
// target if it has one, else opens its address through the shell if it has one, else is posted
// to the host window as WM_COMMAND with VN_CLICKED.
class WEXEL_API CTHyperlink : public CTView {
public:
    CTHyperlink();
    ~CTHyperlink() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;

    int SetText(const wchar_t* text);
    const wchar_t* GetText();
    int SetURL(const wchar_t* url);
    // The hover colour first, then the normal one.
    int SetTextColor(COLORREF hover, COLORREF normal);
    int SetDisableTextColor(COLORREF color);
    // The target is not owned and must outlive the link.
    int SetMsgHander(CMsgHandler* handler);
    // Nonzero: leave the cursor alone instead of showing the hand.
    int SetCursor(int keepCursor);
    int SetUnderline(int underline);
    using CTView::SetVisible;
    int SetVisible(int visible);

protected:
    void SetHandCursor();

    wchar_t m_szText[128];
    wchar_t m_szURL[1024];
    COLORREF m_normalColor;
    COLORREF m_hoverColor;
    COLORREF m_disableColor;
    CMsgHandler* m_pHandler;
    int m_bKeepCursor;
    int m_bUnderline;
};

static_assert(sizeof(void*) != 4 || (sizeof(CTHyperlink) == sizeof(CTView) + 2304 + 24),
              "CTHyperlink layout");
