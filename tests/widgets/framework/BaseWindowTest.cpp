/*
 * Tests CBaseWindow, which binds a C++ object to a window in one of two ways: CreateEx makes a new
 * window, and SubclassWindow takes over an existing one. Either way the window's procedure becomes
 * SharedWindowProc, which passes messages to the object's WindowProc. ProbeWindow records each
 * message and handle and answers one chosen message, so tests can check when binding happens,
 * which previous procedure was saved and what reaches it. MakePlainWindow and PlainProc give an
 * ordinary window that logs through the global g_plainLog, which tests set before use and clear
 * after. Other tests cover destruction, threads, failed creation and the thin wrappers over window
 * calls.
 */
#include <windows.h>

#include <cstring>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "BaseWindow.h"
#include "RecordingWindow.h"

namespace {

// Records what reaches WindowProc; answers a chosen message with a chosen result.
class ProbeWindow : public CBaseWindow {
public:
    // Records the message and handle, then returns answer only for answerMsg. Every other message
    // gets 0, which the framework treats as not handled and passes on to the previous procedure.
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM, LPARAM) override
    {
        seen.push_back(message);
        seenHwnd = hwnd;
        return message == answerMsg ? answer : 0;
    }
    // Expose the base-class members so tests can check what binding stored.
    WNDPROC Previous() const { return m_pfnPrevWndProc; }
    HWND Handle() const { return m_hWnd; }

    std::vector<UINT> seen;
    HWND seenHwnd = nullptr;
    // With answerMsg 0 only WM_NULL would get answer, and answer is 0 too, so by default every
    // message returns 0.
    UINT answerMsg = 0;
    LRESULT answer = 0;
};

// Linear search: true when msg appears anywhere in seen, whatever its position or count.
bool Saw(const std::vector<UINT>& seen, UINT msg)
{
    for (UINT m : seen)
        if (m == msg)
            return true;
    return false;
}

// CreateEx registers this class when it does not exist yet. Tests that call CreateWindowExW with
// it depend on it already being registered.
const wchar_t kClass[] = L"KvTestFrameworkWnd";

// Reads the procedure currently installed on the window, which shows whether subclassing is in
// place or undone.
WNDPROC ProcOf(HWND hwnd)
{
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
}

TEST(BaseWindow, CreateExBindsBeforeTheFirstMessage)
{
    ProbeWindow window;
    HWND hwnd = window.CreateEx(0, kClass, L"probe", WS_OVERLAPPEDWINDOW, 10, 20, 200, 100, nullptr,
                                nullptr, 4321);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(window.Handle(), hwnd);
    // WM_GETMINMAXINFO reaches the object before WM_NCCREATE, so the binding already exists before
    // CreateWindowExW returns.
    ASSERT_GE(window.seen.size(), 4u);
    EXPECT_EQ(window.seen[0], static_cast<UINT>(WM_GETMINMAXINFO));
    EXPECT_EQ(window.seen[1], static_cast<UINT>(WM_NCCREATE));
    EXPECT_EQ(window.seen[2], static_cast<UINT>(WM_NCCALCSIZE));
    EXPECT_EQ(window.seen[3], static_cast<UINT>(WM_CREATE));
    EXPECT_EQ(window.seenHwnd, hwnd);
    // The object's address is kept as a window property under the fixed name this file checks
    // throughout.
    EXPECT_EQ(GetPropW(hwnd, L"9F734C0405404c948A65A654942E39E6"),
              static_cast<HANDLE>(static_cast<CBaseWindow*>(&window)));
    EXPECT_EQ(ProcOf(hwnd), &SharedWindowProc);
    // The last CreateEx argument becomes the control ID.
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_ID), 4321);
    // The framework class has no behaviour of its own: messages go on to DefWindowProcW.
    EXPECT_EQ(window.Previous(), reinterpret_cast<WNDPROC>(&DefWindowProcW));
    // Class style and background brush come from the framework's own registration of kClass.
    EXPECT_EQ(GetClassLongW(hwnd, GCL_STYLE), 0x400Bu);
    EXPECT_EQ(GetClassLongPtrW(hwnd, GCLP_HBRBACKGROUND), COLOR_WINDOW + 1);
    // The window belongs to the library module the framework registers with, not to the test
    // executable.
    EXPECT_EQ(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(hwnd, GWLP_HINSTANCE)),
              GetModuleHandleW(L"Wexel.dll"));
}

TEST(BaseWindow, ExistingClassIsNotRegisteredAgain)
{
    ProbeWindow window;
    // STATIC already exists as a system class, so CreateEx uses it as it is and subclasses the new
    // window.
    HWND hwnd = window.CreateEx(0, L"STATIC", L"text", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, 7);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(Saw(window.seen, WM_NCCREATE));
    // The system class keeps its own procedure, which the object's unhandled messages reach.
    EXPECT_NE(window.Previous(), nullptr);
    EXPECT_NE(window.Previous(), &SharedWindowProc);
    EXPECT_NE(window.Previous(), reinterpret_cast<WNDPROC>(&DefWindowProcW));
    wchar_t text[16] = {};
    // The wrapper reads the caption through the bound handle.
    window.GetWindowTextW(text, 16);
    EXPECT_STREQ(text, L"text");
}

TEST(BaseWindow, ZeroResultGoesOnToThePreviousProcedure)
{
    kvtest::RecordingWindow host;
    ProbeWindow window;
    WNDPROC before = ProcOf(host.hwnd());
    // SubclassWindow returns 0 on success and keeps the host's current procedure as the previous
    // one.
    ASSERT_EQ(window.SubclassWindow(host.hwnd()), 0);
    EXPECT_EQ(window.Previous(), before);
    EXPECT_EQ(ProcOf(host.hwnd()), &SharedWindowProc);

    window.answerMsg = WM_USER + 2;
    window.answer = 0x55;
    // WM_USER + 1 is not answerMsg, so the probe returns 0 and the host gets it. WM_USER + 2
    // returns 0x55 to the sender and stops there.
    EXPECT_EQ(SendMessageW(host.hwnd(), WM_USER + 1, 1, 2), 0);
    EXPECT_EQ(SendMessageW(host.hwnd(), WM_USER + 2, 3, 4), 0x55);
    // Handled with a result of 0 counts as not handled.
    window.answerMsg = WM_USER + 3;
    window.answer = 0;
    SendMessageW(host.hwnd(), WM_USER + 3, 5, 6);
    // The host records + 1 and + 3 with their parameters, but not + 2: only a non-zero result
    // keeps a message from the previous procedure.
    EXPECT_TRUE(host.Matches({{WM_USER + 1, 1, 2}, {WM_USER + 3, 5, 6}}));
    EXPECT_TRUE(Saw(window.seen, WM_USER + 1));
    EXPECT_TRUE(Saw(window.seen, WM_USER + 2));
}

// A plain window procedure that notes the messages and the procedure installed at the time.
struct PlainLog {
    std::vector<UINT> seen;
    // Set when WM_DESTROY arrives, from whatever procedure is installed at that moment.
    WNDPROC procAtDestroy = nullptr;
};
// Null except while a test holds a log, so plain windows destroyed at other times log nothing.
PlainLog* g_plainLog = nullptr;

// Logs when a log is set, then leaves every message to DefWindowProcW.
LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (g_plainLog) {
        g_plainLog->seen.push_back(msg);
        if (msg == WM_DESTROY)
            g_plainLog->procAtDestroy = ProcOf(hwnd);
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND MakePlainWindow(HWND parent = nullptr, DWORD style = WS_POPUP)
{
    // Registered once per process. If registration fails, atom stays 0 and the next call tries
    // again.
    static ATOM atom = 0;
    if (!atom) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"KvTestPlainWnd";
        atom = RegisterClassW(&wc);
    }
    // A window of the plain class in the test executable's module, a popup with no parent unless
    // told otherwise.
    return CreateWindowExW(0, L"KvTestPlainWnd", L"", style, 0, 0, 100, 100, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

TEST(BaseWindow, DestructorRestoresTheProcedureThenDestroys)
{
    PlainLog log;
    g_plainLog = &log;
    HWND hwnd = MakePlainWindow();
    ASSERT_NE(hwnd, nullptr);
    auto* window = new ProbeWindow;
    window->SubclassWindow(hwnd);
    // Deleting the object must put PlainProc back before destroying the window, so PlainProc sees
    // WM_DESTROY with itself installed.
    delete window;
    g_plainLog = nullptr;
    EXPECT_FALSE(IsWindow(hwnd));
    // The original procedure was back in place before the window went away, and it saw the
    // end of the window, while the object did not.
    EXPECT_EQ(log.procAtDestroy, &PlainProc);
    EXPECT_TRUE(Saw(log.seen, WM_NCDESTROY));
}

TEST(BaseWindow, ObjectOfAWindowDestroyedElsewhereLeavesItAlone)
{
    ProbeWindow window;
    HWND hwnd = window.CreateEx(0, kClass, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, 1);
    ASSERT_NE(hwnd, nullptr);
    ::DestroyWindow(hwnd);
    // The window was destroyed outside the object, yet the object still saw its last messages and
    // unbound itself.
    EXPECT_TRUE(Saw(window.seen, WM_DESTROY));
    EXPECT_TRUE(Saw(window.seen, WM_NCDESTROY));
    // Once unbound, the wrappers act on no window: DestroyWindow returns 0, and GetDC and SetFocus
    // return null.
    EXPECT_FALSE(window.IsWindow());
    EXPECT_EQ(window.DestroyWindow(), 0);
    EXPECT_EQ(window.GetDC(), nullptr);
    EXPECT_EQ(window.SetFocus(), nullptr);
}

// Frees itself on a chosen message, scribbling over its memory first so that any later
// read of the object would call garbage.
class SelfDeletingWindow : public CBaseWindow {
public:
    // when_ picks the message whose arrival deletes the object.
    explicit SelfDeletingWindow(UINT when) : when_(when) {}
    // Returning 0 after deleting sends the message on to the previous procedure after the object
    // is gone.
    LRESULT WindowProc(HWND, UINT message, WPARAM, LPARAM) override
    {
        if (message == when_)
            delete this;
        return 0;
    }
    // Class-specific new and delete, so freeing overwrites the whole block with a fixed byte
    // before releasing it.
    static void* operator new(size_t size) { return ::operator new(size); }
    static void operator delete(void* p, size_t size)
    {
        std::memset(p, 0xDD, size);
        ::operator delete(p);
    }

private:
    UINT when_;
};

TEST(BaseWindow, HandlerThatDeletesItsObjectOnClose)
{
    PlainLog log;
    g_plainLog = &log;
    HWND hwnd = MakePlainWindow();
    auto* window = new SelfDeletingWindow(WM_CLOSE);
    window->SubclassWindow(hwnd);
    // WM_CLOSE frees the object. The zero result then lets DefWindowProcW, reached through
    // PlainProc, destroy the window.
    EXPECT_EQ(SendMessageW(hwnd, WM_CLOSE, 0, 0), 0);
    g_plainLog = nullptr;
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST(BaseWindow, HandlerThatDeletesItsObjectWhileTheWindowEnds)
{
    PlainLog log;
    g_plainLog = &log;
    HWND hwnd = MakePlainWindow();
    auto* window = new SelfDeletingWindow(WM_NCDESTROY);
    // This object is freed on the last message the window ever gets.
    window->SubclassWindow(hwnd);
    ::DestroyWindow(hwnd);
    g_plainLog = nullptr;
    EXPECT_FALSE(IsWindow(hwnd));
}

// The window another thread makes with CreateEx: no hook runs there.
struct ThreadCase {
    ProbeWindow* window = nullptr;
    HWND hwnd = nullptr;
    // made is signalled once the other thread has created its window. done keeps that thread
    // waiting until the main thread has finished its checks.
    HANDLE made = nullptr;
    HANDLE done = nullptr;
};

// Creates the object and its window on a second thread, signals made, waits up to 10 s for done,
// then deletes the object.
DWORD WINAPI CreateOnOtherThread(void* arg)
{
    auto* c = static_cast<ThreadCase*>(arg);
    c->window = new ProbeWindow;
    c->hwnd = c->window->CreateEx(0, kClass, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, 77);
    SetEvent(c->made);
    WaitForSingleObject(c->done, 10000);
    delete c->window;
    return 0;
}

TEST(BaseWindow, CreateExOnAnotherThreadIsNotBound)
{
    ThreadCase c;
    c.made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    c.done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, CreateOnOtherThread, &c, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(c.made, 10000), WAIT_OBJECT_0);
    ASSERT_NE(c.hwnd, nullptr);
    // The window still got its ID, but it has no property linking it to the object, and the object
    // saw no message.
    EXPECT_EQ(GetWindowLongPtrW(c.hwnd, GWLP_ID), 77);
    EXPECT_EQ(GetPropW(c.hwnd, L"9F734C0405404c948A65A654942E39E6"), nullptr);
    EXPECT_TRUE(c.window->seen.empty());
    // The object is not left waiting: a window of this thread whose creation parameter is the
    // object's address is not bound to it.
    HWND other = CreateWindowExW(0, kClass, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), c.window);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(GetPropW(other, L"9F734C0405404c948A65A654942E39E6"), nullptr);
    EXPECT_TRUE(c.window->seen.empty());
    ::DestroyWindow(other);
    SetEvent(c.done);
    // Release the worker, wait for it to end, then close every handle.
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
    CloseHandle(c.made);
    CloseHandle(c.done);
}

TEST(BaseWindow, FailedCreationLeavesNothingPending)
{
    ProbeWindow window;
    // CreateEx is given a parent that makes creation fail, and the object stays unbound.
    HWND hwnd = window.CreateEx(0, kClass, L"", WS_CHILD, 0, 0, 10, 10,
                                reinterpret_cast<HWND>(0x7FFF1234), nullptr, 1);
    EXPECT_EQ(hwnd, nullptr);
    EXPECT_EQ(window.Handle(), nullptr);
    // A later window on this thread, given this object as its creation parameter, must not be
    // bound by anything left over from the failed call.
    HWND other = CreateWindowExW(0, kClass, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), &window);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(GetPropW(other, L"9F734C0405404c948A65A654942E39E6"), nullptr);
    EXPECT_TRUE(window.seen.empty());
    ::DestroyWindow(other);
}

TEST(BaseWindow, CreationParameterOfAForeignWindowIsOnlyCompared)
{
    // Any pointer-sized value may be a creation parameter; the hook never reads through it.
    CBaseWindow::RegisterWindowClass(kClass);
    HWND hwnd = CreateWindowExW(0, kClass, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleW(nullptr), reinterpret_cast<void*>(0x10));
    ASSERT_NE(hwnd, nullptr);
    // The parameter matched no object waiting to be bound, so no property was set.
    EXPECT_EQ(GetPropW(hwnd, L"9F734C0405404c948A65A654942E39E6"), nullptr);
    ::DestroyWindow(hwnd);
}

// Shared with the worker thread. The main thread reads it only after that thread has ended.
struct SubclassCase {
    ProbeWindow window;
    LRESULT answer = 0;
};

// Makes, subclasses, queries and destroys the window all on the worker thread, because a window's
// messages run on the thread that created it.
DWORD WINAPI SubclassOnOtherThread(void* arg)
{
    auto* c = static_cast<SubclassCase*>(arg);
    HWND hwnd = MakePlainWindow();
    c->window.SubclassWindow(hwnd);
    c->window.answerMsg = WM_USER + 9;
    c->window.answer = 9;
    c->answer = SendMessageW(hwnd, WM_USER + 9, 0, 0);
    c->window.DestroyWindow();
    return 0;
}

TEST(BaseWindow, SubclassWindowWorksOnAnyThread)
{
    SubclassCase c;
    HANDLE thread = CreateThread(nullptr, 0, SubclassOnOtherThread, &c, 0, nullptr);
    // Waiting for the thread to end makes its writes to c visible before the checks.
    ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(c.answer, 9);
    EXPECT_TRUE(Saw(c.window.seen, WM_USER + 9));
}

TEST(BaseWindow, IsChildAsksAboutThisWindow)
{
    HWND parent = MakePlainWindow();
    HWND child = MakePlainWindow(parent, WS_CHILD);
    ProbeWindow parentObject, childObject;
    parentObject.SubclassWindow(parent);
    childObject.SubclassWindow(child);
    // The object's own window is the one asked about, so childObject.IsChild(parent) is true and
    // the reverse is false.
    EXPECT_TRUE(childObject.IsChild(parent));
    EXPECT_FALSE(parentObject.IsChild(child));
    EXPECT_EQ(childObject.GetParent(), parent);
}

TEST(BaseWindow, ModifyStyleRemoveWins)
{
    ProbeWindow window;
    ASSERT_NE(
        window.CreateEx(0, kClass, L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, 1),
        nullptr);
    // The first argument adds and the second removes. WS_VISIBLE is in both and ends up cleared,
    // so removal is applied last.
    window.ModifyStyle(WS_VISIBLE | WS_BORDER, WS_VISIBLE);
    EXPECT_FALSE(window.GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(window.GetStyle() & WS_BORDER);
    window.ModifyStyleEx(WS_EX_TOOLWINDOW, 0);
    EXPECT_TRUE(window.GetExtStyle() & WS_EX_TOOLWINDOW);
    window.ModifyStyleEx(0, WS_EX_TOOLWINDOW);
    EXPECT_FALSE(window.GetExtStyle() & WS_EX_TOOLWINDOW);
}

TEST(BaseWindow, ReflectedNotificationsGoToTheDefaultProcedure)
{
    ProbeWindow window;
    // With a null handle and no bound window the handler returns 0.
    EXPECT_EQ(window.DefaultReflectionHandler(nullptr, 0x2000 + WM_CTLCOLORSTATIC, 0, 0), 0);
    HWND hwnd = window.CreateEx(0, kClass, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, 1);
    ASSERT_NE(hwnd, nullptr);
    HDC hdc = ::GetDC(hwnd);
    // DefWindowProcW answers a control-colour message with a brush.
    EXPECT_NE(window.DefaultReflectionHandler(hwnd, 0x2000 + WM_CTLCOLORSTATIC,
                                              reinterpret_cast<WPARAM>(hdc),
                                              reinterpret_cast<LPARAM>(hwnd)),
              0);
    // Only the reflected control-colour message gets an answer. Reflected WM_PAINT and an
    // unreflected WM_CTLCOLORSTATIC both return 0.
    EXPECT_EQ(window.DefaultReflectionHandler(hwnd, 0x2000 + WM_PAINT, 0, 0), 0);
    EXPECT_EQ(
        window.DefaultReflectionHandler(hwnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc), 0),
        0);
    ::ReleaseDC(hwnd, hdc);
}

TEST(BaseWindow, WrappersUseTheBoundWindow)
{
    ProbeWindow window;
    HWND hwnd = window.CreateEx(0, kClass, L"abc", WS_POPUP, 5, 6, 70, 40, nullptr, nullptr, 1);
    ASSERT_NE(hwnd, nullptr);
    // Converting the object to a pointer yields the bound handle, and null after DestroyWindow.
    EXPECT_EQ(static_cast<void*>(window), static_cast<void*>(hwnd));
    EXPECT_EQ(window.GetWindowTextLengthW(), 3);
    RECT r;
    window.MoveWindow(10, 20, 30, 40, FALSE);
    window.GetWindowRect(&r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    // MoveWindow takes a width and height: 10 + 30 = 40 and 20 + 40 = 60.
    EXPECT_EQ(r.right, 40);
    EXPECT_EQ(r.bottom, 60);
    RECT target = {1, 2, 51, 32};
    // The RECT overload gives a size of 51 - 1 = 50 by 32 - 2 = 30. The position is not checked.
    window.SetWindowPos(nullptr, &target, SWP_NOZORDER | SWP_NOACTIVATE);
    window.GetWindowRect(&r);
    EXPECT_EQ(r.right - r.left, 50);
    EXPECT_EQ(r.bottom - r.top, 30);
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    window.SetFont(font);
    EXPECT_TRUE(Saw(window.seen, WM_SETFONT));
    EXPECT_EQ(window.DestroyWindow(), 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(static_cast<void*>(window), nullptr);
}

} // namespace
