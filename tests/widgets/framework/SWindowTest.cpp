/*
 * Drives the CSWindow skin through real Win32 windows and dialogs and checks what it does to
 * styles, geometry, hit tests, the commands it posts or sends, its fade timer and the pixels it
 * draws into a DIB canvas. SkinnedWindow pairs a RecordingWindow host, whose handler swallows
 * system commands and caption presses, with a TestSkin that exposes inner state. Tests act through
 * SendMessageW, with the real cursor moved first by PutCursor, then pump the host and compare its
 * record with Matches. Dialog tests build a template in memory and relay the skin's output to a
 * recorder through the globals g_recorder and g_dialogSkin, which each test sets before use and
 * clears afterwards.
 */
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
#include "SWindow.h"

namespace {

using kvtest::SameRect;

using kvtest::Expect;

// Exposes the skin's inner state for the checks.
class TestSkin : public CSWindow {
public:
    // Each accessor reads a CSWindow member directly, so those members must stay reachable from a
    // derived class for these checks to compile.
    CSToolTipWindow& Tip() { return m_toolTip; }
    bool Closing() const { return m_bClosing; }
    int Alpha() const { return m_nAlpha; }
    DWORD InitStyle() const { return m_dwInitStyle; }
};

// A view that claims the hit test over its rectangle.
class ClientView : public CTView {
public:
    // Answers only WM_NCHITTEST: HTCLIENT when the screen point, turned into host client
    // coordinates, lies in this view's rectangle, and 0 for every other message or point.
    LRESULT HandleMsg(HWND host, UINT message, WPARAM, LPARAM lParam) override
    {
        if (message != WM_NCHITTEST)
            return 0;
        // The casts to short keep negative screen coordinates: a point at x -10 on a monitor left
        // of the primary one arrives as 0xFFF6 and would read 65526 without them.
        POINT p = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ScreenToClient(host, &p);
        return PtInRect(p) ? HTCLIENT : 0;
    }
};

// Filter for tests that count the fade's WM_TIMER ticks as well as the commands.
bool CommandsAndTimers(UINT msg)
{
    return msg == WM_SYSCOMMAND || msg == WM_VIEW_WINDOWCMD || msg == WM_COMMAND || msg == WM_TIMER;
}

// Filter that leaves WM_TIMER out, so a running fade adds nothing to the record and Matches or
// size checks count only commands.
bool CommandsOnly(UINT msg)
{
    return msg == WM_SYSCOMMAND || msg == WM_VIEW_WINDOWCMD || msg == WM_COMMAND;
}

// The caption handlers read the real cursor: take turns with the other programs that do.
const kvtest::CursorTurn g_cursorTurn;

// Moves the real cursor to a client point of hwnd and waits until the system reports it there.
bool PutCursor(HWND hwnd, POINT client)
{
    POINT screen = client;
    ClientToScreen(hwnd, &screen);
    SetCursorPos(screen.x, screen.y);
    // Polls up to 400 times at 5 ms, about two seconds, because SetCursorPos may not be visible to
    // GetCursorPos at once; false lets callers fail with ASSERT instead of clicking at a stale
    // position.
    for (int i = 0; i < 400; ++i) {
        POINT now;
        GetCursorPos(&now);
        if (now.x == screen.x && now.y == screen.y)
            return true;
        Sleep(5);
    }
    return false;
}

POINT Centre(const RECT& r)
{
    // Integer division rounds toward zero: RECT{0, 0, 399, 30} gives the point (199, 15).
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Non-client messages such as WM_NCHITTEST and WM_NCLBUTTONDOWN take screen coordinates, so the
// client point is converted first; MAKELPARAM keeps 16 bits of each coordinate, which the receiver
// reads back as signed shorts.
LPARAM ScreenLParam(HWND hwnd, POINT client)
{
    ClientToScreen(hwnd, &client);
    return MAKELPARAM(client.x, client.y);
}

// A press and a release at a client point, with the cursor there as the handlers read it.
void Click(HWND hwnd, POINT at)
{
    // ASSERT_TRUE in a void helper returns from Click only; the test is marked failed but its
    // caller goes on.
    ASSERT_TRUE(PutCursor(hwnd, at));
    // SendMessageW is synchronous, so button states have changed when it returns; anything the
    // skin posts still needs a Pump to be recorded.
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

// A real overlapped window that records the system commands posted to it and swallows them,
// so that a test decides what the window does.
struct SkinnedWindow {
    // Extended styles and the layered switch are applied before SubclassWindow because the skin
    // reads the window at that moment; with layered 0 the WS_EX_LAYERED bit is gone afterwards, as
    // LayeredCaptionPressIsReported checks.
    explicit SkinnedWindow(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                           kvtest::RecordingWindow::Filter filter = CommandsOnly,
                           RECT rect = {100, 100, 500, 400}, DWORD exStyle = 0, int layered = 0)
        : host(std::move(filter), style, rect)
    {
        host.onMessage = [](UINT msg, WPARAM, LPARAM, bool& handled) -> LRESULT {
            // Swallowing WM_NCLBUTTONDOWN as well keeps a caption press from starting the system's
            // modal move loop, which would block the test thread.
            handled = msg == WM_SYSCOMMAND || msg == WM_NCLBUTTONDOWN;
            return 0;
        };
        if (exStyle)
            SetWindowLongW(hwnd(), GWL_EXSTYLE, GetWindowLongW(hwnd(), GWL_EXSTYLE) | exStyle);
        skin.SetLayered(layered);
        skin.SubclassWindow(hwnd());
        // Pumping then clearing drops the messages produced by subclassing, so each test's Matches
        // sees only what its own actions caused.
        host.Pump();
        host.Clear();
    }
    HWND hwnd() const { return host.hwnd(); }
    RECT Button(int type)
    {
        tagButtonInfo* button = skin.GetCaptionBar()->GetButton(type);
        // A missing button yields an empty rectangle, whose Centre is (0, 0), the window's
        // top-left corner.
        return button ? button->rect : RECT{};
    }
    void ClickButton(int type) { Click(hwnd(), Centre(Button(type))); }
    RECT WindowRect() const
    {
        RECT r;
        GetWindowRect(hwnd(), &r);
        return r;
    }
    // Gives the client area the height asked for.
    void SetClientHeight(int height)
    {
        // The frame height is window height minus client height; for example a window 301 tall
        // with a 299 client has a frame of 2, so asking for 200 sets the window to 202.
        RECT w = WindowRect(), c;
        GetClientRect(hwnd(), &c);
        SetWindowPos(hwnd(), nullptr, 0, 0, w.right - w.left,
                     height + (w.bottom - w.top) - (c.bottom - c.top),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    kvtest::RecordingWindow host;
    // Declared after host, so the skin subclasses an existing window and is destroyed before the
    // host.
    TestSkin skin;
};

Expect WindowCmd(const RECT& window)
{
    // The skin's WM_VIEW_WINDOWCMD carries the window's top in wParam and its left in lParam,
    // taken before the command acts.
    return Expect{WM_VIEW_WINDOWCMD, static_cast<WPARAM>(window.top), window.left, Expect::Posted};
}

const Expect kClose{WM_SYSCOMMAND, SC_CLOSE, 0, Expect::Posted};

} // namespace

TEST(SWindow, OverlappedWindowIsSkinned)
{
    kvtest::RecordingWindow host(CommandsOnly, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 RECT{100, 100, 500, 400});
    HWND child = CreateWindowExW(0, L"STATIC", L"child", WS_CHILD | WS_VISIBLE, 10, 20, 100, 20,
                                 host.hwnd(), nullptr, nullptr, nullptr);
    HWND grandchild = CreateWindowExW(0, L"STATIC", L"inner", WS_CHILD | WS_VISIBLE, 3, 4, 20, 10,
                                      child, nullptr, nullptr, nullptr);
    TestSkin skin;
    // SubclassWindow returns 0 when it has taken the window over.
    ASSERT_EQ(0, skin.SubclassWindow(host.hwnd()));

    // InitStyle keeps the style from before skinning; WS_CLIPSIBLINGS is masked because the system
    // adds it to overlapped windows on its own.
    EXPECT_EQ(static_cast<DWORD>(WS_OVERLAPPEDWINDOW | WS_VISIBLE),
              skin.InitStyle() & ~static_cast<DWORD>(WS_CLIPSIBLINGS));
    const DWORD style = static_cast<DWORD>(GetWindowLongW(host.hwnd(), GWL_STYLE));
    // The caption is removed while the thick frame stays, so the skin draws its own caption yet
    // the window can still be sized.
    EXPECT_EQ(0u, style & WS_CAPTION);
    EXPECT_NE(0u, style & WS_THICKFRAME);

    RECT window;
    GetWindowRect(host.hwnd(), &window);
    EXPECT_EQ(100, window.left);
    EXPECT_EQ(100, window.top);
    EXPECT_EQ(400, window.right - window.left);
    // The requested rectangle was 300 tall; after skinning the window is 301 tall, while the width
    // stays 400.
    EXPECT_EQ(301, window.bottom - window.top);

    // Only the frame's single pixel is left around the client area.
    RECT client;
    GetClientRect(host.hwnd(), &client);
    EXPECT_LE(window.right - window.left - client.right, 2);
    EXPECT_GE(window.right - window.left - client.right, 0);
    EXPECT_LE(window.bottom - window.top - client.bottom, 2);

    // The direct child moved below the caption bar, the grandchild kept its place in it.
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, host.hwnd(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(10, r.left);
    // The child's top moves from 20 to 50, i.e. by the 30 pixels of the caption bar, which spans
    // rows 0 to 30.
    EXPECT_EQ(50, r.top);
    EXPECT_EQ(100, r.right - r.left);
    GetWindowRect(grandchild, &r);
    MapWindowPoints(nullptr, child, reinterpret_cast<POINT*>(&r), 2);
    // Only direct children are shifted; the grandchild keeps (3, 4) relative to its parent.
    EXPECT_EQ(3, r.left);
    EXPECT_EQ(4, r.top);

    CCaptionBar* bar = skin.GetCaptionBar();
    ASSERT_NE(nullptr, bar);
    // The bar ends one pixel short of the window's right edge: 399 for a 400 wide window.
    EXPECT_TRUE(SameRect(*bar->GetRect(), RECT{0, 0, 399, 30}));
    EXPECT_NE(nullptr, bar->GetButton(CAPBTN_CLOSE));
    EXPECT_NE(nullptr, bar->GetButton(CAPBTN_MAXIMIZE));
    EXPECT_NE(nullptr, bar->GetButton(CAPBTN_MINIMIZE));
    EXPECT_STREQ(L"关闭", bar->GetButton(CAPBTN_CLOSE)->szToolTip);
    EXPECT_EQ(host.hwnd(), bar->GetHWnd());

    CTContainer* root = skin.GetContainer();
    EXPECT_EQ(VIEW_TYPE_CONTAINER | VIEW_TYPE_ROOT, root->GetType());
    EXPECT_EQ(static_cast<DWORD>(VSTYLE_DEFAULT), root->GetStyle());
    EXPECT_EQ(host.hwnd(), root->GetHWnd());
    // The root container covers the whole 400 by 301 window, not just the client area.
    EXPECT_TRUE(SameRect(*root->GetRect(), RECT{0, 0, 400, 301}));
    EXPECT_NE(nullptr, root->GetScrollBar(1));
    // WM_VIEW_GETCONTAINER returns the root's address as the LRESULT.
    EXPECT_EQ(reinterpret_cast<LRESULT>(root),
              SendMessageW(host.hwnd(), WM_VIEW_GETCONTAINER, 0, 0));

    // Rounded region over the whole window.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, GetWindowRgn(host.hwnd(), region));
    // The corner at (0, 0) lies outside the rounded region while the midpoints of the top and left
    // edges lie inside.
    EXPECT_FALSE(PtInRegion(region, 0, 0));
    EXPECT_TRUE(PtInRegion(region, 200, 0));
    EXPECT_TRUE(PtInRegion(region, 0, 150));
    EXPECT_TRUE(PtInRegion(region, 200, 150));
    DeleteObject(region);

    // The window's font is kept and handed to the root.
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SendMessageW(host.hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    EXPECT_EQ(reinterpret_cast<LRESULT>(font), SendMessageW(host.hwnd(), WM_GETFONT, 0, 0));
    EXPECT_EQ(font, root->GetFont());

    // Resizing lays the caption bar and the root out again.
    SetWindowPos(host.hwnd(), nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    // After resizing to 300 by 200 the close button's left is 271, i.e. 28 pixels before the bar's
    // right end at 299, the same offset DialogIsSkinned checks.
    EXPECT_TRUE(SameRect(*bar->GetRect(), RECT{0, 0, 299, 30}));
    EXPECT_TRUE(SameRect(*root->GetRect(), RECT{0, 0, 300, 200}));
    EXPECT_EQ(271, bar->GetButton(CAPBTN_CLOSE)->rect.left);
}

TEST(SWindow, MaximizedSizeCoversTheWorkArea)
{
    SkinnedWindow w;
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    MINMAXINFO info = {};
    SendMessageW(w.hwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // Horizontally the maximized window is two pixels wider than the work area and starts at x -1,
    // one pixel past each side; vertically it matches the work area from y 0.
    EXPECT_EQ(work.right - work.left + 2, info.ptMaxSize.x);
    EXPECT_EQ(work.bottom - work.top, info.ptMaxSize.y);
    EXPECT_EQ(-1, info.ptMaxPosition.x);
    EXPECT_EQ(0, info.ptMaxPosition.y);
}

TEST(SWindow, DeletingTheSkinDestroysTheWindow)
{
    kvtest::RecordingWindow host(CommandsOnly, WS_OVERLAPPEDWINDOW, RECT{100, 100, 300, 200});
    auto skin = std::make_unique<CSWindow>();
    skin->SubclassWindow(host.hwnd());
    // Deleting the skin alone, without DestroyWindow, leaves the host handle invalid.
    skin.reset();
    EXPECT_FALSE(IsWindow(host.hwnd()));
}

TEST(SWindow, WindowWithoutCaptionHasNoBarAndKeepsItsChildren)
{
    kvtest::RecordingWindow host(CommandsOnly, WS_POPUP | WS_THICKFRAME | WS_VISIBLE,
                                 RECT{100, 100, 400, 300});
    HWND child = CreateWindowExW(0, L"STATIC", L"child", WS_CHILD | WS_VISIBLE, 10, 20, 100, 20,
                                 host.hwnd(), nullptr, nullptr, nullptr);
    TestSkin skin;
    // SetDragEdage(1) is set before subclassing; the HTTOP check below shows the edges work
    // without a caption bar.
    skin.SetDragEdage(1);
    skin.SubclassWindow(host.hwnd());
    EXPECT_EQ(nullptr, skin.GetCaptionBar());
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, host.hwnd(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(20, r.top);
    // The caption handlers do nothing; the edges still work.
    ASSERT_TRUE(PutCursor(host.hwnd(), POINT{280, 10}));
    SendMessageW(host.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(280, 10));
    SendMessageW(host.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(280, 10));
    SendMessageW(host.hwnd(), WM_MOUSELEAVE, 0, 0);
    host.Pump();
    // An empty list means nothing was posted: with no bar, the press and release on the caption
    // row lead to no command.
    EXPECT_TRUE(host.Matches({}));
    // Without a caption bar any interior point answers HTCAPTION, so the whole window drags.
    EXPECT_EQ(HTCAPTION, SendMessageW(host.hwnd(), WM_NCHITTEST, 0,
                                      ScreenLParam(host.hwnd(), POINT{150, 100})));
    EXPECT_EQ(HTTOP,
              SendMessageW(host.hwnd(), WM_NCHITTEST, 0, ScreenLParam(host.hwnd(), POINT{150, 2})));
}

TEST(SWindow, ResizeEdgesAnswerTheHitTest)
{
    SkinnedWindow w;
    RECT wr = w.WindowRect();
    // The window rectangle is mapped into client coordinates, so edge points can be given in the
    // same space as the hit test's conversion.
    MapWindowPoints(nullptr, w.hwnd(), reinterpret_cast<POINT*>(&wr), 2);
    // The left edge band is d columns wide: wr.left + d - 1 is the last column still answering
    // HTLEFT.
    const int d = GetSystemMetrics(SM_CXDLGFRAME);
    ASSERT_GE(d, 2);
    const int midX = (wr.left + wr.right) / 2;
    const int midY = (wr.top + wr.bottom) / 2;
    auto view = new ClientView;
    // The view lies over client points such as (120, 220), which the table expects to answer
    // HTCLIENT; it is taken out of the container again at the end of the test.
    view->Create(w.skin.GetContainer(), VSTYLE_DEFAULT, 0, 100, 200, 50, 50, 7);

    struct Case {
        int drag, main;
        POINT at;
        LRESULT expected;
    };
    const RECT closeButton = w.Button(CAPBTN_CLOSE);
    // With drag 1 all eight edges answer; at mid height the right band is 50 columns wide, as
    // wr.right - 50 gives HTRIGHT and wr.right - 51 HTCAPTION. Main 1 alone keeps only top and
    // bottom, and the close button answers HTCLIENT whatever the switches.
    const Case cases[] = {
        {1, 0, {wr.left, wr.top + 1}, HTTOPLEFT},
        {1, 0, {wr.left + d - 1, midY}, HTLEFT},
        {1, 0, {wr.left, wr.bottom - 1}, HTBOTTOMLEFT},
        {1, 0, {wr.right - 3, wr.bottom - 5}, HTBOTTOMRIGHT},
        {1, 0, {wr.right - 3, wr.top + 5}, HTTOPRIGHT},
        {1, 0, {wr.right - 50, midY}, HTRIGHT},
        {1, 0, {wr.right - 51, midY}, HTCAPTION},
        {1, 0, {midX, wr.top + 5}, HTTOP},
        {1, 0, {midX, wr.bottom - 5}, HTBOTTOM},
        {1, 0, {midX, midY}, HTCAPTION},
        {1, 0, Centre(closeButton), HTCLIENT},
        {1, 0, {120, 220}, HTCLIENT},
        {0, 1, {midX, wr.top + 5}, HTTOP},
        {0, 1, {midX, wr.bottom - 5}, HTBOTTOM},
        {0, 1, {wr.left, midY}, HTCAPTION},
        {0, 1, {wr.right - 3, wr.bottom - 5}, HTCAPTION},
        {0, 0, {midX, wr.top + 5}, HTCAPTION},
        {0, 0, {wr.right - 3, wr.bottom - 5}, HTCAPTION},
        {2, 0, {wr.left, midY}, HTCAPTION}, // only 1 switches the edges on
        {0, 0, Centre(closeButton), HTCLIENT},
    };
    for (const Case& c : cases) {
        // Both switches are set for every case, so one case's settings do not leak into the next.
        w.skin.SetDragEdage(c.drag);
        w.skin.SetMainEdage(c.main);
        EXPECT_EQ(c.expected, SendMessageW(w.hwnd(), WM_NCHITTEST, 0, ScreenLParam(w.hwnd(), c.at)))
            << "drag " << c.drag << " main " << c.main << " at " << c.at.x << "," << c.at.y;
    }
    w.skin.GetContainer()->RemoveAllChildItem();
}

TEST(SWindow, CaptionButtonsPostTheSystemCommands)
{
    SkinnedWindow w;
    // Without the fade the close command is posted at once, so a single Pump is enough.
    w.skin.disableCloseAnimate(true);
    const RECT window = w.WindowRect();

    w.ClickButton(CAPBTN_MINIMIZE);
    w.host.Pump();
    // Minimize and close post their system command followed by WM_VIEW_WINDOWCMD, maximize posts
    // its command alone; since the host swallows them, the window keeps its place for the next
    // click.
    EXPECT_TRUE(
        w.host.Matches({{WM_SYSCOMMAND, SC_MINIMIZE, 0, Expect::Posted}, WindowCmd(window)}));
    w.host.Clear();

    w.ClickButton(CAPBTN_MAXIMIZE);
    w.host.Pump();
    EXPECT_TRUE(w.host.Matches({{WM_SYSCOMMAND, SC_MAXIMIZE, 0, Expect::Posted}}));
    w.host.Clear();

    w.ClickButton(CAPBTN_CLOSE);
    w.host.Pump();
    EXPECT_TRUE(w.host.Matches({kClose, WindowCmd(window)}));
    w.host.Clear();

    // No button stays pressed after its release (the cursor resting on one may hover it).
    for (int type : {CAPBTN_MINIMIZE, CAPBTN_MAXIMIZE, CAPBTN_CLOSE})
        EXPECT_EQ(0u, w.skin.GetCaptionBar()->GetButton(type)->dwState & VSTATE_PRESSED);
}

TEST(SWindow, RestoreButtonOfAMaximizedWindowPostsRestore)
{
    SkinnedWindow w;
    ShowWindow(w.hwnd(), SW_MAXIMIZE);
    ASSERT_TRUE(IsZoomed(w.hwnd()));
    // Pumping and clearing drops the messages caused by maximizing, so only the restore click is
    // compared.
    w.host.Pump();
    w.host.Clear();
    CCaptionBar* bar = w.skin.GetCaptionBar();
    ASSERT_NE(nullptr, bar->GetButton(CAPBTN_RESTORE));
    EXPECT_TRUE(
        EqualRect(&bar->GetButton(CAPBTN_RESTORE)->rect, &bar->GetButton(CAPBTN_MAXIMIZE)->rect));
    w.ClickButton(CAPBTN_RESTORE);
    w.host.Pump();
    EXPECT_TRUE(w.host.Matches({{WM_SYSCOMMAND, SC_RESTORE, 0, Expect::Posted}}));
    // Restoring leaves the desktop in its normal state for the tests that follow.
    ShowWindow(w.hwnd(), SW_RESTORE);
}

TEST(SWindow, PressAndReleaseTrackTheButtonStates)
{
    SkinnedWindow w;
    CCaptionBar* bar = w.skin.GetCaptionBar();
    const POINT onClose = Centre(w.Button(CAPBTN_CLOSE));

    // Hover shows the tooltip and marks the button.
    ASSERT_TRUE(PutCursor(w.hwnd(), onClose));
    SendMessageW(w.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(onClose.x, onClose.y));
    EXPECT_NE(0u, bar->GetButton(CAPBTN_CLOSE)->dwState & VSTATE_HOVER);
    EXPECT_TRUE(w.skin.Tip().IsWindow());

    // The press disables the tooltips until the mouse leaves the window.
    SendMessageW(w.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onClose.x, onClose.y));
    EXPECT_EQ(static_cast<DWORD>(VSTATE_PRESSED),
              bar->GetButton(CAPBTN_CLOSE)->dwState & (VSTATE_PRESSED | VSTATE_HOVER));
    // The press turns tooltips off, and the tooltip window shown on hover is gone.
    EXPECT_EQ(0, w.skin.IsEnableToolTip());
    EXPECT_FALSE(w.skin.Tip().IsWindow());
    // A pressed button takes no hover.
    SendMessageW(w.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(onClose.x, onClose.y));
    EXPECT_EQ(0u, bar->GetButton(CAPBTN_CLOSE)->dwState & VSTATE_HOVER);
    EXPECT_FALSE(w.skin.Tip().IsWindow());

    // Released elsewhere on the caption: the button is reset and nothing happens.
    ASSERT_TRUE(PutCursor(w.hwnd(), POINT{100, 10}));
    // The release lands on the caption but off the pressed button, so no command goes out and the
    // closing state is never entered.
    SendMessageW(w.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(100, 10));
    w.host.Pump();
    EXPECT_TRUE(w.host.Matches({}));
    EXPECT_EQ(static_cast<DWORD>(VSTATE_NORMAL), bar->GetButton(CAPBTN_CLOSE)->dwState);
    EXPECT_FALSE(w.skin.Closing());

    // Leaving the window turns the tooltips back on and resets the buttons.
    ASSERT_TRUE(PutCursor(w.hwnd(), Centre(w.Button(CAPBTN_MINIMIZE))));
    // The lParam point is (0, 0), yet the minimize button gets the hover: the handler goes by the
    // real cursor position, not by lParam.
    SendMessageW(w.hwnd(), WM_MOUSEMOVE, 0, 0);
    EXPECT_NE(0u, bar->GetButton(CAPBTN_MINIMIZE)->dwState & VSTATE_HOVER);
    SendMessageW(w.hwnd(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(1, w.skin.IsEnableToolTip());
    EXPECT_EQ(static_cast<DWORD>(VSTATE_NORMAL), bar->GetButton(CAPBTN_MINIMIZE)->dwState);
    EXPECT_FALSE(w.skin.Tip().IsWindow());
}

TEST(SWindow, CloseButtonFadesThenPostsClose)
{
    // CommandsAndTimers is needed here because the ticks of the fade are part of the expected
    // record.
    SkinnedWindow w(WS_OVERLAPPEDWINDOW | WS_VISIBLE, CommandsAndTimers);
    const RECT window = w.WindowRect();
    w.ClickButton(CAPBTN_CLOSE);
    EXPECT_TRUE(w.skin.Closing());
    // Pumps for up to 5000 ms until the fade has delivered its close command.
    ASSERT_TRUE(w.host.PumpUntil(
        [&] {
            for (const kvtest::Msg& m : w.host.messages())
                if (m.msg == WM_SYSCOMMAND)
                    return true;
            return false;
        },
        5000));
    // The close follows on the eleventh tick (only what went through the queue counts).
    std::vector<std::pair<UINT, WPARAM>> posted, expected;
    for (const kvtest::Msg& m : w.host.messages())
        if (m.posted)
            posted.emplace_back(m.msg, m.wParam);
    expected.emplace_back(WM_VIEW_WINDOWCMD, static_cast<WPARAM>(window.top));
    // Eleven animation ticks lie between the window command and the close.
    expected.insert(expected.end(), 11, {WM_TIMER, TIMER_WINDOW_ANIMATE});
    expected.emplace_back(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_EQ(expected, posted);
    // The timer is gone.
    w.host.Clear();
    MSG m;
    // PM_NOREMOVE only looks: no WM_TIMER for the window is waiting in the queue once the fade has
    // finished.
    EXPECT_FALSE(PeekMessageW(&m, w.hwnd(), WM_TIMER, WM_TIMER, PM_NOREMOVE));
}

TEST(SWindow, SecondCloseDuringTheFadeClosesAtOnce)
{
    SkinnedWindow w(WS_OVERLAPPEDWINDOW | WS_VISIBLE, CommandsOnly);
    const RECT window = w.WindowRect();
    w.ClickButton(CAPBTN_CLOSE);
    w.ClickButton(CAPBTN_CLOSE);
    w.host.Pump();
    // The first click posts the window command and starts the fade; the second posts the close and
    // another window command at once.
    EXPECT_TRUE(w.host.Matches({WindowCmd(window), kClose, WindowCmd(window)}));
    // The fade still runs to its end and posts a second close, giving four commands; its ticks are
    // filtered out, so the count is of commands only.
    ASSERT_TRUE(w.host.PumpUntil([&] { return w.host.messages().size() == 4; }, 5000));
    EXPECT_TRUE(w.host.Matches({WindowCmd(window), kClose, WindowCmd(window), kClose}));
}

TEST(SWindow, LayeredWindowFadesAndKeepsItsLastAlpha)
{
    SkinnedWindow w(WS_OVERLAPPEDWINDOW | WS_VISIBLE, CommandsOnly, RECT{100, 100, 500, 400},
                    WS_EX_LAYERED, 1);
    ASSERT_NE(0, GetWindowLongW(w.hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED);
    // Starting fully opaque gives the fade a known first alpha.
    SetLayeredWindowAttributes(w.hwnd(), 0, 255, LWA_ALPHA);
    const RECT window = w.WindowRect();
    w.ClickButton(CAPBTN_CLOSE);
    ASSERT_TRUE(w.host.PumpUntil([&] { return w.host.messages().size() == 2; }, 5000));
    EXPECT_TRUE(w.host.Matches({WindowCmd(window), kClose}));
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(w.hwnd(), nullptr, &alpha, &flags));
    // After the fade the layered alpha stays at 21 while the skin's own alpha counter is at or
    // below zero, so the window is left faint rather than hidden.
    EXPECT_EQ(21, alpha);
    EXPECT_NE(0u, flags & LWA_ALPHA);
    // The window stays in its closing state: another close goes out at once.
    EXPECT_TRUE(w.skin.Closing());
    EXPECT_LE(w.skin.Alpha(), 0);
    w.host.Clear();
    w.ClickButton(CAPBTN_CLOSE);
    w.host.Pump();
    // In the closing state a click posts the close first and the window command after it, the
    // reverse of a first click.
    EXPECT_TRUE(w.host.Matches({kClose, WindowCmd(window)}));
}

TEST(SWindow, LayeredCaptionPressIsReported)
{
    const Expect drag{WM_COMMAND, MAKEWPARAM(ID_CAPTION_LAYERED_DRAG, VN_CLICKED), 0,
                      Expect::Posted};
    {
        SkinnedWindow w(WS_OVERLAPPEDWINDOW | WS_VISIBLE, CommandsOnly, RECT{100, 100, 500, 400},
                        WS_EX_LAYERED, 1);
        // Two presses on the caption: at y 10, inside the 30 pixel bar, and at y 100, below it;
        // only one report is expected.
        SendMessageW(w.hwnd(), WM_NCLBUTTONDOWN, HTCAPTION, ScreenLParam(w.hwnd(), {100, 10}));
        SendMessageW(w.hwnd(), WM_NCLBUTTONDOWN, HTCAPTION, ScreenLParam(w.hwnd(), {100, 100}));
        w.host.Pump();
        EXPECT_TRUE(w.host.Matches({drag}));
    }
    {
        // Without the switch the layered style goes and a press reports nothing.
        SkinnedWindow w(WS_OVERLAPPEDWINDOW | WS_VISIBLE, CommandsOnly, RECT{100, 100, 500, 400},
                        WS_EX_LAYERED, 0);
        // With the switch at 0 the skin strips WS_EX_LAYERED during subclassing.
        EXPECT_EQ(0, GetWindowLongW(w.hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED);
        SendMessageW(w.hwnd(), WM_NCLBUTTONDOWN, HTCAPTION, ScreenLParam(w.hwnd(), {100, 10}));
        w.host.Pump();
        EXPECT_TRUE(w.host.Matches({}));
    }
}

TEST(SWindow, DrawSplitsTwoToneAndFramesTheWindow)
{
    SkinnedWindow w;
    w.SetClientHeight(200);
    RECT c;
    GetClientRect(w.hwnd(), &c);
    // SetClientHeight must have produced exactly 200 rows, since the band checks below rely on the
    // split at row 115.
    ASSERT_EQ(200, c.bottom);
    const int width = c.right;
    kvtest::DibCanvas canvas(width, 200, 0xFF000000);
    // Draw returns 1 when it painted.
    EXPECT_EQ(1, w.skin.Draw(canvas.hdc(), true));

    const uint32_t upper = 0xFDFDFD, lower = 0xF5F5F5, edge = 0xB5B5B5;
    // The background is two bands: rows up to 115 in the upper colour and rows from 115 in the
    // lower one, each checked five pixels in from the border.
    EXPECT_EQ(0, canvas.CountOther(5, 5, width - 5, 115, upper));
    EXPECT_EQ(0, canvas.CountOther(5, 115, width - 5, 195, lower));
    // The border: one column or row on the left and top, two on the right and bottom.
    for (int y : {10, 50, 150, 190}) {
        EXPECT_EQ(edge, canvas.Rgb(0, y)) << y;
        EXPECT_EQ(edge, canvas.Rgb(width - 1, y)) << y;
        EXPECT_EQ(edge, canvas.Rgb(width - 2, y)) << y;
        EXPECT_NE(edge, canvas.Rgb(1, y)) << y;
        EXPECT_NE(edge, canvas.Rgb(width - 3, y)) << y;
    }
    for (int x : {10, 50, 200, width - 10}) {
        EXPECT_EQ(edge, canvas.Rgb(x, 0)) << x;
        EXPECT_EQ(edge, canvas.Rgb(x, 199)) << x;
        EXPECT_EQ(edge, canvas.Rgb(x, 198)) << x;
        EXPECT_NE(edge, canvas.Rgb(x, 1)) << x;
    }
    // Corners: transparent outside the arc, grey on it.
    EXPECT_EQ(upper, canvas.Rgb(0, 0));
    EXPECT_NE(upper, canvas.Rgb(1, 1));
    EXPECT_NE(lower, canvas.Rgb(width - 3, 197));

    // Hidden border: the background reaches the edges.
    w.skin.HideBorder(1);
    EXPECT_EQ(1, w.skin.Draw(canvas.hdc(), true));
    EXPECT_EQ(upper, canvas.Rgb(0, 50));
    EXPECT_EQ(lower, canvas.Rgb(width - 1, 150));
    EXPECT_EQ(lower, canvas.Rgb(50, 199));

    // Without two-tone the background colour fills the window.
    w.skin.SetBackColor(RGB(0x12, 0x34, 0x56));
    w.skin.GetCaptionBar()->ModifyStyle(CAPSTYLE_VEIL, 0);
    EXPECT_EQ(1, w.skin.Draw(canvas.hdc(), false));
    // Rgb reports red in the high byte: RGB(0x12, 0x34, 0x56) is read back as 0x123456. Clearing
    // CAPSTYLE_VEIL keeps the caption from covering the colour.
    EXPECT_EQ(0, canvas.CountOther(0, 0, width, 200, 0x123456));
}

TEST(SWindow, DrawPaintsNothingWhenMinimizedOrWithoutDC)
{
    SkinnedWindow w;
    // A null DC is refused with 0 before anything is drawn.
    EXPECT_EQ(0, w.skin.Draw(nullptr, true));
    ShowWindow(w.hwnd(), SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(w.hwnd()));
    kvtest::DibCanvas canvas(100, 100, 0xFF000000);
    EXPECT_EQ(0, w.skin.Draw(canvas.hdc(), true));
    // Nothing differs from the black fill: a minimized window draws no pixel.
    EXPECT_EQ(0, canvas.CountOther(0, 0, 100, 100, 0));
    ShowWindow(w.hwnd(), SW_RESTORE);
}

TEST(SWindow, DrawPlacesTheBackgroundPictures)
{
    const std::wstring dir = kvtest::ScratchDir(L"swindow");
    const std::wstring back = dir + L"back.png";
    ASSERT_TRUE(kvtest::WriteCoordinatePng(back, 64, 32));
    const std::wstring login = dir + L"login.png";
    ASSERT_TRUE(kvtest::WritePng(login, 20, 10, [](int, int) {
        return kvtest::Rgba{0xFF, 0, 0, 0xFF};
    }));
    const std::wstring glass = dir + L"glass.png";
    ASSERT_TRUE(kvtest::WritePng(glass, 4, 4, [](int, int) {
        return kvtest::Rgba{0, 0, 0xFF, 0xFF};
    }));

    SkinnedWindow w;
    w.SetClientHeight(240);
    w.skin.GetCaptionBar()->ModifyStyle(CAPSTYLE_VEIL, 0);
    w.skin.HideBorder(1);
    w.skin.SetBackColor(0);
    RECT c;
    GetClientRect(w.hwnd(), &c);
    kvtest::DibCanvas canvas(c.right, c.bottom, 0xFF000000);

    // Natural size.
    ASSERT_EQ(0, w.skin.SetBackImage(back.c_str(), false, 0));
    w.skin.Draw(canvas.hdc(), false);
    // The coordinate picture encodes x in red and y in green: (10, 20) reads 0x0A1480 and (63, 31)
    // reads 0x3F1F80; outside its 64 by 32 pixels the black background shows.
    EXPECT_EQ(0x0A1480u, canvas.Rgb(10, 20));
    EXPECT_EQ(0x3F1F80u, canvas.Rgb(63, 31));
    EXPECT_EQ(0u, canvas.Rgb(64, 10));
    EXPECT_EQ(0u, canvas.Rgb(10, 32));

    // Stretched to the width and the given height.
    w.skin.SetBackImage(back.c_str(), true, 64);
    w.skin.Draw(canvas.hdc(), false);
    // With stretch on and height 64, rows 0 to 63 are covered at full width and row 64 is not.
    EXPECT_NE(0u, canvas.Rgb(c.right - 1, 63));
    EXPECT_EQ(0u, canvas.Rgb(c.right - 1, 64));

    // Stretched over the whole client area.
    w.skin.SetBackImage(back.c_str(), true, 0);
    w.skin.Draw(canvas.hdc(), false);
    EXPECT_NE(0u, canvas.Rgb(c.right - 1, c.bottom - 1));

    // The transparent picture covers everything right of x 134.
    ASSERT_EQ(0, w.skin.SetTransparentImage(glass.c_str()));
    // A null path leaves the loaded transparent picture in place and still returns 0.
    EXPECT_EQ(0, w.skin.SetTransparentImage(nullptr)); // keeps the picture
    w.skin.Draw(canvas.hdc(), false);
    EXPECT_EQ(0x0000FFu, canvas.Rgb(134, 100));
    EXPECT_EQ(0x0000FFu, canvas.Rgb(c.right - 1, c.bottom - 1));
    EXPECT_NE(0x0000FFu, canvas.Rgb(133, 100));

    // The login picture replaces the others: its width plus 3, 213 rows high.
    ASSERT_EQ(0, w.skin.SetLoginBackImage(login.c_str()));
    w.skin.Draw(canvas.hdc(), false);
    EXPECT_EQ(0xFF0000u, canvas.Rgb(0, 0));
    // The red login picture covers columns 0 to 22 (20 plus 3) and rows 0 to 212 and hides the
    // other pictures.
    EXPECT_EQ(0xFF0000u, canvas.Rgb(22, 212));
    EXPECT_EQ(0u, canvas.Rgb(23, 100));
    EXPECT_EQ(0u, canvas.Rgb(10, 213));
    EXPECT_EQ(0u, canvas.Rgb(200, 100));

    // A picture that fails to load draws nothing.
    EXPECT_EQ(0, w.skin.SetLoginBackImage(L"Z:\\missing.png"));
    EXPECT_EQ(0, w.skin.SetBackImage(L"Z:\\missing.png", false, 0));
    EXPECT_EQ(0, w.skin.SetTransparentImage(L"Z:\\missing.png"));
    w.skin.Draw(canvas.hdc(), false);
    // Each failed load also drops the picture loaded before: the red login area is gone and the
    // whole canvas is background black.
    EXPECT_EQ(0, canvas.CountOther(0, 0, c.right, c.bottom, 0));
}

namespace {

// Dialog template in memory: header, then the items, each DWORD aligned.
class DialogTemplate {
public:
    // Lays out the header, empty menu and class words, the title, and, because DS_SETFONT is
    // forced on, a point size of 9 and the face name.
    DialogTemplate(DWORD style, short cx, short cy, const wchar_t* title)
    {
        DLGTEMPLATE header = {};
        header.style = style | DS_SETFONT;
        header.cx = cx;
        header.cy = cy;
        Append(&header, sizeof header);
        Word(0); // menu
        Word(0); // class
        Text(title);
        Word(9);
        Text(L"Tahoma");
    }
    void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom,
              const wchar_t* text)
    {
        // Each DLGITEMTEMPLATE must start on a DWORD boundary, so padding comes first.
        Align();
        DLGITEMTEMPLATE item = {};
        item.style = style | WS_CHILD | WS_VISIBLE;
        item.x = x;
        item.y = y;
        item.cx = cx;
        item.cy = cy;
        item.id = id;
        Append(&item, sizeof item);
        // 0xFFFF followed by an atom names a predefined class, such as kButtonAtom and kEditAtom
        // below; the final zero word says the item has no creation data.
        Word(0xFFFF);
        Word(atom);
        Text(text);
        Word(0);
        // The header is reached through bytes_.data() each time because the vector may have moved
        // while growing.
        ++reinterpret_cast<DLGTEMPLATE*>(bytes_.data())->cdit;
    }
    // The returned pointer stays valid only until the next Item call grows the buffer.
    const DLGTEMPLATE* get()
    {
        Align();
        return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data());
    }

private:
    void Append(const void* data, size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
    }
    void Word(WORD w) { Append(&w, sizeof w); }
    void Text(const wchar_t* s) { Append(s, (wcslen(s) + 1) * sizeof(wchar_t)); }
    void Align()
    {
        while (bytes_.size() % 4)
            bytes_.push_back(0);
    }
    std::vector<unsigned char> bytes_;
};

// Target of Forward; the dialog tests set it to their recorder and reset it to nullptr at the end.
HWND g_recorder = nullptr;
CSWindow* g_dialogSkin = nullptr;
RECT g_dialogRect = {};
// Posted from WM_INITDIALOG so the click happens only once the modal loop is running.
const UINT WM_TEST_PRESS = WM_APP + 1;
// Ends the modal dialog with -5 after 5000 ms, so a fade that never closes fails the test instead
// of hanging it.
const UINT_PTR kGuardTimer = 99;

// Forwards what the skin sends its owner to the recorder, which swallows the commands.
void Forward(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Only the skin's commands and its animation timer are passed on; SendMessageW records them as
    // Sent, which the dialog tests expect.
    if (msg == WM_SYSCOMMAND || msg == WM_VIEW_WINDOWCMD ||
        (msg == WM_TIMER && wParam == TIMER_WINDOW_ANIMATE))
        SendMessageW(g_recorder, msg, wParam, lParam);
}

INT_PTR CALLBACK ModelessProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Forward(msg, wParam, lParam);
    // Returning TRUE for WM_SYSCOMMAND keeps the dialog manager from acting on minimize or close,
    // so the modeless dialog survives until the skin is deleted.
    return msg == WM_SYSCOMMAND || msg == WM_INITDIALOG;
}

INT_PTR CALLBACK ModalProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Forward(msg, wParam, lParam);
    switch (msg) {
    case WM_INITDIALOG:
        // g_dialogSkin must be set before the dialog is created; the skin takes the dialog over
        // during its initialisation.
        g_dialogSkin->SubclassWindow(dlg);
        SetTimer(dlg, kGuardTimer, 5000, nullptr);
        PostMessageW(dlg, WM_TEST_PRESS, 0, 0);
        return TRUE;
    case WM_TEST_PRESS: {
        const RECT r = g_dialogSkin->GetCaptionBar()->GetButton(CAPBTN_CLOSE)->rect;
        // The rectangle is taken just before the click, since the expected window command carries
        // its top and left.
        GetWindowRect(dlg, &g_dialogRect);
        Click(dlg, Centre(r));
        return TRUE;
    }
    case WM_TIMER:
        if (wParam == kGuardTimer)
            EndDialog(dlg, -5);
        return TRUE;
    // WM_SYSCOMMAND falls through to FALSE here, so the close reaches the dialog manager, which
    // answers it with IDCANCEL and ends the dialog.
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL)
            EndDialog(dlg, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

const WORD kButtonAtom = 0x0080;
const WORD kEditAtom = 0x0081;

} // namespace

TEST(SWindow, DialogIsSkinned)
{
    kvtest::RecordingWindow recorder(CommandsAndTimers);
    recorder.onMessage = [](UINT msg, WPARAM, LPARAM, bool& handled) -> LRESULT {
        handled = msg == WM_SYSCOMMAND;
        return 0;
    };
    g_recorder = recorder.hwnd();
    // No WS_MAXIMIZEBOX and no sizing frame: the bar gets close and minimize buttons only, and the
    // resize edges stay off.
    DialogTemplate t(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME, 200, 120,
                     L"对话框");
    t.Item(BS_PUSHBUTTON, 10, 10, 50, 14, IDOK, kButtonAtom, L"OK");
    t.Item(ES_AUTOHSCROLL | WS_BORDER, 10, 40, 100, 14, 1001, kEditAtom, L"");
    HWND dlg =
        CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.get(), nullptr, ModelessProc, 0);
    ASSERT_NE(nullptr, dlg);
    // The dialog is placed at a known spot before the child positions are measured.
    SetWindowPos(dlg, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(dlg, SW_SHOW);
    HWND ok = GetDlgItem(dlg, IDOK), edit = GetDlgItem(dlg, 1001);
    RECT before[2], after[2];
    HWND items[2] = {ok, edit};
    for (int i = 0; i < 2; ++i) {
        GetWindowRect(items[i], &before[i]);
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&before[i]), 2);
    }
    HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageW(dlg, WM_GETFONT, 0, 0));

    {
        TestSkin skin;
        skin.SetDragEdage(1);
        skin.SubclassWindow(dlg);
        for (int i = 0; i < 2; ++i) {
            GetWindowRect(items[i], &after[i]);
            MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&after[i]), 2);
            EXPECT_EQ(before[i].left, after[i].left) << i;
            // Each control moves down by the 30 pixel caption bar and keeps its left edge and
            // height.
            EXPECT_EQ(before[i].top + 30, after[i].top) << i;
            EXPECT_EQ(before[i].bottom + 30, after[i].bottom) << i;
        }
        EXPECT_EQ(dialogFont, skin.GetContainer()->GetFont());
        CCaptionBar* bar = skin.GetCaptionBar();
        ASSERT_NE(nullptr, bar);
        EXPECT_NE(nullptr, bar->GetButton(CAPBTN_CLOSE));
        EXPECT_NE(nullptr, bar->GetButton(CAPBTN_MINIMIZE));
        EXPECT_EQ(nullptr, bar->GetButton(CAPBTN_MAXIMIZE));
        const RECT window = [&] {
            RECT r;
            GetWindowRect(dlg, &r);
            return r;
        }();
        const int w = window.right - window.left;
        EXPECT_EQ(w - 1 - 28, bar->GetButton(CAPBTN_CLOSE)->rect.left);
        // From the right end at w - 1, the close button starts 28 pixels in and the minimize
        // button 49, a 21 pixel step.
        EXPECT_EQ(w - 1 - 49, bar->GetButton(CAPBTN_MINIMIZE)->rect.left);

        // No resize edges without a sizing frame, whatever the switches say.
        RECT wr = window;
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&wr), 2);
        // Even with SetDragEdage(1), edge points answer HTCAPTION because the dialog has no sizing
        // frame.
        EXPECT_EQ(HTCAPTION, SendMessageW(dlg, WM_NCHITTEST, 0,
                                          ScreenLParam(dlg, {wr.right - 3, wr.bottom - 5})));
        EXPECT_EQ(HTCAPTION,
                  SendMessageW(dlg, WM_NCHITTEST, 0, ScreenLParam(dlg, {wr.left, wr.top + 50})));
        EXPECT_EQ(HTCLIENT,
                  SendMessageW(dlg, WM_NCHITTEST, 0,
                               ScreenLParam(dlg, Centre(bar->GetButton(CAPBTN_CLOSE)->rect))));

        // The modal frame widens the maximized size by the dialog frame.
        RECT work;
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        MINMAXINFO info = {};
        SendMessageW(dlg, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        // DS_MODALFRAME adds the dialog frame metric to both maximized dimensions on top of the
        // overlapped case.
        EXPECT_EQ(work.right - work.left + 2 + GetSystemMetrics(SM_CXDLGFRAME), info.ptMaxSize.x);
        EXPECT_EQ(work.bottom - work.top + GetSystemMetrics(SM_CYDLGFRAME), info.ptMaxSize.y);

        // Minimize and close (without the fade) reach the dialog as system commands.
        skin.disableCloseAnimate(true);
        recorder.Clear();
        Click(dlg, Centre(bar->GetButton(CAPBTN_MINIMIZE)->rect));
        Click(dlg, Centre(bar->GetButton(CAPBTN_CLOSE)->rect));
        recorder.Pump();
        // Each click yields its system command followed by the window command with the position
        // from before the click.
        EXPECT_TRUE(recorder.Matches(
            {{WM_SYSCOMMAND, SC_MINIMIZE, 0, Expect::Sent},
             {WM_VIEW_WINDOWCMD, static_cast<WPARAM>(window.top), window.left, Expect::Sent},
             {WM_SYSCOMMAND, SC_CLOSE, 0, Expect::Sent},
             {WM_VIEW_WINDOWCMD, static_cast<WPARAM>(window.top), window.left, Expect::Sent}}));
    }
    // Deleting the skin destroyed the dialog.
    EXPECT_FALSE(IsWindow(dlg));
    g_recorder = nullptr;
}

TEST(SWindow, ModalDialogClosesAfterTheFade)
{
    // A popup recorder serves as the dialog's owner as well as its record.
    kvtest::RecordingWindow recorder(CommandsAndTimers, WS_POPUP);
    recorder.onMessage = [](UINT msg, WPARAM, LPARAM, bool& handled) -> LRESULT {
        handled = msg == WM_SYSCOMMAND;
        return 0;
    };
    g_recorder = recorder.hwnd();
    DialogTemplate t(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_CENTER, 160, 80,
                     L"模态对话框");
    t.Item(BS_PUSHBUTTON, 10, 10, 50, 14, IDOK, kButtonAtom, L"OK");
    CSWindow skin;
    g_dialogSkin = &skin;
    const INT_PTR result =
        DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.get(), recorder.hwnd(), ModalProc, 0);
    EXPECT_EQ(IDCANCEL, result);
    const Expect tick{WM_TIMER, TIMER_WINDOW_ANIMATE, 0, Expect::Sent};
    const Expect windowCmd{WM_VIEW_WINDOWCMD, static_cast<WPARAM>(g_dialogRect.top),
                           g_dialogRect.left, Expect::Sent};
    const Expect close{WM_SYSCOMMAND, SC_CLOSE, 0, Expect::Sent};
    EXPECT_TRUE(recorder.Matches(
        {windowCmd, tick, tick, tick, tick, tick, tick, tick, tick, tick, tick, tick, close}));
    g_dialogSkin = nullptr;
    g_recorder = nullptr;
}

TEST(SWindow, ScreenshotOfASkinnedWindow)
{
    SkinnedWindow w(WS_OVERLAPPEDWINDOW | WS_VISIBLE, CommandsOnly, RECT{100, 100, 520, 400});
    CCaptionBar* bar = w.skin.GetCaptionBar();
    // The caption picture is a skin file expected next to the test program.
    const std::wstring caption = kvtest::ProgramDir() + L"skin\\main2\\caption.png";
    ASSERT_EQ(0, bar->SetImage(caption.c_str()));
    bar->SetTextColor(RGB(0x33, 0x33, 0x33));
    bar->SetText(L"皮肤窗口 Skinned window");
    // The hover state is set directly so the screenshot shows a hovered button without moving the
    // cursor.
    bar->GetButton(CAPBTN_MINIMIZE)->dwState = VSTATE_HOVER;
    RECT c;
    GetClientRect(w.hwnd(), &c);
    kvtest::DibCanvas canvas(c.right, c.bottom, 0xFF000000);
    ASSERT_EQ(1, w.skin.Draw(canvas.hdc(), true));
    EXPECT_TRUE(canvas.Save((kvtest::ProgramDir() + L"skinned-window.png").c_str()));

    // The glyphs of the buttons are dark on the light caption.
    for (int type : {CAPBTN_CLOSE, CAPBTN_MAXIMIZE, CAPBTN_MINIMIZE}) {
        const RECT r = w.Button(type);
        int dark = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                dark += (canvas.Rgb(x, y) & 0xFF) < 0x90;
        EXPECT_GT(dark, 5) << type;
    }
    // The title is drawn in its colour left of the buttons.
    int title = 0;
    for (int y = 8; y < 30; ++y)
        for (int x = 11; x < 200; ++x)
            title += canvas.Rgb(x, y) == 0x333333;
    EXPECT_GT(title, 10);
}
