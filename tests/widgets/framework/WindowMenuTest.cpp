/*
 * Tests for CTWindowMenu, a popup list window. The Menu subclass exposes its handle, hot item,
 * item count, per-item flag bits and fade timer, and Owner records each value the menu passes to
 * DoWithMenuEvent: an item number or MENU_DISMISSED. The fixture builds a three-item menu with a
 * non-antialiased font; tests open it at a fixed rectangle and drive it by sending messages
 * straight to its window, and TearDown closes any menu still open before deleting the font.
 */
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "View.h"
#include "ViewHost.h"
#include "WindowMenu.h"

namespace {

// A view that notes what its menu tells it.
class Owner : public CTView {
public:
    int DoWithMenuEvent(int item) override
    {
        events.push_back(item);
        return 0;
    }
    std::vector<int> events;
};

// Opens the menu's state to the tests.
class Menu : public CTWindowMenu {
public:
    HWND hwnd() const { return m_hWnd; }
    int hot() const { return m_nHotItem; }
    int count() const { return m_nCount; }
    // The tests read bit 0x1 of an item's flags as hot and bit 0x4 as enabled.
    bool isHot(int i) const { return (m_flags[i] & 0x1) != 0; }
    bool isEnabled(int i) const { return (m_flags[i] & 0x4) != 0; }
    UINT_PTR timer() const { return m_nTimerId; }
};

class WindowMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        font = viewtest::SharpFont(14);
        menu.SetMenuFont(font);
        for (const wchar_t* t : {L"One", L"Two", L"Three"})
            menu.AddMenuItem(t);
    }
    void TearDown() override
    {
        // Closes any menu still open before the font it draws with is deleted.
        menu.ShowWindowMenu(0, nullptr, nullptr, 0);
        DeleteObject(font);
    }
    // A 120 by 90 rectangle holds the three 30-pixel rows exactly, so a y coordinate picks a row:
    // 0-29, 30-59, 60-89.
    void Open(UINT mask, CTView* who = nullptr)
    {
        RECT at = {300, 200, 420, 290};
        menu.ShowWindowMenu(1, &at, who ? who : &owner, mask);
        ASSERT_TRUE(IsWindow(menu.hwnd()));
    }
    LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam)
    {
        return SendMessageW(menu.hwnd(), msg, wParam, lParam);
    }
    Menu menu;
    Owner owner;
    HFONT font = nullptr;
};

// Mask 0x5 sets bits 0 and 2, enabling the first and third items; the window takes the given
// rectangle exactly, and no item is hot when it opens.
TEST_F(WindowMenuTest, OpensAtTheRectangleWithTheMaskedItemsEnabled)
{
    Open(0x5);
    RECT r;
    GetWindowRect(menu.hwnd(), &r);
    EXPECT_EQ(300, r.left);
    EXPECT_EQ(200, r.top);
    EXPECT_EQ(420, r.right);
    EXPECT_EQ(290, r.bottom);
    EXPECT_TRUE(IsWindowVisible(menu.hwnd()));
    EXPECT_TRUE(GetWindowLongW(menu.hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetWindowLongW(menu.hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED);
    wchar_t cls[32] = {};
    GetClassNameW(menu.hwnd(), cls, 32);
    EXPECT_STREQ(L"TOOLTIP", cls);
    EXPECT_TRUE(menu.isEnabled(0));
    EXPECT_FALSE(menu.isEnabled(1));
    EXPECT_TRUE(menu.isEnabled(2));
    EXPECT_EQ(-1, menu.hot());
}

// A null rectangle places the menu at (200,200) with a size of 200 by 200.
TEST_F(WindowMenuTest, NullRectangleOpensAt200With200Square)
{
    menu.ShowWindowMenu(1, nullptr, &owner, 0xF);
    ASSERT_TRUE(IsWindow(menu.hwnd()));
    RECT r;
    GetWindowRect(menu.hwnd(), &r);
    EXPECT_EQ(200, r.left);
    EXPECT_EQ(200, r.top);
    EXPECT_EQ(200, r.right - r.left);
    EXPECT_EQ(200, r.bottom - r.top);
}

// Only the four low mask bits count: with every bit set, items 4 and 5 stay disabled.
TEST_F(WindowMenuTest, MaskEnablesOnlyTheFirstFourItems)
{
    for (int i = 0; i < 3; ++i)
        menu.AddMenuItem(L"More");
    Open(0xFFFFFFFF);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(i < 4, menu.isEnabled(i)) << i;
}

// A null text adds nothing, and the list stops growing at 20 items.
TEST_F(WindowMenuTest, AddingBeyondTwentyItemsKeepsTwenty)
{
    menu.AddMenuItem(nullptr);
    EXPECT_EQ(3, menu.count());
    for (int i = 0; i < 18; ++i)
        menu.AddMenuItem(L"x");
    EXPECT_EQ(20, menu.count());
    menu.AddMenuItem(L"twenty-first");
    EXPECT_EQ(20, menu.count());
}

// y 75 falls in the third row, which mask 0x5 enables, so the owner hears 2 once and the window
// closes; the message answers 1.
TEST_F(WindowMenuTest, ClickOnAnEnabledItemReportsItOnce)
{
    Open(0x5);
    EXPECT_EQ(1, Send(WM_LBUTTONUP, 0, MAKELPARAM(40, 75)));
    EXPECT_FALSE(IsWindow(menu.hwnd()));
    EXPECT_EQ(std::vector<int>{2}, owner.events);
}

// y 45 falls in the second row, which mask 0x5 disables, so the click is ignored and the menu
// stays open.
TEST_F(WindowMenuTest, ClickOnADisabledItemKeepsTheMenuOpen)
{
    Open(0x5);
    EXPECT_EQ(1, Send(WM_LBUTTONUP, 0, MAKELPARAM(40, 45)));
    EXPECT_TRUE(IsWindow(menu.hwnd()));
    EXPECT_TRUE(owner.events.empty());
}

// The taller rectangle leaves y 100 below the last row, which ends at 90, so the click closes the
// menu with MENU_DISMISSED.
TEST_F(WindowMenuTest, ClickBelowTheItemsClosesWithoutAChoice)
{
    RECT tall = {300, 200, 420, 320};
    menu.ShowWindowMenu(1, &tall, &owner, 0x7);
    EXPECT_EQ(1, Send(WM_LBUTTONUP, 0, MAKELPARAM(40, 100)));
    EXPECT_FALSE(IsWindow(menu.hwnd()));
    EXPECT_EQ(std::vector<int>{MENU_DISMISSED}, owner.events);
}

TEST_F(WindowMenuTest, EscapeAndFocusLossDismiss)
{
    Open(0x7);
    EXPECT_EQ(1, Send(WM_KEYDOWN, VK_ESCAPE, 0));
    EXPECT_FALSE(IsWindow(menu.hwnd()));
    EXPECT_EQ(std::vector<int>{MENU_DISMISSED}, owner.events);

    owner.events.clear();
    Open(0x7);
    Send(WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(IsWindow(menu.hwnd()));
    EXPECT_EQ(std::vector<int>{MENU_DISMISSED}, owner.events);
}

// Reopening closes the first window and tells the earlier owner MENU_DISMISSED; the explicit close
// then tells the current owner, and a second close tells no one.
TEST_F(WindowMenuTest, ClosingOrReopeningAnswersTheOpenMenu)
{
    Owner second;
    Open(0x7);
    HWND first = menu.hwnd();
    Open(0x7, &second);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(menu.hwnd()));
    EXPECT_EQ(std::vector<int>{MENU_DISMISSED}, owner.events);
    EXPECT_TRUE(second.events.empty());
    menu.ShowWindowMenu(0, nullptr, nullptr, 0);
    EXPECT_FALSE(IsWindow(menu.hwnd()));
    EXPECT_EQ(std::vector<int>{MENU_DISMISSED}, second.events);
    // Closing a closed menu tells no one.
    menu.ShowWindowMenu(0, nullptr, nullptr, 0);
    EXPECT_EQ(1u, second.events.size());
}

TEST_F(WindowMenuTest, WithoutOwnerNothingIsCalled)
{
    menu.ShowWindowMenu(1, nullptr, nullptr, 0x7);
    ASSERT_TRUE(IsWindow(menu.hwnd()));
    Send(WM_LBUTTONUP, 0, MAKELPARAM(40, 15));
    EXPECT_FALSE(IsWindow(menu.hwnd()));
    menu.ShowWindowMenu(1, nullptr, nullptr, 0x7);
    Send(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(IsWindow(menu.hwnd()));
    EXPECT_TRUE(owner.events.empty());
}

// Deleting an open menu closes it without a call to the owner.
TEST_F(WindowMenuTest, DeletingAnOpenMenuTellsTheOwnerNothing)
{
    auto* other = new CTWindowMenu;
    other->AddMenuItem(L"a");
    other->ShowWindowMenu(1, nullptr, &owner, 1);
    delete other;
    EXPECT_TRUE(owner.events.empty());
}

// VK_DOWN acts on key-down, returns 0 and wraps from 2 to 0; VK_UP acts on key-up, returns 1 and
// wraps from 0 to 2. VK_UP on key-down and VK_DOWN on key-up leave the hot item where it is, and
// only the hot item's flag bit is set.
TEST_F(WindowMenuTest, ArrowKeysWrapAround)
{
    Open(0x7);
    struct Step {
        UINT msg;
        WPARAM key;
        int hot;
        LRESULT answer;
    } steps[] = {
        {WM_KEYDOWN, VK_DOWN, 0, 0}, {WM_KEYDOWN, VK_DOWN, 1, 0}, {WM_KEYDOWN, VK_DOWN, 2, 0},
        {WM_KEYDOWN, VK_DOWN, 0, 0}, {WM_KEYUP, VK_UP, 2, 1},     {WM_KEYUP, VK_UP, 1, 1},
        {WM_KEYDOWN, VK_UP, 1, 0},   {WM_KEYUP, VK_DOWN, 1, 1},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(s.answer, Send(s.msg, s.key, 0)) << s.key;
        EXPECT_EQ(s.hot, menu.hot());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(i == s.hot, menu.isHot(i)) << "item " << i << " after " << s.key;
    }
    // Up from no hot item goes to the last one.
    Open(0x7);
    // Called directly, so the menu's own handler runs with no hot item set.
    menu.OnKeyUp(menu.hwnd(), WM_KEYUP, VK_UP, 0);
    EXPECT_EQ(2, menu.hot());
    EXPECT_TRUE(IsWindow(menu.hwnd()));
    EXPECT_TRUE(owner.events.size() == 1); // the reopening answered the first opening
}

// With no items, neither arrow key moves the hot index from -1.
TEST_F(WindowMenuTest, ArrowKeysWithoutItemsDoNothing)
{
    Menu empty;
    empty.ShowWindowMenu(1, nullptr, &owner, 0xF);
    ASSERT_TRUE(IsWindow(empty.hwnd()));
    EXPECT_EQ(0, SendMessageW(empty.hwnd(), WM_KEYDOWN, VK_DOWN, 0));
    EXPECT_EQ(1, SendMessageW(empty.hwnd(), WM_KEYUP, VK_UP, 0));
    EXPECT_EQ(-1, empty.hot());
    empty.ShowWindowMenu(0, nullptr, nullptr, 0);
}

// y 35 marks the second row and y 5 the first; a point at x 500, outside the 120-pixel width,
// answers 0 and leaves the first row hot, and WM_MOUSELEAVE clears the hot item to -1.
TEST_F(WindowMenuTest, MouseMovesMarkTheRowUnderThePoint)
{
    Open(0x7);
    EXPECT_EQ(1, Send(WM_MOUSEMOVE, 0, MAKELPARAM(40, 35)));
    EXPECT_EQ(1, menu.hot());
    EXPECT_TRUE(menu.isHot(1));
    EXPECT_EQ(1, Send(WM_MOUSEMOVE, 0, MAKELPARAM(40, 5)));
    EXPECT_EQ(0, menu.hot());
    EXPECT_FALSE(menu.isHot(1));
    EXPECT_EQ(0, menu.OnMouseMove(menu.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(500, 5)));
    EXPECT_TRUE(menu.isHot(0));
    Send(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(-1, menu.hot());
    EXPECT_FALSE(menu.isHot(0));
}

// The menu opens fully transparent with the fade timer running. Each fade tick sets alpha to the
// cube of the tick count (1, 8, ..., 216); the seventh cube, 343, is capped at 255, and the timer
// id then drops to 0. A WM_TIMER with another id leaves alpha at 0.
TEST_F(WindowMenuTest, FadesInInCubes)
{
    Open(0x7);
    BYTE alpha = 99;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(menu.hwnd(), nullptr, &alpha, &flags));
    EXPECT_EQ(0, alpha);
    EXPECT_EQ(static_cast<UINT_PTR>(TIMER_MENU_FADE), menu.timer());
    // Another timer id is not the fade's.
    Send(WM_TIMER, 1, 0);
    GetLayeredWindowAttributes(menu.hwnd(), nullptr, &alpha, &flags);
    EXPECT_EQ(0, alpha);
    for (int expected : {1, 8, 27, 64, 125, 216, 255}) {
        Send(WM_TIMER, TIMER_MENU_FADE, 0);
        GetLayeredWindowAttributes(menu.hwnd(), nullptr, &alpha, &flags);
        EXPECT_EQ(expected, alpha);
    }
    EXPECT_EQ(0u, menu.timer());
}

// Rows of 30 pixels: the hot enabled row filled 0x886BDD with white text, a disabled row's
// text 0x6D6D6D (filled 0xB8A7EB when hot), a line 0xF2EDE6 at each row's bottom.
TEST_F(WindowMenuTest, DrawsRowsByStateAndMask)
{
    Open(0x5);
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(60, 5)); // item 0 hot
    kvtest::DibCanvas canvas(120, 90, 0xFF000000);
    menu.DrawMenu(canvas.hdc());
    // The expected colours are written as COLORREFs, so viewtest::Rgb converts them to the
    // canvas's 0xRRGGBB order before comparing.
    EXPECT_EQ(viewtest::Rgb(0x886BDD), canvas.Rgb(10, 10));
    RECT white = viewtest::FindColour(canvas, 0xFFFFFF, 8, 0, 112, 29);
    EXPECT_FALSE(IsRectEmpty(&white));
    // The white text of the hot row is centred near x 60, the middle of the 120-pixel width.
    EXPECT_NEAR((white.left + white.right) / 2, 60, 3);
    EXPECT_EQ(viewtest::Rgb(0xF2EDE6), canvas.Rgb(60, 29));
    EXPECT_EQ(viewtest::Rgb(0xF2EDE6), canvas.Rgb(60, 59));
    // x 1 on the separator row is still background, because the line starts 2 pixels in from each
    // side.
    EXPECT_EQ(0xFFFFFFu, canvas.Rgb(1, 59)); // the line stops 2 short of the sides
    // Item 1 disabled: grey text on the background.
    RECT grey = viewtest::FindColour(canvas, 0x6D6D6D, 8, 30, 112, 59);
    EXPECT_FALSE(IsRectEmpty(&grey));
    EXPECT_EQ(viewtest::Rgb(0xFFFFFF), canvas.Rgb(10, 40));
    // Item 2 enabled, not hot: black text.
    RECT black = viewtest::FindColour(canvas, 0x000000, 8, 60, 112, 89);
    EXPECT_FALSE(IsRectEmpty(&black));

    // With the disabled second row hot and a new background, that row gets the paler fill, its
    // text stays grey, and the new colour shows behind the first row.
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(60, 45)); // disabled item 1 hot
    menu.SetBackGroundColor(RGB(250, 250, 240));
    kvtest::DibCanvas second(120, 90, 0xFF000000);
    menu.DrawMenu(second.hdc());
    EXPECT_EQ(viewtest::Rgb(0xB8A7EB), second.Rgb(10, 40));
    EXPECT_EQ(viewtest::Rgb(RGB(250, 250, 240)), second.Rgb(10, 10));
    grey = viewtest::FindColour(second, 0x6D6D6D, 8, 30, 112, 59);
    EXPECT_FALSE(IsRectEmpty(&grey));
}

// The left edge at x 0 and the top edge at y 0 are the same non-white colour, which the test takes
// as the frame picture's edge.
TEST_F(WindowMenuTest, BorderCornersComeFromTheFramePicture)
{
    Open(0x7);
    kvtest::DibCanvas canvas(120, 90, 0xFF000000);
    menu.DrawMenu(canvas.hdc());
    // The frame edge colour down the left side and along the top.
    EXPECT_NE(0xFFFFFFu, canvas.Rgb(0, 45));
    EXPECT_NE(0xFFFFFFu, canvas.Rgb(60, 0));
    EXPECT_EQ(canvas.Rgb(0, 45), canvas.Rgb(60, 0));
}

} // namespace
