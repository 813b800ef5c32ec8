/*
 * Implements a scrollable tree view as an ordered list of groups. Each group is keyed by an int
 * id, owned through a G pointer, and holds R records. Most public operations find a group by key,
 * or by a record id it holds, and call the group's method of the same name. They then call
 * Relayout when heights may change, or Repaint when only looks change. Relayout stacks shown
 * groups down the scrolled view rect, Draw paints the groups that meet the clip box, and the hit
 * tests map points back to groups and records. A timer at TimerBase() drives flashing every 300
 * ms, and timers at TimerBase()+10, +20 and +21 slide the view every 40 ms while m_rcSaved holds
 * the rect to return to. HandleMsg dispatches most handlers through Self(), and TNestedTreeCtrl
 * adds groups that name a parent group and show or hide their descendants recursively.
 */
#pragma once

// Definitions of TTreeCtrl, included by the source file of each tree class, which instantiates
// the template for itself. Not for the library's callers.

#include <commctrl.h>

#include <cstdio>

#include "TreeCtrlT.h"
#include "TreeSetNodeImpl.h"

// The right-click header a tree is sending at the moment: the host routes the WM_RBUTTONUP it
// carries back through the views, and no tree must take it for a click of its own.
const NMHDR*& TreeRightClickInFlight();

// The members every tree class declares for the operations all trees share, each handed to the
// template; used once in the source file of each tree class.
#define TREE_CTRL_SHARED_OPERATIONS(Tree, Group, Record)                                           \
    LRESULT Tree::HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam)                 \
    {                                                                                              \
        return TTreeCtrl::HandleMsg(host, message, wParam, lParam);                                \
    }                                                                                              \
    int Tree::Draw(HDC hdc)                                                                        \
    {                                                                                              \
        return TTreeCtrl::Draw(hdc);                                                               \
    }                                                                                              \
    int Tree::Relayout()                                                                           \
    {                                                                                              \
        return TTreeCtrl::Relayout();                                                              \
    }                                                                                              \
    int Tree::GetViewSize(SIZE& size)                                                              \
    {                                                                                              \
        return TTreeCtrl::GetViewSize(size);                                                       \
    }                                                                                              \
    Group* Tree::InSertSetNodeBefore(int id, int beforeId)                                         \
    {                                                                                              \
        return TTreeCtrl::InSertSetNodeBefore(id, beforeId);                                       \
    }                                                                                              \
    int Tree::IsSetNodeExist(int id)                                                               \
    {                                                                                              \
        return TTreeCtrl::IsSetNodeExist(id);                                                      \
    }                                                                                              \
    int Tree::AddTreeNode(int setId, Record* record)                                               \
    {                                                                                              \
        return TTreeCtrl::AddTreeNode(setId, record);                                              \
    }                                                                                              \
    int Tree::PushNodeFront(int setId, Record* record)                                             \
    {                                                                                              \
        return TTreeCtrl::PushNodeFront(setId, record);                                            \
    }                                                                                              \
    int Tree::ChangeNodeNetStatus(int setId, int id, int status)                                   \
    {                                                                                              \
        return TTreeCtrl::ChangeNodeNetStatus(setId, id, status);                                  \
    }                                                                                              \
    void Tree::SetTreeNodeNetStatus(int id, int status)                                            \
    {                                                                                              \
        return TTreeCtrl::SetTreeNodeNetStatus(id, status);                                        \
    }                                                                                              \
    void Tree::SetAllNodeOffLineStatus(int exceptSetId)                                            \
    {                                                                                              \
        return TTreeCtrl::SetAllNodeOffLineStatus(exceptSetId);                                    \
    }                                                                                              \
    int Tree::UpdateNodeInfo(int setId, int id, const wchar_t* name, const wchar_t* note,          \
                             int status, unsigned int time, int toFront)                           \
    {                                                                                              \
        return TTreeCtrl::UpdateNodeInfo(setId, id, name, note, status, time, toFront);            \
    }                                                                                              \
    int Tree::UpdateNodeNameInfo(int setId, int id, const wchar_t* name)                           \
    {                                                                                              \
        return TTreeCtrl::UpdateNodeNameInfo(setId, id, name);                                     \
    }                                                                                              \
    int Tree::UpdateNodeNameInfo(int id, const wchar_t* name)                                      \
    {                                                                                              \
        return TTreeCtrl::UpdateNodeNameInfo(id, name);                                            \
    }                                                                                              \
    int Tree::UpdateNodePicInfo(int id, const wchar_t* path)                                       \
    {                                                                                              \
        return TTreeCtrl::UpdateNodePicInfo(id, path);                                             \
    }                                                                                              \
    int Tree::UpdateSetNodeInfo(int setId)                                                         \
    {                                                                                              \
        return TTreeCtrl::UpdateSetNodeInfo(setId);                                                \
    }                                                                                              \
    void Tree::UpdateAllSetNodeText()                                                              \
    {                                                                                              \
        return TTreeCtrl::UpdateAllSetNodeText();                                                  \
    }                                                                                              \
    void Tree::ChangeSetNodeText(int setId, const wchar_t* text, int keep)                         \
    {                                                                                              \
        return TTreeCtrl::ChangeSetNodeText(setId, text, keep);                                    \
    }                                                                                              \
    void Tree::StartFlashNode(int setId, int id, int start)                                        \
    {                                                                                              \
        return TTreeCtrl::StartFlashNode(setId, id, start);                                        \
    }                                                                                              \
    void Tree::StopFlashNode(int id)                                                               \
    {                                                                                              \
        return TTreeCtrl::StopFlashNode(id);                                                       \
    }                                                                                              \
    void Tree::StopAllNodeFlash()                                                                  \
    {                                                                                              \
        return TTreeCtrl::StopAllNodeFlash();                                                      \
    }                                                                                              \
    int Tree::IsNodeFlash(int setId, int id)                                                       \
    {                                                                                              \
        return TTreeCtrl::IsNodeFlash(setId, id);                                                  \
    }                                                                                              \
    int Tree::IsNodeFlash(int id)                                                                  \
    {                                                                                              \
        return TTreeCtrl::IsNodeFlash(id);                                                         \
    }                                                                                              \
    void Tree::EnableFlashNode(int on)                                                             \
    {                                                                                              \
        return TTreeCtrl::EnableFlashNode(on);                                                     \
    }                                                                                              \
    int Tree::IsNodeExist(int setId, int id)                                                       \
    {                                                                                              \
        return TTreeCtrl::IsNodeExist(setId, id);                                                  \
    }                                                                                              \
    int Tree::IsNodeExist(int id)                                                                  \
    {                                                                                              \
        return TTreeCtrl::IsNodeExist(id);                                                         \
    }                                                                                              \
    int Tree::IsNodeExist(int id, short& status)                                                   \
    {                                                                                              \
        return TTreeCtrl::IsNodeExist(id, status);                                                 \
    }                                                                                              \
    int Tree::GetSetNodeAllChildNode(int setId, std::vector<int>& ids)                             \
    {                                                                                              \
        return TTreeCtrl::GetSetNodeAllChildNode(setId, ids);                                      \
    }                                                                                              \
    int Tree::GetSetNodeAllChildNumber(int setId)                                                  \
    {                                                                                              \
        return TTreeCtrl::GetSetNodeAllChildNumber(setId);                                         \
    }                                                                                              \
    void Tree::DeleteNode(int setId, int id, int mode)                                             \
    {                                                                                              \
        return TTreeCtrl::DeleteNode(setId, id, mode);                                             \
    }                                                                                              \
    void Tree::DeleteLastNode(int setId)                                                           \
    {                                                                                              \
        return TTreeCtrl::DeleteLastNode(setId);                                                   \
    }                                                                                              \
    void Tree::DeleteSetAllChildNode(int setId)                                                    \
    {                                                                                              \
        return TTreeCtrl::DeleteSetAllChildNode(setId);                                            \
    }                                                                                              \
    void Tree::DeleteSetNode(int setId)                                                            \
    {                                                                                              \
        return TTreeCtrl::DeleteSetNode(setId);                                                    \
    }                                                                                              \
    void Tree::SetNodeMaxNumber(int setId, int max)                                                \
    {                                                                                              \
        return TTreeCtrl::SetNodeMaxNumber(setId, max);                                            \
    }                                                                                              \
    void Tree::ClearAllTreeSetNode()                                                               \
    {                                                                                              \
        return TTreeCtrl::ClearAllTreeSetNode();                                                   \
    }                                                                                              \
    int Tree::DbHitTreeNode(POINT& pt, wchar_t* name, char* code)                                  \
    {                                                                                              \
        return TTreeCtrl::DbHitTreeNode(pt, name, code);                                           \
    }                                                                                              \
    int Tree::RbHitTreeNode(POINT& pt, int& setId, int& id, wchar_t* name)                         \
    {                                                                                              \
        return TTreeCtrl::RbHitTreeNode(pt, setId, id, name);                                      \
    }                                                                                              \
    void Tree::TreeShiftLeft(int mode)                                                             \
    {                                                                                              \
        return TTreeCtrl::TreeShiftLeft(mode);                                                     \
    }                                                                                              \
    void Tree::TreeShiftRight(int mode)                                                            \
    {                                                                                              \
        return TTreeCtrl::TreeShiftRight(mode);                                                    \
    }                                                                                              \
    void Tree::SetTreeType(int type)                                                               \
    {                                                                                              \
        return TTreeCtrl::SetTreeType(type);                                                       \
    }                                                                                              \
    void Tree::SetModulePath(CString path)                                                         \
    {                                                                                              \
        return TTreeCtrl::SetModulePath(path);                                                     \
    }                                                                                              \
    int Tree::GetTreeSetNodeHeight()                                                               \
    {                                                                                              \
        return TTreeCtrl::GetTreeSetNodeHeight();                                                  \
    }                                                                                              \
    int Tree::ReSizeTreeSetNode(RECT& rect)                                                        \
    {                                                                                              \
        return TTreeCtrl::ReSizeTreeSetNode(rect);                                                 \
    }                                                                                              \
    LRESULT Tree::OnLButtonDBClick(HWND host, UINT message, WPARAM wParam, LPARAM lParam)          \
    {                                                                                              \
        return TTreeCtrl::OnLButtonDBClick(host, message, wParam, lParam);                         \
    }                                                                                              \
    LRESULT Tree::OnMouseLeave(HWND host, UINT message, WPARAM wParam, LPARAM lParam)              \
    {                                                                                              \
        return TTreeCtrl::OnMouseLeave(host, message, wParam, lParam);                             \
    }

// The mouse-move and timer handlers of the trees that keep the shared ones.
#define TREE_CTRL_POINTER_AND_TIMER(Tree)                                                          \
    LRESULT Tree::OnMouseMove(HWND host, UINT message, WPARAM wParam, LPARAM lParam)               \
    {                                                                                              \
        return TTreeCtrl::OnMouseMove(host, message, wParam, lParam);                              \
    }                                                                                              \
    LRESULT Tree::OnTimer(HWND host, UINT message, WPARAM wParam, LPARAM lParam)                   \
    {                                                                                              \
        return TTreeCtrl::OnTimer(host, message, wParam, lParam);                                  \
    }

// The members of the nested trees (check and company) for what they add.
#define TREE_CTRL_NESTED_OPERATIONS(Tree, Group)                                                   \
    Group* Tree::CreateSetNode(int id, int parentId, int level)                                    \
    {                                                                                              \
        return TNestedTreeCtrl::CreateSetNode(id, parentId, level);                                \
    }                                                                                              \
    void Tree::SetChildNodeExpand(Group* group, bool expand)                                       \
    {                                                                                              \
        return TNestedTreeCtrl::SetChildNodeExpand(group, expand);                                 \
    }                                                                                              \
    void Tree::SetParentHwnd(HWND parent)                                                          \
    {                                                                                              \
        return TNestedTreeCtrl::SetParentHwnd(parent);                                             \
    }                                                                                              \
    void Tree::SetNodeHeight(bool tall)                                                            \
    {                                                                                              \
        return TNestedTreeCtrl::SetNodeHeight(tall);                                               \
    }                                                                                              \
    void Tree::SetAllNodeFace(const wchar_t* path)                                                 \
    {                                                                                              \
        return TNestedTreeCtrl::SetAllNodeFace(path);                                              \
    }

// The slide step starts at 10 and OnTimer squares it, so each 40 ms tick moves the view 100
// pixels. A zero timer id means that timer is not running, which the starts and stops below test
// before acting.
template <class T, class G, class R>
TTreeCtrl<T, G, R>::TTreeCtrl()
    : m_nFlashTimer(0), m_nShiftTimer(0), m_rcSaved{0, 0, 0, 0}, m_byShiftMode(0), m_wShiftStep(10),
      m_nTreeType(0)
{
}

// Timers are killed only while the window still exists. Each group is then cleared and deleted,
// since the tree owns every G it holds.
template <class T, class G, class R> TTreeCtrl<T, G, R>::~TTreeCtrl()
{
    if (::IsWindow(m_hWnd)) {
        if (m_nFlashTimer)
            KillTimer(m_hWnd, m_nFlashTimer);
        if (m_nShiftTimer)
            KillTimer(m_hWnd, m_nShiftTimer);
    }
    for (auto& entry : m_setNodes)
        FreeSetNode(entry.second);
}

// Linear search in list order that returns the first group with this key, or nullptr. If
// InSertSetNodeBefore added a second group under the same key, that later one is never found here.
template <class T, class G, class R> G* TTreeCtrl<T, G, R>::FindSetNode(int id)
{
    for (auto& entry : m_setNodes) {
        if (entry.first == id)
            return entry.second;
    }
    return nullptr;
}

// Finds the first group, in list order, whose records include this record id. When one record id
// sits in several groups, the operations built on this lookup touch only that first group.
template <class T, class G, class R> G* TTreeCtrl<T, G, R>::FindHolder(int id)
{
    for (auto& entry : m_setNodes) {
        if (entry.second->IsNodeExist(id))
            return entry.second;
    }
    return nullptr;
}

// A group counts as shown unless it reports itself hidden. Layout, both hit tests and hover skip
// groups that are not shown, but Draw does not ask.
template <class T, class G, class R> bool TTreeCtrl<T, G, R>::Shown(G* group)
{
    return !group->IsHidden();
}

// The group's records are cleared before the group itself is deleted. The caller must also drop
// the pointer from m_setNodes, as DeleteSetNode and ClearAllTreeSetNode do.
template <class T, class G, class R> void TTreeCtrl<T, G, R>::FreeSetNode(G* group)
{
    group->ClearAllTreeNode();
    delete group;
}

// Idempotent: a running flash timer is kept, so repeated calls from CreateSetNode or
// EnableFlashNode never stack timers. The timer id is TimerBase() itself, which OnTimer tells
// apart from the slide ids.
template <class T, class G, class R> void TTreeCtrl<T, G, R>::StartFlashTimer()
{
    if (!m_nFlashTimer)
        m_nFlashTimer = SetTimer(m_hWnd, TimerBase(), 300, nullptr);
}

// Returns the scroll view rect used for group layout. Trees whose groups have a plus button move
// the top-left corner in by one pixel, matching the frame Draw paints at left+1, top+1.
template <class T, class G, class R> RECT TTreeCtrl<T, G, R>::LayoutRect()
{
    RECT rect;
    GetScrollViewRect(&rect);
    if constexpr (G::kPlusButton) {
        rect.left += 1;
        rect.top += 1;
    }
    return rect;
}

// Creates a group with the given rect and appends it under the key, without checking whether the
// key already exists. It returns nullptr when either the group or the list growth fails to
// allocate.
template <class T, class G, class R> G* TTreeCtrl<T, G, R>::AppendSetNode(int id, const RECT& rect)
{
    G* group = new (std::nothrow) G;
    if (!group)
        return nullptr;
    RECT r = rect;
    group->SetNodeRect(r);
    try {
        m_setNodes.emplace_back(id, group);
    } catch (const std::bad_alloc&) {
        delete group;
        return nullptr;
    }
    return group;
}

// Adds a group just before the group keyed beforeId, or at the end when no such key exists.
// Duplicates of id are not checked, and neither Relayout nor Repaint is called here.
template <class T, class G, class R>
G* TTreeCtrl<T, G, R>::InSertSetNodeBefore(int id, int beforeId)
{
    G* group = new (std::nothrow) G;
    if (!group)
        return nullptr;
    if constexpr (G::kNested) {
        // A complete top group, as CreateSetNode makes one.
        group->m_pOwner = &Self();
        group->m_nOwnId = id;
        group->m_nLevel = 1;
        group->m_nParentId = 0;
        group->m_nRowHeight = 30;
    }
    // at stays end() when beforeId is absent, so the emplace below then appends.
    auto at = m_setNodes.end();
    for (auto it = m_setNodes.begin(); it != m_setNodes.end(); ++it) {
        if (it->first == beforeId) {
            at = it;
            break;
        }
    }
    try {
        m_setNodes.emplace(at, id, group);
    } catch (const std::bad_alloc&) {
        delete group;
        return nullptr;
    }
    return group;
}

template <class T, class G, class R> int TTreeCtrl<T, G, R>::IsSetNodeExist(int id)
{
    return FindSetNode(id) ? 1 : 0;
}

// A null record returns 0 without a lookup. Otherwise the group's own result is passed back, and
// nothing is laid out or repainted here, unlike PushNodeFront.
template <class T, class G, class R> int TTreeCtrl<T, G, R>::AddTreeNode(int setId, R* record)
{
    G* group = record ? FindSetNode(setId) : nullptr;
    return group ? group->AddTreeNode(record) : 0;
}

// Puts the record first in its group. On success the group's online and offline info is recomputed
// and the tree is relaid out. Returns 1 on success, and 0 for a null record, an unknown key or a
// push the group refuses.
template <class T, class G, class R> int TTreeCtrl<T, G, R>::PushNodeFront(int setId, R* record)
{
    G* group = record ? FindSetNode(setId) : nullptr;
    if (!group || !group->PushNodeFront(record))
        return 0;
    group->ReSetOnOrOfflineNodeInfo();
    Relayout();
    return 1;
}

// Repaints whenever the group exists, whatever the group's result, and passes that result through.
// An unknown key returns 0 with no repaint.
template <class T, class G, class R>
int TTreeCtrl<T, G, R>::ChangeNodeNetStatus(int setId, int id, int status)
{
    G* group = FindSetNode(setId);
    if (!group)
        return 0;
    const int result = group->ChangeTreeNodeNetStatus(id, status);
    Repaint();
    return result;
}

// Looks the record up by id alone through FindHolder and changes it without any repaint, unlike
// ChangeNodeNetStatus.
template <class T, class G, class R>
void TTreeCtrl<T, G, R>::SetTreeNodeNetStatus(int id, int status)
{
    if (G* group = FindHolder(id))
        group->SetTreeNodeNetStatus(id, status);
}

// Every group except the one keyed exceptSetId has all its records set offline, then one repaint
// covers them all. A key that matches no group leaves every group offline.
template <class T, class G, class R>
void TTreeCtrl<T, G, R>::SetAllNodeOffLineStatus(int exceptSetId)
{
    for (auto& entry : m_setNodes) {
        if (entry.first != exceptSetId)
            entry.second->SetAllNodeOfflineStatus();
    }
    Repaint();
}

// Relayout, not just a repaint, runs only when the group reports a nonzero result, and that result
// is returned unchanged. An unknown key gives 0.
template <class T, class G, class R>
int TTreeCtrl<T, G, R>::UpdateNodeInfo(int setId, int id, const wchar_t* name, const wchar_t* note,
                                       int status, unsigned int time, int toFront)
{
    G* group = FindSetNode(setId);
    if (!group)
        return 0;
    const int result = group->UpdateNodeInfo(id, name, note, status, time, toFront);
    if (result)
        Relayout();
    return result;
}

// Only a result of exactly 1 triggers a repaint. Any other value from the group is returned as it
// is, without one.
template <class T, class G, class R>
int TTreeCtrl<T, G, R>::UpdateNodeNameInfo(int setId, int id, const wchar_t* name)
{
    G* group = FindSetNode(setId);
    if (!group)
        return 0;
    const int result = group->UpdateNodeNameInfo(id, name);
    if (result == 1)
        Repaint();
    return result;
}

// Any nonzero result from the group becomes 1 and is repainted. An id held by no group gives 0.
template <class T, class G, class R>
int TTreeCtrl<T, G, R>::UpdateNodeNameInfo(int id, const wchar_t* name)
{
    G* group = FindHolder(id);
    if (!group || !group->UpdateNodeNameInfo(id, name))
        return 0;
    Repaint();
    return 1;
}

// Same shape as the id-only UpdateNodeNameInfo: the first group holding the id takes the picture
// path, and success repaints and returns 1.
template <class T, class G, class R>
int TTreeCtrl<T, G, R>::UpdateNodePicInfo(int id, const wchar_t* path)
{
    G* group = FindHolder(id);
    if (!group || !group->UpdateNodePicInfo(id, path))
        return 0;
    Repaint();
    return 1;
}

// Recomputes the group's online and offline info and repaints, then returns 1 only when the group
// is expanded. DeleteNode mode 0 uses that to relayout only for expanded groups. An unknown key
// gives 0 with no repaint.
template <class T, class G, class R> int TTreeCtrl<T, G, R>::UpdateSetNodeInfo(int setId)
{
    G* group = FindSetNode(setId);
    if (!group)
        return 0;
    group->ReSetOnOrOfflineNodeInfo();
    Repaint();
    return group->GetNodeExpand() ? 1 : 0;
}

// Each group recomputes its info and re-sorts its records, then a single repaint follows. No
// Relayout runs, so group heights stay as they were.
template <class T, class G, class R> void TTreeCtrl<T, G, R>::UpdateAllSetNodeText()
{
    for (auto& entry : m_setNodes) {
        entry.second->ReSetOnOrOfflineNodeInfo();
        entry.second->ReSortTreeNode();
    }
    Repaint();
}

// A null text is ignored before any lookup. The change is not repainted here.
template <class T, class G, class R>
void TTreeCtrl<T, G, R>::ChangeSetNodeText(int setId, const wchar_t* text, int keep)
{
    G* group = text ? FindSetNode(setId) : nullptr;
    if (group)
        group->ChangeSetNodeText(text, keep);
}

// Repaints only when the group reports exactly 1. Flashing records change only on flash timer
// ticks, which EnableFlashNode or, on nested trees, CreateSetNode start.
template <class T, class G, class R>
void TTreeCtrl<T, G, R>::StartFlashNode(int setId, int id, int start)
{
    G* group = FindSetNode(setId);
    if (group && group->StartFlashNode(id, start) == 1)
        Repaint();
}

// Stops at the first group whose StopFlashNode reports 1 and repaints once. Groups after it are
// not asked, and nothing is repainted when no group reports 1.
template <class T, class G, class R> void TTreeCtrl<T, G, R>::StopFlashNode(int id)
{
    for (auto& entry : m_setNodes) {
        if (entry.second->StopFlashNode(id) == 1) {
            Repaint();
            return;
        }
    }
}

// Calls each group's StopFlashNode overload that takes no id, then repaints once. The flash timer
// keeps running.
template <class T, class G, class R> void TTreeCtrl<T, G, R>::StopAllNodeFlash()
{
    for (auto& entry : m_setNodes)
        entry.second->StopFlashNode();
    Repaint();
}

template <class T, class G, class R> int TTreeCtrl<T, G, R>::IsNodeFlash(int setId, int id)
{
    G* group = FindSetNode(setId);
    return group ? group->IsNodeFlash(id) : 0;
}

// Returns 1 when any group reports the id flashing, checked in list order up to the first hit.
template <class T, class G, class R> int TTreeCtrl<T, G, R>::IsNodeFlash(int id)
{
    for (auto& entry : m_setNodes) {
        if (entry.second->IsNodeFlash(id))
            return 1;
    }
    return 0;
}

// Nonzero starts the flash timer if it is not running. Zero kills it and zeroes the id, so a later
// call starts a fresh one.
template <class T, class G, class R> void TTreeCtrl<T, G, R>::EnableFlashNode(int on)
{
    if (on) {
        StartFlashTimer();
    } else if (m_nFlashTimer) {
        KillTimer(m_hWnd, m_nFlashTimer);
        m_nFlashTimer = 0;
    }
}

template <class T, class G, class R> int TTreeCtrl<T, G, R>::IsNodeExist(int setId, int id)
{
    G* group = FindSetNode(setId);
    return group ? group->IsNodeExist(id) : 0;
}

template <class T, class G, class R> int TTreeCtrl<T, G, R>::IsNodeExist(int id)
{
    return FindHolder(id) ? 1 : 0;
}

// status is filled only by the group's own IsNodeExist. When no group holds the id, 0 comes back
// and status is left as the caller passed it.
template <class T, class G, class R> int TTreeCtrl<T, G, R>::IsNodeExist(int id, short& status)
{
    G* group = FindHolder(id);
    return group ? group->IsNodeExist(id, status) : 0;
}

// Always returns 0, whether or not the key exists. ids is handed to the group's GetAllChildNode
// only when the group is found; otherwise it is untouched.
template <class T, class G, class R>
int TTreeCtrl<T, G, R>::GetSetNodeAllChildNode(int setId, std::vector<int>& ids)
{
    if (G* group = FindSetNode(setId))
        group->GetAllChildNode(ids);
    return 0;
}

template <class T, class G, class R> int TTreeCtrl<T, G, R>::GetSetNodeAllChildNumber(int setId)
{
    G* group = FindSetNode(setId);
    return group ? group->GetChildNodeNumber() : 0;
}

// Removes the record from the keyed group, then mode picks the follow-up, which runs even for an
// unknown key. 0 refreshes the group and relayouts only if it is expanded. 1 rewrites the title
// with the new count and relayouts. 2 only relayouts, and any other value does nothing more.
template <class T, class G, class R>
void TTreeCtrl<T, G, R>::DeleteNode(int setId, int id, int mode)
{
    G* group = FindSetNode(setId);
    if (group)
        group->DeleteNode(id);
    switch (mode) {
    case 0:
        if (UpdateSetNodeInfo(setId) == 1)
            Relayout();
        break;
    case 1:
        if (group) {
            wchar_t count[24];
            // For a group left with 3 records, count becomes L"[3]". The 24-wide buffer fits any
            // long value with its brackets and terminator.
            std::swprintf(count, 24, L"[%ld]", static_cast<long>(group->GetChildNodeNumber()));
            // The title is rebuilt from m_szOriginalText each time rather than appended to, so
            // repeated deletes do not pile up counts: L"Friends" with 3 records left gives
            // L"Friends[3]". The count is copied only into the room left after the used characters
            // of 260.
            ViewCopyText(group->m_szTitle, group->m_szOriginalText, 260);
            const size_t used = wcslen(group->m_szTitle);
            ViewCopyText(group->m_szTitle + used, count, 260 - used);
        }
        Relayout();
        break;
    case 2:
        Relayout();
        break;
    default:
        break;
    }
}

// Relayout runs whether or not the key matched a group.
template <class T, class G, class R> void TTreeCtrl<T, G, R>::DeleteLastNode(int setId)
{
    if (G* group = FindSetNode(setId))
        group->DeleteLastNode();
    Relayout();
}

// Records go first, then the now empty group recomputes its online and offline info. Relayout runs
// even for an unknown key.
template <class T, class G, class R> void TTreeCtrl<T, G, R>::DeleteSetAllChildNode(int setId)
{
    if (G* group = FindSetNode(setId)) {
        group->ClearAllTreeNode();
        group->ReSetOnOrOfflineNodeInfo();
    }
    Relayout();
}

// Frees the first group with this key and erases its entry, breaking at once because erase
// invalidates the iterator. Relayout runs even when nothing was removed.
template <class T, class G, class R> void TTreeCtrl<T, G, R>::DeleteSetNode(int setId)
{
    for (auto it = m_setNodes.begin(); it != m_setNodes.end(); ++it) {
        if (it->first == setId) {
            FreeSetNode(it->second);
            m_setNodes.erase(it);
            break;
        }
    }
    Relayout();
}

// Relayout runs only when the group reports that the new maximum changed something.
template <class T, class G, class R> void TTreeCtrl<T, G, R>::SetNodeMaxNumber(int setId, int max)
{
    G* group = FindSetNode(setId);
    if (group && group->SetChildNodeMaxNumber(max))
        Relayout();
}

// Resets the tree to empty. Flashing stops, every group is freed, the view returns to its saved
// rect, and any slide is cancelled with its mode and step reset.
template <class T, class G, class R> void TTreeCtrl<T, G, R>::ClearAllTreeSetNode()
{
    if (m_nFlashTimer) {
        KillTimer(m_hWnd, m_nFlashTimer);
        m_nFlashTimer = 0;
    }
    // The list is swapped into a local before freeing, so m_setNodes is already empty while groups
    // are destroyed.
    std::vector<std::pair<int, G*>> groups;
    groups.swap(m_setNodes);
    for (auto& entry : groups)
        FreeSetNode(entry.second);
    // With no slide mode recorded, m_rcSaved is first captured from the current rect, so the
    // SetRect below leaves the view where it is. Mid-slide, SetRect puts back the rect the slide
    // began from.
    if (m_byShiftMode == 0)
        GetScrollViewRect(&m_rcSaved);
    SetRect(m_rcSaved.left, m_rcSaved.top, m_rcSaved.right, m_rcSaved.bottom);
    if (m_nShiftTimer) {
        KillTimer(m_hWnd, m_nShiftTimer);
        m_nShiftTimer = 0;
    }
    m_byShiftMode = 0;
    m_wShiftStep = 10;
    // A slide stopped here must not leave the bars undrawn.
    SetScrollViewVisible(1);
}

// Double-click hit test. For each shown group whose record area contains pt, the group stops any
// flash there and reports the record's id, name and code. Returns that id, or 0 when no record was
// hit.
template <class T, class G, class R>
int TTreeCtrl<T, G, R>::DbHitTreeNode(POINT& pt, wchar_t* name, char* code)
{
    int id = 0;
    bool repaint = false;
    for (auto& entry : m_setNodes) {
        G* group = entry.second;
        // Hidden groups and points outside a group's record area are skipped, so clicks on a
        // header never yield an id.
        if (!Shown(group) || !group->InTreeChildNodeRect(pt))
            continue;
        wchar_t found[260] = {};
        if (group->StopFlashNode(pt, id, found, code) == 1)
            repaint = true;
        // The loop ends at the first positive id only when name is given; name then receives the
        // text that group reported.
        if (id > 0 && name) {
            ViewCopyText(name, found, 260);
            break;
        }
    }
    // A single repaint after the loop covers every group whose flash was stopped.
    if (repaint)
        Repaint();
    return id;
}

// Right-click hit test over shown groups in list order. 0 means no group was under pt. 1 means a
// group's header, with only setId filled. 2 means its record area, with setId filled and id and
// name taken from GetNodeInfoFromPt.
template <class T, class G, class R>
int TTreeCtrl<T, G, R>::RbHitTreeNode(POINT& pt, int& setId, int& id, wchar_t* name)
{
    for (auto& entry : m_setNodes) {
        G* group = entry.second;
        if (!Shown(group) || !::PtInRect(&group->GetTreeNodeRect(), pt))
            continue;
        setId = entry.first;
        if (!group->InTreeChildNodeRect(pt))
            return 1;
        wchar_t found[260] = {};
        group->GetNodeInfoFromPt(pt, id, found);
        if (name)
            ViewCopyText(name, found, 260);
        return 2;
    }
    return 0;
}

// Moves the view to the slide's first rect and records the mode OnTimer reads. It replaces any
// running slide timer with one that fires every 40 ms under the given id.
template <class T, class G, class R>
void TTreeCtrl<T, G, R>::StartSlide(int mode, const RECT& start, UINT_PTR timer)
{
    SetRect(start.left, start.top, start.right, start.bottom);
    m_byShiftMode = static_cast<BYTE>(mode);
    if (m_nShiftTimer)
        KillTimer(m_hWnd, m_nShiftTimer);
    m_nShiftTimer = SetTimer(m_hWnd, timer, 40, nullptr);
}

// Slides the view left with the scroll bars hidden. m_rcSaved is captured only when no slide mode
// is recorded, so a slide started over another keeps the first rect.
template <class T, class G, class R> void TTreeCtrl<T, G, R>::TreeShiftLeft(int mode)
{
    SetScrollViewVisible(0);
    if (m_byShiftMode == 0)
        GetScrollViewRect(&m_rcSaved);
    const RECT& s = m_rcSaved;
    // TREE_SHIFT_HIDE starts at the saved rect and slides out. Any other mode starts one width to
    // the right and slides in: saved {0,0,200,500} gives {200,0,400,500}, which two 100-pixel
    // ticks bring to left 0.
    const RECT start =
        mode == TREE_SHIFT_HIDE ? s : RECT{s.right, s.top, 2 * s.right - s.left, s.bottom};
    StartSlide(mode, start, TimerBase() + 10);
}

// Slides the view right. The saved rect is captured on the same rule as TreeShiftLeft.
template <class T, class G, class R> void TTreeCtrl<T, G, R>::TreeShiftRight(int mode)
{
    SetScrollViewVisible(0);
    if (m_byShiftMode == 0)
        GetScrollViewRect(&m_rcSaved);
    const RECT& s = m_rcSaved;
    // TREE_SHIFT_HIDE starts one width to the left and slides in: saved {0,0,200,500} gives
    // {-200,0,0,500}, which stops when its right edge reaches 200. Any other mode starts at the
    // saved rect and slides out.
    const RECT start =
        mode == TREE_SHIFT_HIDE ? RECT{2 * s.left - s.right, s.top, s.left, s.bottom} : s;
    // A tree that an earlier slide hid comes back into view.
    SetVisible(1, 0);
    // The timer id is base+20 for TREE_SHIFT_RIGHT_HIDE and base+21 otherwise. OnTimer treats both
    // as rightward and goes by m_byShiftMode for where to stop.
    StartSlide(mode, start, TimerBase() + (mode == TREE_SHIFT_RIGHT_HIDE ? 20 : 21));
}

// Ends a slide. Hiding leaves the view invisible where it stopped; otherwise the saved rect is put
// back, which also undoes any overshoot of the last tick. The step is reset, the scroll bars shown
// again and the slide timer killed.
template <class T, class G, class R> void TTreeCtrl<T, G, R>::EndSlide(bool hide)
{
    if (hide)
        SetVisible(0, 1);
    else
        SetRect(m_rcSaved.left, m_rcSaved.top, m_rcSaved.right, m_rcSaved.bottom);
    m_wShiftStep = 10;
    SetScrollViewVisible(1);
    KillTimer(m_hWnd, m_nShiftTimer);
    m_nShiftTimer = 0;
}

template <class T, class G, class R> void TTreeCtrl<T, G, R>::SetTreeType(int type)
{
    m_nTreeType = type;
}

template <class T, class G, class R> void TTreeCtrl<T, G, R>::SetModulePath(CString path)
{
    m_strModulePath = path;
}

// Sums the heights of every group's current rect in list order, with no Shown check. GetViewSize
// reports this sum as the scrollable height.
template <class T, class G, class R> int TTreeCtrl<T, G, R>::GetTreeSetNodeHeight()
{
    int height = 0;
    for (auto& entry : m_setNodes) {
        const RECT& r = entry.second->GetTreeNodeRect();
        height += r.bottom - r.top;
    }
    return height;
}

// Stacks shown groups down from rect.top with no gaps. A group with visible rows lets
// ReSetNodeRect size it and adds the height that call returns. Any other group gets a header-only
// rect of TREE_HEADER_HEIGHT. Always returns 0.
template <class T, class G, class R> int TTreeCtrl<T, G, R>::ReSizeTreeSetNode(RECT& rect)
{
    int sum = 0;
    for (auto& entry : m_setNodes) {
        G* group = entry.second;
        if (!Shown(group))
            continue;
        // Rows count as visible when the group is expanded and has records. On trees without
        // nesting, special groups also get their full height whatever their state.
        bool rows = group->GetNodeExpand() && group->HasChildNode();
        if constexpr (!G::kNested)
            rows = rows || group->IsSpecialSetNode();
        if (rows) {
            sum += group->ReSetNodeRect(rect.left, rect.top + sum, rect.right);
        } else {
            // With rect.top 0 and two collapsed groups, the second header spans TREE_HEADER_HEIGHT
            // to 2*TREE_HEADER_HEIGHT.
            RECT header = {rect.left, rect.top + sum, rect.right,
                           rect.top + sum + TREE_HEADER_HEIGHT};
            group->SetNodeRect(header);
            sum += TREE_HEADER_HEIGHT;
        }
    }
    return 0;
}

// The width is always 0, and the height is the summed group heights.
template <class T, class G, class R> int TTreeCtrl<T, G, R>::GetViewSize(SIZE& size)
{
    size.cx = 0;
    size.cy = GetTreeSetNodeHeight();
    return 0;
}

// Lays the groups out in scrolled coordinates and repaints. The first pass uses the full layout
// rect. When a scroll bar exists, the scroll view measures that result, then a second pass narrows
// the width by 2 for the edge and by 10 more if the bar shows: a 200-wide rect becomes 198, or 188
// with the bar.
template <class T, class G, class R> int TTreeCtrl<T, G, R>::Relayout()
{
    RECT scrolled;
    GetScrollViewRect(&scrolled);
    RECT first = LayoutRect();
    RECT second = first;
    CTScrollBar* bar = GetScrollBar(1);
    // The saved rect follows the view's current top and bottom, so a slide that ends later
    // restores the present height, not the one from when it was captured.
    m_rcSaved.top = scrolled.top;
    m_rcSaved.bottom = scrolled.bottom;
    // Shifting up by the scroll position puts groups where the scrolled content shows them: at
    // position 120, a group laid out at top 0 lands at -120.
    if (bar)
        OffsetRect(&first, 0, -bar->GetScrollPos());
    ReSizeTreeSetNode(first);
    if (bar) {
        // Sized twice: once for the scroll view to measure, then narrowed by the edge and,
        // when the bar shows, by the bar.
        CTScrollView::Relayout();
        // second was copied before the first offset, so it is shifted by the scroll position read
        // again after the scroll view has relaid out.
        second.right -= 2;
        OffsetRect(&second, 0, -bar->GetScrollPos());
        if (bar->IsVisible())
            second.right -= 10;
        ReSizeTreeSetNode(second);
    }
    Repaint();
    return 0;
}

// Paints nothing while the view is hidden. Otherwise groups are drawn clipped to the view,
// skipping any whose rect misses the clip box, and the scroll bar is drawn after the clip's scope
// has closed.
template <class T, class G, class R> int TTreeCtrl<T, G, R>::Draw(HDC hdc)
{
    if (!IsVisible())
        return 0;
    RECT r;
    GetScrollViewRect(&r);
    HRGN shape;
    // Trees with a plus button get a one-pixel frame and a clip region inside it, so group drawing
    // cannot paint over the frame.
    if constexpr (G::kPlusButton) {
        Rectangle(hdc, r.left + 1, r.top + 1, r.right, r.bottom);
        shape = CreateRectRgn(r.left + 1, r.top + 2, r.right, r.bottom - 1);
    } else {
        shape = CreateRectRgnIndirect(&r);
    }
    {
        ViewClip clip(hdc, shape);
        RECT box;
        // If the clip box cannot be read, every group is drawn rather than none.
        const bool boxed = GetClipBox(hdc, &box) != ERROR;
        for (auto& entry : m_setNodes) {
            G* group = entry.second;
            // On trees without nesting, the tree type settings and the module path are pushed into
            // each group on every paint, before the clip test, so groups off screen carry them
            // too.
            if constexpr (!G::kNested) {
                if (m_nTreeType == 1 || m_nTreeType == 2)
                    group->SetSpecialSetNode(1);
                if (m_nTreeType == 2) {
                    group->SetNodeType(2);
                    group->ResetNodeRect();
                }
                group->SetModulePath(m_strModulePath);
            }
            RECT meet;
            // Groups whose rect does not meet the clip box are skipped, which limits painting of a
            // long tree to its visible part.
            if (boxed && !IntersectRect(&meet, &group->GetTreeNodeRect(), &box))
                continue;
            group->Draw(m_hWnd, hdc, m_hFont);
        }
    }
    // Called outside the clipped block, so the bar is not limited to the group clip region.
    DrawScrollBar(hdc);
    return 0;
}

// Message entry point. A hidden view takes nothing, and hit tests go to ViewHitTestScreen. The
// scroll view gets first chance at every other message, and a nonzero answer from it ends
// handling. The rest is dispatched, mostly through Self() so the tree class's own handlers run.
template <class T, class G, class R>
LRESULT TTreeCtrl<T, G, R>::HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsVisible())
        return 0;
    if (message == WM_NCHITTEST)
        return ViewHitTestScreen(this, host, lParam);
    if (LRESULT handled = CTScrollView::HandleMsg(host, message, wParam, lParam))
        return handled;
    switch (message) {
    case WM_TIMER:
        return Self().OnTimer(host, message, wParam, lParam);
    case WM_MOUSEMOVE:
        // Mouse moves, like mouse leave below, are ignored while a slide runs, so hover is not
        // recomputed against a moving view.
        return SlideRunning() ? 0 : Self().OnMouseMove(host, message, wParam, lParam);
    case WM_LBUTTONDOWN:
        if constexpr (!G::kNested)
            return Self().OnLButtonDown(host, message, wParam, lParam);
        else
            return 0;
    case WM_LBUTTONUP:
        return Self().OnLButtonUp(host, message, wParam, lParam);
    case WM_LBUTTONDBLCLK:
        return OnLButtonDBClick(host, message, wParam, lParam);
    case WM_RBUTTONUP:
        // The check is by pointer: only the exact header SendRightClick is sending at the moment
        // is dropped, and any other WM_RBUTTONUP reaches OnRButtonUp.
        if (reinterpret_cast<const NMHDR*>(lParam) == TreeRightClickInFlight())
            return 0;
        return Self().OnRButtonUp(host, message, wParam, lParam);
    case WM_MOUSELEAVE:
        return SlideRunning() ? 0 : OnMouseLeave(host, message, wParam, lParam);
    default:
        return 0;
    }
}

// The wheel goes to this tree only when the bar GetScrollBar(1) returns exists and shows, and the
// host window has keyboard focus.
template <class T, class G, class R> bool TTreeCtrl<T, G, R>::WantsWheel(HWND host)
{
    CTScrollBar* bar = GetScrollBar(1);
    return bar && bar->IsVisible() && GetFocus() == host;
}

// Drops hover from every group, both the record marks and the header status.
template <class T, class G, class R> void TTreeCtrl<T, G, R>::ClearHover()
{
    for (auto& entry : m_setNodes) {
        entry.second->RemoveChildNodeStatus(TREENODE_HOVER);
        entry.second->SetTreeNodeStatus(SETNODE_HOVER, 0);
    }
}

// Updates hover for one group and returns the id of the record row under pt, or 0. Outside the
// group, or when it is hidden, hover is cleared as ClearHover does. Over the record area, the
// header hover is cleared the same way and MarkRowAt marks the row under pt. Over the header,
// record marks are removed and SETNODE_HOVER goes in the other argument slot. rowTop, when given,
// gets the hovered row's top.
template <class T, class G, class R>
int TTreeCtrl<T, G, R>::HoverSetNode(G* group, POINT pt, int* rowTop)
{
    if (!Shown(group) || !::PtInRect(&group->GetTreeNodeRect(), pt)) {
        group->RemoveChildNodeStatus(TREENODE_HOVER);
        group->SetTreeNodeStatus(SETNODE_HOVER, 0);
        return 0;
    }
    if (group->InTreeChildNodeRect(pt)) {
        group->SetTreeNodeStatus(SETNODE_HOVER, 0);
        // A negative row means no record lies under pt; otherwise the row indexes m_records
        // directly.
        const int row = group->MarkRowAt(pt, TREENODE_HOVER);
        if (row < 0)
            return 0;
        const R* record = group->m_records[static_cast<size_t>(row)];
        if (rowTop)
            *rowTop = record->rect.top;
        return record->nId;
    }
    group->SetTreeNodeStatus(0, SETNODE_HOVER);
    group->RemoveChildNodeStatus(TREENODE_HOVER);
    return 0;
}

// Outside the view, all hover is cleared, the hover state is dropped if set, and wheel focus is
// released. Inside, the tree takes wheel focus when WantsWheel allows, and every group recomputes
// its hover. Returns 1 only when pt is inside.
template <class T, class G, class R>
LRESULT TTreeCtrl<T, G, R>::OnMouseMove(HWND host, UINT, WPARAM, LPARAM lParam)
{
    POINT pt = ViewPointFromLParam(lParam);
    const bool wheel = WantsWheel(host);
    if (!PtInRect(pt)) {
        ClearHover();
        if (m_dwState & VSTATE_HOVER)
            ModifyState(VSTATE_HOVER, 0, 1);
        if (wheel && m_pContainer)
            m_pContainer->SetFocusView(nullptr);
        return 0;
    }
    if (wheel && m_pContainer)
        m_pContainer->SetFocusView(this);
    for (auto& entry : m_setNodes)
        HoverSetNode(entry.second, pt, nullptr);
    ModifyState(0, VSTATE_HOVER, 1);
    return 1;
}

// Does the same clearing as a move outside the view, except that the hover state is dropped
// unconditionally.
template <class T, class G, class R>
LRESULT TTreeCtrl<T, G, R>::OnMouseLeave(HWND host, UINT, WPARAM, LPARAM)
{
    if (WantsWheel(host) && m_pContainer)
        m_pContainer->SetFocusView(nullptr);
    ClearHover();
    ModifyState(VSTATE_HOVER, 0, 1);
    return 0;
}

// A double click inside the view posts WM_COMMAND to the host, with the view id as low word and 5
// as high word. Because it is posted, the host handles it after the current message returns. No
// record id travels with it.
template <class T, class G, class R>
LRESULT TTreeCtrl<T, G, R>::OnLButtonDBClick(HWND host, UINT, WPARAM, LPARAM lParam)
{
    POINT pt = ViewPointFromLParam(lParam);
    if (!PtInRect(pt))
        return 0;
    PostMessageW(host, WM_COMMAND, MAKEWPARAM(m_wId, 5), 0);
    return 1;
}

// When pt is inside the view, sends the host a synchronous WM_RBUTTONUP that carries an NM_RCLICK
// header for this view. Always returns 0.
template <class T, class G, class R>
LRESULT TTreeCtrl<T, G, R>::SendRightClick(HWND host, LPARAM lParam)
{
    POINT pt = ViewPointFromLParam(lParam);
    if (!PtInRect(pt))
        return 0;
    // hwndFrom is null, so the host can tell the tree only by idFrom and by wParam, both m_wId.
    NMHDR header = {nullptr, m_wId, static_cast<UINT>(NM_RCLICK)};
    // The previous in-flight header is saved and restored around the send, so a right click sent
    // while another is being handled leaves the outer one marked once the inner send returns. The
    // header lives on the stack, which holds because SendMessageW returns only after the host is
    // done.
    const NMHDR* outer = TreeRightClickInFlight();
    TreeRightClickInFlight() = &header;
    SendMessageW(host, WM_RBUTTONUP, m_wId, reinterpret_cast<LPARAM>(&header));
    TreeRightClickInFlight() = outer;
    return 0;
}

// On a flash tick at TimerBase(), each group whose FlashNode returns true also runs FlashSetNode,
// with one repaint if any did. Slide ticks at +10 (left) and +20 or +21 (right) move the view by
// the squared step, and EndSlide stops the slide once the mode's edge is reached. Any other id
// returns 0.
template <class T, class G, class R>
LRESULT TTreeCtrl<T, G, R>::OnTimer(HWND, UINT, WPARAM wParam, LPARAM)
{
    const UINT_PTR id = wParam;
    const UINT_PTR base = TimerBase();
    if (id == base) {
        bool any = false;
        for (auto& entry : m_setNodes) {
            if (entry.second->FlashNode()) {
                entry.second->FlashSetNode();
                any = true;
            }
        }
        if (any)
            Repaint();
        return 1;
    }
    if (id != base + 10 && id != base + 20 && id != base + 21)
        return 0;
    // With m_wShiftStep at 10, each tick moves 100 pixels.
    const int step = m_wShiftStep * m_wShiftStep;
    const bool left = id == base + 10;
    RECT r;
    GetScrollViewRect(&r);
    OffsetRect(&r, left ? -step : step, 0);
    SetRect(r.left, r.top, r.right, r.bottom);
    const int savedRight = m_rcSaved.right;
    // Leftward, hiding ends hidden once the right edge reaches 0, and sliding in ends restored
    // once the left edge reaches 0. Rightward, TREE_SHIFT_HIDE ends restored once the right edge
    // reaches the saved right, and TREE_SHIFT_RIGHT_HIDE ends hidden once the left edge does.
    if (left && m_byShiftMode == TREE_SHIFT_HIDE) {
        if (r.right <= 0)
            EndSlide(true);
    } else if (left) {
        if (r.left <= 0)
            EndSlide(false);
    } else if (m_byShiftMode == TREE_SHIFT_HIDE) {
        // Sliding in from {-200,0,0,500} toward a saved right of 200, the right edge reaches 100
        // and then 200, so the second tick ends the slide.
        if (r.right >= savedRight)
            EndSlide(false);
    } else if (m_byShiftMode == TREE_SHIFT_RIGHT_HIDE) {
        if (r.left >= savedRight)
            EndSlide(true);
    } else if (r.left >= savedRight) {
        // Any other mode slides out and comes back where it started.
        EndSlide(false);
    }
    return 0;
}

// Visits, in list order, only the direct children: groups whose parent id equals this group's own
// id. The group itself is never visited, even if it names its own id as parent.
template <class T, class G, class R>
template <class Visit>
void TTreeCtrl<T, G, R>::ForEachChild(G* parent, Visit visit)
{
    for (auto& entry : m_setNodes) {
        G* child = entry.second;
        if (child != parent && child->m_nParentId == parent->m_nOwnId)
            visit(child);
    }
}

// Recursively shows or hides every descendant of group. Each one has its SETNODE_CLICKED status
// reset and its selected records cleared. Collapsing also collapses each descendant, so showing
// them later brings them back folded, and expanding makes every level visible. Trees without
// nesting do nothing here.
template <class T, class G, class R>
void TTreeCtrl<T, G, R>::ExpandChildren(G* group, bool expand, size_t depth)
{
    if constexpr (G::kNested) {
        // A parent chain longer than the group count is a cycle: stop there.
        if (depth > m_setNodes.size())
            return;
        ForEachChild(group, [&](G* child) {
            if (!expand)
                child->SetNodeExpand(0);
            child->SetTreeNodeStatus(0, SETNODE_CLICKED);
            child->RemoveChildNodeStatus(TREENODE_SELECTED);
            child->m_byVisible = expand ? 1 : 0;
            ExpandChildren(child, expand, depth + 1);
        });
    }
}

template <class T, class G, class R>
TNestedTreeCtrl<T, G, R>::TNestedTreeCtrl() : m_hParentWnd(nullptr)
{
}

// Returns the group already under id unchanged, or appends a new group in the next header slot
// with its parent, level, row height and owner set. The flash timer is started either way. nullptr
// comes back only when allocation fails.
template <class T, class G, class R>
G* TNestedTreeCtrl<T, G, R>::CreateSetNode(int id, int parentId, int level)
{
    this->StartFlashTimer();
    const RECT r = this->LayoutRect();
    const int n = static_cast<int>(this->m_setNodes.size());
    // An existing group keeps its parent and level even when different ones are passed.
    if (G* group = this->FindSetNode(id))
        return group;
    // With n groups already present, the new header goes in slot n: a layout top of 0 and n = 2
    // give a top of 2*TREE_HEADER_HEIGHT. Relayout is not called here, so the rect holds until the
    // next one.
    G* group = this->AppendSetNode(id, RECT{r.left, r.top + TREE_HEADER_HEIGHT * n, r.right,
                                            r.top + TREE_HEADER_HEIGHT * (n + 1)});
    if (!group)
        return nullptr;
    group->m_nParentId = parentId;
    group->m_nLevel = level;
    group->m_nRowHeight = 30;
    group->m_byTall = 0;
    group->m_nOwnId = id;
    group->m_pOwner = &this->Self();
    if constexpr (G::kPlusButton) {
        // Check tree: collapsed, and any sub-groups it already has are hidden.
        group->SetNodeExpand(0);
        SetChildNodeExpand(group, false);
    } else {
        // Company tree: top groups start expanded.
        group->SetNodeExpand(level == 1 ? 1 : 0);
    }
    return group;
}

// A null group is ignored. Otherwise descendants are shown or hidden, starting the cycle guard's
// depth at 0.
template <class T, class G, class R>
void TNestedTreeCtrl<T, G, R>::SetChildNodeExpand(G* group, bool expand)
{
    if (group)
        this->ExpandChildren(group, expand, 0);
}

template <class T, class G, class R> void TNestedTreeCtrl<T, G, R>::SetParentHwnd(HWND parent)
{
    m_hParentWnd = parent;
}

// Only the groups are told the new height; no Relayout or Repaint runs here.
template <class T, class G, class R> void TNestedTreeCtrl<T, G, R>::SetNodeHeight(bool tall)
{
    for (auto& entry : this->m_setNodes)
        entry.second->SetNodeHeight(tall);
}

// Passes the same image path to every group, and nothing is repainted here.
template <class T, class G, class R>
void TNestedTreeCtrl<T, G, R>::SetAllNodeFace(const wchar_t* path)
{
    for (auto& entry : this->m_setNodes)
        entry.second->SetHeadImgBorderImg(path);
}
