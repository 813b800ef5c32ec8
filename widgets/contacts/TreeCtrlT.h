#pragma once

#include <utility>
#include <vector>

#include "ScrollView.h"
#include "TreeSetNodeT.h"

// Slide modes of TreeShiftLeft and TreeShiftRight.
#define TREE_SHIFT_HIDE 1       // left: slide out and hide; right: slide back in
#define TREE_SHIFT_RIGHT_HIDE 2 // right: slide out to the right and hide

// What the three grouped trees share: a scroll view holding groups in display order, each a
// header and its contact rows. Tree is the tree class itself (it supplies CreateSetNode and
// the handlers that differ), Group its group class and Record the contact record. The fields
// here are the ones every tree has, in their order; a tree class adds its own after them. The
// template is not exported: each tree class declares every operation itself and hands it here.
//
// Timers are timers of the host window: the flash timer has the tree's own address as its id,
// the slides that address plus 10 (left), plus 20 (right, hiding) and plus 21 (right).
template <class Tree, class Group, class Record> class TTreeCtrl : public CTScrollView {
public:
    TTreeCtrl();
    // Deletes the groups and records still held and stops the tree's timers.
    ~TTreeCtrl() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    int Relayout() override;
    int GetViewSize(SIZE& size) override;

    Group* InSertSetNodeBefore(int id, int beforeId);
    int IsSetNodeExist(int id);
    int AddTreeNode(int setId, Record* record);
    int PushNodeFront(int setId, Record* record);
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
    LRESULT OnMouseMove(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(HWND host, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    template <class, class> friend class TTreeSetNode;

    Tree& Self() { return static_cast<Tree&>(*this); }
    UINT_PTR TimerBase() { return reinterpret_cast<UINT_PTR>(static_cast<CTView*>(this)); }
    Group* FindSetNode(int id);
    // The first group (in order) that holds the record.
    Group* FindHolder(int id);
    // Nested trees: whether the group shows (a top group, or a visible sub-group).
    static bool Shown(Group* group);
    void StartFlashTimer();
    // The scrolled rectangle the groups are laid out in (the check tree keeps a 1-pixel edge).
    RECT LayoutRect();
    // Appends a new group; NULL (and nothing changed) when memory runs out.
    Group* AppendSetNode(int id, const RECT& rect);
    void FreeSetNode(Group* group);
    // Hover of one group for a pointer inside the tree: the row under the pointer, the header,
    // or neither. Returns the hovered record's id (0 when none) and writes its row top.
    int HoverSetNode(Group* group, POINT pt, int* rowTop);
    void ClearHover();
    // Whether the wheel should go to the tree: its vertical bar shows and the host has focus.
    bool WantsWheel(HWND host);
    // The right click goes to the host as WM_RBUTTONUP with an NM_RCLICK header.
    LRESULT SendRightClick(HWND host, LPARAM lParam);
    // Walks the sub-groups of a nested group (guarded against parent cycles).
    template <class Visit> void ForEachChild(Group* parent, Visit visit);
    void ExpandChildren(Group* group, bool expand, size_t depth);
    bool SlideRunning() const { return m_nShiftTimer != 0; }
    void StartSlide(int mode, const RECT& start, UINT_PTR timer);
    void EndSlide(bool hide);

    std::vector<std::pair<int, Group*>> m_setNodes;
    UINT_PTR m_nFlashTimer;
    UINT_PTR m_nShiftTimer;
    RECT m_rcSaved;
    BYTE m_byShiftMode;
    WORD m_wShiftStep;
    int m_nTreeType;
    CString m_strModulePath;
};

// What the check tree and the company tree add: nested groups (a parent id and a level each)
// made by CreateSetNode, shown and hidden with their parents, and the window that receives
// their reports (SetParentHwnd).
template <class Tree, class Group, class Record>
class TNestedTreeCtrl : public TTreeCtrl<Tree, Group, Record> {
public:
    TNestedTreeCtrl();

    // The group with the id, made when there is none yet (the flash timer starts with the
    // first); NULL when memory runs out. level is 1 for a top group, whose parentId is 0.
    Group* CreateSetNode(int id, int parentId, int level);
    // Shows or hides the group's sub-groups and all below them.
    void SetChildNodeExpand(Group* group, bool expand);
    void SetParentHwnd(HWND parent);
    // 60-pixel rows with the note, or 30-pixel rows with the name only; laid out next time.
    void SetNodeHeight(bool tall);
    void SetAllNodeFace(const wchar_t* path);

protected:
    HWND m_hParentWnd;
};
