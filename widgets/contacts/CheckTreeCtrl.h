#pragma once

#include "TreeCtrlT.h"
#include "TreeSetNodeT.h"

class CCheckTreeCtrl;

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
    int AddTreeNode(sCheckTreeNodeInfo* record);
    int PushNodeFront(sCheckTreeNodeInfo* record);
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
    int InTreeChildNodeRect(POINT& pt);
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
};

// title, original text, expand image, plus image, special image, head border image, rect, text
// colour, back colour, select colour, note colour, expanded, header flags, flash count, flash
// tick, special, records, node type, state image, module path, own id, level, parent id, visible,
// row height, tall, owner
static_assert(sizeof(void*) != 4 || sizeof(CCheckTreeSetNode) == 1160, "CCheckTreeSetNode layout");

// The check tree: a grouped contact tree with nested groups whose clicks on a row or on a
// header's plus button are sent to the window set with SetParentHwnd as WM_LBUTTONUP with the
// record id or the group id. Double clicks are posted to the host as WM_COMMAND (id, 5); a
// press and a right click do nothing.
class WEXEL_API CCheckTreeCtrl
    : public TNestedTreeCtrl<CCheckTreeCtrl, CCheckTreeSetNode, sCheckTreeNodeInfo> {
public:
    CCheckTreeCtrl();
    ~CCheckTreeCtrl() override;
    CCheckTreeSetNode* CreateSetNode(int id, int parentId, int level);
    void SetChildNodeExpand(CCheckTreeSetNode* group, bool expand);
    void SetParentHwnd(HWND parent);
    void SetNodeHeight(bool tall);
    void SetAllNodeFace(const wchar_t* path);
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    int Relayout() override;
    int GetViewSize(SIZE& size) override;
    CCheckTreeSetNode* InSertSetNodeBefore(int id, int beforeId);
    int IsSetNodeExist(int id);
    int AddTreeNode(int setId, sCheckTreeNodeInfo* record);
    int PushNodeFront(int setId, sCheckTreeNodeInfo* record);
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

    LRESULT OnLButtonUp(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnRButtonUp(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
};

// the grouped tree's fields (groups to module path), parent window
static_assert(sizeof(void*) != 4 || (sizeof(CCheckTreeCtrl) == sizeof(CTScrollView) + 48 + 4),
              "CCheckTreeCtrl layout");
