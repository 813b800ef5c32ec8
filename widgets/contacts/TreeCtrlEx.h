#pragma once

#include "TreeCtrlT.h"
#include "TreeSetNode.h"

class CTTreeCtrlEx;
extern template class WEXEL_API TTreeCtrl<CTTreeCtrlEx, CTreeSetNode, sTreeNodeInfo>;

// Tree types of SetTreeType: every group special, and every group special without header.
#define TREE_TYPE_SPECIAL 1
#define TREE_TYPE_NOHEADER 2

// The grouped contact tree: groups of contacts, each a header with the group name and its
// online and total counts and, when expanded, one 60-pixel row per contact. It scrolls
// vertically, flashes rows, slides in and out horizontally and reports to its host window:
//   a press on a greet link   WM_COMMAND (id, 0) with the record id, posted;
//   a double click            WM_COMMAND (id, 5) with 0, posted;
//   a right button release    WM_RBUTTONUP (id, NMHDR* {NULL, id, NM_RCLICK}), sent.
// After a notification the host asks what lies under the cursor (DbHitTreeNode,
// RbHitTreeNode). Contact records are allocated by the caller with the global operator new
// and owned by the tree once added.
class WEXEL_API CTTreeCtrlEx : public TTreeCtrl<CTTreeCtrlEx, CTreeSetNode, sTreeNodeInfo> {
public:
    CTTreeCtrlEx();
    ~CTTreeCtrlEx() override;

    // The group with the id, made when there is none yet (the flash timer starts with the
    // first); NULL when memory runs out. The caller sets its text.
    CTreeSetNode* CreateSetNode(int id, int special);

    LRESULT OnLButtonDown(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUp(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnRButtonUp(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
};

static_assert(sizeof(void*) != 4 ||
                  (sizeof(CTTreeCtrlEx) == sizeof(CTScrollView) + 12 + 4 + 4 + 16 + 4 + 4 + 4),
              "CTTreeCtrlEx layout");
