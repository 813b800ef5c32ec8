#pragma once

// Definitions of TTreeSetNode, included by the source file of each group class, which
// instantiates the template for itself. Not for the library's callers.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <new>

#include <unordered_map>

#include "BaseWindow.h"
#include "CxImage.h"
#include "SideTable.h"
#include "TreeSetNodeT.h"
#include "View.h"
#include "ViewPaint.h"

// Header height of a group, and the greet link's text.
#define TREE_HEADER_HEIGHT 25
#define TREE_GREET_TEXT L"\u6253\u62db\u547c"

// The avatars as the rows draw them (scaled and cut to the ring's circle, in colour and grey), by
// the picture they were made from; owned by the cache's holder, which frees them with the picture.
struct TreeAvatarCopies;
using TreeAvatarCache = std::unordered_map<const CxImage*, TreeAvatarCopies*>;

// A group's own bookkeeping, kept beside it: whether every row sits in its slot since the last
// layout, the row flags that may be set on some record (so hit tests and clears need not walk
// them all), and the avatars as drawn so far. Removed when the group frees its pictures.
struct TreeSetNodeExtra {
    // Set to 1 only by ReSetNodeRect. Every insert, move, sort, type change or special change
    // resets it to 0. While it is 1, row k spans records[0]->rect.top + k*h up to the next
    // multiple of h, which is what RowAt and DrawNode rely on.
    BYTE rowsPlaced = 0;
    // The union of the row flags MarkRowAt has set since they were last cleared. When
    // RemoveChildNodeStatus or MarkRowAt finds a bit missing here, it skips the walk over the
    // records.
    BYTE rowFlags = 0;
    // Keyed by the address of the source picture. FreeAvatar drops a picture's copies before
    // deleting the picture, so that a later picture allocated at the same address cannot be served
    // a stale copy.
    TreeAvatarCache avatarCopies;
};
// Extra() reaches the entry through Get, while FreePictures and FreeAvatar use Find, which may
// give NULL, so that freeing does not depend on an entry existing.
CSideTable<TreeSetNodeExtra>& TreeSetNodeExtras();

// The status overlay picture (module path + "skin\main2\state\2.png" for status 3, "3.png" for
// status 4), read once per file for the whole process; NULL for other statuses.
const CxImage* TreeStatusOverlay(const CString& modulePath, int status);
// Shake of a flashing avatar at flash tick t: a four-tick cycle (0,0) (1,1) (0,0) (-1,1).
POINT TreeShakeOffset(int tick);
// The circle an avatar of side s shows through, its box's top left at (x, y); a short row's
// circle is one pixel larger on each side.
HRGN TreeAvatarShape(int x, int y, int s, bool shortRow);
// The avatar as a row draws it: picture (grey for an offline contact) scaled smoothly to
// (s - 1) x (s - 1) and cut to the circle, made at the first paint that shows it and drawn at
// its own size afterwards; NULL when there is nothing to draw.
const CxImage* TreeAvatarCopy(TreeAvatarCache& cache, const CxImage* picture, int s, bool shortRow,
                              bool grey);
// Frees the copies made from picture (NULL: all of them).
void TreeFreeAvatarCopies(TreeAvatarCache& cache, const CxImage* picture);
void TreeFillRect(HDC hdc, const RECT& rect, COLORREF color);

// The members every group class declares for the operations all groups share, each handed to
// the template; used once in the source file of each group class.
#define TREE_SET_NODE_SHARED_OPERATIONS(Group, Record)                                             \
    int Group::LoadResource()                                                                      \
    {                                                                                              \
        return TTreeSetNode::LoadResource();                                                       \
    }                                                                                              \
    int Group::SetNodeText(const wchar_t* text)                                                    \
    {                                                                                              \
        return TTreeSetNode::SetNodeText(text);                                                    \
    }                                                                                              \
    int Group::ChangeSetNodeText(const wchar_t* text, int keep)                                    \
    {                                                                                              \
        return TTreeSetNode::ChangeSetNodeText(text, keep);                                        \
    }                                                                                              \
    const wchar_t* Group::GetOriginalNodeText()                                                    \
    {                                                                                              \
        return TTreeSetNode::GetOriginalNodeText();                                                \
    }                                                                                              \
    int Group::SetNodeType(int type)                                                               \
    {                                                                                              \
        return TTreeSetNode::SetNodeType(type);                                                    \
    }                                                                                              \
    int Group::SetNodeExpand(int expand)                                                           \
    {                                                                                              \
        return TTreeSetNode::SetNodeExpand(expand);                                                \
    }                                                                                              \
    int Group::GetNodeExpand()                                                                     \
    {                                                                                              \
        return TTreeSetNode::GetNodeExpand();                                                      \
    }                                                                                              \
    int Group::SetSpecialSetNode(int special)                                                      \
    {                                                                                              \
        return TTreeSetNode::SetSpecialSetNode(special);                                           \
    }                                                                                              \
    int Group::IsSpecialSetNode()                                                                  \
    {                                                                                              \
        return TTreeSetNode::IsSpecialSetNode();                                                   \
    }                                                                                              \
    int Group::SetTextColor(COLORREF color)                                                        \
    {                                                                                              \
        return TTreeSetNode::SetTextColor(color);                                                  \
    }                                                                                              \
    int Group::SetBackGndColor(COLORREF color)                                                     \
    {                                                                                              \
        return TTreeSetNode::SetBackGndColor(color);                                               \
    }                                                                                              \
    int Group::SetTreeNodeStatus(BYTE remove, BYTE add)                                            \
    {                                                                                              \
        return TTreeSetNode::SetTreeNodeStatus(remove, add);                                       \
    }                                                                                              \
    BYTE Group::GetTreeNodeStatus()                                                                \
    {                                                                                              \
        return TTreeSetNode::GetTreeNodeStatus();                                                  \
    }                                                                                              \
    int Group::SetNodeRect(RECT& rect)                                                             \
    {                                                                                              \
        return TTreeSetNode::SetNodeRect(rect);                                                    \
    }                                                                                              \
    RECT& Group::GetTreeNodeRect()                                                                 \
    {                                                                                              \
        return TTreeSetNode::GetTreeNodeRect();                                                    \
    }                                                                                              \
    int Group::SetModulePath(CString path)                                                         \
    {                                                                                              \
        return TTreeSetNode::SetModulePath(path);                                                  \
    }                                                                                              \
    int Group::SetHeadImgBorderImg(const wchar_t* path)                                            \
    {                                                                                              \
        return TTreeSetNode::SetHeadImgBorderImg(path);                                            \
    }                                                                                              \
    int Group::SetSpecialSetNodeImage(const wchar_t* path)                                         \
    {                                                                                              \
        return TTreeSetNode::SetSpecialSetNodeImage(path);                                         \
    }                                                                                              \
    int Group::GetChildNodeNumber()                                                                \
    {                                                                                              \
        return TTreeSetNode::GetChildNodeNumber();                                                 \
    }                                                                                              \
    int Group::HasChildNode()                                                                      \
    {                                                                                              \
        return TTreeSetNode::HasChildNode();                                                       \
    }                                                                                              \
    int Group::GetOnLineNodeNumber()                                                               \
    {                                                                                              \
        return TTreeSetNode::GetOnLineNodeNumber();                                                \
    }                                                                                              \
    int Group::AddTreeNode(Record* record)                                                         \
    {                                                                                              \
        return TTreeSetNode::AddTreeNode(record);                                                  \
    }                                                                                              \
    int Group::PushNodeFront(Record* record)                                                       \
    {                                                                                              \
        return TTreeSetNode::PushNodeFront(record);                                                \
    }                                                                                              \
    int Group::ReSetNodeRect(int left, int top, int right)                                         \
    {                                                                                              \
        return TTreeSetNode::ReSetNodeRect(left, top, right);                                      \
    }                                                                                              \
    int Group::ResetNodeRect()                                                                     \
    {                                                                                              \
        return TTreeSetNode::ResetNodeRect();                                                      \
    }                                                                                              \
    int Group::ReSetOnOrOfflineNodeInfo()                                                          \
    {                                                                                              \
        return TTreeSetNode::ReSetOnOrOfflineNodeInfo();                                           \
    }                                                                                              \
    int Group::ReSortTreeNode()                                                                    \
    {                                                                                              \
        return TTreeSetNode::ReSortTreeNode();                                                     \
    }                                                                                              \
    int Group::ChangeTreeNodeNetStatus(int id, int status)                                         \
    {                                                                                              \
        return TTreeSetNode::ChangeTreeNodeNetStatus(id, status);                                  \
    }                                                                                              \
    int Group::SetTreeNodeNetStatus(int id, int status)                                            \
    {                                                                                              \
        return TTreeSetNode::SetTreeNodeNetStatus(id, status);                                     \
    }                                                                                              \
    int Group::SetAllNodeOfflineStatus()                                                           \
    {                                                                                              \
        return TTreeSetNode::SetAllNodeOfflineStatus();                                            \
    }                                                                                              \
    int Group::UpdateNodeInfo(int id, const wchar_t* name, const wchar_t* note, int status,        \
                              unsigned int time, int toFront)                                      \
    {                                                                                              \
        return TTreeSetNode::UpdateNodeInfo(id, name, note, status, time, toFront);                \
    }                                                                                              \
    int Group::UpdateNodeNameInfo(int id, const wchar_t* name)                                     \
    {                                                                                              \
        return TTreeSetNode::UpdateNodeNameInfo(id, name);                                         \
    }                                                                                              \
    int Group::UpdateNodePicInfo(int id, const wchar_t* path)                                      \
    {                                                                                              \
        return TTreeSetNode::UpdateNodePicInfo(id, path);                                          \
    }                                                                                              \
    int Group::StartFlashNode(int id, int start)                                                   \
    {                                                                                              \
        return TTreeSetNode::StartFlashNode(id, start);                                            \
    }                                                                                              \
    int Group::FlashNode()                                                                         \
    {                                                                                              \
        return TTreeSetNode::FlashNode();                                                          \
    }                                                                                              \
    int Group::FlashSetNode()                                                                      \
    {                                                                                              \
        return TTreeSetNode::FlashSetNode();                                                       \
    }                                                                                              \
    int Group::StopFlashNode()                                                                     \
    {                                                                                              \
        return TTreeSetNode::StopFlashNode();                                                      \
    }                                                                                              \
    int Group::StopFlashNode(int id)                                                               \
    {                                                                                              \
        return TTreeSetNode::StopFlashNode(id);                                                    \
    }                                                                                              \
    int Group::IsNodeFlash(int id)                                                                 \
    {                                                                                              \
        return TTreeSetNode::IsNodeFlash(id);                                                      \
    }                                                                                              \
    int Group::StopFlashNode(POINT& pt, int& id, wchar_t* name, char* code)                        \
    {                                                                                              \
        return TTreeSetNode::StopFlashNode(pt, id, name, code);                                    \
    }                                                                                              \
    int Group::InTreeChildNodeRect(POINT& pt)                                                      \
    {                                                                                              \
        return TTreeSetNode::InTreeChildNodeRect(pt);                                              \
    }                                                                                              \
    int Group::RemoveChildNodeStatus(BYTE flag)                                                    \
    {                                                                                              \
        return TTreeSetNode::RemoveChildNodeStatus(flag);                                          \
    }                                                                                              \
    int Group::GetNodeInfoFromPt(POINT& pt, int& id, wchar_t* name)                                \
    {                                                                                              \
        return TTreeSetNode::GetNodeInfoFromPt(pt, id, name);                                      \
    }                                                                                              \
    int Group::HitGreetFeature(POINT& pt, int& id)                                                 \
    {                                                                                              \
        return TTreeSetNode::HitGreetFeature(pt, id);                                              \
    }                                                                                              \
    int Group::IsNodeExist(int id)                                                                 \
    {                                                                                              \
        return TTreeSetNode::IsNodeExist(id);                                                      \
    }                                                                                              \
    int Group::IsNodeExist(int id, short& status)                                                  \
    {                                                                                              \
        return TTreeSetNode::IsNodeExist(id, status);                                              \
    }                                                                                              \
    int Group::GetAllChildNode(std::vector<int>& ids)                                              \
    {                                                                                              \
        return TTreeSetNode::GetAllChildNode(ids);                                                 \
    }                                                                                              \
    int Group::DeleteNode(int id)                                                                  \
    {                                                                                              \
        return TTreeSetNode::DeleteNode(id);                                                       \
    }                                                                                              \
    int Group::DeleteLastNode()                                                                    \
    {                                                                                              \
        return TTreeSetNode::DeleteLastNode();                                                     \
    }                                                                                              \
    int Group::SetChildNodeMaxNumber(int max)                                                      \
    {                                                                                              \
        return TTreeSetNode::SetChildNodeMaxNumber(max);                                           \
    }                                                                                              \
    int Group::ClearAllTreeNode()                                                                  \
    {                                                                                              \
        return TTreeSetNode::ClearAllTreeNode();                                                   \
    }                                                                                              \
    int Group::Draw(HWND host, HDC hdc, HFONT font)                                                \
    {                                                                                              \
        return TTreeSetNode::Draw(host, hdc, font);                                                \
    }                                                                                              \
    int Group::DrawNodeSet(HDC hdc, HFONT font)                                                    \
    {                                                                                              \
        return TTreeSetNode::DrawNodeSet(hdc, font);                                               \
    }                                                                                              \
    int Group::DrawNode(HWND host, HDC hdc, HFONT font)                                            \
    {                                                                                              \
        return TTreeSetNode::DrawNode(host, hdc, font);                                            \
    }

// Both the plain offline status and the one written by SetAllNodeOfflineStatus count as offline.
// The online counts, the partition in ReSortTreeNode, the grey avatars and the suppression of the
// status overlay all use this test.
inline bool TreeIsOffline(int status)
{
    return status == TREENODE_STATUS_OFFLINE || status == TREENODE_STATUS_ALLOFFLINE;
}

// Looks the entry up by the group's address on each call. The entry lasts until FreePictures
// removes it.
template <class G, class R> TreeSetNodeExtra& TTreeSetNode<G, R>::Extra()
{
    return TreeSetNodeExtras().Get(&Self());
}

// Replaces the group's built-in PNG resources and always returns 0. The old picture in a slot is
// deleted first, so repeated calls do not pile up pictures. If allocation fails the slot is left
// NULL. If loading fails the picture stays allocated, and DrawNodeSet then sees a height of 0 and
// skips the glyph.
template <class G, class R> int TTreeSetNode<G, R>::LoadResource()
{
    G& g = Self();
    auto load = [](CxImage** slot, int id) {
        delete *slot;
        *slot = new (std::nothrow) CxImage;
        if (*slot)
            (*slot)->LoadResource(WexelModuleInstance(), MAKEINTRESOURCEW(id), L"PNG",
                                  CXIMAGE_FORMAT_PNG);
    };
    // The expand strip holds two square glyphs side by side, each as wide as the strip is high.
    // DrawNodeSet crops the left one for an expanded group and the right one for a collapsed
    // group.
    load(&g.m_pExpandImage, 105);
    // Only groups with the plus button carry this picture. DrawNodeSet draws it 30 pixels from the
    // right edge while the header is hovered.
    if constexpr (G::kPlusButton)
        load(&g.m_pPlusImage, 124);
    return 0;
}

// Sets both the shown title and the original text, so the title has no counts until BuildTitle
// next runs. A NULL text is ignored.
template <class G, class R> int TTreeSetNode<G, R>::SetNodeText(const wchar_t* text)
{
    if (text) {
        ViewCopyText(Self().m_szTitle, text, 260);
        ViewCopyText(Self().m_szOriginalText, text, 260);
    }
    return 0;
}

// With keep 0 only the shown title changes and the original stays, so the next BuildTitle brings
// back the original plus counts. With keep set, the text becomes the original and the counts are
// appended at once. For example, "Friends" with 3 of 5 online becomes "Friends[3/5]".
template <class G, class R> int TTreeSetNode<G, R>::ChangeSetNodeText(const wchar_t* text, int keep)
{
    if (!text)
        return 0;
    ViewCopyText(Self().m_szTitle, text, 260);
    if (keep) {
        ViewCopyText(Self().m_szOriginalText, text, 260);
        BuildTitle();
    }
    return 0;
}

template <class G, class R> const wchar_t* TTreeSetNode<G, R>::GetOriginalNodeText()
{
    return Self().m_szOriginalText;
}

// The type changes RowsOffset (a flat special group of type 2 has no header), so the rows must be
// laid out again. The placed mark is dropped only when the type really changes.
template <class G, class R> int TTreeSetNode<G, R>::SetNodeType(int type)
{
    if (Self().m_nNodeType != type)
        Extra().rowsPlaced = 0;
    Self().m_nNodeType = type;
    return 0;
}

template <class G, class R> int TTreeSetNode<G, R>::SetNodeExpand(int expand)
{
    Self().m_bExpand = expand;
    return 0;
}

template <class G, class R> int TTreeSetNode<G, R>::GetNodeExpand()
{
    return Self().m_bExpand;
}

// The special flag also feeds RowsOffset and KeepsRowsPlaced, so a change drops the placed mark.
template <class G, class R> int TTreeSetNode<G, R>::SetSpecialSetNode(int special)
{
    if (Self().m_bSpecial != special)
        Extra().rowsPlaced = 0;
    Self().m_bSpecial = special;
    return 0;
}

template <class G, class R> int TTreeSetNode<G, R>::IsSpecialSetNode()
{
    return Self().m_bSpecial;
}

template <class G, class R> int TTreeSetNode<G, R>::SetTextColor(COLORREF color)
{
    Self().m_textColor = color;
    return 0;
}

template <class G, class R> int TTreeSetNode<G, R>::SetBackGndColor(COLORREF color)
{
    Self().m_backColor = color;
    return 0;
}

// Clears the remove bits first, then sets the add bits. For example, status 0101 with remove 0001
// and add 0010 gives 0110. A bit named in both arguments ends up set. DrawNodeSet reads the hover
// and clicked bits from this byte.
template <class G, class R> int TTreeSetNode<G, R>::SetTreeNodeStatus(BYTE remove, BYTE add)
{
    Self().m_byStatus = static_cast<BYTE>((Self().m_byStatus & ~remove) | add);
    return 0;
}

template <class G, class R> BYTE TTreeSetNode<G, R>::GetTreeNodeStatus()
{
    return Self().m_byStatus;
}

// Moves only the group rectangle. The rows keep their old rectangles until ResetNodeRect lays them
// out again.
template <class G, class R> int TTreeSetNode<G, R>::SetNodeRect(RECT& rect)
{
    Self().m_rect = rect;
    return 0;
}

// Returns a reference, so callers can change the group rectangle in place without touching the
// rows.
template <class G, class R> RECT& TTreeSetNode<G, R>::GetTreeNodeRect()
{
    return Self().m_rect;
}

template <class G, class R> int TTreeSetNode<G, R>::SetModulePath(CString path)
{
    Self().m_modulePath = path;
    return 0;
}

// A NULL path keeps the current border. The border's width sets the avatar side in DrawAvatar, and
// without a valid border no avatar is drawn at all.
template <class G, class R> int TTreeSetNode<G, R>::SetHeadImgBorderImg(const wchar_t* path)
{
    if (!path)
        return 0;
    CxImage*& slot = Self().m_pHeadBorderImage;
    delete slot;
    slot = new (std::nothrow) CxImage;
    ViewLoadPng(slot, path);
    return 0;
}

// Deletes and reloads the special picture on every call, with no check on the path.
template <class G, class R> int TTreeSetNode<G, R>::SetSpecialSetNodeImage(const wchar_t* path)
{
    CxImage*& slot = Self().m_pSpecialImage;
    delete slot;
    slot = new (std::nothrow) CxImage;
    ViewLoadPng(slot, path);
    return 0;
}

template <class G, class R> int TTreeSetNode<G, R>::HasChildNode()
{
    return Self().m_records.empty() ? 0 : 1;
}

// Counts this group's records, or only those not offline when online is set. A nested group also
// adds, recursively, the counts of every group in its owner whose parent id is this group's own
// id. For example, group 1 with 2 records and a child group with 3 records counts 5. Depth is
// capped by the number of groups, so a parent cycle ends the recursion instead of looping. The
// group itself is skipped in case it names itself as parent.
template <class G, class R> int TTreeSetNode<G, R>::CountRecords(bool online, size_t depth)
{
    G& g = Self();
    int count = 0;
    for (R* record : g.m_records)
        count += (online && TreeIsOffline(record->byStatus)) ? 0 : 1;
    if constexpr (G::kNested) {
        if (g.m_pOwner && depth < g.m_pOwner->m_setNodes.size()) {
            for (auto& entry : g.m_pOwner->m_setNodes) {
                G* child = entry.second;
                if (child != &g && child->m_nParentId == g.m_nOwnId)
                    count += child->CountRecords(online, depth + 1);
            }
        }
    }
    return count;
}

template <class G, class R> int TTreeSetNode<G, R>::GetChildNodeNumber()
{
    return CountRecords(false, 0);
}

template <class G, class R> int TTreeSetNode<G, R>::GetOnLineNodeNumber()
{
    return CountRecords(true, 0);
}

// Nested groups use the height set by SetRowHeight (30 or 60) and fall back to 30 while none is
// set. Flat groups always use 60.
template <class G, class R> int TTreeSetNode<G, R>::RowHeight()
{
    if constexpr (G::kNested)
        return Self().m_nRowHeight > 0 ? Self().m_nRowHeight : 30;
    else
        return 60;
}

// Distance from the group's top to its first row. A flat special group of type 2 is drawn without
// a header (Draw skips DrawNodeSet), so its rows start at the top. Every other group reserves the
// 25-pixel header.
template <class G, class R> int TTreeSetNode<G, R>::RowsOffset()
{
    if constexpr (!G::kNested) {
        if (Self().m_bSpecial && Self().m_nNodeType == 2)
            return 0;
    }
    return TREE_HEADER_HEIGHT;
}

// Level 1 is not indented, level 2 is indented by 20, and so on. Flat groups are never indented.
template <class G, class R> int TTreeSetNode<G, R>::Indent()
{
    if constexpr (G::kNested)
        return 20 * Self().m_nLevel - 20;
    else
        return 0;
}

// Only a nested group with a parent (parent id not 0) whose visible flag is 0 is hidden. Hidden
// groups draw nothing and are never hit by InGroup.
template <class G, class R> bool TTreeSetNode<G, R>::IsHidden()
{
    if constexpr (G::kNested)
        return Self().m_nParentId != 0 && !Self().m_byVisible;
    else
        return false;
}

// Tells ChangeTreeNodeNetStatus whether to lay the rows out again at once after a move. That
// happens for expanded groups, and for flat groups also while special.
template <class G, class R> bool TTreeSetNode<G, R>::KeepsRowsPlaced()
{
    if constexpr (G::kNested)
        return Self().m_bExpand != 0;
    else
        return Self().m_bExpand || Self().m_bSpecial;
}

// Linear search that returns the index of the first record with this id, or -1. If ids repeat, the
// later records are never found by id.
template <class G, class R> int TTreeSetNode<G, R>::IndexOf(int id)
{
    auto& records = Self().m_records;
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i]->nId == id)
            return static_cast<int>(i);
    }
    return -1;
}

// Returns the index of the row under pt, or -1 (always -1 for an empty group). While the rows are
// placed, the row is found by division: with top 125, h 60 and pt.y 250, i is 125/60 = 2, the row
// spanning 245 to 305. PtInRect then also checks x. Before any layout, each rectangle is tested in
// turn.
template <class G, class R> int TTreeSetNode<G, R>::RowAt(const POINT& pt)
{
    auto& records = Self().m_records;
    const int n = static_cast<int>(records.size());
    if (n == 0)
        return -1;
    if (Extra().rowsPlaced) {
        const int h = RowHeight();
        const int top = records[0]->rect.top;
        if (pt.y < top || pt.y >= top + h * n)
            return -1;
        const int i = (pt.y - top) / h;
        return ::PtInRect(&records[static_cast<size_t>(i)]->rect, pt) ? i : -1;
    }
    for (int i = 0; i < n; ++i) {
        if (::PtInRect(&records[static_cast<size_t>(i)]->rect, pt))
            return i;
    }
    return -1;
}

// Takes over a caller-made record and returns 1, or 0 for NULL. From here on the group frees it
// with delete in FreeRecord. On bad_alloc the new picture is freed and 0 is returned, and the
// record stays the caller's. The text fields must hold at least 260 characters. The group grows by
// one row, the placed mark is dropped, and the title is left for BuildTitle.
template <class G, class R> int TTreeSetNode<G, R>::TakeRecord(R* record, bool front)
{
    if (!record)
        return 0;
    G& g = Self();
    const int h = RowHeight();
    const int n = static_cast<int>(g.m_records.size());
    // A provisional rectangle; the next layout places the row.
    record->rect =
        RECT{g.m_rect.left, g.m_rect.bottom, g.m_rect.right, g.m_rect.bottom + h * (n + 1)};
    // Starting with no flags keeps m_nFlashCount in step, because only StartFlashNode may count a
    // flashing record.
    record->byFlags = 0;
    // The texts come from the caller: never read past the fields.
    record->szName[259] = L'\0';
    record->szHeadPath[259] = L'\0';
    record->szNote[259] = L'\0';
    // The avatar picture is loaded from the record's own path. DrawRow draws it only when that
    // path is not empty.
    record->pHeadImage = new (std::nothrow) CxImage;
    ViewLoadPng(record->pHeadImage, record->szHeadPath);
    try {
        g.m_records.insert(front ? g.m_records.begin() : g.m_records.end(), record);
    } catch (const std::bad_alloc&) {
        delete record->pHeadImage;
        record->pHeadImage = nullptr;
        return 0;
    }
    g.m_rect.bottom += h;
    Extra().rowsPlaced = 0;
    return 1;
}

template <class G, class R> int TTreeSetNode<G, R>::AddTreeNode(R* record)
{
    return TakeRecord(record, false);
}

template <class G, class R> int TTreeSetNode<G, R>::PushNodeFront(R* record)
{
    return TakeRecord(record, true);
}

// Lays the rows out one under another from top + RowsOffset(), each RowHeight() high and spanning
// left to right. It then sets the group rectangle around header and rows and marks the rows
// placed. It returns the total height, so a caller can stack the next group at top plus the
// result. For example, a flat group at top 100 with 3 records puts rows at 125, 185 and 245, ends
// at 305 and returns 205. Rows are laid out whether or not the group is expanded.
template <class G, class R> int TTreeSetNode<G, R>::ReSetNodeRect(int left, int top, int right)
{
    G& g = Self();
    const int h = RowHeight();
    const int first = top + RowsOffset();
    int y = first;
    for (R* record : g.m_records) {
        record->rect = RECT{left, y, right, y + h};
        y += h;
    }
    g.m_rect = RECT{left, top, right, y};
    Extra().rowsPlaced = 1;
    return y - top;
}

// Lays the rows out again in place, keeping the group's current left, top and right.
template <class G, class R> int TTreeSetNode<G, R>::ResetNodeRect()
{
    const RECT& rc = Self().m_rect;
    return ReSetNodeRect(rc.left, rc.top, rc.right);
}

// Rebuilds the shown title as the original text plus "[online/total]", for this group and, when
// nested, for each ancestor in turn, because an ancestor's counts include this group's records.
// The walk ends when FindSetNode gives NULL or after as many steps as there are groups.
template <class G, class R> void TTreeSetNode<G, R>::BuildTitle()
{
    G* group = &Self();
    size_t steps = 0;
    do {
        wchar_t counts[32];
        std::swprintf(counts, 32, L"[%d/%d]", group->GetOnLineNodeNumber(),
                      group->GetChildNodeNumber());
        ViewCopyText(group->m_szTitle, group->m_szOriginalText, 260);
        const size_t used = wcslen(group->m_szTitle);
        // Appends the counts after the copied original, within the room left in the 260-character
        // field.
        ViewCopyText(group->m_szTitle + used, counts, 260 - used);
        if constexpr (G::kNested) {
            // Every ancestor follows; a parent chain longer than the group count is a cycle.
            auto* owner = group->m_pOwner;
            group = (owner && ++steps <= owner->m_setNodes.size())
                        ? owner->FindSetNode(group->m_nParentId)
                        : nullptr;
        } else {
            group = nullptr;
        }
    } while (group);
}

// Refreshes the counts in the title after statuses were changed without it, for example by
// SetTreeNodeNetStatus or SetAllNodeOfflineStatus.
template <class G, class R> int TTreeSetNode<G, R>::ReSetOnOrOfflineNodeInfo()
{
    BuildTitle();
    return 0;
}

// Moves every record that is not offline ahead of the offline ones, keeping the order within each
// part. For example, [A off, B on, C off, D on] becomes [B, D, A, C]. The rows are not laid out
// again here; the placed mark is dropped instead.
template <class G, class R> int TTreeSetNode<G, R>::ReSortTreeNode()
{
    auto& records = Self().m_records;
    std::stable_partition(records.begin(), records.end(),
                          [](const R* r) { return !TreeIsOffline(r->byStatus); });
    Extra().rowsPlaced = 0;
    return 0;
}

// Removes the record at from and inserts it at to, an index into the shortened array. to must
// therefore lie between 0 and size - 1, and inserting at size - 1 appends.
template <class G, class R> void TTreeSetNode<G, R>::Move(int from, int to)
{
    auto& records = Self().m_records;
    R* record = records[static_cast<size_t>(from)];
    records.erase(records.begin() + from);
    records.insert(records.begin() + to, record);
    Extra().rowsPlaced = 0;
}

// Returns 0 when the id is missing. Otherwise it writes the new status and moves the record: to
// the front when it comes online; when it goes offline, to the end for nested groups, and for flat
// groups just after the last online record. It then rebuilds the title and lays the rows out again
// if they are on screen. An unchanged status returns 1 without moving anything, except in the
// lone-record case, which returns 0.
template <class G, class R> int TTreeSetNode<G, R>::ChangeTreeNodeNetStatus(int id, int status)
{
    G& g = Self();
    auto& records = g.m_records;
    const bool offline = TreeIsOffline(status);
    const int i = IndexOf(id);
    if (i < 0)
        return 0;
    R* record = records[static_cast<size_t>(i)];
    if constexpr (!G::kNested) {
        // A lone offline record only changes its status and the title.
        if (offline && records.size() == 1) {
            if (record->byStatus == status)
                return 0;
            record->byStatus = static_cast<BYTE>(status);
            BuildTitle();
            return 1;
        }
    }
    if (record->byStatus == status)
        return 1;
    record->byStatus = static_cast<BYTE>(status);
    // The last index before the move, which Move treats as the end of the shortened array.
    const int last = static_cast<int>(records.size()) - 1;
    if (!offline) {
        Move(i, 0);
    } else if constexpr (G::kNested) {
        Move(i, last);
    } else {
        // In front of the first offline record among the others, or at the end.
        int to = last;
        // k walks the original indices while slot counts positions in the array without record i,
        // which is the index Move expects. For example, in [A on, B on, C off], B going offline
        // gives to = 1 and stays before C. A going offline gives to = 1, making [B, A, C].
        for (int k = 0, slot = 0; k <= last; ++k) {
            if (k == i)
                continue;
            if (TreeIsOffline(records[static_cast<size_t>(k)]->byStatus)) {
                to = slot;
                break;
            }
            ++slot;
        }
        Move(i, to);
    }
    BuildTitle();
    if (KeepsRowsPlaced())
        ResetNodeRect();
    return 1;
}

// Writes only the status. There is no reordering, title rebuild or layout, so callers follow up
// with ReSortTreeNode and ReSetOnOrOfflineNodeInfo as needed.
template <class G, class R> int TTreeSetNode<G, R>::SetTreeNodeNetStatus(int id, int status)
{
    const int i = IndexOf(id);
    if (i < 0)
        return 0;
    Self().m_records[static_cast<size_t>(i)]->byStatus = static_cast<BYTE>(status);
    return 1;
}

// Marks every record offline without reordering or rebuilding the title, and always returns 1.
template <class G, class R> int TTreeSetNode<G, R>::SetAllNodeOfflineStatus()
{
    for (R* record : Self().m_records)
        record->byStatus = TREENODE_STATUS_ALLOFFLINE;
    return 1;
}

// Returns 0 when the id is missing. A NULL name or note is left unchanged, while the status and
// the time are always written. When toFront is set and the record is not already first, it is
// moved to the front, the title is rebuilt and 1 is returned without a sort, even if the status
// changed. Otherwise an unchanged status returns 0, and a changed status rebuilds the title and
// re-partitions the rows. No layout is redone here.
template <class G, class R>
int TTreeSetNode<G, R>::UpdateNodeInfo(int id, const wchar_t* name, const wchar_t* note, int status,
                                       unsigned int time, int toFront)
{
    const int i = IndexOf(id);
    if (i < 0)
        return 0;
    R* record = Self().m_records[static_cast<size_t>(i)];
    if (name)
        ViewCopyText(record->szName, name, 260);
    if (note)
        ViewCopyText(record->szNote, note, 260);
    // Compares the byte that is stored, so two statuses that agree in their low byte count as
    // unchanged.
    const bool changed = record->byStatus != static_cast<BYTE>(status);
    record->byStatus = static_cast<BYTE>(status);
    record->nTime = time;
    if (toFront && i != 0) {
        Move(i, 0);
        BuildTitle();
        return 1;
    }
    if (!changed)
        return 0;
    BuildTitle();
    ReSortTreeNode();
    return 1;
}

// Returns 0 for a missing id or a NULL name. The row is not repainted or moved.
template <class G, class R> int TTreeSetNode<G, R>::UpdateNodeNameInfo(int id, const wchar_t* name)
{
    const int i = IndexOf(id);
    if (i < 0 || !name)
        return 0;
    ViewCopyText(Self().m_records[static_cast<size_t>(i)]->szName, name, 260);
    return 1;
}

// Frees the old picture and its cached copies before loading the new path, so the cache cannot
// serve the old avatar under a reused address.
template <class G, class R> int TTreeSetNode<G, R>::UpdateNodePicInfo(int id, const wchar_t* path)
{
    const int i = IndexOf(id);
    if (i < 0 || !path)
        return 0;
    R* record = Self().m_records[static_cast<size_t>(i)];
    FreeAvatar(record);
    ViewCopyText(record->szHeadPath, path, 260);
    record->pHeadImage = new (std::nothrow) CxImage;
    ViewLoadPng(record->pHeadImage, record->szHeadPath);
    return 1;
}

// m_nFlashCount counts flashing records, so it changes only on a real start or stop, and repeated
// starts are not counted twice. Returns 1 when the flag changed and 0 otherwise.
template <class G, class R> int TTreeSetNode<G, R>::StartFlashNode(int id, int start)
{
    const int i = IndexOf(id);
    if (i < 0)
        return 0;
    R* record = Self().m_records[static_cast<size_t>(i)];
    const bool flashing = (record->byFlags & TREENODE_FLASH) != 0;
    if (start && !flashing) {
        record->byFlags |= TREENODE_FLASH;
        ++Self().m_nFlashCount;
        return 1;
    }
    if (!start && flashing) {
        record->byFlags &= static_cast<BYTE>(~TREENODE_FLASH);
        --Self().m_nFlashCount;
        return 1;
    }
    return 0;
}

// Advances the shake tick of each flashing record, which TreeShakeOffset turns into an offset.
// Returns 1 when any record is flashing, so a caller driving the timer knows whether to repaint.
template <class G, class R> int TTreeSetNode<G, R>::FlashNode()
{
    int any = 0;
    for (R* record : Self().m_records) {
        if (record->byFlags & TREENODE_FLASH) {
            ++record->nFlashTick;
            any = 1;
        }
    }
    return any;
}

// Advances the group's tick. While the group is collapsed and some row flashes, DrawNodeSet hides
// the title on even ticks, making it blink.
template <class G, class R> int TTreeSetNode<G, R>::FlashSetNode()
{
    ++Self().m_nFlashTick;
    return 1;
}

// Stops all flashing and resets every tick and the count. Returns 1 if any record was flashing.
template <class G, class R> int TTreeSetNode<G, R>::StopFlashNode()
{
    int any = 0;
    for (R* record : Self().m_records) {
        any |= (record->byFlags & TREENODE_FLASH) ? 1 : 0;
        record->byFlags &= static_cast<BYTE>(~TREENODE_FLASH);
        record->nFlashTick = 0;
    }
    Self().m_nFlashCount = 0;
    Self().m_nFlashTick = 0;
    return any;
}

// Precondition: the record is flashing, since the count is decremented unconditionally. When the
// last flashing record stops, the group tick goes back to 0 so the title is shown again.
template <class G, class R> void TTreeSetNode<G, R>::ClearFlashBit(R* record)
{
    record->byFlags &= static_cast<BYTE>(~TREENODE_FLASH);
    record->nFlashTick = 0;
    if (--Self().m_nFlashCount <= 0)
        Self().m_nFlashTick = 0;
}

// Returns 1 only when the record existed and was flashing.
template <class G, class R> int TTreeSetNode<G, R>::StopFlashNode(int id)
{
    const int i = IndexOf(id);
    if (i < 0)
        return 0;
    R* record = Self().m_records[static_cast<size_t>(i)];
    if (!(record->byFlags & TREENODE_FLASH))
        return 0;
    ClearFlashBit(record);
    return 1;
}

template <class G, class R> int TTreeSetNode<G, R>::IsNodeFlash(int id)
{
    const int i = IndexOf(id);
    return (i >= 0 && (Self().m_records[static_cast<size_t>(i)]->byFlags & TREENODE_FLASH)) ? 1 : 0;
}

// Finds the row under pt. On a hit it reports the record's id, the first character of its code and
// its name (the name buffer must hold 260 characters), whether or not the row was flashing.
// Returns 1 only if flashing was stopped, and 0 on a miss, leaving the outputs untouched.
template <class G, class R>
int TTreeSetNode<G, R>::StopFlashNode(POINT& pt, int& id, wchar_t* name, char* code)
{
    const int i = RowAt(pt);
    if (i < 0)
        return 0;
    R* record = Self().m_records[static_cast<size_t>(i)];
    int result = 0;
    if (record->byFlags & TREENODE_FLASH) {
        ClearFlashBit(record);
        result = 1;
    }
    id = record->nId;
    if (code)
        *code = record->szCode[0];
    if (name)
        ViewCopyText(name, record->szName, 260);
    return result;
}

// Includes the header band.
template <class G, class R> int TTreeSetNode<G, R>::InTreeNodeRect(POINT& pt)
{
    return ::PtInRect(&Self().m_rect, pt) ? 1 : 0;
}

// Tests only the part below the header, or the whole rectangle when the group has no header.
template <class G, class R> int TTreeSetNode<G, R>::InTreeChildNodeRect(POINT& pt)
{
    RECT rows = Self().m_rect;
    rows.top += RowsOffset();
    return ::PtInRect(&rows, pt) ? 1 : 0;
}

// Keeps a flag on at most one row, as for hover or selection. The flag is first cleared from every
// record if any record may hold it, then set on the row under pt. Returns the row index, or -1, in
// which case no row keeps the flag.
template <class G, class R> int TTreeSetNode<G, R>::MarkRowAt(POINT pt, BYTE flag)
{
    const int hit = RowAt(pt);
    auto& records = Self().m_records;
    BYTE& rowFlags = Extra().rowFlags;
    if (rowFlags & flag) {
        for (R* record : records)
            record->byFlags &= static_cast<BYTE>(~flag);
    }
    rowFlags &= static_cast<BYTE>(~flag);
    if (hit >= 0) {
        records[static_cast<size_t>(hit)]->byFlags |= flag;
        rowFlags |= flag;
    }
    return hit;
}

// Always returns 0, even when no row was hit.
template <class G, class R> int TTreeSetNode<G, R>::SetChildNodeStatus(POINT pt, BYTE flag)
{
    MarkRowAt(pt, flag);
    return 0;
}

// Clears flag from all records, skipping the walk when no record can have it. Always returns 0.
template <class G, class R> int TTreeSetNode<G, R>::RemoveChildNodeStatus(BYTE flag)
{
    BYTE& rowFlags = Extra().rowFlags;
    if (!(rowFlags & flag))
        return 0;
    for (R* record : Self().m_records)
        record->byFlags &= static_cast<BYTE>(~flag);
    rowFlags &= static_cast<BYTE>(~flag);
    return 0;
}

// Returns 1 with the row's id (and name, if a buffer of 260 characters is given), or 0 when pt
// hits no row.
template <class G, class R>
int TTreeSetNode<G, R>::GetNodeInfoFromPt(POINT& pt, int& id, wchar_t* name)
{
    const int i = RowAt(pt);
    if (i < 0)
        return 0;
    R* record = Self().m_records[static_cast<size_t>(i)];
    id = record->nId;
    if (name)
        ViewCopyText(name, record->szName, 260);
    return 1;
}

template <class G, class R> int TTreeSetNode<G, R>::HitGreetFeature(POINT& pt, int& id)
{
    // The link is hit only where it is drawn: rows drawn, a header shown, an odd status.
    if (!Self().m_bExpand || Self().m_nNodeType == 2)
        return 0;
    // The link box below matches the one DrawSpecial draws: the right 40 pixels of the lower half,
    // starting 4 pixels below the middle. For a row with t 125, b 185 and r 300, that is x 260 to
    // 300 and y 159 to 185.
    const int i = RowAt(pt);
    if (i < 0)
        return 0;
    R* record = Self().m_records[static_cast<size_t>(i)];
    const RECT& r = record->rect;
    const RECT link = {r.right - 40, r.top + 4 + (r.bottom - r.top) / 2, r.right, r.bottom};
    if (!(record->byStatus & 1) || !::PtInRect(&link, pt))
        return 0;
    id = record->nId;
    return 1;
}

template <class G, class R> int TTreeSetNode<G, R>::IsNodeExist(int id)
{
    return IndexOf(id) >= 0 ? 1 : 0;
}

// The stored byte is widened into the caller's short.
template <class G, class R> int TTreeSetNode<G, R>::IsNodeExist(int id, short& status)
{
    const int i = IndexOf(id);
    if (i < 0)
        return 0;
    status = Self().m_records[static_cast<size_t>(i)]->byStatus;
    return 1;
}

// Appends to ids without clearing it, and covers only this group's own records, not those of child
// groups. Always returns 1.
template <class G, class R> int TTreeSetNode<G, R>::GetAllChildNode(std::vector<int>& ids)
{
    for (R* record : Self().m_records)
        ids.push_back(record->nId);
    return 1;
}

// The record must already be out of m_records, or about to be cleared from it, because it is
// deleted here.
template <class G, class R> void TTreeSetNode<G, R>::FreeRecord(R* record)
{
    // A flashing record that goes must not leave the group's title blinking.
    if (record->byFlags & TREENODE_FLASH)
        ClearFlashBit(record);
    FreeAvatar(record);
    delete record;
}

// Frees every cached avatar copy of the group and drops its side entry. It then deletes the
// group's own pictures; the plus picture is deleted only for groups that have one.
template <class G, class R> void TTreeSetNode<G, R>::FreePictures()
{
    G& g = Self();
    if (TreeSetNodeExtra* extra = TreeSetNodeExtras().Find(&g))
        TreeFreeAvatarCopies(extra->avatarCopies, nullptr);
    TreeSetNodeExtras().Remove(&g);
    delete g.m_pExpandImage;
    delete g.m_pSpecialImage;
    delete g.m_pHeadBorderImage;
    delete g.m_pStateImage;
    if constexpr (G::kPlusButton)
        delete g.m_pPlusImage;
}

// The copies are freed before the picture they were made from, so no cache key outlives its
// picture. The pointer is set to NULL, so a second call deletes nothing.
template <class G, class R> void TTreeSetNode<G, R>::FreeAvatar(R* record)
{
    if (TreeSetNodeExtra* extra = TreeSetNodeExtras().Find(&Self()))
        TreeFreeAvatarCopies(extra->avatarCopies, record->pHeadImage);
    delete record->pHeadImage;
    record->pHeadImage = nullptr;
}

// Removes and frees the record. The placed mark survives only when the removed row was the last
// one, since the remaining rows are then still contiguous from the same top. The group rectangle
// and the title are left unchanged. Returns 1 only for an expanded group, and 0 when collapsed or
// when the id is missing.
template <class G, class R> int TTreeSetNode<G, R>::DeleteNode(int id)
{
    const int i = IndexOf(id);
    if (i < 0)
        return 0;
    auto& records = Self().m_records;
    R* record = records[static_cast<size_t>(i)];
    records.erase(records.begin() + i);
    FreeRecord(record);
    if (i != static_cast<int>(records.size()))
        Extra().rowsPlaced = 0;
    return Self().m_bExpand ? 1 : 0;
}

// Removing the last row leaves the others in their slots, so the placed mark stays. The title is
// rebuilt even when there was nothing to remove.
template <class G, class R> int TTreeSetNode<G, R>::DeleteLastNode()
{
    auto& records = Self().m_records;
    if (!records.empty()) {
        R* record = records.back();
        records.pop_back();
        FreeRecord(record);
    }
    BuildTitle();
    return 0;
}

// Trims records from the end down to max. For example, 7 records with max 5 free the last 2 and
// return 1. Returns 0 when nothing needs trimming.
template <class G, class R> int TTreeSetNode<G, R>::SetChildNodeMaxNumber(int max)
{
    // A negative maximum keeps nothing.
    const size_t keep = static_cast<size_t>(std::max(max, 0));
    auto& records = Self().m_records;
    if (keep >= records.size())
        return 0;
    while (records.size() > keep) {
        R* record = records.back();
        records.pop_back();
        FreeRecord(record);
    }
    BuildTitle();
    return 1;
}

// Frees every record, then resets the flash count and tick and the row-flag summary. The group
// rectangle, the title and the placed mark stay as they were. Always returns 0.
template <class G, class R> int TTreeSetNode<G, R>::ClearAllTreeNode()
{
    auto& records = Self().m_records;
    for (R* record : records)
        FreeRecord(record);
    records.clear();
    Self().m_nFlashCount = 0;
    Self().m_nFlashTick = 0;
    Extra().rowFlags = 0;
    return 0;
}

// A flat group of type 2 has only rows and no header, in line with RowsOffset returning 0. Every
// other group draws the header first, then the rows over it.
template <class G, class R> int TTreeSetNode<G, R>::Draw(HWND host, HDC hdc, HFONT font)
{
    if constexpr (!G::kNested) {
        if (Self().m_nNodeType == 2)
            return DrawNode(host, hdc, font);
    }
    DrawNodeSet(hdc, font);
    DrawNode(host, hdc, font);
    return 0;
}

// Draws the 25-pixel header band, indented by level, unless the group is hidden.
template <class G, class R> int TTreeSetNode<G, R>::DrawNodeSet(HDC hdc, HFONT font)
{
    G& g = Self();
    if (IsHidden())
        return 0;
    const RECT& rc = g.m_rect;
    RECT header = {rc.left + Indent(), rc.top, rc.right, rc.top + TREE_HEADER_HEIGHT};
    // The hover fill shows only while the header is hovered and not clicked. Groups with the plus
    // button keep the last 30 pixels for the plus picture and start the fill one pixel in.
    if ((g.m_byStatus & SETNODE_HOVER) && !(g.m_byStatus & SETNODE_CLICKED)) {
        if constexpr (G::kPlusButton) {
            TreeFillRect(hdc, RECT{header.left + 1, header.top, rc.right - 30, header.bottom},
                         g.m_backColor);
            ViewDrawNatural(g.m_pPlusImage, hdc, rc.right - 30, rc.top);
        } else {
            TreeFillRect(hdc, header, g.m_backColor);
        }
    }
    if (g.m_pExpandImage) {
        const int a = static_cast<int>(g.m_pExpandImage->GetHeight());
        CxImage glyph;
        // Picks the left square of the strip when expanded and the right square when collapsed.
        const int x0 = g.m_bExpand ? 0 : a;
        if (a > 0 && g.m_pExpandImage->Crop(x0, 0, x0 + a, a, &glyph)) {
            // A glyph shorter than the header is centred vertically. For example, a = 16 draws at
            // top + 4.
            const int y = a < TREE_HEADER_HEIGHT ? rc.top + (TREE_HEADER_HEIGHT - a) / 2 : rc.top;
            ViewDrawNatural(&glyph, hdc, header.left + 11, y);
        }
        // The glyph sits at left + 11 and is a pixels wide, so the title starts 5 pixels after it.
        // The shift applies even when the crop fails.
        header.left += a + 16;
    }
    // The title of a collapsed group blinks while one of its rows flashes.
    if (!g.m_bExpand && g.m_nFlashCount > 0 && g.m_nFlashTick % 2 == 0)
        return 0;
    // The background mode, font and colour of the device context are saved and put back
    // afterwards, so the caller's settings are unchanged.
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    HGDIOBJ oldFont = font ? SelectObject(hdc, font) : nullptr;
    const COLORREF oldColor = ::SetTextColor(hdc, g.m_textColor);
    DrawTextW(hdc, g.m_szTitle, -1, &header, DT_SINGLELINE | DT_VCENTER);
    ::SetTextColor(hdc, oldColor);
    if (oldFont)
        SelectObject(hdc, oldFont);
    SetBkMode(hdc, oldMode);
    return 0;
}

// Draws the rows of an expanded group (for flat groups, also of type 2), skipping hidden or empty
// groups and returning 0 when the clip box cannot be read.
template <class G, class R> int TTreeSetNode<G, R>::DrawNode(HWND host, HDC hdc, HFONT font)
{
    G& g = Self();
    bool rowsShown = g.m_bExpand != 0;
    if constexpr (!G::kNested)
        rowsShown = rowsShown || g.m_nNodeType == 2;
    if (!rowsShown || IsHidden() || g.m_records.empty())
        return 0;
    RECT clip;
    if (GetClipBox(hdc, &clip) == ERROR)
        return 0;
    // Only the rows that meet the clip box; while the rows sit in their slots they are
    // found by arithmetic, else each is tested.
    size_t first = 0, last = g.m_records.size();
    if (Extra().rowsPlaced) {
        const int h = RowHeight();
        const int top = g.m_records[0]->rect.top;
        const int n = static_cast<int>(last);
        // Integer division truncates toward zero, so each bound gets a margin of one row. For
        // example, with top 125, h 60 and clip 200 to 400, first is 75/60 - 1 = 0 and last is
        // 275/60 + 1 = 5, clamped to the row count. Each row in the range is still tested against
        // the clip box.
        first = static_cast<size_t>(std::clamp(static_cast<int>(clip.top - top) / h - 1, 0, n));
        last = static_cast<size_t>(std::clamp(static_cast<int>(clip.bottom - top) / h + 1, 0, n));
    }
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    HGDIOBJ oldFont = font ? SelectObject(hdc, font) : nullptr;
    const COLORREF oldColor = ::SetTextColor(hdc, g.m_textColor);
    for (size_t i = first; i < last; ++i) {
        R* record = g.m_records[i];
        RECT meet;
        if (IntersectRect(&meet, &record->rect, &clip))
            DrawRow(host, hdc, font, record);
    }
    ::SetTextColor(hdc, oldColor);
    if (oldFont)
        SelectObject(hdc, oldFont);
    SetBkMode(hdc, oldMode);
    return 0;
}

// Paints one row, with the selection fill taking priority over the hover fill. Then come the
// avatar, the name, the note in the note colour on tall rows, and, for flat special groups, the
// time and the greet link.
template <class G, class R>
void TTreeSetNode<G, R>::DrawRow(HWND host, HDC hdc, HFONT font, R* record)
{
    G& g = Self();
    const RECT& row = record->rect;
    const int l = row.left, t = row.top, r = row.right, b = row.bottom;
    const int h = b - t;
    const int indent = Indent();
    bool shortRow = false;
    // On nested groups a short row is one set to 30 by SetRowHeight, and flat rows are never
    // short. Short rows draw the name over the full height and no note.
    if constexpr (G::kNested)
        shortRow = !g.m_byTall;
    if (record->byFlags & TREENODE_SELECTED) {
        TreeFillRect(hdc, row, g.m_selectColor);
    } else if (record->byFlags & TREENODE_HOVER) {
        RECT fill = row;
        if constexpr (G::kPlusButton)
            fill.left += 1;
        TreeFillRect(hdc, fill, g.m_backColor);
    }
    int offset = 10;
    if (record->szHeadPath[0] && record->pHeadImage) {
        POINT shake = {0, 0};
        if (record->byFlags & TREENODE_FLASH)
            shake = TreeShakeOffset(record->nFlashTick);
        // The square left of the text, shrunk by 3, its top moved down a little more.
        RECT box = {l + indent + 13 + shake.x, t + 3 + (shortRow ? 1 : 4) + shake.y,
                    l + indent + 7 + h + shake.x, b - 3 + shake.y};
        offset = (box.right - box.left) + 20;
        DrawAvatar(hdc, record, box);
    }
    RECT text = {l + offset + indent + 4, t + (shortRow ? 1 : 4), r, b};
    int noteTop = text.top;
    if (record->szName[0]) {
        RECT nameBox = text;
        if (!shortRow) {
            // A tall row splits the text into halves. With t 125 and b 185, the text top is 129,
            // the name ends at 157, and the note box runs from 154 to 182, with its right edge 9
            // pixels inside the row.
            nameBox.bottom = text.top + (b - text.top) / 2;
            noteTop = nameBox.bottom;
        }
        DrawTextW(hdc, record->szName, -1, &nameBox, DT_SINGLELINE | DT_VCENTER);
    }
    if (!shortRow && record->szNote[0]) {
        RECT noteBox = {text.left, noteTop - 3, r - 9, b - 3};
        const COLORREF old = ::SetTextColor(hdc, g.m_noteColor);
        DrawTextW(hdc, record->szNote, -1, &noteBox, DT_SINGLELINE | DT_VCENTER);
        ::SetTextColor(hdc, old);
    }
    if constexpr (!G::kNested) {
        if (g.m_bSpecial)
            DrawSpecial(host, hdc, font, record);
    }
}

// The avatar's side s is the border's width, so nothing, not even the picture, is drawn without a
// valid border. The cached copy is grey for offline records. A status overlay is drawn only for
// online statuses that have one, clipped to the circle; the clip object lives only inside that
// block. The border is drawn last, one pixel up and left, so it rings both picture and overlay.
template <class G, class R> void TTreeSetNode<G, R>::DrawAvatar(HDC hdc, R* record, const RECT& box)
{
    G& g = Self();
    const CxImage* border = g.m_pHeadBorderImage;
    if (!border || !border->IsValid())
        return;
    bool shortRow = false;
    if constexpr (G::kNested)
        shortRow = !g.m_byTall;
    const int s = static_cast<int>(border->GetWidth());
    const int status = record->byStatus;
    const bool offline = TreeIsOffline(status);
    // The cut copy draws without a clip region; only an overlay still needs the circle.
    ViewDrawNatural(TreeAvatarCopy(Extra().avatarCopies, record->pHeadImage, s, shortRow, offline),
                    hdc, box.left, box.top);
    if (const CxImage* overlay = offline ? nullptr : TreeStatusOverlay(g.m_modulePath, status)) {
        ViewClip clip(hdc, TreeAvatarShape(box.left, box.top, s, shortRow));
        if (shortRow)
            ViewDrawNatural(overlay, hdc, box.left + 9, box.top + 10);
        else
            ViewDrawNatural(overlay, hdc, box.left + 25, box.top + 30);
    }
    ViewDrawNatural(border, hdc, box.left - 1, box.top - 1);
}

// For flat special groups, draws the record's time in grey in the upper right 40 pixels. For
// records with an odd status, except in groups of type 2, it draws the greet link below the time
// in blue.
template <class G, class R>
void TTreeSetNode<G, R>::DrawSpecial(HWND host, HDC hdc, HFONT font, R* record)
{
    G& g = Self();
    const RECT& row = record->rect;
    const int t = row.top, r = row.right, b = row.bottom, h = b - t;
    wchar_t when[16];
    TreeFormatTime(record->nTime, when, 16);
    RECT timeBox = {r - 40, t + 4, r, t + 4 + h / 2};
    COLORREF old = ::SetTextColor(hdc, RGB(0x99, 0x99, 0x99));
    DrawTextW(hdc, when, -1, &timeBox, DT_SINGLELINE | DT_VCENTER);
    if ((record->byStatus & 1) && g.m_nNodeType != 2) {
        RECT link = {r - 40, t + 4 + h / 2, r, b};
        ::SetTextColor(hdc, RGB(0x1E, 0x90, 0xFF));
        POINT cursor;
        bool hovered = false;
        // The cursor is converted to the host's client coordinates to compare it with the link
        // box, and only on a row that has the hover flag.
        if (host && (record->byFlags & TREENODE_HOVER) && GetCursorPos(&cursor) &&
            ScreenToClient(host, &cursor))
            hovered = ::PtInRect(&link, cursor) != 0;
        HFONT underlined = nullptr;
        if (hovered) {
            LOGFONTW lf = {};
            // The underlined font copies the given font, or the font currently selected when none
            // is given. It is selected only for this one call and deleted right after.
            HGDIOBJ base = font ? font : GetCurrentObject(hdc, OBJ_FONT);
            if (GetObjectW(base, sizeof lf, &lf)) {
                lf.lfUnderline = TRUE;
                underlined = CreateFontIndirectW(&lf);
            }
        }
        if (underlined) {
            HGDIOBJ before = SelectObject(hdc, underlined);
            DrawTextW(hdc, TREE_GREET_TEXT, -1, &link, DT_SINGLELINE | DT_VCENTER);
            SelectObject(hdc, before);
            DeleteObject(underlined);
        } else {
            DrawTextW(hdc, TREE_GREET_TEXT, -1, &link,
                      DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
        }
    }
    ::SetTextColor(hdc, old);
}

// Returns 1 when pt lies in the group, or only in its top 25 pixels when headerOnly is set. Hidden
// groups never match.
template <class G, class R> int TTreeSetNode<G, R>::InGroup(const POINT& pt, bool headerOnly)
{
    if (IsHidden())
        return 0;
    RECT r = Self().m_rect;
    if (headerOnly)
        r.bottom = r.top + TREE_HEADER_HEIGHT;
    return ::PtInRect(&r, pt) ? 1 : 0;
}

// Marks the row under pt like MarkRowAt and returns its id, writing its top when asked. A miss
// returns 0.
template <class G, class R> int TTreeSetNode<G, R>::MarkRowId(POINT pt, BYTE flag, int* top)
{
    const int row = MarkRowAt(pt, flag);
    if (row < 0)
        return 0;
    const R* record = Self().m_records[static_cast<size_t>(row)];
    if (top)
        *top = record->rect.top;
    return record->nId;
}

// Nested groups only: the strip under the header that starts 20 * level - 8 from the group's left,
// for example 12 pixels at level 1. It is 48 wide for tall rows and 24 for short rows and runs to
// the group's bottom, one pixel left of where DrawRow puts the avatar box. Flat groups always give
// 0.
template <class G, class R> int TTreeSetNode<G, R>::InAvatarColumn(const POINT& pt)
{
    if constexpr (G::kNested) {
        const RECT& g = Self().m_rect;
        const int left = g.left + 20 * Self().m_nLevel - 8;
        const RECT column = {left, g.top + TREE_HEADER_HEIGHT, left + (Self().m_byTall ? 48 : 24),
                             g.bottom};
        return ::PtInRect(&column, pt) ? 1 : 0;
    } else {
        return 0;
    }
}

// For nested groups, sets rows of 60 or 30 and the tall flag that DrawRow and DrawAvatar read, and
// drops the placed mark so the next layout uses the new height. Flat groups ignore the call and
// keep 60.
template <class G, class R> int TTreeSetNode<G, R>::SetRowHeight(bool tall)
{
    if constexpr (G::kNested) {
        Self().m_nRowHeight = tall ? 60 : 30;
        Self().m_byTall = tall ? 1 : 0;
        Extra().rowsPlaced = 0;
    }
    return 0;
}
