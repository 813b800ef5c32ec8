/*
 * Runs the updater from its command line. It converts the address to ANSI and takes its last path
 * segment as the package name. It pumps the prompt's loop, and on go it fills a CUpdateWindow with
 * host, address and name and pumps that window's loop until it ends. A window that cannot be
 * created, or a failed flag after the loop, brings the error dialog and a crash record. winsock2.h
 * comes first because it must precede windows.h.
 */
#include <winsock2.h>

#include "RunUpdate.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>

#include "CrashMarker.h"
#include "PromptUpdateWnd.h"
#include "SystemInfo.h"
#include "UpdateErrorDlg.h"
#include "UpdateWindow.h"

namespace {

const DWORD kWindowStyle = WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION | WS_THICKFRAME;

// Creates a tool window and raises it above non-topmost windows, showing it in the same call; on a
// failed creation nothing is shown and false is returned.
template <class Window> bool CreateTopmost(Window& window, const RECT& rect)
{
    if (!window.Create(nullptr, rect, L"", kWindowStyle, WS_EX_TOOLWINDOW))
        return false;
    ::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
    return true;
}

// GetMessageW returns 0 for WM_QUIT and -1 on error, and both end the loop.
void PumpUntilQuit()
{
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The kind-3 record: version name, time and "自动更新失败" in code page 936.
void AppendUpdateFailedRecord()
{
    wchar_t osName[100] = {};
    GetSystemOSInfo(osName, 100);
    sCrashMarkerInfo record;
    InitCrashMarker(&record, CRASH_MARKER_KIND_UPDATE, osName);
    const char failed[] = "\xD7\xD4\xB6\xAF\xB8\xFC\xD0\xC2\xCA\xA7\xB0\xDC"; // 自动更新失败
    static_assert(sizeof failed - 1 == 12);
    memcpy(record.description, failed, sizeof failed - 1);
    AppendCrashMarker(&record);
}

} // namespace

char* WideToAnsi(const wchar_t* text)
{
    if (!text)
        return nullptr;
    // The first call only measures; with length -1 the size counts the terminator, and one spare
    // byte is added on top.
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return nullptr;
    char* ansi = new (std::nothrow) char[static_cast<size_t>(size) + 1];
    if (!ansi)
        return nullptr;
    if (WideCharToMultiByte(CP_ACP, 0, text, -1, ansi, size, nullptr, nullptr) <= 0) {
        delete[] ansi;
        return nullptr;
    }
    ansi[size] = '\0';
    return ansi;
}

const char* PackageFileName(const char* url)
{
    // For example, an address ending in /pkg/update.zip gives update.zip; one ending in a slash
    // gives an empty name.
    const char* slash = url ? strrchr(url, '/') : nullptr;
    return slash ? slash + 1 : "";
}

int RunUpdate(const wchar_t* commandLine)
{
    LoadLibraryW(L"RICHED32.DLL");
    char host[260] = {};
    // url owns the new[] array and frees it with delete[]; fileName points into it, so it is valid
    // only while url lives.
    std::unique_ptr<char[]> url(WideToAnsi(commandLine));
    const char* fileName = PackageFileName(url.get());

    CPromptUpdateWnd* prompt = new CPromptUpdateWnd;
    CreateTopmost(*prompt, RECT{0, 0, 300, 150});
    PumpUntilQuit();

    // Read after the loop, when the prompt window is gone but the object still lives.
    if (prompt->m_bGo) {
        CUpdateWindow* window = new CUpdateWindow;
        memcpy(window->m_szHost, host, sizeof host);
        // An address that does not fit is not cut: without it and its file name the download
        // fails at once.
        if (url && strlen(url.get()) < sizeof window->m_szUrl) {
            strcpy(window->m_szUrl, url.get());
            // The name is cut to the buffer size less one byte.
            const size_t length = std::min(strlen(fileName), sizeof window->m_szFileName - 1);
            memcpy(window->m_szFileName, fileName, length);
        }
        if (CreateTopmost(*window, RECT{0, 0, 400, 280}))
            PumpUntilQuit();
        else
            window->m_bFailed = 1;

        // Checked after the loop as well, so a failure recorded while the window ran also brings
        // the dialog.
        if (window->m_bFailed) {
            CUpdateErrorDlg dialog;
            dialog.DoModal(GetActiveWindow());
            AppendUpdateFailedRecord();
        }
        delete window;
    }

    WSACleanup();
    delete prompt;
    return 0;
}
