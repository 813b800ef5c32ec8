#pragma once

#include <windows.h>

#include <string>

#include "AtlWin.h"
#include "Button.h"
#include "HtmlView.h"
#include "Image.h"
#include "ProgressCtrl.h"
#include "SWindow.h"
#include "Static.h"
#include "UpdateSkin.h"

// The update window: release notes, the download's progress and a cancel button. Its creation
// handler starts the download thread; the thread reports through the three private messages
// and reads the cancel flag under the window's lock. Every handler that ends the window answers
// the starter first ("noinstall", or "install" in the install step) and ends the message loop.
class CUpdateWindow : public CWindowImpl<CUpdateWindow> {
public:
    CUpdateWindow();
    // Waits for the download thread if it still runs: it works on this object.
    ~CUpdateWindow() override;

    static const wchar_t* GetWndClassName() { return L"KVUpdateWindow"; }
    static const CMessageMapEntry<CUpdateWindow> kMessageMap[];
    static const size_t kMessageMapSize;

    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnClose(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnCancel(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnProgress(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnFailed(UINT, WPARAM, LPARAM, BOOL&);
    // The install step: answers "install", waits for the client to end, unpacks the package
    // over the program folder and starts the client again.
    LRESULT OnInstall(UINT, WPARAM, LPARAM, BOOL&);

    void SetCancelled();
    int IsCancelled();

    CSWindow m_skin;
    HFONT m_hFont;
    HFONT m_hBoldFont;
    CTImage m_separator;
    CTStatic m_title;
    CTStatic m_status;
    CTStatic m_percent;
    CTProgressCtrl m_progress;
    HANDLE m_hThread;
    CHtmlView m_htmlView;
    int m_bCancel;
    int m_bFailed;
    CRITICAL_SECTION m_lock;
    char m_szHost[260];
    char m_szFileName[260];
    char m_szUrl[260];
    unsigned int m_nFileSize;
    unsigned int m_nWritten;
    int m_nRetry;
    CTButton m_cancel;
    std::string m_strPackagePath;

private:
    // Close and Cancel: cancel, answer "noinstall" and end the window after waiting up to
    // waitMs for the thread. Nothing more when the answer cannot be written.
    void CloseWithAnswer(DWORD waitMs);
    // Waits up to waitMs for the download thread and closes its handle if it has ended.
    void WaitForThread(DWORD waitMs);
    // Closes the release-notes pane, destroys the window and ends the message loop.
    void EndWindow();
};

// The update window of this process (the download callback reaches it through this).
extern CUpdateWindow* g_pUpdateWindow;

// The starter's answers: "install" and "noinstall", each with its NUL. True when every byte
// was written to standard output.
bool WriteUpdateAnswer(const char* answer);
