/*
 * Tests CSToolTipWindow: registering its window class, the show timer that waits for a delay after
 * activation, the plain form that shows only if the cursor has not left the activation point, and
 * the balloon form placed under an anchor rect, the focus window or an empty rect, with an
 * optional hide timer. Further tests cover the balloon's window region, destruction on focus loss,
 * the text limit and background erasing. TipProbe exposes the timer id and the activation tick and
 * point, so tests send WM_TIMER directly and move activation back in time instead of sleeping.
 * Expected sizes come from DrawTextW with the same stock font, so they follow system metrics.
 */
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "CursorTurn.h"

#include "RecordingWindow.h"
#include "ToolTipWindow.h"

// Repeat timers and tooltips read the real cursor: take turns with the other programs that do.
static const kvtest::CursorTurn g_cursorTurn;

namespace {

// Reaches the timing state so that ticks can be driven without waiting.
class TipProbe : public CSToolTipWindow {
public:
    HWND Make()
    {
        HWND hwnd = CreateEx(WS_EX_TOOLWINDOW, L"TOOLTIP", nullptr, WS_POPUP, 0, 0, 0, 0, nullptr,
                             nullptr, 0);
        // The window measures and paints with the same stock font TextSize uses.
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                     0);
        return hwnd;
    }
    // As if the activation happened `ms` ago.
    void Age(DWORD ms) { m_dwActivateTick = GetTickCount() - ms; }
    // Sets the point the plain form compares with the current cursor on its show tick.
    void ActivatedAt(POINT p) { m_ptActivate = p; }
    UINT_PTR Timer() const { return m_nTimerId; }
    UINT_PTR ShowId() const { return ShowTimerId(); }
    UINT_PTR HideId() const { return HideTimerId(); }
    HWND Hwnd() const { return m_hWnd; }
    const wchar_t* Text() const { return m_szText; }
    // SendMessageW calls the handler synchronously, so the state can be checked right after.
    void Tick(UINT_PTR id) { SendMessageW(m_hWnd, WM_TIMER, id, 0); }
};

SIZE TextSize(const wchar_t* text, UINT flags)
{
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    RECT r = {0, 0, 0, 0};
    // Callers pass the flags the tip itself draws with, so multi-line and centred text measure the
    // same as in the window.
    DrawTextW(hdc, text, -1, &r, flags | DT_CALCRECT);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

RECT WindowRect(HWND hwnd)
{
    RECT r = {};
    GetWindowRect(hwnd, &r);
    return r;
}

TEST(ToolTipWindow, ClassIsRegisteredOnFirstUse)
{
    TipProbe tip;
    HWND hwnd = tip.Make();
    ASSERT_NE(hwnd, nullptr);
    // The class style and the window property are in place after the first window is made; the
    // property holds the object's CBaseWindow address for its HWND.
    EXPECT_EQ(GetClassLongW(hwnd, GCL_STYLE), 0x400Bu);
    EXPECT_EQ(GetPropW(hwnd, L"9F734C0405404c948A65A654942E39E6"),
              static_cast<HANDLE>(static_cast<CBaseWindow*>(&tip)));
    EXPECT_FALSE(IsWindowVisible(hwnd));
}

TEST(ToolTipWindow, WaitsForTheDelayBeforeShowing)
{
    TipProbe tip;
    HWND hwnd = tip.Make();
    tip.SetToolTipText(L"wait");
    tip.Activate(1);
    // Activating starts the show timer.
    EXPECT_EQ(tip.Timer(), tip.ShowId());
    // A tick within the first 100 ms changes nothing and keeps the timer.
    tip.Tick(tip.ShowId());
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_EQ(tip.Timer(), tip.ShowId());
    // Activating again while the timer runs does not start a second one.
    tip.Activate(1);
    EXPECT_EQ(tip.Timer(), tip.ShowId());
    tip.Activate(0);
    // Deactivating stops the timer.
    EXPECT_EQ(tip.Timer(), 0u);
}

TEST(ToolTipWindow, PlainFormShowsUnderAStillCursor)
{
    TipProbe tip;
    HWND hwnd = tip.Make();
    tip.SetToolTipText(L"still\nsecond line");
    tip.Activate(1);
    POINT cursor;
    GetCursorPos(&cursor);
    tip.ActivatedAt(cursor);
    // The cursor stays at the activation point and 150 ms have passed, past the 100 ms wait.
    tip.Age(150);
    tip.Tick(tip.ShowId());
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_EQ(tip.Timer(), 0u);
    SIZE text = TextSize(L"still\nsecond line", 0);
    RECT r = WindowRect(hwnd);
    // The window sits at the cursor's x, 20 pixels lower, with 10 and 5 pixels added to the text
    // size.
    EXPECT_EQ(r.left, cursor.x);
    EXPECT_EQ(r.top, cursor.y + 20);
    EXPECT_EQ(r.right - r.left, text.cx + 10);
    EXPECT_EQ(r.bottom - r.top, text.cy + 5);
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // The plain form has no region of its own.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    UpdateWindow(hwnd);
    EXPECT_EQ(GetWindowRgn(hwnd, rgn), ERROR);
    DeleteObject(rgn);
}

TEST(ToolTipWindow, PlainFormWithAMovedCursorIsNeverShown)
{
    TipProbe tip;
    HWND hwnd = tip.Make();
    tip.SetToolTipText(L"moving");
    tip.Activate(1);
    POINT cursor;
    GetCursorPos(&cursor);
    // A cursor 7 pixels from the activation point counts as moved: nothing is shown and the timer
    // is still stopped.
    tip.ActivatedAt(POINT{cursor.x + 7, cursor.y});
    tip.Age(150);
    tip.Tick(tip.ShowId());
    EXPECT_FALSE(IsWindowVisible(hwnd));
    EXPECT_EQ(tip.Timer(), 0u);
}

TEST(ToolTipWindow, BalloonBelowItsAnchorHidesAfterItsSeconds)
{
    TipProbe tip;
    HWND hwnd = tip.Make();
    tip.SetToolTipText(L"balloon");
    // The 5 here is the hide time the test name refers to; 0 below keeps the balloon up.
    tip.SetCustomToolTip(1, 5);
    tip.SetToolTipRect(RECT{300, 200, 350, 230});
    tip.SetTopPost(false);
    tip.Activate(1);
    tip.Age(150);
    // The balloon does not care where the cursor went.
    tip.ActivatedAt(POINT{-1000, -1000});
    tip.Tick(tip.ShowId());
    ASSERT_TRUE(IsWindowVisible(hwnd));
    SIZE text = TextSize(L"balloon", DT_CENTER | DT_VCENTER);
    const int w = text.cx + 10;
    RECT r = WindowRect(hwnd);
    // Centred on the anchor's left edge: for a width of 60 the left is 300 - 30 = 270, and the top
    // is the anchor bottom 230 + 5 = 235.
    EXPECT_EQ(r.left, 300 - w / 2);
    EXPECT_EQ(r.top, 235);
    EXPECT_EQ(r.right - r.left, w);
    // The balloon is 25 taller than the text.
    EXPECT_EQ(r.bottom - r.top, text.cy + 25);
    EXPECT_FALSE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Once shown, the timer switches to the hide id.
    EXPECT_EQ(tip.Timer(), tip.HideId());

    tip.Tick(tip.HideId());
    // The hide tick destroys the window and clears its handle and timer.
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(tip.Hwnd(), nullptr);
    EXPECT_EQ(tip.Timer(), 0u);
}

TEST(ToolTipWindow, BalloonWithoutHideAfterStays)
{
    TipProbe tip;
    HWND hwnd = tip.Make();
    tip.SetToolTipText(L"stay");
    tip.SetCustomToolTip(1, 0);
    tip.SetToolTipRect(RECT{100, 100, 150, 130});
    tip.Activate(1);
    tip.Age(150);
    tip.Tick(tip.ShowId());
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_EQ(tip.Timer(), 0u);
}

TEST(ToolTipWindow, BalloonWithoutAnchorUsesTheFocusWindow)
{
    kvtest::RecordingWindow host(kvtest::RecordingWindow::DefaultFilter, WS_POPUP | WS_VISIBLE,
                                 {40, 60, 240, 160});
    SetForegroundWindow(host.hwnd());
    SetFocus(host.hwnd());
    if (GetFocus() != host.hwnd())
        GTEST_SKIP() << "the window manager did not give the focus";
    RECT anchor = WindowRect(host.hwnd());
    TipProbe tip;
    HWND hwnd = tip.Make();
    tip.SetToolTipText(L"focus");
    tip.SetCustomToolTip(1, 0);
    tip.Activate(1);
    tip.Age(150);
    tip.Tick(tip.ShowId());
    const int w = TextSize(L"focus", DT_CENTER | DT_VCENTER).cx + 10;
    RECT r = WindowRect(hwnd);
    // The host's window rect is the anchor: left 40 - w / 2, top 160 + 5 = 165.
    EXPECT_EQ(r.left, anchor.left - w / 2);
    EXPECT_EQ(r.top, anchor.bottom + 5);
}

TEST(ToolTipWindow, BalloonWithoutAnchorOrFocusStartsFromAnEmptyRectangle)
{
    SetFocus(nullptr);
    ASSERT_EQ(GetFocus(), nullptr);
    TipProbe tip;
    HWND hwnd = tip.Make();
    tip.SetToolTipText(L"nowhere");
    tip.SetCustomToolTip(1, 0);
    tip.Activate(1);
    tip.Age(150);
    tip.Tick(tip.ShowId());
    const int w = TextSize(L"nowhere", DT_CENTER | DT_VCENTER).cx + 10;
    RECT r = WindowRect(hwnd);
    // An empty rect at 0, 0 gives a left of -(w / 2) and a top of 0 + 5.
    EXPECT_EQ(r.left, -(w / 2));
    EXPECT_EQ(r.top, 5);
}

// The balloon's outline becomes the window region while it paints, without asking for another
// paint.
TEST(ToolTipWindow, BalloonRegionAndNoEndlessPainting)
{
    // Both arrow directions are checked, each with a fresh tip.
    for (int direction : {TIP_DIRECTION_TOP, TIP_DIRECTION_BOTTOM}) {
        TipProbe tip;
        HWND hwnd = tip.Make();
        tip.SetToolTipText(L"region");
        tip.SetCustomToolTip(1, 0);
        tip.SetTipDirection(direction);
        tip.SetToolTipRect(RECT{200, 100, 250, 130});
        tip.Activate(1);
        tip.Age(150);
        tip.Tick(tip.ShowId());
        UpdateWindow(hwnd);
        RECT pending;
        // Nothing left to paint after UpdateWindow shows that setting the region while painting
        // did not ask for another paint.
        EXPECT_FALSE(GetUpdateRect(hwnd, &pending, FALSE)) << direction;
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(GetWindowRgn(hwnd, rgn), ERROR) << direction;
        RECT client;
        GetClientRect(hwnd, &client);
        const int mid = client.right / 2;
        const int b = client.bottom;
        if (direction == TIP_DIRECTION_TOP) {
            // With the arrow on top the rounded corner near (1, 2) is cut away while the middle of
            // row 3 is inside; below, the same checks mirrored from the bottom.
            EXPECT_FALSE(PtInRegion(rgn, 1, 2));
            EXPECT_TRUE(PtInRegion(rgn, mid, 3));
            EXPECT_TRUE(PtInRegion(rgn, 1, 12));
            EXPECT_TRUE(PtInRegion(rgn, 1, b - 2));
        } else {
            EXPECT_FALSE(PtInRegion(rgn, 1, b - 3));
            EXPECT_TRUE(PtInRegion(rgn, mid, b - 4));
            EXPECT_TRUE(PtInRegion(rgn, 1, 1));
            EXPECT_TRUE(PtInRegion(rgn, 1, b - 12));
        }
        DeleteObject(rgn);
    }
}

TEST(ToolTipWindow, LosingTheFocusDestroysIt)
{
    TipProbe tip;
    HWND hwnd = tip.Make();
    tip.Activate(1);
    // Losing the focus destroys the window and stops its timer.
    SendMessageW(hwnd, WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(tip.Timer(), 0u);
}

TEST(ToolTipWindow, TextIsBounded)
{
    TipProbe tip;
    std::wstring text(600, L'y');
    tip.SetToolTipText(text.c_str());
    // 600 characters are cut to 511, and a null pointer stores an empty string.
    EXPECT_EQ(std::wstring(tip.Text()), text.substr(0, 511));
    tip.SetToolTipText(L"short");
    EXPECT_STREQ(tip.Text(), L"short");
    tip.SetToolTipText(nullptr);
    EXPECT_STREQ(tip.Text(), L"");
}

TEST(ToolTipWindow, EraseFillsTheBackgroundColour)
{
    TipProbe tip;
    HWND hwnd = tip.Make();
    tip.SetBgColor(RGB(10, 20, 30));
    // A 20 by 10 window makes (5, 5) land inside the erased area.
    SetWindowPos(hwnd, nullptr, 0, 0, 20, 10, SWP_NOZORDER | SWP_NOACTIVATE);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 10);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Erasing into the memory DC returns 1 and fills it with the colour set above.
    EXPECT_EQ(SendMessageW(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0), 1);
    EXPECT_EQ(GetPixel(memory, 5, 5), RGB(10, 20, 30));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

} // namespace
