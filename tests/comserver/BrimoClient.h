#pragma once

#include <windows.h>

#include <ocidl.h>

#include <memory>
#include <string>
#include <vector>

#include "DibCanvas.h"

#include "Brimo_h.h"

// The server as a client outside sees it: its DLL beside the test program, its entry points,
// and a watcher thread that finds the box the calling thread shows and acts on it.
namespace brimotest {

struct BrimoDll {
    HMODULE module = nullptr;
    HRESULT(STDAPICALLTYPE* getClassObject)(REFCLSID, REFIID, LPVOID*) = nullptr;
    HRESULT(STDAPICALLTYPE* canUnloadNow)() = nullptr;
    HRESULT(STDAPICALLTYPE* install)(BOOL, LPCWSTR) = nullptr;
    HRESULT(STDAPICALLTYPE* registerServer)() = nullptr;
    HRESULT(STDAPICALLTYPE* unregisterServer)() = nullptr;

    // Loads Brimo.dll from the test program's folder; false when it or an entry is missing.
    bool Load();
};

// The full path of Brimo.dll beside the test program.
std::wstring BrimoPath();

// What the watcher does once the box is on screen.
enum class BoxAction { kClick, kEscape, kClose, kNothing };

struct BoxWatch {
    DWORD thread = 0; // the thread that shows the box
    BoxAction action = BoxAction::kNothing;
    POINT at = {}; // client point of a click
    // Client points pressed before the action, each press sent, so that whatever a press posts
    // is queued before the action's own messages.
    std::vector<POINT> tries;
    const wchar_t* screenshot = nullptr; // PNG file name in the program's folder
    // Filled by the watcher.
    HWND box = nullptr;
    RECT window = {};
    bool topmost = false;
    HWND owner = nullptr;
    std::wstring caption;
    std::unique_ptr<kvtest::DibCanvas> shot; // the client area, when a screenshot was asked for
};

// Starts the watcher of the box the calling thread shows next: it waits (up to 5 s) for a
// visible dialog of this thread, records it, saves the screenshot if asked and does `action`
// (a click at `at`). Join with JoinWatcher.
HANDLE StartWatcher(BoxWatch* watch, BoxAction action, POINT at = {});
void JoinWatcher(HANDLE watcher);

// Repaints the window, copies its client area into a canvas and saves it as `file` in the
// program's folder.
std::unique_ptr<kvtest::DibCanvas> Screenshot(HWND window, const wchar_t* file);

// The first visible dialog window of a thread, or NULL.
HWND FindBox(DWORD thread);

// Calls a method of IBrimo ("MessageBox" or "ShowBrimo") through IDispatch, its name looked up
// with GetIDsOfNames, with no parent; the Invoke result, and the method's result in *result.
HRESULT InvokeBrimo(IDispatch* dispatch, const wchar_t* method, const wchar_t* text,
                    const wchar_t* caption, ULONG type, VARIANT* result);

// IBrimo::MessageBox through InvokeBrimo; the pressed button in *button (-1000 for none).
HRESULT InvokeMessageBox(IDispatch* dispatch, const wchar_t* text, const wchar_t* caption,
                         ULONG type, LONG* button);

// Pumps this thread's messages for up to `ms`, or until `done()` is true.
template <class F> bool PumpUntil(F done, DWORD ms)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done())
            return true;
        if (GetTickCount() - start > ms)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

} // namespace brimotest
