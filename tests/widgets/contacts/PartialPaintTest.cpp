/*
 * Builds each kind of contact view inside a painted host, fills it with rows, and pairs it with
 * the steps that change it: hovers, clicks, wheel turns, a mouse leave and direct calls.
 * `ContactKinds` holds these entries as a name, a factory lambda and a step list. The three
 * grouped trees share one fill routine, `FillGroups`. A parameterised test takes each entry by
 * index and hands it to `ExpectPartialEqualsFull`. The same list is enumerated and named when the
 * suite is instantiated.
 */
#include <windows.h>

#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "CheckTreeCtrl.h"
#include "CompanyTreeCtrl.h"
#include "ContactList.h"
#include "FileProgress.h"
#include "ListBox.h"
#include "ListViewCtrl.h"
#include "PartialPaint.h"
#include "SpecialListBox.h"
#include "TreeCtrl.h"
#include "TreeCtrlEx.h"
#include "TreeFixture.h"
#include "TreeViewCtrl.h"

namespace {

using namespace painttest;

// Makes a scrolling view of type T with the skin's scroll bars.
template <class T> T* MakeScrolling(PaintedHost& h, DWORD style, int x, int y, int cx, int cy)
{
    // The caller's style always gains `VSTYLE_SCROLL`, so every view made here has bars. The
    // skin's vertical and horizontal bar pictures are then given to it.
    T* v = painttest::Make<T>(h, style | VSTYLE_SCROLL, x, y, cx, cy);
    v->SetScrollBarImage(Skin(L"scrollbar_v.png").c_str(), Skin(L"scrollbar_h.png").c_str());
    return v;
}

// Hover a row, click another, scroll down and back, hover again, leave.
std::vector<Step> RowChanges(int x, int firstRow, int pitch)
{
    // Example: `RowChanges(60, 10, 24)` hovers (60, 10), clicks (60, 34), wheels down 2, hovers
    // (60, 58), wheels back 1, then leaves.
    return Join({{Hover(x, firstRow)},
                 Click(x, firstRow + pitch),
                 {Wheel(2), Hover(x, firstRow + 2 * pitch), Wheel(-1), Leave()}});
}

// A grouped tree's record, as the main user interface hands it over.
template <class R> R* Person(int id, const wchar_t* name, int head)
{
    // `head % 4` picks one of four head pictures, numbered 1 to 4; head 5 gives `2.png`.
    const std::wstring path = Skin((L"head\\" + std::to_wstring(1 + head % 4) + L".png").c_str());
    // The second argument cycles through 1, 2, 3 with the id; id 101 gives 3.
    return treetest::MakeRecord<R>(id, 1 + id % 3, name, path.c_str(), L"签名");
}

// Fills a grouped tree with two groups of twelve people; a nested tree's groups are top-level.
template <class Tree, class Record> void FillGroups(Tree* tree)
{
    tree->EnableFlashNode(0);
    for (int g = 1; g <= 2; ++g) {
        auto* group = [&] {
            // The two `CreateSetNode` calls differ in argument count by tree type. `if constexpr`
            // discards the branch that does not apply, so only the matching call has to compile
            // for a given `Tree`.
            if constexpr (std::is_same_v<Tree, CTTreeCtrlEx>)
                return tree->CreateSetNode(g, 0);
            else
                return tree->CreateSetNode(g, 0, 1);
        }();
        group->SetNodeText(g == 1 ? L"我的好友" : L"同事");
        group->SetModulePath(kvtest::ProgramDir().c_str());
        // Record ids are 100 times the group number plus the index: 100..111 in group 1 and
        // 200..211 in group 2. The index also chooses the head picture.
        for (int i = 0; i < 12; ++i)
            tree->AddTreeNode(
                g, Person<Record>(100 * g + i, (L"联系人 " + std::to_wstring(i)).c_str(), i));
        // Runs once per group, after all twelve of its people are added.
        tree->UpdateSetNodeInfo(g);
    }
    // Runs once, after both groups are filled.
    tree->Relayout();
}

// Every kind of view of the contact views, each through the changes it shows.
const std::vector<Kind>& ContactKinds()
{
    // A function-local static, built on the first call and then shared. The test body reads it by
    // index, and the suite instantiation enumerates and names it.
    static const std::vector<Kind> kinds = {
        {"list box",
         [](PaintedHost& h) -> CTView* {
             // Twenty rows in a 150-high view, more than fit, so the wheel steps in `RowChanges`
             // have somewhere to scroll.
             auto* l = MakeScrolling<CTListBox>(h, VSTYLE_DEFAULT, 40, 60, 200, 150);
             for (int i = 0; i < 20; ++i)
                 l->AddItem((L"行 row " + std::to_wstring(i)).c_str(),
                            Skin(L"contacts\\avatar.png").c_str(), i);
             return l;
         },
         Join({RowChanges(60, 10, 24),
               {Call<CTListBox>("row removed", [](CTListBox* l) { l->RemoveItem(0); })}})},
        {"conversation list",
         [](PaintedHost& h) -> CTView* {
             auto* l = MakeScrolling<CTSpecialListBox>(h, VSTYLE_DEFAULT, 40, 60, 200, 200);
             l->SetListStatusImage(Skin(L"contacts\\session.png").c_str());
             l->SetMsgNumbImage(Skin(L"contacts\\unread.png").c_str());
             l->SetCloseImage(Skin(L"contacts\\close.png").c_str());
             for (int i = 0; i < 12; ++i)
                 l->AddListItem(i + 1, (L"会话 " + std::to_wstring(i)).c_str(), i % 2, false);
             return l;
         },
         Join({RowChanges(60, 10, 40),
               {Call<CTSpecialListBox>("unread",
                                       [](CTSpecialListBox* l) {
                                           // The step calls `Repaint` itself after raising the
                                           // unread count.
                                           l->InCreaseMsgNumber(3);
                                           l->Repaint();
                                       }),
                Call<CTSpecialListBox>("to front",
                                       [](CTSpecialListBox* l) { l->MoveItemToFront(5); })}})},
        {"report list",
         [](PaintedHost& h) -> CTView* {
             auto* l = MakeScrolling<CTListViewCtrl>(
                 h, VSTYLE_DEFAULT | TLVS_HOVERTRACK | TLVS_ODDROWS, 40, 60, 300, 200);
             CTHeaderCtrl* header = l->GetHeaderCtrl();
             header->SetFont(h.font());
             header->ModifyStyle(0, THDS_HOVER);
             header->InsertColumn(L"名称", 0, 140, TLVCF_TEXT);
             header->InsertColumn(L"状态", 0, 90, TLVCF_TEXT);
             header->SetImage(Skin(L"listheader.png").c_str());
             for (int r = 0; r < 20; ++r) {
                 const std::wstring name = L"联系人 " + std::to_wstring(r);
                 // Zero-initialised, so every field outside `mask`, `iItem`, `pszText` and
                 // `crText` stays zero. `pszText` points into `name`, which lives until the end of
                 // the loop body, past `InsertItem`.
                 _TLVITEM cell = {};
                 cell.mask = TLVIF_TEXT;
                 cell.iItem = r;
                 cell.pszText = const_cast<wchar_t*>(name.c_str());
                 cell.crText = 0x333333;
                 l->InsertItem(&cell);
             }
             return l;
         },
         Join({RowChanges(60, 40, 24), {Hover(60, 10), Leave()}})},
        {"search results",
         [](PaintedHost& h) -> CTView* {
             auto* l = MakeScrolling<CTContactList>(h, VSTYLE_DEFAULT, 40, 60, 300, 220);
             for (int i = 0; i < 8; ++i)
                 l->AddItem((L"张 " + std::to_wstring(i)).c_str(), L"杭州",
                            Skin(L"contact_avatar.png").c_str(), i, 1, 1000 + i, 0);
             return l;
         },
         RowChanges(60, 20, 60)},
        {"file transfers",
         [](PaintedHost& h) -> CTView* {
             auto* l = MakeScrolling<CTFileProgress>(h, VSTYLE_DEFAULT, 40, 60, 320, 220);
             l->SetProgressImage(Skin(L"pg.png").c_str());
             for (int i = 0; i < 6; ++i) {
                 CTProgressItem* row = l->AddItem((L"文件 " + std::to_wstring(i)).c_str(), i);
                 row->SetStateText(L"正在接收");
                 // Progress positions run 0, 10, …, 50 over the six rows.
                 row->GetProgressCtrl()->SetPos(10 * i);
             }
             return l;
         },
         Join({RowChanges(60, 20, 60),
               {Call<CTFileProgress>("progress",
                                     [](CTFileProgress* l) {
                                         // Row 1 starts at position 10. This step moves it to 90,
                                         // sets the matching text and repaints only that row.
                                         CTProgressItem* row = l->GetItem(1);
                                         row->GetProgressCtrl()->SetPos(90);
                                         row->SetProgressText(L"90%");
                                         row->Repaint();
                                     })}})},
        {"classic tree",
         [](PaintedHost& h) -> CTView* {
             auto* t = MakeScrolling<CTTreeViewCtrl>(h, VSTYLE_DEFAULT, 40, 60, 220, 200);
             const std::wstring icon = Skin(L"tree_node.png");
             for (int g = 0; g < 3; ++g) {
                 CTTreeViewItem* group = t->GetRootItem()->InsertItem(
                     (L"分组 " + std::to_wstring(g)).c_str(), icon.c_str(), nullptr);
                 for (int i = 0; i < 6; ++i)
                     group->InsertItem((L"联系人 " + std::to_wstring(i)).c_str(), icon.c_str(),
                                       nullptr);
             }
             return t;
         },
         Join({Click(60, 10), RowChanges(60, 30, 20)})},
        {"node-view tree",
         [](PaintedHost& h) -> CTView* {
             auto* t = MakeScrolling<CTTreeCtrl>(h, VSTYLE_DEFAULT, 40, 60, 240, 260);
             t->SetBackgroundColor(0xFFFFFF);
             t->SetStateImage(Skin(L"contacts\\presence.png").c_str());
             for (int g = 0; g < 2; ++g) {
                 CTTreeNode* group = t->CreateNode();
                 group->SetText(g == 0 ? L"我的好友" : L"同事");
                 t->GetRootNode()->AppendChild(group, 0);
                 for (int i = 0; i < 8; ++i) {
                     CTTreeNode* leaf = t->CreateNode();
                     leaf->SetText((L"联系人 " + std::to_wstring(i)).c_str());
                     leaf->SetNoteText(L"签名");
                     leaf->SetCloseImagePath(Skin(L"contacts\\close.png").c_str());
                     leaf->SetImage(Skin(L"contacts\\avatar.png").c_str());
                     group->AppendChild(leaf, 1);
                 }
             }
             return t;
         },
         Join({Click(60, 10), RowChanges(60, 40, 50)})},
        {"grouped contact tree",
         [](PaintedHost& h) -> CTView* {
             auto* t = MakeScrolling<CTTreeCtrlEx>(h, VSTYLE_DEFAULT, 40, 60, 240, 280);
             t->SetModulePath(kvtest::ProgramDir().c_str());
             // The module path is set on the tree itself before `FillGroups` sets it again on each
             // group node.
             FillGroups<CTTreeCtrlEx, sTreeNodeInfo>(t);
             return t;
         },
         Join({Click(60, 10), RowChanges(60, 40, 50)})},
        {"check tree",
         [](PaintedHost& h) -> CTView* {
             auto* t = MakeScrolling<CCheckTreeCtrl>(h, VSTYLE_DEFAULT, 40, 60, 240, 280);
             FillGroups<CCheckTreeCtrl, sCheckTreeNodeInfo>(t);
             return t;
         },
         Join({Click(60, 10), Click(12, 10), RowChanges(60, 40, 30)})},
        {"company tree",
         [](PaintedHost& h) -> CTView* {
             auto* t = MakeScrolling<CCompanyTreeCtrl>(h, VSTYLE_DEFAULT, 40, 60, 240, 280);
             FillGroups<CCompanyTreeCtrl, sComapnyTreeNodeInfo>(t);
             return t;
         },
         Join({Click(60, 10), RowChanges(60, 40, 30)})},
    };
    return kinds;
}

} // namespace

// One view of every contact view kind, each in its own test, put through each change it can show:
// the screen after the partial repaint equals a full repaint, and so does a repaint of any small
// part of the window. The first kind's window is the screenshot.
class ContactsPartialPaint : public ::testing::TestWithParam<size_t> {};

// One test per entry of `ContactKinds`. Only entry 0 passes a file name for the screenshot; every
// other entry passes `nullptr`.
TEST_P(ContactsPartialPaint, RepaintsPartiallyAsWhole)
{
    painttest::ExpectPartialEqualsFull(ContactKinds()[GetParam()],
                                       GetParam() == 0 ? L"partial-paint-contacts.png" : nullptr);
}

// `EveryKind` generates the indices from the kind list. `NameOfKind` turns each index into the
// test's name.
INSTANTIATE_TEST_SUITE_P(EveryViewKind, ContactsPartialPaint, painttest::EveryKind(ContactKinds),
                         painttest::NameOfKind<ContactKinds>);
