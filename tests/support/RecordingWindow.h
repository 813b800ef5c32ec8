#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kvtest {

// One message as the host window saw it.
struct Msg {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    bool posted; // arrived through the queue (PostMessage), not SendMessage
};

// A row of an expected-message table; kAny matches any parameter value.
struct Expect {
    static constexpr LPARAM kAny = static_cast<LPARAM>(0x7FFFABCD);
    UINT msg;
    WPARAM wParam;
    LPARAM lParam = 0;
    enum How { Either, Posted, Sent } how = Either;
};

// A hidden top-level window that records the messages posted and sent to it. By default it
// records WM_COMMAND, WM_NOTIFY, WM_SYSCOMMAND, WM_TIMER and every message from WM_USER on;
// pass another filter to record others.
class RecordingWindow {
public:
    using Filter = std::function<bool(UINT)>;
    explicit RecordingWindow(Filter filter = DefaultFilter, DWORD style = WS_POPUP,
                             RECT rect = {0, 0, 400, 300});
    ~RecordingWindow();
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    // Dispatches every message waiting in this thread's queue (posted ones are recorded).
    void Pump();
    // Pumps until pred() holds or timeoutMs passes; returns pred().
    bool PumpUntil(const std::function<bool()>& pred, DWORD timeoutMs);
    const std::vector<Msg>& messages() const { return messages_; }
    void Clear() { messages_.clear(); }
    // Compares the recorded sequence with a table, message by message.
    ::testing::AssertionResult Matches(std::initializer_list<Expect> expected) const;

    // Answer for a sent message (default: DefWindowProc).
    std::function<LRESULT(UINT, WPARAM, LPARAM, bool& handled)> onMessage;

    static bool DefaultFilter(UINT msg);
    static std::string Describe(const Msg& m);

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    HWND hwnd_ = nullptr;
    Filter filter_;
    std::vector<Msg> messages_;
    bool dispatchingPosted_ = false;
};

} // namespace kvtest
