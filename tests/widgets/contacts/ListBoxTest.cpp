/*
 * Tests for CTListBox and CTSpecialListBox, each test building a list on the root of a hidden
 * viewtest::ViewHost. The tests feed the list rows, route mouse messages through the host and
 * check the messages it posts or sends, the selection and the row states. They also draw the list
 * into a kvtest::DibCanvas and read back single pixels. Pictures come from contactstest::Solid
 * (one colour) and contactstest::Coords, whose pixel at (x, y) is read back as viewtest::Coord(x,
 * y), so a pixel shows exactly which part of a picture was drawn. The last test paints a skinned
 * window holding five lists and saves it as lists.png.
 */
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CursorTurn.h"
#include "DibCanvas.h"
#include "ListBox.h"
#include "Pictures.h"
#include "RectAssert.h"
#include "SWindow.h"
#include "SpecialListBox.h"
#include "ViewHost.h"

using kvtest::Expect;
using kvtest::SameRect;

namespace {

// Close marks and tooltips read the real cursor.
kvtest::CursorTurn g_cursorTurn;

// Control id given to every list here; it comes back as the low word of each posted WM_COMMAND's
// wParam and as the wParam of the sent WM_NOTIFY.
const WORD kListId = 88;

// Picture of one colour in the "list_box" group; the returned path is passed straight to the list
// as an image file.
std::wstring Solid(const wchar_t* name, int w, int h, kvtest::Rgba colour)
{
    return contactstest::Solid(L"list_box", name, w, h, colour);
}

// Coordinate picture in the "list_box" group, used where a test must tell which cell or half of a
// strip was drawn.
std::wstring Coords(const wchar_t* name, int w, int h)
{
    return contactstest::Coords(L"list_box", name, w, h);
}

// Notes in *found the shown popup of this thread (the menu's window class is "TOOLTIP").
BOOL CALLBACK FindShownPopup(HWND w, LPARAM found)
{
    // Sixteen characters hold "TOOLTIP" and its terminator, so longer class names are cut and
    // cannot compare equal.
    wchar_t cls[16] = {};
    GetClassNameW(w, cls, 16);
    if (IsWindowVisible(w) && lstrcmpW(cls, L"TOOLTIP") == 0)
        *reinterpret_cast<HWND*>(found) = w;
    // Enumeration goes on, so if several such windows are shown the last one enumerated is kept.
    return TRUE;
}

// A list of 200 x 150 at (10, 10) in a hidden host: row i lies at (10, 10 + 25 i)-(210, 35 +
// 25 i) and draws inside it less one pixel on every side.
class ListBoxTest : public ::testing::Test {
protected:
    // Each call replaces `list`; tests that loop over looks first remove the previous list by
    // kListId.
    void Make(DWORD look)
    {
        list = new CTListBox;
        list->Create(&h.root, VSTYLE_DEFAULT | look, 0, 10, 10, 200, 150, kListId);
    }
    // Texts "row 0", "row 1", ... compare in index order, which the sort in
    // SelectionFollowsItsRowWhenRowsGoOrMove relies on.
    void Fill(int rows)
    {
        for (int i = 0; i < rows; ++i)
            list->AddString((L"row " + std::to_wstring(i)).c_str());
    }
    // Row i spans y 10 + 25 i to 35 + 25 i, so y 22 + 25 i is 12 pixels into it: row 1 gives (60,
    // 47); with two rows, index 3 gives y 97, below the last row.
    static POINT RowPoint(int index) { return POINT{60, 22 + 25 * index}; }
    // Returns what the host reports for the press; PressTable expects 1 even below the rows.
    LRESULT Down(int index)
    {
        const POINT p = RowPoint(index);
        return h.Down(p.x, p.y);
    }
    // Draws only the list, through contactstest::DrawSharp, so pixels can be compared exactly.
    void Shoot(kvtest::DibCanvas& canvas) { contactstest::DrawSharp(list, canvas.hdc()); }
    // Moves the real cursor relative to the host window, since the close mark and the tooltip read
    // the cursor rather than the routed message.
    void CursorAt(POINT p) { contactstest::CursorAt(h.host.hwnd(), p); }
    viewtest::ViewHost h;
    CTListBox* list = nullptr;
};

// Two rows give a view height of 2 x 25 = 50; row 1's rectangle starts at 10 + 25 = 35, and the
// point of index 3 (y 97) hits nothing.
TEST_F(ListBoxTest, RowsStackAtTheRowHeight)
{
    Make(0);
    EXPECT_EQ(0, list->AddString(L"one"));
    EXPECT_EQ(1, list->AddString(L"two"));
    EXPECT_EQ(2, list->GetItemCount());
    EXPECT_TRUE(SameRect(RECT{10, 35, 210, 60}, *list->GetItem(1)->GetRect()));
    RECT drawn;
    list->GetItem(1)->GetScrollViewRect(&drawn);
    EXPECT_TRUE(SameRect(RECT{11, 36, 209, 59}, drawn));
    EXPECT_EQ(list, list->GetItem(1)->GetContainer());
    SIZE size;
    list->GetViewSize(size);
    EXPECT_EQ(50, size.cy);
    POINT p = RowPoint(1);
    EXPECT_EQ(list->GetItem(1), list->HiTest(p));
    POINT below = RowPoint(3);
    EXPECT_EQ(nullptr, list->HiTest(below));
}

TEST_F(ListBoxTest, PressTable)
{
    Make(0);
    Fill(3);
    // One press per step, run in order, so each step starts from the selection the previous step
    // left.
    struct Step {
        const char* what;
        int row;
        int posted; // lParam of the WM_COMMAND (id, 1); -1: nothing posted
        int selection;
        bool pressed; // the selected row is marked pressed
    } steps[] = {
        {"press on row 1", 1, 1, 1, false},
        {"press on the selected row again", 1, 1, 1, true},
        {"press on row 0 moves the selection", 0, 0, 0, false},
        {"press below the last row keeps it", 4, -1, 0, false},
    };
    // The posted queue is cleared per step so a step sees only its own WM_COMMAND, whose lParam is
    // the pressed row index.
    for (const Step& s : steps) {
        h.Posted().Clear();
        EXPECT_EQ(1, Down(s.row)) << s.what;
        if (s.posted >= 0) {
            EXPECT_TRUE(h.Posted().Matches(
                {{WM_COMMAND, MAKEWPARAM(kListId, 1), s.posted, Expect::Posted}}))
                << s.what;
        } else {
            EXPECT_TRUE(h.Posted().Matches({})) << s.what;
        }
        EXPECT_EQ(s.selection, list->GetCurSel()) << s.what;
        for (int i = 0; i < 3; ++i) {
            const DWORD state = list->GetItem(i)->GetState();
            // Exactly one row carries VSTATE_SELECTED; VSTATE_PRESSED appears only on a second
            // press of the row already selected.
            EXPECT_EQ(i == s.selection, (state & VSTATE_SELECTED) != 0) << s.what << " row " << i;
            EXPECT_EQ(i == s.selection && s.pressed, (state & VSTATE_PRESSED) != 0)
                << s.what << " row " << i;
        }
    }
    h.Posted().Clear();
    // (60, 30) lies in row 0 (y 10 to 35) and is handled; x 300 is right of the list (10 to 210)
    // and returns 0, so only one WM_COMMAND with code 5 and lParam 0 is expected.
    EXPECT_EQ(1, h.Route(WM_LBUTTONDBLCLK, 0, MAKELPARAM(60, 30)));
    EXPECT_EQ(0, h.Route(WM_LBUTTONDBLCLK, 0, MAKELPARAM(300, 30)));
    EXPECT_TRUE(h.Posted().Matches({{WM_COMMAND, MAKEWPARAM(kListId, 5), 0, Expect::Posted}}));
}

TEST_F(ListBoxTest, IndexTable)
{
    Make(0);
    // The third AddItem argument is the row's param, kept apart from the item data, which starts
    // at 0 and is what SetItemData changes.
    CTLBItem* row = list->AddItem(L"seven", nullptr, 7);
    ASSERT_NE(nullptr, row);
    list->AddItem(L"five", nullptr, 5)->SetWParam(3);
    list->AddItem(L"six", nullptr, 6)->SetWParam(3);
    EXPECT_EQ(0, list->GetItemData(0));
    EXPECT_EQ(7, list->GetItem(0)->GetParam());
    EXPECT_EQ(0, list->SetItemData(0, 99));
    EXPECT_EQ(99, list->GetItemData(0));
    EXPECT_EQ(7, list->GetItem(0)->GetParam());

    // Out of range indexes give nullptr, -1 from the setters and RemoveItem, and 0 from
    // GetItemData; SetCurSel(-1) also returns -1 and leaves no selection.
    EXPECT_EQ(nullptr, list->GetItem(-1));
    EXPECT_EQ(nullptr, list->GetItem(3));
    EXPECT_EQ(-1, list->SetItemData(3, 1));
    EXPECT_EQ(0, list->GetItemData(-1));
    EXPECT_EQ(-1, list->SetCurSel(3));
    EXPECT_EQ(-1, list->SetCurSel(-1));
    EXPECT_EQ(-1, list->GetCurSel());
    EXPECT_EQ(-1, list->RemoveItem(4));
    EXPECT_EQ(-1, list->RemoveItem(-1));
    EXPECT_EQ(3, list->GetItemCount());

    // By wParam value, and by item data when it is at least 1.
    EXPECT_EQ(list->GetItem(1), list->GetItem(3u, 0));
    // The second argument is compared with the AddItem param, not the item data: row 0's data is
    // 99 yet GetItem(1u, 7) finds it by its param 7.
    EXPECT_EQ(list->GetItem(2), list->GetItem(3u, 6));
    EXPECT_EQ(nullptr, list->GetItem(3u, 7));
    // Row 0's wParam was never set, so this match expects a new row's wParam to be 1.
    EXPECT_EQ(row, list->GetItem(1u, 7));
    EXPECT_EQ(nullptr, list->GetItem(2u, 0));
}

// Fill(4), select "row 2", remove row 0: the selected row is now index 1 and GetCurSel follows it.
TEST_F(ListBoxTest, SelectionFollowsItsRowWhenRowsGoOrMove)
{
    Make(0);
    Fill(4);
    ASSERT_EQ(0, list->SetCurSel(2));
    EXPECT_EQ(0, list->RemoveItem(0));
    EXPECT_EQ(1, list->GetCurSel());
    EXPECT_STREQ(L"row 2", list->GetItem(list->GetCurSel())->GetText());
    // Selecting another row after the removal clears the right old row.
    ASSERT_EQ(0, list->SetCurSel(0));
    EXPECT_FALSE(list->GetItem(1)->GetState() & VSTATE_SELECTED);
    // Removing the selected row leaves no selection rather than moving it to a neighbour.
    EXPECT_EQ(0, list->RemoveItem(0));
    EXPECT_EQ(-1, list->GetCurSel());

    // Sorting moves the selection with its row.
    ASSERT_EQ(0, list->SetCurSel(0)); // "row 2"
    // The comparator gets row pointers as const void* and returns whether a's text sorts after
    // b's, giving "row 3" before "row 2".
    list->Sort([](const void* a, const void* b) {
        return wcscmp(static_cast<CTLBItem*>(const_cast<void*>(a))->GetText(),
                      static_cast<CTLBItem*>(const_cast<void*>(b))->GetText()) > 0;
    });
    EXPECT_STREQ(L"row 3", list->GetItem(0)->GetText());
    EXPECT_EQ(1, list->GetCurSel());
    // Sorting lays the rows out again, so the row now at index 0 sits at the top (y 10 to 35).
    EXPECT_TRUE(SameRect(RECT{10, 10, 210, 35}, *list->GetItem(0)->GetRect()));

    // A press below the rows after a removal keeps the row that is really selected.
    list->RemoveItem(0);
    // With one row (y 10 to 35) left, y 140 is below it; the press must keep index 0 selected and
    // marked.
    h.Down(60, 140);
    EXPECT_EQ(0, list->GetCurSel());
    EXPECT_TRUE(list->GetItem(0)->GetState() & VSTATE_SELECTED);
    list->RemoveAllItem();
    EXPECT_EQ(-1, list->GetCurSel());
    EXPECT_EQ(0, list->GetItemCount());
}

// The row added before SetLineColor(1) keeps a plain white fill; later rows alternate by their
// index, not by their order since the call: even indexes F7F7F7, odd FFFFFF.
TEST_F(ListBoxTest, AlternateLinesApplyToRowsAddedAfterwards)
{
    Make(0);
    list->AddString(L"before");
    list->SetLineColor(1);
    Fill(5);
    EXPECT_EQ(0xFFFFFFu, list->GetItem(0)->GetBackgroundColor());
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(list->GetItem(i)->GetStyle() & VSTYLE_BACKCOLOR) << i;
        EXPECT_EQ(i % 2 == 0 ? 0xF7F7F7u : 0xFFFFFFu, list->GetItem(i)->GetBackgroundColor()) << i;
    }
    // Opaque black background, so a pixel the list did not paint reads 0 and fails both checks.
    kvtest::DibCanvas canvas(300, 200, 0xFF000000);
    Shoot(canvas);
    // (200, 72) is in row 2 (y 60 to 85) and (200, 97) in row 3 (y 85 to 110).
    EXPECT_EQ(0xF7F7F7u, canvas.Rgb(200, 72));
    EXPECT_EQ(0xFFFFFFu, canvas.Rgb(200, 97));
}

TEST_F(ListBoxTest, AppendedRowsLandWhereAFullLayoutPutsThem)
{
    // Made directly rather than by Make, to add VSTYLE_SCROLL.
    list = new CTListBox;
    list->Create(&h.root, VSTYLE_DEFAULT | VSTYLE_SCROLL, 0, 10, 10, 200, 150, kListId);
    std::vector<RECT> added;
    // After each add, the rectangles the add gave every row are kept and then compared with those
    // a full Relayout gives.
    for (int i = 0; i < 12; ++i) {
        list->AddItem(L"row", nullptr, i);
        added.clear();
        for (int k = 0; k <= i; ++k)
            added.push_back(*list->GetItem(k)->GetRect());
        list->Relayout();
        for (int k = 0; k <= i; ++k)
            EXPECT_TRUE(SameRect(*list->GetItem(k)->GetRect(), added[static_cast<size_t>(k)]))
                << "row " << k << " of " << i + 1;
    }
    // The bar came once the rows outgrew the list, and every row left room for it.
    EXPECT_TRUE(list->GetScrollBar(1)->IsVisible());
    // 198 instead of the 210 a row has without a bar, for every row including those laid out
    // before the bar came.
    EXPECT_EQ(198, list->GetItem(0)->GetRect()->right);
    // A changed row height is honoured by the next add (the whole list is laid out again).
    list->SetItemHeight(20);
    list->AddItem(L"short", nullptr, 0);
    // After SetItemHeight(20) the add lays out all rows again, putting row 1 at 10 + 20 = 30.
    EXPECT_EQ(30, list->GetItem(1)->GetRect()->top);
}

TEST_F(ListBoxTest, PresenceCellsOfTheImageLook)
{
    Make(LBSTYLE_IMAGE);
    // A null path returns -1, unlike the 0 of a picture that loads.
    ASSERT_EQ(0, list->SetStateImage(Coords(L"strip.png", 11, 88).c_str()));
    EXPECT_EQ(-1, list->SetStateImage(nullptr));
    CTLBItem* row = list->AddItem(L"", Solid(L"red.png", 20, 20, {255, 0, 0, 255}).c_str(), 0);
    ASSERT_TRUE(row->GetStyle() & LBISTYLE_IMAGE);
    // Picture (21, 12)-(41, 32); the icon fills its last 9 x 9 pixels.
    struct Case {
        DWORD presence;
        int cell;
        bool grey;
    } cases[] = {{0x0400, 2, false}, {0x2000, -1, false}, {0x0100, -1, true}, {0, -1, false}};
    // Every case changes the VSTATE_STATUS bits of the same row, so the final case of 0 also
    // checks that no icon is left.
    for (const Case& c : cases) {
        row->ModifyState(VSTATE_STATUS, c.presence, 0);
        kvtest::DibCanvas canvas(300, 200, 0xFFFFFFFF);
        Shoot(canvas);
        const uint32_t pixel = canvas.Rgb(36, 27);
        if (c.cell >= 0) {
            // Strip cells are 11 pixels wide, so the middle column of cell c reads 11 c + 5 in the
            // second byte: 27 for 0x0400, which shows cell 2.
            EXPECT_NEAR(0x80, static_cast<int>(pixel & 0xFF), 2) << std::hex << c.presence;
            EXPECT_NEAR(11 * c.cell + 5, static_cast<int>((pixel >> 8) & 0xFF), 4)
                << std::hex << c.presence;
        } else if (c.grey) {
            // Presence 0x0100 greys the picture: equal low bytes and not white, and the red check
            // at (23, 14) is skipped for it.
            EXPECT_EQ(pixel & 0xFF, (pixel >> 8) & 0xFF) << std::hex << c.presence;
            EXPECT_NE(0xFFFFFFu, pixel);
        } else {
            EXPECT_EQ(0xFF0000u, pixel) << std::hex << c.presence;
        }
        if (!c.grey) {
            EXPECT_EQ(0xFF0000u, canvas.Rgb(23, 14)) << "picture " << std::hex << c.presence;
        }
    }
}

// Which fill each look gives a selected row and a hovered one.
TEST_F(ListBoxTest, FiveLooksFillTheirRows)
{
    // A selected row 0 with its own black fill and a hovered row 1 over a white list; the canvas
    // starts grey, so the expected values must come from the list.
    struct Look {
        DWORD style;
        uint32_t selected;
        uint32_t hovered;
    } looks[] = {
        {LBSTYLE_AVATAR, 0xAFDDF5, 0xFFFFFF}, {LBSTYLE_ICON, 0xAFDDF5, 0xD7EFFF},
        {LBSTYLE_CLOSE, 0xAFDDF5, 0xFFFFFF},  {LBSTYLE_IMAGE, 0x000000, 0xFFFFFF},
        {LBSTYLE_TILE, 0x000000, 0xFFFFFF},
    };
    for (const Look& look : looks) {
        // From the second look on, the previous list is removed by its id before Make replaces the
        // pointer.
        if (list)
            h.root.RemoveChildItemById(kListId);
        Make(look.style);
        list->SetBackgroundColor(0xFFFFFF);
        list->AddString(L"");
        list->AddString(L"");
        list->GetItem(0)->SetBackgroundColor(0x000000);
        list->SetCurSel(0);
        list->GetItem(1)->ModifyState(0, VSTATE_HOVER, 0);
        kvtest::DibCanvas canvas(300, 200, 0xFF808080);
        Shoot(canvas);
        // Avatar, icon and close looks paint AFDDF5 over the row's black; image and tile looks
        // keep it. Only the icon look fills a hovered row, with D7EFFF.
        EXPECT_EQ(look.selected, canvas.Rgb(100, 20)) << look.style;
        EXPECT_EQ(look.hovered, canvas.Rgb(100, 45)) << look.style;
    }
}

TEST_F(ListBoxTest, CloseMarkPressReportsCode2)
{
    for (DWORD look : {LBSTYLE_AVATAR, LBSTYLE_CLOSE}) {
        if (list)
            h.root.RemoveChildItemById(kListId);
        Make(look);
        list->SetCloseImage(Coords(L"close.png", 26, 13).c_str());
        Fill(2);
        list->SetCurSel(0);
        // Mark of row 0: (209 - 13 - 5, 11 + 5)-(204, 29).
        const POINT mark = {197, 22};
        // The routed move and the real cursor are both set, and hover is then forced on row 0
        // before drawing.
        h.Move(mark.x, mark.y);
        CursorAt(mark);
        list->GetItem(0)->ModifyState(0, VSTATE_HOVER, 0);
        kvtest::DibCanvas canvas(300, 200, 0xFFFFFFFF);
        Shoot(canvas);
        // The hit flag is set during drawing, from the cursor lying on the mark.
        EXPECT_EQ(1, list->GetItem(0)->GetHitDelFlag()) << look;
        // The hovered mark: the picture's right half.
        EXPECT_EQ(viewtest::Coord(13 + 6, 6), canvas.Rgb(191 + 6, 16 + 6)) << look;
        h.Posted().Clear();
        h.Down(mark.x, mark.y);
        // A press on the mark posts code 2, with lParam 0, instead of the code 1 of a plain row
        // press.
        EXPECT_TRUE(h.Posted().Matches({{WM_COMMAND, MAKEWPARAM(kListId, 2), 0, Expect::Posted}}))
            << look;
        // Away from the mark the flag drops at the next drawing.
        CursorAt(POINT{60, 22});
        // Drawing again with the cursor at (60, 22), off the mark, clears the flag.
        Shoot(canvas);
        EXPECT_EQ(0, list->GetItem(0)->GetHitDelFlag()) << look;
    }
}

TEST_F(ListBoxTest, CloseLookTellsOnlyARealParentWindow)
{
    Make(LBSTYLE_CLOSE);
    list->SetCloseImage(Coords(L"close.png", 26, 13).c_str());
    Fill(1);
    list->SetCurSel(0);
    CTLBItem* row = list->GetItem(0);
    row->ModifyState(0, VSTATE_HOVER | VSTATE_PRESSED, 0);
    CursorAt(POINT{197, 22});
    MSG msg;
    // A window handle of -1 makes PeekMessageW take only thread messages, those with no window;
    // this drains any left over before the drawing.
    while (PeekMessageW(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE)) {
    }
    kvtest::DibCanvas canvas(300, 200, 0xFFFFFFFF);
    Shoot(canvas);
    // Without a parent window, drawing a hovered, pressed row with the cursor on its mark posts
    // nothing to the thread.
    EXPECT_FALSE(PeekMessageW(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));

    // With the host as parent window the same drawing posts WM_LBUTTONUP to it, with the wParam
    // and lParam checked below.
    row->SetParentHwnd(h.host.hwnd());
    Shoot(canvas);
    ASSERT_TRUE(PeekMessageW(&msg, h.host.hwnd(), WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE));
    EXPECT_EQ(12u, msg.wParam);
    EXPECT_EQ(24, msg.lParam);
}

TEST_F(ListBoxTest, RightPressSelectsNotifiesAndOpensTheMenu)
{
    Make(0);
    Fill(3);
    // Enables the row menu; the press below must open it.
    list->OpenListRightMenu(1);
    list->SetCurSel(0);
    int selectionDuringNotify = -2;
    UINT code = 0;
    // Records the notify code and the selection at the moment the WM_NOTIFY is sent.
    h.host.onMessage = [&](UINT msg, WPARAM, LPARAM lParam, bool& handled) -> LRESULT {
        if (msg == WM_NOTIFY) {
            code = reinterpret_cast<const NMHDR*>(lParam)->code;
            selectionDuringNotify = list->GetCurSel();
            handled = true;
        }
        return 0;
    };
    h.Posted().Clear();
    // y 47 is in row 1; the route returns 0, the selection is already 1 when NM_RCLICK is sent,
    // and a WM_COMMAND with code 0 is posted after it.
    EXPECT_EQ(0, h.Route(WM_RBUTTONDOWN, 0, MAKELPARAM(60, 47)));
    EXPECT_EQ(1, selectionDuringNotify);
    EXPECT_EQ(static_cast<UINT>(NM_RCLICK), code);
    EXPECT_TRUE(h.Posted().Matches({{WM_NOTIFY, kListId, Expect::kAny, Expect::Sent},
                                    {WM_COMMAND, MAKEWPARAM(kListId, 0), 0, Expect::Posted}}));

    // The menu opened 3 pixels below and right of the press, 120 x 62.
    POINT at = {60 + 3, 47 + 3};
    ClientToScreen(h.host.hwnd(), &at);
    HWND menu = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindShownPopup, reinterpret_cast<LPARAM>(&menu));
    // The menu closes when it loses the focus, and a window of another test process shown on
    // the same display can take it: press again, a bounded number of times.
    for (int attempt = 0; !menu && attempt < 5; ++attempt) {
        // Each retry repeats the same right press and searches the thread's windows again.
        h.Route(WM_RBUTTONDOWN, 0, MAKELPARAM(60, 47));
        EnumThreadWindows(GetCurrentThreadId(), FindShownPopup, reinterpret_cast<LPARAM>(&menu));
    }
    ASSERT_NE(nullptr, menu);
    RECT placed;
    GetWindowRect(menu, &placed);
    // The menu's window rectangle, in screen coordinates, starts at the press point plus 3 pixels
    // and measures 120 x 62.
    EXPECT_TRUE(SameRect(RECT{at.x, at.y, at.x + 120, at.y + 62}, placed));
    // Choosing "删除" (second row of 30 pixels).
    h.Posted().Clear();
    // y 45 lies in the second row of 30 pixels (y 30 to 60), which posts WM_VIEW_LISTMENU with
    // lParam 1.
    SendMessageW(menu, WM_LBUTTONUP, 0, MAKELPARAM(40, 45));
    EXPECT_TRUE(h.Posted().Matches({{WM_VIEW_LISTMENU, 0, 1, Expect::Posted}}));

    // The menu calls back with its outcome: 0 edits, anything else but 1 posts nothing.
    h.Posted().Clear();
    // Outcome 0 posts WM_VIEW_LISTMENU with lParam 0; MENU_DISMISSED posts nothing, so one message
    // is expected.
    list->DoWithMenuEvent(0);
    list->DoWithMenuEvent(MENU_DISMISSED);
    EXPECT_TRUE(h.Posted().Matches({{WM_VIEW_LISTMENU, 0, 0, Expect::Posted}}));

    // A right press below the rows keeps the selection.
    h.Route(WM_RBUTTONDOWN, 0, MAKELPARAM(60, 140));
    EXPECT_EQ(1, list->GetCurSel());
    EXPECT_TRUE(list->GetItem(1)->GetState() & VSTATE_SELECTED);
}

TEST_F(ListBoxTest, TileTextIsShortenedAroundItsCount)
{
    Make(LBSTYLE_TILE);
    list->SetImage(Solid(L"tile.png", 120, 20, {0x40, 0x80, 0xC0, 255}).c_str());
    const wchar_t* texts[] = {L"abcdefghijklmnop[3/10]", L"abcdefghijklmnopqrst", L"ab"};
    // Expected text per row: a bracketed count at the end is kept after the dots, a text without
    // one is cut, a short one stays whole.
    const wchar_t* shown[] = {L"abcd...[3/10]", L"abcd...", L"ab"};
    for (const wchar_t* t : texts)
        list->AddString(t);
    kvtest::DibCanvas canvas(300, 200, 0xFFFFFFFF);
    Shoot(canvas);
    // The same 12-pixel font is selected into the canvas so the expected widths match what the
    // tile drew.
    HFONT font = viewtest::SharpFont(12);
    HGDIOBJ old = SelectObject(canvas.hdc(), font);
    for (int i = 0; i < 3; ++i) {
        SIZE expected;
        GetTextExtentPoint32W(canvas.hdc(), shown[i], lstrlenW(shown[i]), &expected);
        // Searches row i's drawn area, x 11 to 209 and y 11 + 25 i to 34 + 25 i, for black text
        // pixels.
        const RECT ink = viewtest::FindColour(canvas, 0x000000, 11, 11 + 25 * i, 209, 34 + 25 * i);
        // Text centred in the tile; its ink is about as wide as the shortened text.
        EXPECT_NEAR(expected.cx, ink.right - ink.left, 4) << i;
        // 110 is the middle of the list, x 10 to 210.
        EXPECT_NEAR(110, (ink.left + ink.right) / 2, 3) << i;
    }
    SelectObject(canvas.hdc(), old);
    DeleteObject(font);
}

TEST_F(ListBoxTest, AvatarAndCloseTextIsCutBeforeTheRightEdge)
{
    for (DWORD look : {LBSTYLE_AVATAR, LBSTYLE_CLOSE}) {
        if (list)
            h.root.RemoveChildItemById(kListId);
        Make(look);
        // Sixty W's far exceed the row's width, so the text must be cut.
        list->AddString(std::wstring(60, L'W').c_str());
        list->AddString(L"fits");
        kvtest::DibCanvas canvas(300, 200, 0xFFFFFFFF);
        Shoot(canvas);
        // Row 0 spans x 11 to 209: the text stops 26 pixels before its right edge and "..."
        // follows in the next 13.
        const RECT text = viewtest::FindColour(canvas, 0x000000, 11, 11, 209 - 26, 34);
        const RECT dots = viewtest::FindColour(canvas, 0x000000, 209 - 26, 11, 209 - 13, 34);
        const RECT beyond = viewtest::FindColour(canvas, 0x000000, 209 - 13, 11, 209, 34);
        // The text runs past x 150 and the dots are drawn in x 183 to 196, but nothing in the last
        // 13 pixels.
        EXPECT_GT(text.right, 150) << look;
        EXPECT_GT(dots.right, dots.left) << look;
        EXPECT_EQ(beyond.left, beyond.right) << look;
        HFONT font = viewtest::SharpFont(12);
        HGDIOBJ old = SelectObject(canvas.hdc(), font);
        SIZE fits;
        GetTextExtentPoint32W(canvas.hdc(), L"fits", 4, &fits);
        SelectObject(canvas.hdc(), old);
        DeleteObject(font);
        const RECT ink = viewtest::FindColour(canvas, 0x000000, 11, 36, 209, 59);
        // Row 1 (y 36 to 59) holds "fits" uncut, as wide as the text measured in the same font.
        EXPECT_NEAR(fits.cx, ink.right - ink.left, 4) << look;
    }
}

TEST_F(ListBoxTest, HoverFollowsThePointerAndShowsTheRowTooltip)
{
    Make(LBSTYLE_AVATAR);
    // Turns on the row tooltip read from the real cursor.
    list->SetListToopTip(1);
    Fill(3);
    // (60, 22) is in row 0 and (60, 47) in row 1; the hover moves from one to the other.
    h.Move(60, 22);
    EXPECT_TRUE(list->GetItem(0)->GetState() & VSTATE_HOVER);
    h.Move(60, 47);
    EXPECT_FALSE(list->GetItem(0)->GetState() & VSTATE_HOVER);
    EXPECT_TRUE(list->GetItem(1)->GetState() & VSTATE_HOVER);
    // Leaving the host clears the hover on every row.
    h.Leave();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(list->GetItem(i)->GetState() & VSTATE_HOVER) << i;
    list->ReleaseResource();

    // The image look and plain rows ignore the pointer.
    h.root.RemoveChildItemById(kListId);
    Make(LBSTYLE_IMAGE);
    Fill(1);
    // In the image look the list returns 0 for a move over its row and sets no hover.
    EXPECT_EQ(0, list->HandleMsg(h.host.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(60, 22)));
    EXPECT_FALSE(list->GetItem(0)->GetState() & VSTATE_HOVER);
}

TEST_F(ListBoxTest, RowPictureFallsBackToTheLastOneThatLoaded)
{
    Make(LBSTYLE_IMAGE);
    CTLBItem* row = list->AddItem(L"", Solid(L"blue.png", 20, 20, {0, 0, 255, 255}).c_str(), 0);
    // The second path does not load, so the row keeps drawing the blue picture loaded before.
    row->SetImage(L"Z:\\no\\such\\picture.png", true);
    kvtest::DibCanvas canvas(300, 200, 0xFFFFFFFF);
    Shoot(canvas);
    // (23, 14) lies inside the picture area (21, 12)-(41, 32).
    EXPECT_EQ(0x0000FFu, canvas.Rgb(23, 14));
}

class SpecialListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list = new CTSpecialListBox;
        // A 200 x 200 list at (10, 10); the tests below take its rows as 34 pixels tall.
        list->Create(&h.root, VSTYLE_DEFAULT, 0, 10, 10, 200, 200, kListId);
    }
    viewtest::ViewHost h;
    CTSpecialListBox* list = nullptr;
};

TEST_F(SpecialListTest, AddFindMoveAndChange)
{
    // Ids 7 and 8 are added in turn; id 6 with the last argument true goes in front, giving 6, 7,
    // 8.
    EXPECT_EQ(0, list->AddListItem(7, L"seven", 0, false));
    EXPECT_EQ(0, list->AddListItem(8, L"eight", 1, false));
    EXPECT_EQ(0, list->AddListItem(6, L"six", 0, true));
    std::vector<int> ids = {99};
    // GetAllListItem appends, so the 99 already in the vector stays first.
    list->GetAllListItem(ids);
    EXPECT_EQ((std::vector<int>{99, 6, 7, 8}), ids);
    // An existing id keeps its place, unread count and flags.
    list->InCreaseMsgNumber(8);
    list->SetCurSel(2);
    // An existing id returns its index, 2, and keeps its unread count of 1 and the selection.
    EXPECT_EQ(2, list->AddListItem(8, L"eight!", 0, true));
    EXPECT_EQ(8, list->GetIdByIndex(2));
    EXPECT_EQ(1, list->GetAllMsgNumber());
    EXPECT_EQ(2, list->GetCurSel());

    EXPECT_EQ(-1, list->GetIdByIndex(3));
    EXPECT_EQ(-1, list->GetIdByIndex(-1));
    EXPECT_EQ(3, list->GetListItemCount());
    EXPECT_EQ(3, list->GetOnlineChatNumber());

    // Moving id 8 to the front takes the selection with it, from 2 to 0.
    list->MoveItemToFront(8);
    EXPECT_EQ(8, list->GetIdByIndex(0));
    EXPECT_EQ(0, list->GetCurSel());
    // The row of id 7 now answers to id 9, so deleting 7 finds nothing and returns false.
    list->ChangeListItemInfo(7, 9, L"nine");
    EXPECT_EQ(0, list->IsListItem(7));
    EXPECT_EQ(1, list->IsListItem(9));
    EXPECT_FALSE(list->DeleteItemById(7));
    EXPECT_TRUE(list->DeleteItemById(9));
    EXPECT_EQ(2, list->GetListItemCount());
    // PushItemFront adds a second row for id 8 in front, so the count goes back to 3 and the
    // earlier row is at index 1.
    list->PushItemFront(8, L"again", 0);
    EXPECT_EQ(3, list->GetListItemCount());
    EXPECT_EQ(8, list->GetIdByIndex(1));

    // SetCurSel: the count is out of range; -1 deselects every conversation.
    EXPECT_EQ(0, list->SetCurSel(3));
    EXPECT_EQ(1, list->GetCurSel());
    EXPECT_EQ(-1, list->SetCurSel(-1));
    EXPECT_EQ(-1, list->GetCurSel());
    list->ClearAllListItem();
    EXPECT_EQ(0, list->GetListItemCount());
}

TEST_F(SpecialListTest, MoveToFrontOfTheFirstDoesNotLayOut)
{
    list->AddListItem(1, L"one", 0, false);
    list->AddListItem(2, L"two", 0, false);
    // A changed row height shows whether the rows were laid out again.
    list->SetItemHeight(20);
    // Id 1 is already first and id 5 does not exist, so neither call lays the rows out and they
    // stay 34 pixels tall.
    list->MoveItemToFront(1);
    list->MoveItemToFront(5);
    std::vector<int> ids;
    list->GetAllListItem(ids);
    EXPECT_EQ((std::vector<int>{1, 2}), ids);
    h.Posted().Clear();
    // y 74 is in the second row at 34 pixels (44 to 78), which is id 2; the release posts code 1
    // with the id as lParam.
    h.Up(100, 10 + 34 + 30); // second row at the old height of 34
    EXPECT_TRUE(h.Posted().Matches({{WM_COMMAND, MAKEWPARAM(kListId, 1), 2, Expect::Posted}}));
    // This move does change the order, so the rows are laid out at 20: id 2 at 10 to 30, id 1 at
    // 30 to 50, and y 40 reports id 1.
    list->MoveItemToFront(2);
    h.Posted().Clear();
    h.Up(100, 10 + 20 + 10);
    EXPECT_TRUE(h.Posted().Matches({{WM_COMMAND, MAKEWPARAM(kListId, 1), 1, Expect::Posted}}));
}

TEST_F(SpecialListTest, ClickClearsUnreadAndReportsTheId)
{
    list->SetMsgNumbImage(Solid(L"pill.png", 20, 14, {240, 60, 60, 255}).c_str());
    list->AddListItem(41, L"A", 1, false);
    list->AddListItem(42, L"B", 0, false);
    for (int i = 0; i < 5; ++i)
        list->InCreaseMsgNumber(42);
    list->InCreaseMsgNumber(41);
    // Five unread for id 42 and one for id 41 make 6.
    EXPECT_EQ(6, list->GetAllMsgNumber());
    auto badge = [&] {
        kvtest::DibCanvas canvas(300, 250, 0xFFFFFFFF);
        list->Draw(canvas.hdc());
        // Looks for the badge colour in row 1 (y 44 to 78) of the freshly drawn list.
        return viewtest::FindColour(canvas, 0xF03C3C, 10, 44, 210, 78);
    };
    EXPECT_GT(badge().right, 0);
    h.Posted().Clear();
    // y 60 is in row 1 (id 42); the release reports 42, clears its five unread and selects the
    // row, leaving 1 unread in all.
    EXPECT_EQ(1, h.Up(100, 60));
    EXPECT_TRUE(h.Posted().Matches({{WM_COMMAND, MAKEWPARAM(kListId, 1), 42, Expect::Posted}}));
    EXPECT_EQ(1, list->GetAllMsgNumber());
    EXPECT_EQ(0, badge().right);
    EXPECT_EQ(1, list->GetCurSel());

    // A release below the last conversation keeps the selection and reports nothing.
    h.Posted().Clear();
    // y 150 is below both rows: handled, yet nothing is posted and the selection stays.
    EXPECT_EQ(1, h.Up(100, 150));
    EXPECT_TRUE(h.Posted().Matches({}));
    EXPECT_EQ(1, list->GetCurSel());
    // Outside the list nothing is handled.
    EXPECT_EQ(0, list->HandleMsg(h.host.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(300, 60)));
}

TEST_F(SpecialListTest, CloseImageReleasePostsCommandThenSessionClose)
{
    list->SetCloseImage(Coords(L"close.png", 26, 13).c_str());
    list->AddListItem(5, L"five", 0, false);
    // Close image of the first row: (210 - 13 - 2, 10 + 10)-(208, 33).
    h.Move(200, 25);
    kvtest::DibCanvas canvas(300, 250, 0xFFFFFFFF);
    list->Draw(canvas.hdc());
    // Pixel (3, 3) of the mark shows pixel (13 + 3, 3) of the picture, its right half.
    EXPECT_EQ(viewtest::Coord(13 + 3, 3), canvas.Rgb(198, 23));
    h.Posted().Clear();
    h.Up(200, 25);
    // A release on the mark posts the usual WM_COMMAND with the id first, then
    // WM_VIEW_SESSIONCLOSE with the same id.
    EXPECT_TRUE(h.Posted().Matches({{WM_COMMAND, MAKEWPARAM(kListId, 1), 5, Expect::Posted},
                                    {WM_VIEW_SESSIONCLOSE, 0, 5, Expect::Posted}}));
    // Leaving drops the hover and the mark's hover.
    h.Move(100, 25);
    list->OnMouseLeave(h.host.hwnd(), WM_MOUSELEAVE, 0, 0);
    kvtest::DibCanvas after(300, 250, 0xFFFFFFFF);
    // With the hover dropped and no selection, no mark is drawn and the pixel stays white.
    list->SetCurSel(-1);
    list->Draw(after.hdc());
    EXPECT_EQ(0xFFFFFFu, after.Rgb(198, 23));
}

TEST_F(SpecialListTest, StatusChangesUpToTheFirstThatHasIt)
{
    // A 16 x 8 strip of two 8 x 8 cells: status 1 shows cell 0, status 0 shows cell 1.
    list->SetListStatusImage(Coords(L"status.png", 16, 8).c_str());
    list->AddListItem(3, L"three", 0, false);
    list->ChangeItemStatus(3, 1);
    kvtest::DibCanvas canvas(300, 250, 0xFFFFFFFF);
    list->Draw(canvas.hdc());
    // Cell [0] (status bit 0 set) 10 pixels into the row, centred in it.
    const int x = 10 + 10 + 2, y = 10 + 1 + (32 - 8) / 2 + 2;
    EXPECT_EQ(viewtest::Coord(2, 2), canvas.Rgb(x, y));
    list->ChangeItemStatus(3, 0);
    list->Draw(canvas.hdc());
    EXPECT_EQ(viewtest::Coord(8 + 2, 2), canvas.Rgb(x, y));
    // Conversations with the id change up to the first that already has the status: the
    // later one keeps its own.
    list->AddListItem(4, L"four", 0, false);
    // Rows are now "four again" (status 1), 3, and the first id 4 row (status 0); the first check
    // reads row 0 and the second, 34 x 2 lower, reads row 2.
    list->PushItemFront(4, L"four again", 1);
    // Going from the front, the first row of id 4 already has status 1, so the change stops there
    // and row 2 keeps status 0.
    list->ChangeItemStatus(4, 1);
    list->Draw(canvas.hdc());
    EXPECT_EQ(viewtest::Coord(2, 2), canvas.Rgb(x, y));
    EXPECT_EQ(viewtest::Coord(8 + 2, 2), canvas.Rgb(x, y + 34 * 2));
}

// The screenshot: a skinned window with four list boxes of different looks and the
// conversation list.
TEST(ListsScreenshot, Lists)
{
    // A visible overlapped window that CSWindow skins, holding four CTListBox looks and a
    // CTSpecialListBox.
    kvtest::RecordingWindow host(kvtest::RecordingWindow::DefaultFilter,
                                 WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{80, 80, 760, 460});
    CSWindow skin;
    skin.SubclassWindow(host.hwnd());
    skin.disableCloseAnimate(true);
    const std::wstring dir = kvtest::ProgramDir() + L"skin\\main2\\";
    skin.GetCaptionBar()->SetImage((dir + L"caption.png").c_str());
    skin.GetCaptionBar()->SetText(L"列表 Lists");
    skin.SetBackColor(RGB(0xF5, 0xF5, 0xF5));
    CTContainer* root = skin.GetContainer();
    const std::wstring avatar = dir + L"contacts\\avatar.png";
    const std::wstring close = dir + L"contacts\\close.png";

    // Every CTListBox is 160 x 200 at y 40 with a grey border and a white fill; only x, look and
    // id differ.
    auto make = [&](DWORD look, int x, WORD id) {
        auto* list = new CTListBox;
        list->Create(root, VSTYLE_DEFAULT | look, 0, x, 40, 160, 200, id);
        list->SetBorderColor(0xDCDCDC);
        list->SetBackgroundColor(0xFFFFFF);
        return list;
    };
    CTListBox* image = make(LBSTYLE_IMAGE, 6, 1);
    image->SetItemHeight(30);
    image->SetStateImage((dir + L"contacts\\presence.png").c_str());
    image->SetLineColor(1);
    // One presence value per row, added with ModifyState like the presence cases above.
    const DWORD presence[] = {0x0400, 0x0800, 0x0100, 0x1000, 0x2000, 0x4000};
    const wchar_t* names[] = {L"张伟", L"李娜", L"王芳", L"陈强", L"赵敏", L"孙磊"};
    for (int i = 0; i < 6; ++i) {
        CTLBItem* row = image->AddItem(names[i], avatar.c_str(), i);
        row->SetTextLeft(true);
        row->ModifyState(0, presence[i], 0);
    }
    image->SetCurSel(1);
    image->GetItem(1)->SetBackgroundColor(0xD08A3C);

    CTListBox* avatars = make(LBSTYLE_AVATAR, 172, 2);
    avatars->SetItemHeight(36);
    avatars->SetHeaderBorder((dir + L"contacts\\avatar_frame.png").c_str());
    avatars->SetCloseImage(close.c_str());
    for (const wchar_t* n : {L"客服小美", L"售后服务组 After-sales service", L"老客户 王先生"})
        avatars->AddItem(n, avatar.c_str(), 0);
    avatars->SetCurSel(0);

    CTListBox* tiles = make(LBSTYLE_TILE, 338, 3);
    tiles->SetImage((dir + L"contacts\\tile.png").c_str());
    tiles->SetMouseOverImage((dir + L"contacts\\tile_hover.png").c_str());
    for (const wchar_t* n : {L"全部 [12/40]", L"在线客服 [3/10]", L"离线", L"黑名单"})
        tiles->AddString(n);
    tiles->SetCurSel(0);
    tiles->GetItem(2)->ModifyState(0, VSTATE_HOVER, 0);

    CTListBox* plain = make(LBSTYLE_CLOSE, 338, 4);
    // Moved below the tile list, which shares its x of 338.
    plain->SetRect(338, 250, 498, 340);
    plain->SetCloseImage(close.c_str());
    for (const wchar_t* n : {L"最近联系人", L"群组消息", L"系统通知"})
        plain->AddString(n);
    plain->SetCurSel(1);

    auto* sessions = new CTSpecialListBox;
    sessions->Create(root, VSTYLE_DEFAULT, 0, 504, 40, 164, 300, 5);
    sessions->SetBorderColor(0xDCDCDC);
    sessions->SetBackgroundColor(0xFAFAFA);
    sessions->SetColorHover(RGB(0xEE, 0xF3, 0xFA));
    sessions->SetColorSelected(RGB(0xDD, 0xE8, 0xF6));
    sessions->SetListStatusImage((dir + L"contacts\\session.png").c_str());
    sessions->SetMsgNumbImage((dir + L"contacts\\unread.png").c_str());
    sessions->SetCloseImage(close.c_str());
    sessions->AddListItem(1, L"张伟", 1, false);
    sessions->AddListItem(2, L"李娜", 1, false);
    sessions->AddListItem(3, L"访客 8812", 0, false);
    sessions->AddListItem(4, L"王芳", 1, false);
    for (int i = 0; i < 3; ++i)
        sessions->InCreaseMsgNumber(2);
    sessions->InCreaseMsgNumber(3);
    sessions->SetCurSel(0);

    RECT client;
    GetClientRect(host.hwnd(), &client);
    kvtest::DibCanvas canvas(client.right, client.bottom, 0xFF000000);
    HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                             DEFAULT_PITCH, L"微软雅黑");
    // Each list is given the same font, which stays alive until the lists are removed.
    for (CTView* v : std::initializer_list<CTView*>{image, avatars, tiles, plain, sessions})
        v->SetFont(font);
    // The skin draws the whole window, lists included, into the canvas, which is then saved next
    // to the program.
    ASSERT_EQ(1, skin.Draw(canvas.hdc(), false));
    EXPECT_TRUE(canvas.Save((kvtest::ProgramDir() + L"lists.png").c_str()));
    // The selected avatar row and conversation are filled with their colours.
    EXPECT_EQ(viewtest::Rgb(0xF5DDAF), canvas.Rgb(172 + 100, 40 + 3));
    // The selected conversation shows the colour given to SetColorSelected, DD E8 F6.
    EXPECT_EQ(0xDDE8F6u, canvas.Rgb(504 + 120, 40 + 5));
    // The lists are removed before the font they were given is deleted, and pending messages are
    // pumped before the host window goes.
    root->RemoveAllChildItem();
    DeleteObject(font);
    host.Pump();
}

} // namespace
