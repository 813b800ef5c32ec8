/*
 * Runs the update window in this process and drives it with posted messages. SetUp swaps the
 * download thread procedure for WaitForCancel, points the release notes at a blank page, creates
 * the window topmost and pumps it. Each test then posts progress, clicks, close, install or
 * failure messages and pumps until WM_QUIT or a timeout, reading the window's answer through a
 * StdoutPipe. TearDown deletes the window and puts DownloadThreadProc back. The last tests cover
 * the prompt window, package-name checks and wide-to-ANSI conversion.
 */
#include <windows.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "DibCanvas.h"
#include "Download.h"
#include "HtmlView.h"
#include "PngFixture.h"
#include "PromptUpdateWnd.h"
#include "RunUpdate.h"
#include "UpdateWindow.h"

// The update window in this process, its download thread replaced by a stand-in that waits
// for the cancel flag, and standard output replaced by a pipe the test reads.
namespace {

// Polls the cancel flag every 5 ms for at most 1000 rounds, about 5 s, so the thread also ends in
// a test that never cancels. The window reaches it as the thread argument.
DWORD WINAPI WaitForCancel(LPVOID argument)
{
    auto* window = static_cast<CUpdateWindow*>(argument);
    for (int i = 0; i < 1000 && !IsUpdateCancelled(window); ++i)
        Sleep(5);
    return 0;
}

// Standard output goes to a pipe for the life of the object.
class StdoutPipe {
public:
    // The old handle is kept so the destructor can restore it. The 64 KiB buffer is there because
    // the window writes on the test's own thread while nothing is reading yet.
    StdoutPipe() : old_(GetStdHandle(STD_OUTPUT_HANDLE))
    {
        CreatePipe(&read_, &write_, nullptr, 1 << 16);
        SetStdHandle(STD_OUTPUT_HANDLE, write_);
    }
    // The old handle is restored before ours is closed, so later writes to standard output never
    // go to a closed handle.
    ~StdoutPipe()
    {
        SetStdHandle(STD_OUTPUT_HANDLE, old_);
        CloseHandle(read_);
        CloseHandle(write_);
    }
    // Takes only bytes already waiting. Because write_ stays open in this object, a plain ReadFile
    // on an empty pipe would wait forever. The loop stops as soon as PeekNamedPipe reports nothing
    // left.
    std::string Read() const
    {
        std::string bytes;
        DWORD available = 0;
        while (PeekNamedPipe(read_, nullptr, 0, nullptr, &available, nullptr) && available) {
            char buffer[256];
            DWORD n = 0;
            if (!ReadFile(read_, buffer, sizeof buffer, &n, nullptr) || n == 0)
                break;
            bytes.append(buffer, n);
        }
        return bytes;
    }

private:
    HANDLE old_;
    HANDLE read_ = nullptr;
    HANDLE write_ = nullptr;
};

// Pumps until WM_QUIT or the time is over; true when WM_QUIT came.
bool PumpUntilQuit(DWORD timeoutMs)
{
    // The unsigned difference GetTickCount() - start stays correct across the tick counter's wrap.
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return true;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Sleeps up to 10 ms but wakes early when any input arrives, so posted messages are
        // handled promptly.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return false;
}

// Dispatches only what is queued now and returns. It takes WM_QUIT like any other message, so it
// is used only where no quit is expected.
void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Integer midpoint, e.g. {10, 20, 74, 45} gives {42, 32}.
POINT Centre(const RECT& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The window as RunUpdate makes it.
struct UpdateWindowTest : ::testing::Test {
    // The thread procedure is swapped before the window exists, so any thread the window starts
    // runs WaitForCancel instead of a real download.
    void SetUp() override
    {
        g_pfnDownloadThreadProc = WaitForCancel;
        // No page of any web host: tests reach nothing beyond this machine.
        g_pszReleaseNotesUrl = L"about:blank";
        window = new CUpdateWindow;
        // The package name is set before Create, as the run does.
        strcpy(window->m_szFileName, "pkg.zip");
        ASSERT_TRUE(window->Create(nullptr, RECT{0, 0, 400, 280}, L"",
                                   WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION | WS_THICKFRAME,
                                   WS_EX_TOOLWINDOW));
        // SWP_NOSIZE and SWP_NOMOVE keep the rectangle Create chose. Only the z-order and
        // visibility change.
        SetWindowPos(*window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
        hwnd = *window;
        // Runs whatever creation left queued, so each test starts from a settled window.
        Pump();
    }
    void TearDown() override
    {
        delete window;
        // Restored so later tests in this binary see the real procedure.
        g_pfnDownloadThreadProc = DownloadThreadProc;
        // A WM_QUIT left in the queue would end the next test's loop.
        PumpUntilQuit(0);
    }
    // Owned by the fixture and deleted in TearDown. hwnd is a copy, so tests can still call
    // IsWindow after the object has destroyed its window.
    CUpdateWindow* window = nullptr;
    HWND hwnd = nullptr;
};

} // namespace

TEST_F(UpdateWindowTest, TopmostCentredWithItsViews)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(400, r.right - r.left);
    EXPECT_EQ(WS_EX_TOPMOST, GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // A tolerance of 1 absorbs the integer halving of odd widths on either side.
    EXPECT_NEAR((work.left + work.right) / 2, (r.left + r.right) / 2, 1);

    EXPECT_STREQ(L"更新以下内容及特征", window->m_title.GetText());
    EXPECT_STREQ(L"正在下载最新版本，已下载", window->m_status.GetText());
    EXPECT_STREQ(L"%0.0", window->m_percent.GetText());
    int low = -1, high = -1;
    window->m_progress.GetRange(low, high);
    EXPECT_EQ(0, low);
    EXPECT_EQ(100, high);
    EXPECT_EQ(140u, window->m_cancel.GetId());
    RECT c;
    GetClientRect(hwnd, &c);
    const RECT* cancel = window->m_cancel.GetRect();
    // The cancel button is anchored to the bottom-right corner of the client area, 80 px from the
    // right and 28 px from the bottom.
    EXPECT_EQ(c.right - 80, cancel->left);
    EXPECT_EQ(c.bottom - 28, cancel->top);

    // The release-notes pane is a child window moved over its place.
    ASSERT_TRUE(window->m_htmlView.IsWindow());
    EXPECT_EQ(hwnd, GetParent(window->m_htmlView));
    RECT pane;
    GetWindowRect(window->m_htmlView, &pane);
    // Treats the RECT as two POINTs to turn screen coordinates into the window's client
    // coordinates. The pane starts at (15, 60), leaves 15 px on each side (width = client width -
    // 30), and is 160 px tall.
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&pane), 2);
    EXPECT_EQ(15, pane.left);
    EXPECT_EQ(60, pane.top);
    EXPECT_EQ(c.right - 30, pane.right - pane.left);
    EXPECT_EQ(160, pane.bottom - pane.top);
}

// Per the cases: 0 to 100 show as given. 101 shows "101%" while the bar clamps at its range top of
// 100. 102 and above switch the status to the error text, clear the percentage and reset the bar
// to 0.
TEST_F(UpdateWindowTest, ProgressTextsAndBarFollowThePercentage)
{
    struct Case {
        int percent;
        const wchar_t* status;
        const wchar_t* text;
        int pos;
    } cases[] = {
        {0, L"正在下载最新版本，已下载", L"0%", 0},
        {40, L"正在下载最新版本，已下载", L"40%", 40},
        {100, L"正在下载最新版本，已下载", L"100%", 100},
        {101, L"正在下载最新版本，已下载", L"101%", 100},
        {102, L"下载出错，请重新下载！", L"", 0},
        {250, L"下载出错，请重新下载！", L"", 0},
    };
    for (const Case& c : cases) {
        // The percentage travels in lParam.
        PostMessageW(hwnd, WM_UPDATE_PROGRESS, 0, c.percent);
        Pump();
        EXPECT_STREQ(c.status, window->m_status.GetText()) << c.percent;
        EXPECT_STREQ(c.text, window->m_percent.GetText()) << c.percent;
        EXPECT_EQ(c.pos, window->m_progress.GetPos()) << c.percent;
    }
}

TEST_F(UpdateWindowTest, PostedClickOnCancelAnswersNoinstallAndEndsTheThread)
{
    // The pipe must exist before the click, so the answer goes into it.
    StdoutPipe out;
    // The button rectangle is in client coordinates, which is what mouse messages carry.
    const POINT at = Centre(*window->m_cancel.GetRect());
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    ASSERT_TRUE(PumpUntilQuit(5000));
    // Ten bytes: the word plus its terminating NUL.
    EXPECT_EQ(std::string("noinstall\0", 10), out.Read());
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(1, window->IsCancelled());
    EXPECT_EQ(0, window->m_bFailed);
    // The stand-in saw the flag and ended within the wait.
    EXPECT_EQ(nullptr, window->m_hThread);
}

TEST_F(UpdateWindowTest, CloseAnswersNoinstall)
{
    StdoutPipe out;
    // Closing takes the same answer path as the cancel button.
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
    ASSERT_TRUE(PumpUntilQuit(5000));
    EXPECT_EQ(std::string("noinstall\0", 10), out.Read());
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(UpdateWindowTest, NoinstallThatCannotBeWrittenKeepsTheWindow)
{
    const HANDLE old = GetStdHandle(STD_OUTPUT_HANDLE);
    // With an invalid handle, writing the answer fails. The window then stays up, and no WM_QUIT
    // arrives within 300 ms.
    SetStdHandle(STD_OUTPUT_HANDLE, INVALID_HANDLE_VALUE);
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(PumpUntilQuit(300));
    SetStdHandle(STD_OUTPUT_HANDLE, old);
    EXPECT_TRUE(IsWindow(hwnd));
    // The cancel flag is set even though the answer could not be written.
    EXPECT_EQ(1, window->IsCancelled());
}

TEST_F(UpdateWindowTest, InstallThatCannotBeAnsweredEndsTheRunWithoutInstalling)
{
    const std::wstring package = kvtest::ProgramDir() + L"unanswered-install.zip";
    ASSERT_TRUE(kvtest::WriteFileBytes(package, "not unpacked"));
    // The path is narrowed one character at a time, so it has to be ASCII.
    window->m_strPackagePath = std::string(package.begin(), package.end());
    window->SetCancelled(); // lets the stand-in end
    const HANDLE old = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, INVALID_HANDLE_VALUE);
    PostMessageW(hwnd, WM_UPDATE_INSTALL, 0, 0);
    // The old handle is restored before any expectation is checked.
    const bool ended = PumpUntilQuit(5000);
    SetStdHandle(STD_OUTPUT_HANDLE, old);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(IsWindow(hwnd));
    // The package is neither unpacked nor deleted.
    EXPECT_EQ("not unpacked", kvtest::ReadFileBytes(package));
    DeleteFileW(package.c_str());
}

TEST_F(UpdateWindowTest, FailureSetsTheFlagAndWritesNothing)
{
    StdoutPipe out;
    window->SetCancelled(); // lets the stand-in end
    PostMessageW(hwnd, WM_UPDATE_FAILED, 0, 0);
    ASSERT_TRUE(PumpUntilQuit(5000));
    // A failure only sets the flag and closes the window. Nothing goes to standard output, not
    // even "noinstall".
    EXPECT_EQ(1, window->m_bFailed);
    EXPECT_EQ("", out.Read());
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(UpdateWindowTest, ScreenshotWithProgress)
{
    PostMessageW(hwnd, WM_UPDATE_PROGRESS, 0, 40);
    Pump();
    // Paints synchronously, children included, before the client area is copied.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT w;
    GetWindowRect(hwnd, &w);
    RECT c;
    GetClientRect(hwnd, &c);
    kvtest::DibCanvas canvas(c.right, c.bottom, 0xFF000000);
    HDC dc = GetDC(hwnd);
    BitBlt(canvas.hdc(), 0, 0, c.right, c.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(hwnd, dc);
    EXPECT_TRUE(canvas.Save((kvtest::ProgramDir() + L"update-window.png").c_str()));

    // The bar's fill reaches 40 percent of the bar and the track shows beyond it.
    const RECT* bar = window->m_progress.GetRect();
    const int y = (bar->top + bar->bottom) / 2;
    // The expected fill edge. For example, with a bar from 20 to 380: 20 + 360 * 40 / 100 = 164.
    // The samples at 159 and 169 must then match fill and track.
    const int filled = bar->left + (bar->right - bar->left) * 40 / 100;
    const uint32_t fill = canvas.Rgb(bar->left + 10, y);
    const uint32_t track = canvas.Rgb(bar->right - 10, y);
    EXPECT_NE(fill, track);
    EXPECT_EQ(fill, canvas.Rgb(filled - 5, y));
    EXPECT_EQ(track, canvas.Rgb(filled + 5, y));
    // The caption band is blue, the body grey, the percentage drawn in dark text.
    const uint32_t band = canvas.Rgb(c.right / 2, 15);
    // Compares the low colour byte with the high one at the middle of the band's row.
    EXPECT_GT(band & 0xFF, (band >> 16) & 0xFF);
    EXPECT_EQ(0xEEEEEEu, canvas.Rgb(5, 240));
    const RECT* percent = window->m_percent.GetRect();
    // More than 5 pixels that differ from the body grey inside the percentage rectangle show that
    // text was drawn there.
    EXPECT_GT(
        canvas.CountOther(percent->left, percent->top, percent->right, percent->bottom, 0xEEEEEE),
        5);
}

TEST(PromptUpdateWnd, CreationGoesOnAtOnce)
{
    // Creating the prompt goes straight on: m_bGo becomes 1, no window is left, and a WM_QUIT is
    // posted.
    CPromptUpdateWnd prompt;
    prompt.Create(nullptr, RECT{0, 0, 300, 150}, L"",
                  WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION | WS_THICKFRAME, WS_EX_TOOLWINDOW);
    EXPECT_EQ(1, prompt.m_bGo);
    EXPECT_FALSE(prompt.IsWindow());
    EXPECT_TRUE(PumpUntilQuit(1000));
}

TEST(PromptUpdateWnd, CloseStopsAndOkGoesOn)
{
    struct Case {
        UINT message;
        WPARAM wParam;
        int go;
    } cases[] = {
        {WM_CLOSE, 0, 0},
        {WM_COMMAND, MAKEWPARAM(2001, 0xF5), 1},
        {WM_COMMAND, MAKEWPARAM(2001, 0), 1},
    };
    // Each case gets a real STATIC popup as m_hWnd, so the handler has a window to destroy.
    // Afterwards the handle is gone and a quit is queued. WM_CLOSE gives go 0. Command 2001 gives
    // go 1 whatever its notification code.
    for (const Case& c : cases) {
        CPromptUpdateWnd prompt;
        prompt.m_hWnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        nullptr, nullptr);
        const HWND hwnd = prompt.m_hWnd;
        LRESULT result = 0;
        EXPECT_TRUE(prompt.ProcessWindowMessage(hwnd, c.message, c.wParam, 0, result));
        EXPECT_EQ(c.go, prompt.m_bGo) << c.message;
        EXPECT_FALSE(IsWindow(hwnd));
        EXPECT_TRUE(PumpUntilQuit(1000));
    }
    // Another command is not the prompt's.
    CPromptUpdateWnd prompt;
    LRESULT result = 0;
    // Command 2002 is not handled, even with no window attached.
    EXPECT_FALSE(prompt.ProcessWindowMessage(nullptr, WM_COMMAND, MAKEWPARAM(2002, 0), 0, result));
}

// PackageFileName returns everything after the last "/", or "" when there is none or the URL is
// null. IsValidPackageName refuses empty, "." and "..", names holding ?, :, |, a backslash or a
// control character, a trailing dot or space, and device names such as NUL or COM1 even with an
// extension. COM10.zip passes.
TEST(UpdateRun, PackageNames)
{
    struct Case {
        const char* url;
        const char* name;
        bool valid;
    } cases[] = {
        {"http://127.0.0.1/dl/KV_5.3.zip", "KV_5.3.zip", true},
        {"http://127.0.0.1/dl/", "", false},
        {"http://127.0.0.1/dl/..", "..", false},
        {"http://127.0.0.1/dl/.", ".", false},
        {"no slash at all", "", false},
        {"http://127.0.0.1/a?b=1", "a?b=1", false},
        {"http://127.0.0.1/a:b", "a:b", false},
        {"http://127.0.0.1/x\\..\\y", "x\\..\\y", false},
        {"http://127.0.0.1/pkg.", "pkg.", false},
        {"http://127.0.0.1/pkg ", "pkg ", false},
        {"http://127.0.0.1/NUL.zip", "NUL.zip", false},
        {"http://127.0.0.1/com1", "com1", false},
        {"http://127.0.0.1/COM10.zip", "COM10.zip", true},
        {"http://127.0.0.1/a|b", "a|b", false},
        {"http://127.0.0.1/\x01", "\x01", false},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.name, PackageFileName(c.url)) << c.url;
        EXPECT_EQ(c.valid, IsValidPackageName(PackageFileName(c.url))) << c.url;
    }
    EXPECT_STREQ("", PackageFileName(nullptr));
    EXPECT_FALSE(IsValidPackageName(nullptr));
}

TEST(UpdateRun, WideToAnsi)
{
    EXPECT_EQ(nullptr, WideToAnsi(nullptr));
    char* ascii = WideToAnsi(L"http://127.0.0.1/a.zip");
    ASSERT_NE(nullptr, ascii);
    EXPECT_STREQ("http://127.0.0.1/a.zip", ascii);
    // The result is allocated with new[], so the caller frees it with delete[].
    delete[] ascii;
    // Code page 936: two bytes a character.
    char* cjk = WideToAnsi(L"更新");
    ASSERT_NE(nullptr, cjk);
    // The byte check runs only when the ANSI code page is 936.
    if (GetACP() == 936) {
        EXPECT_STREQ("\xB8\xFC\xD0\xC2", cjk);
    }
    delete[] cjk;
}
