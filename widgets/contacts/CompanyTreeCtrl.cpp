/*
 * Explicitly instantiates the shared tree templates for the company group and record types, and
 * defines the company group and the company tree control. Each group starts at level 1, visible,
 * with 30-pixel rows and fixed colours, and its hit tests and row marking forward to template
 * helpers. A left-button release toggles the group whose header was hit and clears click and
 * selection marks on every other group. Mouse moves update row hover and arm an avatar timer, and
 * when the timer fires the current row id and row top are sent to the parent window.
 */
#include "CompanyTreeCtrl.h"

#include "TreeCtrlImpl.h"

// Explicit instantiation definitions compile every member of these templates into this file for
// the company types.
template class TTreeSetNode<CCompanyTreeSetNode, sComapnyTreeNodeInfo>;
template class TTreeCtrl<CCompanyTreeCtrl, CCompanyTreeSetNode, sComapnyTreeNodeInfo>;
template class TNestedTreeCtrl<CCompanyTreeCtrl, CCompanyTreeSetNode, sComapnyTreeNodeInfo>;

CCompanyTreeSetNode::CCompanyTreeSetNode()
    : m_szTitle{}, m_szOriginalText{}, m_pExpandImage(nullptr), m_pSpecialImage(nullptr),
      m_pHeadBorderImage(nullptr), m_rect{0, 0, 0, 0}, m_textColor(0), m_backColor(0xF2F2F2),
      m_selectColor(0xE8EEFD), m_noteColor(0x808080), m_bExpand(0), m_byStatus(0), m_nFlashCount(0),
      m_nFlashTick(0), m_bSpecial(0), m_nNodeType(0), m_pStateImage(nullptr), m_nOwnId(0),
      m_nLevel(1), m_nParentId(0), m_byVisible(1), m_nRowHeight(30), m_byTall(0), m_pOwner(nullptr)
{
    // The pictures loaded here are released by FreePictures in the destructor.
    LoadResource();
}

CCompanyTreeSetNode::~CCompanyTreeSetNode()
{
    FreePictures();
}

TREE_SET_NODE_SHARED_OPERATIONS(CCompanyTreeSetNode, sComapnyTreeNodeInfo)

int CCompanyTreeSetNode::SetNodeHeight(bool tall)
{
    return SetRowHeight(tall);
}

int CCompanyTreeSetNode::InTreeNodeRect(POINT& pt, bool headerOnly)
{
    return InGroup(pt, headerOnly);
}

int CCompanyTreeSetNode::InTreeChildNodePicRect(POINT& pt)
{
    return InAvatarColumn(pt);
}

int CCompanyTreeSetNode::SetChildNodeStatus(POINT pt, BYTE flag, int* top)
{
    return MarkRowId(pt, flag, top);
}

CCompanyTreeCtrl::CCompanyTreeCtrl() : m_nCurrentId(0), m_nCurrentRowTop(0), m_nLastNotifiedId(0) {}

CCompanyTreeCtrl::~CCompanyTreeCtrl() = default;

TREE_CTRL_SHARED_OPERATIONS(CCompanyTreeCtrl, CCompanyTreeSetNode, sComapnyTreeNodeInfo)
TREE_CTRL_NESTED_OPERATIONS(CCompanyTreeCtrl, CCompanyTreeSetNode)

LRESULT CCompanyTreeCtrl::OnLButtonUp(HWND, UINT, WPARAM, LPARAM lParam)
{
    POINT pt = ViewPointFromLParam(lParam);
    // Releases outside the tree's area leave every group's state unchanged and skip the relayout.
    if (!PtInRect(pt))
        return 0;
    for (auto& entry : m_setNodes) {
        CCompanyTreeSetNode* group = entry.second;
        if (group->InTreeNodeRect(pt, true)) {
            // Only a header hit toggles expansion, and SetChildNodeExpand receives the state read
            // back after the toggle, so sub-groups follow their parent.
            group->SetNodeExpand(!group->GetNodeExpand());
            SetChildNodeExpand(group, group->GetNodeExpand() != 0);
        } else {
            // Every group not hit loses its clicked flag and its rows' selection, even when the
            // release landed on one of its rows.
            group->SetTreeNodeStatus(SETNODE_CLICKED, 0);
            group->RemoveChildNodeStatus(TREENODE_SELECTED);
        }
    }
    // Runs after every release inside the tree, so toggled groups get their new heights and
    // positions.
    Relayout();
    return 0;
}

LRESULT CCompanyTreeCtrl::OnRButtonUp(HWND host, UINT, WPARAM, LPARAM lParam)
{
    return SendRightClick(host, lParam);
}

LRESULT CCompanyTreeCtrl::OnMouseMove(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    POINT pt = ViewPointFromLParam(lParam);
    if (!PtInRect(pt))
        return TNestedTreeCtrl::OnMouseMove(host, message, wParam, lParam);
    if (WantsWheel(host) && m_pContainer)
        m_pContainer->SetFocusView(this);
    bool started = false;
    for (auto& entry : m_setNodes) {
        CCompanyTreeSetNode* group = entry.second;
        const bool rows = Shown(group) && group->InTreeChildNodeRect(pt) &&
                          ::PtInRect(&group->GetTreeNodeRect(), pt);
        // Called for each group, hit or not, so hover marks are updated across all groups.
        const int id = HoverSetNode(group, pt, &m_nCurrentRowTop);
        if (!rows)
            continue;
        m_nCurrentId = id;
        // Every move over an avatar restarts the wait.
        if (!started && group->InTreeChildNodePicRect(pt) && m_nCurrentId != m_nLastNotifiedId) {
            SetTimer(host, TIMER_COMPANY_AVATAR, 500, nullptr);
            started = true;
        }
    }
    ModifyState(0, VSTATE_HOVER, 1);
    if (!started) {
        // A 500 ms timer armed by an earlier move is not killed here. When it fires, it reports
        // (0, this y).
        m_nCurrentId = 0;
        m_nCurrentRowTop = pt.y;
        if (m_nLastNotifiedId)
            SetTimer(host, TIMER_COMPANY_AVATAR, 100, nullptr);
    }
    return 1;
}

LRESULT CCompanyTreeCtrl::OnTimer(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (wParam != TIMER_COMPANY_AVATAR)
        return TNestedTreeCtrl::OnTimer(host, message, wParam, lParam);
    // Killed before notifying so each armed wait produces exactly one message.
    KillTimer(host, TIMER_COMPANY_AVATAR);
    SendMessageW(m_hParentWnd, WM_MOUSEMOVE, static_cast<WPARAM>(m_nCurrentId), m_nCurrentRowTop);
    return 0;
}
