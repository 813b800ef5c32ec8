/*
 * Declares the failure dialog, built from dialog resource 130 through the IDD enum, with its skin,
 * texts, link, icon and two fonts that the destructor deletes.
 */
#pragma once

#include <windows.h>

#include "AtlWin.h"
#include "Hyperlink.h"
#include "Image.h"
#include "SWindow.h"
#include "Static.h"

#define IDD_UPDATE_ERROR 130

// The modal dialog after a failed download: why, and a link to the manual-download page.
class CUpdateErrorDlg : public CAxDialogImpl<CUpdateErrorDlg> {
public:
    // CAxDialogImpl reads IDD to find the dialog template it creates.
    enum { IDD = IDD_UPDATE_ERROR };

    CUpdateErrorDlg();
    ~CUpdateErrorDlg() override;

    static const CMessageMapEntry<CUpdateErrorDlg> kMessageMap[];
    static const size_t kMessageMapSize;

    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnLink(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL&);

    CSWindow m_skin;
    CTStatic m_reason;
    CTStatic m_hint;
    CTHyperlink m_link;
    CTImage m_icon;
    HFONT m_hFont;
    HFONT m_hBoldFont;
};
