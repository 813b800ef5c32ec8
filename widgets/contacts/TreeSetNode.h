#pragma once

#include "TreeSetNodeT.h"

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

    int LoadResource();
    int SetNodeText(const wchar_t* text);
    int ChangeSetNodeText(const wchar_t* text, int keep);
    const wchar_t* GetOriginalNodeText();
    int SetNodeType(int type);
    int SetNodeExpand(int expand);
    int GetNodeExpand();
    int SetSpecialSetNode(int special);
    int IsSpecialSetNode();
    int SetTextColor(COLORREF color);
    int SetBackGndColor(COLORREF color);
    int SetTreeNodeStatus(BYTE remove, BYTE add);
    BYTE GetTreeNodeStatus();
    int SetNodeRect(RECT& rect);
    RECT& GetTreeNodeRect();
    int SetModulePath(CString path);
    int SetHeadImgBorderImg(const wchar_t* path);
    int SetSpecialSetNodeImage(const wchar_t* path);
    int GetChildNodeNumber();
    int HasChildNode();
    int GetOnLineNodeNumber();
    int AddTreeNode(sTreeNodeInfo* record);
    int PushNodeFront(sTreeNodeInfo* record);
    int ReSetNodeRect(int left, int top, int right);
    int ResetNodeRect();
    int ReSetOnOrOfflineNodeInfo();
    int ReSortTreeNode();
    int ChangeTreeNodeNetStatus(int id, int status);
    int SetTreeNodeNetStatus(int id, int status);
    int SetAllNodeOfflineStatus();
    int UpdateNodeInfo(int id, const wchar_t* name, const wchar_t* note, int status,
                       unsigned int time, int toFront);
    int UpdateNodeNameInfo(int id, const wchar_t* name);
    int UpdateNodePicInfo(int id, const wchar_t* path);
    int StartFlashNode(int id, int start);
    int FlashNode();
    int FlashSetNode();
    int StopFlashNode();
    int StopFlashNode(int id);
    int IsNodeFlash(int id);
    int StopFlashNode(POINT& pt, int& id, wchar_t* name, char* code);
    int InTreeNodeRect(POINT& pt);
    int InTreeChildNodeRect(POINT& pt);
    int SetChildNodeStatus(POINT pt, BYTE flag);
    int RemoveChildNodeStatus(BYTE flag);
    int GetNodeInfoFromPt(POINT& pt, int& id, wchar_t* name);
    int HitGreetFeature(POINT& pt, int& id);
    int IsNodeExist(int id);
    int IsNodeExist(int id, short& status);
    int GetAllChildNode(std::vector<int>& ids);
    int DeleteNode(int id);
    int DeleteLastNode();
    int SetChildNodeMaxNumber(int max);
    int ClearAllTreeNode();
    int Draw(HWND host, HDC hdc, HFONT font);
    int DrawNodeSet(HDC hdc, HFONT font);
    int DrawNode(HWND host, HDC hdc, HFONT font);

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
};

// title, original text, expand image, special image, head border image, rect, text colour, back
// colour, select colour, note colour, expanded, header flags, flash count, flash tick, special,
// records, node type, state image, module path
static_assert(sizeof(void*) != 4 || sizeof(CTreeSetNode) == 1128, "CTreeSetNode layout");
