/*
 * Tests CTButton, a button placed under the root container of a ViewHost and driven by messages
 * passed in with the host's window. Each test makes a button with Make, drives it with the host's
 * Move, Down, Up and Leave helpers, and checks three things: the state flags, the WM_COMMAND
 * notifications posted to the host, and the pixels Draw puts on a DibCanvas. WriteCoordinatePng
 * pictures carry their own source position in each pixel, so comparing a canvas pixel with
 * Coord(x, y) shows which part of the picture landed there.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "Button.h"
#include "ViewHost.h"

using kvtest::Expect;
using viewtest::Coord;

namespace {

const WORD kId = 77;

class ButtonTest : public ::testing::Test {
protected:
    // Turns the rectangle into position and size for Create. Tests keep only the raw pointer and
    // never delete it.
    CTButton* Make(DWORD style, RECT r, WORD id = kId)
    {
        auto* b = new CTButton;
        b->Create(&view.root, style, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, id);
        return b;
    }
    static std::wstring ThreeState()
    {
        // Three 20 x 16 state pictures side by side.
        std::wstring path = viewtest::Picture(L"button", L"three.png");
        // Rewritten on every call, so each test draws from the same file contents.
        kvtest::WriteCoordinatePng(path, 60, 16);
        return path;
    }
    // A 16 x 28 picture that the default nine-grid cut splits into corners, edges and fills. Its
    // layout is given above the nine-grid test.
    static std::wstring Grid()
    {
        std::wstring path = viewtest::Picture(L"button", L"grid.png");
        kvtest::WriteCoordinatePng(path, 16, 28);
        return path;
    }
    // Host window and root container. Mouse helpers, screen coordinates and posted notifications
    // all go through it.
    viewtest::ViewHost view;
};

TEST_F(ButtonTest, ClickInsidePostsClickedAndReturnsToNormal)
{
    CTButton* b = Make(VSTYLE_DEFAULT, {10, 10, 90, 40});
    // Move returns 1 when the button took the message. Hovering adds VSTATE_HOVER to the default
    // state.
    EXPECT_EQ(1, view.Move(20, 20));
    EXPECT_EQ(VSTATE_DEFAULT | VSTATE_HOVER, b->GetState());
    EXPECT_EQ(1, view.Down(20, 20));
    EXPECT_TRUE(b->GetState() & VSTATE_PRESSED);
    // Tooltips are off while the button is pressed.
    EXPECT_EQ(0, b->IsEnableToolTip());
    // Releasing inside, even a pixel from where the press was, posts one click: the control ID in
    // the low word, VN_CLICKED in the high word, lParam 0.
    EXPECT_EQ(1, view.Up(21, 21));
    EXPECT_EQ(static_cast<DWORD>(VSTATE_DEFAULT), b->GetState());
    EXPECT_TRUE(
        view.Posted().Matches({{WM_COMMAND, MAKEWPARAM(kId, VN_CLICKED), 0, Expect::Posted}}));
}

TEST_F(ButtonTest, PressMoveOutReleaseStaysPressedUntilMouseLeave)
{
    CTButton* b = Make(VSTYLE_DEFAULT, {10, 10, 90, 40});
    view.Move(20, 20);
    view.Down(20, 20);
    EXPECT_EQ(0, view.Move(200, 200));
    EXPECT_FALSE(b->GetState() & VSTATE_HOVER);
    EXPECT_TRUE(b->GetState() & VSTATE_PRESSED);
    // Releasing outside returns 0, posts nothing and leaves the pressed flag set.
    EXPECT_EQ(0, view.Up(200, 200));
    EXPECT_TRUE(b->GetState() & VSTATE_PRESSED);
    // The container hands the leave to its hover view, which clears the press.
    view.Leave();
    // The press also gave the button the container's focus.
    EXPECT_EQ(static_cast<DWORD>(VSTATE_NORMAL | VSTATE_ACTIVE), b->GetState() & ~VSTATE_FOCUS);
    // Clearing the press on leave turns tooltips back on.
    EXPECT_EQ(1, b->IsEnableToolTip());
    EXPECT_TRUE(view.Posted().Matches({}));
}

TEST_F(ButtonTest, ReleaseWithoutPressPostsNothing)
{
    CTButton* b = Make(VSTYLE_DEFAULT, {10, 10, 90, 40});
    // An Up with no earlier Down is ignored and changes no state.
    EXPECT_EQ(0, view.Up(20, 20));
    EXPECT_EQ(static_cast<DWORD>(VSTATE_DEFAULT), b->GetState());
    EXPECT_TRUE(view.Posted().Matches({}));
}

TEST_F(ButtonTest, DisabledAnswersHitTestsButIgnoresTheMouse)
{
    CTButton* b = Make(VSTYLE_DEFAULT & ~VSTYLE_ENABLED, {10, 10, 90, 40});
    // WM_NCHITTEST takes screen coordinates and answers 1 inside even while disabled. x 95 is past
    // the right edge at 90.
    EXPECT_EQ(1, b->HandleMsg(view.host.hwnd(), WM_NCHITTEST, 0, view.Screen(20, 20)));
    EXPECT_EQ(0, b->HandleMsg(view.host.hwnd(), WM_NCHITTEST, 0, view.Screen(95, 20)));
    EXPECT_EQ(0, view.Move(20, 20));
    EXPECT_EQ(0, view.Down(20, 20));
    EXPECT_EQ(0, view.Up(20, 20));
    EXPECT_EQ(static_cast<DWORD>(VSTATE_DEFAULT), b->GetState());
    EXPECT_TRUE(view.Posted().Matches({}));
}

TEST_F(ButtonTest, HiddenButtonOrHiddenContainerAnswersNothing)
{
    CTButton* b = Make(VSTYLE_DEFAULT & ~VSTYLE_VISIBLE, {10, 10, 90, 40});
    EXPECT_EQ(0, b->HandleMsg(view.host.hwnd(), WM_NCHITTEST, 0, view.Screen(20, 20)));
    // Showing the button is not enough while its container is hidden.
    b->SetVisible(1, 0);
    view.root.SetVisible(0, 0);
    EXPECT_EQ(0, b->HandleMsg(view.host.hwnd(), WM_NCHITTEST, 0, view.Screen(20, 20)));
    EXPECT_EQ(0, b->HandleMsg(view.host.hwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(20, 20)));
}

TEST_F(ButtonTest, IdZeroStillReportsTheClick)
{
    // ID 0 still goes in the low word of wParam.
    Make(VSTYLE_DEFAULT, {10, 10, 90, 40}, 0);
    view.Down(20, 20);
    view.Up(20, 20);
    EXPECT_TRUE(
        view.Posted().Matches({{WM_COMMAND, MAKEWPARAM(0, VN_CLICKED), 0, Expect::Posted}}));
}

TEST_F(ButtonTest, ToggleStaysPushedUntilClickedAgain)
{
    CTButton* b = Make(VSTYLE_DEFAULT | BTN_STYLE_TOGGLE, {10, 10, 90, 40});
    view.Down(20, 20);
    view.Up(20, 20);
    // After one click a toggle stays down, showing VSTATE_PRESSED alone. A second click clears it.
    // Both clicks post a notification.
    EXPECT_EQ(1, b->GetDown());
    EXPECT_EQ(static_cast<DWORD>(VSTATE_PRESSED), b->GetState());
    view.Down(20, 20);
    view.Up(20, 20);
    EXPECT_EQ(0, b->GetDown());
    EXPECT_EQ(static_cast<DWORD>(VSTATE_DEFAULT), b->GetState());
    EXPECT_TRUE(
        view.Posted().Matches({{WM_COMMAND, MAKEWPARAM(kId, VN_CLICKED), 0, Expect::Posted},
                               {WM_COMMAND, MAKEWPARAM(kId, VN_CLICKED), 0, Expect::Posted}}));
}

TEST_F(ButtonTest, EveryPressInvertsTheSelectedFlag)
{
    CTButton* b = Make(VSTYLE_DEFAULT, {10, 10, 90, 40});
    EXPECT_EQ(0, b->IsSelected());
    // The flag flips on each press, not on release, so Down, Up, Down leaves it at 0.
    view.Down(20, 20);
    EXPECT_EQ(1, b->IsSelected());
    view.Up(20, 20);
    view.Down(20, 20);
    EXPECT_EQ(0, b->IsSelected());
    // SetCurSel sets the flag again. SetDown changes GetDown without touching the state flags.
    b->SetCurSel();
    EXPECT_EQ(1, b->IsSelected());
    b->SetDown(true);
    EXPECT_EQ(1, b->GetDown());
    EXPECT_EQ(static_cast<DWORD>(VSTATE_DEFAULT), b->GetState());
}

TEST_F(ButtonTest, LosingTheHoverTurnsTooltipsBackOn)
{
    CTButton* b = Make(VSTYLE_DEFAULT, {10, 10, 90, 40});
    b->EnableToolTip(0);
    b->ModifyState(0, VSTATE_HOVER, 0);
    EXPECT_EQ(0, b->IsEnableToolTip());
    // Here the first argument removes. Dropping VSTATE_HOVER turns tooltips back on, while adding
    // it in the call above left them off.
    b->ModifyState(VSTATE_HOVER, 0, 0);
    EXPECT_EQ(1, b->IsEnableToolTip());
}

TEST_F(ButtonTest, SetImageOnMissingFileLeavesNothingToDraw)
{
    CTButton* b = Make(VSTYLE_DEFAULT, {10, 10, 90, 40});
    // A missing file returns -1. With no picture, nothing is drawn, not even the text, so no
    // canvas pixel changes.
    EXPECT_EQ(-1, b->SetImage(L"C:\\no\\such\\btn.png"));
    b->SetText(L"OK");
    kvtest::DibCanvas canvas(100, 50, 0xFF123456);
    b->Draw(canvas.hdc());
    EXPECT_EQ(0, canvas.CountOther(0, 0, 100, 50, 0x123456));
}

// Three state pictures, centred at their own size: normal, hover, pressed (also while down).
TEST_F(ButtonTest, ThreeStatePictureFollowsTheState)
{
    // piece is the index of the 20-pixel state picture expected for each state.
    struct Case {
        DWORD state;
        bool down;
        int piece;
    } cases[] = {
        {VSTATE_DEFAULT, false, 0},
        {VSTATE_DEFAULT | VSTATE_HOVER, false, 1},
        {VSTATE_DEFAULT | VSTATE_HOVER | VSTATE_PRESSED, false, 2},
        {VSTATE_DEFAULT, true, 2},
    };
    CTButton* b = Make(VSTYLE_DEFAULT | BTN_STYLE_THREESTATE, {10, 10, 50, 40});
    ASSERT_EQ(0, b->SetImage(ThreeState().c_str()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        b->SetState(c.state, 0);
        // Being down forces the pressed picture, whatever the state flags say.
        if (c.down)
            b->SetDown(true);
        kvtest::DibCanvas canvas(100, 60, 0xFFFFFFFF);
        b->Draw(canvas.hdc());
        // (10 + 50 - 20) / 2 = 20, (10 + 40 - 16) / 2 = 17.
        EXPECT_EQ(Coord(20 * c.piece, 0), canvas.Rgb(20, 17));
        // The piece's last pixel is at (20 + 19, 17 + 15), and the white columns on either side
        // show it is drawn at its own size.
        EXPECT_EQ(Coord(20 * c.piece + 19, 15), canvas.Rgb(39, 32));
        EXPECT_EQ(0xFFFFFFu, canvas.Rgb(19, 17));
        EXPECT_EQ(0xFFFFFFu, canvas.Rgb(40, 17));
        // Reset so the next case starts up.
        b->SetDown(false);
    }
}

// Default nine-grid cut (radius 3): corners at x 0, 4, 8, 12; edges on row 4 at x 0, 2, 4, 6;
// fills in rows 6 to 26 at x 0, 2, 4, 6.
TEST_F(ButtonTest, NineGridPiecesLandWhereTheTableSays)
{
    // The button spans (10, 10)-(70, 40). The 3-pixel right corner starts at 70 - 3 = 67 and the
    // bottom one at 40 - 3 = 37.
    CTButton* b = Make(VSTYLE_DEFAULT, {10, 10, 70, 40});
    ASSERT_EQ(0, b->SetImage(Grid().c_str()));
    kvtest::DibCanvas canvas(100, 60, 0xFFFFFFFF);
    b->Draw(canvas.hdc());
    // Canvas point, then the source pixel expected there.
    struct Probe {
        int x, y, sx, sy;
    } probes[] = {
        {11, 11, 1, 1},  {12, 12, 2, 2},  // corner 0 at (10, 10)
        {68, 11, 5, 1},                   // corner 1 at (67, 10)
        {68, 38, 9, 1},                   // corner 2 at (67, 37)
        {11, 38, 13, 1},                  // corner 3 at (10, 37)
        {30, 10, 0, 4},  {60, 10, 0, 4},  // top edge
        {69, 20, 2, 4},                   // right edge
        {30, 39, 4, 4},                   // bottom edge
        {10, 20, 6, 4},                   // left edge
        {30, 11, 0, 6},  {30, 38, 0, 26}, // normal fill, inset by the border
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Coord(p.sx, p.sy), canvas.Rgb(p.x, p.y)) << p.x << "," << p.y;
}

TEST_F(ButtonTest, FillFollowsHoverPressAndInactive)
{
    struct Case {
        DWORD state;
        int column;
    } cases[] = {
        {VSTATE_DEFAULT, 0},
        {VSTATE_DEFAULT | VSTATE_HOVER, 2},
        {VSTATE_DEFAULT | VSTATE_PRESSED, 4},
        {VSTATE_NORMAL, 6},
    };
    CTButton* b = Make(VSTYLE_DEFAULT, {10, 10, 70, 40});
    ASSERT_EQ(0, b->SetImage(Grid().c_str()));
    for (const Case& c : cases) {
        b->SetState(c.state, 0);
        kvtest::DibCanvas canvas(100, 60, 0xFFFFFFFF);
        b->Draw(canvas.hdc());
        // Row 6 holds the fills. The column is 0, 2, 4 or 6 for rest, hover, pressed and
        // VSTATE_NORMAL alone.
        EXPECT_EQ(Coord(c.column, 6), canvas.Rgb(30, 11)) << std::hex << c.state;
    }
}

TEST_F(ButtonTest, NoBackColourMeansNoNormalFill)
{
    CTButton* b = Make(VSTYLE_DEFAULT & ~VSTYLE_BACKCOLOR & ~VSTYLE_BORDER, {10, 10, 70, 40});
    ASSERT_EQ(0, b->SetImage(Grid().c_str()));
    kvtest::DibCanvas canvas(100, 60, 0xFFFFFFFF);
    b->Draw(canvas.hdc());
    EXPECT_EQ(0xFFFFFFu, canvas.Rgb(30, 20));
    // Without a border no frame is drawn either.
    EXPECT_EQ(0xFFFFFFu, canvas.Rgb(30, 10));
    b->SetState(VSTATE_DEFAULT | VSTATE_HOVER, 0);
    kvtest::DibCanvas hovered(100, 60, 0xFFFFFFFF);
    b->Draw(hovered.hdc());
    // The hover fill reaches y 10, because with no border nothing insets it.
    EXPECT_EQ(Coord(2, 6), hovered.Rgb(30, 10));
}

// Alternative frame (0x400): no fill at rest; under the mouse the hover fill inset by 1 and a
// 2-pixel frame from the edges (0, 4)-(0, 5) on top and (2, 4)-(3, 4) on the right.
TEST_F(ButtonTest, AlternativeFrameShowsOnlyUnderTheMouse)
{
    CTButton* b = Make(VSTYLE_DEFAULT | BTN_STYLE_FLAT, {10, 10, 70, 40});
    ASSERT_EQ(0, b->SetImage(Grid().c_str()));
    kvtest::DibCanvas rest(100, 60, 0xFFFFFFFF);
    b->Draw(rest.hdc());
    EXPECT_EQ(0xFFFFFFu, rest.Rgb(30, 20));
    EXPECT_EQ(0xFFFFFFu, rest.Rgb(30, 10));

    b->SetState(VSTATE_DEFAULT | VSTATE_HOVER, 0);
    kvtest::DibCanvas hover(100, 60, 0xFFFFFFFF);
    b->Draw(hover.hdc());
    EXPECT_EQ(Coord(0, 4), hover.Rgb(30, 10));
    EXPECT_EQ(Coord(0, 5), hover.Rgb(30, 11));
    // The right frame's two columns, 68 and 69, take source pixels (2, 4) and (3, 4).
    EXPECT_EQ(Coord(2, 4), hover.Rgb(68, 20));
    EXPECT_EQ(Coord(3, 4), hover.Rgb(69, 20));
    EXPECT_EQ(2u, hover.Rgb(30, 12) >> 16); // the hover fill's column
}

TEST_F(ButtonTest, SquareStyleCutsEveryPieceFromTheCorner)
{
    CTButton* b = Make(VSTYLE_DEFAULT | BTN_STYLE_SQUARE, {10, 10, 70, 40});
    ASSERT_EQ(0, b->SetImage(Grid().c_str()));
    kvtest::DibCanvas canvas(100, 60, 0xFFFFFFFF);
    b->Draw(canvas.hdc());
    for (POINT p : {POINT{30, 20}, POINT{30, 10}, POINT{69, 20}, POINT{11, 11}}) {
        const uint32_t px = canvas.Rgb(p.x, p.y);
        // Both coordinate channels stay below 4, so every probe came from the top-left 4 x 4
        // block.
        EXPECT_LT(px >> 16, 4u) << p.x << "," << p.y;
        EXPECT_LT((px >> 8) & 0xFF, 4u) << p.x << "," << p.y;
    }
}

TEST_F(ButtonTest, ToggleAtRestHasNoFrameButPushedHas)
{
    CTButton* b = Make(VSTYLE_DEFAULT | BTN_STYLE_TOGGLE, {10, 10, 70, 40});
    ASSERT_EQ(0, b->SetImage(Grid().c_str()));
    kvtest::DibCanvas rest(100, 60, 0xFFFFFFFF);
    b->Draw(rest.hdc());
    // A toggle that is not pushed draws no frame along its top edge.
    EXPECT_EQ(0xFFFFFFu, rest.Rgb(30, 10));
    view.Down(20, 20);
    view.Up(20, 20);
    kvtest::DibCanvas pushed(100, 60, 0xFFFFFFFF);
    b->Draw(pushed.hdc());
    // Once pushed by a click, the toggle draws the top frame edge.
    EXPECT_EQ(Coord(0, 4), pushed.Rgb(30, 10));
    // Pushed is the pressed state alone: the inactive fill.
    EXPECT_EQ(Coord(6, 6), pushed.Rgb(30, 11));
}

// A style changed after SetImage must not make the drawing reach past the pieces it has.
TEST_F(ButtonTest, StyleChangedAfterSetImageDrawsOnlyExistingPieces)
{
    CTButton* b = Make(VSTYLE_DEFAULT | BTN_STYLE_THREESTATE, {10, 10, 70, 40});
    ASSERT_EQ(0, b->SetImage(ThreeState().c_str()));
    // Three-state is removed after loading, so only the three pieces SetImage cut are there to
    // draw.
    b->ModifyStyle(BTN_STYLE_THREESTATE, 0);
    kvtest::DibCanvas canvas(100, 60, 0xFFFFFFFF);
    b->Draw(canvas.hdc());
    // Pieces 0 to 2 exist and are drawn as corners; there is no fill, edge or fourth corner.
    EXPECT_EQ(Coord(1, 1), canvas.Rgb(11, 11));
    EXPECT_EQ(0xFFFFFFu, canvas.Rgb(30, 20));
    EXPECT_EQ(0xFFFFFFu, canvas.Rgb(30, 10));
    EXPECT_EQ(0xFFFFFFu, canvas.Rgb(11, 38));

    CTButton* grid = Make(VSTYLE_DEFAULT, {10, 10, 70, 40});
    ASSERT_EQ(0, grid->SetImage(Grid().c_str()));
    // The grid was cut as a nine-grid, then switched to three-state. Drawing then uses its first
    // piece, a 3 x 3 corner.
    grid->ModifyStyle(0, BTN_STYLE_THREESTATE);
    kvtest::DibCanvas three(100, 60, 0xFFFFFFFF);
    grid->Draw(three.hdc());
    // Piece 0 is now the 3 x 3 corner, centred: (10 + 70 - 3) / 2 = 38, (10 + 40 - 3) / 2 = 23.
    EXPECT_EQ(Coord(0, 0), three.Rgb(38, 23));
}

TEST_F(ButtonTest, CaptionColourShiftAndDisabledGrey)
{
    HFONT font = viewtest::SharpFont();
    // Without border or background, only the caption pixels differ from white.
    CTButton* b = Make(VSTYLE_DEFAULT & ~VSTYLE_BORDER & ~VSTYLE_BACKCOLOR, {10, 10, 110, 50});
    ASSERT_EQ(0, b->SetImage(Grid().c_str()));
    b->SetFont(font);
    b->SetText(L"Wexel");
    b->SetTextColor(RGB(0, 0, 255));
    kvtest::DibCanvas normal(130, 60, 0xFFFFFFFF);
    b->Draw(normal.hdc());
    // Bounding box of the pure blue pixels, which is where the caption was drawn.
    RECT at = viewtest::FindColour(normal, 0x0000FF, 0, 0, 130, 60);
    ASSERT_FALSE(IsRectEmpty(&at));
    // Centred in the button.
    EXPECT_NEAR((at.left + at.right) / 2, 60, 3);
    EXPECT_NEAR((at.top + at.bottom) / 2, 30, 3);

    b->SetState(VSTATE_DEFAULT | VSTATE_PRESSED, 0);
    kvtest::DibCanvas pressed(130, 60, 0xFFFFFFFF);
    b->Draw(pressed.hdc());
    RECT moved = viewtest::FindColour(pressed, 0x0000FF, 0, 0, 130, 60);
    // Pressing shifts the caption one pixel right and one pixel down.
    EXPECT_EQ(at.left + 1, moved.left);
    EXPECT_EQ(at.top + 1, moved.top);

    b->SetState(VSTATE_DEFAULT, 0);
    b->Enable(0, 0);
    kvtest::DibCanvas disabled(130, 60, 0xFFFFFFFF);
    b->Draw(disabled.hdc());
    RECT blue = viewtest::FindColour(disabled, 0x0000FF, 0, 0, 130, 60);
    EXPECT_TRUE(IsRectEmpty(&blue));
    RECT grey = viewtest::FindColour(disabled, 0x808080, 0, 0, 130, 60);
    // Disabled text is drawn in grey, in exactly the same place as the blue caption.
    EXPECT_TRUE(EqualRect(&grey, &at));
    DeleteObject(font);
}

// The icon sits 2 pixels inside the left edge (or centred with format 1), and is grey while
// the button is inactive.
TEST_F(ButtonTest, IconPlacementAndGreyWhenInactive)
{
    std::wstring iconPath = viewtest::Picture(L"button", L"icon.png");
    kvtest::WriteCoordinatePng(iconPath, 8, 8);
    CTButton* b = Make(VSTYLE_DEFAULT & ~VSTYLE_BORDER & ~VSTYLE_BACKCOLOR, {10, 10, 70, 40});
    ASSERT_EQ(0, b->SetImage(Grid().c_str()));
    // Loading an icon also sets BTN_STYLE_ICON.
    ASSERT_EQ(0, b->SetIconFile(iconPath.c_str()));
    EXPECT_TRUE(b->GetStyle() & BTN_STYLE_ICON);
    kvtest::DibCanvas left(100, 60, 0xFFFFFFFF);
    b->Draw(left.hdc());
    // Inset rectangle (12, 12, 68, 38): x = 12 + 2, y = (12 + 38 - 8) / 2 = 21.
    EXPECT_EQ(Coord(0, 0), left.Rgb(14, 21));
    // The 8 x 8 icon ends at (14 + 7, 21 + 7).
    EXPECT_EQ(Coord(7, 7), left.Rgb(21, 28));

    b->SetIconFormat(1);
    kvtest::DibCanvas centred(100, 60, 0xFFFFFFFF);
    b->Draw(centred.hdc());
    EXPECT_EQ(Coord(0, 0), centred.Rgb(36, 21)); // (12 + 68 - 8) / 2

    b->SetState(VSTATE_NORMAL, 0);
    kvtest::DibCanvas grey(100, 60, 0xFFFFFFFF);
    b->Draw(grey.hdc());
    // Centred at (36, 21), so pixel (7, 7) lands at (36 + 7, 21 + 7) = (43, 28).
    const uint32_t px = grey.Rgb(43, 28); // icon pixel (7, 7)
    // Inactive draws a grey copy: all three channels are equal, and the pixel is not white.
    EXPECT_EQ(px & 0xFF, (px >> 8) & 0xFF);
    EXPECT_EQ(px & 0xFF, px >> 16);
    EXPECT_NE(0xFFFFFFu, px);

    // A new icon drops the grey copy of the old one.
    std::wstring red = viewtest::Picture(L"button", L"red.png");
    kvtest::WritePng(red, 8, 8, [](int, int) { return kvtest::Rgba{255, 0, 0, 255}; });
    ASSERT_EQ(0, b->SetIconFile(red.c_str()));
    kvtest::DibCanvas again(100, 60, 0xFFFFFFFF);
    b->Draw(again.hdc());
    // If the grey copy of the old icon were reused, this pixel would come from the coordinate
    // picture and not from greyed red.
    const uint32_t g = again.Rgb(40, 25);
    EXPECT_EQ(g & 0xFF, g >> 16);
    EXPECT_LT(g & 0xFF, 0x60u); // the grey of pure red, not of the coordinate picture
}

} // namespace
