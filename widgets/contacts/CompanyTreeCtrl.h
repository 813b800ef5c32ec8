#pragma once

#include "TreeCtrlT.h"
#include "TreeSetNodeT.h"

class CCompanyTreeSetNode;
class CCompanyTreeCtrl;
extern template class WEXEL_API TTreeSetNode<CCompanyTreeSetNode, sComapnyTreeNodeInfo>;
extern template class WEXEL_API
    TTreeCtrl<CCompanyTreeCtrl, CCompanyTreeSetNode, sComapnyTreeNodeInfo>;
extern template class WEXEL_API
    TNestedTreeCtrl<CCompanyTreeCtrl, CCompanyTreeSetNode, sComapnyTreeNodeInfo>;

// Fixed id of the company tree's avatar-hover timer: one company tree per host window.
#define TIMER_COMPANY_AVATAR 22

// One group of the company tree: the nested group of the check tree without the plus button.
class WEXEL_API CCompanyTreeSetNode
    : public TTreeSetNode<CCompanyTreeSetNode, sComapnyTreeNodeInfo> {
public:
    static constexpr bool kNested = true;
    static constexpr bool kPlusButton = false;

    CCompanyTreeSetNode();
    ~CCompanyTreeSetNode();
    CCompanyTreeSetNode(const CCompanyTreeSetNode&) = delete;
    CCompanyTreeSetNode& operator=(const CCompanyTreeSetNode&) = delete;

    int SetNodeHeight(bool tall);
    // Whether pt lies in the shown group (its header when headerOnly).
    int InTreeNodeRect(POINT& pt, bool headerOnly);
    int InTreeChildNodePicRect(POINT& pt);
    int SetChildNodeStatus(POINT pt, BYTE flag, int* top);

protected:
    friend class TTreeSetNode<CCompanyTreeSetNode, sComapnyTreeNodeInfo>;
    template <class, class, class> friend class TTreeCtrl;
    template <class, class, class> friend class TNestedTreeCtrl;

    wchar_t m_szTitle[260];
    wchar_t m_szOriginalText[260];
    CxImage* m_pExpandImage;
    CxImage* m_pSpecialImage;
    CxImage* m_pHeadBorderImage;
    RECT m_rect;
    COLORREF m_textColor;
    COLORREF m_backColor;
    COLORREF m_selectColor;
    COLORREF m_noteColor;
    int m_bExpand;
    BYTE m_byStatus;
    int m_nFlashCount;
    int m_nFlashTick;
    int m_bSpecial;
    std::vector<sComapnyTreeNodeInfo*> m_records;
    int m_nNodeType;
    CxImage* m_pStateImage; // kept for the layout: overlays come from one shared cache
    CString m_modulePath;
    int m_nOwnId;
    int m_nLevel;
    int m_nParentId;
    BYTE m_byVisible;
    int m_nRowHeight;
    BYTE m_byTall;
    CCompanyTreeCtrl* m_pOwner;
    BYTE m_byRowsPlaced;
    BYTE m_byRowFlags;
    TreeAvatarCache m_avatarCopies;
};

// The company tree: nested groups (top groups start expanded) whose header clicks expand and
// collapse them. Half a second after the pointer last moved over the avatar column of a row it
// sends WM_MOUSEMOVE (record id, row top) to the window set with SetParentHwnd, or (0, the
// pointer's y) when the pointer moved on elsewhere in the tree meanwhile. Double clicks and
// right clicks reach the host as in the grouped contact tree.
class WEXEL_API CCompanyTreeCtrl
    : public TNestedTreeCtrl<CCompanyTreeCtrl, CCompanyTreeSetNode, sComapnyTreeNodeInfo> {
public:
    CCompanyTreeCtrl();
    ~CCompanyTreeCtrl() override;

    LRESULT OnLButtonUp(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnRButtonUp(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(HWND host, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    int m_nCurrentId;
    int m_nCurrentRowTop;
    int m_nLastNotifiedId; // stays 0: every rest on an avatar is reported
};

static_assert(sizeof(void*) != 4 ||
                  (sizeof(CCompanyTreeCtrl) == sizeof(CTScrollView) + 48 + 4 + 12),
              "CCompanyTreeCtrl layout");
