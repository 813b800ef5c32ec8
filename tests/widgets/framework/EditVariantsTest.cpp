/*
 * Tests the password, inline, rounded and search variants of the skinned edit. Each test builds
 * its control under the host's root with `Make`, which applies the style bits and a sharp font.
 * Presses are routed through the host with `Click`, keys are sent with `view.Type` or `view.Key`,
 * and the test then checks the stored text, the native edit's text, the messages recorded by the
 * host, or the pixels drawn on a DIB canvas. `TearDown` removes every child view and pumps
 * messages before it deletes the shared font.
 */
#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DibCanvas.h"
#include "EditHost.h"
#include "EditVariants.h"
#include "PasswordEdit.h"
#include "PngFixture.h"
#include "RectAssert.h"

using kvtest::Expect;

namespace {

// Id given to every control made by `Make`; the recorded messages are expected to carry it, in
// wParam for most and in lParam for the search box's second key release.
const WORD kId = 21;
// Pure blue text colour, so drawn text can be found by colour on a white canvas.
const COLORREF kInk = RGB(0, 0, 255);

// Gives access to the native edit handle and to the stored `m_szText`, so the real password can be
// compared with the asterisks the native control shows.
class PasswordProbe : public CTBPasswordEdit {
public:
    HWND Native() { return Control(); }
    std::wstring Stored() const { return m_szText; }
};

// Gives other edit classes the same access to the native handle; `this->` is needed because
// `Control` comes from a dependent base.
template <class Edit> class Exposed : public Edit {
public:
    HWND Native() { return this->Control(); }
};

class EditVariantsTest : public ::testing::Test {
protected:
    void SetUp() override { font = viewtest::SharpFont(); }
    void TearDown() override
    {
        // The children are removed and their messages pumped before the font is deleted, so the
        // font stays valid while the views are torn down.
        view.root.RemoveAllChildItem();
        view.Pump();
        DeleteObject(font);
    }
    // Turns a left/top/right/bottom rectangle into position and size; the default {10, 10, 210,
    // 34} gives a 200 x 24 view at (10, 10).
    template <class Edit> Edit* Make(DWORD bits, RECT r = {10, 10, 210, 34}, WORD id = kId)
    {
        auto* e = new Edit;
        e->Create(&view.root, VSTYLE_DEFAULT | bits, 0, r.left, r.top, r.right - r.left,
                  r.bottom - r.top, id);
        e->SetFont(font);
        return e;
    }
    // A press and release on a client point, as the skinned window routes them; the control
    // that captured the press gets the release.
    void Click(int x, int y)
    {
        view.Down(x, y);
        // A control that captured the mouse during the press gets the release posted to it
        // directly, and `Pump` then delivers it after the host's own release.
        if (HWND captured = GetCapture())
            PostMessageW(captured, WM_LBUTTONUP, 0, 0);
        view.Up(x, y);
        view.Pump();
    }
    void Click(CTView* v)
    {
        const RECT* r = v->GetRect();
        // Clicks the centre of the view; for the default rectangle that is (110, 22).
        Click((r->left + r->right) / 2, (r->top + r->bottom) / 2);
    }
    static void Select(HWND control, int start, int end)
    {
        // An end of -1 selects to the end of the text, so (0, -1) selects all of it.
        SendMessageW(control, EM_SETSEL, static_cast<WPARAM>(start), end);
    }
    edittest::EditHost view;
    HFONT font = nullptr;
};

// ---- password box ----

TEST_F(EditVariantsTest, PasswordShowsOneCharacterPerStoredCharacter)
{
    auto* p = Make<PasswordProbe>(ESTYLE_PASSWORD);
    p->SetWindowTextW(L"abc");
    Click(p);
    ASSERT_NE(nullptr, p->Native());
    EXPECT_EQ(L"***", edittest::WindowText(p->Native()));
    // Puts the caret after the third character, so the typed "d" is appended.
    Select(p->Native(), 3, 3);
    view.Type(L"d");
    EXPECT_EQ(L"abcd", p->Stored());
    EXPECT_EQ(L"****", edittest::WindowText(p->Native()));
}

// Every edit lands where the control's selection is, so the stars always stand for the text.
TEST_F(EditVariantsTest, PasswordEditsApplyAtTheSelection)
{
    // Kept alive for the whole test, which writes to and reads from the system clipboard.
    edittest::ClipboardTurn turn;
    auto* p = Make<PasswordProbe>(ESTYLE_PASSWORD);
    struct Step {
        const char* name;
        int start, end;     // selection before the step
        std::wstring typed; // characters typed (WM_CHAR)
        UINT key;           // or a key pressed
        std::wstring expected;
    };
    // Each step works on the text left by the step before. For example, "xyz1" with the caret at 2
    // loses "y" to Backspace and becomes "xz1", then Delete at 1 gives "x1", and typing over (0,
    // 1) gives "AB1". Pasting the two-line clipboard keeps only "pw", the cut leaves "p", and
    // Shift+Delete empties the text.
    const Step steps[] = {
        {"select all, then type", 0, -1, L"xyz1", 0, L"xyz1"},
        {"middle backspace", 2, 2, L"", VK_BACK, L"xz1"},
        {"middle delete", 1, 1, L"", VK_DELETE, L"x1"},
        {"type over a selection", 0, 1, L"AB", 0, L"AB1"},
        {"delete a selection", 1, 3, L"", VK_DELETE, L"A"},
        {"backspace at the start", 0, 0, L"", VK_BACK, L"A"},
        {"paste over a selection (Ctrl+V)", 0, 1, L"\x16", 0, L"pw"},
        {"cut (Ctrl+X) removes without copying", 1, 2, L"\x18", 0, L"p"},
        {"Shift+Delete cuts the selection", 0, 1, L"", 0, L""},
    };
    Click(p);
    ASSERT_NE(nullptr, p->Native());
    // The clipboard holds two lines, so the paste step shows that only the first line is taken;
    // its content is checked again at the end.
    edittest::PutClipboardText(view.host.hwnd(), L"pw\r\nsecond line");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Select(p->Native(), s.start, s.end);
        // The table has no field for modifier keys, so this step is picked out by its name. It
        // sets the high bit of VK_SHIFT in the thread's keyboard state around the Delete key and
        // clears it afterwards, so later steps do not see Shift held.
        if (std::strcmp(s.name, "Shift+Delete cuts the selection") == 0) {
            BYTE keys[256] = {};
            GetKeyboardState(keys);
            keys[VK_SHIFT] = 0x80;
            SetKeyboardState(keys);
            view.Key(VK_DELETE);
            keys[VK_SHIFT] = 0;
            SetKeyboardState(keys);
        } else if (s.key) {
            view.Key(s.key);
        } else {
            view.Type(s.typed);
        }
        EXPECT_EQ(s.expected, p->Stored());
        // The native control must show exactly as many asterisks as there are stored characters.
        EXPECT_EQ(std::wstring(s.expected.size(), L'*'), edittest::WindowText(p->Native()));
    }
    // Nothing of the password reached the clipboard.
    EXPECT_EQ(L"pw\r\nsecond line", edittest::ClipboardUnicode());
}

// Without ESTYLE_PASSWORD, the text set before the click does not reach the native edit. Typing
// then replaces it, and the native edit shows plain characters rather than asterisks.
TEST_F(EditVariantsTest, PasswordWithoutThePasswordBitStartsEmpty)
{
    auto* p = Make<PasswordProbe>(0);
    p->SetWindowTextW(L"old");
    Click(p);
    EXPECT_EQ(L"", edittest::WindowText(p->Native()));
    view.Type(L"n");
    EXPECT_EQ(L"n", p->Stored());
    EXPECT_EQ(L"n", edittest::WindowText(p->Native()));
}

// A tab posts WM_VIEW_TABKEY in place of the key-down report, and pressing the caption ends
// editing with WM_VIEW_EDITCLOSED followed by WM_KILLFOCUS. `Key('Q')` stores a lower-case "q".
TEST_F(EditVariantsTest, PasswordReportsCarryTheId)
{
    auto* p = Make<PasswordProbe>(ESTYLE_PASSWORD);
    Click(p);
    EXPECT_TRUE(view.PostedMatch({{WM_CHAR, kId, 0}}));
    view.Key('Q');
    EXPECT_TRUE(view.PostedMatch({{WM_KEYDOWN, kId, 0}, {WM_CHAR, kId, 0}, {WM_KEYUP, kId, 0}}));
    view.Key(VK_TAB);
    EXPECT_TRUE(view.PostedMatch({{WM_VIEW_TABKEY, 0, 0}, {WM_CHAR, kId, 0}, {WM_KEYUP, kId, 0}}));
    view.Route(WM_NCLBUTTONDOWN, HTCAPTION, 0);
    EXPECT_TRUE(view.PostedMatch({{WM_VIEW_EDITCLOSED, kId, 0}, {WM_KILLFOCUS, kId, 0}}));
    EXPECT_EQ(L"q", p->Stored());
    EXPECT_EQ(1, p->IsModify());
}

// The stored password is wiped when cleared and when the view goes.
TEST_F(EditVariantsTest, PasswordIsWiped)
{
    // Placement new into a static buffer lets the test scan the object's own bytes, even after its
    // destructor has run, because that memory is never freed.
    alignas(PasswordProbe) static unsigned char place[sizeof(PasswordProbe)];
    auto* p = new (place) PasswordProbe;
    const wchar_t secret[] = L"s3cr3t-pass";
    p->SetWindowTextW(secret);
    auto contains = [&]() {
        const auto* bytes = static_cast<const unsigned char*>(place);
        // `sizeof secret - 2` drops the terminating wide character: 12 wchar_t of 2 bytes gives 24
        // bytes, less 2 is 22. The scan moves one byte at a time, so a copy at any offset is
        // found.
        for (size_t i = 0; i + sizeof secret - 2 <= sizeof place; ++i) {
            if (std::memcmp(bytes + i, secret, sizeof secret - 2) == 0)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(contains());
    p->SetWindowTextW(L"");
    EXPECT_FALSE(contains());
    p->SetWindowTextW(secret);
    // The destructor is called explicitly, and the bytes it leaves behind are scanned.
    p->~PasswordProbe();
    EXPECT_FALSE(contains());
}

TEST_F(EditVariantsTest, PasswordDrawsStarsOrPlaceholder)
{
    auto* p = Make<PasswordProbe>(ESTYLE_PASSWORD);
    p->SetTextColor(kInk);
    p->SetInitText(L"MMM");
    kvtest::DibCanvas empty(240, 60, 0xFFFFFFFF);
    p->Draw(empty.hdc());
    // The placeholder text drawn while the box is empty is looked for in its grey.
    const RECT placeholder = viewtest::FindColour(empty, 0x9D9D9D, 0, 0, 240, 60);
    EXPECT_FALSE(IsRectEmpty(&placeholder));
    p->SetWindowTextW(L"abc");
    kvtest::DibCanvas stars(240, 60, 0xFFFFFFFF);
    p->Draw(stars.hdc());
    const RECT ink = viewtest::FindColour(stars, viewtest::Rgb(kInk), 0, 0, 240, 60);
    EXPECT_FALSE(IsRectEmpty(&ink));
    // Three asterisks are far narrower than the text "abc" would be in this bold font.
    EXPECT_LT(ink.right - ink.left, 30);
}

// ---- inline edit ----

TEST_F(EditVariantsTest, InlineEditNotifiesTheEndOfAClickedEdit)
{
    // The host hook records each WM_NOTIFY as a message entry whose lParam is the notified key, so
    // it can be matched in order with the posted messages; `handled = false` leaves the message to
    // normal handling.
    view.host.onMessage = [this](UINT msg, WPARAM wp, LPARAM lp, bool& handled) -> LRESULT {
        if (msg == WM_NOTIFY) {
            const auto* key = reinterpret_cast<const NMKEY*>(lp);
            EXPECT_EQ(static_cast<UINT_PTR>(kId), key->hdr.idFrom);
            EXPECT_EQ(static_cast<UINT>(NM_KEYDOWN), key->hdr.code);
            EXPECT_NE(nullptr, key->hdr.hwndFrom);
            view.posted.push_back({msg, wp, static_cast<LPARAM>(key->nVKey), false});
        }
        handled = false;
        return 0;
    };
    auto* m = Make<Exposed<CTMEdit>>(0);
    Click(m);
    EXPECT_TRUE(m->GetState() & MEDIT_STATE_EDITING);
    view.Type(L"x");
    // Clears what the click and the typing recorded, so only the messages sent when editing ends
    // are matched.
    view.Clear();
    view.Route(WM_NCLBUTTONDOWN, HTCAPTION, 0);
    EXPECT_TRUE(view.PostedMatch(
        {{WM_NOTIFY, kId, VK_RETURN}, {WM_VIEW_EDITCLOSED, kId, 0}, {WM_KILLFOCUS, kId, 0}}));
    EXPECT_FALSE(m->GetState() & MEDIT_STATE_EDITING);

    // A focus change without a click on the view sends no notification.
    m->SetFocus();
    // With focus set directly rather than by a click, the end of editing below brings no
    // NM_KEYDOWN.
    ASSERT_NE(nullptr, m->Native());
    view.Clear();
    view.Route(WM_NCLBUTTONDOWN, HTCAPTION, 0);
    EXPECT_TRUE(view.PostedMatch({{WM_VIEW_EDITCLOSED, kId, 0}, {WM_KILLFOCUS, kId, 0}}));
}

// The 30 "M"s are far wider than the 100-pixel view, yet the ink stays within x 15..106 and
// reaches past 95: the text is cut short rather than drawn beyond the view.
TEST_F(EditVariantsTest, InlineEditCutsALongTextWithAnEllipsis)
{
    auto* m = Make<CTMEdit>(0, {10, 10, 110, 34});
    m->SetTextColor(kInk);
    m->SetWindowTextW(L"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    kvtest::DibCanvas canvas(240, 60, 0xFFFFFFFF);
    m->Draw(canvas.hdc());
    const RECT ink = viewtest::FindColour(canvas, viewtest::Rgb(kInk), 0, 0, 240, 60);
    EXPECT_GE(ink.left, 15);
    EXPECT_LE(ink.right, 106);
    EXPECT_GT(ink.right, 95);
}

TEST_F(EditVariantsTest, InlineEditHoverFrame)
{
    const std::wstring path = viewtest::Picture(L"variants", L"medit.png");
    // The image is 12 x 24; the sampled pixels are compared with `viewtest::Coord` of an image
    // position to show which part of the image was drawn there.
    ASSERT_TRUE(kvtest::WriteCoordinatePng(path, 12, 24));
    auto* m = Make<CTMEdit>(0, {10, 10, 110, 34});
    EXPECT_EQ(0, m->SetImage(path.c_str()));
    // The hover state makes the control draw its frame from the image.
    m->SetState(VSTATE_DEFAULT | VSTATE_HOVER, 0);
    kvtest::DibCanvas canvas(240, 60, 0xFF000000);
    m->Draw(canvas.hdc());
    EXPECT_EQ(viewtest::Coord(0, 0), canvas.Rgb(11, 11));  // top-left corner
    EXPECT_EQ(viewtest::Coord(4, 0), canvas.Rgb(108, 11)); // top-right corner beside the edge
    EXPECT_EQ(viewtest::Coord(0, 3), canvas.Rgb(50, 11));  // top edge
    EXPECT_EQ(viewtest::Coord(6, 3), canvas.Rgb(50, 32));  // bottom edge
    // Samples the centre of the view, where the test expects the fill column to be drawn; the bits
    // above 16 of that colour must be zero.
    EXPECT_EQ(0u, canvas.Rgb(50, 22) >> 16);               // the fill column
}

// ---- rounded box ----

TEST_F(EditVariantsTest, RoundedBoxCapsAndLines)
{
    const std::wstring path = viewtest::Picture(L"variants", L"caps.png");
    ASSERT_TRUE(kvtest::WriteCoordinatePng(path, 23, 23));
    CTREdit fresh;
    // A newly made rounded box has no border style.
    EXPECT_FALSE(fresh.GetStyle() & VSTYLE_BORDER);
    auto* r = Make<CTREdit>(0, {10, 10, 110, 33});
    EXPECT_EQ(0, r->SetImage(path.c_str()));
    RECT back, text;
    r->GetBackgroundRect(&back);
    r->GetClientRect(&text);
    // The background loses 11 pixels at each end for the caps: 10 + 11 = 21 and 110 - 11 = 99. The
    // text starts a further 4 pixels in, at 25.
    EXPECT_TRUE(kvtest::SameRect(RECT{21, 10, 99, 33}, back));
    EXPECT_EQ(10 + 11 + 4, text.left);
    kvtest::DibCanvas canvas(240, 60, 0xFF000000);
    EXPECT_EQ(0, r->Draw(canvas.hdc()));
    // The rows at the top and bottom of the view are drawn in the line colour.
    EXPECT_EQ(viewtest::Rgb(0x797979), canvas.Rgb(50, 10));
    EXPECT_EQ(viewtest::Rgb(0x797979), canvas.Rgb(50, 32));
    EXPECT_EQ(viewtest::Coord(0, 0), canvas.Rgb(10, 10));
    EXPECT_EQ(viewtest::Coord(12, 5), canvas.Rgb(99, 15));
}

// ---- search box ----

TEST_F(EditVariantsTest, SearchBoxClearButton)
{
    const std::wstring icon = viewtest::Picture(L"variants", L"icon.png");
    const std::wstring clear = viewtest::Picture(L"variants", L"clear.png");
    ASSERT_TRUE(kvtest::WritePng(icon, 12, 12, [](int, int) {
        return kvtest::Rgba{0, 200, 0, 255};
    }));
    ASSERT_TRUE(kvtest::WritePng(clear, 10, 10, [](int, int) {
        return kvtest::Rgba{200, 0, 0, 255};
    }));
    auto* s = Make<Exposed<CTSEdit>>(0, {10, 10, 210, 34});
    // A null path is rejected with -1.
    EXPECT_EQ(-1, s->SetImage(nullptr));
    EXPECT_EQ(0, s->SetImage(icon.c_str()));
    s->SetImageClear(clear.c_str(), nullptr);
    s->SetWindowTextW(L"abc");
    // Hit where it is drawn: 27 pixels from the right edge, 10 wide, centred.
    POINT on = {210 - 27 + 5, 22}, right = {210 - 5, 22}, above = {210 - 27 + 5, 12};
    EXPECT_EQ(1, s->IsInClearBtn(on));
    EXPECT_EQ(0, s->IsInClearBtn(right));
    EXPECT_EQ(0, s->IsInClearBtn(above));

    auto drawn = [&](uint32_t rgb) {
        kvtest::DibCanvas canvas(240, 60, 0xFFFFFFFF);
        s->Draw(canvas.hdc());
        return viewtest::FindColour(canvas, rgb, 0, 0, 240, 60);
    };
    // While the box holds text, the clear button is drawn and the search icon is not. The button
    // sits at {183, 17, 193, 27}, vertically centred on y 22 of the 10..34 view.
    const RECT red = drawn(0xC80000);
    EXPECT_TRUE(kvtest::SameRect(RECT{183, 17, 193, 27}, red));
    const RECT noIcon = drawn(0x00C800);
    EXPECT_TRUE(IsRectEmpty(&noIcon));

    // Clicking the button focuses the native edit and empties both it and the stored text.
    Click(on.x, on.y);
    ASSERT_NE(nullptr, s->Native());
    EXPECT_EQ(s->Native(), GetFocus());
    EXPECT_EQ(L"", edittest::WindowText(s->Native()));
    EXPECT_EQ(0, s->GetWindowTextLengthW());
    // The search icon is back.
    const RECT green = drawn(0x00C800);
    // With the text gone the 12 x 12 icon returns at the same left edge and is centred on y 22: 22
    // - 6 = 16.
    EXPECT_TRUE(kvtest::SameRect(RECT{183, 16, 195, 28}, green));
}

// After a key-down and a char carrying the id, the release is recorded twice: once with the id in
// wParam and once with the key in wParam and the id in lParam.
TEST_F(EditVariantsTest, SearchBoxKeyReleaseReachesTheHostTwice)
{
    auto* s = Make<CTSEdit>(0);
    Click(s);
    view.Clear();
    view.Key('K');
    EXPECT_TRUE(view.PostedMatch(
        {{WM_KEYDOWN, 'K', kId}, {WM_CHAR, kId, 0}, {WM_KEYUP, kId, 0}, {WM_KEYUP, 'K', kId}}));
}

} // namespace
