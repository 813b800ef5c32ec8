/*
 * Gives the grouped contact tree its group creation and its mouse handling. Groups are stacked as
 * header-high bands below the view's top. A left press inside a special group's greet link posts a
 * command to the host. A left release selects a contact row or toggles a group's expansion, then
 * lays the tree out again.
 */
#include "TreeCtrlEx.h"

#include "TreeCtrlImpl.h"

template class TTreeCtrl<CTTreeCtrlEx, CTreeSetNode, sTreeNodeInfo>;

const NMHDR*& TreeRightClickInFlight()
{
    // A single function-local static, null at first, returned by reference so callers can set it.
    static const NMHDR* header = nullptr;
    return header;
}

CTTreeCtrlEx::CTTreeCtrlEx() = default;

CTTreeCtrlEx::~CTTreeCtrlEx() = default;

TREE_CTRL_SHARED_OPERATIONS(CTTreeCtrlEx, CTreeSetNode, sTreeNodeInfo)
TREE_CTRL_POINTER_AND_TIMER(CTTreeCtrlEx)

CTreeSetNode* CTTreeCtrlEx::CreateSetNode(int id, int special)
{
    // Runs on every call, even when the group already exists.
    StartFlashTimer();
    RECT r;
    GetScrollViewRect(&r);
    const int n = static_cast<int>(m_setNodes.size());
    if (CTreeSetNode* group = FindSetNode(id))
        return group;
    // With n groups before this one, a normal group's band is rows n to n+1: with n = 2 it spans
    // top + 2h to top + 3h, where h is the header height. A special group starts with no height.
    const RECT rect = special ? RECT{r.left, r.top, r.right, r.top}
                              : RECT{r.left, r.top + TREE_HEADER_HEIGHT * n, r.right,
                                     r.top + TREE_HEADER_HEIGHT * (n + 1)};
    CTreeSetNode* group = AppendSetNode(id, rect);
    if (group)
        group->SetSpecialSetNode(special);
    return group;
}

LRESULT CTTreeCtrlEx::OnLButtonDown(HWND host, UINT, WPARAM, LPARAM lParam)
{
    POINT pt = ViewPointFromLParam(lParam);
    if (!PtInRect(pt))
        return 0;
    for (auto& entry : m_setNodes) {
        CTreeSetNode* group = entry.second;
        if (!group->InTreeNodeRect(pt))
            continue;
        int id = 0;
        // Only the first group holding the point is checked. The hit record id goes out as lParam.
        if (group->IsSpecialSetNode() && group->HitGreetFeature(pt, id))
            PostMessageW(host, WM_COMMAND, MAKEWPARAM(m_wId, 0), id);
        break;
    }
    return 1;
}

LRESULT CTTreeCtrlEx::OnLButtonUp(HWND, UINT, WPARAM, LPARAM lParam)
{
    POINT pt = ViewPointFromLParam(lParam);
    if (!PtInRect(pt))
        return 0;
    // Every group is updated, so a release elsewhere clears the clicked mark and child selection
    // of all other groups.
    for (auto& entry : m_setNodes) {
        CTreeSetNode* group = entry.second;
        if (!group->InTreeNodeRect(pt)) {
            group->SetTreeNodeStatus(SETNODE_CLICKED, 0);
            group->RemoveChildNodeStatus(TREENODE_SELECTED);
        } else if (group->InTreeChildNodeRect(pt)) {
            group->SetTreeNodeStatus(SETNODE_CLICKED, 0);
            group->SetChildNodeStatus(pt, TREENODE_SELECTED);
        } else {
            group->SetTreeNodeStatus(0, SETNODE_CLICKED);
            group->SetNodeExpand(!group->GetNodeExpand());
            group->RemoveChildNodeStatus(TREENODE_SELECTED);
        }
    }
    if (!m_setNodes.empty())
        Relayout();
    return 0;
}

LRESULT CTTreeCtrlEx::OnRButtonUp(HWND host, UINT, WPARAM, LPARAM lParam)
{
    return SendRightClick(host, lParam);
}
