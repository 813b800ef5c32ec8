#pragma once

#include <windows.h>

#include <ocidl.h>

#include "AtlWin.h"
#include "Button.h"
#include "PaintBuffer.h"
#include "SWindow.h"
#include "Static.h"
#include "resource.h"

// The modeless box of IBrimo::ShowBrimo: the text and one OK button. It lives on the heap
// until its window is gone, then deletes itself; while it lives it holds a module lock, so
// the DLL that holds its code stays loaded.
class CMessageBoxDlg : public CAxDialogImpl<CMessageBoxDlg> {
public:
    enum { IDD = IDD_MESSAGEBOXDLG };

    // Keeps copies of the two texts only (see Copied).
    CMessageBoxDlg(HWND parent, BSTR text, BSTR caption, UINT type, OLE_HANDLE* window);
    ~CMessageBoxDlg() override;

    bool Copied() const { return m_bCopied; }

    static const CMessageMapEntry<CMessageBoxDlg> kMessageMap[];
    static const size_t kMessageMapSize;

    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnOk(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCancel(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    void OnFinalMessage(HWND) override;

    CSWindow m_skin;
    HFONT m_hFont;
    CTStatic m_text;
    CTButton m_ok;
    CTButton m_unused; // never created
    BSTR m_bstrText;
    BSTR m_bstrCaption;

    // Set by the creator while the window is made: becomes true when the box deletes itself.
    bool* m_pGone;

private:
    CPaintBuffer m_paint;
    bool m_bCopied;
};
