/*
 * These tests check CTCheckbox, CTCheckboxGroup and CTGroupBox. Each test sends mouse and hit-test
 * messages either straight to a view's HandleMsg or through the ViewHost's Down/Up routing. It
 * then checks selection, state bits and the WM_COMMAND notifications the host recorded as posted.
 * Make places a view under a parent with a style, rectangle and id. The drawing tests paint into a
 * DibCanvas and compare pixels against a generated strip of flat-coloured squares, so each picture
 * state shows up as its own red value. The group and group-box fixtures reuse these helpers and
 * the same ViewHost.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "Checkbox.h"
#include "GroupBox.h"
#include "RectAssert.h"
#include "ViewHost.h"

using kvtest::Expect;
using viewtest::Coord;

namespace {

// The default control id; every click notification below is expected with this id unless a child's
// own id is given.
const WORD kId = 52;
// One expected notification: WM_COMMAND with kId in the low word and VN_CLICKED in the high word,
// recorded as posted rather than sent.
const Expect kClicked = {WM_COMMAND, MAKEWPARAM(kId, VN_CLICKED), 0, Expect::Posted};

class CheckboxTest : public ::testing::Test {
protected:
    // Turns the rectangle into position and size, so {10, 10, 110, 30} becomes x 10, y 10, width
    // 100, height 20.
    template <class View> View* Make(CTView* parent, DWORD style, RECT r, WORD id = kId)
    {
        auto* v = new View;
        v->Create(parent, style, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, id);
        return v;
    }
    // Four squares of 14 pixels side by side, each a flat colour: square k has red 10 * (k + 1).
    static std::wstring Squares(int size)
    {
        std::wstring path = viewtest::Picture(L"checkbox", L"squares.png");
        // Pixel column x falls in square x / size; with size 14, column 20 is square 1 and gets
        // red 20.
        kvtest::WritePng(path, 4 * size, size, [size](int x, int) {
            return kvtest::Rgba{static_cast<uint8_t>(10 * (x / size + 1)), 0, 0, 255};
        });
        return path;
    }
    // The value canvas.Rgb reports for square k, with red in bits 16 to 23; square 1 gives 20 <<
    // 16.
    static uint32_t Square(int k) { return static_cast<uint32_t>(10 * (k + 1)) << 16; }
    // Packs client coordinates into lParam with wParam 0 and calls this view's handler directly,
    // bypassing the host's routing to other views.
    LRESULT Send(CTView* v, UINT msg, int x, int y)
    {
        return v->HandleMsg(view.host.hwnd(), msg, 0, MAKELPARAM(x, y));
    }
    viewtest::ViewHost view;
};

// One click posts at the press and at the release; the check changes in between by the style.
TEST_F(CheckboxTest, ClickChecksTogglesOrOnlyNotifies)
{
    // Each case gives the style, the check before the click and the check expected after the
    // release; style 0 leaves the check alone.
    struct Case {
        DWORD style;
        int checkedBefore;
        int checkedAfter;
    } cases[] = {
        {CHECKBOX_STYLE_CHECK, 0, 1},
        {CHECKBOX_STYLE_CHECK, 1, 0},
        {CHECKBOX_STYLE_RADIO, 0, 1},
        {CHECKBOX_STYLE_RADIO, 1, 1},
        {0, 0, 0},
        {0, 1, 1},
    };
    // Each case makes a fresh box and ends by clearing the posted messages and the root's
    // children, so posts and views do not carry over.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.checkedBefore);
        auto* box = Make<CTCheckbox>(&view.root, VSTYLE_DEFAULT | c.style, {10, 10, 110, 30});
        box->SetSel(c.checkedBefore);
        // The press returns 1 without touching the check; only the release applies the style rule
        // (CHECK flips it, RADIO sets it to 1).
        EXPECT_EQ(1, Send(box, WM_LBUTTONDOWN, 20, 20));
        EXPECT_EQ(c.checkedBefore, box->IsSelected());
        EXPECT_EQ(1, Send(box, WM_LBUTTONUP, 20, 20));
        EXPECT_EQ(c.checkedAfter, box->IsSelected());
        EXPECT_FALSE(box->GetState() & VSTATE_PRESSED);
        // Two notifications per click: one at the press and one at the release.
        EXPECT_TRUE(view.Posted().Matches({kClicked, kClicked}));
        view.host.Clear();
        view.root.RemoveAllChildItem();
    }
}

// Only a press inside the box is answered. A release with no press and a press at x 200, right of
// the box, both return 0. A release outside after a real press also returns 0, keeps
// VSTATE_PRESSED and adds no second notification.
TEST_F(CheckboxTest, ReleaseOutsideOrWithoutPressDoesNothing)
{
    auto* box =
        Make<CTCheckbox>(&view.root, VSTYLE_DEFAULT | CHECKBOX_STYLE_CHECK, {10, 10, 110, 30});
    EXPECT_EQ(0, Send(box, WM_LBUTTONUP, 20, 20));
    EXPECT_EQ(0, Send(box, WM_LBUTTONDOWN, 200, 20));
    EXPECT_EQ(1, Send(box, WM_LBUTTONDOWN, 20, 20));
    EXPECT_EQ(0, Send(box, WM_LBUTTONUP, 200, 20));
    EXPECT_EQ(0, box->IsSelected());
    EXPECT_TRUE(box->GetState() & VSTATE_PRESSED);
    EXPECT_TRUE(view.Posted().Matches({kClicked}));
}

TEST_F(CheckboxTest, HoverAndLeaveAndTheDisabledBoxIgnoresEverything)
{
    auto* box = Make<CTCheckbox>(&view.root, VSTYLE_DEFAULT, {10, 10, 110, 30});
    // Moving inside sets VSTATE_HOVER and returns 0; the leave clears it.
    EXPECT_EQ(0, Send(box, WM_MOUSEMOVE, 20, 20));
    EXPECT_TRUE(box->GetState() & VSTATE_HOVER);
    EXPECT_EQ(0, Send(box, WM_MOUSELEAVE, 0, 0));
    EXPECT_FALSE(box->GetState() & VSTATE_HOVER);
    // The hit test takes screen coordinates and answers 1 only while the box is enabled; once
    // disabled, a press also returns 0 and posts nothing.
    EXPECT_EQ(1, box->HandleMsg(view.host.hwnd(), WM_NCHITTEST, 0, view.Screen(20, 20)));
    box->Enable(0, 0);
    EXPECT_EQ(0, box->HandleMsg(view.host.hwnd(), WM_NCHITTEST, 0, view.Screen(20, 20)));
    EXPECT_EQ(0, Send(box, WM_LBUTTONDOWN, 20, 20));
    EXPECT_TRUE(view.Posted().Matches({}));
}

// The picture follows checked, hovered and enabled; it stands at the left, centred vertically,
// and the text begins 3 pixels after it.
TEST_F(CheckboxTest, PictureByStateAndTextPlace)
{
    // Expected square per state: enabled plain 0, checked 1, hovered 2, both 3. A disabled box
    // shows 2 unchecked and 3 checked whatever the hover.
    struct Case {
        bool enabled, checked, hovered;
        int square;
    } cases[] = {
        {true, false, false, 0}, {true, true, false, 1},   {true, false, true, 2},
        {true, true, true, 3},   {false, false, false, 2}, {false, true, false, 3},
        {false, true, true, 3},
    };
    HFONT font = viewtest::SharpFont();
    auto* box =
        Make<CTCheckbox>(&view.root, VSTYLE_DEFAULT | CHECKBOX_STYLE_RADIO, {10, 10, 150, 40});
    // SetImage returns 0 when the picture loads.
    ASSERT_EQ(0, box->SetImage(Squares(14).c_str()));
    box->SetFont(font);
    box->SetText(L"Radio");
    for (const Case& c : cases) {
        box->Enable(c.enabled, 0);
        box->SetState(
            VSTATE_DEFAULT | (c.checked ? VSTATE_SELECTED : 0) | (c.hovered ? VSTATE_HOVER : 0), 0);
        kvtest::DibCanvas canvas(160, 50, 0xFFFFFFFF);
        box->Draw(canvas.hdc());
        // (10 + 40 - 14) / 2 = 18.
        EXPECT_EQ(Square(c.square), canvas.Rgb(10, 18)) << c.square;
        // (23, 31) is the last pixel of the 14-pixel square that starts at (10, 18): 10 + 13 and
        // 18 + 13.
        EXPECT_EQ(Square(c.square), canvas.Rgb(23, 31)) << c.square;
        // The row just above the square is still the white background.
        EXPECT_EQ(0xFFFFFFu, canvas.Rgb(10, 17));
        // The text is found by its colour 0x444444. Its left edge should be 10 + 14 + 3 = 27,
        // allowing up to 3 more pixels.
        RECT text = viewtest::FindColour(canvas, 0x444444, 0, 0, 160, 50);
        ASSERT_FALSE(IsRectEmpty(&text));
        EXPECT_GE(text.left, 27);
        EXPECT_LE(text.left, 30);
    }
    DeleteObject(font);
}

// A box without the radio style draws a 12-pixel square. Column 21 (10 + 11) is the square's last
// column and column 22 is background.
TEST_F(CheckboxTest, PictureSizeTwelveUnlessRadioOrSetOtherwise)
{
    auto* box = Make<CTCheckbox>(&view.root, VSTYLE_DEFAULT, {10, 10, 110, 40});
    ASSERT_EQ(0, box->SetImage(Squares(12).c_str()));
    box->SetSel(1);
    kvtest::DibCanvas canvas(120, 50, 0xFFFFFFFF);
    box->Draw(canvas.hdc());
    // (10 + 40 - 12) / 2 = 19; the checked square spans 12 pixels.
    EXPECT_EQ(Square(1), canvas.Rgb(21, 30));
    EXPECT_EQ(0xFFFFFFu, canvas.Rgb(22, 30));

    // After SetCheckImgeSize(10) and a 10-pixel strip, the square sits at y (10 + 40 - 10) / 2 =
    // 20 and covers x 10..19. So (19, 20) is its top-right pixel and (20, 20) is background.
    box->SetCheckImgeSize(10);
    ASSERT_EQ(0, box->SetImage(Squares(10).c_str()));
    kvtest::DibCanvas small(120, 50, 0xFFFFFFFF);
    box->Draw(small.hdc());
    EXPECT_EQ(Square(1), small.Rgb(19, 20));
    EXPECT_EQ(0xFFFFFFu, small.Rgb(20, 20));
}

// ---- CTCheckboxGroup -------------------------------------------------------------------------

class CheckboxGroupTest : public CheckboxTest {
protected:
    // The group has id 60 and covers {10, 10, 310, 40}. Its three radio children have ids 61..63
    // and span x 10-100, 110-200 and 210-300 at y 10-30, leaving 10-pixel gaps such as x 105.
    void SetUp() override
    {
        group = Make<CTCheckboxGroup>(&view.root, VSTYLE_DEFAULT, {10, 10, 310, 40}, 60);
        for (int i = 0; i < 3; ++i)
            boxes[i] =
                Make<CTCheckbox>(group, VSTYLE_DEFAULT | CHECKBOX_STYLE_RADIO,
                                 {10 + 100 * i, 10, 100 + 100 * i, 30}, static_cast<WORD>(61 + i));
    }
    CTCheckboxGroup* group = nullptr;
    CTCheckbox* boxes[3] = {};
};

// No child is checked at first. A click at x 120 lands on child 1 and returns 1 for press and
// release; a click at x 220 moves the check to child 2. Each child posts two notifications under
// its own id.
TEST_F(CheckboxGroupTest, ReleaseOnAChildMovesTheCheck)
{
    EXPECT_EQ(-1, group->GetCurSel());
    EXPECT_EQ(1, view.Down(120, 20));
    EXPECT_EQ(1, view.Up(120, 20));
    EXPECT_EQ(1, group->GetCurSel());
    EXPECT_EQ(1, boxes[1]->IsSelected());
    view.Down(220, 20);
    view.Up(220, 20);
    EXPECT_EQ(2, group->GetCurSel());
    EXPECT_EQ(0, boxes[1]->IsSelected());
    EXPECT_EQ(1, boxes[2]->IsSelected());
    EXPECT_TRUE(view.Posted().Matches({{WM_COMMAND, MAKEWPARAM(62, VN_CLICKED), 0},
                                       {WM_COMMAND, MAKEWPARAM(62, VN_CLICKED), 0},
                                       {WM_COMMAND, MAKEWPARAM(63, VN_CLICKED), 0},
                                       {WM_COMMAND, MAKEWPARAM(63, VN_CLICKED), 0}}));
}

// A press and release over the disabled child return 0 and leave child 0 checked. A release at x
// 105 falls between children.
TEST_F(CheckboxGroupTest, DisabledChildIsSkipped)
{
    group->SetCurSel(0);
    boxes[1]->Enable(0, 0);
    EXPECT_EQ(0, Send(group, WM_LBUTTONDOWN, 120, 20));
    EXPECT_EQ(0, Send(group, WM_LBUTTONUP, 120, 20));
    EXPECT_EQ(0, group->GetCurSel());
    EXPECT_EQ(1, boxes[0]->IsSelected());
    EXPECT_EQ(0, boxes[1]->IsSelected());
    // Between the children nothing answers either.
    EXPECT_EQ(0, Send(group, WM_LBUTTONUP, 105, 20));
    EXPECT_TRUE(view.Posted().Matches({}));
}

// A move over child 2 hovers it and clears hover on every other enabled child.
TEST_F(CheckboxGroupTest, MouseMoveHoversTheChildUnderItAndLeavesTheOthers)
{
    boxes[0]->SetState(VSTATE_DEFAULT | VSTATE_HOVER, 0);
    Send(group, WM_MOUSEMOVE, 220, 20);
    EXPECT_FALSE(boxes[0]->GetState() & VSTATE_HOVER);
    EXPECT_FALSE(boxes[1]->GetState() & VSTATE_HOVER);
    EXPECT_TRUE(boxes[2]->GetState() & VSTATE_HOVER);
    // A disabled child under the mouse is left, not hovered.
    boxes[1]->Enable(0, 0);
    boxes[1]->SetState(VSTATE_DEFAULT | VSTATE_HOVER, 0);
    Send(group, WM_MOUSEMOVE, 120, 20);
    // Child 2 still loses its hover on this move.
    EXPECT_TRUE(boxes[1]->GetState() & VSTATE_HOVER); // a disabled box ignores even the leave
    EXPECT_FALSE(boxes[2]->GetState() & VSTATE_HOVER);
}

// The hit area is the union of the children, {10, 10, 300, 30}, not the group's own {10, 10, 310,
// 40}. So y 35 below the children and x 105 in a gap both answer 0.
TEST_F(CheckboxGroupTest, HitTestAreaIsTheUnionOfTheChildren)
{
    RECT area;
    group->GetScrollViewRect(&area);
    EXPECT_TRUE(kvtest::SameRect(area, {10, 10, 300, 30}));
    const HWND host = view.host.hwnd();
    EXPECT_EQ(1, group->HandleMsg(host, WM_NCHITTEST, 0, view.Screen(50, 20)));
    EXPECT_EQ(0, group->HandleMsg(host, WM_NCHITTEST, 0, view.Screen(50, 35)));
    EXPECT_EQ(0, group->HandleMsg(host, WM_NCHITTEST, 0, view.Screen(105, 20)));
    // The group reports the root's scroll bar as its own.
    EXPECT_EQ(view.root.GetScrollBar(1), group->GetScrollBar(1));
}

TEST_F(CheckboxGroupTest, VisibilityAndEnableReachTheChildren)
{
    // Hiding the group hides each child, yet the group keeps its own VSTYLE_VISIBLE bit.
    group->SetVisible(0, 0);
    EXPECT_TRUE(group->GetStyle() & VSTYLE_VISIBLE);
    for (CTCheckbox* box : boxes)
        EXPECT_FALSE(box->GetStyle() & VSTYLE_VISIBLE);
    group->SetVisible(1, 0);
    group->Enable(0, 0);
    EXPECT_FALSE(group->IsEnable());
    for (CTCheckbox* box : boxes)
        EXPECT_FALSE(box->IsEnable());
    // With the group and its children disabled, a press on child 0 returns 0.
    EXPECT_EQ(0, view.Down(20, 20));
}

TEST_F(CheckboxGroupTest, SetCurSelToNoChildClearsTheOldCheck)
{
    group->SetCurSel(2);
    EXPECT_EQ(1, boxes[2]->IsSelected());
    // An index beyond the three children is stored as given and unchecks them all; -1 then 0
    // checks child 0 again.
    group->SetCurSel(7);
    EXPECT_EQ(7, group->GetCurSel());
    for (CTCheckbox* box : boxes)
        EXPECT_EQ(0, box->IsSelected());
    group->SetCurSel(-1);
    group->SetCurSel(0);
    EXPECT_EQ(1, boxes[0]->IsSelected());
}

// ---- CTGroupBox ------------------------------------------------------------------------------

class GroupBoxTest : public CheckboxTest {
protected:
    CTGroupBox* Box(DWORD style)
    {
        // The group box covers {10, 10, 210, 110}.
        return Make<CTGroupBox>(&view.root, VSTYLE_DEFAULT | style, {10, 10, 210, 110});
    }
};

TEST_F(GroupBoxTest, PressAnywhereReleaseInHeaderToggles)
{
    CTGroupBox* g = Box(0);
    RECT header;
    g->GetHeaderRect(&header);
    // The header is inset 2 pixels from the box and is 25 pixels tall.
    EXPECT_TRUE(kvtest::SameRect(header, {12, 12, 208, 37}));
    struct Click {
        POINT down, up;
        int expanded;
    } clicks[] = {
        {{50, 80}, {50, 20}, 1}, // body to header
        {{50, 20}, {50, 20}, 0}, // header
        {{50, 80}, {50, 80}, 0}, // body only
    };
    // Press and release both return 0. Only a release inside the header toggles expansion,
    // wherever the press was, so the three clicks give 1, then 0, then 0 with two notifications.
    for (const Click& c : clicks) {
        EXPECT_EQ(0, Send(g, WM_LBUTTONDOWN, c.down.x, c.down.y));
        EXPECT_EQ(0, Send(g, WM_LBUTTONUP, c.up.x, c.up.y));
        EXPECT_EQ(c.expanded, g->IsExpand());
    }
    EXPECT_TRUE(g->GetState() & VSTATE_PRESSED); // the last press is still held
    // Only the mouse leave clears the press left by the body-only click.
    Send(g, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(g->GetState() & VSTATE_PRESSED);
    EXPECT_TRUE(view.Posted().Matches({kClicked, kClicked}));
}

TEST_F(GroupBoxTest, HoverOnlyOverTheHeader)
{
    CTGroupBox* g = Box(0);
    // Hover is set at y 20 inside the header and cleared at y 80 in the body.
    Send(g, WM_MOUSEMOVE, 50, 20);
    EXPECT_TRUE(g->GetState() & VSTATE_HOVER);
    Send(g, WM_MOUSEMOVE, 50, 80);
    EXPECT_FALSE(g->GetState() & VSTATE_HOVER);
}

TEST_F(GroupBoxTest, InertBoxAnswersTheHitTestButIgnoresClicks)
{
    CTGroupBox* g = Box(GROUPBOX_STYLE_INERT);
    // An inert box still answers the hit test, but its moves and clicks change no state and post
    // nothing.
    EXPECT_EQ(1, g->HandleMsg(view.host.hwnd(), WM_NCHITTEST, 0, view.Screen(50, 20)));
    Send(g, WM_MOUSEMOVE, 50, 20);
    Send(g, WM_LBUTTONDOWN, 50, 20);
    Send(g, WM_LBUTTONUP, 50, 20);
    EXPECT_EQ(0, g->IsExpand());
    EXPECT_EQ(static_cast<DWORD>(VSTATE_DEFAULT), g->GetState());
    EXPECT_TRUE(view.Posted().Matches({}));
}

// Header strip (hovered or plain), the arrow by the expanded bit while hovered, background and
// border.
TEST_F(GroupBoxTest, DrawsHeaderStripArrowAndFrame)
{
    std::wstring path = viewtest::Picture(L"checkbox", L"groupbox.png");
    // Expected colours are given as Coord(x, y) of this 16 by 30 source picture.
    kvtest::WriteCoordinatePng(path, 16, 30);
    CTGroupBox* g = Box(GROUPBOX_STYLE_ARROW);
    g->SetImage(path.c_str());
    // Setting a picture turns on GROUPBOX_STYLE_PICTURES.
    EXPECT_TRUE(g->GetStyle() & GROUPBOX_STYLE_PICTURES);
    struct Case {
        DWORD state;
        uint32_t strip; // at (20, 12)
        uint32_t arrow; // at (110, 20), the arrow's top-left: ((12 + 208) / 2, (12 + 37 - 10) / 2)
    } cases[] = {
        {VSTATE_DEFAULT, Coord(2, 11), Coord(2, 18)}, // no arrow: the strip
        {VSTATE_DEFAULT | VSTATE_HOVER, Coord(0, 11), Coord(0, 0)},
        {VSTATE_DEFAULT | VSTATE_HOVER | GROUPBOX_STATE_EXPANDED, Coord(0, 11), Coord(8, 0)},
    };
    for (const Case& c : cases) {
        g->SetState(c.state, 0);
        // The canvas starts black, so the white at (100, 80) must come from the box's own
        // background.
        kvtest::DibCanvas canvas(220, 120, 0xFF000000);
        g->Draw(canvas.hdc());
        EXPECT_EQ(c.strip, canvas.Rgb(20, 12)) << std::hex << c.state;
        EXPECT_EQ(c.arrow, canvas.Rgb(110, 19)) << std::hex << c.state;
        EXPECT_EQ(viewtest::Rgb(0xE2E0CF), canvas.Rgb(10, 60)); // border
        EXPECT_EQ(0xFFFFFFu, canvas.Rgb(100, 80));              // background
    }
}

} // namespace
