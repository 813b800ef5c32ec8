#pragma once

#include "TreeCtrlT.h"
#include "TreeSetNodeT.h"

class CCheckTreeSetNode;
class CCheckTreeCtrl;
extern template class WEXEL_API TTreeSetNode<CCheckTreeSetNode, sCheckTreeNodeInfo>;
extern template class WEXEL_API TTreeCtrl<CCheckTreeCtrl, CCheckTreeSetNode, sCheckTreeNodeInfo>;
extern template class WEXEL_API
    TNestedTreeCtrl<CCheckTreeCtrl, CCheckTreeSetNode, sCheckTreeNodeInfo>;

// One group of the check tree: a group of the grouped contact tree with a parent group and a
// level (indented 20 pixels per level beyond the first), rows of 30 or 60 pixels, counts and
// titles that include every sub-group, and a plus button at the right end of a hovered header.
class WEXEL_API CCheckTreeSetNode : public TTreeSetNode<CCheckTreeSetNode, sCheckTreeNodeInfo> {
public:
    static constexpr bool kNested = true;
    static constexpr bool kPlusButton = true;

    CCheckTreeSetNode();
    ~CCheckTreeSetNode();
    CCheckTreeSetNode(const CCheckTreeSetNode&) = delete;
    CCheckTreeSetNode& operator=(const CCheckTreeSetNode&) = delete;

    int SetNodeHeight(bool tall);
    // Whether pt lies in the shown group (its header when headerOnly); inPlus tells whether it
    // lies in the 30-pixel plus column at the right end.
    int InTreeNodeRect(POINT& pt, int& inPlus, bool headerOnly);
    int InTreeChildNodePicRect(POINT& pt);
    // Marks the row under pt; its record id (0 when none), its row top written to top.
    int SetChildNodeStatus(POINT pt, BYTE flag, int* top);

protected:
    friend class TTreeSetNode<CCheckTreeSetNode, sCheckTreeNodeInfo>;
    friend class CCheckTreeCtrl;
    template <class, class, class> friend class TTreeCtrl;
    template <class, class, class> friend class TNestedTreeCtrl;

    wchar_t m_szTitle[260];
    wchar_t m_szOriginalText[260];
    CxImage* m_pExpandImage;
    CxImage* m_pPlusImage;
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
    std::vector<sCheckTreeNodeInfo*> m_records;
    int m_nNodeType;
    CxImage* m_pStateImage; // kept for the layout: overlays come from one shared cache
    CString m_modulePath;
    int m_nOwnId;
    int m_nLevel;
    int m_nParentId;
    BYTE m_byVisible;
    int m_nRowHeight;
    BYTE m_byTall;
    CCheckTreeCtrl* m_pOwner;
    BYTE m_byRowsPlaced;
    BYTE m_byRowFlags;
    TreeAvatarCache m_avatarCopies;
};

// The check tree: a grouped contact tree with nested groups whose clicks on a row or on a
// header's plus button are sent to the window set with SetParentHwnd as WM_LBUTTONUP with the
// record id or the group id. Double clicks are posted to the host as WM_COMMAND (id, 5); a
// press and a right click do nothing.
class WEXEL_API CCheckTreeCtrl
    : public TNestedTreeCtrl<CCheckTreeCtrl, CCheckTreeSetNode, sCheckTreeNodeInfo> {
public:
    CCheckTreeCtrl();
    ~CCheckTreeCtrl() override;

    LRESULT OnLButtonUp(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnRButtonUp(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
};

static_assert(sizeof(void*) != 4 || (sizeof(CCheckTreeCtrl) == sizeof(CTScrollView) + 48 + 4),
              "CCheckTreeCtrl layout");
