/*
 * Tests CToolTipView drawing and hit testing, and the window lifecycle of ToolTipSimple. Drawing
 * tests paint into a kvtest::DibCanvas filled with a known background and read pixels back, so any
 * point the view should leave alone must still read as that background. Hit tests build a CTView
 * root and middle parent on a real RecordingWindow host and convert client points to screen
 * coordinates, because WM_NCHITTEST carries screen coordinates. The ToolTipSimple tests read the
 * embedded window through a probe subclass and pump messages until a timer shows it.
 */
#include <windows.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "DibCanvas.h"
#include "RecordingWindow.h"
#include "ToolTipSimple.h"
#include "ToolTipView.h"

namespace {

const uint32_t kFill = 0xFFFFE1; // 0xE1FFFF as a COLORREF
const uint32_t kEdge = 0xC8C8C8;

TEST(ToolTipView, DrawsABalloonWithTheArrowBelow)
{
    // The background's low 24 bits are zero, so Rgb reading 0 at a point means the view drew
    // nothing there.
    kvtest::DibCanvas canvas(140, 80, 0xFF000000);
    CToolTipView view;
    view.SetRect(10, 10, 110, 50);
    // Empty text leaves only the body, its edge and the arrow to check; Draw returns 0 when it
    // paints, against -1 for a hidden view below.
    view.SetText(L"");
    EXPECT_EQ(view.Draw(canvas.hdc()), 0);
    EXPECT_EQ(canvas.Rgb(100, 30), kFill);
    EXPECT_EQ(canvas.Rgb(11, 11), kFill);
    EXPECT_EQ(canvas.Rgb(10, 30), kEdge);
    EXPECT_EQ(canvas.Rgb(40, 10), kEdge);
    // Row 40 is already the bottom edge, so the body takes rows 10 to 40 of the 10-to-50 rect and
    // the rows below belong to the arrow.
    EXPECT_EQ(canvas.Rgb(20, 40), kEdge);
    // The arrow under the body, and nothing beside it.
    EXPECT_EQ(canvas.Rgb(60, 44), kFill);
    EXPECT_EQ(canvas.Rgb(20, 45), 0u);
    EXPECT_EQ(canvas.Rgb(100, 45), 0u);
    EXPECT_EQ(canvas.Rgb(120, 30), 0u);
}

TEST(ToolTipView, TextUsesTheStoredColour)
{
    kvtest::DibCanvas canvas(200, 80, 0xFF000000);
    CToolTipView view;
    // A known font is selected so the text has real glyphs to find.
    view.SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    view.SetRect(0, 0, 190, 60);
    view.SetText(L"MMMM");
    view.SetTextColor(RGB(0, 0, 255));
    view.Draw(canvas.hdc());
    // Text pixels fall right of (3, 5), in the stored colour or blended towards it.
    int blue = 0;
    for (int y = 5; y < 30; ++y)
        for (int x = 3; x < 80; ++x) {
            uint32_t px = canvas.Rgb(x, y);
            // Rgb keeps red in bits 16 to 23 and blue in the low byte; counting pixels whose blue
            // beats red by more than 40 also catches edges blended with the fill, while the fill
            // itself (blue 0xE1, red 0xFF) never counts.
            if ((px & 0xFF) > ((px >> 16) & 0xFF) + 40)
                ++blue;
        }
    EXPECT_GT(blue, 0);
    // Far right of the four letters only fill remains, so the text colour does not spread as a
    // background.
    EXPECT_EQ(canvas.CountOther(100, 35, 180, 48, kFill), 0);
}

TEST(ToolTipView, HiddenDrawsNothing)
{
    kvtest::DibCanvas canvas(60, 60, 0xFF000000);
    CTView parent;
    auto* view = new CToolTipView;
    parent.Add(view);
    view->SetRect(0, 0, 50, 50);
    // Only the parent is hidden, so Draw has to look at its ancestors to return -1 and leave the
    // canvas untouched.
    parent.SetVisible(0, 0);
    EXPECT_EQ(view->Draw(canvas.hdc()), -1);
    EXPECT_EQ(canvas.CountOther(0, 0, 60, 60, 0), 0);
    parent.RemoveAllChildItem();
}

TEST(ToolTipView, HitTestThroughHiddenAncestors)
{
    kvtest::RecordingWindow host(kvtest::RecordingWindow::DefaultFilter, WS_POPUP,
                                 {30, 40, 330, 240});
    CTView root, middle;
    root.SetHwnd(host.hwnd());
    root.SetRect(0, 0, 300, 200);
    middle.SetRect(0, 0, 300, 200);
    root.Add(&middle);
    CToolTipView view;
    view.Create(&middle, VSTYLE_DEFAULT, 0, 100, 50, 80, 40, 3);
    // WM_NCHITTEST is answered with 1 inside the view and 0 elsewhere.
    auto hit = [&](int x, int y) {
        POINT p = {x, y};
        ClientToScreen(host.hwnd(), &p);
        return view.HandleMsg(host.hwnd(), WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
    };
    EXPECT_EQ(hit(120, 60), 1);
    // The two hits show the view covering x 120 on row 60 but not x 90.
    EXPECT_EQ(hit(90, 60), 0);
    // Only the hit test is answered.
    EXPECT_EQ(view.HandleMsg(host.hwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(120, 60)), 0);
    root.SetVisible(0, 0);
    EXPECT_EQ(hit(120, 60), 0);
    root.SetVisible(1, 0);
    // A hidden root or a disabled view makes the hit test answer 0.
    view.Enable(0, 0);
    EXPECT_EQ(hit(120, 60), 0);
    view.Enable(1, 0);
    // Clipped by an ancestor.
    middle.SetRect(0, 0, 110, 200);
    EXPECT_EQ(hit(120, 60), 0);
    EXPECT_EQ(hit(105, 60), 1);
}

TEST(ToolTipView, PositionKeepsTheSize)
{
    CToolTipView view;
    view.SetRect(10, 10, 110, 50);
    // SetPos moves only the top-left corner: the 100 by 40 size gives right 200 + 100 = 300 and
    // bottom 300 + 40 = 340.
    view.SetPos(POINT{200, 300});
    RECT r = *view.GetRect();
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 300);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, 340);
    view.Show(false);
    EXPECT_FALSE(view.IsVisible());
    view.Show(true);
    EXPECT_TRUE(view.IsVisible());
    EXPECT_FALSE(view.GetStyle() & VSTYLE_BACKCOLOR);
}

// Reaches the embedded window of ToolTipSimple.
class SimpleProbe : public ToolTipSimple {
public:
    // Reads null while no window exists, as the tests below rely on.
    HWND Hwnd() { return static_cast<HWND>(static_cast<void*>(m_window)); }
};

TEST(ToolTipSimple, ShowsOnlyWhenOpen)
{
    SimpleProbe tip;
    tip.Create(L"simple", POINT{400, 300}, true, 0);
    // Show before Open makes no window.
    tip.Show(true);
    EXPECT_EQ(tip.Hwnd(), nullptr);
    tip.Open(true);
    tip.Show(true);
    HWND hwnd = tip.Hwnd();
    ASSERT_NE(hwnd, nullptr);
    // Shown on a real tick, 35 pixels below the position and centred on it.
    kvtest::RecordingWindow pump;
    ASSERT_TRUE(pump.PumpUntil([&] { return IsWindowVisible(hwnd) != FALSE; }, 10000))
        << (IsWindow(hwnd) ? "still hidden" : "destroyed");
    RECT r;
    GetWindowRect(hwnd, &r);
    // 35 below the position at y 300 gives a top of 335.
    EXPECT_EQ(r.top, 335);
    EXPECT_LE(std::abs((r.left + r.right) / 2 - 400), 1);
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Hiding destroys the window and showing again makes a new one; after Open(false), Show makes
    // none.
    tip.Show(false);
    EXPECT_FALSE(IsWindow(hwnd));
    tip.Show(true);
    hwnd = tip.Hwnd();
    EXPECT_NE(hwnd, nullptr);
    tip.Open(false);
    EXPECT_FALSE(IsWindow(hwnd));
    tip.Show(true);
    EXPECT_EQ(tip.Hwnd(), nullptr);
}

TEST(ToolTipSimple, TopmostSwitchMakesTheWindowAgain)
{
    SimpleProbe tip;
    tip.Create(L"again", POINT{100, 100}, true, 0);
    tip.Open(true);
    tip.Show(true);
    HWND first = tip.Hwnd();
    ASSERT_NE(first, nullptr);
    // Switching off topmost destroys the first window and makes a second one without
    // WS_EX_TOPMOST.
    tip.SetTopPost(false);
    EXPECT_FALSE(IsWindow(first));
    HWND second = tip.Hwnd();
    ASSERT_NE(second, nullptr);
    // A 100 ms timer shows it; the bound only ends a wait that would never end (a run that
    // starts eight Wine processes at once can hold a tick back for seconds).
    kvtest::RecordingWindow pump;
    ASSERT_TRUE(pump.PumpUntil([&] { return IsWindowVisible(second) != FALSE; }, 10000))
        << (IsWindow(second) ? "still hidden" : "destroyed");
    EXPECT_FALSE(GetWindowLongW(second, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Moving an existing window keeps the same handle.
    tip.SetPos(POINT{150, 120});
    EXPECT_EQ(tip.Hwnd(), second);
}

} // namespace
