#pragma once

#include "TreeCtrlT.h"
#include "TreeSetNode.h"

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
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    int Relayout() override;
    int GetViewSize(SIZE& size) override;
    CTreeSetNode* InSertSetNodeBefore(int id, int beforeId);
    int IsSetNodeExist(int id);
    int AddTreeNode(int setId, sTreeNodeInfo* record);
    int PushNodeFront(int setId, sTreeNodeInfo* record);
    int ChangeNodeNetStatus(int setId, int id, int status);
    void SetTreeNodeNetStatus(int id, int status);
    void SetAllNodeOffLineStatus(int exceptSetId);
    int UpdateNodeInfo(int setId, int id, const wchar_t* name, const wchar_t* note, int status,
                       unsigned int time, int toFront);
    int UpdateNodeNameInfo(int setId, int id, const wchar_t* name);
    int UpdateNodeNameInfo(int id, const wchar_t* name);
    int UpdateNodePicInfo(int id, const wchar_t* path);
    int UpdateSetNodeInfo(int setId);
    void UpdateAllSetNodeText();
    void ChangeSetNodeText(int setId, const wchar_t* text, int keep);
    void StartFlashNode(int setId, int id, int start);
    void StopFlashNode(int id);
    void StopAllNodeFlash();
    int IsNodeFlash(int setId, int id);
    int IsNodeFlash(int id);
    void EnableFlashNode(int on);
    int IsNodeExist(int setId, int id);
    int IsNodeExist(int id);
    int IsNodeExist(int id, short& status);
    int GetSetNodeAllChildNode(int setId, std::vector<int>& ids);
    int GetSetNodeAllChildNumber(int setId);
    void DeleteNode(int setId, int id, int mode);
    void DeleteLastNode(int setId);
    void DeleteSetAllChildNode(int setId);
    void DeleteSetNode(int setId);
    void SetNodeMaxNumber(int setId, int max);
    void ClearAllTreeSetNode();
    int DbHitTreeNode(POINT& pt, wchar_t* name, char* code);
    int RbHitTreeNode(POINT& pt, int& setId, int& id, wchar_t* name);
    void TreeShiftLeft(int mode);
    void TreeShiftRight(int mode);
    void SetTreeType(int type);
    void SetModulePath(CString path);
    int GetTreeSetNodeHeight();
    int ReSizeTreeSetNode(RECT& rect);
    LRESULT OnLButtonDBClick(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(HWND host, UINT message, WPARAM wParam, LPARAM lParam);

    // The group with the id, made when there is none yet (the flash timer starts with the
    // first); NULL when memory runs out. The caller sets its text.
    CTreeSetNode* CreateSetNode(int id, int special);

    LRESULT OnLButtonDown(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUp(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnRButtonUp(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
};

// groups, flash timer, slide timer, saved rectangle, slide mode, slide step, tree type, module
// path
static_assert(sizeof(void*) != 4 ||
                  (sizeof(CTTreeCtrlEx) == sizeof(CTScrollView) + 12 + 4 + 4 + 16 + 4 + 4 + 4),
              "CTTreeCtrlEx layout");
