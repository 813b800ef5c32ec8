#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingWindow.h"
#include "SWindow.h"
#include "ViewHost.h"

namespace edittest {

// What the edit views report to their host window, besides the private messages.
inline bool EditReports(UINT msg)
{
    return kvtest::RecordingWindow::DefaultFilter(msg) || msg == WM_KILLFOCUS ||
           msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_CHAR || msg == WM_LBUTTONDOWN ||
           msg == WM_RBUTTONUP;
}

// Recorded messages compared with a table, message by message.
inline ::testing::AssertionResult MatchPosted(const std::vector<kvtest::Msg>& got,
                                              const std::vector<kvtest::Expect>& expected)
{
    auto failure = [&]() {
        auto r = ::testing::AssertionFailure();
        r << "posted:";
        for (const kvtest::Msg& m : got)
            r << "\n  " << kvtest::RecordingWindow::Describe(m);
        return r;
    };
    if (got.size() != expected.size())
        return failure() << "\nexpected " << expected.size() << " messages";
    size_t i = 0;
    for (const kvtest::Expect& e : expected) {
        const kvtest::Msg& m = got[i++];
        if (m.msg != e.msg || (e.how == kvtest::Expect::Posted && !m.posted) ||
            (e.how == kvtest::Expect::Sent && m.posted) ||
            (e.wParam != static_cast<WPARAM>(kvtest::Expect::kAny) && m.wParam != e.wParam) ||
            (e.lParam != kvtest::Expect::kAny && m.lParam != e.lParam))
            return failure() << "\nmismatch at " << (i - 1);
    }
    return ::testing::AssertionSuccess();
}

// A hidden host window with a root container (ViewHost) whose posted messages are recorded
// here, whatever they are. Keys are typed into the focused native control the way a person's
// typing arrives: WM_KEYDOWN (translated into WM_CHAR by the message loop), then WM_KEYUP; text
// arrives as WM_CHAR, as an input method delivers it.
struct EditHost : viewtest::ViewHost {
    std::vector<kvtest::Msg> posted;

    // Dispatches the thread's queue, keeping what was posted to the host.
    void Pump()
    {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            // The reports posted to the host are not keystrokes: only what is typed into a
            // control is translated into characters.
            if (m.hwnd == host.hwnd()) {
                if (EditReports(m.message))
                    posted.push_back({m.message, m.wParam, m.lParam, true});
            } else {
                TranslateMessage(&m);
            }
            DispatchMessageW(&m);
        }
    }
    void Clear()
    {
        Pump();
        posted.clear();
    }
    // Presses and releases a key in the focused window.
    void Key(UINT vk)
    {
        HWND target = GetFocus();
        PostMessageW(target, WM_KEYDOWN, vk, 1);
        Pump();
        if (IsWindow(target))
            PostMessageW(target, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001));
        Pump();
    }
    void Type(const std::wstring& text)
    {
        for (wchar_t ch : text) {
            PostMessageW(GetFocus(), WM_CHAR, ch, 1);
            Pump();
        }
    }
    // The recorded posted messages compared with a table, then forgotten.
    ::testing::AssertionResult PostedMatch(const std::vector<kvtest::Expect>& expected)
    {
        Pump();
        std::vector<kvtest::Msg> got;
        got.swap(posted);
        return MatchPosted(got, expected);
    }
};

// The clipboard is shared by every program on the display: tests that use it take turns.
struct ClipboardTurn {
    ClipboardTurn() : mutex(CreateMutexW(nullptr, FALSE, L"Local\\kvtest-clipboard"))
    {
        if (mutex)
            WaitForSingleObject(mutex, 100000);
    }
    ~ClipboardTurn()
    {
        if (mutex) {
            ReleaseMutex(mutex);
            CloseHandle(mutex);
        }
    }
    ClipboardTurn(const ClipboardTurn&) = delete;
    ClipboardTurn& operator=(const ClipboardTurn&) = delete;
    HANDLE mutex;
};

// The display's clipboard bridge may hold the clipboard for a moment after it changes.
inline bool OpenClipboardSoon(HWND owner)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (OpenClipboard(owner))
            return true;
        Sleep(5);
    }
    return false;
}

inline void PutClipboardText(HWND owner, const std::wstring& text)
{
    ASSERT_TRUE(OpenClipboardSoon(owner));
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(GlobalLock(block), text.c_str(), bytes);
    GlobalUnlock(block);
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
}

inline std::wstring ClipboardUnicode()
{
    std::wstring out;
    if (!OpenClipboardSoon(nullptr))
        return L"<closed>";
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        out = static_cast<const wchar_t*>(GlobalLock(h));
        GlobalUnlock(h);
    }
    CloseClipboard();
    return out;
}

inline std::string ClipboardAnsi()
{
    std::string out;
    if (!OpenClipboardSoon(nullptr))
        return "<closed>";
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        out = static_cast<const char*>(GlobalLock(h));
        GlobalUnlock(h);
    }
    CloseClipboard();
    return out;
}

// The selection of an EDIT control.
inline std::pair<DWORD, DWORD> Selection(HWND control)
{
    DWORD start = 0, end = 0;
    SendMessageW(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

// A skinned window for the screenshots, hidden so that no other program on the display takes
// its focus: its caption, a light background and the skin's 13-pixel font.
struct SkinnedShot {
    explicit SkinnedShot(const wchar_t* title, RECT rect)
        : host(kvtest::RecordingWindow::DefaultFilter, WS_OVERLAPPEDWINDOW, rect)
    {
        skin.SubclassWindow(host.hwnd());
        host.Pump();
        skin.GetCaptionBar()->SetImage((dir + L"caption.png").c_str());
        skin.GetCaptionBar()->SetText(title);
        skin.SetBackColor(RGB(0xF4, 0xF6, 0xF9));
        LOGFONTW lf = {};
        lf.lfHeight = -13;
        lstrcpynW(lf.lfFaceName, L"宋体", LF_FACESIZE);
        font = CreateFontIndirectW(&lf);
        skin.GetContainer()->SetFont(font);
    }
    ~SkinnedShot()
    {
        skin.GetContainer()->RemoveAllChildItem();
        DeleteObject(font);
    }
    SkinnedShot(const SkinnedShot&) = delete;
    SkinnedShot& operator=(const SkinnedShot&) = delete;

    CTContainer* root() { return skin.GetContainer(); }
    std::wstring Skin(const wchar_t* name) const { return dir + name; }
    RECT Client() const
    {
        RECT c;
        GetClientRect(host.hwnd(), &c);
        return c;
    }
    // Where a child or popup window stands in the client area.
    RECT Place(HWND window) const
    {
        RECT at;
        GetWindowRect(window, &at);
        MapWindowPoints(nullptr, host.hwnd(), reinterpret_cast<POINT*>(&at), 2);
        return at;
    }

    const std::wstring dir = kvtest::ProgramDir() + L"skin\\main2\\";
    kvtest::RecordingWindow host;
    CSWindow skin;
    HFONT font = nullptr;
};

inline std::wstring WindowText(HWND hwnd)
{
    wchar_t buffer[4096] = {};
    GetWindowTextW(hwnd, buffer, 4096);
    return buffer;
}

} // namespace edittest
