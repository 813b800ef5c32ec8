/*
 * Tests CTStatic, a text label, by drawing it on a white canvas and finding the bounding box of
 * its blue ink, and by routing mouse messages through the ViewHost to check state flags, the
 * cursor and the single VN_CLICKED notification. SetUp creates one font per test; every label
 * built by Make uses it and TearDown deletes it. The cases fix which drawing flag takes priority,
 * word wrap chosen at Create, the background's need for a style bit, hiding, the custom font, the
 * 1023-character cap and the enabled and disabled input paths.
 */
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "Static.h"
#include "ViewHost.h"

using kvtest::Expect;

namespace {

const WORD kId = 12;
// The same blue in two forms: as a COLORREF, RGB(0, 0, 255) is 0xFF0000, while canvas probes read
// red in the high byte and so see 0x0000FF.
const COLORREF kInk = RGB(0, 0, 255);
const uint32_t kInkRgb = 0x0000FF;

class StaticTest : public ::testing::Test {
protected:
    void SetUp() override { font = viewtest::SharpFont(); }
    void TearDown() override { DeleteObject(font); }
    CTStatic* Make(DWORD style, RECT r, const wchar_t* text = L"Wexel")
    {
        auto* s = new CTStatic;
        s->Create(&view.root, style, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, kId);
        s->SetFont(font);
        s->SetTextColor(kInk);
        s->SetText(text);
        return s;
    }
    // Draws on a fresh 240 x 120 white canvas and returns the box around the ink pixels, which is
    // empty when nothing was drawn in the ink colour.
    RECT Ink(CTStatic* s)
    {
        kvtest::DibCanvas canvas(240, 120, 0xFFFFFFFF);
        s->Draw(canvas.hdc());
        return viewtest::FindColour(canvas, kInkRgb, 0, 0, 240, 120);
    }
    viewtest::ViewHost view;
    HFONT font = nullptr;
};

// Label (10, 10, 210, 90): where the text lands for each combination of the drawing flags.
TEST_F(StaticTest, FlagTableChoosesTheFirstFormThatApplies)
{
    struct Flags {
        int multi, centre, top, offset;
    };
    // Builds a new label for each combination and detaches it after drawing, so each measurement
    // sees a single label.
    auto draw = [&](Flags f) {
        CTStatic* s = Make(VSTYLE_DEFAULT, {10, 10, 210, 90});
        s->SetMultiLineShow(f.multi);
        s->SetMultiLineCenterShow(f.centre);
        s->SetTextTop(f.top != 0);
        s->SetTextLeftOffset(f.offset);
        RECT r = Ink(s);
        view.root.RemoveAllChildItem();
        return r;
    };
    const RECT multi = draw({1, 0, 0, 0});
    const RECT centre = draw({0, 1, 0, 0});
    const RECT top = draw({0, 0, 1, 0});
    const RECT plain = draw({0, 0, 0, 0});
    const RECT offset = draw({0, 0, 0, 40});
    ASSERT_FALSE(IsRectEmpty(&multi));

    // Word-wrapped forms start at the top (no single line to centre vertically).
    EXPECT_LT(multi.left, 14);
    EXPECT_LT(multi.top, 16);
    // Centred horizontally around (10 + 210) / 2 = 110.
    EXPECT_NEAR((centre.left + centre.right) / 2, 110, 3);
    EXPECT_EQ(multi.top, centre.top);
    EXPECT_EQ(multi.left, top.left);
    // The top flag keeps the word-wrapped layout but moves it down by 8 pixels.
    EXPECT_EQ(multi.top + 8, top.top);
    // The plain form is one line centred vertically; the offset moves only it.
    EXPECT_NEAR((plain.top + plain.bottom) / 2, 50, 4);
    EXPECT_EQ(multi.left, plain.left);
    EXPECT_EQ(plain.left + 40, offset.left);
    EXPECT_EQ(plain.top, offset.top);

    // Multi-line wins over centred and top; centred wins over top; the offset is ignored.
    RECT r = draw({1, 1, 1, 40});
    EXPECT_TRUE(EqualRect(&r, &multi));
    r = draw({0, 1, 1, 40});
    EXPECT_TRUE(EqualRect(&r, &centre));
    r = draw({0, 0, 1, 40});
    EXPECT_TRUE(EqualRect(&r, &top));
}

TEST_F(StaticTest, WrapStyleGivenToCreateBreaksThePlainForm)
{
    const wchar_t* text = L"one two three four five six seven";
    // A 70-pixel-wide label, too narrow for the sentence on one line.
    CTStatic* single = Make(VSTYLE_DEFAULT, {10, 10, 80, 110}, text);
    RECT one = Ink(single);
    view.root.RemoveAllChildItem();
    CTStatic* wrapped = Make(VSTYLE_DEFAULT | STATIC_STYLE_WRAP, {10, 10, 80, 110}, text);
    RECT many = Ink(wrapped);
    // Wrapped ink is more than twice the single line's height and stays inside the label's right
    // edge at 80.
    EXPECT_GT(many.bottom - many.top, 2 * (one.bottom - one.top));
    EXPECT_LE(many.right, 80);
}

TEST_F(StaticTest, EmptyTextDrawsOnlyBackgroundAndBorder)
{
    // Empty text with the background style bit and a shown border.
    CTStatic* s = Make(VSTYLE_DEFAULT | STATIC_STYLE_BACKCOLOR, {10, 10, 60, 40}, L"");
    s->SetBackgroundColor(RGB(0, 255, 0));
    s->SetBorderColor(RGB(255, 0, 0));
    s->SetShowBorder(1);
    kvtest::DibCanvas canvas(80, 60, 0xFFFFFFFF);
    s->Draw(canvas.hdc());
    // One-pixel red frame: opposite corners (10, 10) and (59, 39).
    EXPECT_EQ(0xFF0000u, canvas.Rgb(10, 10));
    EXPECT_EQ(0xFF0000u, canvas.Rgb(59, 39));
    EXPECT_EQ(0x00FF00u, canvas.Rgb(11, 11));
    // The interior 11..58 by 11..38 is 48 x 28 pixels, all filled, and nothing is drawn right of x
    // 60.
    EXPECT_EQ(48 * 28, canvas.CountOther(11, 11, 59, 39, 0xFFFFFF));
    EXPECT_EQ(0, canvas.CountOther(60, 0, 80, 60, 0xFFFFFF));
}

TEST_F(StaticTest, BackgroundColourNeedsStyleBitTwo)
{
    CTStatic* s = Make(VSTYLE_DEFAULT, {10, 10, 60, 40}, L"");
    // Default background colour before any setter runs.
    EXPECT_EQ(0xEEEEEEu, s->GetBackgroundColor());
    const DWORD style = s->GetStyle();
    // Setting the colour leaves the style unchanged, so without STATIC_STYLE_BACKCOLOR nothing is
    // painted.
    s->SetBackgroundColor(RGB(0, 255, 0));
    EXPECT_EQ(style, s->GetStyle());
    kvtest::DibCanvas canvas(80, 60, 0xFFFFFFFF);
    s->Draw(canvas.hdc());
    EXPECT_EQ(0, canvas.CountOther(0, 0, 80, 60, 0xFFFFFF));
}

TEST_F(StaticTest, HiddenLabelDrawsNothing)
{
    CTStatic* s = Make(VSTYLE_DEFAULT & ~VSTYLE_VISIBLE, {10, 10, 60, 40});
    RECT r = Ink(s);
    EXPECT_TRUE(IsRectEmpty(&r));
}

TEST_F(StaticTest, CustomFontIsUsedInsteadOfTheViewFont)
{
    CTStatic* s = Make(VSTYLE_DEFAULT, {10, 10, 230, 110});
    // The custom font may be smoothed: measure every pixel the text touched.
    auto inked = [&] {
        kvtest::DibCanvas canvas(240, 120, 0xFFFFFFFF);
        s->Draw(canvas.hdc());
        return viewtest::FindOther(canvas, 0xFFFFFF);
    };
    RECT small = inked();
    // SetCustomFont with no arguments makes the text taller than the fixture font.
    s->SetCustomFont();
    RECT large = inked();
    EXPECT_GT(large.bottom - large.top, small.bottom - small.top);
    s->SetCustomFont(); // replaces (and frees) the first one
    // A second call draws exactly as the first did.
    RECT again = inked();
    EXPECT_TRUE(EqualRect(&again, &large));
}

TEST_F(StaticTest, TextIsCutAt1023Characters)
{
    CTStatic* s = Make(VSTYLE_DEFAULT, {10, 10, 60, 40});
    std::wstring longText(1500, L'x');
    // 1500 characters in; GetText returns 1023.
    s->SetText(longText.c_str());
    EXPECT_EQ(1023u, wcslen(s->GetText()));
}

TEST_F(StaticTest, ClickPostsClickedAndMoveOutReleasePostsNothing)
{
    CTStatic* s = Make(VSTYLE_DEFAULT, {10, 10, 60, 40});
    // Over the label, move, press and release are each handled; the release posts the one
    // notification and returns the state to default.
    EXPECT_EQ(1, view.Move(20, 20));
    EXPECT_TRUE(s->GetState() & VSTATE_HOVER);
    EXPECT_EQ(1, view.Down(20, 20));
    EXPECT_EQ(1, view.Up(20, 20));
    EXPECT_EQ(static_cast<DWORD>(VSTATE_DEFAULT), s->GetState());

    view.Move(20, 20);
    view.Down(20, 20);
    // Leaving the label while pressed is not handled, and the release outside posts nothing and
    // keeps the pressed state until Leave.
    EXPECT_EQ(0, view.Move(100, 100));
    EXPECT_EQ(0, view.Up(100, 100));
    EXPECT_TRUE(s->GetState() & VSTATE_PRESSED);
    view.Leave();
    EXPECT_EQ(static_cast<DWORD>(VSTATE_DEFAULT), s->GetState());
    EXPECT_TRUE(
        view.Posted().Matches({{WM_COMMAND, MAKEWPARAM(kId, VN_CLICKED), 0, Expect::Posted}}));
}

TEST_F(StaticTest, DisabledLabelAnswersOnlyHitTests)
{
    CTStatic* s = Make(VSTYLE_DEFAULT & ~VSTYLE_ENABLED, {10, 10, 60, 40});
    // Hit tests still succeed while disabled, but presses and releases are not handled and nothing
    // is posted.
    EXPECT_EQ(1, s->HandleMsg(view.host.hwnd(), WM_NCHITTEST, 0, view.Screen(20, 20)));
    EXPECT_EQ(0, view.Down(20, 20));
    EXPECT_EQ(0, view.Up(20, 20));
    EXPECT_TRUE(view.Posted().Matches({}));
}

TEST_F(StaticTest, TextCursorAfterHandledMessagesOnly)
{
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    HCURSOR beam = LoadCursorW(nullptr, IDC_IBEAM);
    CTStatic* s = Make(VSTYLE_DEFAULT, {10, 10, 60, 40});
    // Turns on the I-beam cursor for messages the label handles.
    s->IsSetCursor(1);
    struct Step {
        UINT msg;
        int x;
        bool beam;
    } steps[] = {{WM_MOUSEMOVE, 100, false},
                 {WM_MOUSEMOVE, 20, true},
                 {WM_LBUTTONDOWN, 20, true},
                 {WM_LBUTTONUP, 20, true},
                 {WM_LBUTTONDOWN, 100, false}};
    for (const Step& st : steps) {
        // Reset before each step so a beam left from the previous step cannot make a step pass.
        SetCursor(arrow);
        view.Route(st.msg, 0, MAKELPARAM(st.x, 20));
        EXPECT_EQ(st.beam ? beam : arrow, GetCursor()) << st.msg << " at " << st.x;
    }
}

} // namespace
