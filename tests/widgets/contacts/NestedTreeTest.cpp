/*
 * Tests two nested group trees, the check tree and the company tree, each placed in a hidden view
 * host with a recording window set as the tree's parent for reports. NestedHost creates the tree,
 * and Make adds a group under a parent id at a given level, fills it with records of the given
 * statuses and turns flashing off. Tests call Relayout before reading header rectangles. Input
 * goes through the host's Down, Up, Move and Route, and timer messages are routed by hand. The
 * last test draws three nested levels in a skinned window, saves the picture and compares where
 * the header glyphs start.
 */
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../framework/ViewHost.h"
#include "CaptionBar.h"
#include "CheckTreeCtrl.h"
#include "CompanyTreeCtrl.h"
#include "RectAssert.h"
#include "SWindow.h"
#include "TreeFixture.h"

namespace {

using kvtest::Expect;
using kvtest::SameRect;

// Control id given to Create; it comes back as idFrom of the right-click NMHDR and as the low word
// of the posted WM_COMMAND.
const WORD kTreeId = 88;

// Filter for the recording parent: it keeps only button-up and mouse-move messages, the two report
// kinds checked here (clicks and avatar rests), so Matches({}) means neither was sent.
bool MouseReports(UINT msg)
{
    return msg == WM_LBUTTONUP || msg == WM_MOUSEMOVE;
}

// A nested tree (check or company) in a hidden host window, with a window that receives its
// reports. The tests send the timer messages themselves.
template <class Tree, class Group, class Record> struct NestedHost {
    viewtest::ViewHost host;
    kvtest::RecordingWindow parent{MouseReports};
    Tree* tree = new Tree;

    NestedHost()
    {
        // Arguments are x, y, width and height, so the tree starts at (10, 20); the expected
        // header rectangles below start from that origin, e.g. the company tree's first header at
        // (10, 20).
        tree->Create(&host.root, VSTYLE_DEFAULT | VSTYLE_SCROLL, 0, 10, 20, 250, 260, kTreeId);
        // Clicks and avatar rests are reported to this recording window, not to the host.
        tree->SetParentHwnd(parent.hwnd());
    }
    // Runs before the members are destroyed, so every group is cleared while host still exists.
    ~NestedHost() { tree->ClearAllTreeSetNode(); }

    // Records get consecutive ids from firstId in the order of statuses. Example: Make(2, 1, 2,
    // {1, 2}, 200) puts record 200 (status 1) and 201 (status 2) in group 2 under group 1.
    Group* Make(int id, int parentId, int level, std::vector<int> statuses, int firstId)
    {
        Group* g = tree->CreateSetNode(id, parentId, level);
        g->SetNodeText(L"G");
        for (size_t i = 0; i < statuses.size(); ++i)
            tree->AddTreeNode(id, treetest::MakeRecord<Record>(firstId + static_cast<int>(i),
                                                               statuses[i], L"Name"));
        tree->EnableFlashNode(0);
        return g;
    }
    // The point (x, y) relative to the top left of a group's header.
    LPARAM At(Group* g, int x, int y)
    {
        // A reference to the rectangle computed by the last Relayout.
        const RECT& r = g->GetTreeNodeRect();
        return MAKELPARAM(r.left + x, r.top + y);
    }
};

using CheckHost = NestedHost<CCheckTreeCtrl, CCheckTreeSetNode, sCheckTreeNodeInfo>;
using CompanyHost = NestedHost<CCompanyTreeCtrl, CCompanyTreeSetNode, sComapnyTreeNodeInfo>;
using CheckTitle = treetest::TitleOf<CCheckTreeSetNode>;
using CompanyTitle = treetest::TitleOf<CCompanyTreeSetNode>;

TEST(CheckTree, RecordLayouts)
{
    // The two record types are pinned to the same size, and only on 32-bit builds; other builds
    // skip the check.
    if (sizeof(void*) != 4)
        GTEST_SKIP() << "pinned for the 32-bit build";
    EXPECT_EQ(sizeof(sCheckTreeNodeInfo), 1624u);
    EXPECT_EQ(sizeof(sComapnyTreeNodeInfo), 1624u);
}

TEST(CheckTree, NestingShowsAndHidesSubGroups)
{
    CheckHost t;
    CCheckTreeSetNode* a = t.Make(1, 0, 1, {1}, 100);
    CCheckTreeSetNode* b = t.Make(2, 1, 2, {1, 2}, 200);
    CCheckTreeSetNode* c = t.Make(3, 2, 3, {1}, 300);
    // Headers are 25 pixels high, so A, B and C stack at 21, 46 and 71 while collapsed.
    t.tree->Relayout();
    // Inside the frame's 1-pixel edge: headers at 21, 46 and 71.
    EXPECT_TRUE(SameRect(a->GetTreeNodeRect(), RECT{11, 21, 258, 46}));
    EXPECT_EQ(b->GetTreeNodeRect().top, 46);
    EXPECT_EQ(c->GetTreeNodeRect().top, 71);

    // Collapsing A (a first click expands it) hides B and C and collapses them.
    t.host.Up(50, 30);
    EXPECT_EQ(a->GetNodeExpand(), 1);
    b->SetNodeExpand(1);
    t.host.Up(50, 30);
    EXPECT_EQ(a->GetNodeExpand(), 0);
    EXPECT_EQ(b->GetNodeExpand(), 0);
    // 75 is three 25-pixel headers.
    EXPECT_EQ(t.tree->GetTreeSetNodeHeight(), 75) << "hidden groups keep their last rectangles";
    int setId = 0, id = 0;
    POINT where = {50, 50};
    // (50, 50) lay in B's header (46..71), but B is hidden, so nothing is hit.
    EXPECT_EQ(t.tree->RbHitTreeNode(where, setId, id, nullptr), 0) << "B is hidden";

    // Expanding A shows B and also C, although B is collapsed.
    t.host.Up(50, 30);
    EXPECT_EQ(b->GetNodeExpand(), 0);
    // With A open, its single 30-pixel row covers 46..76; a hit returns 2 for a row and 1 for a
    // header, and setId names the group.
    EXPECT_EQ(t.tree->RbHitTreeNode(where, setId, id, nullptr), 2) << "A's row";
    EXPECT_EQ(setId, 1);
    POINT bHeader = {50, b->GetTreeNodeRect().top + 5};
    EXPECT_EQ(t.tree->RbHitTreeNode(bHeader, setId, id, nullptr), 1);
    EXPECT_EQ(setId, 2);
    POINT cHeader = {50, c->GetTreeNodeRect().top + 5};
    // C follows B's header directly because B stays collapsed.
    EXPECT_EQ(c->GetTreeNodeRect().top, b->GetTreeNodeRect().bottom);
    EXPECT_EQ(t.tree->RbHitTreeNode(cHeader, setId, id, nullptr), 1);
    EXPECT_EQ(setId, 3);
}

TEST(CheckTree, CountsAndTitlesIncludeSubGroups)
{
    CheckHost t;
    CCheckTreeSetNode* a = t.Make(1, 0, 1, {1}, 100);
    CCheckTreeSetNode* b = t.Make(2, 1, 2, {1, 2}, 200);
    CCheckTreeSetNode* c = t.Make(3, 2, 3, {6}, 300);
    // A counts its own record, B's two and C's one: 4. Only status 1 counts as online here (100
    // and 200), giving 2.
    EXPECT_EQ(a->GetChildNodeNumber(), 4);
    EXPECT_EQ(a->GetOnLineNodeNumber(), 2);
    EXPECT_EQ(t.tree->GetSetNodeAllChildNumber(1), 4);
    EXPECT_EQ(t.tree->GetSetNodeAllChildNumber(2), 3);
    // A status change in C rebuilds the titles of C, B and A.
    EXPECT_EQ(t.tree->ChangeNodeNetStatus(3, 300, 1), 1);
    EXPECT_EQ(CheckTitle::Get(*c), L"G[1/1]");
    EXPECT_EQ(CheckTitle::Get(*b), L"G[2/3]");
    EXPECT_EQ(CheckTitle::Get(*a), L"G[3/4]");
    // A lone record going offline moves nothing but still rebuilds the title.
    EXPECT_EQ(c->ChangeTreeNodeNetStatus(300, 2), 1);
    EXPECT_EQ(CheckTitle::Get(*a), L"G[2/4]");
    EXPECT_EQ(c->ChangeTreeNodeNetStatus(300, 2), 1) << "same status";
    // An online record going offline goes to the end.
    EXPECT_EQ(b->ChangeTreeNodeNetStatus(200, 6), 1);
    // Record 200 going offline is moved behind 201.
    EXPECT_EQ(treetest::Ids(*b), (std::vector<int>{201, 200}));
    // DeleteNode's count title is recursive too.
    t.tree->DeleteNode(1, 100, 1);
    EXPECT_EQ(CheckTitle::Get(*a), L"G[3]");
}

TEST(CheckTree, ParentCyclesStopTheWalks)
{
    CheckHost t;
    // Groups 5 and 6 name each other as parent and group 7 names itself; each count, title
    // rebuild, expand and layout walk must return.
    CCheckTreeSetNode* x = t.Make(5, 6, 2, {1}, 500);
    CCheckTreeSetNode* y = t.Make(6, 5, 2, {1, 1}, 600);
    CCheckTreeSetNode* self = t.Make(7, 7, 2, {1}, 700);
    // X counts at least its own record and Y's two; the lone self-parented group counts only its
    // own.
    EXPECT_GE(x->GetChildNodeNumber(), 3);
    EXPECT_EQ(self->GetChildNodeNumber(), 1);
    x->ReSetOnOrOfflineNodeInfo();
    self->ReSetOnOrOfflineNodeInfo();
    t.tree->SetChildNodeExpand(x, true);
    t.tree->SetChildNodeExpand(y, false);
    t.tree->Relayout();
    SUCCEED() << "no walk ran forever";
}

TEST(CheckTree, InsertedGroupIsACompleteTopGroup)
{
    CheckHost t;
    t.Make(1, 0, 1, {1}, 100);
    // Group 9 is created in front of group 1; the sub-group made next names it as parent.
    CCheckTreeSetNode* front = t.tree->InSertSetNodeBefore(9, 1);
    ASSERT_NE(front, nullptr);
    CCheckTreeSetNode* sub = t.Make(10, 9, 2, {1, 1}, 1000);
    EXPECT_EQ(front->GetChildNodeNumber(), 2) << "the inserted group finds its sub-groups";
    front->SetNodeText(L"F");
    front->ReSetOnOrOfflineNodeInfo();
    // The title is the same whether the front group or its sub-group rebuilds it.
    EXPECT_EQ(CheckTitle::Get(*front), L"F[2/2]");
    sub->ReSetOnOrOfflineNodeInfo();
    EXPECT_EQ(CheckTitle::Get(*front), L"F[2/2]");
    t.tree->Relayout();
    // 21 is the first header's top inside the frame edge, so the inserted group is laid out first.
    EXPECT_EQ(front->GetTreeNodeRect().top, 21);
    // Its rows are 30 pixels high, as a top group made by CreateSetNode.
    t.tree->AddTreeNode(9, treetest::MakeRecord<sCheckTreeNodeInfo>(900, 1));
    front->SetNodeExpand(1);
    t.tree->Relayout();
    // One 25-pixel header plus one 30-pixel row.
    EXPECT_EQ(front->GetTreeNodeRect().bottom - front->GetTreeNodeRect().top, 25 + 30);
}

TEST(CheckTree, PlusButtonAndRowClicksAreSentToTheParent)
{
    CheckHost t;
    CCheckTreeSetNode* a = t.Make(1, 0, 1, {1, 1}, 100);
    t.tree->Relayout();
    // Hovering the header shows the plus button at its right end.
    EXPECT_EQ(t.host.Move(50, 30), 1);
    EXPECT_EQ(a->GetTreeNodeStatus() & SETNODE_HOVER, SETNODE_HOVER);
    kvtest::DibCanvas canvas(400, 300, 0xFFFFFFFF);
    t.tree->Draw(canvas.hdc());
    const RECT& r = a->GetTreeNodeRect();
    // Sampled inside the last 30 pixels of the header, where the plus sign is drawn while hovered.
    EXPECT_EQ(canvas.Rgb(r.right - 30 + 12, r.top + 12), 0x3C8CDCu) << "the plus sign";
    EXPECT_EQ(canvas.Rgb(r.right - 40, r.top + 3), 0xF2F2F2u) << "the hover fill";

    // A click on it reports the group and does not toggle it.
    t.host.Up(r.right - 15, r.top + 10);
    EXPECT_EQ(a->GetNodeExpand(), 0);
    EXPECT_TRUE(t.parent.Matches({{WM_LBUTTONUP, 1, 0, Expect::Sent}}));
    t.parent.Clear();

    // A click on a row reports the record and fills the row with the hover colour.
    t.host.Up(50, 30);
    ASSERT_EQ(a->GetNodeExpand(), 1);
    // Header 25 plus the first 30-pixel row plus 10 lands in the second row, record 101.
    t.host.Up(100, r.top + 25 + 30 + 10);
    EXPECT_TRUE(t.parent.Matches({{WM_LBUTTONUP, 101, 0, Expect::Sent}}));
    canvas.Fill(0xFFFFFFFF);
    t.tree->Draw(canvas.hdc());
    EXPECT_EQ(canvas.Rgb(200, r.top + 25 + 30 + 2), 0xF2F2F2u);
    // The fill leaves the tree's frame (drawn with the DC's black pen) alone.
    EXPECT_EQ(canvas.Rgb(r.left, r.top + 25 + 30 + 2), 0u);
    EXPECT_EQ(canvas.Rgb(r.left + 1, r.top + 25 + 30 + 2), 0xF2F2F2u);

    // Presses and right clicks do nothing; a double click is posted to the host.
    t.parent.Clear();
    t.host.Posted().Clear();
    // Down and the right-button release return 0; the double click returns 1 and is posted to the
    // host as WM_COMMAND with id 88 and code 5, while the parent receives nothing.
    EXPECT_EQ(t.host.Down(100, 80), 0);
    EXPECT_EQ(t.host.Route(WM_RBUTTONUP, 0, MAKELPARAM(100, 80)), 0);
    EXPECT_EQ(t.host.Route(WM_LBUTTONDBLCLK, 0, MAKELPARAM(100, 80)), 1);
    EXPECT_TRUE(t.parent.Matches({}));
    EXPECT_TRUE(t.host.Posted().Matches({{WM_COMMAND, MAKEWPARAM(kTreeId, 5), 0, Expect::Posted}}));
}

TEST(CheckTree, RowHeights)
{
    CheckHost t;
    CCheckTreeSetNode* a = t.Make(1, 0, 1, {1, 1}, 100);
    a->SetNodeExpand(1);
    t.tree->Relayout();
    EXPECT_EQ(a->GetTreeNodeRect().bottom - a->GetTreeNodeRect().top, 25 + 2 * 30);
    // Tall rows are 60 pixels instead of 30.
    t.tree->SetNodeHeight(true);
    t.tree->Relayout();
    EXPECT_EQ(a->GetTreeNodeRect().bottom - a->GetTreeNodeRect().top, 25 + 2 * 60);
    // x 20 from the left in the first tall row (y 25..85 of the group) is in the avatar area; x 70
    // is not.
    POINT avatar = {a->GetTreeNodeRect().left + 20, a->GetTreeNodeRect().top + 60};
    EXPECT_EQ(a->InTreeChildNodePicRect(avatar), 1);
    POINT text = {a->GetTreeNodeRect().left + 70, a->GetTreeNodeRect().top + 60};
    EXPECT_EQ(a->InTreeChildNodePicRect(text), 0);

    // Tall rows draw the note in its colour; short rows do not.
    sCheckTreeNodeInfo* noted =
        treetest::MakeRecord<sCheckTreeNodeInfo>(150, 1, L"N", L"", L"a note here");
    // Pushed to the front, so the noted record fills the first row band checked below.
    t.tree->PushNodeFront(1, noted);
    HFONT font = viewtest::SharpFont(12);
    t.tree->SetFont(font);
    kvtest::DibCanvas canvas(400, 300, 0xFFFFFFFF);
    t.tree->Draw(canvas.hdc());
    const int top = a->GetTreeNodeRect().top + 25;
    // A right edge above 0 means grey note pixels were found in that band.
    EXPECT_GT(viewtest::FindColour(canvas, 0x808080, 0, top, 400, top + 60).right, 0);
    t.tree->SetNodeHeight(false);
    t.tree->Relayout();
    canvas.Fill(0xFFFFFFFF);
    t.tree->Draw(canvas.hdc());
    EXPECT_EQ(viewtest::FindColour(canvas, 0x808080, 0, top, 400, top + 30).right, 0);
    DeleteObject(font);
}

TEST(CheckTree, DoubleClickHitSkipsHiddenGroups)
{
    CheckHost t;
    CCheckTreeSetNode* a = t.Make(1, 0, 1, {1}, 100);
    CCheckTreeSetNode* b = t.Make(2, 1, 2, {1}, 200);
    b->SetNodeExpand(1);
    t.tree->Relayout();
    // B shows its row below both headers; then A is expanded and collapsed, hiding B.
    POINT bRow = {100, b->GetTreeNodeRect().top + 25 + 10};
    // DbHitTreeNode returns the record id under the point: B's row holds 200.
    EXPECT_EQ(t.tree->DbHitTreeNode(bRow, nullptr, nullptr), 200);
    // The first click expands A and the second collapses it, which hides B.
    t.host.Up(50, 30);
    t.host.Up(50, 30);
    EXPECT_EQ(t.tree->DbHitTreeNode(bRow, nullptr, nullptr), 0);
    EXPECT_EQ(a->GetNodeExpand(), 0);
}

TEST(CompanyTree, TopGroupsStartExpanded)
{
    CompanyHost t;
    CCompanyTreeSetNode* a = t.Make(1, 0, 1, {1}, 100);
    CCompanyTreeSetNode* b = t.Make(2, 1, 2, {1}, 200);
    t.tree->Relayout();
    // A top-level group starts expanded and a level-2 group starts collapsed, so A is 25 + 30 = 55
    // high and B is only a header.
    EXPECT_EQ(a->GetNodeExpand(), 1);
    EXPECT_EQ(b->GetNodeExpand(), 0);
    // No frame inset: the first header starts at the tree's own top.
    EXPECT_TRUE(SameRect(a->GetTreeNodeRect(), RECT{10, 20, 258, 75}));
    EXPECT_TRUE(SameRect(b->GetTreeNodeRect(), RECT{10, 75, 258, 100}));
    // y 80 is in B's header (75..100); expanding adds B's 30-pixel row, so its bottom becomes 130.
    t.host.Up(50, 80);
    EXPECT_EQ(b->GetNodeExpand(), 1);
    EXPECT_EQ(b->GetTreeNodeRect().bottom, 130);
    EXPECT_TRUE(t.parent.Matches({})) << "header clicks report nothing";
    // y 50 is in A's row (45..75).
    t.host.Up(50, 50);
    EXPECT_TRUE(t.parent.Matches({})) << "row clicks report nothing";
}

TEST(CompanyTree, RestingOnAnAvatarIsReportedByTheTimer)
{
    CompanyHost t;
    CCompanyTreeSetNode* a = t.Make(1, 0, 1, {1, 1}, 100);
    t.tree->Relayout();
    const HWND host = t.host.host.hwnd();
    // Top of A's second row: header 25 plus one 30-pixel row.
    const int row1 = a->GetTreeNodeRect().top + 25 + 30;
    // The avatar column of level 1 is x 12 to 36 from the group's left.
    EXPECT_EQ(t.host.Move(10 + 20, row1 + 10), 1);
    // A second move inside the avatar column before the timer fires.
    t.host.Move(10 + 22, row1 + 12);
    EXPECT_EQ(t.host.Route(WM_TIMER, TIMER_COMPANY_AVATAR, 0), 0);
    // The report carries record 101 and row1, the row's top, not the pointer's y (row1 + 12).
    EXPECT_TRUE(t.parent.Matches({{WM_MOUSEMOVE, 101, row1, Expect::Sent}}));
    // KillTimer fails because no timer is left running.
    EXPECT_FALSE(KillTimer(host, TIMER_COMPANY_AVATAR)) << "the report ends the timer";

    // Moving on to a header before the timer fires reports id 0 and the pointer's y.
    t.parent.Clear();
    t.host.Move(10 + 20, row1 + 10);
    t.host.Move(100, a->GetTreeNodeRect().top + 5);
    t.host.Route(WM_TIMER, TIMER_COMPANY_AVATAR, 0);
    // After the pointer leaves for a header, the report carries id 0 and that header point's y.
    EXPECT_TRUE(t.parent.Matches({{WM_MOUSEMOVE, 0, a->GetTreeNodeRect().top + 5, Expect::Sent}}));

    // Resting on a row's text, outside the avatar column, starts nothing.
    t.parent.Clear();
    t.host.Move(150, row1 + 10);
    // Fails: a move over the text starts no timer.
    EXPECT_FALSE(KillTimer(host, TIMER_COMPANY_AVATAR));
    t.host.Move(10 + 20, row1 + 10);
    EXPECT_TRUE(KillTimer(host, TIMER_COMPANY_AVATAR)) << "an avatar starts the 500-ms wait";
}

TEST(CompanyTree, RightClickGoesToTheHost)
{
    CompanyHost t;
    t.Make(1, 0, 1, {1}, 100);
    t.tree->Relayout();
    NMHDR seen = {};
    int calls = 0;
    t.host.host.onMessage = [&](UINT msg, WPARAM, LPARAM lp, bool& handled) -> LRESULT {
        if (msg == WM_RBUTTONUP && lp) {
            ++calls;
            seen = *reinterpret_cast<const NMHDR*>(lp);
            handled = true;
        }
        return 0;
    };
    t.host.Route(WM_RBUTTONUP, 0, MAKELPARAM(60, 60));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen.idFrom, kTreeId);
    EXPECT_EQ(seen.code, static_cast<UINT>(NM_RCLICK));
    EXPECT_TRUE(t.parent.Matches({}));
}

TEST(CompanyTree, ScreenshotOfThreeNestedLevels)
{
    kvtest::RecordingWindow host{kvtest::RecordingWindow::DefaultFilter,
                                 WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{120, 120, 440, 620}};
    host.onMessage = [](UINT msg, WPARAM, LPARAM, bool& handled) -> LRESULT {
        // The host is a visible window; these two messages are swallowed so the test's window
        // cannot be moved or closed through them while it runs.
        handled = msg == WM_SYSCOMMAND || msg == WM_NCLBUTTONDOWN;
        return 0;
    };
    CSWindow skin;
    skin.SubclassWindow(host.hwnd());
    // Processes pending messages after subclassing, before the caption and container are set up.
    host.Pump();
    skin.GetCaptionBar()->SetImage(treetest::SkinPicture(L"caption.png").c_str());
    skin.GetCaptionBar()->SetText(L"公司通讯录 Company");
    skin.SetBackColor(RGB(0xFF, 0xFF, 0xFF));
    RECT client;
    GetClientRect(host.hwnd(), &client);
    auto* tree = new CCompanyTreeCtrl;
    // Placed at (1, 31); the glyph search below starts from these coordinates.
    tree->Create(skin.GetContainer(), VSTYLE_DEFAULT | VSTYLE_SCROLL, 0, 1, 31, client.right - 2,
                 client.bottom - 32, kTreeId);
    HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                             DEFAULT_PITCH, L"微软雅黑");
    tree->SetFont(font);
    struct Level {
        int id, parent, level;
        const wchar_t* name;
        std::vector<const wchar_t*> people;
    } levels[] = {
        {1, 0, 1, L"总公司", {L"周总"}},
        {2, 1, 2, L"市场部", {L"陈经理", L"林小姐"}},
        {3, 2, 3, L"华东区", {L"赵一", L"钱二", L"孙三"}},
        {4, 1, 2, L"技术部", {L"吴工"}},
    };
    int nextId = 100;
    const wchar_t* heads[] = {L"head\\1.png", L"head\\2.png", L"head\\3.png", L"head\\4.png"};
    for (const Level& l : levels) {
        CCompanyTreeSetNode* g = tree->CreateSetNode(l.id, l.parent, l.level);
        g->SetNodeText(l.name);
        g->SetTextColor(RGB(0x33, 0x33, 0x33));
        g->SetModulePath(kvtest::ProgramDir().c_str());
        for (const wchar_t* person : l.people) {
            // The status cycles with the id: remainder 3 gives 2, remainder 1 gives 3, others give
            // 1. Example: 100 gives 1, 101 gives 3, 103 gives 2. The head picture uses the same
            // remainder.
            const int status = nextId % 4 == 3 ? 2 : (nextId % 4 == 1 ? 3 : 1);
            const std::wstring head = treetest::SkinPicture(heads[nextId % 4]);
            tree->AddTreeNode(l.id, treetest::MakeRecord<sComapnyTreeNodeInfo>(
                                        nextId++, status, person, head.c_str(), L"note"));
        }
    }
    tree->SetAllNodeFace(treetest::SkinPicture(L"head\\border.png").c_str());
    tree->SetNodeHeight(true);
    CCompanyTreeSetNode* market = nullptr;
    for (const Level& l : levels) {
        std::vector<int> ids;
        tree->GetSetNodeAllChildNode(l.id, ids);
        tree->UpdateSetNodeInfo(l.id);
        // The test takes group 2's rectangle from the pointer CreateSetNode(2, 1, 2) returns here,
        // after the group was filled.
        if (l.id == 2)
            market = tree->CreateSetNode(2, 1, 2);
    }
    // Open the second and the third level.
    tree->Relayout();
    ASSERT_NE(market, nullptr);
    const RECT mr = market->GetTreeNodeRect();
    // The click goes through the skin's container at x 60, 10 pixels below the market header's
    // top.
    skin.GetContainer()->HandleMsg(host.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(60, mr.top + 10));
    tree->Relayout();
    for (const Level& l : levels)
        tree->UpdateSetNodeInfo(l.id);
    // The third-level group is taken the same way, after the second level was opened and laid out.
    CCompanyTreeSetNode* east = tree->CreateSetNode(3, 2, 3);
    const RECT er = east->GetTreeNodeRect();
    skin.GetContainer()->HandleMsg(host.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(80, er.top + 10));
    tree->EnableFlashNode(0);

    kvtest::DibCanvas canvas(client.right, client.bottom, 0xFF000000);
    // Draw returns 1; the picture is saved next to the program as company-tree.png.
    ASSERT_EQ(1, skin.Draw(canvas.hdc(), false));
    EXPECT_TRUE(canvas.Save((kvtest::ProgramDir() + L"company-tree.png").c_str()));

    // The third level's header glyph is 40 pixels right of the first level's.
    EXPECT_EQ(east->GetNodeExpand(), 1);
    // Bounding box of the non-white pixels in the first header's left 39 columns, starting at the
    // tree's origin (1, 31).
    const RECT glyph1 =
        viewtest::BoundingBox(canvas, 1, 31, 40, 31 + 25, [](uint32_t c) { return c != 0xFFFFFF; });
    // The same search over the third-level header, from x 41.
    const RECT glyph3 = viewtest::BoundingBox(canvas, 41, er.top, 80, er.top + 25,
                                              [](uint32_t c) { return c != 0xFFFFFF; });
    EXPECT_EQ(glyph3.left - glyph1.left, 40);
    // Groups and container children are removed before DeleteObject, so the font is deleted after
    // the tree that was given it.
    tree->ClearAllTreeSetNode();
    skin.GetContainer()->RemoveAllChildItem();
    DeleteObject(font);
}

} // namespace
