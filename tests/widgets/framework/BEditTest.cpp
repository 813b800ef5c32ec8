#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BEdit.h"
#include "EditHost.h"
#include "RectAssert.h"

using kvtest::Expect;

namespace {

const WORD kId = 7;
const wchar_t kZhong = 0x4E2D; // three bytes of UTF-8, two of code page 936

// Exposes the view's inner state for the checks.
class EditProbe : public CTBEdit {
public:
    HWND Native() { return Control(); }
    int Lines() const { return m_nLineCount; }
    const wchar_t* Line(int i) const { return m_szLines[i]; }
    int SelStart() const { return m_nSelStart; }
    int SelEnd() const { return m_nSelEnd; }
};

class BEditTest : public ::testing::Test {
protected:
    void SetUp() override { font = viewtest::SharpFont(); }
    void TearDown() override
    {
        view.root.RemoveAllChildItem();
        view.Pump();
        DeleteObject(font);
    }
    EditProbe* Make(DWORD bits, RECT r = {10, 10, 210, 34}, WORD id = kId)
    {
        auto* e = new EditProbe;
        e->Create(&view.root, VSTYLE_DEFAULT | bits, 0, r.left, r.top, r.right - r.left,
                  r.bottom - r.top, id);
        e->SetFont(font);
        return e;
    }
    // Clicks the middle of a view through the router, as the skinned window routes a click.
    void Click(CTView* v)
    {
        const RECT* r = v->GetRect();
        const int x = (r->left + r->right) / 2, y = (r->top + r->bottom) / 2;
        view.Down(x, y);
        view.Up(x, y);
        view.Pump();
    }
    static std::wstring Stored(CTBEdit* e)
    {
        wchar_t buffer[EDIT_TEXT_MAX] = {};
        e->GetWindowTextW(buffer, EDIT_TEXT_MAX);
        return buffer;
    }
    edittest::EditHost view;
    HFONT font = nullptr;
};

// Keys pressed in the open control and what the host is told, style by style.
TEST_F(BEditTest, KeyTable)
{
    const Expect keyUp{WM_KEYUP, kId, 0};
    const Expect typed{WM_CHAR, kId, 0};
    const Expect enterDown{WM_KEYDOWN, VK_RETURN, kId};
    struct Case {
        const char* name;
        DWORD bits;
        std::vector<UINT> keys;
        std::vector<Expect> expected;
        bool open;    // the control is still open afterwards
        int modified; // IsModify afterwards
    };
    const Case cases[] = {
        // Tab goes to the host alone (the loop's translated tab character still reaches the
        // control as a character).
        {"tab", 0, {VK_TAB}, {{WM_VIEW_TABKEY, 0, 0}, typed, keyUp}, true, 0},
        {"letter", 0, {'A'}, {{WM_KEYDOWN, 'A', kId}, typed, keyUp}, true, 1},
        // Enter hides the control, whose focus loss closes it while the key is handled.
        {"enter",
         0,
         {VK_RETURN},
         {{WM_VIEW_EDITCLOSED, kId, 0}, {WM_KILLFOCUS, kId, 1}, {WM_VIEW_ENTER, kId, 0}, enterDown},
         false,
         1},
        {"enter, want return", ESTYLE_WANTRETURN, {VK_RETURN}, {enterDown, typed, keyUp}, true, 1},
        {"enter, multi-line want return",
         ESTYLE_MULTILINE | ESTYLE_WANTRETURN,
         {VK_RETURN},
         {enterDown, typed, keyUp},
         true,
         1},
        // Read-only: the wrapper ends keys and characters; only the key releases show.
        {"read-only", ESTYLE_READONLY, {VK_TAB, VK_RETURN, 'A'}, {keyUp, keyUp, keyUp}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditProbe* e = Make(c.bits);
        e->SetWindowTextW(L"xy");
        Click(e);
        ASSERT_NE(nullptr, e->Native());
        ASSERT_EQ(e->Native(), GetFocus());
        view.Clear();
        for (UINT key : c.keys)
            view.Key(key);
        EXPECT_TRUE(view.PostedMatch(c.expected));
        EXPECT_EQ(c.open, e->Native() != nullptr);
        EXPECT_EQ(c.modified, e->IsModify());
        // The view survived its control going away in the middle of a key.
        EXPECT_EQ(L"xy", Stored(e).substr(0, 2));
        view.root.RemoveAllChildItem();
        view.Clear();
    }
}

TEST_F(BEditTest, ClickOpensTheControlWithCaretOrSelection)
{
    for (DWORD bits : {0u, static_cast<unsigned>(ESTYLE_SELECTALL)}) {
        EditProbe* e = Make(bits);
        e->SetWindowTextW(L"hello");
        view.Clear();
        Click(e);
        ASSERT_NE(nullptr, e->Native());
        const auto [start, end] = edittest::Selection(e->Native());
        EXPECT_EQ(edittest::WindowText(e->Native()), L"hello");
        if (bits) {
            EXPECT_EQ(0u, start);
            EXPECT_EQ(5u, end);
            EXPECT_TRUE(view.PostedMatch({{WM_LBUTTONDOWN, kId, 0}}));
        } else {
            EXPECT_EQ(5u, start);
            EXPECT_EQ(5u, end);
            EXPECT_TRUE(view.PostedMatch({{WM_CHAR, kId, 0}}));
        }
        EXPECT_TRUE(e->GetState() & VSTATE_FOCUS);
        view.root.RemoveAllChildItem();
        view.Clear();
    }
}

TEST_F(BEditTest, EnterKeepsTheTypedText)
{
    EditProbe* e = Make(0);
    Click(e);
    view.Type(L"abc");
    view.Key(VK_RETURN);
    EXPECT_EQ(nullptr, e->Native());
    EXPECT_EQ(L"abc", Stored(e));
    EXPECT_EQ(view.host.hwnd(), GetFocus());
}

// Leaving for another box: the first one reports its closing, then its focus loss.
TEST_F(BEditTest, FocusLossOrder)
{
    EditProbe* first = Make(0, {10, 10, 210, 34}, 1);
    EditProbe* second = Make(0, {10, 50, 210, 74}, 2);
    Click(first);
    view.Type(L"ab");
    view.Clear();
    Click(second);
    EXPECT_TRUE(
        view.PostedMatch({{WM_VIEW_EDITCLOSED, 1, 0}, {WM_KILLFOCUS, 1, 0}, {WM_CHAR, 2, 0}}));
    EXPECT_EQ(nullptr, first->Native());
    EXPECT_EQ(second->Native(), GetFocus());
    EXPECT_EQ(L"ab", Stored(first));
    EXPECT_FALSE(first->GetState() & VSTATE_FOCUS);
    EXPECT_FALSE(first->GetState() & VSTATE_HOVER);

    // A press on the frame takes the focus from every view.
    view.Type(L"z");
    view.Clear();
    view.Route(WM_NCLBUTTONDOWN, HTCAPTION, 0);
    EXPECT_TRUE(view.PostedMatch({{WM_VIEW_EDITCLOSED, 2, 0}, {WM_KILLFOCUS, 2, 0}}));
    EXPECT_EQ(nullptr, second->Native());
    EXPECT_EQ(L"z", Stored(second));
}

// Limit 2048 counted in UTF-8 under code page 936: 682 characters of three bytes fit, the
// 683rd is refused; Backspace gives the room back. Without the count only the control's own
// character limit applies.
TEST_F(BEditTest, Utf8LimitUnderCodePage936)
{
    ASSERT_EQ(936u, GetACP());
    EditProbe* e = Make(ESTYLE_AUTOHSCROLL);
    Click(e);
    view.Type(std::wstring(683, kZhong));
    EXPECT_EQ(682u, edittest::WindowText(e->Native()).size());
    EXPECT_EQ(682, e->GetWindowTextLengthW());
    view.Key(VK_BACK);
    view.Type(L"ab");
    const std::wstring expected = std::wstring(681, kZhong) + L"ab";
    EXPECT_TRUE(edittest::WindowText(e->Native()) == expected);
    view.Route(WM_NCLBUTTONDOWN, HTCAPTION, 0);
    view.Pump();
    EXPECT_TRUE(Stored(e) == expected);

    EditProbe* plain = Make(ESTYLE_AUTOHSCROLL, {10, 50, 210, 74}, 2);
    plain->IsZhCount(0);
    Click(plain);
    view.Type(std::wstring(700, kZhong));
    EXPECT_EQ(700u, edittest::WindowText(plain->Native()).size());
    EXPECT_EQ(700, plain->GetWindowTextLengthW());
}

TEST_F(BEditTest, BackspaceInAnEmptyBoxKeepsItEmpty)
{
    EditProbe* e = Make(0);
    Click(e);
    view.Key(VK_BACK);
    view.Key(VK_BACK);
    EXPECT_EQ(L"", Stored(e));
    EXPECT_EQ(L"", edittest::WindowText(e->Native()));
}

TEST_F(BEditTest, SetWindowTextBounds)
{
    EditProbe* e = Make(0);
    EXPECT_EQ(0, e->SetWindowTextW(std::wstring(2048, L'x').c_str()));
    EXPECT_EQ(2047, e->GetWindowTextLengthW());
    EXPECT_EQ(-1, e->SetWindowTextW(std::wstring(2049, L'y').c_str()));
    EXPECT_EQ(-1, e->SetWindowTextW(nullptr));
    EXPECT_EQ(std::wstring(2047, L'x'), Stored(e));

    wchar_t small[4] = {L'?', L'?', L'?', L'?'};
    EXPECT_EQ(2047, e->GetWindowTextW(small, 4));
    EXPECT_STREQ(L"xxx", small);
    // The open control's text is read with its bound.
    wchar_t back[300];
    EXPECT_FALSE(e->ReGetWindowText(back, 300));
    Click(e);
    ASSERT_TRUE(e->ReGetWindowText(back, 300));
    EXPECT_EQ(259u, wcslen(back));
}

TEST_F(BEditTest, MultiLineCapturesAtMostFiftyLinesOfBoundedLength)
{
    EditProbe* e =
        Make(ESTYLE_MULTILINE | ESTYLE_WANTRETURN | ESTYLE_AUTOHSCROLL, {10, 10, 210, 200});
    std::wstring text;
    for (int i = 0; i < 60; ++i)
        text += std::to_wstring(i) + L"\r\n";
    ASSERT_EQ(0, e->SetWindowTextW(text.c_str()));
    EXPECT_EQ(50, e->Lines());
    EXPECT_STREQ(L"0", e->Line(0));
    EXPECT_STREQ(L"49", e->Line(49));
    EXPECT_EQ(nullptr, e->Native());

    // One unbroken line longer than a slot keeps its first 259 characters.
    ASSERT_EQ(0, e->SetWindowTextW(std::wstring(300, L'w').c_str()));
    EXPECT_EQ(1, e->Lines());
    EXPECT_EQ(std::wstring(259, L'w'), e->Line(0));

    // A later text replaces the lines shown while unfocused.
    ASSERT_EQ(0, e->SetWindowTextW(L"one\r\ntwo"));
    EXPECT_EQ(2, e->Lines());
    EXPECT_STREQ(L"two", e->Line(1));

    // Typing then leaving captures the lines again; an emptied box keeps none.
    Click(e);
    SendMessageW(e->Native(), EM_SETSEL, 0, -1);
    view.Key(VK_DELETE);
    view.Route(WM_NCLBUTTONDOWN, HTCAPTION, 0);
    view.Pump();
    EXPECT_EQ(0, e->Lines());
    EXPECT_EQ(L"", Stored(e));
}

// A right click saves the selection and tells the host; paste then replaces exactly the saved
// selection and leaves the caret after the pasted text.
TEST_F(BEditTest, PasteOverTheSavedSelection)
{
    edittest::ClipboardTurn turn;
    EditProbe* e = Make(0);
    e->SetWindowTextW(L"hello world");
    Click(e);
    SendMessageW(e->Native(), EM_SETSEL, 6, 11);
    view.Clear();
    PostMessageW(e->Native(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(view.PostedMatch({{WM_RBUTTONUP, kId, 0}}));
    EXPECT_EQ(6, e->SelStart());
    EXPECT_EQ(11, e->SelEnd());

    edittest::PutClipboardText(view.host.hwnd(), L"维克塞尔");
    EXPECT_EQ(0, e->DoWithMenuEvent(2));
    ASSERT_NE(nullptr, e->Native());
    EXPECT_EQ(L"hello 维克塞尔", edittest::WindowText(e->Native()));
    EXPECT_EQ(L"hello 维克塞尔", Stored(e));
    const auto [start, end] = edittest::Selection(e->Native());
    EXPECT_EQ(10u, start);
    EXPECT_EQ(10u, end);
}

// Cut and copy put the whole selection on the clipboard in both text forms; cut removes it
// from the box only afterwards. A password box gives nothing to the clipboard.
TEST_F(BEditTest, CutAndCopyKeepTheWholeSelection)
{
    edittest::ClipboardTurn turn;
    EditProbe* e = Make(0);
    e->SetWindowTextW(L"中文 text");
    Click(e);
    SendMessageW(e->Native(), EM_SETSEL, 0, 2);
    PostMessageW(e->Native(), WM_RBUTTONUP, 0, 0);
    view.Pump();
    // The host's menu takes the focus: the control closes and keeps the selection saved.
    SetFocus(view.host.hwnd());
    view.Pump();
    ASSERT_EQ(nullptr, e->Native());

    EXPECT_EQ(0, e->DoWithMenuEvent(1));
    EXPECT_EQ(L"中文", edittest::ClipboardUnicode());
    EXPECT_EQ("\xD6\xD0\xCE\xC4", edittest::ClipboardAnsi());
    EXPECT_EQ(L"中文 text", Stored(e));

    edittest::PutClipboardText(view.host.hwnd(), L"other");
    EXPECT_EQ(0, e->DoWithMenuEvent(0));
    EXPECT_EQ(L"中文", edittest::ClipboardUnicode());
    EXPECT_EQ(L" text", Stored(e));
    EXPECT_EQ(0, e->SelStart());
    EXPECT_EQ(0, e->SelEnd());

    EditProbe* secret = Make(ESTYLE_PASSWORD, {10, 50, 210, 74}, 2);
    secret->SetWindowTextW(L"hunter2");
    Click(secret);
    edittest::PutClipboardText(view.host.hwnd(), L"kept");
    view.Clear();
    // No right-button report, no copy or paste through the control.
    PostMessageW(secret->Native(), WM_RBUTTONUP, 0, 0);
    SendMessageW(secret->Native(), EM_SETSEL, 0, -1);
    SendMessageW(secret->Native(), WM_COPY, 0, 0);
    SendMessageW(secret->Native(), WM_PASTE, 0, 0);
    EXPECT_TRUE(view.PostedMatch({}));
    EXPECT_EQ(L"kept", edittest::ClipboardUnicode());
    EXPECT_EQ(L"hunter2", edittest::WindowText(secret->Native()));
}

// Read-only refuses text commands too, and a box made writable again takes keys.
TEST_F(BEditTest, ReadOnlyAndBackToWritable)
{
    edittest::ClipboardTurn turn;
    EditProbe* e = Make(0);
    e->SetWindowTextW(L"fixed");
    e->SetReadOnly(1);
    Click(e);
    edittest::PutClipboardText(view.host.hwnd(), L"pasted");
    SendMessageW(e->Native(), EM_SETSEL, 0, -1);
    for (UINT command : {WM_PASTE, WM_CUT, WM_CLEAR, WM_UNDO})
        SendMessageW(e->Native(), command, 0, 0);
    view.Type(L"q");
    EXPECT_EQ(L"fixed", edittest::WindowText(e->Native()));
    EXPECT_EQ(0, e->DoWithMenuEvent(2));
    EXPECT_EQ(L"fixed", Stored(e));

    view.Route(WM_NCLBUTTONDOWN, HTCAPTION, 0);
    e->SetReadOnly(0);
    Click(e);
    view.Type(L"!");
    EXPECT_EQ(L"fixed!", edittest::WindowText(e->Native()));
}

// Select all from the menu opens the control with everything selected and no focus taken.
TEST_F(BEditTest, SelectAllCommand)
{
    EditProbe* e = Make(0);
    e->SetWindowTextW(L"abcdef");
    EXPECT_EQ(0, e->DoWithMenuEvent(3));
    ASSERT_NE(nullptr, e->Native());
    const auto [start, end] = edittest::Selection(e->Native());
    EXPECT_EQ(0u, start);
    EXPECT_EQ(6u, end);
}

// State changes: adding the focus opens the control, removing it closes the control and gives
// the host the focus; the hover look stays while the control is open.
TEST_F(BEditTest, StateChangesOpenAndCloseTheControl)
{
    EditProbe* e = Make(0);
    e->ModifyState(0, VSTATE_FOCUS, 0);
    ASSERT_NE(nullptr, e->Native());
    EXPECT_EQ(e->Native(), GetFocus());
    e->ModifyState(0, VSTATE_HOVER, 0);
    e->ModifyState(VSTATE_HOVER, 0, 0);
    EXPECT_TRUE(e->GetState() & VSTATE_HOVER);
    view.Clear();
    e->ModifyState(VSTATE_FOCUS, 0, 0);
    EXPECT_EQ(nullptr, e->Native());
    EXPECT_EQ(view.host.hwnd(), GetFocus());
    EXPECT_TRUE(view.PostedMatch({{WM_VIEW_EDITCLOSED, kId, 0}, {WM_KILLFOCUS, kId, 0}}));
    EXPECT_FALSE(e->GetState() & VSTATE_HOVER);

    // SetFocus opens one control, without a close in between.
    e->SetFocus();
    EXPECT_NE(nullptr, e->Native());
    EXPECT_TRUE(view.PostedMatch({}));
}

// The native balloons become the view's tooltip text.
TEST_F(BEditTest, BalloonsBecomeTooltips)
{
    struct Case {
        DWORD bits;
        const wchar_t* text;
    };
    for (const Case& c : {Case{ESTYLE_NUMBER, L"只能输入数字"}, Case{0, L"大写锁定已打开"}}) {
        EditProbe* e = Make(c.bits);
        Click(e);
        EDITBALLOONTIP tip = {sizeof tip, L"t", L"x", TTI_NONE};
        EXPECT_EQ(1,
                  SendMessageW(e->Native(), EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip)));
        EXPECT_STREQ(c.text, e->GetToolTipText());
        // The next key takes the tooltip away.
        view.Type(L"1");
        EXPECT_STREQ(L"", e->GetToolTipText());
        view.root.RemoveAllChildItem();
        view.Clear();
    }
}

// Attaching to a dialog's edit control: the style bits are read back from the control, which
// is hidden; the view takes the control's place and ignores the mouse until enabled.
TEST_F(BEditTest, SubclassADialogControl)
{
    view.host.onMessage = [this](UINT msg, WPARAM, LPARAM, bool& handled) -> LRESULT {
        handled = msg == WM_VIEW_GETCONTAINER;
        return handled ? reinterpret_cast<LRESULT>(&view.root) : 0;
    };
    HWND control = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"dlg",
                                   WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL |
                                       ES_READONLY | ES_AUTOHSCROLL,
                                   30, 40, 120, 50, view.host.hwnd(), nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, control);
    auto* e = new EditProbe;
    EXPECT_EQ(0, e->SubclassWindow(control));
    EXPECT_EQ(static_cast<DWORD>(0xF0000000 | ESTYLE_MULTILINE | ESTYLE_AUTOHSCROLL |
                                 ESTYLE_AUTOVSCROLL | ESTYLE_READONLY),
              e->GetStyle());
    EXPECT_FALSE(IsWindowVisible(control));
    EXPECT_FALSE(GetWindowLongW(control, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_FALSE(GetWindowLongW(control, GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(&view.root, e->GetContainer());
    EXPECT_TRUE(kvtest::SameRect(RECT{30, 40, 150, 90}, *e->GetRect()));
    EXPECT_EQ(0, view.Down(60, 60));
    e->Enable(1, 0);
    EXPECT_EQ(1, view.Down(60, 60));
}

} // namespace
