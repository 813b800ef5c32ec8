/*
 * Runs the update window. The creation handler builds the controls and starts the download thread
 * on this object. The thread's three private messages drive the progress display, failure and
 * install. Close and Cancel set the shared cancel flag, answer the starter and then wait for the
 * thread. The constructor publishes the object through g_pUpdateWindow, and the destructor
 * withdraws it after joining any thread still running.
 */
#include "UpdateWindow.h"

#include <cwchar>

#include "Download.h"

CUpdateWindow* g_pUpdateWindow = nullptr;

namespace {
const UINT kCancelId = 140;
} // namespace

// The WM_COMMAND row is tied to id 140, which is the id OnCreate gives the cancel button.
const CMessageMapEntry<CUpdateWindow> CUpdateWindow::kMessageMap[] = {
    {WM_CREATE, 0, &CUpdateWindow::OnCreate},
    {WM_SIZE, 0, &CUpdateWindow::OnSize},
    {WM_PAINT, 0, &CUpdateWindow::OnPaint},
    {WM_CLOSE, 0, &CUpdateWindow::OnClose},
    {WM_COMMAND, kCancelId, &CUpdateWindow::OnCancel},
    {WM_UPDATE_PROGRESS, 0, &CUpdateWindow::OnProgress},
    {WM_UPDATE_FAILED, 0, &CUpdateWindow::OnFailed},
    {WM_UPDATE_INSTALL, 0, &CUpdateWindow::OnInstall},
};
const size_t CUpdateWindow::kMessageMapSize = std::size(kMessageMap);

bool WriteUpdateAnswer(const char* answer)
{
    // The count includes the terminating NUL, so "noinstall" writes 10 bytes. A short write counts
    // as a failure.
    const DWORD size = static_cast<DWORD>(strlen(answer) + 1);
    DWORD written = 0;
    return WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), answer, size, &written, nullptr) &&
           written == size;
}

CUpdateWindow::CUpdateWindow()
    : m_hFont(nullptr), m_hBoldFont(nullptr), m_hThread(nullptr), m_bCancel(0),
      m_bFailed(0), m_szHost{}, m_szFileName{}, m_szUrl{}, m_nFileSize(0), m_nWritten(0),
      m_nRetry(0)
{
    // The lock must exist before OnCreate starts the thread that reads the cancel flag through it.
    InitializeCriticalSection(&m_lock);
    g_pUpdateWindow = this;
}

CUpdateWindow::~CUpdateWindow()
{
    if (m_hThread) {
        // The flag is set before the unbounded wait so the thread can see it and stop.
        SetCancelled();
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
    }
    // Cleared only while it still names this object, so a pointer to another window is left alone.
    if (g_pUpdateWindow == this)
        g_pUpdateWindow = nullptr;
    DeleteCriticalSection(&m_lock);
    DeleteUpdateFonts(m_hFont, m_hBoldFont);
}

void CUpdateWindow::SetCancelled()
{
    EnterCriticalSection(&m_lock);
    m_bCancel = 1;
    LeaveCriticalSection(&m_lock);
}

int CUpdateWindow::IsCancelled()
{
    EnterCriticalSection(&m_lock);
    const int cancelled = m_bCancel;
    LeaveCriticalSection(&m_lock);
    return cancelled;
}

LRESULT CUpdateWindow::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    SetUpUpdateSkin(m_skin, m_hWnd, m_hFont, m_hBoldFont, L"header1.png", true, 30, L"Korvel更新");
    RECT client;
    GetClientRect(&client);
    CTContainer* root = m_skin.GetContainer();
    wchar_t path[MAX_PATH];

    CreateUpdateSeparator(m_separator, root, client.right);
    struct Label {
        CTStatic& view;
        int x, y, cx, cy;
        const wchar_t* text;
    } labels[] = {
        {m_title, 15, 35, 150, 20, L"更新以下内容及特征"},
        {m_status, 15, 255, 145, 20, L"正在下载最新版本，已下载"},
        {m_percent, 160, 255, 60, 20, L"%0.0"},
    };
    // Each label becomes a child of the root container, with the normal font and black text.
    for (Label& label : labels) {
        label.view.Create(root, 0xC0000000, 0, label.x, label.y, label.cx, label.cy, 0);
        label.view.SetText(label.text);
        label.view.SetFont(m_hFont);
        label.view.SetTextColor(0);
    }

    const RECT pane = {10, 55, client.right - 20, 180};
    m_htmlView.Create(m_hWnd, pane, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    m_htmlView.Navigate(g_pszReleaseNotesUrl);

    m_progress.Create(root, 0xF4000000, 0, 15, 230, client.right - 40, 20,
                      LOWORD(reinterpret_cast<UINT_PTR>(this)));
    m_progress.SetRadius(2);
    if (UpdatePicturePath(path, L"pg.png"))
        m_progress.SetImage(path);
    m_progress.SetRange(0, 100);
    m_progress.SetStep(10);
    m_progress.Repaint();

    // The button sits 80 px from the right edge and 28 px from the bottom: in a 500 by 320 client
    // it starts at (420, 292).
    m_cancel.Create(root, 0xD4000000, 0, client.right - 80, client.bottom - 28, 64, 25, kCancelId);
    if (UpdatePicturePath(path, L"btn_default.png"))
        m_cancel.SetImage(path);
    m_cancel.SetText(L"取消");
    m_cancel.SetFont(m_hFont);
    m_cancel.SetTextColor(0);

    // The thread starts last, once every control its messages update already exists.
    m_hThread = CreateThread(nullptr, 0, g_pfnDownloadThreadProc, this, 0, nullptr);
    return 0;
}

LRESULT CUpdateWindow::OnSize(UINT, WPARAM, LPARAM, BOOL&)
{
    // Sizes that arrive before the pane exists are skipped. After that the pane sits at (15, 60),
    // 30 px narrower than the client and 160 px high.
    if (m_htmlView.IsWindow()) {
        RECT client;
        GetClientRect(&client);
        ::MoveWindow(m_htmlView, 15, 60, client.right - 30, 160, TRUE);
    }
    return 0;
}

LRESULT CUpdateWindow::OnPaint(UINT, WPARAM, LPARAM, BOOL&)
{
    PaintUpdateSkin(m_hWnd, &m_skin, false);
    return 0;
}

LRESULT CUpdateWindow::OnClose(UINT, WPARAM, LPARAM, BOOL&)
{
    CloseWithAnswer(2000);
    return 0;
}

LRESULT CUpdateWindow::OnCancel(UINT, WPARAM, LPARAM, BOOL&)
{
    CloseWithAnswer(1000);
    return 0;
}

void CUpdateWindow::CloseWithAnswer(DWORD waitMs)
{
    // The flag is set first, so the thread is told to stop even when the answer cannot be written
    // and the window stays open.
    SetCancelled();
    if (!WriteUpdateAnswer("noinstall"))
        return;
    WaitForThread(waitMs);
    EndWindow();
}

void CUpdateWindow::WaitForThread(DWORD waitMs)
{
    // A thread still running after the wait keeps its handle: the destructor joins it before
    // the members it works on go away.
    if (m_hThread && WaitForSingleObject(m_hThread, waitMs) == WAIT_OBJECT_0) {
        CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
}

void CUpdateWindow::EndWindow()
{
    if (m_htmlView.IsWindow())
        SendMessageW(m_htmlView, WM_CLOSE, 0, 0);
    // The pane is closed while its parent still exists; PostQuitMessage then ends the loop that
    // runs this window.
    DestroyWindow();
    PostQuitMessage(0);
}

LRESULT CUpdateWindow::OnProgress(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    const int percent = static_cast<int>(lParam);
    // Values up to 101 are progress, clamped to the top of the range. For example, 45 shows "45%"
    // at position 45, and 101 shows "101%" at position 100. Values from 102 up are a download
    // error: the status text changes, the percentage is cleared and the bar goes back to 0.
    if (percent <= 101) {
        wchar_t text[16];
        wsprintfW(text, L"%d%%", percent);
        m_percent.SetText(text);
        m_percent.Repaint();
        int low = 0, high = 0;
        m_progress.GetRange(low, high);
        m_progress.SetPos(percent > high ? high : percent);
    }
    if (percent >= 102) {
        m_status.SetText(L"下载出错，请重新下载！");
        m_status.Repaint();
        m_percent.SetText(L"");
        m_percent.Repaint();
        m_progress.SetPos(0);
    }
    m_progress.Repaint();
    return 0;
}

LRESULT CUpdateWindow::OnFailed(UINT, WPARAM, LPARAM, BOOL&)
{
    // The flag is set before waiting up to 5 s for the thread. A thread that outlasts the wait
    // keeps its handle for the destructor to join.
    m_bFailed = 1;
    WaitForThread(5000);
    DestroyWindow();
    PostQuitMessage(0);
    return 0;
}
