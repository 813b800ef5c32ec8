#pragma once

#include <windows.h>

#include "AtlWin.h"
#include "Button.h"
#include "Image.h"
#include "SWindow.h"
#include "Static.h"

// The prompt before the update. Its creation handler sets the go flag, destroys the window and
// ends its message loop at once, so it is never seen and the update always goes on; closing it
// otherwise ends the loop without the flag.
class CPromptUpdateWnd : public CWindowImpl<CPromptUpdateWnd> {
public:
    CPromptUpdateWnd();
    ~CPromptUpdateWnd() override;

    static const wchar_t* GetWndClassName() { return L"KVPromptUpdateWnd"; }
    static const CMessageMapEntry<CPromptUpdateWnd> kMessageMap[];
    static const size_t kMessageMapSize;

    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnOk(UINT, WPARAM, LPARAM, BOOL&);

    CSWindow m_skin;
    HFONT m_hFont;
    HFONT m_hBoldFont;
    CTImage m_separator;
    CTImage m_icon;
    CTStatic m_text;
    CTStatic m_hint;
    CTButton m_ok;
    int m_bGo;

private:
    // Sets the go flag, destroys the window and ends the loop.
    void Go();
};
