#include <windows.h>

#include <commctrl.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../framework/ViewHost.h"
#include "CaptionBar.h"
#include "RectAssert.h"
#include "SWindow.h"
#include "TreeCtrlEx.h"
#include "TreeFixture.h"

namespace {

using kvtest::Expect;
using kvtest::SameRect;
using Title = treetest::TitleOf<CTreeSetNode>;

const WORD kTreeId = 77;

sTreeNodeInfo* Rec(int id, int status, const wchar_t* name = L"", const wchar_t* path = L"",
                   const wchar_t* note = L"")
{
    return treetest::MakeRecord<sTreeNodeInfo>(id, status, name, path, note);
}

// The scroll view's draw-bars flag, read through a member pointer.
struct BarsOf : CTScrollView {
    static int Get(CTScrollView& view) { return view.*(&BarsOf::m_bDrawScrollBar); }
};

// A tree in a hidden host window, created the way the main user interface creates it.
struct TreeHost {
    viewtest::ViewHost host;
    CTTreeCtrlEx* tree = new CTTreeCtrlEx;

    explicit TreeHost(RECT r = {10, 20, 260, 220})
    {
        tree->Create(&host.root, VSTYLE_DEFAULT | VSTYLE_SCROLL, 0, r.left, r.top, r.right - r.left,
                     r.bottom - r.top, kTreeId);
        tree->SetModulePath(kvtest::ProgramDir().c_str());
    }
    ~TreeHost() { tree->ClearAllTreeSetNode(); }

    // A group with records of the given statuses, ids from firstId on.
    CTreeSetNode* Group(int id, std::vector<int> statuses, int firstId, bool expand = true,
                        int special = 0)
    {
        CTreeSetNode* g = tree->CreateSetNode(id, special);
        g->SetNodeText(L"Group");
        for (size_t i = 0; i < statuses.size(); ++i)
            tree->AddTreeNode(id, Rec(firstId + static_cast<int>(i), statuses[i], L"Name"));
        g->SetNodeExpand(expand ? 1 : 0);
        // The tests send the timer messages themselves.
        tree->EnableFlashNode(0);
        return g;
    }
    LRESULT Timer(UINT_PTR offset)
    {
        return host.Route(WM_TIMER, reinterpret_cast<UINT_PTR>(static_cast<CTView*>(tree)) + offset,
                          0);
    }
};

TEST(TreeCtrlEx, LayoutWithAndWithoutTheBar)
{
    TreeHost t;
    CTreeSetNode* a = t.Group(1, {1, 1}, 100);
    CTreeSetNode* b = t.Group(2, {1}, 200, false);
    t.tree->Relayout();
    // Content 25 + 120 + 25 fits in 200 - 10: no bar, the groups lose the 2-pixel edge only.
    EXPECT_FALSE(t.tree->GetScrollBar(1)->IsVisible());
    EXPECT_TRUE(SameRect(a->GetTreeNodeRect(), RECT{10, 20, 258, 165}));
    EXPECT_TRUE(SameRect(b->GetTreeNodeRect(), RECT{10, 165, 258, 190}));
    EXPECT_EQ(t.tree->GetTreeSetNodeHeight(), 170);
    SIZE size = {-1, -1};
    t.tree->GetViewSize(size);
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 170);

    // Two more rows overflow: the bar shows and the groups are 12 pixels narrower.
    t.tree->AddTreeNode(1, Rec(102, 1));
    t.tree->AddTreeNode(1, Rec(103, 1));
    t.tree->Relayout();
    EXPECT_TRUE(t.tree->GetScrollBar(1)->IsVisible());
    EXPECT_TRUE(SameRect(a->GetTreeNodeRect(), RECT{10, 20, 248, 285}));

    // Scrolling moves the groups up by the bar's position.
    t.tree->GetScrollBar(1)->SetScrollPos(40, 0);
    t.tree->Relayout();
    EXPECT_EQ(a->GetTreeNodeRect().top, 20 - t.tree->GetScrollBar(1)->GetScrollPos());
    EXPECT_GT(t.tree->GetScrollBar(1)->GetScrollPos(), 0);
}

TEST(TreeCtrlEx, GroupsAndRecordsAreFoundById)
{
    TreeHost t;
    CTreeSetNode* a = t.Group(1, {1}, 100);
    EXPECT_EQ(t.tree->CreateSetNode(1, 0), a) << "an existing id gives the existing group";
    t.Group(2, {1}, 200);
    t.Group(3, {1, 1}, 300);
    EXPECT_EQ(t.tree->IsSetNodeExist(3), 1);
    EXPECT_EQ(t.tree->IsSetNodeExist(4), 0);
    EXPECT_EQ(t.tree->IsNodeExist(301), 1);
    EXPECT_EQ(t.tree->IsNodeExist(2, 301), 0);
    EXPECT_EQ(t.tree->IsNodeExist(3, 301), 1);
    short status = 0;
    EXPECT_EQ(t.tree->IsNodeExist(200, status), 1);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(t.tree->GetSetNodeAllChildNumber(3), 2);
    std::vector<int> ids;
    EXPECT_EQ(t.tree->GetSetNodeAllChildNode(3, ids), 0);
    EXPECT_EQ(ids, (std::vector<int>{300, 301}));

    // A flashing record of the third group is found by id alone.
    t.tree->StartFlashNode(3, 301, 1);
    EXPECT_EQ(t.tree->IsNodeFlash(301), 1);
    EXPECT_EQ(t.tree->IsNodeFlash(2, 301), 0);
    t.tree->StopFlashNode(301);
    EXPECT_EQ(t.tree->IsNodeFlash(301), 0);

    // A record for an absent group stays with the caller.
    sTreeNodeInfo* stray = Rec(900, 1);
    EXPECT_EQ(t.tree->AddTreeNode(9, stray), 0);
    EXPECT_EQ(t.tree->PushNodeFront(9, stray), 0);
    EXPECT_EQ(t.tree->AddTreeNode(1, nullptr), 0);
    EXPECT_EQ(t.tree->IsNodeExist(900), 0);
    delete stray;

    // PushNodeFront rebuilds the title; AddTreeNode does not.
    EXPECT_EQ(t.tree->PushNodeFront(1, Rec(101, 6)), 1);
    EXPECT_EQ(Title::Get(*a), L"Group[1/2]");
    t.tree->AddTreeNode(1, Rec(102, 1));
    EXPECT_EQ(Title::Get(*a), L"Group[1/2]");
    EXPECT_EQ(t.tree->UpdateSetNodeInfo(1), 1);
    EXPECT_EQ(Title::Get(*a), L"Group[2/3]");
}

TEST(TreeCtrlEx, DeleteModesAndStatusOperations)
{
    TreeHost t;
    CTreeSetNode* a = t.Group(1, {1, 1, 1}, 100);
    a->SetNodeText(L"A");
    t.tree->DeleteNode(1, 100, 1);
    EXPECT_EQ(Title::Get(*a), L"A[2]");
    t.tree->DeleteNode(1, 101, 0);
    EXPECT_EQ(Title::Get(*a), L"A[1/1]");

    t.Group(2, {1, 1}, 200);
    EXPECT_EQ(t.tree->ChangeNodeNetStatus(2, 200, 2), 1);
    EXPECT_EQ(t.tree->ChangeNodeNetStatus(7, 200, 2), 0);
    t.tree->SetAllNodeOffLineStatus(2);
    short status = 0;
    t.tree->IsNodeExist(102, status);
    EXPECT_EQ(status, 6);
    t.tree->IsNodeExist(201, status);
    EXPECT_EQ(status, 1);
    t.tree->SetTreeNodeNetStatus(201, 3);
    t.tree->IsNodeExist(201, status);
    EXPECT_EQ(status, 3);

    t.tree->SetNodeMaxNumber(2, 1);
    EXPECT_EQ(t.tree->GetSetNodeAllChildNumber(2), 1);
    t.tree->DeleteSetAllChildNode(2);
    EXPECT_EQ(t.tree->GetSetNodeAllChildNumber(2), 0);
    t.tree->DeleteSetNode(2);
    EXPECT_EQ(t.tree->IsSetNodeExist(2), 0);

    // A group inserted before another takes its place in the order.
    CTreeSetNode* front = t.tree->InSertSetNodeBefore(5, 1);
    ASSERT_NE(front, nullptr);
    t.tree->Relayout();
    EXPECT_EQ(front->GetTreeNodeRect().top, 20);
    EXPECT_EQ(a->GetTreeNodeRect().top, 45);
}

TEST(TreeCtrlEx, GreetPressPostsTheRecordIdAndTheReleaseSelects)
{
    TreeHost t;
    CTreeSetNode* g = t.Group(1, {1, 2}, 500, true, 1);
    g->SetNodeText(L"Visitors");
    t.tree->Relayout();
    // Row 0: (10, 45, 258, 105); the link is drawn in (218, 79, 258, 105).
    t.host.Posted().Clear();
    EXPECT_EQ(t.host.Down(240, 95), 1);
    EXPECT_EQ(t.host.Up(240, 95), 0);
    EXPECT_TRUE(
        t.host.Posted().Matches({{WM_COMMAND, MAKEWPARAM(kTreeId, 0), 500, Expect::Posted}}));
    int id = 0, setId = 0;
    POINT pt = {240, 95};
    EXPECT_EQ(t.tree->RbHitTreeNode(pt, setId, id, nullptr), 2);
    EXPECT_EQ(id, 500);

    // The time column above the link, and a row of even status, post nothing.
    t.host.Posted().Clear();
    t.host.Down(240, 60);
    t.host.Down(240, 155);
    EXPECT_TRUE(t.host.Posted().Matches({}));
}

TEST(TreeCtrlEx, DoubleClickPostsCodeFiveAndTheHostAsksWhatLiesThere)
{
    TreeHost t;
    t.Group(1, {1, 1}, 300);
    t.tree->Relayout();
    t.tree->StartFlashNode(1, 301, 1);
    t.host.Posted().Clear();
    EXPECT_EQ(t.host.Route(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(50, 120)), 1);
    EXPECT_EQ(t.host.Route(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(300, 120)), 0);
    EXPECT_TRUE(t.host.Posted().Matches({{WM_COMMAND, MAKEWPARAM(kTreeId, 5), 0, Expect::Posted}}));
    POINT pt = {50, 120};
    wchar_t name[260] = L"?";
    char code = 0;
    EXPECT_EQ(t.tree->DbHitTreeNode(pt, name, &code), 301);
    EXPECT_STREQ(name, L"Name");
    EXPECT_EQ(code, static_cast<char>('a' + 301 % 26));
    EXPECT_EQ(t.tree->IsNodeFlash(301), 0) << "the hit stops the flashing";
    POINT header = {50, 30};
    EXPECT_EQ(t.tree->DbHitTreeNode(header, name, &code), 0);
}

TEST(TreeCtrlEx, RightHitTestOnHeaderAndBelowTheLastRow)
{
    TreeHost t;
    t.Group(1, {1, 1}, 300);
    t.Group(2, {1}, 400);
    t.tree->Relayout();
    int setId = -1, id = -1;
    POINT header = {50, 30};
    EXPECT_EQ(t.tree->RbHitTreeNode(header, setId, id, nullptr), 1);
    EXPECT_EQ(setId, 1);
    EXPECT_EQ(id, -1);
    // A deleted row leaves its space until the next layout: rows area, no record.
    t.tree->DeleteNode(1, 301, 3);
    POINT gap = {50, 45 + 60 + 10};
    wchar_t name[260] = L"?";
    EXPECT_EQ(t.tree->RbHitTreeNode(gap, setId, id, name), 2);
    EXPECT_EQ(id, -1);
    POINT second = {50, 200};
    EXPECT_EQ(t.tree->RbHitTreeNode(second, setId, id, name), 2);
    EXPECT_EQ(setId, 2);
    EXPECT_EQ(id, 400);
    EXPECT_STREQ(name, L"Name");
    POINT outside = {300, 30};
    EXPECT_EQ(t.tree->RbHitTreeNode(outside, setId, id, name), 0);
}

TEST(TreeCtrlEx, RightClickIsSentWithAnNmRclickHeader)
{
    TreeHost t;
    t.Group(1, {1}, 300);
    t.tree->Relayout();
    int calls = 0;
    NMHDR seen = {};
    WPARAM seenId = 0;
    t.host.host.onMessage = [&](UINT msg, WPARAM wp, LPARAM lp, bool& handled) -> LRESULT {
        if (msg != WM_RBUTTONUP || !lp)
            return 0;
        ++calls;
        seenId = wp;
        seen = *reinterpret_cast<const NMHDR*>(lp);
        // A skinned host routes the message through its views again: no tree takes it.
        t.host.Route(msg, wp, lp);
        handled = true;
        return 0;
    };
    EXPECT_EQ(t.host.Route(WM_RBUTTONUP, 0, MAKELPARAM(50, 60)), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenId, kTreeId);
    EXPECT_EQ(seen.hwndFrom, nullptr);
    EXPECT_EQ(seen.idFrom, kTreeId);
    EXPECT_EQ(seen.code, static_cast<UINT>(NM_RCLICK));
    t.host.Route(WM_RBUTTONUP, 0, MAKELPARAM(300, 60));
    EXPECT_EQ(calls, 1) << "outside the tree";
}

TEST(TreeCtrlEx, LeftClicksExpandAndSelect)
{
    TreeHost t;
    CTreeSetNode* a = t.Group(1, {1, 1}, 300, false);
    CTreeSetNode* b = t.Group(2, {1}, 400, false);
    t.tree->Relayout();
    EXPECT_TRUE(SameRect(b->GetTreeNodeRect(), RECT{10, 45, 258, 70}));
    t.host.Up(50, 30);
    EXPECT_EQ(a->GetNodeExpand(), 1);
    EXPECT_EQ(a->GetTreeNodeStatus() & SETNODE_CLICKED, SETNODE_CLICKED);
    EXPECT_EQ(b->GetTreeNodeRect().top, 20 + 25 + 120) << "the release lays the tree out";
    t.host.Up(50, 110);
    int setId = 0, id = 0;
    POINT pt = {50, 110};
    t.tree->RbHitTreeNode(pt, setId, id, nullptr);
    EXPECT_EQ(id, 301);
    EXPECT_EQ(a->GetTreeNodeStatus() & SETNODE_CLICKED, 0);
    t.host.Up(50, 30);
    EXPECT_EQ(a->GetNodeExpand(), 0);
}

TEST(TreeCtrlEx, FlashTimerTicksFlashingRows)
{
    TreeHost t;
    t.Group(1, {1}, 300);
    t.Group(2, {1}, 400);
    EXPECT_EQ(t.Timer(0), 1) << "the flash timer is the tree's";
    t.tree->StartFlashNode(2, 400, 1);
    for (int i = 0; i < 3; ++i)
        t.Timer(0);
    // The record and its group have ticked three times: stopping by point shows it.
    t.tree->Relayout();
    EXPECT_EQ(t.tree->IsNodeFlash(400), 1);
    t.tree->StopAllNodeFlash();
    EXPECT_EQ(t.tree->IsNodeFlash(400), 0);
    t.tree->EnableFlashNode(0);
    EXPECT_EQ(t.Timer(0), 1);
    EXPECT_EQ(t.Timer(5), 0) << "not a timer of the tree";
}

TEST(TreeCtrlEx, SlidesAreSteppedByTimerMessages)
{
    TreeHost t({0, 0, 250, 200});
    t.Group(1, {1}, 300);
    t.tree->TreeShiftLeft(TREE_SHIFT_HIDE);
    EXPECT_EQ(BarsOf::Get(*t.tree), 0) << "no bars while sliding";
    // The right edge reaches 0 after ceil(250 / 100) ticks; then the tree hides.
    t.Timer(10);
    EXPECT_EQ(t.tree->GetRect()->right, 150);
    t.Timer(10);
    EXPECT_TRUE(t.tree->IsVisible());
    t.Timer(10);
    EXPECT_FALSE(t.tree->IsVisible());
    EXPECT_EQ(BarsOf::Get(*t.tree), 1);

    // Sliding back in from the left shows the tree and ends on the saved rectangle.
    t.tree->TreeShiftRight(TREE_SHIFT_HIDE);
    EXPECT_TRUE(t.tree->IsVisible());
    EXPECT_TRUE(SameRect(*t.tree->GetRect(), RECT{-250, 0, 0, 200}));
    for (int i = 0; i < 3; ++i)
        t.Timer(21);
    EXPECT_TRUE(SameRect(*t.tree->GetRect(), RECT{0, 0, 250, 200}));
    EXPECT_TRUE(t.tree->IsVisible());
    t.Timer(21);
    EXPECT_TRUE(SameRect(*t.tree->GetRect(), RECT{0, 0, 250, 200})) << "the slide ended";

    // Mouse moves are ignored while a slide runs.
    t.tree->TreeShiftLeft(0);
    EXPECT_TRUE(SameRect(*t.tree->GetRect(), RECT{250, 0, 500, 200}));
    EXPECT_EQ(t.host.Move(300, 30), 0);
    for (int i = 0; i < 3; ++i)
        t.Timer(10);
    EXPECT_TRUE(SameRect(*t.tree->GetRect(), RECT{0, 0, 250, 200}));

    // An unknown mode slides out to the right and comes back.
    t.tree->TreeShiftRight(7);
    for (int i = 0; i < 3; ++i)
        t.Timer(21);
    EXPECT_TRUE(SameRect(*t.tree->GetRect(), RECT{0, 0, 250, 200}));
    EXPECT_EQ(BarsOf::Get(*t.tree), 1);

    // Mode 2 slides out to the right and hides.
    t.tree->TreeShiftRight(TREE_SHIFT_RIGHT_HIDE);
    for (int i = 0; i < 3; ++i)
        t.Timer(20);
    EXPECT_FALSE(t.tree->IsVisible());
}

TEST(TreeCtrlEx, ClearingDuringASlideTurnsTheBarsBackOn)
{
    TreeHost t({0, 0, 250, 200});
    t.Group(1, {1}, 300);
    t.tree->TreeShiftLeft(3);
    t.Timer(10);
    t.tree->ClearAllTreeSetNode();
    EXPECT_EQ(BarsOf::Get(*t.tree), 1);
    EXPECT_TRUE(SameRect(*t.tree->GetRect(), RECT{0, 0, 250, 200}));
    EXPECT_EQ(t.tree->IsSetNodeExist(1), 0);
    t.Timer(10);
    EXPECT_TRUE(SameRect(*t.tree->GetRect(), RECT{0, 0, 250, 200})) << "the slide stopped";
}

TEST(TreeCtrlEx, HoverFollowsThePointer)
{
    TreeHost t;
    CTreeSetNode* a = t.Group(1, {1, 1}, 300);
    t.tree->Relayout();
    EXPECT_EQ(t.host.Move(50, 30), 1);
    EXPECT_EQ(a->GetTreeNodeStatus() & SETNODE_HOVER, SETNODE_HOVER);
    EXPECT_TRUE(t.tree->GetState() & VSTATE_HOVER);
    EXPECT_EQ(t.host.Move(50, 60), 1);
    EXPECT_EQ(a->GetTreeNodeStatus() & SETNODE_HOVER, 0);
    EXPECT_EQ(t.host.Move(350, 60), 0);
    EXPECT_FALSE(t.tree->GetState() & VSTATE_HOVER);
}

// Pixels of the avatar: a red square avatar in a 46-pixel ring, row 0 of a group at (0, 0).
struct AvatarCanvas {
    CTreeSetNode group;
    sTreeNodeInfo* record;
    kvtest::DibCanvas canvas{300, 100, 0xFFFFFFFF};

    explicit AvatarCanvas(int status, const std::wstring& picture = Red())
    {
        record = Rec(1, status, L"", picture.c_str());
        group.SetHeadImgBorderImg(treetest::SkinPicture(L"head\\border.png").c_str());
        group.AddTreeNode(record);
        group.SetNodeExpand(1);
        group.ReSetNodeRect(0, 0, 300);
    }
    ~AvatarCanvas() { group.ClearAllTreeNode(); }
    static std::wstring Red()
    {
        return treetest::SolidPicture(L"tree_avatar", L"red.png", 60, {255, 0, 0, 255});
    }
    RECT Draw(uint32_t background = 0xFFFFFFFF)
    {
        canvas.Fill(background);
        group.DrawNode(nullptr, canvas.hdc(), nullptr);
        return viewtest::BoundingBox(canvas, 0, 25, 100, 85, treetest::IsRed);
    }
};

TEST(TreeCtrlEx, OfflineAvatarsAreGrey)
{
    AvatarCanvas online(1);
    RECT box = online.Draw();
    // The avatar box starts at (13, 32) and is drawn 45 x 45 inside its ellipse.
    EXPECT_GE(box.left, 13);
    EXPECT_GE(box.top, 32);
    EXPECT_LE(box.right, 58);
    EXPECT_LE(box.bottom, 77);
    EXPECT_TRUE(treetest::IsRed(online.canvas.Rgb(35, 54)));

    for (int status : {2, 6}) {
        AvatarCanvas offline(status);
        EXPECT_EQ(offline.Draw().right, 0) << status;
        const uint32_t centre = offline.canvas.Rgb(35, 54);
        EXPECT_TRUE(treetest::IsGrey(centre)) << std::hex << centre;
        EXPECT_NE(centre, 0xFFFFFFu);
    }
}

// Each row keeps its avatar as drawn between paints: the kept copy follows the status, a new
// picture and a ring of another size.
TEST(TreeCtrlEx, KeptAvatarFollowsStatusPictureAndRing)
{
    AvatarCanvas c(1);
    const auto centre = [&c] {
        c.Draw();
        return c.canvas.Rgb(35, 54);
    };
    EXPECT_TRUE(treetest::IsRed(centre()));
    c.group.SetTreeNodeNetStatus(1, 2);
    EXPECT_TRUE(treetest::IsGrey(centre()));
    c.group.SetTreeNodeNetStatus(1, 1);
    EXPECT_TRUE(treetest::IsRed(centre()));
    // A clear ring of 30 pixels: the avatar is drawn 29 x 29 from the box's corner (13, 32).
    const std::wstring ring =
        treetest::SolidPicture(L"tree_avatar", L"ring30.png", 30, {0, 0, 0, 0});
    c.group.SetHeadImgBorderImg(ring.c_str());
    const RECT box = c.Draw();
    EXPECT_GE(box.left, 13);
    EXPECT_GE(box.top, 32);
    EXPECT_LE(box.right, 42);
    EXPECT_LE(box.bottom, 61);
    EXPECT_GT(box.right - box.left, 20);
    const std::wstring blue =
        treetest::SolidPicture(L"tree_avatar", L"blue.png", 60, {0, 0, 255, 255});
    c.group.UpdateNodePicInfo(1, blue.c_str());
    c.Draw();
    EXPECT_EQ(c.canvas.Rgb(27, 46), 0x0000FFu);
}

// A shaded, partly clear avatar, online and offline, gives exactly the pixels of the picture
// drawn smoothly to 45 x 45 through its circle straight onto the paint, then the ring.
TEST(TreeCtrlEx, AvatarPixelsMatchASmoothDrawThroughTheCircle)
{
    const std::wstring path = kvtest::ScratchDir(L"tree_avatar") + L"shaded.png";
    kvtest::WritePng(path, 60, 60, [](int x, int y) {
        return kvtest::Rgba{uint8_t(x * 4), uint8_t(y * 4), 200, uint8_t(40 + x * 2 + y)};
    });
    const uint32_t background = 0xFF336699;
    CxImage border;
    ASSERT_TRUE(border.Load(treetest::SkinPicture(L"head\\border.png").c_str()));
    for (int status : {1, 2}) {
        AvatarCanvas row(status, path);
        row.Draw(background);
        CxImage picture;
        ASSERT_TRUE(picture.Load(path.c_str()));
        if (status == 2) {
            ASSERT_TRUE(picture.GrayScale());
        }
        kvtest::DibCanvas expected(300, 100, background);
        HRGN circle = CreateEllipticRgn(13, 32, 58, 77);
        SelectClipRgn(expected.hdc(), circle);
        picture.Draw(expected.hdc(), 13, 32, 45, 45, true);
        SelectClipRgn(expected.hdc(), nullptr);
        DeleteObject(circle);
        border.Draw(expected.hdc(), 12, 31);
        int differ = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 300; ++x)
                differ += row.canvas.At(x, y) != expected.At(x, y);
        EXPECT_EQ(differ, 0) << "status " << status;
    }
}

TEST(TreeCtrlEx, FlashingAvatarsShake)
{
    AvatarCanvas still(1);
    const RECT rest = still.Draw();
    ASSERT_GT(rest.right, rest.left);
    const POINT shakes[] = {{0, 0}, {1, 1}, {0, 0}, {-1, 1}, {0, 0}};
    AvatarCanvas c(1);
    c.group.StartFlashNode(1, 1);
    for (int tick = 0; tick < 5; ++tick) {
        const RECT box = c.Draw();
        EXPECT_TRUE(SameRect(box, RECT{rest.left + shakes[tick].x, rest.top + shakes[tick].y,
                                       rest.right + shakes[tick].x, rest.bottom + shakes[tick].y}))
            << "tick " << tick;
        c.group.FlashNode();
    }
}

TEST(TreeCtrlEx, CollapsedGroupTitleBlinksWhileARowFlashes)
{
    CTreeSetNode group;
    group.SetNodeText(L"Blink");
    group.AddTreeNode(Rec(1, 1));
    RECT header = {0, 0, 300, 25};
    group.SetNodeRect(header);
    group.ReSetOnOrOfflineNodeInfo();
    const COLORREF ink = RGB(0x20, 0x40, 0x60);
    group.SetTextColor(ink);
    HFONT font = viewtest::SharpFont();
    kvtest::DibCanvas canvas(300, 25, 0xFFFFFFFF);
    auto inked = [&] {
        canvas.Fill(0xFFFFFFFF);
        group.DrawNodeSet(canvas.hdc(), font);
        return viewtest::FindColour(canvas, viewtest::Rgb(ink), 0, 0, 300, 25);
    };
    const RECT steady = inked();
    // The title starts 16 pixels right of the width of the 9-pixel glyph.
    EXPECT_GE(steady.left, 25);
    group.StartFlashNode(1, 1);
    EXPECT_EQ(inked().right, 0) << "tick 0 is even: no title";
    group.FlashSetNode();
    EXPECT_TRUE(SameRect(inked(), steady));
    group.SetNodeExpand(1);
    group.FlashSetNode();
    EXPECT_TRUE(SameRect(inked(), steady)) << "an expanded group does not blink";
    group.ClearAllTreeNode();
    DeleteObject(font);
}

// The skinned window of the screenshot: a real overlapped window with a caption bar.
struct SkinnedHost {
    kvtest::RecordingWindow host{kvtest::RecordingWindow::DefaultFilter,
                                 WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 420, 640}};
    CSWindow skin;
    SkinnedHost()
    {
        host.onMessage = [](UINT msg, WPARAM, LPARAM, bool& handled) -> LRESULT {
            handled = msg == WM_SYSCOMMAND || msg == WM_NCLBUTTONDOWN;
            return 0;
        };
        skin.SubclassWindow(host.hwnd());
        host.Pump();
        skin.GetCaptionBar()->SetImage(treetest::SkinPicture(L"caption.png").c_str());
        skin.GetCaptionBar()->SetText(L"联系人 Contacts");
        skin.SetBackColor(RGB(0xFF, 0xFF, 0xFF));
    }
    ~SkinnedHost() { skin.GetContainer()->RemoveAllChildItem(); }
};

TEST(TreeCtrlEx, ScreenshotOfAFilledTree)
{
    SkinnedHost w;
    RECT client;
    GetClientRect(w.host.hwnd(), &client);
    auto* tree = new CTTreeCtrlEx;
    tree->Create(w.skin.GetContainer(), VSTYLE_DEFAULT | VSTYLE_SCROLL, 0, 1, 31, client.right - 2,
                 client.bottom - 32, kTreeId);
    HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                             DEFAULT_PITCH, L"微软雅黑");
    tree->SetFont(font);
    tree->SetModulePath(kvtest::ProgramDir().c_str());
    tree->SetScrollBarImage(treetest::SkinPicture(L"scrollbar_v.png").c_str(),
                            treetest::SkinPicture(L"scrollbar_h.png").c_str());
    struct Person {
        int id, status;
        const wchar_t *name, *note, *head;
    };
    const std::vector<Person> friends = {
        {11, 1, L"张伟", L"今天也要加油", L"head\\1.png"},
        {12, 3, L"王芳", L"开会中，稍后回复", L"head\\2.png"},
        {13, 4, L"李娜 (忙碌)", L"请勿打扰", L"head\\3.png"},
        {14, 2, L"刘洋", L"离线", L"head\\4.png"},
    };
    const std::vector<Person> customers = {
        {21, 1, L"买家 Amber", L"订单 2026121401 已付款", L"head\\default.png"},
        {22, 6, L"买家 Brook", L"上次联系: 昨天", L"head\\default.png"},
    };
    auto fill = [&](int setId, const wchar_t* name, const std::vector<Person>& people) {
        CTreeSetNode* g = tree->CreateSetNode(setId, 0);
        g->SetNodeText(name);
        g->SetTextColor(RGB(0x33, 0x33, 0x33));
        g->SetHeadImgBorderImg(treetest::SkinPicture(L"head\\border.png").c_str());
        for (const Person& p : people)
            tree->AddTreeNode(
                setId, Rec(p.id, p.status, p.name, treetest::SkinPicture(p.head).c_str(), p.note));
        g->SetNodeExpand(1);
        g->ReSortTreeNode();
        tree->UpdateSetNodeInfo(setId);
    };
    fill(1, L"我的好友", friends);
    fill(2, L"客户", customers);
    CTreeSetNode* blacklist = tree->CreateSetNode(3, 0);
    blacklist->SetNodeText(L"黑名单");
    tree->UpdateSetNodeInfo(3);
    tree->Relayout();
    tree->StartFlashNode(1, 11, 1);
    // Hover the second friend's row.
    w.skin.GetContainer()->HandleMsg(w.host.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(100, 31 + 25 + 90));

    kvtest::DibCanvas canvas(client.right, client.bottom, 0xFF000000);
    ASSERT_EQ(1, w.skin.Draw(canvas.hdc(), false));
    EXPECT_TRUE(canvas.Save((kvtest::ProgramDir() + L"contact-tree.png").c_str()));

    // The hovered row is filled with the back colour, the groups' titles are drawn in theirs.
    EXPECT_EQ(canvas.Rgb(200, 31 + 25 + 62), 0xF2F2F2u);
    const RECT title = viewtest::FindColour(canvas, 0x333333, 30, 31, client.right, 31 + 25);
    EXPECT_GT(title.right, title.left);
    // An offline friend's avatar is grey, an online one's is not.
    const int offlineRow = 31 + 25 + 60 * 3;
    EXPECT_TRUE(treetest::IsGrey(canvas.Rgb(1 + 35, offlineRow + 30)));
    EXPECT_FALSE(treetest::IsGrey(canvas.Rgb(1 + 35, 31 + 25 + 60 + 16)));
    tree->ClearAllTreeSetNode();
    DeleteObject(font);
}

// Rows added one by one, at the end and at the front, into an expanded, a collapsed and a special
// group, with titles and a layout after each add: after every add the tree shows and answers
// exactly what a tree given the same rows at once and laid out once shows and answers.
struct FillStep {
    int setId, id, status;
    bool front;
};

struct FilledTree {
    TreeHost t;
    std::map<int, sTreeNodeInfo*> records;

    explicit FilledTree(const std::wstring& avatar)
    {
        const std::wstring border = treetest::SkinPicture(L"head\\border.png");
        for (int setId : {1, 2, 3}) {
            CTreeSetNode* g = t.tree->CreateSetNode(setId, setId == 3 ? 1 : 0);
            g->SetNodeText(L"Group");
            g->SetHeadImgBorderImg(border.c_str());
            g->SetNodeExpand(setId == 2 ? 0 : 1);
        }
        t.tree->EnableFlashNode(0);
        m_avatar = avatar;
    }
    void Add(const FillStep& step, bool front)
    {
        sTreeNodeInfo* r = Rec(step.id, step.status, L"Name", m_avatar.c_str(), L"Note");
        records[step.id] = r;
        if (front)
            t.tree->PushNodeFront(step.setId, r);
        else
            t.tree->AddTreeNode(step.setId, r);
    }
    void Show()
    {
        t.tree->UpdateAllSetNodeText();
        t.tree->Relayout();
    }

private:
    std::wstring m_avatar;
};

TEST(TreeCtrlEx, RowsAddedOneByOneLandWhereAFullLayoutPutsThem)
{
    const std::wstring avatar =
        treetest::SolidPicture(L"tree_fill", L"avatar.png", 48, kvtest::Rgba{200, 40, 40, 255});
    const FillStep steps[] = {
        {1, 101, 1, false}, {3, 301, 3, false}, {1, 102, 2, false}, {2, 201, 1, false},
        {1, 103, 1, true},  {3, 302, 1, true},  {1, 104, 6, false}, {3, 303, 5, false},
        {1, 105, 4, false}, {2, 202, 1, true},  {1, 106, 1, true},
    };
    FilledTree grown(avatar);
    size_t greets = 0;
    for (size_t k = 0; k < std::size(steps); ++k) {
        SCOPED_TRACE(testing::Message() << "after add " << k + 1);
        grown.Add(steps[k], steps[k].front);
        grown.Show();

        // The same rows in the order the grown tree shows them, added at the end and laid out once.
        FilledTree whole(avatar);
        for (int setId : {1, 2, 3}) {
            std::vector<int> ids;
            grown.t.tree->GetSetNodeAllChildNode(setId, ids);
            for (int id : ids)
                whole.Add({setId, id, grown.records[id]->byStatus, false}, false);
        }
        whole.Show();

        // Rows of a collapsed group keep the rectangles their adds gave them until it opens.
        for (auto& [id, r] : grown.records) {
            if (!grown.t.tree->IsNodeExist(2, id)) {
                EXPECT_TRUE(SameRect(r->rect, whole.records[id]->rect)) << "row " << id;
            }
        }
        SIZE a = {}, b = {};
        grown.t.tree->GetViewSize(a);
        whole.t.tree->GetViewSize(b);
        EXPECT_EQ(a.cy, b.cy);
        EXPECT_EQ(grown.t.tree->GetScrollBar(1)->IsVisible(),
                  whole.t.tree->GetScrollBar(1)->IsVisible());
        // The scroll range, read as the furthest position either bar takes.
        for (CTTreeCtrlEx* tree : {grown.t.tree, whole.t.tree})
            tree->GetScrollBar(1)->SetScrollPos(1 << 20, 0);
        EXPECT_EQ(grown.t.tree->GetScrollBar(1)->GetScrollPos(),
                  whole.t.tree->GetScrollBar(1)->GetScrollPos());
        for (CTTreeCtrlEx* tree : {grown.t.tree, whole.t.tree})
            tree->GetScrollBar(1)->SetScrollPos(0, 0);

        // What the host learns at every point of a column through the rows and one through the
        // greet links: the hit tests and the presses' notifications.
        for (int x : {100, 240}) {
            for (int y = 20; y < 220; y += 5) {
                POINT pt = {x, y};
                int setA = 0, idA = 0, setB = 0, idB = 0;
                EXPECT_EQ(grown.t.tree->RbHitTreeNode(pt, setA, idA, nullptr),
                          whole.t.tree->RbHitTreeNode(pt, setB, idB, nullptr));
                EXPECT_EQ(setA, setB);
                EXPECT_EQ(idA, idB) << x << "," << y;
                grown.t.host.Down(x, y);
                whole.t.host.Down(x, y);
            }
        }
        const auto& sentA = grown.t.host.Posted().messages();
        const auto& sentB = whole.t.host.Posted().messages();
        ASSERT_EQ(sentA.size(), sentB.size());
        greets += sentA.size();
        for (size_t i = 0; i < sentA.size(); ++i) {
            EXPECT_EQ(sentA[i].msg, sentB[i].msg);
            EXPECT_EQ(sentA[i].wParam, sentB[i].wParam);
            EXPECT_EQ(sentA[i].lParam, sentB[i].lParam);
        }
        grown.t.host.host.Clear();

        kvtest::DibCanvas pa(400, 300, 0xFFFFFFFF), pb(400, 300, 0xFFFFFFFF);
        grown.t.host.root.Draw(pa.hdc());
        whole.t.host.root.Draw(pb.hdc());
        int differ = 0;
        for (int y = 0; y < 300; ++y) {
            for (int x = 0; x < 400; ++x)
                differ += pa.Rgb(x, y) != pb.Rgb(x, y) ? 1 : 0;
        }
        EXPECT_EQ(differ, 0);
        if (differ)
            pa.Save((kvtest::ProgramDir() + L"tree-fill-grown.png").c_str());
    }
    EXPECT_GT(greets, 0u) << "the greet column met a link";
}

} // namespace
