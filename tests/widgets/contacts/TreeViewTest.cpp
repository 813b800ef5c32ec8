#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../framework/ViewHost.h"
#include "ListViewCtrl.h"
#include "RectAssert.h"
#include "SkinnedHost.h"
#include "TreeViewCtrl.h"

using kvtest::SameRect;

namespace {

// What a WM_NOTIFY from the tree carried, copied while the record was valid.
struct TreeNote {
    UINT code;
    UINT_PTR id;
    WPARAM wParam;
    CTTreeViewItem* oldItem;
    CTTreeViewItem* newItem;
    POINT point;
};

// The tree at (10, 10, 210, 230) in a host; items are 22 pixels high.
class TreeViewTest : public ::testing::Test {
protected:
    TreeViewTest()
    {
        tree = new CTTreeViewCtrl;
        tree->Create(&view.root, VSTYLE_DEFAULT, 0, 10, 10, 200, 220, 7);
        view.host.onMessage = [this](UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
            if (msg != WM_NOTIFY)
                return LRESULT{0};
            const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
            TreeNote note = {hdr->code, hdr->idFrom, wParam, nullptr, nullptr, {0, 0}};
            EXPECT_EQ(nullptr, hdr->hwndFrom);
            if (hdr->code == NM_VIEW_TREECLICK || hdr->code == NM_VIEW_TREEDBLCLK) {
                const auto* nm = reinterpret_cast<const NMVIEWTREE*>(lParam);
                note.oldItem = nm->pOldItem;
                note.newItem = nm->pNewItem;
                note.point = nm->ptAction;
            }
            notes.push_back(note);
            handled = true;
            return LRESULT{0};
        };
    }

    // Three top items; the second has two children.
    void Fill()
    {
        CTTreeViewItem* root = tree->GetRootItem();
        a = root->InsertItem(L"好友", nullptr, nullptr);
        b = root->InsertItem(L"同事", nullptr, nullptr);
        c = root->InsertItem(L"客户", nullptr, nullptr);
        b1 = b->InsertItem(L"张三", nullptr, nullptr);
        b2 = b->InsertItem(L"李四", nullptr, nullptr);
        root->ModifyState(0, TVISTATE_EXPANDED, 0);
        tree->Relayout();
    }
    RECT Rect(CTTreeViewItem* item) { return *item->GetRect(); }
    LRESULT DoubleClick(int x, int y)
    {
        return view.Route(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
    }
    LRESULT Key(WPARAM key) { return view.Route(WM_KEYDOWN, key, 0); }
    static bool Has(CTTreeViewItem* item, DWORD bits) { return (item->GetState() & bits) == bits; }

    viewtest::ViewHost view;
    CTTreeViewCtrl* tree = nullptr;
    CTTreeViewItem *a = nullptr, *b = nullptr, *c = nullptr, *b1 = nullptr, *b2 = nullptr;
    std::vector<TreeNote> notes;
};

TEST_F(TreeViewTest, ItemsTakeNoPlaceUntilTheRootIsExpanded)
{
    CTTreeViewItem* root = tree->GetRootItem();
    CTTreeViewItem* first = root->InsertItem(L"one", nullptr, nullptr);
    CTTreeViewItem* second = root->InsertItem(L"two", nullptr, nullptr);
    EXPECT_EQ(1, first->GetLevel());
    EXPECT_EQ(0, first->GetIndex());
    EXPECT_EQ(1, second->GetIndex());
    EXPECT_EQ(root, second->GetParentItem());
    EXPECT_TRUE(SameRect(RECT{0, 0, 0, 0}, Rect(first)));
    EXPECT_EQ(1, view.Down(50, 20));
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(nullptr, tree->GetSelectedItem());

    // Selecting any item expands every ancestor, the root included, and lays out.
    tree->SetSelectedItem(second);
    EXPECT_TRUE(Has(root, TVISTATE_EXPANDED));
    EXPECT_TRUE(Has(second, TVISTATE_SELECTED));
    EXPECT_TRUE(SameRect(RECT{10, 10, 210, 32}, Rect(first)));
    EXPECT_TRUE(SameRect(RECT{10, 32, 210, 54}, Rect(second)));
    EXPECT_EQ(-1, tree->SetItemHeight(30));

    // NULL drops the bit but keeps the item as the selection.
    tree->SetSelectedItem(nullptr);
    EXPECT_FALSE(Has(second, TVISTATE_SELECTED));
    EXPECT_EQ(second, tree->GetSelectedItem());
}

TEST_F(TreeViewTest, ExpandedItemsLayTheirChildrenOutBelowThem)
{
    Fill();
    EXPECT_TRUE(SameRect(RECT{10, 54, 210, 76}, Rect(c)));
    b->ModifyState(0, TVISTATE_EXPANDED, 0);
    tree->Relayout();
    EXPECT_EQ(2, b1->GetLevel());
    EXPECT_TRUE(SameRect(RECT{10, 54, 210, 76}, Rect(b1)));
    EXPECT_TRUE(SameRect(RECT{10, 76, 210, 98}, Rect(b2)));
    EXPECT_TRUE(SameRect(RECT{10, 98, 210, 120}, Rect(c)));
    EXPECT_EQ(b2, b->GetChildItem(1));
    EXPECT_EQ(nullptr, b->GetChildItem(2));
    EXPECT_EQ(nullptr, b->GetChildItem(-1));
    EXPECT_EQ(0, b->IsLeaf());
    EXPECT_EQ(1, b1->IsLeaf());

    // Content size: every laid-out item adds its height; the width is the widest
    // level * 16 + height + text.
    SIZE size = {0, 0};
    tree->GetViewSize(size);
    EXPECT_EQ(5 * 22, size.cy);
    EXPECT_GT(size.cx, 2 * 16 + 22);
}

TEST_F(TreeViewTest, GlyphColumnTogglesWithoutNotifying)
{
    Fill();
    // Press on b's glyph column (10..26): expands, nothing sent, selection unchanged.
    EXPECT_EQ(1, view.Down(15, 40));
    EXPECT_TRUE(Has(b, TVISTATE_EXPANDED));
    EXPECT_EQ(nullptr, tree->GetSelectedItem());
    EXPECT_TRUE(notes.empty());
    // Select a child through its text, then collapse the parent: the selection goes.
    EXPECT_EQ(1, view.Down(100, 60));
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ(b1, tree->GetSelectedItem());
    EXPECT_EQ(1, view.Down(15, 40));
    EXPECT_FALSE(Has(b, TVISTATE_EXPANDED));
    EXPECT_EQ(nullptr, tree->GetSelectedItem());
    EXPECT_FALSE(Has(b1, TVISTATE_SELECTED));
    EXPECT_EQ(1u, notes.size());
    // The children of the collapsed item keep their old rectangles but are never hit: the
    // press at b1's old place lands on c.
    EXPECT_EQ(1, view.Down(100, 60));
    EXPECT_EQ(c, tree->GetSelectedItem());
}

TEST_F(TreeViewTest, PressOnTextSelectsAndNotifies)
{
    Fill();
    EXPECT_EQ(1, view.Down(100, 20));
    EXPECT_EQ(1, view.Down(150, 42));
    EXPECT_EQ(1, view.Down(150, 42)); // already selected: old = new
    ASSERT_EQ(3u, notes.size());
    const struct {
        CTTreeViewItem *oldItem, *newItem;
        POINT point;
    } expected[] = {{nullptr, a, {100, 20}}, {a, b, {150, 42}}, {b, b, {150, 42}}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(static_cast<UINT>(NM_VIEW_TREECLICK), notes[i].code) << i;
        EXPECT_EQ(7u, notes[i].id);
        EXPECT_EQ(7u, notes[i].wParam);
        EXPECT_EQ(expected[i].oldItem, notes[i].oldItem) << i;
        EXPECT_EQ(expected[i].newItem, notes[i].newItem) << i;
        EXPECT_EQ(expected[i].point.x, notes[i].point.x);
        EXPECT_EQ(expected[i].point.y, notes[i].point.y);
    }
    EXPECT_FALSE(Has(a, TVISTATE_SELECTED));
    EXPECT_TRUE(Has(b, TVISTATE_SELECTED));

    // A child's text starts one level further right: a press left of its glyph column does
    // nothing, the walk finds no other item and nothing is sent.
    b->ModifyState(0, TVISTATE_EXPANDED, 0);
    tree->Relayout();
    notes.clear();
    EXPECT_EQ(1, view.Down(12, 60));
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(b, tree->GetSelectedItem());

    // The bottom-right 10 x 10 corner takes nothing; below the items nothing is hit.
    EXPECT_EQ(0, tree->HandleMsg(view.host.hwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(205, 225)));
    EXPECT_EQ(1, view.Down(100, 200));
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(0, tree->HandleMsg(view.host.hwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(250, 20)));
}

TEST_F(TreeViewTest, DoubleClickExpandsAndSelectsButNeverCollapses)
{
    Fill();
    EXPECT_EQ(1, DoubleClick(100, 42));
    EXPECT_TRUE(Has(b, TVISTATE_EXPANDED | TVISTATE_SELECTED));
    EXPECT_EQ(1, DoubleClick(100, 42));
    EXPECT_TRUE(Has(b, TVISTATE_EXPANDED));
    ASSERT_EQ(2u, notes.size());
    EXPECT_EQ(static_cast<UINT>(NM_VIEW_TREEDBLCLK), notes[0].code);
    EXPECT_EQ(nullptr, notes[0].oldItem);
    EXPECT_EQ(b, notes[1].oldItem);
    EXPECT_EQ(b, notes[1].newItem);
    // On the glyph column (left of level * 16) a double click does nothing.
    EXPECT_EQ(1, DoubleClick(30, 60));
    EXPECT_EQ(2u, notes.size());
    EXPECT_EQ(0, tree->HandleMsg(view.host.hwnd(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(205, 225)));
}

TEST_F(TreeViewTest, RightButtonReleaseSendsRClick)
{
    Fill();
    EXPECT_EQ(1, view.Route(WM_RBUTTONUP, 0, MAKELPARAM(100, 200)));
    EXPECT_EQ(0, view.Route(WM_RBUTTONUP, 0, MAKELPARAM(300, 200)));
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ(static_cast<UINT>(NM_RCLICK), notes[0].code);
    EXPECT_EQ(7u, notes[0].id);
    EXPECT_EQ(1, tree->HandleMsg(view.host.hwnd(), WM_NCHITTEST, 0, view.Screen(100, 100)));
    EXPECT_EQ(0, tree->HandleMsg(view.host.hwnd(), WM_NCHITTEST, 0, view.Screen(300, 100)));
    tree->Enable(0, 0);
    EXPECT_EQ(0, tree->HandleMsg(view.host.hwnd(), WM_NCHITTEST, 0, view.Screen(100, 100)));
}

// The arrow keys, table-driven: each row starts from a selection and expansion, presses one
// key on the focused tree and checks the selection and b's expansion afterwards.
TEST_F(TreeViewTest, ArrowKeysMoveTheSelection)
{
    Fill();
    struct Case {
        const char* name;
        CTTreeViewItem** start;
        bool bExpanded;
        WPARAM key;
        CTTreeViewItem** selected;
        bool bExpandedAfter;
    } cases[] = {
        {"right expands", &b, false, VK_RIGHT, &b, true},
        {"right on expanded goes to first child", &b, true, VK_RIGHT, &b1, true},
        {"down on expanded goes to first child", &b, true, VK_DOWN, &b1, true},
        {"down on collapsed does nothing", &b, false, VK_DOWN, &b, false},
        {"left collapses", &b, true, VK_LEFT, &b, false},
        {"left on a child goes to the parent", &b2, true, VK_LEFT, &b, true},
        {"left on a top leaf stays", &a, false, VK_LEFT, &a, false},
        {"right on a leaf does nothing", &c, false, VK_RIGHT, &c, false},
        {"other keys do nothing", &b, true, VK_UP, &b, true},
    };
    view.Down(100, 20); // gives the tree the focus in its container
    for (const Case& k : cases) {
        b->ModifyState(TVISTATE_EXPANDED, k.bExpanded ? TVISTATE_EXPANDED : 0, 0);
        tree->SetSelectedItem(*k.start);
        b->ModifyState(TVISTATE_EXPANDED, k.bExpanded ? TVISTATE_EXPANDED : 0, 0);
        EXPECT_EQ(0, Key(k.key)) << k.name;
        EXPECT_EQ(*k.selected, tree->GetSelectedItem()) << k.name;
        EXPECT_TRUE(Has(*k.selected, TVISTATE_SELECTED)) << k.name;
        EXPECT_EQ(k.bExpandedAfter, Has(b, TVISTATE_EXPANDED)) << k.name;
        for (CTTreeViewItem* other : {a, b, c, b1, b2}) {
            if (other != *k.selected) {
                EXPECT_FALSE(Has(other, TVISTATE_SELECTED)) << k.name;
            }
        }
    }
    // Without the focus the tree ignores keys.
    tree->SetSelectedItem(b);
    tree->ModifyState(VSTATE_FOCUS, 0, 0);
    Key(VK_LEFT);
    EXPECT_TRUE(Has(b, TVISTATE_EXPANDED));
}

TEST_F(TreeViewTest, RemovingASubtreeForgetsASelectionInIt)
{
    Fill();
    tree->SetSelectedItem(b2);
    tree->GetRootItem()->RemoveChildItem(b);
    EXPECT_EQ(nullptr, tree->GetSelectedItem());
    EXPECT_EQ(2, tree->GetRootItem()->GetChildItemCount());
    // Indexes are never renumbered.
    EXPECT_EQ(2, c->GetIndex());
    // Removing an item that is not a child changes nothing else.
    tree->SetSelectedItem(c);
    a->RemoveChildItem(c);
    EXPECT_EQ(c, tree->GetSelectedItem());
    tree->RemoveAllItem();
    EXPECT_EQ(nullptr, tree->GetSelectedItem());
    EXPECT_EQ(0, tree->GetRootItem()->GetChildItemCount());
}

TEST_F(TreeViewTest, GlyphsComeFromTheLibraryResources)
{
    const int widths[TVGLYPH_COUNT] = {16, 16, 16, 16, 16, 16, 16, 16, 16};
    for (int i = 0; i < TVGLYPH_COUNT; ++i) {
        ASSERT_NE(nullptr, tree->GetImage(i));
        EXPECT_TRUE(tree->GetImage(i)->IsValid()) << i;
        EXPECT_EQ(widths[i], tree->GetImage(i)->GetWidth());
        EXPECT_EQ(22, tree->GetImage(i)->GetHeight());
    }
    EXPECT_EQ(nullptr, tree->GetImage(9));
}

// Each glyph slot gets a picture of its own colour; the colour drawn in an item's glyph column
// tells which slot was chosen.
class TreeGlyphTest : public TreeViewTest {
protected:
    static kvtest::Rgba SlotColour(int slot)
    {
        return kvtest::Rgba{static_cast<uint8_t>(20 * slot + 10), 0x40, 0x90, 255};
    }
    void PaintSlots()
    {
        for (int slot = 0; slot < TVGLYPH_COUNT; ++slot) {
            const std::wstring path =
                viewtest::Picture(L"tree_glyphs", (std::to_wstring(slot) + L".png").c_str());
            kvtest::WritePng(path, 16, 22, [slot](int, int) { return SlotColour(slot); });
            ASSERT_TRUE(tree->GetImage(slot)->Load(path.c_str(), CXIMAGE_FORMAT_PNG));
        }
    }
    // The slot whose colour lies at the glyph column of the item (its level), -1 for none.
    int SlotAt(CTTreeViewItem* item)
    {
        kvtest::DibCanvas canvas(400, 300, 0xFFFFFFFF);
        tree->Draw(canvas.hdc());
        const RECT r = Rect(item);
        const uint32_t pixel = canvas.Rgb(r.left + (item->GetLevel() - 1) * 16 + 2, r.top + 11);
        for (int slot = 0; slot < TVGLYPH_COUNT; ++slot) {
            const kvtest::Rgba c = SlotColour(slot);
            if (pixel == ((uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b))
                return slot;
        }
        return -1;
    }
};

TEST_F(TreeGlyphTest, GlyphChoiceFollowsPlaceAndState)
{
    PaintSlots();
    Fill();
    CTTreeViewItem* d = tree->GetRootItem()->InsertItem(L"d", nullptr, nullptr);
    EXPECT_EQ(TVGLYPH_TEE, SlotAt(a));    // leaf, not last
    EXPECT_EQ(TVGLYPH_PLUS, SlotAt(b));   // collapsed middle item
    EXPECT_EQ(TVGLYPH_CORNER, SlotAt(d)); // last leaf
    d->InsertItem(L"d1", nullptr, nullptr);
    EXPECT_EQ(TVGLYPH_PLUS_LAST, SlotAt(d)); // collapsed last item
    d->ModifyState(0, TVISTATE_EXPANDED, 0);
    tree->Relayout();
    EXPECT_EQ(TVGLYPH_MINUS_LAST, SlotAt(d));
    b->ModifyState(0, TVISTATE_EXPANDED, 0);
    tree->Relayout();
    EXPECT_EQ(TVGLYPH_MINUS, SlotAt(b));
    EXPECT_EQ(TVGLYPH_TEE, SlotAt(b1));
    EXPECT_EQ(TVGLYPH_CORNER, SlotAt(b2));
    a->InsertItem(L"a1", nullptr, nullptr);
    EXPECT_EQ(TVGLYPH_PLUS_FIRST, SlotAt(a));
    a->ModifyState(0, TVISTATE_EXPANDED, 0);
    tree->Relayout();
    EXPECT_EQ(TVGLYPH_MINUS_FIRST, SlotAt(a));

    // b2's ancestor b has a following sibling: the continuation line sits in column 0.
    kvtest::DibCanvas canvas(400, 300, 0xFFFFFFFF);
    tree->Draw(canvas.hdc());
    const kvtest::Rgba line = SlotColour(TVGLYPH_LINE);
    EXPECT_EQ((uint32_t(line.r) << 16) | (uint32_t(line.g) << 8) | line.b,
              canvas.Rgb(Rect(b2).left + 2, Rect(b2).top + 11));
}

TEST_F(TreeGlyphTest, AfterRemovingAMiddleChildTheLastNoLongerCountsAsLast)
{
    PaintSlots();
    Fill();
    CTTreeViewItem* b3 = b->InsertItem(L"王五", nullptr, nullptr);
    tree->SetSelectedItem(b1);
    EXPECT_EQ(TVGLYPH_CORNER, SlotAt(b3));
    b->RemoveChildItem(b2);
    EXPECT_EQ(2, b3->GetIndex());
    EXPECT_EQ(TVGLYPH_TEE, SlotAt(b3));
}

TEST_F(TreeViewTest, SelectedItemIsHighlightedAndIconsScaleToTheRow)
{
    const std::wstring icon = viewtest::Picture(L"tree_icons", L"big.png");
    const std::wstring selectedIcon = viewtest::Picture(L"tree_icons", L"sel.png");
    kvtest::WritePng(icon, 44, 22, [](int, int) { return kvtest::Rgba{0, 0xC0, 0, 255}; });
    kvtest::WritePng(selectedIcon, 10, 10, [](int, int) { return kvtest::Rgba{0xC0, 0, 0, 255}; });
    CTTreeViewItem* item =
        tree->GetRootItem()->InsertItem(L"选中", icon.c_str(), selectedIcon.c_str());
    // Before layout the item has an empty rectangle: drawing it draws no icon and must not
    // divide by its height.
    {
        kvtest::DibCanvas canvas(400, 300, 0xFFFFFFFF);
        item->Draw(canvas.hdc());
        EXPECT_EQ(0, canvas.CountOther(0, 0, 400, 300, 0xFFFFFF));
    }
    HFONT font = viewtest::SharpFont(14);
    tree->SetFont(font);
    tree->ModifyStyle(VSTYLE_BORDER, 0);
    tree->GetRootItem()->ModifyState(0, TVISTATE_EXPANDED, 0);
    tree->Relayout();
    {
        // Unselected: image 0, 44 wide in a 22-pixel row: f = 2 * 1.3, drawn 16 x 8 at
        // x = 10 + 18, y = 10 + (22 - 8) / 2.
        kvtest::DibCanvas canvas(400, 300, 0xFFFFFFFF);
        tree->Draw(canvas.hdc());
        EXPECT_TRUE(
            SameRect(RECT{28, 17, 44, 25}, viewtest::FindColour(canvas, 0x00C000, 0, 0, 400, 300)));
    }
    tree->SetSelectedItem(item);
    kvtest::DibCanvas canvas(400, 300, 0xFFFFFFFF);
    tree->Draw(canvas.hdc());
    // Selected: image 1 at image 0's drawn size, the text on the highlight in white.
    EXPECT_TRUE(
        SameRect(RECT{28, 17, 44, 25}, viewtest::FindColour(canvas, 0xC00000, 0, 0, 400, 300)));
    const RECT back = viewtest::FindColour(canvas, viewtest::Rgb(0xD8973E), 0, 0, 400, 300);
    EXPECT_EQ(10 + 18 + 19, back.left);
    EXPECT_EQ(10, back.top);
    EXPECT_EQ(32, back.bottom);
    const RECT text =
        viewtest::FindColour(canvas, 0xFFFFFF, back.left, back.top, back.right, back.bottom);
    EXPECT_GT(text.right - text.left, 10);
    tree->SetFont(nullptr);
    DeleteObject(font);
}

// A paint that draws only the items near the clip leaves the same pixels as one that walks every
// shown item: checked at several scroll positions, each with the whole tree and a band of it.
TEST_F(TreeViewTest, PaintOfTheShownItemsEqualsAWalkOfAllItems)
{
    HFONT font = viewtest::SharpFont(14);
    auto* big = new CTTreeViewCtrl;
    big->Create(&view.root, VSTYLE_DEFAULT | VSTYLE_SCROLL, 0, 10, 10, 240, 260, 8);
    big->SetFont(font);
    CTTreeViewItem* root = big->GetRootItem();
    root->ModifyState(0, TVISTATE_EXPANDED, 0);
    for (int g = 0; g < 12; ++g) {
        CTTreeViewItem* group =
            root->InsertItem((L"分组 " + std::to_wstring(g)).c_str(), nullptr, nullptr);
        // Every third group stays collapsed; the others show their children.
        if (g % 3 != 1)
            group->ModifyState(0, TVISTATE_EXPANDED, 0);
        for (int i = 0; i < 6; ++i) {
            CTTreeViewItem* item =
                group->InsertItem((L"联系人 " + std::to_wstring(i)).c_str(), nullptr, nullptr);
            if (g == 4 && i == 2) {
                item->InsertItem(L"子项", nullptr, nullptr);
                item->ModifyState(0, TVISTATE_EXPANDED, 0);
            }
        }
    }
    big->Relayout();
    big->SetSelectedItem(root->GetChildItem(4)->GetChildItem(3));
    CTScrollBar* bar = big->GetScrollBar(1);
    ASSERT_NE(nullptr, bar);
    ASSERT_TRUE(bar->IsVisible());
    const RECT bands[] = {{0, 0, 300, 300}, {0, 57, 300, 101}, {30, 130, 120, 131}};
    for (int step = 0; step < 4; ++step) {
        for (const RECT& band : bands) {
            SCOPED_TRACE(step);
            kvtest::DibCanvas shown(300, 300, 0xFFFFFFFF), walked(300, 300, 0xFFFFFFFF);
            for (kvtest::DibCanvas* canvas : {&shown, &walked}) {
                if (canvas == &walked) {
                    // A text set again and a size walk outside a layout leave the places
                    // unconfirmed: the next paint walks every item.
                    CTTreeViewItem* first = root->GetChildItem(0);
                    first->SetText(std::wstring(first->GetText()).c_str());
                    SIZE size = {0, 0};
                    big->GetViewSize(size);
                }
                HRGN clip = CreateRectRgnIndirect(&band);
                SelectClipRgn(canvas->hdc(), clip);
                DeleteObject(clip);
                big->Draw(canvas->hdc());
            }
            EXPECT_EQ(0, std::memcmp(shown.bits(), walked.bits(), 300 * 300 * 4));
            big->Relayout();
        }
        for (int line = 0; line < 5; ++line)
            big->Fire(bar, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 1000);
    }
    big->SetFont(nullptr);
    DeleteObject(font);
}

// The classic tree and the report list side by side in a skinned window.
TEST(TreeReportScreenshot, TreeAndReportListInASkinnedWindow)
{
    viewtest::SkinnedHost window(RECT{80, 80, 720, 460}, L"联系人 Contacts");
    CTContainer* root = window.root();
    HFONT font = window.font;
    const auto skinDir = viewtest::SkinnedHost::Skin(L"");
    const std::wstring icon = skinDir + L"tree_node.png";

    auto* tree = new CTTreeViewCtrl;
    tree->Create(root, VSTYLE_DEFAULT | VSTYLE_SCROLL, 0, 10, 40, 220, 320, 1);
    tree->SetFont(font);
    tree->SetBorderColor(0xE3E1D0);
    tree->SetScrollBarImage((skinDir + L"scrollbar_v.png").c_str(),
                            (skinDir + L"scrollbar_h.png").c_str());
    CTTreeViewItem* groups[3];
    const wchar_t* names[3] = {L"我的好友", L"同事", L"客户"};
    for (int g = 0; g < 3; ++g) {
        groups[g] = tree->GetRootItem()->InsertItem(names[g], icon.c_str(), nullptr);
        for (int i = 0; i < 3; ++i)
            groups[g]->InsertItem(
                (std::wstring(L"联系人 ") + std::to_wstring(g * 3 + i + 1)).c_str(), icon.c_str(),
                nullptr);
    }
    groups[0]->ModifyState(0, TVISTATE_EXPANDED, 0);
    tree->SetSelectedItem(groups[1]->GetChildItem(1));

    auto* list = new CTListViewCtrl;
    list->Create(root, VSTYLE_DEFAULT | VSTYLE_SCROLL | TLVS_ODDROWS, 0, 240, 40, 380, 320, 2);
    list->SetFont(font);
    list->SetScrollBarImage((skinDir + L"scrollbar_v.png").c_str(),
                            (skinDir + L"scrollbar_h.png").c_str());
    CTHeaderCtrl* header = list->GetHeaderCtrl();
    header->SetFont(font);
    header->ModifyStyle(0, THDS_HOVER);
    header->SetTextColor(0x333333);
    header->InsertColumn(L"名称", 0, 140, TLVCF_TEXT);
    header->InsertColumn(L"状态", TLVCFMT_CENTER, 90, TLVCF_TEXT | TLVCF_FMT);
    header->InsertColumn(L"消息", TLVCFMT_RIGHT, 130, TLVCF_TEXT | TLVCF_FMT);
    header->SetImage((skinDir + L"listheader.png").c_str());
    const wchar_t* states[3] = {L"在线", L"离开", L"离线"};
    for (int r = 0; r < 14; ++r) {
        const std::wstring name = L"联系人 " + std::to_wstring(r + 1);
        _TLVITEM cell = {};
        cell.mask = TLVIF_TEXT | TLVIF_IMAGE;
        cell.iItem = r;
        cell.pszText = const_cast<wchar_t*>(name.c_str());
        lstrcpynW(cell.szImagePath, icon.c_str(), MAX_PATH);
        cell.crText = 0x333333;
        list->InsertItem(&cell);
        cell.mask = TLVIF_TEXT | TLVIF_CENTER;
        cell.iSubItem = 1;
        cell.pszText = const_cast<wchar_t*>(states[r % 3]);
        cell.crText = r % 3 == 0 ? 0x2E8B57 : 0x808080;
        list->SetItem(&cell);
        const std::wstring count = std::to_wstring(r * 7 % 23);
        cell.mask = TLVIF_TEXT | TLVIF_RIGHT;
        cell.iSubItem = 2;
        cell.pszText = const_cast<wchar_t*>(count.c_str());
        cell.crText = 0x333333;
        list->SetItem(&cell);
    }
    list->SetSel(2);
    list->GetItem(4)->mask |= TLVIF_STATE;
    list->GetItem(4)->state |= TLVIS_HOVER;
    header->OnMouseMove(window.host.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(300, 50));

    kvtest::DibCanvas canvas(window.Client().cx, window.Client().cy, 0xFF000000);
    window.Shoot(canvas, L"tree-report.png");

    // The selected contact's highlight in the tree and the selected row in the list.
    EXPECT_GT(canvas.CountOther(10, 40, 230, 360, viewtest::Rgb(0xD8973E)), 0);
    const RECT selected = viewtest::FindColour(canvas, viewtest::Rgb(0xE8EEFD), 240, 40, 620, 360);
    EXPECT_EQ(40 + 28 + 2 * 30, selected.top);
    EXPECT_EQ(selected.top + 30, selected.bottom);
}

} // namespace
