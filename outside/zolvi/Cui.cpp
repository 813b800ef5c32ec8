/*
 * Builds the main window of the user interface. InitializeApp registers the window class.
 * CreateUIWindow then creates the window, subclasses it with a skin that carries the captioned
 * title bar, and shows it. MainProc paints through one shared off-screen buffer using the skin in
 * g_skin, and posts WM_QUIT on destroy. Environment variables select test behaviour and name a
 * trace file that each step appends to.
 */
#include "Cui.h"

#include <cstdio>
#include <cstring>

#include "CaptionBar.h"
#include "FileUtil.h"
#include "MiniDumpFileInfo.h"
#include "PaintBuffer.h"
#include "SWindow.h"

namespace {

const wchar_t kMainClass[] = L"ZolviMainWindow";
const wchar_t kProductName[] = L"KV 即时通讯";
CSWindow* g_skin = nullptr; // the skin of the one main window
CPaintBuffer g_buffer;

// The test switch; empty in normal use.
const char* TestMode()
{
    // Read once per process. An unset variable leaves the zeroed buffer empty. A value of 31 or
    // more characters also counts as no mode.
    static char mode[32];
    static bool read = false;
    if (!read) {
        read = true;
        if (!GetEnvironmentVariableA("KV_ZOLVI_TEST", mode, sizeof mode) ||
            std::strlen(mode) >= sizeof mode - 1)
            mode[0] = '\0';
    }
    return mode;
}

bool Mode(const char* name)
{
    return std::strcmp(TestMode(), name) == 0;
}

void Trace(const char* call)
{
    wchar_t path[MAX_PATH];
    // Read on every call, and the file is opened, appended and closed each time; a path of
    // MAX_PATH characters or more disables tracing.
    DWORD n = GetEnvironmentVariableW(L"KV_ZOLVI_TRACE", path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return;
    if (FILE* f = _wfopen(path, L"ab")) {
        std::fprintf(f, "%s\n", call);
        std::fclose(f);
    }
}

// Used only by the "crash" test mode: a write through a null pointer on its own thread, so the
// crash handler runs while the window is up.
DWORD WINAPI CrashingWorker(void*)
{
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return 0;
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT:
        // Drawn off screen by its skin, only what the update region touches.
        g_buffer.Paint(hwnd, g_skin, true);
        return 0;
    case WM_DESTROY:
        // The buffer is released before WM_QUIT is posted, while the window still exists.
        g_buffer.Release();
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

} // namespace

Cui::Cui() : m_mainWindow(nullptr), m_skin(nullptr)
{
    Trace("Cui");
}

Cui::~Cui()
{
    Trace("~Cui");
    // Deleting the skin destroys a window that still exists.
    delete static_cast<CSWindow*>(m_skin);
    g_skin = nullptr;
    // The window may already be gone, for example after the user closed it.
    if (IsWindow(m_mainWindow))
        DestroyWindow(m_mainWindow);
}

int Cui::InitializeApp()
{
    Trace("InitializeApp");
    if (Mode("fail-init"))
        return 0;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = MainProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    wc.lpszClassName = kMainClass;
    RegisterClassExW(&wc);
    return 1;
}

HWND Cui::CreateUIWindow()
{
    Trace("CreateUIWindow");
    if (Mode("no-window"))
        return nullptr;
    m_mainWindow = CreateWindowExW(
        0, kMainClass, kProductName, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
        CW_USEDEFAULT, 280, 600, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!m_mainWindow)
        return nullptr;
    CSWindow* skin = new CSWindow;
    // Subclassed right after creation, so the skin sees the window's messages before it is shown.
    skin->SubclassWindow(m_mainWindow);
    wchar_t caption[MAX_PATH] = {};
    GetModulePath(caption, MAX_PATH);
    // The 22-character suffix is appended to GetModulePath's result only when it fits with margin;
    // otherwise the image path is left as returned.
    if (wcslen(caption) + 24 < MAX_PATH)
        wcscat(caption, L"skin\\main2\\caption.png");
    CCaptionBar* bar = skin->GetCaptionBar();
    bar->SetImage(caption);
    bar->SetTextColor(RGB(0x33, 0x33, 0x33));
    bar->SetText(kProductName);
    // Set before ShowWindow and UpdateWindow, because the first WM_PAINT that UpdateWindow sends
    // already paints through g_skin.
    m_skin = g_skin = skin;
    ShowWindow(m_mainWindow, SW_SHOW);
    UpdateWindow(m_mainWindow);
    if (Mode("quit")) {
        PostQuitMessage(0);
    } else if (Mode("crash")) {
        // The dump info is set before the worker starts, so the dump taken for its fault carries 7
        // and "abc"; the thread handle is closed at once and the thread keeps running.
        CMiniDumpFileInfo::Instance().SetMiniDumpFileInfo(7, "abc");
        CloseHandle(CreateThread(nullptr, 0, CrashingWorker, nullptr, 0, nullptr));
    }
    return m_mainWindow;
}
