/*
 * Builds the check tree on the shared tree templates. CCheckTreeSetNode groups hold rows, and
 * CCheckTreeCtrl routes mouse clicks to them. The templates and shared operations are compiled for
 * these types here. On each left-button release, the handler decides group by group whether the
 * click toggles the group, goes to the parent window, or marks a row.
 */
#include "CheckTreeCtrl.h"

#include "TreeCtrlImpl.h"

// Explicit instantiation compiles every member of these templates for the check-tree types in this
// translation unit.
template class TTreeSetNode<CCheckTreeSetNode, sCheckTreeNodeInfo>;
template class TTreeCtrl<CCheckTreeCtrl, CCheckTreeSetNode, sCheckTreeNodeInfo>;
template class TNestedTreeCtrl<CCheckTreeCtrl, CCheckTreeSetNode, sCheckTreeNodeInfo>;

// Every field is set before LoadResource runs, with rows 30 px high and level 1; the destructor
// calls FreePictures.
CCheckTreeSetNode::CCheckTreeSetNode()
    : m_szTitle{}, m_szOriginalText{}, m_pExpandImage(nullptr), m_pPlusImage(nullptr),
      m_pSpecialImage(nullptr), m_pHeadBorderImage(nullptr), m_rect{0, 0, 0, 0}, m_textColor(0),
      m_backColor(0xF2F2F2), m_selectColor(0xE8EEFD), m_noteColor(0x808080), m_bExpand(0),
      m_byStatus(0), m_nFlashCount(0), m_nFlashTick(0), m_bSpecial(0), m_nNodeType(0),
      m_pStateImage(nullptr), m_nOwnId(0), m_nLevel(1), m_nParentId(0), m_byVisible(1),
      m_nRowHeight(30), m_byTall(0), m_pOwner(nullptr)
{
    LoadResource();
}

CCheckTreeSetNode::~CCheckTreeSetNode()
{
    FreePictures();
}

TREE_SET_NODE_SHARED_OPERATIONS(CCheckTreeSetNode, sCheckTreeNodeInfo)

int CCheckTreeSetNode::SetNodeHeight(bool tall)
{
    return SetRowHeight(tall);
}

int CCheckTreeSetNode::InTreeNodeRect(POINT& pt, int& inPlus, bool headerOnly)
{
    if (IsHidden())
        return 0;
    RECT r = m_rect;
    // With headerOnly, only the top TREE_HEADER_HEIGHT pixels count. The plus area is the
    // rightmost 30 px: for right 200 it spans 170 to 200. inPlus is set even when InGroup then
    // reports a miss.
    if (headerOnly)
        r.bottom = r.top + TREE_HEADER_HEIGHT;
    const RECT plus = {r.right - 30, r.top, r.right, r.bottom};
    inPlus = ::PtInRect(&plus, pt) ? 1 : 0;
    return InGroup(pt, headerOnly);
}

int CCheckTreeSetNode::InTreeChildNodePicRect(POINT& pt)
{
    return InAvatarColumn(pt);
}

int CCheckTreeSetNode::SetChildNodeStatus(POINT pt, BYTE flag, int* top)
{
    return MarkRowId(pt, flag, top);
}

CCheckTreeCtrl::CCheckTreeCtrl() = default;

CCheckTreeCtrl::~CCheckTreeCtrl() = default;

TREE_CTRL_SHARED_OPERATIONS(CCheckTreeCtrl, CCheckTreeSetNode, sCheckTreeNodeInfo)
TREE_CTRL_NESTED_OPERATIONS(CCheckTreeCtrl, CCheckTreeSetNode)
TREE_CTRL_POINTER_AND_TIMER(CCheckTreeCtrl)

LRESULT CCheckTreeCtrl::OnLButtonUp(HWND, UINT, WPARAM, LPARAM lParam)
{
    POINT pt = ViewPointFromLParam(lParam);
    if (!PtInRect(pt))
        return 0;
    for (auto& entry : m_setNodes) {
        CCheckTreeSetNode* group = entry.second;
        int inPlus = 0;
        // A header hit on the plus area hands the group's id to the parent. Any other header hit
        // flips expansion and lets the loop carry on to the next group.
        if (group->InTreeNodeRect(pt, inPlus, true)) {
            if (inPlus) {
                SendMessageW(m_hParentWnd, WM_LBUTTONUP, static_cast<WPARAM>(group->m_nOwnId), 0);
                return 0;
            }
            group->SetNodeExpand(!group->GetNodeExpand());
            SetChildNodeExpand(group, group->GetNodeExpand() != 0);
            continue;
        }
        // A group whose header was missed loses its clicked and selected marks before its rows are
        // tested.
        group->SetTreeNodeStatus(SETNODE_CLICKED, 0);
        group->RemoveChildNodeStatus(TREENODE_SELECTED);
        // Hidden groups keep the rectangles they last had: they take no clicks.
        if (!Shown(group) || !group->InTreeChildNodeRect(pt))
            continue;
        // A row hit sends its id to the parent and returns at once; Relayout runs only when no id
        // was sent.
        if (const int id = group->SetChildNodeStatus(pt, TREENODE_HOVER, nullptr)) {
            SendMessageW(m_hParentWnd, WM_LBUTTONUP, static_cast<WPARAM>(id), 0);
            return 0;
        }
    }
    Relayout();
    return 0;
}

// Right-button releases are taken and ignored.
LRESULT CCheckTreeCtrl::OnRButtonUp(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}
