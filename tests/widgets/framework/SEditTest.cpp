#include <windows.h>

#include <vector>

#include <gtest/gtest.h>

#include "DibCanvas.h"
#include "RecordingWindow.h"
#include "SEdit.h"
#include "ViewHost.h"

using kvtest::Expect;

namespace {

const UINT kId = 31;
const UINT kReflectColour = 0x2000 + WM_CTLCOLOREDIT;

// Records what the wrapper hands on; answers 1 for one chosen message.
class Sink final : public CMsgHandler {
public:
    int Fire(CTView* sender, UINT message, WPARAM, LPARAM) override
    {
        EXPECT_EQ(nullptr, sender);
        seen.push_back(message);
        return message == swallow ? 1 : 0;
    }
    bool Saw(UINT message) const
    {
        for (UINT m : seen) {
            if (m == message)
                return true;
        }
        return false;
    }
    std::vector<UINT> seen;
    UINT swallow = 0;
};

bool KeyUps(UINT msg)
{
    return msg == WM_KEYUP;
}

class SEditTest : public ::testing::Test {
protected:
    HWND Create(DWORD style)
    {
        HWND hwnd = edit.CreateEx(0, L"EDIT", L"text", WS_CHILD | WS_VISIBLE | style, 5, 5, 150, 24,
                                  host.hwnd(), nullptr, kId);
        edit.SetMsgHandler(&sink);
        return hwnd;
    }
    // Types one key as it arrives from the keyboard: down, character, up.
    void Press(HWND hwnd, WPARAM key, wchar_t ch)
    {
        SendMessageW(hwnd, WM_KEYDOWN, key, 1);
        if (ch)
            SendMessageW(hwnd, WM_CHAR, ch, 1);
        SendMessageW(hwnd, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
        host.Pump();
    }
    static std::wstring Text(HWND hwnd)
    {
        wchar_t buffer[64] = {};
        GetWindowTextW(hwnd, buffer, 64);
        return buffer;
    }
    kvtest::RecordingWindow host{KeyUps, WS_POPUP, RECT{0, 0, 300, 200}};
    Sink sink;
    CSEdit edit;
};

// Created read-only: the control keeps its normal style, gets the read-only brush through the
// reflected colour message and ends keys and characters before the sink; the key release
// still reaches the parent.
TEST_F(SEditTest, ReadOnlyCreationEndsKeysButReportsReleases)
{
    HWND hwnd = Create(ES_READONLY);
    ASSERT_NE(nullptr, hwnd);
    EXPECT_FALSE(GetWindowLongW(hwnd, GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(1, edit.GetReadOnly());
    kvtest::DibCanvas canvas(4, 4);
    EXPECT_EQ(reinterpret_cast<LRESULT>(edit.GetBrush(1)),
              SendMessageW(hwnd, kReflectColour, reinterpret_cast<WPARAM>(canvas.hdc()), 0));
    Press(hwnd, 'A', L'a');
    EXPECT_EQ(L"text", Text(hwnd));
    EXPECT_FALSE(sink.Saw(WM_KEYDOWN));
    EXPECT_FALSE(sink.Saw(WM_CHAR));
    EXPECT_TRUE(sink.Saw(WM_KEYUP));
    EXPECT_TRUE(host.Matches({{WM_KEYUP, kId, 0, Expect::Posted}}));

    // Text commands are refused too while read-only.
    SendMessageW(hwnd, EM_SETSEL, 0, -1);
    for (UINT command : {UINT{WM_CUT}, UINT{WM_CLEAR}, UINT{WM_UNDO}, UINT{EM_UNDO}})
        SendMessageW(hwnd, command, 0, 0);
    EXPECT_EQ(L"text", Text(hwnd));

    // The colours reach the DC of the reflected message.
    edit.SetTextColor(RGB(1, 2, 3));
    SendMessageW(hwnd, kReflectColour, reinterpret_cast<WPARAM>(canvas.hdc()), 0);
    EXPECT_EQ(RGB(1, 2, 3), GetTextColor(canvas.hdc()));
    EXPECT_EQ(TRANSPARENT, GetBkMode(canvas.hdc()));
}

TEST_F(SEditTest, ReadOnlyFlagFollowsSetReadOnlyAndEmSetReadOnly)
{
    HWND hwnd = Create(0);
    Press(hwnd, VK_END, 0);
    Press(hwnd, 'A', L'a');
    EXPECT_EQ(L"texta", Text(hwnd));
    edit.SetReadOnly(1);
    Press(hwnd, 'B', L'b');
    EXPECT_EQ(L"texta", Text(hwnd));
    EXPECT_FALSE(GetWindowLongW(hwnd, GWL_STYLE) & ES_READONLY);
    SendMessageW(hwnd, EM_SETREADONLY, FALSE, 0);
    Press(hwnd, 'C', L'c');
    EXPECT_EQ(L"textac", Text(hwnd));
    EXPECT_EQ(0, edit.GetReadOnly());
}

// Each creation states the read-only wish afresh.
TEST_F(SEditTest, CreatingAgainWithoutReadOnlyMakesItWritable)
{
    Create(ES_READONLY);
    edit.DestroyWindow();
    HWND hwnd = Create(0);
    EXPECT_EQ(0, edit.GetReadOnly());
    Press(hwnd, VK_END, 0);
    Press(hwnd, 'X', L'x');
    EXPECT_EQ(L"textx", Text(hwnd));
}

// A single-line control never erases its background; a multi-line one fills it with the
// brush of its state.
TEST_F(SEditTest, EraseBackgroundTable)
{
    struct Case {
        DWORD style;
        int readOnly;
        uint32_t expected;
    };
    for (const Case& c : {Case{0, 0, 0x123456}, Case{ES_MULTILINE, 0, 0xFFFFFF},
                          Case{ES_MULTILINE | ES_READONLY, 1, 0xEEEEEE}}) {
        HWND hwnd = Create(c.style);
        kvtest::DibCanvas canvas(200, 40, 0xFF123456);
        EXPECT_EQ(1, SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.hdc()), 0));
        EXPECT_EQ(c.expected, canvas.Rgb(3, 3)) << c.style;
        EXPECT_EQ(c.readOnly, edit.GetReadOnly());
        edit.DestroyWindow();
    }
}

TEST_F(SEditTest, SinkSeesWhatIsNotEndedAndCanKeepItFromTheControl)
{
    HWND hwnd = Create(0);
    sink.swallow = WM_CHAR;
    Press(hwnd, 'Z', L'z');
    EXPECT_EQ(L"text", Text(hwnd));
    EXPECT_TRUE(sink.Saw(WM_KEYDOWN));
    EXPECT_TRUE(sink.Saw(WM_CHAR));
    sink.seen.clear();
    SetFocus(hwnd);
    SetFocus(host.hwnd());
    EXPECT_TRUE(sink.Saw(WM_KILLFOCUS));
    edit.DestroyWindow();
    EXPECT_TRUE(sink.Saw(WM_DESTROY));
    EXPECT_FALSE(edit.IsWindow());
    // Without a window the helpers send to nothing.
    POINT p = {1, 1};
    edit.SetSel(0, 1, 0);
    EXPECT_EQ(0, edit.SetLimitText(3));
    EXPECT_EQ(0, edit.CharFromPos(p));
}

// Attaching a dialog's read-only control moves ES_READONLY into the emulated flag.
TEST_F(SEditTest, SubclassTakesOverReadOnly)
{
    HWND hwnd = CreateWindowExW(0, L"EDIT", L"dlg", WS_CHILD | WS_VISIBLE | ES_READONLY, 0, 0, 100,
                                20, host.hwnd(), nullptr, nullptr, nullptr);
    EXPECT_EQ(0, edit.SubclassWindow(hwnd));
    EXPECT_FALSE(GetWindowLongW(hwnd, GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(1, edit.GetReadOnly());
    Press(hwnd, 'A', L'a');
    EXPECT_EQ(L"dlg", Text(hwnd));
}

// A centred box takes no Ctrl+V from the keyboard.
TEST_F(SEditTest, CentredBoxEndsCtrlV)
{
    HWND hwnd = Create(ES_CENTER);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    sink.seen.clear();
    SendMessageW(hwnd, WM_KEYDOWN, 'V', 1);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_FALSE(sink.Saw(WM_KEYDOWN));
    SendMessageW(hwnd, WM_KEYDOWN, 'V', 1);
    EXPECT_TRUE(sink.Saw(WM_KEYDOWN));
}

} // namespace
