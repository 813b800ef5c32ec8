#pragma once

#include "TreeSetNodeT.h"

class CTreeSetNode;
extern template class WEXEL_API TTreeSetNode<CTreeSetNode, sTreeNodeInfo>;

// One group of the grouped contact tree: a header with an expand glyph and a title that carries
// the online and total counts, and under it one 60-pixel row per contact (avatar, name, note;
// in a special group also the time stamp and, for odd statuses, the greet link). The group
// owns its records from AddTreeNode or PushNodeFront on. It is a plain class reached only
// through the tree, on the host window's thread.
class WEXEL_API CTreeSetNode : public TTreeSetNode<CTreeSetNode, sTreeNodeInfo> {
public:
    static constexpr bool kNested = false;
    static constexpr bool kPlusButton = false;

    CTreeSetNode();
    // Frees the pictures and the list, not the records: the tree clears the group first.
    ~CTreeSetNode();
    CTreeSetNode(const CTreeSetNode&) = delete;
    CTreeSetNode& operator=(const CTreeSetNode&) = delete;

protected:
    friend class TTreeSetNode<CTreeSetNode, sTreeNodeInfo>;
    template <class, class, class> friend class TTreeCtrl;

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
    std::vector<sTreeNodeInfo*> m_records;
    int m_nNodeType;
    CxImage* m_pStateImage; // kept for the layout: overlays come from one shared cache
    CString m_modulePath;
    // Our own bookkeeping: whether every row sits in its slot since the last layout, the row
    // flags that may be set on some record (so hit tests and clears need not walk them all),
    // and the avatars as drawn so far.
    BYTE m_byRowsPlaced;
    BYTE m_byRowFlags;
    TreeAvatarCache m_avatarCopies;
};
