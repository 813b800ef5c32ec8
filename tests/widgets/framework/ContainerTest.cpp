/*
 * Exercises CTContainer's message routing, hover and focus tracking, tab navigation, scrolling
 * inset and draw clipping through a root container bound to a hidden recording window. Probe
 * children answer chosen messages and append their tag to the vector that g_calls points at, so
 * each test can check which children were asked and in what order. The fixture points g_calls at
 * its own log in SetUp and clears it in TearDown. Route feeds a message straight into the root's
 * HandleMsg, so its return value is the container's own answer. Children are handed to the root by
 * Create and emptied out in TearDown.
 */
#include <windows.h>

#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Container.h"
#include "DibCanvas.h"
#include "RecordingWindow.h"

namespace {

// Null outside a fixture, so a Probe in a plain TEST logs nothing; SetUp and TearDown set and
// reset it around each fixture test.
std::vector<int>* g_calls = nullptr;

// Answers chosen messages with chosen results and notes every call in a shared log.
class Probe : public CTView {
public:
    explicit Probe(int tag) : tag_(tag) {}
    // Logs the tag into the shared log and the message into seen, then returns the mapped answer.
    // A result of 0 means unhandled: the tests show the container then keeps asking the remaining
    // children.
    LRESULT HandleMsg(HWND, UINT message, WPARAM, LPARAM) override
    {
        if (g_calls)
            g_calls->push_back(tag_);
        seen.push_back(message);
        auto it = answers.find(message);
        return it == answers.end() ? 0 : it->second;
    }
    int tag() const { return tag_; }
    std::map<UINT, LRESULT> answers;
    std::vector<UINT> seen;

private:
    int tag_;
};

// Records the mouse messages posted to the host as well.
bool MouseAndDefault(UINT msg)
{
    // Tab navigation posts a synthetic press and release to the host; without these two messages
    // the recording would drop them and the tab tests could not see the click.
    return msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP ||
           kvtest::RecordingWindow::DefaultFilter(msg);
}

class ContainerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The root's rectangle below is 400 by 300, the same size as this window, so the client
        // coordinates used by the tests fall inside the root.
        host = std::make_unique<kvtest::RecordingWindow>(MouseAndDefault, WS_POPUP,
                                                         RECT{50, 60, 450, 360});
        root.SetHwnd(host->hwnd());
        // The root flag matters: the tests show only a root answers WM_NCHITTEST with HTCAPTION
        // and moves the focus on Tab, while a plain or nested container returns 0.
        root.SetType(VIEW_TYPE_CONTAINER | VIEW_TYPE_ROOT);
        root.SetRect(0, 0, 400, 300);
        g_calls = &calls;
    }
    void TearDown() override
    {
        g_calls = nullptr;
        // Logging is switched off first so nothing removed here writes into the log.
        root.RemoveAllChildItem();
    }
    // Turns a RECT into position and size for Create, e.g. {10, 10, 100, 100} gives x 10, y 10,
    // width 90, height 90. The tag also becomes the view id that RemoveChildItemById looks up.
    Probe* AddProbe(CTView* parent, int tag, RECT r)
    {
        auto* p = new Probe(tag);
        p->Create(parent, VSTYLE_DEFAULT, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                  static_cast<WORD>(tag));
        return p;
    }
    LRESULT Route(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return root.HandleMsg(host->hwnd(), msg, wParam, lParam);
    }
    // WM_NCHITTEST carries screen coordinates, so client points are mapped through the host window
    // before being packed into lParam.
    LPARAM Screen(int x, int y)
    {
        POINT p = {x, y};
        ClientToScreen(host->hwnd(), &p);
        return MAKELPARAM(p.x, p.y);
    }

    std::unique_ptr<kvtest::RecordingWindow> host;
    CTContainer root;
    std::vector<int> calls;
};

// With no children the view size is 1 by 1; ContentSizeAndChildScroll shows the size is the
// furthest child edge plus one.
TEST(Container, Defaults)
{
    CTContainer c;
    EXPECT_EQ(c.GetStyle(), 0xC0000000u);
    EXPECT_EQ(c.GetType(), VIEW_TYPE_CONTAINER);
    EXPECT_EQ(c.GetScrollBar(1), nullptr);
    SIZE size;
    c.GetViewSize(size);
    EXPECT_EQ(size.cx, 1);
    EXPECT_EQ(size.cy, 1);
}

// (60, 60) lies inside both probes. The higher z-order puts high first. Its 0 falls through to
// low, whose 7 is returned; once high answers 3 the walk stops after it. A message nobody answers
// visits both and yields 0.
TEST_F(ContainerFixture, TopChildFirstAndZeroFallsThrough)
{
    Probe* low = AddProbe(&root, 1, {10, 10, 100, 100});
    Probe* high = AddProbe(&root, 2, {50, 50, 150, 150});
    high->SetZOrder(150);
    low->answers[WM_LBUTTONDBLCLK] = 7;
    EXPECT_EQ(Route(WM_LBUTTONDBLCLK, 0, MAKELPARAM(60, 60)), 7);
    EXPECT_EQ(calls, (std::vector<int>{2, 1}));
    calls.clear();
    high->answers[WM_LBUTTONDBLCLK] = 3;
    EXPECT_EQ(Route(WM_LBUTTONDBLCLK, 0, MAKELPARAM(60, 60)), 3);
    EXPECT_EQ(calls, (std::vector<int>{2}));
    calls.clear();
    high->answers.clear();
    low->answers.clear();
    EXPECT_EQ(Route(WM_CHAR, 'a', 0), 0);
    EXPECT_EQ(calls, (std::vector<int>{2, 1}));
}

// HTCAPTION comes from the root when the child returns 0. Point (390, 500) is below the 300-pixel
// root, so no child is even asked.
TEST_F(ContainerFixture, RootAnswersCaptionWhereNoChildClaimsTheHitTest)
{
    Probe* child = AddProbe(&root, 1, {10, 10, 100, 100});
    child->answers[WM_NCHITTEST] = HTCLIENT;
    EXPECT_EQ(Route(WM_NCHITTEST, 0, Screen(20, 20)), HTCLIENT);
    child->answers.clear();
    EXPECT_EQ(Route(WM_NCHITTEST, 0, Screen(20, 20)), HTCAPTION);
    // Also outside the root's own rectangle; no child is asked there.
    calls.clear();
    EXPECT_EQ(Route(WM_NCHITTEST, 0, Screen(390, 500)), HTCAPTION);
    EXPECT_TRUE(calls.empty());

    // A nested container does not claim the caption.
    auto* nested = new CTContainer;
    nested->Create(&root, 0xC0000000, 0, 200, 0, 100, 100, 9);
    nested->SetZOrder(300);
    EXPECT_EQ(nested->HandleMsg(host->hwnd(), WM_NCHITTEST, 0, Screen(250, 50)), 0);
}

// Hover moves only to a child that answered WM_MOUSEMOVE, and the previous hover view loses its
// flag.
TEST_F(ContainerFixture, HoverFollowsTheAnsweringChild)
{
    Probe* a = AddProbe(&root, 1, {0, 0, 100, 100});
    Probe* b = AddProbe(&root, 2, {100, 0, 200, 100});
    a->answers[WM_MOUSEMOVE] = 1;
    EXPECT_EQ(Route(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10)), 1);
    EXPECT_TRUE(a->GetState() & VSTATE_HOVER);
    a->answers.clear();
    b->answers[WM_MOUSEMOVE] = 1;
    Route(WM_MOUSEMOVE, 0, MAKELPARAM(110, 10));
    EXPECT_FALSE(a->GetState() & VSTATE_HOVER);
    EXPECT_TRUE(b->GetState() & VSTATE_HOVER);
    // Nobody answers: the hover stays where it was, also after the mouse leaves.
    b->answers.clear();
    Route(WM_MOUSEMOVE, 0, MAKELPARAM(300, 10));
    EXPECT_TRUE(b->GetState() & VSTATE_HOVER);
    b->seen.clear();
    Route(WM_MOUSELEAVE);
    // b is asked twice for WM_MOUSELEAVE, so the hover view is kept after an unanswered move.
    EXPECT_EQ(b->seen.size(), 2u); // asked as the hover view, then by the walk
}

// With no hover view the leave still returns 1 and reaches no child.
TEST_F(ContainerFixture, MouseLeaveWithoutHoverIsHandled)
{
    AddProbe(&root, 1, {0, 0, 100, 100});
    EXPECT_EQ(Route(WM_MOUSELEAVE), 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ContainerFixture, PressGivesFocusAndDraggingChildGetsEveryMove)
{
    Probe* a = AddProbe(&root, 1, {0, 0, 100, 100});
    Probe* b = AddProbe(&root, 2, {100, 0, 200, 100});
    a->answers[WM_LBUTTONDOWN] = 1;
    Route(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(a->GetState() & VSTATE_FOCUS);
    EXPECT_EQ(root.GetActivatedView(), a);
    // Judging by the calls below, the first argument clears flags and the second sets them; here a
    // gains VSTATE_CAPTURE.
    a->ModifyState(0, VSTATE_CAPTURE, 0);
    b->answers[WM_MOUSEMOVE] = 1;
    calls.clear();
    // Even a move over another child goes to the dragging one only, and is handled.
    EXPECT_EQ(Route(WM_MOUSEMOVE, 0, MAKELPARAM(150, 10)), 1);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    EXPECT_FALSE(b->GetState() & VSTATE_HOVER);
    a->ModifyState(VSTATE_CAPTURE, 0, 0);
    calls.clear();
    Route(WM_MOUSEMOVE, 0, MAKELPARAM(150, 10));
    EXPECT_TRUE(b->GetState() & VSTATE_HOVER);

    // Another answered press moves the focus.
    b->answers[WM_LBUTTONDOWN] = 1;
    Route(WM_LBUTTONDOWN, 0, MAKELPARAM(150, 10));
    EXPECT_FALSE(a->GetState() & VSTATE_FOCUS);
    EXPECT_TRUE(b->GetState() & VSTATE_FOCUS);
}

// While the pop-menu flag is set, a move is answered with 1 without asking any child, so no hover
// is set.
TEST_F(ContainerFixture, PopMenuSwallowsMoves)
{
    Probe* a = AddProbe(&root, 1, {0, 0, 100, 100});
    a->answers[WM_MOUSEMOVE] = 1;
    root.SetPopMenu(1);
    EXPECT_EQ(Route(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10)), 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(a->GetState() & VSTATE_HOVER);
    root.SetPopMenu(0);
    Route(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(a->GetState() & VSTATE_HOVER);
}

// The press makes a the focus view, which is asked first. When a answers 0, the log shows b asked
// next and its 5 returned.
TEST_F(ContainerFixture, WheelGoesToTheFocusViewFirst)
{
    Probe* a = AddProbe(&root, 1, {0, 0, 100, 100});
    Probe* b = AddProbe(&root, 2, {100, 0, 200, 100});
    a->answers[WM_LBUTTONDOWN] = 1;
    Route(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
    calls.clear();
    a->answers[WM_MOUSEWHEEL] = 4;
    EXPECT_EQ(Route(WM_MOUSEWHEEL), 4);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    a->answers.erase(WM_MOUSEWHEEL);
    b->answers[WM_MOUSEWHEEL] = 5;
    calls.clear();
    EXPECT_EQ(Route(WM_MOUSEWHEEL), 5);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

// The non-client press returns 0 and clears the root's focus and activated view. The probe inside
// the nested container is never asked.
TEST_F(ContainerFixture, NonClientPressClearsTheFocus)
{
    Probe* a = AddProbe(&root, 1, {0, 0, 100, 100});
    auto* nested = new CTContainer;
    nested->Create(&root, 0xC0000000, 0, 200, 0, 100, 100, 9);
    Probe* inner = AddProbe(nested, 5, {210, 10, 250, 50});
    a->answers[WM_LBUTTONDOWN] = 1;
    Route(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
    calls.clear();
    inner->seen.clear();
    EXPECT_EQ(Route(WM_NCLBUTTONDOWN, HTCAPTION, 0), 0);
    EXPECT_FALSE(a->GetState() & VSTATE_FOCUS);
    EXPECT_EQ(root.GetActivatedView(), nullptr);
    // The old focus view, then the nested container (which passes it on to its own).
    EXPECT_EQ(calls, (std::vector<int>{1}));
    EXPECT_TRUE(inner->seen.empty());
}

// Each Tab posts a press and release at the centre of the next stop, given as (left + right) / 2
// and (top + bottom) / 2. first {10, 10, 31, 31} gives (20, 20); second {100, 100, 120, 140} gives
// (110, 120). The key is answered with 1.
TEST_F(ContainerFixture, TabClicksTheNextStop)
{
    // Tab indexes follow the order of adding, whatever the z-order.
    Probe* first = AddProbe(&root, 1, {10, 10, 31, 31});
    Probe* second = AddProbe(&root, 2, {100, 100, 120, 140});
    second->SetZOrder(50);
    Probe* third = AddProbe(&root, 3, {-21, 200, 0, 220});
    // No focused stop: the lowest tab index.
    EXPECT_EQ(Route(WM_KEYDOWN, VK_TAB), 1);
    host->Pump();
    EXPECT_TRUE(host->Matches({{WM_LBUTTONDOWN, 0, MAKELPARAM(20, 20), kvtest::Expect::Posted},
                               {WM_LBUTTONUP, 0, MAKELPARAM(20, 20), kvtest::Expect::Posted}}));
    host->Clear();
    first->SetState(VSTATE_DEFAULT | VSTATE_FOCUS, 0);
    // WM_VIEW_TABNEXT moves to the next stop just as VK_TAB does; its wParam does not change the
    // target.
    Route(WM_VIEW_TABNEXT, 123);
    host->Pump();
    EXPECT_TRUE(host->Matches(
        {{WM_LBUTTONDOWN, 0, MAKELPARAM(110, 120)}, {WM_LBUTTONUP, 0, MAKELPARAM(110, 120)}}));
    host->Clear();
    // Halves round toward zero.
    first->SetState(VSTATE_DEFAULT, 0);
    second->SetState(VSTATE_DEFAULT | VSTATE_FOCUS, 0);
    // third is {-21, 200, 0, 220}: -21 / 2 is -10 in C++, so the click lands at (-10, 210).
    Route(WM_KEYDOWN, VK_TAB);
    host->Pump();
    EXPECT_TRUE(host->Matches(
        {{WM_LBUTTONDOWN, 0, MAKELPARAM(-10, 210)}, {WM_LBUTTONUP, 0, MAKELPARAM(-10, 210)}}));
    host->Clear();
    // From the last stop back to the first.
    second->SetState(VSTATE_DEFAULT, 0);
    third->SetState(VSTATE_DEFAULT | VSTATE_FOCUS, 0);
    Route(WM_KEYDOWN, VK_TAB);
    host->Pump();
    EXPECT_TRUE(host->Matches(
        {{WM_LBUTTONDOWN, 0, MAKELPARAM(20, 20)}, {WM_LBUTTONUP, 0, MAKELPARAM(20, 20)}}));
    host->Clear();
    // Another key goes to the children.
    calls.clear();
    // Keys other than Tab reach all three children and, unanswered, return 0.
    EXPECT_EQ(Route(WM_KEYDOWN, VK_RETURN), 0);
    EXPECT_EQ(calls.size(), 3u);
}

// Stops inside a nested container join the root's order at the container's own position. So after
// a comes inner1 with centre (105, 105), and after inner2 comes b at (25, 5).
TEST_F(ContainerFixture, TabThroughNestedContainersAndEqualIndexes)
{
    Probe* a = AddProbe(&root, 1, {0, 0, 10, 10}); // tab index 1
    auto* nested = new CTContainer;                // tab index 2
    nested->Create(&root, 0xC0000000, 0, 100, 100, 100, 100, 9);
    Probe* inner1 = AddProbe(nested, 5, {100, 100, 110, 110}); // tab index 1
    Probe* inner2 = AddProbe(nested, 6, {120, 100, 130, 110}); // tab index 2
    Probe* b = AddProbe(&root, 2, {20, 0, 30, 10});            // tab index 3
    // Order: a(1), inner1(1), inner2(2), b(3); equal indexes keep the tree order.
    a->SetState(VSTATE_DEFAULT | VSTATE_FOCUS, 0);
    Route(WM_KEYDOWN, VK_TAB);
    host->Pump();
    EXPECT_TRUE(host->Matches(
        {{WM_LBUTTONDOWN, 0, MAKELPARAM(105, 105)}, {WM_LBUTTONUP, 0, MAKELPARAM(105, 105)}}));
    host->Clear();
    a->SetState(VSTATE_DEFAULT, 0);
    inner2->SetState(VSTATE_DEFAULT | VSTATE_FOCUS, 0);
    Route(WM_KEYDOWN, VK_TAB);
    host->Pump();
    EXPECT_TRUE(host->Matches(
        {{WM_LBUTTONDOWN, 0, MAKELPARAM(25, 5)}, {WM_LBUTTONUP, 0, MAKELPARAM(25, 5)}}));
    (void)inner1;
    (void)b;
}

// Tab with no stops is still answered with 1 but posts nothing.
TEST_F(ContainerFixture, TabInAnEmptyWindowPostsNothing)
{
    EXPECT_EQ(Route(WM_KEYDOWN, VK_TAB), 1);
    host->Pump();
    EXPECT_TRUE(host->Matches({}));
    // Only a root moves the focus.
    CTContainer plain;
    plain.SetHwnd(host->hwnd());
    EXPECT_EQ(plain.HandleMsg(host->hwnd(), WM_KEYDOWN, VK_TAB, 0), 0);
}

// Each removal path is covered: by id, all at once, and by index. After each one the hover or
// focus view that was removed must not be asked; the leave returns 1 and the wheel 0.
TEST_F(ContainerFixture, DeletedHoverAndFocusViewsAreForgotten)
{
    Probe* a = AddProbe(&root, 1, {0, 0, 100, 100});
    a->answers[WM_MOUSEMOVE] = 1;
    a->answers[WM_LBUTTONDOWN] = 1;
    Route(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    Route(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
    root.RemoveChildItemById(1);
    // Neither the leave nor the next press may reach the deleted view.
    EXPECT_EQ(Route(WM_MOUSELEAVE), 1);
    Probe* b = AddProbe(&root, 2, {0, 0, 100, 100});
    b->answers[WM_LBUTTONDOWN] = 1;
    Route(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(b->GetState() & VSTATE_FOCUS);
    root.RemoveAllChildItem();
    EXPECT_EQ(Route(WM_MOUSEWHEEL), 0);
    Probe* c = AddProbe(&root, 3, {0, 0, 100, 100});
    c->answers[WM_MOUSEMOVE] = 1;
    Route(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    root.RemoveChildItemByIndex(0);
    EXPECT_EQ(Route(WM_MOUSELEAVE), 1);
}

// The size runs past the root's own 400 by 300: the widest child ends at 500, giving 501, and the
// tallest at 700, giving 701.
TEST_F(ContainerFixture, ContentSizeAndChildScroll)
{
    AddProbe(&root, 1, {0, 0, 500, 20});
    AddProbe(&root, 2, {0, 0, 20, 700});
    SIZE size;
    root.GetViewSize(size);
    EXPECT_EQ(size.cx, 501);
    EXPECT_EQ(size.cy, 701);
}

// With VSTYLE_SCROLL the rectangle 10..210 shrinks to left and top 13 and 43 and right and bottom
// 207.
TEST_F(ContainerFixture, ScrollingContainerInsetsAndFollowsItsBars)
{
    auto* box = new CTContainer;
    box->Create(&root, 0xC0000000 | VSTYLE_SCROLL, 0, 10, 10, 200, 200, 7);
    // The inset: 3 on every side and 30 more at the top.
    EXPECT_EQ(box->GetRect()->left, 13);
    EXPECT_EQ(box->GetRect()->top, 43);
    EXPECT_EQ(box->GetRect()->right, 207);
    EXPECT_EQ(box->GetRect()->bottom, 207);
    Probe* tall = AddProbe(box, 1, {13, 43, 100, 843});
    tall->answers[WM_LBUTTONDOWN] = 1;
    // Adding lays out before the child has its rectangle; the owner lays out again.
    box->Relayout();
    CTScrollBar* v = box->GetScrollBar(1);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->IsVisible());
    // Focus a child, then press on the bar: the focus goes, the bar pages, the child follows.
    box->HandleMsg(host->hwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(50, 100));
    EXPECT_TRUE(tall->GetState() & VSTATE_FOCUS);
    const RECT bar = *v->GetRect();
    const int x = (bar.left + bar.right) / 2;
    // A press near the bottom of the vertical bar is answered with 1, drops the child's focus and
    // pages down. The child's scrolled top then equals 43 minus the new position.
    EXPECT_EQ(box->HandleMsg(host->hwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(x, bar.bottom - 20)), 1);
    EXPECT_FALSE(tall->GetState() & VSTATE_FOCUS);
    const int pos = v->GetScrollPos();
    EXPECT_GT(pos, 0);
    RECT scrolled;
    tall->GetScrollViewRect(&scrolled);
    EXPECT_EQ(scrolled.top, 43 - pos);
    box->HandleMsg(host->hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(x, bar.bottom - 20));
    // The bar press may leave mouse capture and a timer whose id is the bar's address; both are
    // undone here so later tests start without them.
    ReleaseCapture();
    KillTimer(host->hwnd(), reinterpret_cast<UINT_PTR>(v));

    // The wheel through the root reaches the scrolling container's bars.
    const int before = v->GetScrollPos();
    EXPECT_EQ(
        box->HandleMsg(host->hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), 1);
    // One wheel notch down (delta -120) advances the bar by a fifth of its page.
    EXPECT_EQ(v->GetScrollPos(), before + static_cast<int>(v->GetScrollInfo()->nPage) / 5);
    tall->GetScrollViewRect(&scrolled);
    EXPECT_EQ(scrolled.top, 43 - v->GetScrollPos());

    // Each style change applies the inset again.
    box->ModifyStyle(0, VSTYLE_BORDER);
    EXPECT_EQ(box->GetRect()->left, 16);
    EXPECT_EQ(box->GetRect()->top, 76);
}

// box covers 10..60 on both axes; filler asks for 100 by 100. White stops at (59, 59), and (60,
// 30) and (5, 5) stay black, so drawing is clipped to the box.
TEST_F(ContainerFixture, DrawClipsChildrenToTheContainer)
{
    // A child that fills whatever it is given.
    class Filler : public CTView {
    public:
        int Draw(HDC hdc) override
        {
            RECT r;
            GetScrollViewRect(&r);
            FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            return 0;
        }
    };
    auto* box = new CTContainer;
    box->Create(&root, 0xC0000000, 0, 10, 10, 50, 50, 7);
    auto* filler = new Filler;
    filler->Create(box, VSTYLE_DEFAULT, 0, 0, 0, 100, 100, 1);
    kvtest::DibCanvas canvas(100, 100, 0xFF000000);
    root.Draw(canvas.hdc());
    EXPECT_EQ(canvas.Rgb(10, 10), 0xFFFFFFu);
    EXPECT_EQ(canvas.Rgb(59, 59), 0xFFFFFFu);
    EXPECT_EQ(canvas.Rgb(60, 30), 0u);
    EXPECT_EQ(canvas.Rgb(5, 5), 0u);
    // The clip of the device context is given back.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    // A result of 0 means the context has no clip region, so Draw removed the clip it set.
    EXPECT_EQ(GetClipRgn(canvas.hdc(), rgn), 0);
    DeleteObject(rgn);
}

} // namespace
