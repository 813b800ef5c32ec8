/*
 * Tests for CTreeSetNode, a contact group that holds records, shows a title with online and total
 * counts, orders records by status, flashes rows and answers point queries against its laid-out
 * rows. Each test builds a group through Filled, which sets the text and a 300 x 25 header and
 * adds one record per status. The tests keep an order of calls: the title only gains its counts
 * after ReSetOnOrOfflineNodeInfo, and point queries rely on rows laid out by ResetNodeRect or
 * ReSetNodeRect. Statuses 1, 3 and 4 count as online, while 2 and 6 count as offline.
 */
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RectAssert.h"
#include "TreeFixture.h"
#include "TreeSetNode.h"

namespace {

using kvtest::SameRect;
using treetest::Ids;
using Title = treetest::TitleOf<CTreeSetNode>;

// Makes a test record with the given id, status and name, ready to be handed to a group.
sTreeNodeInfo* Rec(int id, int status, const wchar_t* name = L"")
{
    return treetest::MakeRecord<sTreeNodeInfo>(id, status, name);
}

// A group filled with one record per status, ids 1, 2, 3...
struct Filled {
    // The group under test; records added to it are released by ClearAllTreeNode in the
    // destructor.
    CTreeSetNode group;
    explicit Filled(std::vector<int> statuses, const wchar_t* text = L"Friends")
    {
        group.SetNodeText(text);
        // The 25-pixel header height is why every row offset below starts at y = 25.
        RECT r = {0, 0, 300, 25};
        group.SetNodeRect(r);
        // Ids follow the statuses' positions, so {2, 1} gives record 1 status 2 and record 2
        // status 1.
        for (size_t i = 0; i < statuses.size(); ++i)
            group.AddTreeNode(Rec(static_cast<int>(i) + 1, statuses[i]));
    }
    ~Filled() { group.ClearAllTreeNode(); }
    // The group's displayed title, which can differ from the original text returned by
    // GetOriginalNodeText.
    std::wstring title() { return Title::Get(group); }
};

TEST(TreeSetNode, TitlesCarryOnlineAndTotalCounts)
{
    CTreeSetNode empty;
    // Without any text the title is only the counts.
    empty.ReSetOnOrOfflineNodeInfo();
    EXPECT_EQ(Title::Get(empty), L"[0/0]");

    // Statuses 1 and 3 count as online and 6 as offline, which gives 2 of 3 once the title is
    // rebuilt.
    Filled f({1, 6, 3});
    EXPECT_EQ(f.title(), L"Friends") << "adding does not rebuild the title";
    f.group.ReSetOnOrOfflineNodeInfo();
    EXPECT_EQ(f.title(), L"Friends[2/3]");
    EXPECT_STREQ(f.group.GetOriginalNodeText(), L"Friends");
    EXPECT_EQ(f.group.GetOnLineNodeNumber(), 2);
    EXPECT_EQ(f.group.GetChildNodeNumber(), 3);

    // The title changes alone, or with the original text and then the counts.
    f.group.ChangeSetNodeText(L"Temporary", 0);
    // Flag 0 shows the new text alone, without the counts, and leaves the original text as it was.
    EXPECT_EQ(f.title(), L"Temporary");
    EXPECT_STREQ(f.group.GetOriginalNodeText(), L"Friends");
    // Flag 1 replaces the original text as well and appends the counts at once.
    f.group.ChangeSetNodeText(L"Team", 1);
    EXPECT_EQ(f.title(), L"Team[2/3]");

    // A long name is cut so that the title with its counts stays within 259 characters.
    const std::wstring longName(300, L'x');
    f.group.SetNodeText(longName.c_str());
    EXPECT_EQ(std::wstring(f.group.GetOriginalNodeText()).size(), 259u);
    f.group.ReSetOnOrOfflineNodeInfo();
    // The cut name already fills the 259-character limit, so the rebuilt title drops the count
    // suffix entirely.
    EXPECT_EQ(f.title(), std::wstring(259, L'x'));
}

TEST(TreeSetNode, AddingTakesTheRecordAndClearsItsFlags)
{
    Filled f({});
    sTreeNodeInfo* a = Rec(7, 1, L"Ann");
    sTreeNodeInfo* b = Rec(8, 1, L"Bob");
    // A null record is refused with 0.
    EXPECT_EQ(f.group.AddTreeNode(nullptr), 0);
    EXPECT_EQ(f.group.AddTreeNode(a), 1);
    // PushNodeFront inserts ahead of the existing records, so the order becomes 8 then 7.
    EXPECT_EQ(f.group.PushNodeFront(b), 1);
    EXPECT_EQ(Ids(f.group), (std::vector<int>{8, 7}));
    EXPECT_EQ(a->byFlags, 0);
    // The caller's avatar pointer is replaced by the group's own picture (empty: no file).
    ASSERT_NE(a->pHeadImage, nullptr);
    EXPECT_FALSE(a->pHeadImage->IsValid());
    // Provisional rows: the first below the group's 25 pixels, 60 x (n + 1) high.
    EXPECT_TRUE(SameRect(a->rect, RECT{0, 25, 300, 85}));
    EXPECT_TRUE(SameRect(b->rect, RECT{0, 85, 300, 205}));
    // The group rectangle grows by 60 per child: 25 + 2 * 60 = 145.
    EXPECT_TRUE(SameRect(f.group.GetTreeNodeRect(), RECT{0, 0, 300, 145}));
}

TEST(TreeSetNode, TextsWithoutTerminatorAreReadWithinTheirFields)
{
    Filled f({});
    sTreeNodeInfo* r = Rec(3, 1);
    // Every field is filled to its full 260 characters with no terminating zero.
    for (wchar_t* field : {r->szName, r->szHeadPath, r->szNote})
        std::fill(field, field + 260, L'n');
    f.group.AddTreeNode(r);
    f.group.ResetNodeRect();
    wchar_t name[300];
    // Pre-filling with '?' shows that the copy both writes the name and terminates it.
    std::fill(std::begin(name), std::end(name), L'?');
    int id = 0;
    // After ResetNodeRect, y = 40 lies in the first row, 25 to 85.
    POINT pt = {10, 40};
    ASSERT_EQ(f.group.GetNodeInfoFromPt(pt, id, name), 1);
    EXPECT_EQ(id, 3);
    // At most 259 characters are copied, followed by a terminator.
    EXPECT_EQ(std::wstring(name), std::wstring(259, L'n'));
}

TEST(TreeSetNode, SortPutsOnlineFirstKeepingOrder)
{
    Filled f({2, 1, 6, 3, 2});
    // Online records (statuses 1 and 3) move ahead of offline ones (2, 6 and 2), and each class
    // keeps its insertion order.
    f.group.ReSortTreeNode();
    EXPECT_EQ(Ids(f.group), (std::vector<int>{2, 4, 1, 3, 5})); // statuses 1, 3, 2, 6, 2
}

TEST(TreeSetNode, StatusChangesMoveRecords)
{
    struct Case {
        const char* what;
        std::vector<int> statuses;
        int id, status, result;
        std::vector<int> order;
        const wchar_t* title;
    } cases[] = {
        {"lone record offline stays", {1}, 1, 2, 1, {1}, L"Friends[0/1]"},
        {"lone record, same offline status", {2}, 1, 2, 0, {1}, L"Friends"},
        {"same offline status, several records", {1, 2}, 2, 2, 1, {1, 2}, L"Friends"},
        {"offline among online goes to the end", {1, 1, 1}, 1, 6, 1, {2, 3, 1}, L"Friends[2/3]"},
        {"offline goes before the first offline",
         {1, 1, 2, 2},
         1,
         2,
         1,
         {2, 1, 3, 4},
         L"Friends[1/4]"},
        {"online goes to the front", {1, 2, 2}, 3, 1, 1, {3, 1, 2}, L"Friends[2/3]"},
        {"online with another value goes to the front",
         {1, 1, 3},
         3,
         4,
         1,
         {3, 1, 2},
         L"Friends[3/3]"},
        {"same online status", {1, 3}, 2, 3, 1, {1, 2}, L"Friends"},
        {"absent id", {1}, 9, 1, 0, {1}, L"Friends"},
    };
    // Each case gets a fresh, expanded and laid-out group, so no case depends on another.
    for (const Case& c : cases) {
        Filled f(c.statuses);
        f.group.SetNodeExpand(1);
        f.group.ResetNodeRect();
        EXPECT_EQ(f.group.ChangeTreeNodeNetStatus(c.id, c.status), c.result) << c.what;
        EXPECT_EQ(Ids(f.group), c.order) << c.what;
        // The title gains counts only where a record crosses between online and offline; a change
        // inside one class or an absent id leaves the plain text.
        EXPECT_EQ(f.title(), c.title) << c.what;
    }
}

TEST(TreeSetNode, LoneRecordGoingOfflineKeepsItsRow)
{
    Filled f({1});
    f.group.SetNodeExpand(1);
    f.group.ResetNodeRect();
    std::vector<int> ids;
    // (5, 30) lies in the only row, 25 to 85.
    POINT pt = {5, 30};
    int id = 0;
    ASSERT_EQ(f.group.GetNodeInfoFromPt(pt, id, nullptr), 1);
    short status = 0;
    EXPECT_EQ(f.group.ChangeTreeNodeNetStatus(1, 6), 1);
    EXPECT_EQ(f.group.IsNodeExist(1, status), 1);
    EXPECT_EQ(status, 6);
    // The record still occupies its row after going offline, because it is the only one.
    EXPECT_EQ(f.group.GetNodeInfoFromPt(pt, id, nullptr), 1);
    // Setting the status it already has returns 0.
    EXPECT_EQ(f.group.ChangeTreeNodeNetStatus(1, 6), 0);
}

TEST(TreeSetNode, ExpandedGroupIsLaidOutAgainAfterAMove)
{
    Filled f({1, 1, 1});
    f.group.SetNodeExpand(1);
    f.group.ResetNodeRect();
    // Record 1 goes offline among online records and moves to the end, giving the order 2, 3, 1.
    ASSERT_EQ(f.group.ChangeTreeNodeNetStatus(1, 2), 1);
    // Record 1 now sits in the last row.
    POINT last = {5, 25 + 60 * 2 + 10};
    int id = 0;
    // The hit at y = 155 finds record 1 without another ResetNodeRect, which shows the move laid
    // the expanded group out again.
    ASSERT_EQ(f.group.GetNodeInfoFromPt(last, id, nullptr), 1);
    EXPECT_EQ(id, 1);
}

TEST(TreeSetNode, UpdateNodeInfo)
{
    {
        Filled f({1, 1, 2});
        // toFront on the first record behaves as without it: no status change, 0.
        EXPECT_EQ(f.group.UpdateNodeInfo(1, L"Ann", L"note", 1, 100, 1), 0);
        EXPECT_EQ(f.title(), L"Friends");
        // A status change rebuilds the title and re-sorts.
        EXPECT_EQ(f.group.UpdateNodeInfo(3, nullptr, nullptr, 1, 100, 0), 1);
        EXPECT_EQ(f.title(), L"Friends[3/3]");
        // Record 1 goes offline and the re-sort places it after the online records.
        EXPECT_EQ(f.group.UpdateNodeInfo(1, nullptr, nullptr, 2, 100, 0), 1);
        EXPECT_EQ(Ids(f.group), (std::vector<int>{2, 3, 1}));
        // toFront moves without sorting.
        EXPECT_EQ(f.group.UpdateNodeInfo(1, nullptr, nullptr, 2, 100, 1), 1);
        EXPECT_EQ(Ids(f.group), (std::vector<int>{1, 2, 3}));
        // An unknown id changes nothing and returns 0.
        EXPECT_EQ(f.group.UpdateNodeInfo(42, L"x", L"y", 1, 0, 0), 0);
    }
    Filled f({1});
    // A null name is refused even for an existing id.
    EXPECT_EQ(f.group.UpdateNodeNameInfo(1, nullptr), 0);
    EXPECT_EQ(f.group.UpdateNodeNameInfo(2, L"x"), 0);
    EXPECT_EQ(f.group.UpdateNodeNameInfo(1, L"Carol"), 1);
    wchar_t name[260];
    int id = 0;
    POINT pt = {5, 30};
    f.group.ResetNodeRect();
    f.group.GetNodeInfoFromPt(pt, id, name);
    EXPECT_STREQ(name, L"Carol");
    // A path to a missing file still returns 1, while a null path returns 0.
    EXPECT_EQ(f.group.UpdateNodePicInfo(1, L"C:\\no\\such.png"), 1);
    EXPECT_EQ(f.group.UpdateNodePicInfo(1, nullptr), 0);
}

TEST(TreeSetNode, MaximumNumberOfChildren)
{
    struct Case {
        int count, max, result, left;
        const wchar_t* title;
    } cases[] = {
        {5, 2, 1, 2, L"Friends[2/2]"}, {2, 2, 0, 2, L"Friends"},       {2, 5, 0, 2, L"Friends"},
        {3, 0, 1, 0, L"Friends[0/0]"}, {3, -1, 1, 0, L"Friends[0/0]"}, // a negative maximum keeps
                                                                       // nothing
    };
    // With count > max, the surplus is removed, 1 is returned and the title is rebuilt; otherwise
    // the result is 0 and the title is untouched.
    for (const Case& c : cases) {
        Filled f(std::vector<int>(static_cast<size_t>(c.count), 1));
        EXPECT_EQ(f.group.SetChildNodeMaxNumber(c.max), c.result) << c.max;
        EXPECT_EQ(f.group.GetChildNodeNumber(), c.left) << c.max;
        EXPECT_EQ(f.title(), c.title) << c.max;
    }
}

TEST(TreeSetNode, Deleting)
{
    Filled f({1, 1, 2});
    EXPECT_EQ(f.group.DeleteNode(9), 0);
    EXPECT_EQ(f.group.DeleteNode(2), 0) << "collapsed: 0";
    f.group.SetNodeExpand(1);
    EXPECT_EQ(f.group.DeleteNode(1), 1);
    // Only record 3 remains, so the earlier call on the collapsed group removed record 2 even
    // though it returned 0.
    EXPECT_EQ(Ids(f.group), std::vector<int>{3});
    f.group.DeleteLastNode();
    EXPECT_EQ(f.title(), L"Friends[0/0]");
    // A second call on the now empty group has nothing to remove.
    f.group.DeleteLastNode();
    EXPECT_EQ(f.group.HasChildNode(), 0);
}

TEST(TreeSetNode, Flashing)
{
    Filled f({1, 1, 1});
    EXPECT_EQ(f.group.StartFlashNode(9, 1), 0);
    EXPECT_EQ(f.group.StartFlashNode(2, 1), 1);
    // Starting a row that is already flashing returns 0.
    EXPECT_EQ(f.group.StartFlashNode(2, 1), 0) << "already flashing";
    EXPECT_EQ(f.group.IsNodeFlash(2), 1);
    EXPECT_EQ(f.group.IsNodeFlash(1), 0);
    // FlashNode reports 1 while some row flashes.
    EXPECT_EQ(f.group.FlashNode(), 1);
    EXPECT_EQ(f.group.FlashSetNode(), 1);
    // A second argument of 0 stops the row and returns 1, after which nothing flashes.
    EXPECT_EQ(f.group.StartFlashNode(2, 0), 1);
    EXPECT_EQ(f.group.FlashNode(), 0);
    EXPECT_EQ(f.group.StopFlashNode(), 0);

    f.group.StartFlashNode(1, 1);
    f.group.StartFlashNode(3, 1);
    EXPECT_EQ(f.group.StopFlashNode(1), 1);
    EXPECT_EQ(f.group.StopFlashNode(1), 0);
    // The id-less form stops every remaining row and returns 1 only if any was flashing.
    EXPECT_EQ(f.group.StopFlashNode(), 1);
    EXPECT_EQ(f.group.IsNodeFlash(3), 0);

    // The point form stops the row under the point and hands its id, name and code back.
    f.group.ResetNodeRect();
    f.group.StartFlashNode(2, 1);
    // y = 90 falls in the second row, 85 to 145, which belongs to record 2.
    POINT pt = {20, 25 + 60 + 5};
    int id = 0;
    wchar_t name[260] = L"?";
    char code = 0;
    EXPECT_EQ(f.group.StopFlashNode(pt, id, name, &code), 1);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(code, 'c');
    EXPECT_EQ(f.group.StopFlashNode(pt, id, nullptr, nullptr), 0) << "no longer flashing";
    POINT outside = {20, 500};
    id = -5;
    // A point outside every row leaves the id untouched.
    EXPECT_EQ(f.group.StopFlashNode(outside, id, nullptr, nullptr), 0);
    EXPECT_EQ(id, -5);
}

TEST(TreeSetNode, LayoutAndRowsArea)
{
    Filled f({1, 1});
    // The returned height is 25 for the header plus 2 * 60 for the rows, and the rectangle moves
    // to the given left, top and right.
    EXPECT_EQ(f.group.ReSetNodeRect(10, 100, 210), 25 + 120);
    EXPECT_TRUE(SameRect(f.group.GetTreeNodeRect(), RECT{10, 100, 210, 245}));
    POINT header = {50, 110}, rows = {50, 130};
    // y = 110 lies in the header band, 100 to 125, and y = 130 lies in the rows below it.
    EXPECT_EQ(f.group.InTreeNodeRect(header), 1);
    EXPECT_EQ(f.group.InTreeChildNodeRect(header), 0);
    EXPECT_EQ(f.group.InTreeChildNodeRect(rows), 1);

    // A special group without header starts its rows at the top.
    f.group.SetSpecialSetNode(1);
    f.group.SetNodeType(2);
    // Without a header only the 120 pixels of rows remain, so y = 110 now falls in the first row.
    EXPECT_EQ(f.group.ReSetNodeRect(10, 100, 210), 120);
    EXPECT_EQ(f.group.InTreeChildNodeRect(header), 1);
    int id = 0;
    ASSERT_EQ(f.group.GetNodeInfoFromPt(header, id, nullptr), 1);
    EXPECT_EQ(id, 1);
}

TEST(TreeSetNode, HoverAndSelectionMarkOneRow)
{
    Filled f({});
    sTreeNodeInfo* rows[3];
    for (int i = 0; i < 3; ++i) {
        rows[i] = Rec(i + 1, 1);
        f.group.AddTreeNode(rows[i]);
    }
    f.group.ResetNodeRect();
    auto hovered = [&] {
        std::vector<int> ids;
        for (sTreeNodeInfo* r : rows) {
            if (r->byFlags & TREENODE_HOVER)
                ids.push_back(r->nId);
        }
        return ids;
    };
    // y = 86 lies in row 1 (85 to 145), so only record 2 is marked.
    f.group.SetChildNodeStatus(POINT{5, 25 + 60 + 1}, TREENODE_HOVER);
    EXPECT_EQ(hovered(), std::vector<int>{2});
    // Marking row 2 (145 to 205) clears the mark from row 1, so one row is hovered at a time.
    f.group.SetChildNodeStatus(POINT{5, 25 + 120 + 1}, TREENODE_HOVER);
    EXPECT_EQ(hovered(), std::vector<int>{3});
    // A point in the header clears hover from every row.
    f.group.SetChildNodeStatus(POINT{5, 5}, TREENODE_HOVER);
    EXPECT_EQ(hovered(), std::vector<int>{});
    f.group.SetChildNodeStatus(POINT{5, 30}, TREENODE_SELECTED);
    f.group.SetChildNodeStatus(POINT{5, 30}, TREENODE_HOVER);
    // Only the hover bit is removed; the selected bit set on row 0 stays.
    f.group.RemoveChildNodeStatus(TREENODE_HOVER);
    EXPECT_EQ(hovered(), std::vector<int>{});
    EXPECT_EQ(rows[0]->byFlags, TREENODE_SELECTED);

    // The first argument holds bits to remove and the second holds bits to add.
    f.group.SetTreeNodeStatus(0, SETNODE_HOVER | SETNODE_CLICKED);
    f.group.SetTreeNodeStatus(SETNODE_HOVER, 0);
    EXPECT_EQ(f.group.GetTreeNodeStatus(), SETNODE_CLICKED);
}

TEST(TreeSetNode, GreetLinkIsHitOnlyWhereItIsDrawn)
{
    Filled f({1, 2});
    f.group.SetSpecialSetNode(1);
    f.group.ResetNodeRect();
    // Row 0 is (0, 25, 300, 85): the link is drawn in (260, 59, 300, 85).
    POINT link = {280, 70}, aboveLink = {280, 57}, left = {200, 70};
    int id = 0;
    // A collapsed group reports no hit, even inside the link area.
    EXPECT_EQ(f.group.HitGreetFeature(link, id), 0) << "collapsed: rows not drawn";
    f.group.SetNodeExpand(1);
    EXPECT_EQ(f.group.HitGreetFeature(link, id), 1);
    EXPECT_EQ(id, 1);
    id = 0;
    // y = 57 is above the link's top at 59.
    EXPECT_EQ(f.group.HitGreetFeature(aboveLink, id), 0);
    EXPECT_EQ(f.group.HitGreetFeature(left, id), 0);
    POINT evenStatus = {280, 130};
    // Row 1 holds the record with status 2, and no hit is reported there; id keeps its reset
    // value.
    EXPECT_EQ(f.group.HitGreetFeature(evenStatus, id), 0);
    EXPECT_EQ(id, 0);
}

TEST(TreeSetNode, TimeStampShowsTheTimeOfDayOnlyForToday)
{
    const __time64_t now = _time64(nullptr);
    tm today = {};
    ASSERT_EQ(_localtime64_s(&today, &now), 0);
    wchar_t text[16];
    wchar_t expected[16];

    // A time from today is shown as hours and minutes.
    TreeFormatTime(static_cast<unsigned int>(now), text, 16);
    swprintf(expected, 16, L"%02d:%02d", today.tm_hour, today.tm_min);
    EXPECT_STREQ(text, expected);

    // The same day of the month, one month earlier.
    tm earlier = today;
    earlier.tm_mon -= 1;
    // A value of -1 lets _mktime64 decide daylight saving, and subtracting from a January month
    // rolls back to December of the year before.
    earlier.tm_isdst = -1;
    const __time64_t monthAgo = _mktime64(&earlier);
    tm shown = {};
    // The expected text uses the normalized date, because the day can roll over; for example, one
    // month before 31 March is normalized into early March.
    ASSERT_EQ(_localtime64_s(&shown, &monthAgo), 0);
    TreeFormatTime(static_cast<unsigned int>(monthAgo), text, 16);
    // Dates not from today are shown as month and day.
    swprintf(expected, 16, L"%02d-%02d", shown.tm_mon + 1, shown.tm_mday);
    EXPECT_STREQ(text, expected);
}

} // namespace
