/*
 * Tests a slider and a splitter placed in a ViewHost's root container. The slider tests cover
 * press codes, the track positions reported during a thumb drag, scroll-info clamping, empty or
 * too-narrow tracks, and drawing from a skin picture. The splitter tests cover the toggle style's
 * click and arrow drawing, and the drag style's capture, cursor clip and host consent. A last test
 * loads the drag cursor resource. Each fixture creates its view under view.root and calls
 * HandleMsg directly with client coordinates, then checks state bits, the window capture, the
 * cursor clip and the messages posted to the host.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "CursorTurn.h"
#include "RectAssert.h"
#include "Slider.h"
#include "Splitter.h"
#include "ViewHost.h"

using kvtest::Expect;

namespace {

// Id given to every view created here; Slider() expects it as the lParam of each posted notice, so
// a notice from another view would not match.
const WORD kId = 33;

// The splitter confines the real cursor: take turns with the other programs that use it.
const kvtest::CursorTurn g_cursorTurn;

// Builds the posted WM_VIEW_SLIDER that a test expects, packing the code into the low word and the
// position into the high word. Code 5 is what the drag test sees on the press and on each move.
Expect Slider(int code, int position)
{
    return {WM_VIEW_SLIDER, static_cast<WPARAM>(MAKELONG(code, position)), kId, Expect::Posted};
}

class SliderTest : public ::testing::Test {
protected:
    // The slider is created with new, and the fixture never deletes it; it lives on as a child of
    // view.root.
    void SetUp() override
    {
        // Track (14, 11)-(106, 29): 92 pixels for the range 0 to 100.
        slider = new CTSlider;
        slider->Create(&view.root, VSTYLE_DEFAULT, 0, 10, 10, 100, 20, kId);
    }
    // A failed expectation can leave a press unreleased, so the capture is dropped here for the
    // next test.
    void TearDown() override { ReleaseCapture(); }
    // wParam stays 0, so no button or key flags go with these messages.
    LRESULT Send(UINT msg, int x, int y)
    {
        return slider->HandleMsg(view.host.hwnd(), msg, 0, MAKELPARAM(x, y));
    }
    viewtest::ViewHost view;
    CTSlider* slider = nullptr;
};

TEST_F(SliderTest, PressesOnTrackThumbAndMargins)
{
    // The thumb is 6 pixels wide and centred on the position: 14 + 50 * 92 / 100 = 60, so it spans
    // 57..63.
    slider->SetScrollPos(50, 0); // thumb (57, 11)-(63, 29)
    RECT thumb;
    slider->GetThumbRect(&thumb);
    EXPECT_TRUE(kvtest::SameRect(thumb, {57, 11, 63, 29}));
    struct Press {
        int x;
        LRESULT code;
    } presses[] = {{11, SLIDER_MARGIN},
                   {30, SLIDER_PAGELEFT},
                   {80, SLIDER_PAGERIGHT},
                   {14, SLIDER_PAGERIGHT},
                   {108, SLIDER_MARGIN}};
    // Every press takes the capture, even in the margins, and each release gives it back.
    for (const Press& p : presses) {
        EXPECT_EQ(p.code, Send(WM_LBUTTONDOWN, p.x, 20)) << p.x;
        EXPECT_TRUE(slider->GetState() & VSTATE_CAPTURE);
        EXPECT_EQ(view.host.hwnd(), GetCapture());
        Send(WM_LBUTTONUP, p.x, 20);
        EXPECT_FALSE(slider->GetState() & VSTATE_CAPTURE);
        EXPECT_EQ(nullptr, GetCapture());
    }
    // Presses only report: the position stays 50, and every posted notice carries position 0.
    EXPECT_EQ(50, slider->GetInfo().nPos);
    EXPECT_TRUE(view.Posted().Matches(
        {Slider(0, 0), Slider(6, 0), Slider(7, 0), Slider(7, 0), Slider(0, 0)}));
}

// A thumb drag reports track positions kept within the range; the position itself stays until
// the host sets it.
TEST_F(SliderTest, ThumbDragReportsPositionsWithinTheRange)
{
    slider->SetScrollPos(50, 0);
    EXPECT_EQ(SLIDER_THUMB, Send(WM_LBUTTONDOWN, 60, 20));
    EXPECT_TRUE(slider->GetInfo().fMask & SLIDER_TRACKING);
    // Moving 23 of 92 pixels adds 23 * 100 / 92 = 25 to 50, so the notice says 75. The next two
    // moves report 100 and 0 after clamping.
    EXPECT_EQ(1, Send(WM_MOUSEMOVE, 83, 20));  // + 23 / 92 of the range
    EXPECT_EQ(1, Send(WM_MOUSEMOVE, 300, 20)); // past the right end
    EXPECT_EQ(1, Send(WM_MOUSEMOVE, -90, 20)); // past the left end
    RECT thumb;
    slider->GetThumbRect(&thumb);
    // At track position 0 the thumb's centre is the track start 14, so its left edge is 14 - 3 =
    // 11.
    EXPECT_EQ(11, thumb.left); // drawn at the track position while dragging
    EXPECT_EQ(1, Send(WM_LBUTTONUP, -90, 20));
    EXPECT_FALSE(slider->GetInfo().fMask & SLIDER_TRACKING);
    EXPECT_EQ(50, slider->GetInfo().nPos);
    slider->GetThumbRect(&thumb);
    EXPECT_EQ(57, thumb.left);
    EXPECT_EQ(0, Send(WM_MOUSEMOVE, 80, 20)); // no drag: not handled
    EXPECT_TRUE(
        view.Posted().Matches({Slider(5, 50), Slider(5, 75), Slider(5, 100), Slider(5, 0)}));
}

TEST_F(SliderTest, ScrollInfoPageAndPositionRules)
{
    // The fields in order are size, mask, min, max, page, pos and track pos. Without SIF_RANGE the
    // zero min and max are ignored, and the range stays 0..100.
    SCROLLINFO info = {sizeof info, SIF_PAGE | SIF_POS, 0, 0, 3, 40, 0};
    slider->SetScrollInfo(&info, 0);
    EXPECT_EQ(10u, slider->GetInfo().nPage); // at least 10
    EXPECT_EQ(40, slider->GetInfo().nPos);
    EXPECT_TRUE(slider->GetStyle() & VSTYLE_VISIBLE);
    info = {sizeof info, SIF_POS, 0, 0, 0, 250, 0};
    slider->SetScrollInfo(&info, 0);
    EXPECT_EQ(100, slider->GetInfo().nPos); // cut to the range
    // A page of 500 is cut to the whole range of 100. Because the content fits, the position
    // resets to 0 and the slider hides.
    info = {sizeof info, SIF_PAGE | SIF_POS, 0, 0, 500, 60, 0};
    slider->SetScrollInfo(&info, 0);
    EXPECT_EQ(100u, slider->GetInfo().nPage);
    EXPECT_EQ(0, slider->GetInfo().nPos);
    EXPECT_FALSE(slider->GetStyle() & VSTYLE_VISIBLE);
    slider->SetScrollPos(-5, 0);
    EXPECT_EQ(0, slider->GetInfo().nPos);
}

// An empty range and a track narrower than the margins keep the thumb at the left and every
// reported position at 0.
TEST_F(SliderTest, EmptyRangeAndNarrowTrack)
{
    // Range 5..5 is empty, so any position maps to the track start and the thumb's left edge stays
    // at 11.
    slider->SetScrollRange(5, 5);
    slider->SetVisible(1, 0);
    RECT thumb;
    slider->GetThumbRect(&thumb);
    EXPECT_EQ(11, thumb.left);
    EXPECT_EQ(SLIDER_THUMB, Send(WM_LBUTTONDOWN, 14, 20));
    Send(WM_MOUSEMOVE, 90, 20);
    Send(WM_LBUTTONUP, 90, 20);
    kvtest::DibCanvas canvas(120, 40, 0xFF000000);
    slider->Draw(canvas.hdc());

    auto* narrow = new CTSlider;
    // Only 6 pixels wide, so its margins leave no track at all.
    narrow->Create(&view.root, VSTYLE_DEFAULT, 0, 10, 50, 6, 20, kId);
    narrow->GetThumbRect(&thumb);
    EXPECT_EQ(11, thumb.left);
    const HWND host = view.host.hwnd();
    EXPECT_EQ(SLIDER_THUMB, narrow->HandleMsg(host, WM_LBUTTONDOWN, 0, MAKELPARAM(13, 60)));
    narrow->HandleMsg(host, WM_MOUSEMOVE, 0, MAKELPARAM(200, 60));
    narrow->HandleMsg(host, WM_LBUTTONUP, 0, MAKELPARAM(200, 60));
    narrow->Draw(canvas.hdc());
    // Four notices, all at position 0: the press and the move of each slider. The releases post
    // nothing, as in the drag test.
    EXPECT_TRUE(view.Posted().Matches({Slider(5, 0), Slider(5, 0), Slider(5, 0), Slider(5, 0)}));
}

// The filled part left of the thumb, the track right of it, the thumb picture at the position.
TEST_F(SliderTest, DrawsFillTrackAndThumb)
{
    std::wstring path = viewtest::Picture(L"slider", L"slider.png");
    // The picture ignores x: it is transparent above row 12 and opaque red from row 12 down.
    kvtest::WritePng(path, 7, 19, [](int, int y) {
        return y >= 12 ? kvtest::Rgba{255, 0, 0, 255} : kvtest::Rgba{0, 0, 0, 0};
    });
    slider->SetImage(path.c_str());
    slider->SetScrollPos(50, 0);
    kvtest::DibCanvas canvas(120, 40, 0xFF000000);
    slider->Draw(canvas.hdc());
    EXPECT_EQ(viewtest::Rgb(0xE9C654), canvas.Rgb(30, 20));
    EXPECT_EQ(viewtest::Rgb(0x593A16), canvas.Rgb(90, 20));
    EXPECT_EQ(0xFF0000u, canvas.Rgb(57, 13)); // thumb at (60 - 3, 11)
    EXPECT_EQ(0xFF0000u, canvas.Rgb(63, 17));
    EXPECT_EQ(0u, canvas.Rgb(10, 20)); // the white margin is transparent
}

// ---- CTSplitter ------------------------------------------------------------------------------

class SplitterTest : public ::testing::Test {
protected:
    // Turns the rectangle into the origin and size that Create takes, and makes the splitter a
    // child of the root.
    CTSplitter* Make(DWORD style, RECT r)
    {
        auto* s = new CTSplitter;
        s->Create(&view.root, VSTYLE_DEFAULT | style, 0, r.left, r.top, r.right - r.left,
                  r.bottom - r.top, kId);
        return s;
    }
    void TearDown() override
    {
        ReleaseCapture();
        // Lifts any cursor clip a drag left behind, so other programs get the whole screen back.
        ClipCursor(nullptr);
    }
    LRESULT Send(CTView* v, UINT msg, int x, int y)
    {
        return v->HandleMsg(view.host.hwnd(), msg, 0, MAKELPARAM(x, y));
    }
    static RECT Clip()
    {
        RECT r;
        GetClipCursor(&r);
        return r;
    }
    static RECT Screen()
    {
        // The virtual-screen rectangle; GetClipCursor reports this when no clip is in force.
        return {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    }
    RECT RootOnScreen()
    {
        // The root's 400 x 300 client area. MapWindowPoints with two points converts both corners
        // to screen coordinates.
        RECT r = {0, 0, 400, 300};
        MapWindowPoints(view.host.hwnd(), nullptr, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    viewtest::ViewHost view;
};

TEST_F(SplitterTest, ToggleBarStartsExpandedAndFlipsOnClick)
{
    CTSplitter* s = Make(SPLITTER_STYLE_TOGGLE, {100, 10, 108, 136});
    EXPECT_EQ(1, s->IsExpand());
    EXPECT_EQ(1, Send(s, WM_MOUSEMOVE, 104, 50));
    EXPECT_EQ(1, Send(s, WM_LBUTTONDOWN, 104, 50));
    EXPECT_EQ(1, Send(s, WM_LBUTTONUP, 104, 50));
    EXPECT_EQ(0, s->IsExpand());
    // With no press before it, a release neither toggles nor posts, so exactly one VN_CLICKED is
    // expected.
    EXPECT_EQ(0, Send(s, WM_LBUTTONUP, 104, 50)); // no press
    EXPECT_EQ(1, Send(s, WM_MOUSELEAVE, 0, 0));
    // Once hover has been cleared, a second leave finds nothing to do.
    EXPECT_EQ(0, Send(s, WM_MOUSELEAVE, 0, 0));
    EXPECT_TRUE(
        view.Posted().Matches({{WM_COMMAND, MAKEWPARAM(kId, VN_CLICKED), 0, Expect::Posted}}));
}

TEST_F(SplitterTest, ToggleBarDrawsTheArrowOnlyWhileHovered)
{
    std::wstring path = viewtest::Picture(L"splitter", L"arrows.png");
    kvtest::WriteCoordinatePng(path, 17, 126);
    CTSplitter* s = Make(SPLITTER_STYLE_TOGGLE, {100, 10, 108, 136});
    ASSERT_EQ(0, s->SetImage(path.c_str()));
    kvtest::DibCanvas rest(120, 140, 0xFF000000);
    // While not hovered, nothing is drawn, and the canvas keeps its black at the bar's corner.
    EXPECT_EQ(0, s->Draw(rest.hdc()));
    EXPECT_EQ(0u, rest.Rgb(100, 10));
    s->ModifyState(0, VSTATE_HOVER, 0);
    kvtest::DibCanvas expanded(120, 140, 0xFF000000);
    s->Draw(expanded.hdc());
    // Expanded, the arrow comes from column 9 of the coordinate picture; collapsed, it comes from
    // column 0.
    EXPECT_EQ(viewtest::Coord(9, 0), expanded.Rgb(100, 10));
    // The first argument removes bits, so this clears the expanded state.
    s->ModifyState(SPLITTER_STATE_EXPANDED, 0, 0);
    kvtest::DibCanvas collapsed(120, 140, 0xFF000000);
    s->Draw(collapsed.hdc());
    EXPECT_EQ(viewtest::Coord(0, 0), collapsed.Rgb(100, 10));
    s->SetVisible(0, 0);
    // A hidden splitter draws nothing and answers -1.
    EXPECT_EQ(-1, s->Draw(collapsed.hdc()));
}

// The drag bar holds the capture and the cursor clip from the press to the release and moves
// only where the host allows it.
TEST_F(SplitterTest, DragCapturesClipsAndAsksTheHost)
{
    CTSplitter* s = Make(SPLITTER_STYLE_DRAG, {0, 100, 200, 110});
    bool allow = false;
    std::vector<LPARAM> asked;
    // The host's reply decides each move; lParam is the cursor point being asked about.
    view.host.onMessage = [&](UINT msg, WPARAM, LPARAM lParam, bool& handled) -> LRESULT {
        if (msg != WM_VIEW_SPLITTER)
            return 0;
        handled = true;
        asked.push_back(lParam);
        return allow ? 1 : 0;
    };
    EXPECT_EQ(1, Send(s, WM_LBUTTONDOWN, 50, 105));
    EXPECT_EQ(view.host.hwnd(), GetCapture());
    EXPECT_TRUE(kvtest::SameRect(Clip(), RootOnScreen()));
    EXPECT_EQ(1, Send(s, WM_MOUSEMOVE, 50, 150)); // refused
    EXPECT_EQ(100, s->GetRect()->top);
    allow = true;
    // The press was 5 pixels below the top edge, so the top becomes 150 - 5 = 145.
    EXPECT_EQ(1, Send(s, WM_MOUSEMOVE, 50, 150)); // dy = 150 - 5 - 100
    EXPECT_TRUE(kvtest::SameRect(*s->GetRect(), {0, 145, 200, 155}));
    EXPECT_EQ(1, view.Move(60, 250)); // the router hands moves to the dragging view
    EXPECT_TRUE(kvtest::SameRect(*s->GetRect(), {0, 245, 200, 255}));
    EXPECT_EQ((std::vector<LPARAM>{MAKELPARAM(50, 150), MAKELPARAM(50, 150), MAKELPARAM(60, 250)}),
              asked);
    // The release answers 0, but it still ends the capture and the clip.
    EXPECT_EQ(0, Send(s, WM_LBUTTONUP, 60, 250));
    EXPECT_FALSE(s->GetState() & VSTATE_CAPTURE);
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_TRUE(kvtest::SameRect(Clip(), Screen()));
    view.host.onMessage = nullptr;
}

TEST_F(SplitterTest, LostCaptureReleasesTheClip)
{
    CTSplitter* s = Make(SPLITTER_STYLE_DRAG, {0, 100, 200, 110});
    kvtest::RecordingWindow other;
    Send(s, WM_LBUTTONDOWN, 50, 105);
    ASSERT_TRUE(kvtest::SameRect(Clip(), RootOnScreen()));
    SetCapture(other.hwnd());
    // Once another window holds the capture, the next move drops the drag without asking the host
    // and leaves the bar where it was.
    EXPECT_EQ(0, Send(s, WM_MOUSEMOVE, 50, 150));
    EXPECT_FALSE(s->GetState() & VSTATE_CAPTURE);
    EXPECT_TRUE(kvtest::SameRect(Clip(), Screen()));
    EXPECT_EQ(100, s->GetRect()->top);
    ReleaseCapture();

    // The host's own notice of the lost capture does the same.
    Send(s, WM_LBUTTONDOWN, 50, 105);
    ASSERT_TRUE(s->GetState() & VSTATE_CAPTURE);
    SetCapture(other.hwnd());
    // WM_CAPTURECHANGED carries the window that gains the capture.
    s->HandleMsg(view.host.hwnd(), WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(other.hwnd()));
    EXPECT_FALSE(s->GetState() & VSTATE_CAPTURE);
    EXPECT_TRUE(kvtest::SameRect(Clip(), Screen()));
}

TEST_F(SplitterTest, PressWhileAnotherWindowHoldsTheCapture)
{
    CTSplitter* s = Make(SPLITTER_STYLE_DRAG, {0, 100, 200, 110});
    kvtest::RecordingWindow other;
    SetCapture(other.hwnd());
    // The press is still handled and marks the bar pressed, but it takes neither the capture nor a
    // clip.
    EXPECT_EQ(1, Send(s, WM_LBUTTONDOWN, 50, 105));
    EXPECT_TRUE(s->GetState() & VSTATE_PRESSED);
    EXPECT_FALSE(s->GetState() & VSTATE_CAPTURE);
    EXPECT_EQ(other.hwnd(), GetCapture());
    EXPECT_TRUE(kvtest::SameRect(Clip(), Screen()));
}

// Cursor resource 121: a 32 x 32 cursor with its hot spot at (15, 15).
TEST(SplitterCursor, ResourceIsTheDoubleArrow)
{
    // GetModuleHandleW adds no reference, so nothing has to be freed for it.
    HMODULE wexel = GetModuleHandleW(L"Wexel.dll");
    ASSERT_NE(nullptr, wexel);
    auto cursor = static_cast<HCURSOR>(
        LoadImageW(wexel, MAKEINTRESOURCEW(IDC_SPLITTER_DRAG), IMAGE_CURSOR, 0, 0, 0));
    ASSERT_NE(nullptr, cursor);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    // fIcon is FALSE for a cursor, and the hot spot is read from the same structure.
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(15u, info.xHotspot);
    EXPECT_EQ(15u, info.yHotspot);
    BITMAP mask = {};
    // Only the width is checked: a monochrome cursor's mask stacks two images, which doubles its
    // height.
    GetObjectW(info.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(32, mask.bmWidth);
    // GetIconInfo hands over new bitmaps that the caller must delete; the colour bitmap may be
    // absent.
    DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    DestroyCursor(cursor);
}

} // namespace
