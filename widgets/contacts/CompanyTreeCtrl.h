#pragma once

#include "TreeCtrlT.h"
#include "TreeSetNodeT.h"

class CCompanyTreeCtrl;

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
    int AddTreeNode(sComapnyTreeNodeInfo* record);
    int PushNodeFront(sComapnyTreeNodeInfo* record);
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
};

// title, original text, expand image, special image, head border image, rect, text colour, back
// colour, select colour, note colour, expanded, header flags, flash count, flash tick, special,
// records, node type, state image, module path, own id, level, parent id, visible, row height,
// tall, owner
static_assert(sizeof(void*) != 4 || sizeof(CCompanyTreeSetNode) == 1156,
              "CCompanyTreeSetNode layout");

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
    CCompanyTreeSetNode* CreateSetNode(int id, int parentId, int level);
    void SetChildNodeExpand(CCompanyTreeSetNode* group, bool expand);
    void SetParentHwnd(HWND parent);
    void SetNodeHeight(bool tall);
    void SetAllNodeFace(const wchar_t* path);
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    int Relayout() override;
    int GetViewSize(SIZE& size) override;
    CCompanyTreeSetNode* InSertSetNodeBefore(int id, int beforeId);
    int IsSetNodeExist(int id);
    int AddTreeNode(int setId, sComapnyTreeNodeInfo* record);
    int PushNodeFront(int setId, sComapnyTreeNodeInfo* record);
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

    LRESULT OnLButtonUp(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnRButtonUp(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(HWND host, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    int m_nCurrentId;
    int m_nCurrentRowTop;
    int m_nLastNotifiedId; // stays 0: every rest on an avatar is reported
};

// the check tree's fields, current id, current row top, last notified id
static_assert(sizeof(void*) != 4 ||
                  (sizeof(CCompanyTreeCtrl) == sizeof(CTScrollView) + 48 + 4 + 12),
              "CCompanyTreeCtrl layout");
