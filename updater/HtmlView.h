#pragma once

#include <windows.h>

#include <exdisp.h>

#include "AtlWin.h"
#include "SWindow.h"

// The release-notes pane: a skinned child window whose whole client area is an ActiveX host
// window holding the WebBrowser control, kept silent (no script or error dialogs). Without a
// browser the pane stays blank.
class CHtmlView : public CWindowImpl<CHtmlView> {
public:
    CHtmlView();
    ~CHtmlView() override;

    static const wchar_t* GetWndClassName() { return L"KVHtmlView"; }
    static const CMessageMapEntry<CHtmlView> kMessageMap[];
    static const size_t kMessageMapSize;

    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL&);

    // Shows the page in the browser; false without a browser.
    bool Navigate(const wchar_t* url);

    CSWindow m_skin;
    HFONT m_hFont;
    HWND m_hBrowserHost;
    IWebBrowser2* m_pBrowser;
};

// The release-notes page and the manual-download page of the maker's web hosts.
extern const wchar_t kReleaseNotesUrl[];
extern const wchar_t kManualDownloadUrl[];
// The page the update window shows (tests point it at a local page).
extern const wchar_t* g_pszReleaseNotesUrl;
