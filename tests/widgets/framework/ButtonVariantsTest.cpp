/*
 * Exercises CTButtonEx, CTButtonNum, CTPushButton and CTSButton through the ViewHost fixture. Each
 * test creates a view under the host's root, then either feeds mouse input or calls setters, draws
 * into a DibCanvas and probes single pixels. Pictures are generated: coordinate pictures, whose
 * colours are compared against Coord values naming a picture position, and solid pictures. A probe
 * can therefore tell which part of a picture landed where. Clicks are checked through the
 * WM_COMMAND messages posted to the host. A final test lays out one view of each kind, plus check
 * boxes, a group box and CTStaticEx labels, in a skinned window and saves the shot.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "ButtonEx.h"
#include "ButtonNum.h"
#include "Checkbox.h"
#include "GroupBox.h"
#include "PushButton.h"
#include "RectAssert.h"
#include "SButton.h"
#include "SkinShot.h"
#include "StaticEx.h"
#include "PictureFiles.h"
#include "ViewHost.h"

using kvtest::Expect;
using viewtest::Coord;

namespace {

// Id given to every view made by Make; it is the low word of the wParam that kClicked expects.
const WORD kId = 41;
// The notification each completed click must post: WM_COMMAND carrying kId and VN_CLICKED, lParam
// 0, matched as posted rather than sent.
const Expect kClicked = {WM_COMMAND, MAKEWPARAM(kId, VN_CLICKED), 0, Expect::Posted};

class ButtonVariantsTest : public ::testing::Test {
protected:
    // Creates a view of any type as a child of view.root with id kId, turning the RECT into
    // position and size; e.g. {10, 10, 110, 40} gives x 10, y 10, width 100, height 30.
    template <class View> View* Make(DWORD style, RECT r)
    {
        auto* v = new View;
        v->Create(&view.root, style, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, kId);
        return v;
    }
    // Path of a generated coordinate picture of w by h pixels, kept under the "variants" folder.
    static std::wstring Coordinates(const wchar_t* name, int w, int h)
    {
        return viewtest::CoordinatePicture(L"variants", name, w, h);
    }
    // The nine-grid of CTButton: corners at x 0, 4, 8, 12; edges on row 4; fills on rows 6-26.
    static std::wstring Grid() { return Coordinates(L"grid.png", 16, 28); }
    // Path of a generated one-colour picture of w by h pixels in the given colour.
    static std::wstring Solid(const wchar_t* name, int w, int h, kvtest::Rgba colour)
    {
        return viewtest::SolidPicture(L"variants", name, w, h, colour);
    }
    // Host whose root parents every view; it also drives mouse input and records posted messages.
    viewtest::ViewHost view;
};

// ---- CTButtonEx ------------------------------------------------------------------------------

TEST_F(ButtonVariantsTest, ButtonExClicksLikeAButtonAndStyle1000StaysPressed)
{
    auto* b = Make<CTButtonEx>(VSTYLE_DEFAULT, {10, 10, 110, 40});
    view.Move(20, 20);
    view.Down(20, 20);
    EXPECT_EQ(1, view.Up(20, 20));
    // After release a default-style button drops back to VSTATE_DEFAULT; focus is masked out
    // because the click may leave it set.
    EXPECT_EQ(static_cast<DWORD>(VSTATE_DEFAULT), b->GetState() & ~VSTATE_FOCUS);

    // With the toggle style the same click leaves VSTATE_PRESSED set; each of the two clicks posts
    // exactly one notification, in order.
    auto* sticky = Make<CTButtonEx>(VSTYLE_DEFAULT | BTN_STYLE_TOGGLE, {10, 50, 110, 80});
    view.Move(20, 60);
    view.Down(20, 60);
    EXPECT_EQ(1, view.Up(20, 60));
    EXPECT_TRUE(sticky->GetState() & VSTATE_PRESSED);
    EXPECT_TRUE(view.Posted().Matches({kClicked, kClicked}));
}

// Rows of the gradient run from white down by one grey step per row and start again at white
// after 256 rows; the first row holds the outline.
TEST_F(ButtonVariantsTest, ButtonExGradientWrapsAfter256Rows)
{
    // Leaving out VSTATE_BACKCOLOR lets the gradient show, and the 300-row height carries it past
    // the 256-row wrap.
    auto* b = Make<CTButtonEx>(VSTYLE_DEFAULT & ~VSTYLE_BACKCOLOR, {10, 10, 60, 310});
    kvtest::DibCanvas canvas(80, 320, 0xFF123456);
    b->Draw(canvas.hdc());
    // Row 10 is the outline, and the gradient starts at row 11 with 0xFE; row 110 is 99 rows
    // lower, so 0xFE - 99 = 0x9B; row 265 reaches 0, row 266 wraps to 0xFF.
    struct Row {
        int y;
        uint32_t rgb;
    } rows[] = {{10, 0xDCDCDC},  {11, 0xFEFEFE},  {110, 0x9B9B9B},
                {265, 0x000000}, {266, 0xFFFFFF}, {267, 0xFEFEFE}};
    for (const Row& r : rows)
        EXPECT_EQ(r.rgb, canvas.Rgb(30, r.y)) << r.y;
    // Column 10 is the button's left edge, drawn in the same outline colour as the top row.
    EXPECT_EQ(0xDCDCDCu, canvas.Rgb(10, 50)); // left outline
}

TEST_F(ButtonVariantsTest, ButtonExFramePiecesAndLines)
{
    auto* b = Make<CTButtonEx>(VSTYLE_DEFAULT, {10, 10, 70, 40});
    // Gradient turned off, so the fill probe reads the picture rather than gradient rows.
    b->SetGradualChange(0);
    // A null path is refused with -1, while a loadable picture returns 0.
    ASSERT_EQ(-1, b->SetImage(nullptr));
    ASSERT_EQ(0, b->SetImage(Coordinates(L"frame.png", 19, 28).c_str()));
    kvtest::DibCanvas canvas(100, 60, 0xFFFFFFFF);
    b->Draw(canvas.hdc());
    // The button covers x 10 to 69 and y 10 to 39, so corner probes sit on its last column (69)
    // and last row (39).
    struct Probe {
        int x, y;
        uint32_t rgb;
    } probes[] = {
        {10, 10, Coord(0, 0)},
        {69, 10, Coord(8, 0)}, // corners 0 and 1
        {69, 39, Coord(13, 3)},
        {10, 39, Coord(15, 3)}, // corners 2 and 3
        {11, 20, Coord(1, 5)},
        {30, 11, Coord(3, 6)}, // left and top edges
        {69, 20, Coord(6, 5)},
        {30, 39, Coord(8, 6)},             // right and bottom edges
        {30, 12, viewtest::Rgb(0x9FBAD2)}, // line at T + 2
        {30, 37, viewtest::Rgb(0x9FBAD2)}, // line at B - 3
        {30, 13, Coord(0, 8)},             // fill from (L + 2, T + 3)
    };
    for (const Probe& p : probes)
        EXPECT_EQ(p.rgb, canvas.Rgb(p.x, p.y)) << p.x << "," << p.y;
}

TEST_F(ButtonVariantsTest, ButtonExMessageManagerModeDrawsTwoTextsOnly)
{
    HFONT font = viewtest::SharpFont();
    auto* b = Make<CTButtonEx>(VSTYLE_DEFAULT, {0, 0, 400, 40});
    b->SetFont(font);
    b->SetTextColor(RGB(0, 0, 255));
    b->SetText(L"caption");
    // Message-manager mode draws only the two texts set by SetMsgManageText; the caption set above
    // must not appear.
    b->SetMsgManageFlag(1);
    b->SetMsgManageText(L"left text", nullptr);
    kvtest::DibCanvas one(420, 50, 0xFFFFFFFF);
    b->Draw(one.hdc());
    // The blue pixels are boxed; an empty box would mean no text at all.
    RECT first = viewtest::FindColour(one, 0x0000FF, 0, 0, 420, 50);
    ASSERT_FALSE(IsRectEmpty(&first));
    // The left text starts at least 12 pixels in and ends before x 150, so no blue is drawn over
    // the rest of the button.
    EXPECT_GE(first.left, 12);
    EXPECT_LT(first.right, 150);
    // No gradient in this mode: the background stays.
    EXPECT_EQ(0xFFFFFFu, one.Rgb(300, 20));

    // Null for the left text and a string for the right one; the search starts at x 200, so only
    // the right text is measured.
    b->SetMsgManageText(nullptr, L"99+");
    kvtest::DibCanvas two(420, 50, 0xFFFFFFFF);
    b->Draw(two.hdc());
    RECT second = viewtest::FindColour(two, 0x0000FF, 200, 0, 420, 50);
    ASSERT_FALSE(IsRectEmpty(&second));
    // The right text is right-aligned, ending 15 to 20 pixels before the button's right edge at
    // 400.
    EXPECT_LE(second.right, 385);
    EXPECT_GE(second.right, 380);
    DeleteObject(font);
}

TEST_F(ButtonVariantsTest, ButtonExCaptionGreyWhenDisabledAndIconGreyWhenInactive)
{
    HFONT font = viewtest::SharpFont();
    auto* b = Make<CTButtonEx>(VSTYLE_DEFAULT, {10, 10, 160, 40});
    b->SetGradualChange(0);
    b->SetFont(font);
    b->SetTextColor(RGB(0, 0, 255));
    b->SetText(L"Wexel");
    ASSERT_EQ(0, b->SetIconFile(Solid(L"red.png", 8, 8, {255, 0, 0, 255}).c_str()));
    kvtest::DibCanvas normal(180, 50, 0xFFFFFFFF);
    b->Draw(normal.hdc());
    // Icon at (R - 20, (T + B - 8) / 2) = (140, 21).
    EXPECT_EQ(0xFF0000u, normal.Rgb(140, 21));
    // (147, 28) is the icon's last pixel: 140 + 7, 21 + 7.
    EXPECT_EQ(0xFF0000u, normal.Rgb(147, 28));
    RECT blue = viewtest::FindColour(normal, 0x0000FF, 0, 0, 180, 50);
    ASSERT_FALSE(IsRectEmpty(&blue));
    EXPECT_GE(blue.left, 30); // moved right by 20 for the icon

    // The big-icon state draws the icon 10 by 10 from (138, 19): it grows up and left by 2 and
    // keeps the same last pixel.
    b->SetState(VSTATE_DEFAULT | BTNEX_STATE_BIGICON, 0);
    kvtest::DibCanvas big(180, 50, 0xFFFFFFFF);
    b->Draw(big.hdc());
    EXPECT_EQ(0xFF0000u, big.Rgb(138, 19));
    EXPECT_EQ(0xFF0000u, big.Rgb(147, 28));

    // VSTATE_NORMAL clears the big-icon bit again before the button is disabled.
    b->SetState(VSTATE_NORMAL, 0);
    b->Enable(0, 0);
    kvtest::DibCanvas off(180, 50, 0xFFFFFFFF);
    b->Draw(off.hdc());
    const uint32_t icon = off.Rgb(143, 24);
    // Equal red and blue bytes in the icon pixel show it was drawn in grey.
    EXPECT_EQ(icon & 0xFF, icon >> 16);
    // The search stops at x 130 to keep the icon out; the disabled caption is 0x808080 in exactly
    // the box the blue one had.
    RECT grey = viewtest::FindColour(off, 0x808080, 0, 0, 130, 50);
    EXPECT_TRUE(kvtest::SameRect(grey, blue));
    DeleteObject(font);
}

TEST_F(ButtonVariantsTest, ButtonExHeadIconShiftsTheOffsetCaption)
{
    HFONT font = viewtest::SharpFont();
    auto* b = Make<CTButtonEx>(VSTYLE_DEFAULT, {10, 10, 210, 40});
    b->SetGradualChange(0);
    b->SetFont(font);
    b->SetTextColor(RGB(0, 0, 255));
    b->SetText(L"head");
    b->SetHeadIconFile(Solid(L"green.png", 10, 12, {0, 255, 0, 255}).c_str());
    b->SetTextOffsetX(4);
    kvtest::DibCanvas canvas(230, 50, 0xFFFFFFFF);
    b->Draw(canvas.hdc());
    // Head icon at (L + 6, T + (30 - 12) / 2).
    RECT head = viewtest::FindColour(canvas, 0x00FF00, 0, 0, 230, 50);
    // 10 + 6 = 16 across and 10 + 9 = 19 down, giving a 10 by 12 box ending at (26, 31).
    EXPECT_TRUE(kvtest::SameRect(head, {16, 19, 26, 31}));
    RECT blue = viewtest::FindColour(canvas, 0x0000FF, 0, 0, 230, 50);
    // Caption from L + 4 + 10 + 6 = 30.
    EXPECT_GE(blue.left, 30);
    // The upper bound leaves room for the glyphs' side bearing after the computed start of 30.
    EXPECT_LE(blue.left, 33);
    DeleteObject(font);
}

// ---- CTButtonNum -----------------------------------------------------------------------------

TEST_F(ButtonVariantsTest, ButtonNumNeverStaysPushedAndInvertsItsSelection)
{
    auto* b = Make<CTButtonNum>(VSTYLE_DEFAULT | BTN_STYLE_TOGGLE, {10, 10, 90, 40});
    // Selection flips on the press itself, before release.
    view.Down(20, 20);
    EXPECT_EQ(1, b->IsSelected());
    EXPECT_EQ(1, view.Up(20, 20));
    // Even with the toggle style the numbered button returns to VSTATE_DEFAULT after release.
    EXPECT_EQ(static_cast<DWORD>(VSTATE_DEFAULT), b->GetState() & ~VSTATE_FOCUS);
    // Called without an argument, SetCurSel inverts the selection, here from 1 to 0.
    b->SetCurSel();
    EXPECT_EQ(0, b->IsSelected());
    EXPECT_TRUE(view.Posted().Matches({kClicked}));
}

TEST_F(ButtonVariantsTest, ButtonNumThreeStateShowsNoCaption)
{
    HFONT font = viewtest::SharpFont();
    auto* b = Make<CTButtonNum>(VSTYLE_DEFAULT | BTN_STYLE_THREESTATE, {10, 10, 90, 40});
    // A loadable picture is set, so an empty search below can only mean the caption was skipped in
    // the three-state style.
    ASSERT_EQ(0, b->SetImage(Solid(L"white3.png", 60, 16, {255, 255, 255, 255}).c_str()));
    b->SetFont(font);
    b->SetTextColor(RGB(0, 0, 255));
    b->SetText(L"123");
    kvtest::DibCanvas canvas(100, 50, 0xFFFFFFFF);
    b->Draw(canvas.hdc());
    RECT blue = viewtest::FindColour(canvas, 0x0000FF, 0, 0, 100, 50);
    EXPECT_TRUE(IsRectEmpty(&blue));
    DeleteObject(font);
}

// The icon stays at the left whatever its format; with an icon the caption starts 23 pixels in;
// button style 1 lowers an enabled caption by 4 pixels.
TEST_F(ButtonVariantsTest, ButtonNumIconAtLeftAndCaptionPlaces)
{
    HFONT font = viewtest::SharpFont();
    // No border and no back colour, so the only blue pixels come from the caption and the only red
    // ones from the icon.
    auto* b =
        Make<CTButtonNum>(VSTYLE_DEFAULT & ~VSTYLE_BORDER & ~VSTYLE_BACKCOLOR, {10, 10, 130, 50});
    ASSERT_EQ(0, b->SetImage(Grid().c_str()));
    b->SetFont(font);
    b->SetTextColor(RGB(0, 0, 255));
    b->SetText(L"Num");
    b->SetTextFormat(DT_SINGLELINE | DT_VCENTER);
    ASSERT_EQ(0, b->SetIconFile(Solid(L"red8.png", 8, 8, {255, 0, 0, 255}).c_str()));
    b->SetIconFormat(1);
    kvtest::DibCanvas plain(150, 60, 0xFFFFFFFF);
    b->Draw(plain.hdc());
    RECT icon = viewtest::FindColour(plain, 0xFF0000, 0, 0, 150, 60);
    // Icon at L + 4 = 14 across and (10 + 50 - 8) / 2 = 26 down, even with icon format 1.
    EXPECT_TRUE(kvtest::SameRect(icon, {14, 26, 22, 34}));
    RECT text = viewtest::FindColour(plain, 0x0000FF, 0, 0, 150, 60);
    ASSERT_FALSE(IsRectEmpty(&text));
    // Caption starts at L + 23 = 33; the upper bound allows for the glyphs' side bearing.
    EXPECT_GE(text.left, 33);
    EXPECT_LE(text.left, 36);

    b->SetButtonStyle(1);
    kvtest::DibCanvas lower(150, 60, 0xFFFFFFFF);
    b->Draw(lower.hdc());
    RECT dropped = viewtest::FindColour(lower, 0x0000FF, 0, 0, 150, 60);
    // Button style 1 moves the caption down exactly 4 pixels and leaves its left edge where it
    // was.
    EXPECT_EQ(text.top + 4, dropped.top);
    EXPECT_EQ(text.left, dropped.left);
    DeleteObject(font);
}

// The frame of a style-0x1000 numbered button shows at rest (CTButton hides it there).
TEST_F(ButtonVariantsTest, ButtonNumToggleStyleKeepsItsFrame)
{
    auto* b = Make<CTButtonNum>(VSTYLE_DEFAULT | BTN_STYLE_TOGGLE, {10, 10, 70, 40});
    ASSERT_EQ(0, b->SetImage(Grid().c_str()));
    kvtest::DibCanvas canvas(100, 60, 0xFFFFFFFF);
    b->Draw(canvas.hdc());
    // (30, 10) is on the button's top row and shows the grid's edge row, so the frame is drawn
    // with no hover or press.
    EXPECT_EQ(Coord(0, 4), canvas.Rgb(30, 10));
}

// ---- CTPushButton ----------------------------------------------------------------------------

TEST_F(ButtonVariantsTest, PushButtonClickedTwiceEndsReleasedWithoutHover)
{
    auto* b = Make<CTPushButton>(VSTYLE_DEFAULT, {10, 10, 90, 40});
    // Each message goes straight to HandleMsg at point (20, 20); only a press answers 1, and the
    // full state word is checked after each step.
    struct Step {
        UINT msg;
        LRESULT answer;
        DWORD state;
    } steps[] = {
        {WM_MOUSEMOVE, 0, VSTATE_DEFAULT | VSTATE_HOVER},
        {WM_LBUTTONDOWN, 1, VSTATE_DEFAULT | VSTATE_HOVER | VSTATE_PRESSED},
        {WM_LBUTTONUP, 0, VSTATE_DEFAULT | VSTATE_SELECTED},
        {WM_MOUSEMOVE, 0, VSTATE_DEFAULT | VSTATE_SELECTED},
        {WM_LBUTTONDOWN, 1, VSTATE_DEFAULT | VSTATE_SELECTED | VSTATE_PRESSED},
        {WM_LBUTTONUP, 0, VSTATE_DEFAULT | PUSHBTN_STATE_RELEASED},
        {WM_MOUSEMOVE, 0, VSTATE_DEFAULT | PUSHBTN_STATE_RELEASED},
        {WM_MOUSELEAVE, 0, VSTATE_DEFAULT},
        {WM_MOUSEMOVE, 0, VSTATE_DEFAULT | VSTATE_HOVER},
    };
    const HWND host = view.host.hwnd();
    for (const Step& s : steps) {
        EXPECT_EQ(s.answer, b->HandleMsg(host, s.msg, 0, MAKELPARAM(20, 20))) << s.msg;
        EXPECT_EQ(s.state, b->GetState()) << std::hex << s.msg;
    }
    EXPECT_TRUE(view.Posted().Matches({kClicked, kClicked}));
    // SetCurSel with an argument sets the selection to it directly.
    b->SetCurSel(1);
    EXPECT_EQ(1, b->IsSelected());
    b->SetCurSel(0);
    EXPECT_EQ(0, b->IsSelected());
}

TEST_F(ButtonVariantsTest, PushButtonDrawsFillAndFrameOnlyWhenHoveredOrPushed)
{
    struct Case {
        DWORD state;
        uint32_t fill;  // at (30, 20)
        uint32_t frame; // at (30, 10)
    } cases[] = {
        {VSTATE_DEFAULT, 0xFFFFFF, 0xFFFFFF},
        {VSTATE_DEFAULT | VSTATE_HOVER, Coord(2, 6), Coord(0, 4)},
        {VSTATE_DEFAULT | VSTATE_SELECTED, Coord(4, 6), Coord(0, 4)},
        {VSTATE_NORMAL, Coord(6, 6), Coord(6, 6)}, // the inactive fill, no frame
    };
    auto* b = Make<CTPushButton>(VSTYLE_DEFAULT & ~VSTYLE_BORDER, {10, 10, 70, 40});
    ASSERT_EQ(0, b->SetImage(Grid().c_str()));
    for (const Case& c : cases) {
        b->SetState(c.state, 0);
        kvtest::DibCanvas canvas(100, 60, 0xFFFFFFFF);
        b->Draw(canvas.hdc());
        // Only the top byte of the fill colour is compared, while the frame probe compares the
        // whole colour.
        EXPECT_EQ(c.fill >> 16, canvas.Rgb(30, 20) >> 16) << std::hex << c.state;
        EXPECT_EQ(c.frame, canvas.Rgb(30, 10)) << std::hex << c.state;
    }
}

TEST_F(ButtonVariantsTest, PushButtonIconCentredAndShiftedWhenPushed)
{
    auto* b = Make<CTPushButton>(VSTYLE_DEFAULT & ~VSTYLE_BORDER, {10, 10, 70, 40});
    ASSERT_EQ(0, b->SetImage(Grid().c_str()));
    ASSERT_EQ(0, b->SetIconFile(Solid(L"red8.png", 8, 8, {255, 0, 0, 255}).c_str()));
    b->SetText(L"never drawn");
    kvtest::DibCanvas rest(100, 60, 0xFFFFFFFF);
    b->Draw(rest.hdc());
    // An 8 by 8 icon centred in the 60 by 30 button: 10 + 26 = 36 across and 10 + 11 = 21 down.
    EXPECT_TRUE(
        kvtest::SameRect(viewtest::FindColour(rest, 0xFF0000, 0, 0, 100, 60), {36, 21, 44, 29}));
    b->SetCurSel(1);
    kvtest::DibCanvas pushed(100, 60, 0xFFFFFFFF);
    b->Draw(pushed.hdc());
    // Pushed, the icon moves one pixel right and one down.
    EXPECT_TRUE(
        kvtest::SameRect(viewtest::FindColour(pushed, 0xFF0000, 0, 0, 100, 60), {37, 22, 45, 30}));
}

// ---- CTSButton -------------------------------------------------------------------------------

TEST_F(ButtonVariantsTest, SButtonPicksOneOfSixIcons)
{
    auto* b =
        Make<CTSButton>(VSTYLE_DEFAULT & ~VSTYLE_BORDER & ~VSTYLE_BACKCOLOR, {10, 10, 70, 40});
    ASSERT_EQ(0, b->SetImage(Grid().c_str()));
    // The 13 by 78 strip holds six 13 by 13 icons stacked; loading it also sets BTN_STYLE_ICON.
    ASSERT_EQ(0, b->SetIconFileEx(Coordinates(L"strip.png", 13, 78).c_str()));
    EXPECT_TRUE(b->GetStyle() & BTN_STYLE_ICON);
    // Icon at (12 + 2, (12 + 38 - 13) / 2) = (14, 18).
    for (int k : {0, 3, 5}) {
        // Index k shows strip rows 13k to 13k + 12; e.g. k 3 puts strip pixel (0, 39) at (14, 18)
        // and (12, 51) at (26, 30), the icon's last pixel.
        b->SetCurSel(k);
        kvtest::DibCanvas canvas(100, 60, 0xFFFFFFFF);
        b->Draw(canvas.hdc());
        EXPECT_EQ(Coord(0, 13 * k), canvas.Rgb(14, 18)) << k;
        EXPECT_EQ(Coord(12, 13 * k + 12), canvas.Rgb(26, 30)) << k;
    }
    // Indexes outside 0..5 change nothing.
    for (int bad : {6, 100, -1}) {
        b->SetCurSel(bad);
        kvtest::DibCanvas canvas(100, 60, 0xFFFFFFFF);
        b->Draw(canvas.hdc());
        // Every bad index keeps the last good one, 5, whose first row is strip row 65.
        EXPECT_EQ(Coord(0, 65), canvas.Rgb(14, 18)) << bad;
    }
}

// An icon of its own after one from the set, and the set again: no set element is freed on its
// own, and nothing is freed twice when the button goes.
TEST_F(ButtonVariantsTest, SButtonSwitchesBetweenSetAndOwnIcon)
{
    auto* b =
        Make<CTSButton>(VSTYLE_DEFAULT & ~VSTYLE_BORDER & ~VSTYLE_BACKCOLOR, {10, 10, 70, 40});
    ASSERT_EQ(0, b->SetImage(Grid().c_str()));
    ASSERT_EQ(0, b->SetIconFileEx(Coordinates(L"strip.png", 13, 78).c_str()));
    b->SetCurSel(2);
    b->SetState(VSTATE_NORMAL, 0); // makes a grey copy of the set's icon
    kvtest::DibCanvas grey(100, 60, 0xFFFFFFFF);
    b->Draw(grey.hdc());
    b->SetState(VSTATE_DEFAULT, 0);
    // The own red icon is centred for its 8-pixel height: (12 + 38 - 8) / 2 = 21.
    ASSERT_EQ(0, b->SetIconFile(Solid(L"red8.png", 8, 8, {255, 0, 0, 255}).c_str()));
    kvtest::DibCanvas own(100, 60, 0xFFFFFFFF);
    b->Draw(own.hdc());
    EXPECT_EQ(0xFF0000u, own.Rgb(14, 21));
    // Chosen before the set is loaded again, this index does not carry over to the new set.
    b->SetCurSel(1);
    ASSERT_EQ(0, b->SetIconFileEx(Coordinates(L"strip.png", 13, 78).c_str()));
    kvtest::DibCanvas none(100, 60, 0xFFFFFFFF);
    b->Draw(none.hdc());
    // The new set has no icon chosen yet.
    EXPECT_EQ(0xFFFFFFu, none.Rgb(14, 18));
    b->SetCurSel(4);
    kvtest::DibCanvas again(100, 60, 0xFFFFFFFF);
    b->Draw(again.hdc());
    // Index 4 starts at strip row 13 * 4 = 52.
    EXPECT_EQ(Coord(0, 52), again.Rgb(14, 18));
    // Removes the button within the test, so its own icon and set icons are released here.
    view.root.RemoveAllChildItem();
}

// One of each view of this family in a skinned window, for a person to look at.
TEST(ButtonVariantsScreenshot, OneOfEachInASkinnedWindow)
{
    using viewtest::SkinShot;
    SkinShot shot(540, 460, L"按钮与复选框 Buttons and check boxes");
    CTContainer* root = shot.root();
    HFONT font = viewtest::SharpFont(12);
    root->SetFont(font);
    const DWORD kPlain = VSTYLE_DEFAULT & ~VSTYLE_BORDER & ~VSTYLE_BACKCOLOR;
    // Creates each view as a child of the window's root with id 1 and returns it for chaining.
    auto place = [root](CTView* v, DWORD style, int x, int y, int cx, int cy) {
        v->Create(root, style, 0, x, y, cx, cy, 1);
        return v;
    };

    auto* wide = new CTButtonEx;
    place(wide, VSTYLE_DEFAULT, 20, 45, 240, 34);
    wide->SetImage(SkinShot::Skin(L"btn_ex.png").c_str());
    wide->SetHeadIconFile(SkinShot::Skin(L"switch_icon.png").c_str());
    wide->SetText(L"宽按钮 CTButtonEx");
    wide->SetTextOffsetX(4);
    wide->SetTextColor(RGB(0x33, 0x33, 0x33));

    auto* message = new CTButtonEx;
    place(message, VSTYLE_DEFAULT, 280, 45, 240, 34);
    message->SetImage(SkinShot::Skin(L"btn_ex.png").c_str());
    message->SetMsgManageFlag(1);
    message->SetTextColor(RGB(0x33, 0x33, 0x33));
    message->SetMsgManageText(L"消息管理器", L"12 条");

    auto* number = new CTButtonNum;
    place(number, VSTYLE_DEFAULT, 20, 95, 110, 28);
    number->SetImage(SkinShot::Skin(L"btn.png").c_str());
    number->SetIconFile(SkinShot::Skin(L"switch_icon.png").c_str());
    number->SetText(L"编号 Num");

    auto* push = new CTPushButton;
    place(push, VSTYLE_DEFAULT, 150, 95, 40, 28);
    push->SetImage(SkinShot::Skin(L"btn.png").c_str());
    push->SetIconFile(SkinShot::Skin(L"switch_icon.png").c_str());
    push->SetCurSel(1);

    auto* small = new CTSButton;
    place(small, VSTYLE_DEFAULT, 210, 95, 90, 28);
    small->SetImage(SkinShot::Skin(L"btn.png").c_str());
    small->SetIconFileEx(SkinShot::Skin(L"sbtn_icons.png").c_str());
    small->SetCurSel(2);
    small->SetText(L"图标 S");

    auto* hovered = new CTButtonNum;
    place(hovered, VSTYLE_DEFAULT, 320, 95, 90, 28);
    hovered->SetImage(SkinShot::Skin(L"btn.png").c_str());
    hovered->SetText(L"悬停 hover");
    // Forced hover state, so the shot shows the hover cell without any mouse input.
    hovered->SetState(VSTATE_DEFAULT | VSTATE_HOVER, 0);

    auto* check = new CTCheckbox;
    place(check, kPlain | CHECKBOX_STYLE_CHECK, 20, 140, 140, 20);
    check->SetImage(SkinShot::Skin(L"checkbox.png").c_str());
    check->SetText(L"记住密码");
    check->SetSel(1);
    auto* unchecked = new CTCheckbox;
    place(unchecked, kPlain | CHECKBOX_STYLE_CHECK, 170, 140, 140, 20);
    unchecked->SetImage(SkinShot::Skin(L"checkbox.png").c_str());
    unchecked->SetText(L"自动登录");

    auto* group = new CTCheckboxGroup;
    place(group, VSTYLE_DEFAULT, 20, 170, 480, 20);
    const wchar_t* radios[] = {L"在线", L"忙碌", L"离开"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new CTCheckbox;
        // Radios are children of the group rather than the root and get ids 10 to 12; the group
        // selects the second and the third is disabled.
        radio->Create(group, kPlain | CHECKBOX_STYLE_RADIO, 0, 20 + 110 * i, 170, 100, 20,
                      static_cast<WORD>(10 + i));
        radio->SetImage(SkinShot::Skin(L"radio.png").c_str());
        radio->SetText(radios[i]);
    }
    group->SetCurSel(1);
    group->GetView(2)->Enable(0, 0);

    auto* box = new CTGroupBox;
    place(box, VSTYLE_DEFAULT | GROUPBOX_STYLE_ARROW, 20, 205, 240, 90);
    box->SetImage(SkinShot::Skin(L"groupbox.png").c_str());
    box->SetText(L"分组 Group box");
    box->SetState(VSTATE_DEFAULT | VSTATE_HOVER, 0);

    auto* contacts = new CTStaticEx;
    place(contacts, kPlain, 300, 205, 200, 36);
    contacts->SetSpecialCustom(1);
    contacts->SetChatInfoImage(SkinShot::Skin(L"switch_left.png").c_str(),
                               SkinShot::Skin(L"switch_right.png").c_str(),
                               SkinShot::Skin(L"switch_icon.png").c_str());
    contacts->SetTabText(L"当前联系人", 0);

    auto* tabs = new CTStaticEx;
    place(tabs, VSTYLE_DEFAULT & ~VSTYLE_BORDER, 0, 310, 540, 40);
    tabs->SetPersionInfoTab(1);
    for (const wchar_t* text : {L"基本资料", L"联系方式", L"个人说明"})
        tabs->AddTabText(text);
    tabs->SetCurSelItem(1);

    auto* underlined = new CTStaticEx;
    place(underlined, (VSTYLE_DEFAULT & ~VSTYLE_BORDER & ~VSTYLE_BACKCOLOR) | 0x1, 280, 250, 240,
          40);
    underlined->SetTextColor(RGB(0x16, 0x70, 0xEB));
    underlined->SetText(L"下划线文字 underlined");

    auto* gradient = new CTStaticEx;
    place(gradient, VSTYLE_DEFAULT, 20, 370, 240, 40);
    gradient->SetCustomGChange(1);
    gradient->SetCustomBorder(1);
    gradient->SetBorderColor(0xC8C8C8);
    gradient->SetText(L"渐变标签 gradient");

    auto* marker = new CTStaticEx;
    place(marker, VSTYLE_DEFAULT & ~VSTYLE_BORDER & ~VSTYLE_BACKCOLOR, 300, 380, 20, 12);
    marker->SetTabCustom(1);

    const SIZE client = shot.Client();
    // An opaque black canvas the size of the window's client area receives the shot.
    kvtest::DibCanvas canvas(client.cx, client.cy, 0xFF000000);
    ASSERT_TRUE(shot.Save(canvas, L"button-variants.png"));
    // The checked box shows its mark (not the plain white square of the unchecked one), the
    // selected tab is white in its grey band, the wide button's gradient darkens downwards.
    bool marked = false;
    // Same 12 by 12 area inside the checked box (x 20) and the unchecked one (x 170); any
    // differing pixel is the check mark.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            marked |= canvas.Rgb(20 + x, 144 + y) != canvas.Rgb(170 + x, 144 + y);
    EXPECT_TRUE(marked);
    // (120, 312) lies in the second tab, the selected one, while (5, 312) lies in the first tab's
    // grey band.
    EXPECT_EQ(0xFFFFFFu, canvas.Rgb(120, 312));
    EXPECT_EQ(0xF0F0F0u, canvas.Rgb(5, 312));
    // The wide button spans rows 45 to 79; its blue byte is higher at row 50 than at row 75.
    EXPECT_GT(canvas.Rgb(250, 50) & 0xFF, canvas.Rgb(250, 75) & 0xFF);
    DeleteObject(font);
}

} // namespace
