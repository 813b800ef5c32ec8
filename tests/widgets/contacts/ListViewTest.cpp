#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../framework/ViewHost.h"
#include "ListViewCtrl.h"
#include "RectAssert.h"

using kvtest::SameRect;

namespace {

// What the list sent, copied while its record was valid.
struct ListNote {
    UINT msg;
    WPARAM wParam;
    UINT code;
    int item, subItem;
    POINT point;
    LPARAM param;
};

// A list at (0, 20, 300, 220) with columns 100 and 80 wide; its header is 28 high, rows 30.
class ListViewTest : public ::testing::Test {
protected:
    ListViewTest()
    {
        list = new CTListViewCtrl;
        list->Create(&view.root, VSTYLE_DEFAULT | TLVS_HEADERINCLIENT | TLVS_HOVERTRACK, 0, 0, 20,
                     300, 200, 9);
        list->GetHeaderCtrl()->InsertColumn(L"名称", 0, 100, TLVCF_TEXT);
        list->GetHeaderCtrl()->InsertColumn(L"状态", 0, 80, TLVCF_TEXT);
        view.host.onMessage = [this](UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
            if (msg != WM_NOTIFY && msg != WM_VIEW_LISTHOVER && msg != WM_VIEW_LISTLEAVE)
                return LRESULT{0};
            ListNote note = {msg, wParam, 0, -1, -1, {0, 0}, 0};
            if (lParam) {
                const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lParam);
                EXPECT_EQ(nullptr, nm->hdr.hwndFrom);
                EXPECT_EQ(9u, nm->hdr.idFrom);
                EXPECT_EQ(0u, nm->uNewState | nm->uOldState | nm->uChanged);
                note.code = nm->hdr.code;
                note.item = nm->iItem;
                note.subItem = nm->iSubItem;
                note.point = nm->ptAction;
                note.param = nm->lParam;
            }
            notes.push_back(note);
            handled = true;
            return LRESULT{0};
        };
    }
    int AddRow(const wchar_t* text, DWORD param = 0)
    {
        _TLVITEM cell = {};
        cell.mask = TLVIF_TEXT | TLVIF_PARAM;
        cell.iItem = list->GetItemCount();
        cell.pszText = const_cast<wchar_t*>(text);
        cell.lParam = param;
        return list->InsertItem(&cell);
    }
    void ThreeRows()
    {
        AddRow(L"甲", 100);
        AddRow(L"乙", 101);
        AddRow(L"丙", 102);
    }
    HWND host() { return view.host.hwnd(); }
    // Whether anything of the host window waits to be painted (and forgets it).
    bool Invalidated()
    {
        RECT r;
        const bool any = GetUpdateRect(host(), &r, FALSE) != 0;
        ValidateRect(host(), nullptr);
        return any;
    }

    viewtest::ViewHost view;
    CTListViewCtrl* list = nullptr;
    std::vector<ListNote> notes;
};

TEST_F(ListViewTest, ContentSizeAndGeometry)
{
    ThreeRows();
    SIZE size = {0, 0};
    list->GetViewSize(size);
    EXPECT_EQ(180, size.cx);
    EXPECT_EQ(90, size.cy);
    EXPECT_EQ(180, list->GetHeaderCtrl()->GetAllColumnWidth());
    EXPECT_EQ(0, list->GetHeaderCtrl()->GetColumnWidth(2));
    EXPECT_EQ(0, list->GetHeaderCtrl()->GetColumnWidth(-1));
    EXPECT_TRUE(SameRect(RECT{0, 20, 300, 48}, *list->GetHeaderCtrl()->GetRect()));
    RECT client;
    list->GetClientRect(&client);
    EXPECT_TRUE(SameRect(RECT{0, 20, 300, 220}, client));
    list->ModifyStyle(TLVS_HEADERINCLIENT, 0);
    list->GetClientRect(&client);
    EXPECT_TRUE(SameRect(RECT{0, 48, 300, 220}, client));
    EXPECT_EQ(list->GetScrollBar(1), list->GetScrollBar(0));
    EXPECT_NE(list->GetScrollBar(512), list->GetScrollBar(1));
    // Moving the list moves its header.
    list->SetRect(10, 30, 310, 230);
    EXPECT_TRUE(SameRect(RECT{10, 30, 310, 58}, *list->GetHeaderCtrl()->GetRect()));
    list->GetHeaderCtrl()->SetHeight(40);
    EXPECT_TRUE(SameRect(RECT{10, 30, 310, 70}, *list->GetHeaderCtrl()->GetRect()));
}

TEST_F(ListViewTest, PressSelectsTheRowAndReportsTheColumn)
{
    ThreeRows();
    // Row 1 lies at 20 + 28 + 30 = 78 .. 108; x 150 lies in the second column.
    EXPECT_EQ(1, view.Down(150, 90));
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ(static_cast<UINT>(WM_NOTIFY), notes[0].msg);
    EXPECT_EQ(9u, notes[0].wParam);
    EXPECT_EQ(static_cast<UINT>(NM_CLICK), notes[0].code);
    EXPECT_EQ(1, notes[0].item);
    EXPECT_EQ(1, notes[0].subItem);
    EXPECT_EQ(150, notes[0].point.x);
    EXPECT_EQ(90, notes[0].point.y);
    EXPECT_EQ(101, notes[0].param);
    EXPECT_EQ(1, list->IsItemSel(1));
    EXPECT_EQ(1, list->GetItem(1)->iSubItem);
    EXPECT_EQ(list->GetItem(1), list->GetCurSelItem());

    // The same row again: selected again and reported again. Past the columns: column 0.
    EXPECT_EQ(1, view.Down(250, 90));
    ASSERT_EQ(2u, notes.size());
    EXPECT_EQ(0, notes[1].subItem);

    // Below the last row: the selection is dropped and nothing is sent.
    EXPECT_EQ(1, view.Down(50, 200));
    EXPECT_EQ(2u, notes.size());
    EXPECT_EQ(nullptr, list->GetCurSelItem());
    EXPECT_EQ(0, list->IsItemSel(1));
    // The bottom-right corner and points outside take nothing.
    EXPECT_EQ(0, list->HandleMsg(host(), WM_LBUTTONDOWN, 0, MAKELPARAM(295, 215)));
    EXPECT_EQ(0, list->HandleMsg(host(), WM_LBUTTONDOWN, 0, MAKELPARAM(305, 100)));
}

TEST_F(ListViewTest, ClickedColumnFollowsTheListsPlace)
{
    list->SetRect(40, 20, 340, 220);
    ThreeRows();
    // 40 + 100 = 140: x 145 is in the second column of a list placed at x 40.
    view.Down(145, 60);
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ(0, notes[0].item);
    EXPECT_EQ(1, notes[0].subItem);
    view.Down(135, 60);
    ASSERT_EQ(2u, notes.size());
    EXPECT_EQ(0, notes[1].subItem);
}

TEST_F(ListViewTest, DoubleClickSelectsAndReportsColumnZero)
{
    ThreeRows();
    list->SetSel(0);
    EXPECT_EQ(1, view.Route(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(150, 120)));
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ(static_cast<UINT>(NM_DBLCLK), notes[0].code);
    EXPECT_EQ(2, notes[0].item);
    EXPECT_EQ(0, notes[0].subItem);
    EXPECT_EQ(102, notes[0].param);
    EXPECT_EQ(0, list->IsItemSel(0));
    EXPECT_EQ(1, list->IsItemSel(2));
}

TEST_F(ListViewTest, HoverTrackingReportsEveryMoveAndTheLeave)
{
    ThreeRows();
    EXPECT_EQ(1, view.Move(50, 60));
    EXPECT_EQ(1, view.Move(60, 62));
    EXPECT_EQ(1, view.Move(60, 100));
    EXPECT_EQ(1, view.Move(60, 200)); // below the rows: no report
    ASSERT_EQ(3u, notes.size());
    const int rows[3] = {0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(static_cast<UINT>(WM_VIEW_LISTHOVER), notes[static_cast<size_t>(i)].msg);
        EXPECT_EQ(0u, notes[static_cast<size_t>(i)].code);
        EXPECT_EQ(rows[i], notes[static_cast<size_t>(i)].item);
    }
    EXPECT_EQ(0u, list->GetItem(1)->state & TLVIS_HOVER);
    view.Move(60, 100);
    EXPECT_EQ(static_cast<UINT>(TLVIS_HOVER), list->GetItem(1)->state & TLVIS_HOVER);
    notes.clear();
    list->HandleMsg(host(), WM_MOUSELEAVE, 0, 0);
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ(static_cast<UINT>(WM_VIEW_LISTLEAVE), notes[0].msg);
    EXPECT_EQ(9u, notes[0].wParam);
    EXPECT_EQ(0u, list->GetItem(1)->state & TLVIS_HOVER);

    // Without hover tracking the list takes moves but reports nothing.
    list->ModifyStyle(TLVS_HOVERTRACK, 0);
    notes.clear();
    EXPECT_EQ(1, list->HandleMsg(host(), WM_MOUSEMOVE, 0, MAKELPARAM(60, 100)));
    list->HandleMsg(host(), WM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(notes.empty());
}

TEST_F(ListViewTest, DraggingAColumnEdgeResizesWithCapture)
{
    ThreeRows();
    CTHeaderCtrl* header = list->GetHeaderCtrl();
    // Right edge of column 0 lies at x 100: 96..99 is its resize zone.
    EXPECT_EQ(1, view.Down(98, 30));
    EXPECT_EQ(static_cast<DWORD>(VSTATE_CAPTURE | 1), list->GetState() & (VSTATE_CAPTURE | 1));
    EXPECT_EQ(host(), GetCapture());
    EXPECT_TRUE(notes.empty());
    // The container gives a dragging view every move, wherever the pointer is.
    EXPECT_EQ(1, view.Move(150, 300));
    EXPECT_EQ(150, header->GetColumnWidth(0));
    SIZE size = {0, 0};
    list->GetViewSize(size);
    EXPECT_EQ(230, size.cx);
    EXPECT_EQ(1, view.Move(-50, 30)); // 50 pixels left of the column's left edge
    EXPECT_EQ(20, header->GetColumnWidth(0));
    view.Up(-50, 30);
    EXPECT_EQ(0u, list->GetState() & (VSTATE_CAPTURE | 1));
    EXPECT_EQ(nullptr, GetCapture());
    view.Move(160, 60);
    EXPECT_EQ(20, header->GetColumnWidth(0));

    // The left edge zone of the second column (x 20..23 now) resizes the first one.
    EXPECT_EQ(1, view.Down(21, 30));
    view.Move(70, 30);
    EXPECT_EQ(70, header->GetColumnWidth(0));
    view.Up(70, 30);
    // A press inside a title presses the column; the release lets it go.
    EXPECT_EQ(1, view.Down(120, 30));
    EXPECT_EQ(nullptr, GetCapture());
    view.Up(120, 30);
    EXPECT_EQ(70, header->GetColumnWidth(0));
    // Presses on the header never reach the rows: no click was reported.
    for (const ListNote& note : notes)
        EXPECT_EQ(static_cast<UINT>(WM_VIEW_LISTHOVER), note.msg);
}

TEST_F(ListViewTest, SelectionCalls)
{
    ShowWindow(host(), SW_SHOWNOACTIVATE);
    ThreeRows();
    EXPECT_EQ(-1, list->SetSel(3));
    EXPECT_EQ(-1, list->SetSel(-1));
    Invalidated();
    EXPECT_EQ(1, list->SetSel(1));
    EXPECT_TRUE(Invalidated());
    EXPECT_EQ(1, list->SetSel(1)); // already selected: no repaint
    EXPECT_FALSE(Invalidated());
    EXPECT_EQ(2, list->SetSel(2));
    EXPECT_EQ(0, list->IsItemSel(1));
    EXPECT_EQ(0, list->IsItemSel(7));
    EXPECT_EQ(0, list->SetItemData(0, 55));
    EXPECT_EQ(55u, list->GetItemData(0));
    EXPECT_EQ(-1, list->SetItemData(3, 55));
    EXPECT_EQ(0u, list->GetItemData(3));
    EXPECT_EQ(nullptr, list->GetItem(3));
    list->SetItemHeight(40);
    EXPECT_EQ(40, list->GetItemHeight());
}

TEST_F(ListViewTest, RemovingRowsRenumbersTheOnesAfter)
{
    ThreeRows();
    EXPECT_EQ(-1, list->RemoveItem(3));
    EXPECT_EQ(0, list->RemoveItem(0));
    ASSERT_EQ(2, list->GetItemCount());
    EXPECT_EQ(0, list->GetItem(0)->iItem);
    EXPECT_EQ(1, list->GetItem(1)->iItem);
    EXPECT_STREQ(L"乙", list->GetItem(0)->pszText);
    list->RemoveAllItem(1);
    EXPECT_EQ(0, list->GetItemCount());
}

// Who owns what: the list keeps copies of what it copied or loaded, never the caller's
// pointers; each row keeps the cell count it was made with.
TEST_F(ListViewTest, CellOwnership)
{
    const std::wstring png = viewtest::Picture(L"list_cells", L"cell.png");
    kvtest::WritePng(png, 16, 16, [](int, int) { return kvtest::Rgba{0, 0, 0xFF, 255}; });
    wchar_t text[] = L"原文";
    CxImage callers;
    _TLVITEM cell = {};
    cell.mask = TLVIF_TEXT | TLVIF_IMAGE;
    cell.pszText = text;
    cell.pImage = &callers;
    lstrcpynW(cell.szImagePath, png.c_str(), MAX_PATH);
    ASSERT_EQ(0, list->InsertItem(&cell));
    _TLVITEM* row = list->GetItem(0);
    EXPECT_NE(text, row->pszText);
    text[0] = L'X';
    EXPECT_STREQ(L"原文", row->pszText);
    ASSERT_NE(nullptr, row->pImage);
    EXPECT_NE(&callers, row->pImage);
    EXPECT_TRUE(row->pImage->IsValid());

    // Without the mask bits the caller's pointers are not kept at all.
    cell.mask = 0;
    cell.iSubItem = 1;
    ASSERT_EQ(0, list->SetItem(&cell));
    EXPECT_EQ(nullptr, row[1].pszText);
    EXPECT_EQ(nullptr, row[1].pImage);
    // SetItem replaces (and frees) what the cell held.
    cell.mask = TLVIF_TEXT;
    cell.iSubItem = 0;
    cell.pszText = const_cast<wchar_t*>(L"新");
    ASSERT_EQ(0, list->SetItem(&cell));
    EXPECT_STREQ(L"新", row->pszText);
    EXPECT_EQ(nullptr, row->pImage);

    // Indexes are checked against the rows and the row's own cell count.
    cell.iItem = 1;
    EXPECT_EQ(-1, list->SetItem(&cell));
    cell.iItem = 0;
    cell.iSubItem = 2;
    EXPECT_EQ(-1, list->SetItem(&cell));
    cell.iSubItem = -1;
    EXPECT_EQ(-1, list->SetItem(&cell));
    EXPECT_EQ(-1, list->SetItem(nullptr));
    EXPECT_EQ(-1, list->InsertItem(nullptr));
    list->GetHeaderCtrl()->InsertColumn(L"第三", 0, 50, TLVCF_TEXT);
    cell.iSubItem = 2;
    EXPECT_EQ(-1, list->SetItem(&cell)); // row 0 was made with two cells
    AddRow(L"后");
    cell.iItem = 1;
    EXPECT_EQ(0, list->SetItem(&cell));

    // A path longer than the field is cut with its terminator kept.
    std::wstring longPath(300, L'a');
    _TLVITEM longCell = {};
    longCell.mask = TLVIF_IMAGE;
    lstrcpynW(longCell.szImagePath, longPath.c_str(), MAX_PATH);
    longCell.iSubItem = 1;
    EXPECT_EQ(0, list->SetItem(&longCell));
    EXPECT_EQ(MAX_PATH - 1u, wcslen(list->GetItem(0)[1].szImagePath));
    EXPECT_EQ(nullptr, list->GetItem(0)[1].pImage);

    // Removing rows frees every cell; the caller's picture is untouched.
    EXPECT_EQ(0, list->RemoveItem(0));
    list->RemoveAllItem(0);
    EXPECT_FALSE(callers.IsValid());
}

TEST_F(ListViewTest, ARowWithoutColumnsStillHasItsFirstCell)
{
    list->GetHeaderCtrl()->Clear();
    EXPECT_EQ(0, list->GetHeaderCtrl()->GetColumnCount());
    EXPECT_EQ(0, AddRow(L"独行", 7));
    EXPECT_STREQ(L"独行", list->GetItem(0)->pszText);
    EXPECT_EQ(7u, list->GetItemData(0));
    EXPECT_EQ(0, list->SetSel(0));
    kvtest::DibCanvas canvas(320, 240, 0xFFFFFFFF);
    list->Draw(canvas.hdc());
}

TEST_F(ListViewTest, HeaderWithoutPictureDrawsNothing)
{
    list->ModifyStyle(VSTYLE_BACKCOLOR | VSTYLE_BORDER, 0);
    kvtest::DibCanvas canvas(320, 240, 0xFFFFFFFF);
    list->GetHeaderCtrl()->SetTextColor(0x0000FF);
    list->GetHeaderCtrl()->Draw(canvas.hdc());
    EXPECT_EQ(0, canvas.CountOther(0, 0, 320, 240, 0xFFFFFF));
    EXPECT_EQ(-1, list->GetHeaderCtrl()->InsertColumn(nullptr));
}

// Rows: selected, hovered and odd backgrounds; cell pictures and text alignment.
TEST_F(ListViewTest, RowsDrawTheirStateAndCells)
{
    HFONT font = viewtest::SharpFont(14);
    list->SetFont(font);
    list->ModifyStyle(VSTYLE_BORDER, TLVS_ODDROWS);
    const std::wstring header = viewtest::Picture(L"list_cells", L"header.png");
    kvtest::WritePng(header, 6, 28, [](int x, int) {
        return x < 2 ? kvtest::Rgba{0xEE, 0xEE, 0xEE, 255} : kvtest::Rgba{0x99, 0x99, 0x99, 255};
    });
    ASSERT_EQ(0, list->GetHeaderCtrl()->SetImage(header.c_str()));
    const std::wstring png = viewtest::Picture(L"list_cells", L"blue.png");
    kvtest::WritePng(png, 16, 16, [](int, int) { return kvtest::Rgba{0, 0, 0xFF, 255}; });
    for (int r = 0; r < 4; ++r) {
        _TLVITEM cell = {};
        cell.mask = TLVIF_TEXT | (r == 0 ? TLVIF_IMAGE : 0) | (r == 2 ? TLVIF_RIGHT : 0);
        cell.iItem = r;
        cell.pszText = const_cast<wchar_t*>(L"WW");
        cell.crText = 0x0000C0;
        lstrcpynW(cell.szImagePath, png.c_str(), MAX_PATH);
        list->InsertItem(&cell);
    }
    list->SetSel(1);
    list->GetItem(3)->mask |= TLVIF_STATE;
    list->GetItem(3)->state |= TLVIS_HOVER;
    kvtest::DibCanvas canvas(320, 240, 0xFF000000);
    list->Draw(canvas.hdc());
    // Bands: row 0 at 48..78, row 1 selected, row 2 plain, row 3 hovered (over odd).
    EXPECT_EQ(0xFFFFFFu, canvas.Rgb(250, 50));
    EXPECT_EQ(viewtest::Rgb(0xE8EEFD), canvas.Rgb(250, 80));
    EXPECT_EQ(0xFFFFFFu, canvas.Rgb(250, 110));
    EXPECT_EQ(viewtest::Rgb(0xF3F3F3), canvas.Rgb(250, 140));
    // Row 0's picture: 16 x 18 at (10, 48 + (30 - 16) / 2); its text starts after the row
    // height: 0 + 30 + 8.
    const RECT picture = viewtest::FindColour(canvas, 0x0000FF, 0, 48, 320, 78);
    EXPECT_TRUE(SameRect(RECT{10, 55, 26, 73}, picture));
    const RECT text0 = viewtest::FindColour(canvas, 0xC00000, 0, 48, 320, 78);
    EXPECT_GE(text0.left, 38);
    EXPECT_LT(text0.left, 42);
    // Row 1's text is left-aligned at 8; row 2's right-aligned against 100 - 8.
    const RECT text1 = viewtest::FindColour(canvas, 0xC00000, 0, 78, 320, 108);
    EXPECT_GE(text1.left, 8);
    EXPECT_LT(text1.left, 12);
    const RECT text2 = viewtest::FindColour(canvas, 0xC00000, 0, 108, 320, 138);
    EXPECT_LE(text2.right, 92);
    EXPECT_GT(text2.right, 86);
    // The header's background slice from (2, 22) and a separator at each column's right edge.
    EXPECT_EQ(0xEEEEEEu, canvas.Rgb(50, 30));
    EXPECT_EQ(0x999999u, canvas.Rgb(100, 30));
    EXPECT_EQ(0x999999u, canvas.Rgb(181, 30));
    list->SetFont(nullptr);
    DeleteObject(font);
}

} // namespace
