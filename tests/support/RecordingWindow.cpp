/*
 * Creates a hidden window and swaps its procedure for Proc, which records filtered messages into
 * messages_ before onMessage may answer them. Proc records sent messages as they arrive. Pump
 * records posted ones and marks them posted, and it sets dispatchingPosted_ so Proc does not
 * record the same message a second time. Matches then compares the recording with an expected
 * table, entry by entry.
 */
#include "RecordingWindow.h"

#include <sstream>

namespace kvtest {

namespace {
const wchar_t kClass[] = L"KvTestRecordingWindow";

void RegisterOnce()
{
    static bool done = false;
    if (done)
        return;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassExW(&wc);
    done = true;
}
} // namespace

RecordingWindow::RecordingWindow(Filter filter, DWORD style, RECT r) : filter_(std::move(filter))
{
    RegisterOnce();
    hwnd_ = CreateWindowExW(0, kClass, L"recorder", style, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // The userdata is set before the procedure is swapped, so Proc finds this object from its
    // first message on. Messages sent during CreateWindowExW went to the class procedure
    // DefWindowProcW and are never recorded.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc));
}

RecordingWindow::~RecordingWindow()
{
    if (IsWindow(hwnd_)) {
        // Clearing the userdata first makes Proc pass the destroy messages straight to
        // DefWindowProcW instead of recording them into an object that is going away.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

bool RecordingWindow::DefaultFilter(UINT msg)
{
    return msg == WM_COMMAND || msg == WM_NOTIFY || msg == WM_SYSCOMMAND || msg == WM_TIMER ||
           msg >= WM_USER;
}

LRESULT CALLBACK RecordingWindow::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(hwnd, msg, wp, lp);
    // The flag skips a message Pump has already recorded as posted. It is cleared on the first
    // entry, so messages sent while that message is handled are recorded as sent.
    if (!self->dispatchingPosted_ && self->filter_(msg))
        self->messages_.push_back({msg, wp, lp, false});
    self->dispatchingPosted_ = false;
    if (self->onMessage) {
        bool handled = false;
        LRESULT r = self->onMessage(msg, wp, lp, handled);
        if (handled)
            return r;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void RecordingWindow::Pump()
{
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        // Only messages for this window are recorded; messages for other windows or for the thread
        // are still dispatched.
        if (m.hwnd == hwnd_ && filter_(m.message)) {
            messages_.push_back({m.message, m.wParam, m.lParam, true});
            dispatchingPosted_ = true;
        }
        TranslateMessage(&m);
        DispatchMessageW(&m);
        dispatchingPosted_ = false;
    }
}

bool RecordingWindow::PumpUntil(const std::function<bool()>& pred, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        Pump();
        if (pred())
            return true;
        // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap. pred is
        // tested first, so a pred that holds when the time runs out still returns true.
        if (GetTickCount() - start >= timeoutMs)
            return false;
        // Waits up to 10 ms, or less if input arrives for this thread, so new posts are pumped
        // promptly.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

std::string RecordingWindow::Describe(const Msg& m)
{
    std::ostringstream s;
    s << (m.posted ? "posted " : "sent ") << "0x" << std::hex << m.msg << " wParam=0x" << m.wParam
      << " lParam=0x" << static_cast<unsigned long>(m.lParam);
    return s.str();
}

::testing::AssertionResult RecordingWindow::Matches(std::initializer_list<Expect> expected) const
{
    std::ostringstream all;
    for (const Msg& m : messages_)
        all << "\n    " << Describe(m);
    size_t i = 0;
    for (const Expect& e : expected) {
        if (i >= messages_.size())
            return ::testing::AssertionFailure()
                   << "message " << i << " missing (expected 0x" << std::hex << e.msg
                   << "); recorded:" << all.str();
        const Msg& m = messages_[i];
        // Messages compare by position: msg and wParam must be equal, lParam must be equal unless
        // kAny, and posted-ness must match unless Either. The first mismatch, a missing message or
        // any extra one fails, and the whole recording is printed.
        bool ok = m.msg == e.msg && m.wParam == e.wParam &&
                  (e.lParam == Expect::kAny || m.lParam == e.lParam) &&
                  (e.how == Expect::Either || (e.how == Expect::Posted) == m.posted);
        if (!ok)
            return ::testing::AssertionFailure()
                   << "message " << i << " differs: expected 0x" << std::hex << e.msg
                   << " wParam=0x" << e.wParam << " lParam=0x"
                   << static_cast<unsigned long>(e.lParam) << "; recorded:" << all.str();
        ++i;
    }
    if (i != messages_.size())
        return ::testing::AssertionFailure()
               << (messages_.size() - i)
               << " more message(s) than expected; recorded:" << all.str();
    return ::testing::AssertionSuccess();
}

} // namespace kvtest
