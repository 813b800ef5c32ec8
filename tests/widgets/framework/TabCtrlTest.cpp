/*
 * Tests two tab strips: CTTabCtrl, whose pages are child views with their own rectangles, states,
 * data and pictures, and CTTabCtrlEx, which keeps tab records in m_tabs and opens a drop-down menu
 * window. TestTabEx exposes the menu handle and the raw tab records so tests can check rectangles,
 * flags and arrow states directly. Layout is checked through page rectangles; drawing through
 * pixel probes, many compared with Coord values from coordinate pictures so a probe shows which
 * picture position landed there; input through routed or directly sent mouse messages, with the
 * posted WM_COMMAND, WM_VIEW_TABCHANGE and WM_VIEW_TABMENU messages compared afterwards.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "RectAssert.h"
#include "TabCtrl.h"
#include "TabCtrlEx.h"
#include "PictureFiles.h"
#include "ViewHost.h"

using kvtest::Expect;
using viewtest::Coord;

namespace {

const WORD kId = 70;

class TabCtrlTest : public ::testing::Test {
protected:
    template <class View> View* Make(DWORD style, RECT r)
    {
        auto* v = new View;
        v->Create(&view.root, style, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, kId);
        return v;
    }
    static std::wstring Coordinates(const wchar_t* name, int w, int h)
    {
        return viewtest::CoordinatePicture(L"tabs", name, w, h);
    }
    static std::wstring Solid(const wchar_t* name, int w, int h, kvtest::Rgba colour)
    {
        return viewtest::SolidPicture(L"tabs", name, w, h, colour);
    }
    LRESULT Send(CTView* v, UINT msg, int x, int y)
    {
        return v->HandleMsg(view.host.hwnd(), msg, 0, MAKELPARAM(x, y));
    }
    // The page's rectangle from GetScrollViewRect; the strips here sit at x 0, so the values read
    // as offsets within the strip.
    static RECT PageRect(CTTabCtrl* tabs, int i)
    {
        RECT r;
        tabs->GetPage(i)->GetScrollViewRect(&r);
        return r;
    }
    viewtest::ViewHost view;
};

// ---- CTTabCtrl -------------------------------------------------------------------------------

TEST_F(TabCtrlTest, EqualPagesShareTheWidthAndTheLastTakesTheRest)
{
    // 100 / 3 = 33 per page; the last page takes the remainder, 66..100, which is 34 wide.
    auto* tabs = Make<CTTabCtrl>(VSTYLE_DEFAULT | TABSTYLE_EQUALWIDTH, {0, 0, 100, 30});
    EXPECT_EQ(-1, tabs->GetCurSel());
    EXPECT_EQ(0, tabs->InsertPage(L"one", 70));
    EXPECT_EQ(1, tabs->InsertPage(L"two", 70));
    EXPECT_EQ(2, tabs->InsertPage(L"three", 70));
    EXPECT_TRUE(kvtest::SameRect(PageRect(tabs, 0), {0, 0, 33, 30}));
    EXPECT_TRUE(kvtest::SameRect(PageRect(tabs, 1), {33, 0, 66, 30}));
    EXPECT_TRUE(kvtest::SameRect(PageRect(tabs, 2), {66, 0, 100, 30}));
    // Without the equal-width style each page keeps its width, from the strip's left.
    tabs->ModifyStyle(TABSTYLE_EQUALWIDTH, 0);
    tabs->GetPage(0)->SetWidth(20);
    EXPECT_TRUE(kvtest::SameRect(PageRect(tabs, 0), {0, 0, 20, 30}));
    EXPECT_TRUE(kvtest::SameRect(PageRect(tabs, 1), {20, 0, 53, 30}));
    EXPECT_TRUE(kvtest::SameRect(PageRect(tabs, 2), {53, 0, 87, 30}));
}

TEST_F(TabCtrlTest, IndexChecks)
{
    auto* tabs = Make<CTTabCtrl>(VSTYLE_DEFAULT, {0, 0, 100, 30});
    tabs->InsertPage(L"a", 10);
    tabs->InsertPage(L"b", 10);
    EXPECT_EQ(nullptr, tabs->GetPage(2));
    EXPECT_EQ(nullptr, tabs->GetPage(-1));
    EXPECT_EQ(-1, tabs->SetCurSel(2));
    EXPECT_EQ(-1, tabs->SetItemData(-1, 5));
    EXPECT_EQ(0, tabs->SetItemData(1, 5));
    EXPECT_EQ(5u, tabs->GetItemData(1));
    // Out-of-range item data reads as 0xFFFFFFFF.
    EXPECT_EQ(0xFFFFFFFFu, tabs->GetItemData(2));
    EXPECT_EQ(-1, tabs->RemovePage(2));
    EXPECT_EQ(0, tabs->RemovePage(tabs->GetPage(0)));
    EXPECT_EQ(1, tabs->GetPageCount());
    // Removing a null page returns 0 and leaves the count at 1.
    EXPECT_EQ(0, tabs->RemovePage(static_cast<CTTabPage*>(nullptr)));
    EXPECT_EQ(0, tabs->RemovePage(0));
    EXPECT_EQ(0, tabs->GetPageCount());
}

TEST_F(TabCtrlTest, SetCurSelLeavesExactlyOnePageSelected)
{
    auto* tabs = Make<CTTabCtrl>(VSTYLE_DEFAULT, {0, 0, 90, 30});
    for (int i = 0; i < 3; ++i)
        tabs->InsertPage(L"p", 30);
    tabs->GetPage(0)->ModifyState(0, VSTATE_SELECTED, 0);
    tabs->GetPage(2)->ModifyState(0, VSTATE_SELECTED | VSTATE_HOVER, 0);
    // SetCurSel clears selected and hover on every other page and leaves the target with exactly
    // the selected state.
    EXPECT_EQ(0, tabs->SetCurSel(1));
    EXPECT_EQ(static_cast<DWORD>(VSTATE_NORMAL), tabs->GetPage(0)->GetState());
    EXPECT_EQ(static_cast<DWORD>(VSTATE_SELECTED), tabs->GetPage(1)->GetState());
    EXPECT_EQ(static_cast<DWORD>(VSTATE_NORMAL), tabs->GetPage(2)->GetState());
    EXPECT_EQ(1, tabs->GetCurSel());
}

TEST_F(TabCtrlTest, PressSelectsReleaseOverTheSelectedPageReports)
{
    auto* tabs = Make<CTTabCtrl>(VSTYLE_DEFAULT, {10, 10, 210, 40});
    tabs->InsertPage(L"a", 60);
    // Page 1 spans 70..130, so x 100 is on it.
    tabs->InsertPage(L"b", 60); // pages from 10 to 130; 130 to 210 is no page
    // The press selects the page under it and turns off that page's tooltip.
    EXPECT_EQ(1, view.Down(100, 20));
    EXPECT_EQ(1, tabs->GetCurSel());
    EXPECT_EQ(0, tabs->GetPage(1)->IsEnableToolTip());
    EXPECT_EQ(1, view.Up(100, 20));
    // A press beside the pages clears the selection; the release there reports nothing.
    EXPECT_EQ(1, view.Down(180, 20));
    EXPECT_EQ(-1, tabs->GetCurSel());
    EXPECT_EQ(1, view.Up(180, 20));
    // A release over the selected page reports even without a press in the strip.
    tabs->SetCurSel(0);
    // Sent directly to the strip with no earlier press, yet it posts; at y 60, below the strip, it
    // is not handled.
    EXPECT_EQ(1, Send(tabs, WM_LBUTTONUP, 20, 20));
    EXPECT_EQ(0, Send(tabs, WM_LBUTTONUP, 20, 60));
    const Expect clicked = {WM_COMMAND, MAKEWPARAM(kId, VN_CLICKED), 0, Expect::Posted};
    EXPECT_TRUE(view.Posted().Matches({clicked, clicked}));
}

TEST_F(TabCtrlTest, HoverFollowsTheMouseAndLeaveClearsIt)
{
    auto* tabs = Make<CTTabCtrl>(VSTYLE_DEFAULT | TABSTYLE_EQUALWIDTH, {0, 0, 100, 30});
    tabs->InsertPage(L"a", 10);
    tabs->InsertPage(L"b", 10);
    tabs->GetPage(0)->EnableToolTip(0);
    // Equal pages of 50: x 70 is over page 1; the move returns 0 although hover is set.
    EXPECT_EQ(0, Send(tabs, WM_MOUSEMOVE, 70, 10));
    EXPECT_TRUE(tabs->GetPage(1)->GetState() & VSTATE_HOVER);
    EXPECT_FALSE(tabs->GetPage(0)->GetState() & VSTATE_HOVER);
    // Moving onto another page turns page 0's tooltip back on.
    EXPECT_EQ(1, tabs->GetPage(0)->IsEnableToolTip()); // on again over another page
    Send(tabs, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(tabs->GetPage(1)->GetState() & VSTATE_HOVER);
}

TEST_F(TabCtrlTest, EdgePiecesAreCheckedByIndex)
{
    struct Case {
        DWORD style;
        int pieces;
    } cases[] = {{TABSTYLE_FRAMED, 6},
                 {TABSTYLE_CAPPED, 3},
                 {TABSTYLE_HIGHLIGHT, 2},
                 {TABSTYLE_TABBACK, 3},
                 {TABSTYLE_FRAMED | TABSTYLE_CAPPED, 6},
                 {0, 0}};
    const std::wstring path = Coordinates(L"edges.png", 20, 60);
    for (const Case& c : cases) {
        auto* tabs = Make<CTTabCtrl>(VSTYLE_DEFAULT | c.style, {0, 0, 100, 30});
        EXPECT_EQ(0, tabs->SetImage(path.c_str()));
        // Pieces below the style's count exist and later ones do not; index -1 never yields a
        // piece.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(i < c.pieces, tabs->GetImage(i) != nullptr) << c.style << " " << i;
        EXPECT_EQ(nullptr, tabs->GetImage(-1));
        view.root.RemoveAllChildItem();
    }
}

// Capped: the selected page gets its caps (not at the strip's ends) and the fill; the captions of
// the other pages are grey; every page's right edge gets piece 0.
TEST_F(TabCtrlTest, CappedDrawing)
{
    HFONT font = viewtest::SharpFont(12);
    // Three pages of 50 in a 150-wide strip, with page 1 selected at 50..100.
    auto* tabs = Make<CTTabCtrl>(VSTYLE_DEFAULT | TABSTYLE_CAPPED, {0, 0, 150, 30});
    tabs->SetFont(font);
    ASSERT_EQ(0, tabs->SetImage(Coordinates(L"capped.png", 7, 30).c_str()));
    for (int i = 0; i < 3; ++i)
        tabs->InsertPage(L"Tab", 50);
    tabs->SetCurSel(1);
    kvtest::DibCanvas canvas(160, 40, 0xFF000000);
    tabs->Draw(canvas.hdc());
    EXPECT_EQ(Coord(0, 0), canvas.Rgb(50, 0));   // piece 0 at the page's left... and page 0's right
    EXPECT_EQ(Coord(4, 5), canvas.Rgb(99, 5));   // piece 1 at right - 2 (page 1's right edge
                                                 // piece 0 comes after, at x 100)
    EXPECT_EQ(Coord(6, 10), canvas.Rgb(60, 10)); // fill
    EXPECT_EQ(0u, canvas.Rgb(5, 3));             // page 0 has no fill
    // Page 0's caption is drawn in grey within its 0..50 span.
    RECT grey = viewtest::FindColour(canvas, 0x646464, 0, 0, 50, 30);
    EXPECT_FALSE(IsRectEmpty(&grey));
    DeleteObject(font);
}

TEST_F(TabCtrlTest, FramedLinesAndTabBackColumns)
{
    auto* framed =
        Make<CTTabCtrl>(VSTYLE_DEFAULT | TABSTYLE_FRAMED | TABSTYLE_EQUALWIDTH, {0, 0, 100, 30});
    framed->InsertPage(L"", 10);
    framed->InsertPage(L"", 10);
    kvtest::DibCanvas lines(110, 40, 0xFF000000);
    framed->Draw(lines.hdc());
    // The framed line colour converted from COLORREF to the canvas's byte order.
    const uint32_t line = viewtest::Rgb(0xAEB053);
    EXPECT_EQ(line, lines.Rgb(30, 0));
    EXPECT_EQ(line, lines.Rgb(30, 29));
    // Equal pages of 50, so page 0's right edge is at x 50.
    EXPECT_EQ(line, lines.Rgb(50, 15)); // page 0's right edge

    auto* back =
        Make<CTTabCtrl>(VSTYLE_DEFAULT | TABSTYLE_TABBACK | TABSTYLE_EQUALWIDTH, {0, 50, 100, 80});
    // A two-column picture: one column for selected pages, one for the others.
    ASSERT_EQ(0, back->SetBackImage(Coordinates(L"back.png", 2, 30).c_str()));
    back->InsertPage(L"", 10);
    back->InsertPage(L"", 10);
    back->SetCurSel(1);
    kvtest::DibCanvas columns(110, 90, 0xFF000000);
    back->Draw(columns.hdc());
    // The top byte of the probed RGB value tells which picture column was drawn.
    EXPECT_EQ(0u, columns.Rgb(20, 60) >> 16); // column 0 under the other page
    EXPECT_EQ(1u, columns.Rgb(70, 60) >> 16); // column 1 under the selected page
}

TEST_F(TabCtrlTest, DropDownPictureOnTheSelectedPage)
{
    HFONT font = viewtest::SharpFont(12);
    auto* tabs = Make<CTTabCtrl>(VSTYLE_DEFAULT | TABSTYLE_EQUALWIDTH, {0, 0, 200, 30});
    tabs->SetFont(font);
    tabs->InsertPage(L"a", 10);
    tabs->InsertPage(L"b", 10);
    CTTabPage* page = tabs->GetPage(1);
    // SetImage returns 0 for a null path and 1 once a picture loads.
    EXPECT_EQ(0, page->SetImage(nullptr));
    EXPECT_EQ(1, page->SetImage(Solid(L"dd.png", 8, 6, {0, 255, 0, 255}).c_str()));
    tabs->SetCurSel(1);
    kvtest::DibCanvas canvas(210, 40, 0xFF000000);
    tabs->Draw(canvas.hdc());
    // Page 1 spans 100-200: the picture from 200 - 16 to 200 - 8, rows (30 - 6) / 2 = 12 to 18.
    EXPECT_TRUE(kvtest::SameRect(viewtest::FindColour(canvas, 0x00FF00, 0, 0, 210, 40),
                                 {184, 12, 192, 18}));
    POINT in = {183, 11}, out = {181, 11};
    // (183, 11) lies one pixel left of and above the drawn picture yet counts as a hit; (181, 11)
    // does not.
    EXPECT_EQ(1, page->HitDropDownIcon(in));
    EXPECT_EQ(0, page->HitDropDownIcon(out));
    tabs->SetCurSel(0);
    // Once the page is not selected the icon hit fails, while IsInDropDownRect still reports the
    // point inside.
    EXPECT_EQ(0, page->HitDropDownIcon(in));
    EXPECT_EQ(1, page->IsInDropDownRect(in));
    DeleteObject(font);
}

// ---- CTTabCtrlEx -----------------------------------------------------------------------------

class TestTabEx : public CTTabCtrlEx {
public:
    // Reads m_menu as a window handle so IsWindow can tell whether the menu is open.
    HWND MenuWindow() { return static_cast<HWND>(static_cast<void*>(m_menu)); }
    // Unchecked index into m_tabs.
    sTabItemInfo* Tab(int i) { return m_tabs[static_cast<size_t>(i)]; }
};

class TabCtrlExTest : public TabCtrlTest {
protected:
    // The strip occupies x 20..20 + width and y 10..40 in the host.
    TestTabEx* Strip(int width = 300)
    {
        return Make<TestTabEx>(VSTYLE_DEFAULT, {20, 10, 20 + width, 40});
    }
};

TEST_F(TabCtrlExTest, TabsArePlacedFromTheHostsLeftEdgeAndCut)
{
    TestTabEx* s = Strip(100); // 100 wide: tabs must start below x 100
    EXPECT_EQ(0, s->InsertPage(L"one", nullptr, nullptr, 40));
    // Tab rectangles start at the host's left edge, x 0, not at the strip's x 20.
    EXPECT_TRUE(kvtest::SameRect(s->Tab(0)->rect, {0, 10, 40, 40}));
    EXPECT_EQ(1, s->InsertPage(L"two", nullptr, nullptr, 30));
    EXPECT_TRUE(kvtest::SameRect(s->Tab(1)->rect, {40, 10, 70, 40}));
    // Cut at 100, the strip's width, not at its right edge at x 120.
    EXPECT_EQ(2, s->InsertPage(L"three", nullptr, nullptr, 50)); // cut at the strip's width
    EXPECT_TRUE(kvtest::SameRect(s->Tab(2)->rect, {70, 10, 100, 40}));
    // The dropped insert returns the last existing index, 2.
    EXPECT_EQ(2, s->InsertPage(L"four", nullptr, nullptr, 10)); // would start at 120: dropped
    EXPECT_EQ(-1, s->SetTabPageText(3, L"x"));
    // A null text changes nothing and returns 0; a real text returns non-zero and is copied into
    // szText.
    EXPECT_EQ(0, s->SetTabPageText(1, nullptr));
    EXPECT_NE(0, s->SetTabPageText(1, L"zwei"));
    EXPECT_STREQ(L"zwei", s->Tab(1)->szText);
}

TEST_F(TabCtrlExTest, EveryPressPostsTabChangeAlsoOnTheCurrentTab)
{
    TestTabEx* s = Strip();
    s->InsertPage(L"a", nullptr, nullptr, 50);
    s->InsertPage(L"b", nullptr, nullptr, 50);
    // Tabs at 0..50 and 50..100; x 70 is tab 1. Each press posts WM_VIEW_TABCHANGE with the
    // previous current tab in wParam and the pressed tab in lParam.
    EXPECT_EQ(1, view.Down(70, 20));
    EXPECT_EQ(1, view.Up(70, 20));
    EXPECT_EQ(1, view.Down(70, 20));
    // x 10 is inside tab 0's rectangle but left of the strip at x 20, so the strip ignores it.
    EXPECT_EQ(0, view.Down(10, 20)); // left of the strip: not ours
    EXPECT_EQ(TABITEM_SELECTED, s->Tab(1)->flags);
    EXPECT_TRUE(view.Posted().Matches(
        {{WM_VIEW_TABCHANGE, 0, 1, Expect::Posted}, {WM_VIEW_TABCHANGE, 1, 1, Expect::Posted}}));
}

TEST_F(TabCtrlExTest, SetCurSelKeepsEarlierSelectionsResetClearsThem)
{
    TestTabEx* s = Strip();
    s->InsertPage(L"a", nullptr, nullptr, 50);
    s->InsertPage(L"b", nullptr, nullptr, 50);
    EXPECT_EQ(0, s->SetCurSel(0));
    EXPECT_EQ(0, s->SetCurSel(1));
    // Index 5 does not exist, yet the call returns 0.
    EXPECT_EQ(0, s->SetCurSel(5));
    // SetCurSel adds the selected flag without clearing earlier ones and leaves the strip pressed.
    EXPECT_TRUE(s->Tab(0)->flags & TABITEM_SELECTED);
    EXPECT_TRUE(s->Tab(1)->flags & TABITEM_SELECTED);
    EXPECT_TRUE(s->GetState() & VSTATE_PRESSED);
    // Clears every tab's flags and the strip's pressed and hover states.
    s->ReSetTabCtrl();
    EXPECT_EQ(0, s->Tab(0)->flags | s->Tab(1)->flags);
    EXPECT_FALSE(s->GetState() & (VSTATE_PRESSED | VSTATE_HOVER));
    // A press now reports the current tab as 0.
    view.Down(70, 20);
    EXPECT_TRUE(view.Posted().Matches({{WM_VIEW_TABCHANGE, 0, 1, Expect::Posted}}));
}

// The first press on a tab with an arrow selects it; a second press in its rightmost 17 pixels
// opens the menu, and the menu's choice comes back as WM_VIEW_TABMENU.
TEST_F(TabCtrlExTest, MenuRoundTrip)
{
    TestTabEx* s = Strip();
    // One 100-wide tab, so the arrow zone is x 83..100.
    s->InsertPage(L"a", nullptr, nullptr, 100);
    // Index -1 or a null picture returns 0; index 3 returns 1 although no such tab exists.
    EXPECT_EQ(0, s->SetDropDownMenu(-1, L"x", nullptr));
    EXPECT_EQ(0, s->SetDropDownMenu(0, nullptr, nullptr));
    EXPECT_EQ(1, s->SetDropDownMenu(3, L"x", nullptr));
    EXPECT_EQ(1, s->SetDropDownMenu(0, Solid(L"arrow.png", 9, 6, {0, 0, 0, 255}).c_str(), nullptr));
    view.Move(90, 20);
    // Hovering the arrow zone sets arrow state 1; an open menu sets 2.
    EXPECT_EQ(1, s->Tab(0)->nArrowState);
    view.Down(90, 20);
    // The first press only selects the tab; no menu opens.
    view.Up(90, 20);
    EXPECT_FALSE(IsWindow(s->MenuWindow()));
    view.Down(90, 20);
    const HWND menu = s->MenuWindow();
    ASSERT_TRUE(IsWindow(menu));
    EXPECT_EQ(2, s->Tab(0)->nArrowState);
    // While the menu is open the container swallows mouse moves.
    view.Move(30, 20);
    EXPECT_TRUE(s->Tab(0)->flags & TABITEM_SELECTED);
    EXPECT_EQ(2, s->Tab(0)->nArrowState);
    // A further press in the arrow zone opens no second menu.
    view.Down(90, 20);
    EXPECT_EQ(menu, s->MenuWindow());
    // Choose the second item.
    SendMessageW(menu, WM_LBUTTONUP, 0, MAKELPARAM(10, 45));
    EXPECT_FALSE(IsWindow(menu));
    EXPECT_EQ(0, s->Tab(0)->nArrowState);
    // Three TABCHANGE posts: every press on tab 0, including the one while the menu was open,
    // reports it.
    EXPECT_TRUE(view.Posted().Matches({{WM_VIEW_TABCHANGE, 0, 0, Expect::Posted},
                                       {WM_VIEW_TABCHANGE, 0, 0, Expect::Posted},
                                       {WM_VIEW_TABCHANGE, 0, 0, Expect::Posted},
                                       {WM_VIEW_TABMENU, 0, 1, Expect::Posted}}));
    // The container takes mouse moves again.
    view.host.Clear();
    EXPECT_EQ(1, view.Move(30, 20));
    EXPECT_TRUE(s->Tab(0)->flags & TABITEM_HOVER);
}

TEST_F(TabCtrlExTest, DismissedMenuPostsNoChoice)
{
    TestTabEx* s = Strip();
    s->InsertPage(L"a", nullptr, nullptr, 100);
    s->SetDropDownMenu(0, Solid(L"arrow.png", 9, 6, {0, 0, 0, 255}).c_str(), nullptr);
    s->SetCurSel(0);
    view.Down(90, 20);
    ASSERT_TRUE(IsWindow(s->MenuWindow()));
    // Escape closes the menu without posting a choice and resets the arrow state.
    SendMessageW(s->MenuWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
    view.Posted();
    for (const kvtest::Msg& m : view.host.messages())
        EXPECT_NE(static_cast<UINT>(WM_VIEW_TABMENU), m.msg);
    EXPECT_EQ(0, s->Tab(0)->nArrowState);
}

// Pressed picture under the selected tab, hover picture under the hovered one, icons centred.
TEST_F(TabCtrlExTest, DrawsBackgroundsIconsAndArrow)
{
    // Tabs 0..50, 50..100 and 100..150 in a 200-wide strip; tab 0 is selected and shows its arrow,
    // tab 1 is hovered, tab 2 is plain.
    TestTabEx* s = Strip(200);
    const std::wstring icon = Solid(L"icon.png", 10, 10, {0, 0, 255, 255});
    const std::wstring active = Solid(L"active.png", 10, 10, {255, 0, 0, 255});
    s->InsertPage(L"a", icon.c_str(), active.c_str(), 50);
    s->InsertPage(L"b", icon.c_str(), active.c_str(), 50);
    s->InsertPage(L"c", icon.c_str(), active.c_str(), 50);
    s->SetOverAndDownImage(Solid(L"hover.png", 4, 4, {0, 80, 0, 255}).c_str(),
                           Solid(L"down.png", 4, 4, {0, 160, 0, 255}).c_str());
    s->SetDropDownMenu(0, Solid(L"arrow.png", 9, 6, {255, 255, 0, 255}).c_str(), nullptr);
    s->SetCurSel(0);
    s->Tab(0)->nArrowState = 1;
    s->Tab(1)->flags |= TABITEM_HOVER;
    kvtest::DibCanvas canvas(220, 50, 0xFF000000);
    s->Draw(canvas.hdc());
    EXPECT_EQ(0x00A000u, canvas.Rgb(2, 12));  // pressed picture
    EXPECT_EQ(0xFFFF00u, canvas.Rgb(33, 10)); // arrow at (50 - 17, 10)
    // A 10 x 10 icon centred in 0..50 by 10..40 starts at ((50 - 10) / 2, 10 + (30 - 10) / 2) =
    // (20, 20); selected and hovered tabs show the active icon.
    EXPECT_EQ(0xFF0000u, canvas.Rgb(20, 20)); // active icon centred at (20, 20)
    EXPECT_EQ(0x005000u, canvas.Rgb(52, 12)); // hover picture
    EXPECT_EQ(0xFF0000u, canvas.Rgb(70, 20));
    EXPECT_EQ(0x0000FFu, canvas.Rgb(120, 20)); // the plain icon
    // The plain tab gets no background picture.
    EXPECT_EQ(0u, canvas.Rgb(102, 12));
}

} // namespace
