#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CursorTurn.h"

#include "DibCanvas.h"
#include "PngFixture.h"
#include "RecordingWindow.h"
#include "RectAssert.h"
#include "ScrollView.h"

// Repeat timers and tooltips read the real cursor: take turns with the other programs that do.
static const kvtest::CursorTurn g_cursorTurn;

namespace {

using kvtest::SameRect;

struct Event {
    CTView* sender;
    UINT msg;
    int code;
    int pos;
    LPARAM id;
};

// Notes every event of a bar.
class EventLog final : public CMsgHandler {
public:
    int Fire(CTView* sender, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        events.push_back({sender, msg, LOWORD(wParam), HIWORD(wParam), lParam});
        return 0;
    }
    std::vector<Event> events;
};

SCROLLINFO Info(UINT mask, int min, int max, int page, int pos)
{
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = mask;
    si.nMin = min;
    si.nMax = max;
    si.nPage = static_cast<UINT>(page);
    si.nPos = pos;
    return si;
}

TEST(ScrollBar, ModelDefaultsAndClamps)
{
    CTScrollBar bar;
    EXPECT_EQ(bar.GetScrollInfo()->fMask, static_cast<UINT>(SIF_RANGE));
    EXPECT_EQ(bar.GetScrollInfo()->nMax, 100);
    EXPECT_EQ(bar.GetScrollInfo()->cbSize, 28u);
    EXPECT_EQ(bar.GetScrollPos(), 0);

    struct Case {
        int max, page, pos;
        UINT page_after;
        int pos_after;
        bool visible;
    } cases[] = {
        {100, 5, 95, 20, 80, true},    // the smallest page is 20 units
        {100, 50, 60, 50, 50, true},   // position stops at range minus page
        {100, 100, 40, 100, 0, false}, // the content fits: position 0, bar hidden
        {100, 300, 40, 100, 0, false},
        {100, -10, 40, 100, 0, false}, // a negative page counts as huge
        {0, 0, 10, 0, 0, false},       // no range at all
        {100, 30, -5, 30, -5, true},   // no lower clamp in the model itself
    };
    for (const Case& c : cases) {
        CTScrollBar b;
        SCROLLINFO si = Info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, c.max, c.page, c.pos);
        b.SetScrollInfo(&si, 0);
        EXPECT_EQ(b.GetScrollInfo()->nPage, c.page_after) << c.max << "/" << c.page;
        EXPECT_EQ(b.GetScrollPos(), c.pos_after) << c.max << "/" << c.page;
        EXPECT_EQ(b.IsVisible() != 0, c.visible) << c.max << "/" << c.page;
    }
}

TEST(ScrollBar, SetScrollPosClampsBothWays)
{
    CTScrollBar bar;
    SCROLLINFO si = Info(SIF_RANGE | SIF_PAGE, 0, 200, 50, 0);
    bar.SetScrollInfo(&si, 0);
    EXPECT_EQ(bar.GetScrollPos(), 0);
    bar.SetScrollPos(-30, 0);
    EXPECT_EQ(bar.GetScrollPos(), 0);
    bar.SetScrollPos(500, 0);
    EXPECT_EQ(bar.GetScrollPos(), 150);
    bar.SetScrollRange(0, 400);
    EXPECT_EQ(bar.GetScrollInfo()->nMax, 400);
}

// A scroll view whose content has a fixed size.
class ContentView : public CTScrollView {
public:
    explicit ContentView(SIZE content) : content_(content) {}
    int GetViewSize(SIZE& size) override
    {
        size = content_;
        return 0;
    }
    SIZE content_;
};

RECT RectOf(CTView* v)
{
    return *v->GetRect();
}

TEST(ScrollView, LayoutOfTheTwoBars)
{
    struct Case {
        SIZE content;
        bool vertical, horizontal;
        RECT vrect, hrect;
        UINT vpage, hpage;
    } cases[] = {
        {{400, 300}, true, true, {189, 1, 199, 89}, {1, 90, 189, 100}, 90, 190},
        {{400, 50}, false, true, {189, 1, 199, 89}, {1, 89, 199, 99}, 50, 200},
        {{100, 300}, true, false, {189, 1, 199, 100}, {1, 90, 189, 100}, 100, 100},
        {{100, 50}, false, false, {189, 1, 199, 100}, {1, 89, 199, 99}, 50, 100},
    };
    for (const Case& c : cases) {
        ContentView view(c.content);
        ASSERT_EQ(view.Create(nullptr, VSTYLE_DEFAULT | VSTYLE_SCROLL, 0, 0, 0, 200, 100, 1), 0);
        CTScrollBar* v = view.GetScrollBar(1);
        CTScrollBar* h = view.GetScrollBar(0);
        ASSERT_NE(v, nullptr);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(v->GetId(), 1000u);
        EXPECT_EQ(h->GetId(), 1001u);
        EXPECT_EQ(v->GetZOrder(), 200);
        EXPECT_EQ(v->IsVisible() != 0, c.vertical) << c.content.cx << "x" << c.content.cy;
        EXPECT_EQ(h->IsVisible() != 0, c.horizontal) << c.content.cx << "x" << c.content.cy;
        EXPECT_TRUE(SameRect(RectOf(v), c.vrect)) << c.content.cx << "x" << c.content.cy;
        EXPECT_TRUE(SameRect(RectOf(h), c.hrect)) << c.content.cx << "x" << c.content.cy;
        EXPECT_EQ(v->GetScrollInfo()->nPage, c.vpage) << c.content.cx << "x" << c.content.cy;
        EXPECT_EQ(h->GetScrollInfo()->nPage, c.hpage) << c.content.cx << "x" << c.content.cy;
    }
}

TEST(ScrollView, WithoutTheScrollStyleNothingIsLaidOut)
{
    ContentView view({400, 300});
    view.Create(nullptr, VSTYLE_DEFAULT, 0, 0, 0, 200, 100, 1);
    EXPECT_TRUE(SameRect(RectOf(view.GetScrollBar(1)), RECT{0, 0, 0, 0}));
}

// A host placed so that the cursor, wherever it is, lies at `at` in its client area: the
// repeat ticks read the cursor.
struct Host {
    explicit Host(POINT at)
    {
        // Put the cursor at a known place first and wait until the system reports it there:
        // a move made just before by another program may still be on its way.
        POINT cursor = {400, 300};
        SetCursorPos(cursor.x, cursor.y);
        for (int i = 0; i < 200; ++i) {
            POINT now;
            if (GetCursorPos(&now) && now.x == cursor.x && now.y == cursor.y)
                break;
            Sleep(10);
        }
        GetCursorPos(&cursor);
        window = std::make_unique<kvtest::RecordingWindow>(
            kvtest::RecordingWindow::DefaultFilter, WS_POPUP,
            RECT{cursor.x - at.x, cursor.y - at.y, cursor.x - at.x + 300, cursor.y - at.y + 200});
    }
    HWND hwnd() const { return window->hwnd(); }
    std::unique_ptr<kvtest::RecordingWindow> window;
};

// A 200 x 100 scroll view with content 400 x 300, its bars reporting to a log as well.
class ScrollFixture : public ::testing::Test {
protected:
    void Make(POINT cursorAt)
    {
        host = std::make_unique<Host>(cursorAt);
        view = std::make_unique<ContentView>(SIZE{400, 300});
        view->SetHwnd(host->hwnd());
        view->Create(nullptr, VSTYLE_DEFAULT | VSTYLE_SCROLL, 0, 0, 0, 200, 100, 1);
        v = view->GetScrollBar(1);
    }
    LRESULT Send(UINT msg, int x, int y, WPARAM wParam = 0)
    {
        return view->HandleMsg(host->hwnd(), msg, wParam, MAKELPARAM(x, y));
    }
    LRESULT Tick()
    {
        return view->HandleMsg(host->hwnd(), WM_TIMER, reinterpret_cast<WPARAM>(v), 0);
    }
    bool TimerRuns()
    {
        // Killing reports whether it existed; the bar forgets nothing by it.
        const bool existed = KillTimer(host->hwnd(), reinterpret_cast<UINT_PTR>(v)) != FALSE;
        return existed;
    }
    void TearDown() override
    {
        ReleaseCapture();
        view.reset();
        host.reset();
    }

    std::unique_ptr<Host> host;
    std::unique_ptr<ContentView> view;
    CTScrollBar* v = nullptr;
};

// The vertical bar is (189, 1, 199, 89): arrows in y 1..10 and 79..88, slider y 12..78 (66
// pixels), range 300, page 90, thumb 20 pixels.
TEST_F(ScrollFixture, PagingRepeatsOnTicksUntilTheEnd)
{
    Make(POINT{194, 76});
    EXPECT_EQ(Send(WM_LBUTTONDOWN, 194, 76), 1);
    EXPECT_EQ(v->GetScrollPos(), 90);
    EXPECT_TRUE(v->GetState() & VSTATE_CAPTURE);
    EXPECT_TRUE(view->GetState() & VSTATE_CAPTURE);
    EXPECT_EQ(GetCapture(), host->hwnd());
    EXPECT_EQ(Tick(), 1);
    EXPECT_EQ(v->GetScrollPos(), 180);
    EXPECT_EQ(Tick(), 1);
    EXPECT_EQ(v->GetScrollPos(), 210);
    // The end is reached: the timer is gone.
    EXPECT_FALSE(TimerRuns());
    EXPECT_EQ(Send(WM_LBUTTONUP, 194, 76), 1);
    EXPECT_FALSE(v->GetState() & VSTATE_CAPTURE);
    EXPECT_FALSE(view->GetState() & VSTATE_CAPTURE);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollFixture, PageUpAboveTheThumbAndTheBarsEvents)
{
    Make(POINT{194, 15});
    EventLog log;
    v->SetScrollPos(150, 0);
    v->SetMsgHandler(&log);
    // Thumb at 12 + 33 = 45..65; a press at y 15 lies above it.
    EXPECT_EQ(v->OnLButtonDown(host->hwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(194, 15)), 3);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].sender, v);
    EXPECT_EQ(log.events[0].msg, static_cast<UINT>(WM_VSCROLL));
    EXPECT_EQ(log.events[0].code, SB_PAGEUP);
    EXPECT_EQ(log.events[0].pos, 150);
    EXPECT_EQ(log.events[0].id, 1000);
    EXPECT_TRUE(TimerRuns());
    v->OnLButtonUp(host->hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(194, 15));
}

TEST_F(ScrollFixture, HeldArrowAtTheTopKeepsRepeating)
{
    Make(POINT{194, 5});
    EXPECT_EQ(Send(WM_LBUTTONDOWN, 194, 5), 1);
    EXPECT_EQ(v->GetScrollPos(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Tick(), 1);
    EXPECT_EQ(v->GetScrollPos(), 0);
    EXPECT_TRUE(TimerRuns());
}

TEST_F(ScrollFixture, HeldArrowAtTheBottomMovesByATenthOfThePage)
{
    Make(POINT{194, 85});
    EXPECT_EQ(Send(WM_LBUTTONDOWN, 194, 85), 1);
    EXPECT_EQ(v->GetScrollPos(), 9);
    Tick();
    EXPECT_EQ(v->GetScrollPos(), 18);
    Send(WM_LBUTTONUP, 194, 85);
    EXPECT_FALSE(TimerRuns());
    // Ticks of another timer are not the bar's.
    EXPECT_EQ(view->HandleMsg(host->hwnd(), WM_TIMER, 12345, 0), 0);
}

TEST_F(ScrollFixture, RepeatIntervalsOfPageAndArrow)
{
    Make(POINT{194, 76});
    const DWORD start = GetTickCount();
    Send(WM_LBUTTONDOWN, 194, 76);
    const UINT_PTR id = reinterpret_cast<UINT_PTR>(v);
    auto ticked = [&] {
        for (const kvtest::Msg& m : host->window->messages())
            if (m.msg == WM_TIMER && m.wParam == id)
                return true;
        return false;
    };
    ASSERT_TRUE(host->window->PumpUntil(ticked, 3000));
    EXPECT_GE(GetTickCount() - start, 150u);
}

TEST_F(ScrollFixture, DraggingPastTheEndClamps)
{
    Make(POINT{194, 20});
    EventLog log;
    EXPECT_EQ(v->OnLButtonDown(host->hwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(194, 20)), 5);
    EXPECT_TRUE(v->GetScrollInfo()->fMask & SIF_TRACKPOS);
    // Presses on the thumb start no repeat.
    EXPECT_FALSE(TimerRuns());
    // Routed through the view, so that the content follows.
    EXPECT_EQ(Send(WM_MOUSEMOVE, 194, 400), 1);
    EXPECT_EQ(v->GetScrollInfo()->nTrackPos, 209);
    EXPECT_EQ(v->GetScrollPos(), 209);
    v->SetMsgHandler(&log);
    EXPECT_EQ(Send(WM_MOUSEMOVE, 194, -300), 1);
    EXPECT_EQ(v->GetScrollInfo()->nTrackPos, 0);
    EXPECT_EQ(Send(WM_MOUSEMOVE, 194, 30), 1);
    EXPECT_EQ(v->OnLButtonUp(host->hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(194, 30)), 1);
    EXPECT_FALSE(v->GetScrollInfo()->fMask & SIF_TRACKPOS);
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.events[2].code, SB_THUMBTRACK);
    EXPECT_EQ(log.events[2].pos, log.events[1].pos);
    EXPECT_EQ(log.events[1].pos, 45); // 300 * 10 / 66, rounded
}

// The vertical bar is asked first about every release; a press on the horizontal bar must
// still end cleanly.
TEST_F(ScrollFixture, ReleaseAfterAHorizontalPressEndsIt)
{
    Make(POINT{175, 95});
    CTScrollBar* h = view->GetScrollBar(0);
    EXPECT_EQ(h->OnLButtonDown(host->hwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(175, 95)), 7);
    EXPECT_EQ(h->GetScrollPos(), 190);
    h->ModifyState(VSTATE_CAPTURE, 0, 0);
    EXPECT_EQ(Send(WM_LBUTTONDOWN, 175, 95), 1);
    EXPECT_EQ(h->GetScrollPos(), 210);
    EXPECT_TRUE(view->GetState() & VSTATE_CAPTURE);
    EXPECT_EQ(GetCapture(), host->hwnd());
    EXPECT_EQ(Send(WM_LBUTTONUP, 175, 95), 1);
    EXPECT_FALSE(h->GetState() & VSTATE_CAPTURE);
    EXPECT_FALSE(view->GetState() & VSTATE_CAPTURE);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(KillTimer(host->hwnd(), reinterpret_cast<UINT_PTR>(h)));
}

TEST_F(ScrollFixture, WheelMovesAFifthOfThePage)
{
    Make(POINT{50, 50});
    EXPECT_EQ(Send(WM_MOUSEWHEEL, 50, 50, MAKEWPARAM(0, static_cast<WORD>(-120))), 1);
    EXPECT_EQ(v->GetScrollPos(), 18);
    EXPECT_EQ(Send(WM_MOUSEWHEEL, 50, 50, MAKEWPARAM(0, 120)), 1);
    EXPECT_EQ(v->GetScrollPos(), 0);
    // The bar itself answers the wheel without acting.
    EXPECT_EQ(v->HandleMsg(host->hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0), -1);
    // With the vertical bar hidden the wheel does nothing.
    view->content_ = SIZE{400, 50};
    view->Relayout();
    EXPECT_FALSE(v->IsVisible());
    EXPECT_EQ(Send(WM_MOUSEWHEEL, 50, 50, MAKEWPARAM(0, static_cast<WORD>(-120))), 0);
}

TEST_F(ScrollFixture, HitTestsAndDoubleClicks)
{
    Make(POINT{0, 0});
    auto hit = [&](int x, int y) {
        POINT p = {x, y};
        ClientToScreen(host->hwnd(), &p);
        return view->HandleMsg(host->hwnd(), WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
    };
    EXPECT_EQ(hit(194, 40), 1);
    EXPECT_EQ(hit(50, 95), 1);
    EXPECT_EQ(hit(50, 40), 0);
    EXPECT_EQ(Send(WM_LBUTTONDBLCLK, 194, 40), 1);
    EXPECT_EQ(Send(WM_LBUTTONDBLCLK, 50, 40), 0);
    // A press outside the view is not looked at.
    EXPECT_EQ(Send(WM_LBUTTONDOWN, 250, 40), 0);
}

TEST_F(ScrollFixture, HoverOnlyForTheVerticalBar)
{
    Make(POINT{0, 0});
    EXPECT_EQ(Send(WM_MOUSEMOVE, 194, 40), 0);
    EXPECT_EQ(Send(WM_MOUSELEAVE, 0, 0), 0);
}

TEST(ScrollBar, NoRangeOrNoSliderIsHarmless)
{
    kvtest::RecordingWindow host;
    kvtest::DibCanvas canvas(40, 40);
    struct Case {
        int max, page;
        RECT rect;
    } cases[] = {
        {0, 0, {0, 0, 10, 30}},    // zero range
        {100, 30, {0, 0, 10, 15}}, // shorter than its two arrows
        {100, 30, {0, 0, 10, 22}}, // a slider of zero length
        {-50, 10, {0, 0, 10, 30}}, // max below min
    };
    for (const Case& c : cases) {
        CTScrollBar bar;
        bar.SetHwnd(host.hwnd());
        bar.SetStyle(VSTYLE_DEFAULT | SBSTYLE_VERT);
        bar.SetRect(c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
        SCROLLINFO si = Info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, c.max, c.page, 10);
        bar.SetScrollInfo(&si, 0);
        for (int y = 0; y < c.rect.bottom; y += 3) {
            bar.OnLButtonDown(host.hwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(5, y));
            bar.OnMouseMove(host.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, y + 40));
            bar.OnLButtonUp(host.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, y));
        }
        bar.SetVisible(1, 0);
        bar.Draw(canvas.hdc());
        EXPECT_GE(bar.GetScrollPos(), -1) << c.max;
        KillTimer(host.hwnd(), reinterpret_cast<UINT_PTR>(&bar));
    }
    ReleaseCapture();
}

// A 10 x 70 vertical skin: each cell of 14 in its own colour, the thumb pieces too.
std::wstring WriteVerticalSkin()
{
    const std::wstring path = kvtest::ScratchDir(L"scrollbar") + L"vbar.png";
    kvtest::WritePng(path, 10, 70, [](int, int y) -> kvtest::Rgba {
        if (y < 14)
            return {200, 0, 0, 255}; // track
        if (y < 28)
            return {0, 200, 0, 255}; // first arrow
        if (y < 42)
            return {0, 0, 200, 255}; // second arrow
        if (y < 46)
            return {10, 10, 10, 255}; // normal thumb cap
        if (y < 52)
            return {60, 60, 60, 255}; // normal thumb middle
        if (y < 56)
            return {10, 10, 10, 255}; // normal thumb cap
        if (y < 60)
            return {90, 0, 90, 255}; // hot thumb cap
        if (y < 66)
            return {150, 0, 150, 255}; // hot thumb middle
        return {90, 0, 90, 255};       // hot thumb cap
    });
    return path;
}

TEST(ScrollBar, DrawsIdleWhiteAndHotWithTrackAndArrows)
{
    const std::wstring skin = WriteVerticalSkin();
    kvtest::RecordingWindow host;
    CTScrollBar bar;
    bar.SetHwnd(host.hwnd());
    bar.SetStyle(VSTYLE_DEFAULT | SBSTYLE_VERT);
    bar.SetImage(skin.c_str());
    bar.SetRect(20, 10, 30, 110);
    SCROLLINFO si = Info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 200, 100, 0);
    bar.SetScrollInfo(&si, 0);
    // Slider y 21..98 (78 pixels), thumb 39 pixels from y 21.
    kvtest::DibCanvas idle(50, 130, 0xFF000000);
    bar.Draw(idle.hdc());
    EXPECT_EQ(idle.Rgb(25, 12), 0xFFFFFFu); // no arrow while idle
    EXPECT_EQ(idle.Rgb(25, 105), 0xFFFFFFu);
    EXPECT_EQ(idle.Rgb(25, 80), 0xFFFFFFu);
    EXPECT_EQ(idle.Rgb(25, 40), 0x3C3C3Cu); // normal thumb middle
    EXPECT_EQ(idle.Rgb(25, 22), 0x0A0A0Au); // first cap
    EXPECT_EQ(idle.Rgb(25, 58), 0x0A0A0Au); // second cap, 3 pixels before the end
    EXPECT_EQ(idle.Rgb(19, 40), 0u);        // nothing outside the bar
    EXPECT_EQ(idle.Rgb(30, 40), 0u);

    // Hovered: the track over the whole bar, both arrows and the hot thumb.
    bar.OnMouseMove(host.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(25, 80));
    kvtest::DibCanvas hot(50, 130, 0xFF000000);
    bar.Draw(hot.hdc());
    EXPECT_EQ(hot.Rgb(25, 12), 0x00C800u);
    EXPECT_EQ(hot.Rgb(25, 105), 0x0000C8u);
    EXPECT_EQ(hot.Rgb(25, 80), 0xC80000u);
    EXPECT_EQ(hot.Rgb(25, 40), 0x960096u);
    bar.OnMouseLeave(host.hwnd(), WM_MOUSELEAVE, 0, 0);
    kvtest::DibCanvas again(50, 130, 0xFF000000);
    bar.Draw(again.hdc());
    EXPECT_EQ(again.Rgb(25, 80), 0xFFFFFFu);
}

TEST(ScrollBar, MissingPictureStillDraws)
{
    kvtest::RecordingWindow host;
    CTScrollBar bar;
    bar.SetHwnd(host.hwnd());
    bar.SetStyle(VSTYLE_DEFAULT | SBSTYLE_VERT);
    EXPECT_EQ(bar.SetImage(L"C:\\no\\such\\picture.png"), 0);
    bar.SetRect(0, 0, 10, 100);
    SCROLLINFO si = Info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 200, 100, 0);
    bar.SetScrollInfo(&si, 0);
    kvtest::DibCanvas canvas(20, 120, 0xFF000000);
    bar.Draw(canvas.hdc());
    EXPECT_EQ(canvas.CountOther(0, 0, 10, 100, 0xFFFFFF), 0);
}

} // namespace
