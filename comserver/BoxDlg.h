#pragma once

#include <windows.h>

#include "AtlWin.h"
#include "Button.h"
#include "Image.h"
#include "PaintBuffer.h"
#include "SWindow.h"
#include "Static.h"
#include "resource.h"

// The modal box of IBrimo::MessageBox: 350 x 160, topmost, the error icon, the centred text and
// the buttons of its type (none for any type but MB_OK, MB_OKCANCEL and MB_YESNO); ends with the
// pressed button's id (2 for Esc and close).
class CBoxDlg : public CAxDialogImpl<CBoxDlg> {
public:
    enum { IDD = IDD_BOXDLG };

    // The parent is not kept; the texts are copied (see Copied).
    CBoxDlg(HWND parent, BSTR text, BSTR caption, UINT type);
    ~CBoxDlg() override;

    // False when a text could not be copied.
    bool Copied() const { return m_bCopied; }

    static const CMessageMapEntry<CBoxDlg> kMessageMap[];
    static const size_t kMessageMapSize;

    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnButton(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);

    CSWindow m_skin;
    HFONT m_hFont;
    CTImage m_icon;
    CTStatic m_text;
    CTButton m_first;
    CTButton m_second;
    BSTR m_bstrText;
    BSTR m_bstrCaption;
    UINT m_uType;

private:
    // The off-screen picture WM_PAINT draws the skin into (the transparent background mode is
    // the skin's own).
    CPaintBuffer m_paint;
    bool m_bCopied;
};
