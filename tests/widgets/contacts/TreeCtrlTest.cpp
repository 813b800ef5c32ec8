#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CursorTurn.h"
#include "DibCanvas.h"
#include "Pictures.h"
#include "RectAssert.h"
#include "SWindow.h"
#include "TreeCtrl.h"
#include "ViewHost.h"

using kvtest::Expect;
using kvtest::SameRect;

namespace {

// Close boxes and the greet link read the real cursor.
kvtest::CursorTurn g_cursorTurn;

const WORD kTreeId = 77;
const WPARAM kPress = MAKEWPARAM(kTreeId, 0);

std::wstring Solid(const wchar_t* name, int w, int h, kvtest::Rgba colour)
{
    return contactstest::Solid(L"tree_ctrl", name, w, h, colour);
}

std::wstring Coords(const wchar_t* name, int w, int h)
{
    return contactstest::Coords(L"tree_ctrl", name, w, h);
}

// A tree of 300 x 250 at (10, 10) in a hidden host: tree rows span x 10 to 308 (the vertical
// bar keeps 2 pixels) and start at y 10.
class TreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree = new CTTreeCtrl;
        tree->Create(&h.root, VSTYLE_DEFAULT, 0, 10, 10, 300, 250, kTreeId);
    }
    CTTreeNode* Add(CTTreeNode* parent, const wchar_t* text, int leaf)
    {
        CTTreeNode* node = tree->CreateNode();
        node->SetText(text);
        EXPECT_EQ(0, parent->AppendChild(node, leaf));
        return node;
    }
    CTTreeNode* Root() { return tree->GetRootNode(); }
    LRESULT Down(POINT p) { return h.Down(p.x, p.y); }
    LRESULT Up(POINT p) { return h.Up(p.x, p.y); }
    void Click(POINT p)
    {
        Down(p);
        Up(p);
    }
    static POINT Inside(CTTreeNode* node)
    {
        const RECT* r = node->GetRect();
        return POINT{r->left + 60, (r->top + r->bottom) / 2};
    }
    viewtest::ViewHost h;
    CTTreeCtrl* tree = nullptr;
};

TEST_F(TreeTest, LayoutStacksVisibleRowsUnderExpandedGroups)
{
    CTTreeNode* group = Add(Root(), L"Friends", 0);
    CTTreeNode* a = Add(group, L"Alice", 1);
    CTTreeNode* b = Add(group, L"Bob", 1);
    EXPECT_EQ(1, group->GetLevel());
    EXPECT_EQ(2, a->GetLevel());
    EXPECT_EQ(group, a->GetParentNode());
    EXPECT_TRUE(SameRect(RECT{10, 10, 308, 35}, *group->GetRect()));
    // A new group starts collapsed: its rows are not laid out yet.
    EXPECT_TRUE(SameRect(RECT{0, 0, 0, 0}, *a->GetRect()));
    group->MyModifyStateEx(0, NODESTATE_EXPANDED);
    EXPECT_TRUE(SameRect(RECT{10, 35, 308, 60}, *a->GetRect()));
    EXPECT_TRUE(SameRect(RECT{10, 60, 308, 85}, *b->GetRect()));
    EXPECT_EQ(75, tree->GetVisibleNodeHeight());

    // A hidden row takes no room, but the content height still counts its last height.
    a->SetVisible(0);
    EXPECT_TRUE(SameRect(RECT{10, 35, 308, 60}, *b->GetRect()));
    EXPECT_EQ(75, tree->GetVisibleNodeHeight());
    SIZE size = {1, 1};
    tree->GetViewSize(size);
    EXPECT_EQ(0, size.cx);
    EXPECT_EQ(75, size.cy);

    // The root is never hit; nothing is found below the last row.
    POINT onGroup = {100, 20}, below = {100, 200};
    EXPECT_EQ(group, tree->HiTest(onGroup));
    POINT onB = Inside(b);
    EXPECT_EQ(b, tree->HiTest(onB));
    EXPECT_EQ(nullptr, tree->HiTest(below));
}

// The shown node under a point, found the slow way: every node on an expanded, visible path
// from the root whose drawn rectangle holds the point.
CTTreeNode* ShownNodeAt(CTTreeNode* parent, POINT p)
{
    for (int i = 0; i < parent->GetChildNodeCount(); ++i) {
        CTTreeNode* child = parent->GetChildNode(i);
        if (!(child->GetStyle() & VSTYLE_VISIBLE))
            continue;
        if (child->PtInRect(p))
            return child;
        if (!child->IsLeaf() && (child->GetState() & NODESTATE_EXPANDED)) {
            if (CTTreeNode* below = ShownNodeAt(child, p))
                return below;
        }
    }
    return nullptr;
}

TEST_F(TreeTest, HitTestAgreesWithEveryShownRowWhenScrolled)
{
    tree->ModifyStyle(0, VSTYLE_SCROLL);
    std::vector<CTTreeNode*> groups;
    for (int g = 0; g < 6; ++g) {
        CTTreeNode* group = Add(Root(), L"group", 0);
        groups.push_back(group);
        for (int i = 0; i < 7; ++i) {
            CTTreeNode* leaf = Add(group, L"leaf", 1);
            if (i == 2 || (g == 3 && i < 6))
                leaf->SetVisible(0);
        }
        if (g != 1)
            group->ModifyState(0, NODESTATE_EXPANDED, 0);
    }
    groups[4]->SetVisible(0);
    Click(Inside(groups[0]->GetChildNode(3))); // one taller, selected row
    tree->Relayout();
    for (int scroll : {0, 37, 120}) {
        tree->GetScrollBar(1)->SetScrollPos(scroll, 0);
        tree->Relayout();
        for (int y = 0; y < 280; y += 2) {
            POINT p = {120, y};
            EXPECT_EQ(ShownNodeAt(Root(), p), tree->HiTest(p)) << "scroll " << scroll << " y " << y;
        }
    }
    // Drawing covers the same rows: the whole view is painted down to the last shown row.
    tree->GetScrollBar(1)->SetScrollPos(0, 0);
    tree->Relayout();
    kvtest::DibCanvas canvas(400, 300, 0xFFFFFFFF);
    CTTreeNode* selected = groups[0]->GetChildNode(3);
    contactstest::DrawSharp(tree, canvas.hdc());
    EXPECT_EQ(viewtest::Rgb(0xE3E9FF), canvas.Rgb(200, selected->GetRect()->top + 2));
}

TEST_F(TreeTest, PressAndReleaseTable)
{
    CTTreeNode* group = Add(Root(), L"Friends", 0);
    group->MyModifyStateEx(0, NODESTATE_EXPANDED);
    CTTreeNode* a = Add(group, L"Alice", 1);
    CTTreeNode* b = Add(group, L"Bob", 1);
    const POINT onA = Inside(a);

    struct Step {
        const char* what;
        bool press; // else release
        CTTreeNode* at;
        int commands;       // WM_COMMAND (id, 0) posted
        DWORD aSet, aClear; // bits Alice must have, must not have
        int bTop;           // where Bob lies afterwards
    } steps[] = {
        {"press on unselected Alice", true, a, 1, VSTATE_PRESSED, VSTATE_SELECTED, 60},
        {"release selects and grows", false, a, 0, VSTATE_SELECTED,
         VSTATE_PRESSED | VSTATE_HOVER | VSTATE_NORMAL, 85},
        {"press on selected Alice, off close and greet", true, a, 0, VSTATE_SELECTED,
         VSTATE_PRESSED, 85},
        {"release without a press changes nothing", false, a, 0, VSTATE_SELECTED, VSTATE_PRESSED,
         85},
        {"press on Bob", true, b, 1, VSTATE_NORMAL, VSTATE_SELECTED | VSTATE_PRESSED, 85},
        {"release on Bob moves the selection", false, b, 0, VSTATE_NORMAL, VSTATE_SELECTED, 60},
    };
    for (const Step& s : steps) {
        h.Posted().Clear();
        const POINT p = s.at == a ? onA : Inside(s.at);
        if (s.press)
            EXPECT_EQ(1, Down(p)) << s.what;
        else
            EXPECT_EQ(0, Up(p)) << s.what;
        int commands = 0;
        for (const kvtest::Msg& m : h.Posted().messages())
            commands += m.msg == WM_COMMAND && m.wParam == kPress && m.lParam == 0 && m.posted;
        EXPECT_EQ(s.commands, commands) << s.what;
        EXPECT_EQ(s.aSet, a->GetState() & s.aSet) << s.what;
        EXPECT_EQ(0u, a->GetState() & s.aClear) << s.what;
        EXPECT_EQ(s.bTop, b->GetRect()->top) << s.what;
    }
    EXPECT_TRUE(b->GetState() & VSTATE_SELECTED);
    EXPECT_EQ(50, b->GetRect()->bottom - b->GetRect()->top);
    // A group is never selected.
    EXPECT_FALSE(group->GetState() & VSTATE_SELECTED);
}

TEST_F(TreeTest, FixedImageRowKeepsItsHeightWhenSelected)
{
    CTTreeNode* a = Add(Root(), L"Alice", 1);
    a->SetFixedImage(1);
    Click(Inside(a));
    EXPECT_TRUE(a->GetState() & VSTATE_SELECTED);
    EXPECT_EQ(25, a->GetRect()->bottom - a->GetRect()->top);
}

TEST_F(TreeTest, GroupTogglesAndCollapsingClearsTheSubtree)
{
    CTTreeNode* g = Add(Root(), L"Friends", 0);
    CTTreeNode* h2 = Add(Root(), L"Colleagues", 0);
    CTTreeNode* a = Add(g, L"Alice", 1);
    // Expand with press and release.
    Click(Inside(g));
    EXPECT_TRUE(g->GetState() & NODESTATE_EXPANDED);
    EXPECT_FALSE(g->GetState() & VSTATE_PRESSED);
    EXPECT_EQ(60, h2->GetRect()->top);
    Click(Inside(a));
    EXPECT_TRUE(a->GetState() & VSTATE_SELECTED);

    // Collapse: the subtree loses selection and press, the next group moves up.
    Click(Inside(g));
    EXPECT_FALSE(g->GetState() & NODESTATE_EXPANDED);
    EXPECT_FALSE(a->GetState() & VSTATE_SELECTED);
    EXPECT_FALSE(g->GetState() & VSTATE_PRESSED);
    EXPECT_EQ(35, h2->GetRect()->top);

    // Alice kept her old rectangle, where Colleagues now lies: only the visible row is hit.
    EXPECT_EQ(35, a->GetRect()->top);
    Down(POINT{100, 40});
    EXPECT_TRUE(h2->GetState() & VSTATE_PRESSED);
    EXPECT_FALSE(a->GetState() & VSTATE_PRESSED);
    h.Move(100, 40);
    EXPECT_FALSE(a->GetState() & VSTATE_HOVER);
    EXPECT_TRUE(h2->GetState() & VSTATE_HOVER);
    POINT there = {100, 40};
    EXPECT_EQ(h2, tree->HiTest(there));
}

TEST_F(TreeTest, CustomizeModeKeepsTheGroupMarked)
{
    tree->SetCustomize(1);
    CTTreeNode* g = Add(Root(), L"Friends", 0);
    Add(g, L"Alice", 1);
    Click(Inside(g));
    EXPECT_TRUE(g->GetState() & NODESTATE_EXPANDED);
    EXPECT_TRUE(g->GetState() & VSTATE_PRESSED);
    Click(Inside(g));
    EXPECT_FALSE(g->GetState() & NODESTATE_EXPANDED);
    EXPECT_TRUE(g->GetState() & VSTATE_PRESSED);
}

TEST_F(TreeTest, DoubleClickAndRightReleaseNotifyTheHost)
{
    Add(Root(), L"Alice", 1);
    UINT code = 0;
    UINT_PTR from = 0;
    HWND fromWindow = reinterpret_cast<HWND>(1);
    h.host.onMessage = [&](UINT msg, WPARAM, LPARAM lParam, bool& handled) -> LRESULT {
        if (msg == WM_NOTIFY) {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            code = header->code;
            from = header->idFrom;
            fromWindow = header->hwndFrom;
            handled = true;
        }
        return 0;
    };
    h.Posted().Clear();
    EXPECT_EQ(1, h.Route(WM_LBUTTONDBLCLK, 0, MAKELPARAM(100, 20)));
    EXPECT_EQ(0, h.Route(WM_RBUTTONUP, 0, MAKELPARAM(100, 20)));
    // Outside the tree nothing happens.
    EXPECT_EQ(0, h.Route(WM_LBUTTONDBLCLK, 0, MAKELPARAM(350, 20)));
    // The notification is sent at once; the posted command arrives when the host pumps.
    EXPECT_TRUE(h.Posted().Matches({{WM_NOTIFY, kTreeId, Expect::kAny, Expect::Sent},
                                    {WM_COMMAND, MAKEWPARAM(kTreeId, 5), 0, Expect::Posted}}));
    EXPECT_EQ(static_cast<UINT>(NM_RCLICK), code);
    EXPECT_EQ(kTreeId, from);
    EXPECT_EQ(nullptr, fromWindow);
    EXPECT_EQ(1, tree->HandleMsg(h.host.hwnd(), WM_NCHITTEST, 0, h.Screen(50, 50)));
    EXPECT_EQ(0, tree->HandleMsg(h.host.hwnd(), WM_NCHITTEST, 0, h.Screen(5, 5)));
}

TEST_F(TreeTest, ChildOperations)
{
    CTTreeNode* g = Add(Root(), L"Friends", 0);
    g->MyModifyStateEx(0, NODESTATE_EXPANDED);
    CTTreeNode* a = Add(g, L"a", 1);
    CTTreeNode* c = Add(g, L"c", 1);
    CTTreeNode* b = tree->CreateNode();
    b->SetText(L"b");
    EXPECT_EQ(0, g->InsertBefore(b, c, 1));
    CTTreeNode* d = tree->CreateNode();
    EXPECT_EQ(0, g->InsertAfter(d, c, 1));
    ASSERT_EQ(4, g->GetChildNodeCount());
    EXPECT_EQ(b, g->GetChildNode(1));
    EXPECT_EQ(d, g->GetLastNode());
    EXPECT_EQ(60, b->GetRect()->top);

    // A reference that is not a child links nothing.
    CTTreeNode* stray = tree->CreateNode();
    EXPECT_EQ(-1, g->InsertBefore(stray, Root(), 1));
    EXPECT_EQ(-1, g->InsertAfter(stray, stray, 1));
    EXPECT_EQ(4, g->GetChildNodeCount());
    delete stray;

    EXPECT_EQ(nullptr, g->GetChildNode(-1));
    EXPECT_EQ(nullptr, g->GetChildNode(4));
    EXPECT_EQ(1, g->HasChildNode());
    EXPECT_EQ(0, a->HasChildNode());
    EXPECT_EQ(nullptr, a->GetLastNode());

    // DelLast unlinks without deleting.
    d->SetId(42);
    EXPECT_EQ(0, a->DelLast());
    EXPECT_EQ(42, g->DelLast());
    EXPECT_EQ(3, g->GetChildNodeCount());
    EXPECT_STREQ(L"", d->GetText());
    delete d;

    // Stable sort by the first letter, descending.
    CTTreeNode* c2 = Add(g, L"c2", 1);
    g->Sort([](const void* x, const void* y) {
        return static_cast<CTTreeNode*>(const_cast<void*>(x))->GetText()[0] >
               static_cast<CTTreeNode*>(const_cast<void*>(y))->GetText()[0];
    });
    EXPECT_EQ(c, g->GetChildNode(0));
    EXPECT_EQ(c2, g->GetChildNode(1));
    EXPECT_EQ(b, g->GetChildNode(2));
    EXPECT_EQ(a, g->GetChildNode(3));
    EXPECT_EQ(35, c->GetRect()->top);

    EXPECT_EQ(0, g->RemoveChildNode(b));
    EXPECT_EQ(0, g->RemoveChildNode(b)); // no longer a child: nothing happens
    EXPECT_EQ(3, g->GetChildNodeCount());
    EXPECT_EQ(85, a->GetRect()->top);
    EXPECT_EQ(0, g->RemoveAllChildNode());
    EXPECT_EQ(0, g->GetChildNodeCount());
    EXPECT_EQ(25, tree->GetVisibleNodeHeight());
}

TEST_F(TreeTest, TextsAreCutToTheirFields)
{
    CTTreeNode* a = Add(Root(), L"", 1);
    a->SetText(std::wstring(600, L'x').c_str());
    EXPECT_EQ(511u, wcslen(a->GetText()));
    a->SetNoteText(std::wstring(1500, L'n').c_str());
    EXPECT_EQ(1023u, wcslen(a->GetNoteText()));
    a->SetParam(1234);
    EXPECT_EQ(1234, a->GetParam());
}

TEST_F(TreeTest, NodeWithoutOwnerLinksNothing)
{
    CTTreeNode orphan(nullptr);
    CTTreeNode* child = tree->CreateNode();
    EXPECT_EQ(0, orphan.AppendChild(child, 1));
    EXPECT_EQ(0, orphan.GetChildNodeCount());
    EXPECT_EQ(&orphan, child->GetParentNode());
    delete child;
}

// The tree drawn onto a white canvas with a sharp font.
struct Shot {
    explicit Shot(CTTreeCtrl* tree) : canvas(400, 300, 0xFFFFFFFF)
    {
        contactstest::DrawSharp(tree, canvas.hdc());
    }
    kvtest::DibCanvas canvas;
};

TEST_F(TreeTest, PresenceTable)
{
    ASSERT_EQ(0, tree->SetStateImage(Coords(L"strip.png", 11, 88).c_str()));
    const std::wstring red = Solid(L"red.png", 30, 30, {255, 0, 0, 255});
    CTTreeNode* a = Add(Root(), L"", 1);
    a->SetImage(red.c_str());
    a->ShowGreet(true);
    // Avatar square of the row (10, 10)-(308, 35) at level 1: (22, 14)-(39, 31); the icon
    // takes its last 9 x 9 pixels.
    struct Row {
        DWORD presence;
        int cell; // -1: no icon
        bool grey;
    } rows[] = {
        {0x0100, -1, true},  {0x0200, -1, true},  {0x0400, 2, false}, {0x0C00, 3, false},
        {0x2000, -1, false}, {0x0000, -1, false}, {0x8000, 7, false},
    };
    for (const Row& row : rows) {
        a->ModifyState(VSTATE_STATUS, row.presence, 0);
        Shot shot(tree);
        const uint32_t pixel = shot.canvas.Rgb(35, 27);
        if (row.cell >= 0) {
            EXPECT_EQ(0x80u, pixel & 0xFF) << std::hex << row.presence;
            const int y = (pixel >> 8) & 0xFF;
            EXPECT_GE(y, 11 * row.cell) << std::hex << row.presence;
            EXPECT_LT(y, 11 * row.cell + 11) << std::hex << row.presence;
        } else if (row.grey) {
            EXPECT_EQ((pixel >> 16) & 0xFF, pixel & 0xFF) << std::hex << row.presence;
            EXPECT_EQ((pixel >> 8) & 0xFF, pixel & 0xFF) << std::hex << row.presence;
            EXPECT_NE(0xFFFFFFu, pixel) << std::hex << row.presence;
        } else {
            EXPECT_EQ(0xFF0000u, pixel) << std::hex << row.presence;
        }
        // The greet link is drawn and answers only for a contact that is not grey.
        const RECT greet = {308 - 45, 30, 308 - 5, 35};
        EXPECT_EQ(!row.grey, a->IsInGreet(POINT{greet.left, greet.top})) << row.presence;
    }
    // A strip of four cells has no picture for value 0x8000: no icon rather than a read
    // beyond the strip.
    ASSERT_EQ(0, tree->SetStateImage(Coords(L"short.png", 11, 44).c_str()));
    a->ModifyState(VSTATE_STATUS, 0x8000, 0);
    {
        Shot shot(tree);
        EXPECT_EQ(0xFF0000u, shot.canvas.Rgb(35, 27));
    }
    a->ModifyState(VSTATE_STATUS, 0x0800, 0);
    {
        Shot shot(tree);
        EXPECT_EQ(0x80u, shot.canvas.Rgb(35, 27) & 0xFF);
    }
}

TEST_F(TreeTest, ShakingAvatarFollowsTheTicks)
{
    const std::wstring red = Solid(L"red.png", 30, 30, {255, 0, 0, 255});
    CTTreeNode* a = Add(Root(), L"", 1);
    a->SetImage(red.c_str());
    a->FlashImage();
    EXPECT_EQ(NODESTATE_FLASHIMAGE, a->IsFlashing() & NODESTATE_FLASHIMAGE);
    const POINT shifts[] = {{0, 0}, {1, 1}, {0, 0}, {-1, 1}};
    for (int tick = 0; tick < 4; ++tick) {
        a->SetN(tick);
        Shot shot(tree);
        const RECT red_box = viewtest::FindColour(shot.canvas, 0xFF0000, 0, 0, 400, 300);
        RECT expected = {22, 14, 39, 31};
        OffsetRect(&expected, shifts[tick].x, shifts[tick].y);
        EXPECT_TRUE(SameRect(expected, red_box)) << "tick " << tick;
    }
    a->StopFlash();
    EXPECT_EQ(0, a->IsFlashing());
}

TEST_F(TreeTest, FlashTimerTicksAndStops)
{
    CTTreeNode* g = Add(Root(), L"Friends", 0);
    CTTreeNode* a = Add(g, L"Alice", 1);
    CTTreeNode* b = Add(g, L"Bob", 1);
    const WPARAM timer = reinterpret_cast<WPARAM>(tree);
    a->FlashImage();
    b->FlashImage();
    EXPECT_TRUE(g->GetState() & NODESTATE_CHILDFLASH);
    // Under a collapsed group the ticks stay.
    EXPECT_EQ(1, h.Route(WM_TIMER, timer, 0));
    EXPECT_EQ(0, tree->HandleMsg(h.host.hwnd(), WM_TIMER, timer + 1, 0));

    // Bob still shakes after Alice stops: the group keeps its mark until he stops too.
    a->StopFlash();
    EXPECT_TRUE(g->GetState() & NODESTATE_CHILDFLASH);
    b->StopFlash();
    EXPECT_FALSE(g->GetState() & NODESTATE_CHILDFLASH);

    // A colour flash runs through ticks 0 to 10 and ends on the tick that makes 11.
    g->MyModifyStateEx(0, NODESTATE_EXPANDED);
    a->FlashColorText();
    for (int i = 1; i <= 10; ++i)
        h.Route(WM_TIMER, timer, 0);
    EXPECT_TRUE(a->IsFlashing() & NODESTATE_FLASHTEXT);
    h.Route(WM_TIMER, timer, 0);
    EXPECT_EQ(0, a->IsFlashing());

    // A group is not a leaf: neither flash applies to it.
    g->FlashColorText();
    g->FlashImage();
    EXPECT_EQ(0, g->IsFlashing() & (NODESTATE_FLASHTEXT | NODESTATE_FLASHIMAGE));
}

TEST_F(TreeTest, EnableFlashStartsOneTimerAndResetsTicksWhenStopped)
{
    const std::wstring red = Solid(L"red.png", 30, 30, {255, 0, 0, 255});
    CTTreeNode* a = Add(Root(), L"", 1);
    a->SetImage(red.c_str());
    a->FlashImage();
    a->SetN(1);
    auto redBox = [&] {
        Shot shot(tree);
        return viewtest::FindColour(shot.canvas, 0xFF0000, 0, 0, 400, 300);
    };
    // Stopping while no timer runs leaves the tick.
    EXPECT_EQ(0, tree->EnableFlash(0));
    EXPECT_EQ(23, redBox().left);
    EXPECT_EQ(0, tree->EnableFlash(1));
    EXPECT_EQ(0, tree->EnableFlash(1));
    // The timer's id is the tree's address; its tick reaches the tree through the host.
    EXPECT_TRUE(h.host.PumpUntil(
        [&] {
            for (const kvtest::Msg& m : h.host.messages()) {
                if (m.msg == WM_TIMER && m.wParam == reinterpret_cast<WPARAM>(tree))
                    return true;
            }
            return false;
        },
        3000));
    EXPECT_TRUE(KillTimer(h.host.hwnd(), reinterpret_cast<UINT_PTR>(tree)));
    SetTimer(h.host.hwnd(), reinterpret_cast<UINT_PTR>(tree), 300, nullptr);
    EXPECT_EQ(0, tree->EnableFlash(0));
    EXPECT_FALSE(KillTimer(h.host.hwnd(), reinterpret_cast<UINT_PTR>(tree)));
    EXPECT_EQ(22, redBox().left);
    EXPECT_TRUE(a->IsFlashing());
}

TEST_F(TreeTest, CloseBoxAndGreetPressesOnASelectedRow)
{
    const std::wstring close = Coords(L"close.png", 26, 13);
    const std::wstring red = Solid(L"red.png", 30, 30, {255, 0, 0, 255});
    // A tree narrow enough for the greet link to overlap the close box; the cursor away from
    // both, so the normal pictures are drawn.
    SetCursorPos(0, 0);
    tree->SetRect(10, 10, 230, 260);
    CTTreeNode* a = Add(Root(), L"Alice", 1);
    // The close images follow the path set before the last SetImage.
    a->SetImage(red.c_str());
    a->SetCloseImagePath(close.c_str());
    a->ShowGreet(true);
    Click(Inside(a));
    ASSERT_TRUE(a->GetState() & VSTATE_SELECTED);
    {
        Shot shot(tree);
        RECT box;
        a->GetCloseImageSize(box);
        EXPECT_EQ(0, box.left); // no close images yet
    }
    a->SetImage(red.c_str());
    RECT box;
    {
        Shot shot(tree);
        a->GetCloseImageSize(box);
        // Avatar square (22, 14)-(64, 56) of the 50-pixel row: close box 150 further right;
        // its right and bottom fields hold the avatar's size less 34 and 29.
        EXPECT_EQ(22 + 150, box.left);
        EXPECT_EQ(14 + 5, box.top);
        EXPECT_EQ(42 - 34, box.right);
        EXPECT_EQ(42 - 29, box.bottom);
        // Normal close image (cursor elsewhere): the coordinate picture's left half.
        EXPECT_EQ(viewtest::Coord(6, 6), shot.canvas.Rgb(box.left + 6, box.top + 6));
        // The greet link is drawn in its colour in its rectangle.
        const RECT greet =
            viewtest::FindColour(shot.canvas, viewtest::Rgb(0xFF901E), 183, 30, 228, 60);
        EXPECT_GT(greet.right, greet.left);
    }
    struct Press {
        POINT at;
        int commands;
    } presses[] = {
        {{100, 40}, 0},                   // on the row, away from both
        {{box.left + 2, box.top + 2}, 1}, // close box only
        {{box.left + 13, box.top}, 1},    // close box edge (included)
        {{220, 50}, 1},                   // greet link only
        {{box.left + 12, 31}, 2},         // both
    };
    for (const Press& p : presses) {
        h.Posted().Clear();
        Down(p.at);
        int commands = 0;
        for (const kvtest::Msg& m : h.Posted().messages())
            commands += m.msg == WM_COMMAND && m.wParam == kPress;
        EXPECT_EQ(p.commands, commands) << p.at.x << "," << p.at.y;
        EXPECT_TRUE(a->GetState() & VSTATE_SELECTED);
        EXPECT_FALSE(a->GetState() & VSTATE_PRESSED);
    }
}

TEST_F(TreeTest, BadgeShowsItsTooltip)
{
    CTTreeNode* a = Add(Root(), L"Alice", 1);
    EXPECT_EQ(0, a->SetPersonInCompanyImg(L"Z:\\no\\such\\badge.png"));
    EXPECT_EQ(1, a->SetPersonInCompanyImg(Solid(L"badge.png", 16, 16, {0, 0, 255, 255}).c_str()));
    {
        Shot shot(tree);
        // Badge rectangle (284, 14)-(300, 30), drawn in blue.
        EXPECT_EQ(0x0000FFu, shot.canvas.Rgb(290, 20));
    }
    POINT onBadge = {290, 20};
    EXPECT_EQ(1, a->IsMouseOnPICompany(onBadge));
    h.Move(290, 20);
    EXPECT_TRUE(a->GetState() & VSTATE_HOVER);
    EXPECT_STREQ(L"Tarvo内部员工", a->GetToolTipText());
    h.Move(100, 200);
    EXPECT_FALSE(a->GetState() & VSTATE_HOVER);
    h.Move(100, 20);
    h.Leave();
    EXPECT_FALSE(a->GetState() & VSTATE_HOVER);
}

TEST_F(TreeTest, GroupGlyphComesFromTheLibrary)
{
    CTTreeNode* g = Add(Root(), L"Friends", 0);
    Add(g, L"Alice", 1);
    auto glyph = [&] {
        Shot shot(tree);
        // Glyph at (18, 18)-(27, 27) of the group row at level 1.
        return viewtest::BoundingBox(shot.canvas, 10, 10, 28, 35,
                                     [](uint32_t p) { return p != 0xFFFFFF; });
    };
    const RECT collapsed = glyph();
    EXPECT_GT(collapsed.right, collapsed.left);
    EXPECT_GE(collapsed.left, 18);
    EXPECT_LE(collapsed.right, 27);
    g->MyModifyStateEx(0, NODESTATE_EXPANDED);
    const RECT expanded = glyph();
    // The right chevron is taller than wide, the down chevron wider than tall.
    EXPECT_GT(collapsed.bottom - collapsed.top, collapsed.right - collapsed.left);
    EXPECT_GT(expanded.right - expanded.left, expanded.bottom - expanded.top);
    g->ModifyState(0, NODESTATE_NOGLYPH, 0);
    const RECT none = glyph();
    EXPECT_EQ(none.left, none.right);
}

// The host window of the screenshot: a skinned window whose client area the tree fills.
TEST(TreeCtrlScreenshot, NodeViewTree)
{
    kvtest::RecordingWindow host(kvtest::RecordingWindow::DefaultFilter,
                                 WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 420, 560});
    CSWindow skin;
    skin.SubclassWindow(host.hwnd());
    skin.disableCloseAnimate(true);
    const std::wstring dir = kvtest::ProgramDir() + L"skin\\main2\\";
    skin.GetCaptionBar()->SetImage((dir + L"caption.png").c_str());
    skin.GetCaptionBar()->SetText(L"联系人 Contacts");
    skin.SetBackColor(RGB(0xF5, 0xF5, 0xF5));
    RECT client;
    GetClientRect(host.hwnd(), &client);

    auto* tree = new CTTreeCtrl;
    tree->Create(skin.GetContainer(), VSTYLE_DEFAULT | VSTYLE_SCROLL, 0, 6, 36, client.right - 12,
                 client.bottom - 42, kTreeId);
    tree->SetBackgroundColor(0xFFFFFF);
    tree->SetBorderShow(true);
    tree->SetScrollBarImage((dir + L"scrollbar_v.png").c_str(), nullptr);
    tree->SetStateImage((dir + L"contacts\\presence.png").c_str());
    const std::wstring avatar = dir + L"contacts\\avatar.png";
    const std::wstring close = dir + L"contacts\\close.png";
    struct Contact {
        const wchar_t* name;
        const wchar_t* note;
        DWORD presence;
        const wchar_t* time;
    } friends[] = {
        {L"张伟", L"今天有新货吗？", 0x0400, L"09:12"},
        {L"李娜 Lina", L"好的，谢谢", 0x0800, L"昨天"},
        {L"王芳", L"", 0x1000, nullptr},
        {L"陈强", L"[离线]", 0x0100, L"周一"},
    };
    CTTreeNode* group = tree->CreateNode();
    group->SetText(L"我的好友 (3/4)");
    tree->GetRootNode()->AppendChild(group, 0);
    CTTreeNode* selected = nullptr;
    for (const Contact& c : friends) {
        CTTreeNode* leaf = tree->CreateNode();
        leaf->SetText(c.name);
        leaf->SetNoteText(c.note);
        leaf->SetCloseImagePath(close.c_str());
        leaf->SetImage(avatar.c_str());
        leaf->ModifyState(0, c.presence, 0);
        if (c.time)
            leaf->SetRecentContactsTime(c.time);
        group->AppendChild(leaf, 1);
        if (!selected)
            selected = leaf;
    }
    // The greet link fits a selected row.
    selected->ShowGreet(true);
    selected->SetPersonInCompanyImg((dir + L"contacts\\badge.png").c_str());
    CTTreeNode* colleagues = tree->CreateNode();
    colleagues->SetText(L"同事 (0/2)");
    tree->GetRootNode()->AppendChild(colleagues, 0);
    for (const wchar_t* name : {L"赵敏", L"孙磊"}) {
        CTTreeNode* leaf = tree->CreateNode();
        leaf->SetText(name);
        leaf->SetImage(avatar.c_str());
        colleagues->AppendChild(leaf, 1);
    }
    CTTreeNode* blacklist = tree->CreateNode();
    blacklist->SetText(L"黑名单");
    tree->GetRootNode()->AppendChild(blacklist, 0);

    // Expand both groups and select the first friend, the way the user does it.
    auto click = [&](CTTreeNode* node) {
        const RECT* r = node->GetRect();
        const LPARAM at = MAKELPARAM(r->left + 60, (r->top + r->bottom) / 2);
        SendMessageW(host.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(host.hwnd(), WM_LBUTTONUP, 0, at);
    };
    click(group);
    click(colleagues);
    click(selected);
    ASSERT_TRUE(selected->GetState() & VSTATE_SELECTED);
    ASSERT_TRUE(colleagues->GetState() & NODESTATE_EXPANDED);

    kvtest::DibCanvas canvas(client.right, client.bottom, 0xFF000000);
    HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                             DEFAULT_PITCH, L"微软雅黑");
    HGDIOBJ old = SelectObject(canvas.hdc(), font);
    ASSERT_EQ(1, skin.Draw(canvas.hdc(), false));
    SelectObject(canvas.hdc(), old);
    DeleteObject(font);
    EXPECT_TRUE(canvas.Save((kvtest::ProgramDir() + L"node-view-tree.png").c_str()));

    // The selected row is filled with its colour, 50 pixels high.
    const RECT* s = selected->GetRect();
    EXPECT_EQ(50, s->bottom - s->top);
    EXPECT_EQ(viewtest::Rgb(0xE3E9FF), canvas.Rgb(s->right - 3, s->top + 2));
    // Frame of the tree.
    EXPECT_EQ(viewtest::Rgb(0xDCDCDC), canvas.Rgb(6, 100));
    host.Pump();
}

} // namespace
