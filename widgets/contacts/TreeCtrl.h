#pragma once

#include <windows.h>

#include <ctime>
#include <deque>
#include <utility>
#include <vector>

#include "CritSec.h"
#include "CxImage.h"
#include "ScrollView.h"

// Further state bits of a tree node (beside the view's own and the presence value).
#define NODESTATE_NOGLYPH 0x01000000
#define NODESTATE_FLASHTEXT 0x00000010
#define NODESTATE_CHILDFLASH 0x00000008
#define NODESTATE_FLASHIMAGE 0x00000004
#define NODESTATE_EXPANDED 0x00000002
#define NODESTATE_FLASHING (NODESTATE_FLASHTEXT | NODESTATE_CHILDFLASH | NODESTATE_FLASHIMAGE)

class CTTreeCtrl;

// One row of a node-view tree: a contact (leaf) or a group. A node is a view but not a child in
// the view tree: it is owned by its parent node and reached only through its tree, whose lock
// guards every child list. Deleting a node deletes its subtree but does not unlink it from its
// parent: a linked node is taken out with the parent's RemoveChildNode (deleting it directly is
// the caller's fault). Rectangles are in the tree's layout coordinates.
class WEXEL_API CTTreeNode : public CTView {
public:
    explicit CTTreeNode(CTTreeCtrl* owner);
    ~CTTreeNode() override;
    int Draw(HDC hdc) override;
    int Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
               WORD id) override;
    int GetScrollViewRect(RECT* rect) override;

    int AppendChild(CTTreeNode* node, int leaf);
    int InsertBefore(CTTreeNode* node, CTTreeNode* reference, int leaf);
    int InsertAfter(CTTreeNode* node, CTTreeNode* reference, int leaf);
    int RemoveChildNode(CTTreeNode* node);
    int RemoveAllChildNode();
    // Unlinks the last child without deleting it; its view id, 0 when there is none.
    int DelLast();
    CTTreeNode* GetLastNode();
    CTTreeNode* GetChildNode(int index);
    int GetChildNodeCount();
    int HasChildNode();
    // compare(a, b) true: a before b; stable.
    int Sort(bool (*compare)(const void*, const void*));

    int SetText(const wchar_t* text);
    const wchar_t* GetText();
    int SetNoteText(const wchar_t* text);
    const wchar_t* GetNoteText();
    int SetTextColor(COLORREF color);
    int SetNoteTextColor(COLORREF color);
    int SetMouseMoveBackColor(COLORREF color);
    int SetImage(const wchar_t* path);
    int SetCloseImagePath(const wchar_t* path);
    int GetCloseImageSize(RECT& rect);
    int SetPersonInCompanyImg(const wchar_t* path);
    int IsMouseOnPICompany(POINT& point);
    int LoadResource();
    int SetHeight(int height);
    int SetActivedHeight(int height);
    int GetActivedHeight();
    int SetHeightEx(int height);
    int SetRevMsgBkType(int type);
    int GetRevMsgBkType();
    int SetTextMaxWidth(int width);
    int SetFixedImage(int fixed);
    int IsHeadImage(int head);
    int SetHeadImgType(int type);
    int SetCustomize(int customize);
    int SetFriendCustom(int custom);
    int SetRecentContactsTime(const wchar_t* time);
    int SetRecentContactsTimeMiddle(int middle);
    int SetChatStartTime();
    int ShowGreet(bool show);
    bool IsInGreet(POINT point);
    int SetMsgMgrDlgFlag();
    int FlashImage();
    int FlashColorText();
    int StopFlash();
    int IsFlashing();
    int SetN(int tick);
    int SetParam(LPARAM param);
    LPARAM GetParam();
    int SetParentNode(CTTreeNode* parent);
    CTTreeNode* GetParentNode();
    int GetLevel();
    int IsLeaf();
    using CTView::SetVisible;
    // Shows or hides the row and lays the tree out again.
    int SetVisible(int visible);
    int MyModifyStateEx(DWORD remove, DWORD add);

private:
    friend class CTTreeCtrl;
    int GetN();
    int IncN();
    int SetLevel(int level);
    int SetLeafNode(int leaf);
    int ModifyStateEx(DWORD remove, DWORD add);
    int Resize(RECT* running);
    // Sets leaf, level and parent, then links the node at `at` (an index of m_children) under
    // the lock and relays the tree out; a group gets its glyph.
    int Link(CTTreeNode* node, int leaf, size_t at);
    // Both callers already hold the tree's lock.
    void DrawLeaf(HDC hdc, const RECT& s, int dx, int dy);
    void DrawGroup(HDC hdc, const RECT& s);
    // The cursor in the host window's client area.
    POINT CursorPoint();
    void DrawCloseBox(HDC hdc, const RECT& avatar);
    void RelayoutOwner();

    CTTreeCtrl* m_pOwner;
    CTTreeNode* m_pParentNode;
    LPARAM m_itemData;
    wchar_t m_szText[512];
    wchar_t m_szNote[1024];
    CxImage* m_pImage;
    CxImage* m_pCloseImages; // [0] normal, [1] hovered
    CxImage* m_pBadgeImage;
    COLORREF m_textColor;
    COLORREF m_noteColor;
    COLORREF m_hoverColor;
    COLORREF m_selectedColor;
    COLORREF m_receivedColor;
    int m_nLevel;
    int m_nHeight;
    int m_nSelectedHeight;
    int m_bLeaf;
    int m_nTick;
    std::vector<CTTreeNode*> m_nodes;
    int m_bHeadImage;
    int m_bCustomize;
    int m_bFixedImage;
    RECT m_closeBox;
    char m_szCloseImagePath[260];
    int m_nRevMsgMark;
    int m_nHeadImgType;
    wchar_t m_szRecentTime[20];
    RECT m_badgeRect;
    __time64_t m_chatStartTime;
    int m_nTextMaxWidth;
    int m_bMsgMgrDlg;
    bool m_bShowGreet;
    RECT m_greetRect;
    int m_bFriendCustom;
    bool m_bTimeMiddle;
};

// The 64-bit chat start time is aligned to 8 bytes, and so is the whole node.
static_assert(sizeof(void*) != 4 || sizeof(CTTreeNode) == sizeof(CTView) + 3552,
              "CTTreeNode layout");

// A windowless, scrolling tree of node views: lays out, draws, hit-tests and flashes its nodes
// and reports presses to the host window. The tree is its nodes' lock (recursive), so the host
// may change nodes from another thread while the tree draws them.
class WEXEL_API CTTreeCtrl : public CTScrollView, public CCritSec {
public:
    CTTreeCtrl();
    ~CTTreeCtrl() override;
    LRESULT HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Draw(HDC hdc) override;
    using CTView::SetRect;
    int SetRect(int left, int top, int right, int bottom) override;
    int SetVisible(int visible, int redraw) override;
    int Relayout() override;
    int GetViewSize(SIZE& size) override;

    CTTreeNode* CreateNode();
    CTTreeNode* GetRootNode();
    CTTreeNode* HiTest(POINT& point);
    int EnableFlash(int enable);
    int SetStateImage(const wchar_t* path);
    CxImage* GetStateImage();
    int SetCustomize(int customize);
    int SetBorderShow(bool show);
    int SetDickShow(int show);

    LRESULT OnLButtonDown(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUp(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDBClick(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnRButtonUp(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
    int GetVisibleNodeHeight();

private:
    friend class CTTreeNode;
    // Which children a breadth-first walk appends (see Walk).
    enum WalkKind { kWalkDraw, kWalkHiTest, kWalkRelease, kWalkPointer, kWalkVisible, kWalkAll };
    enum WalkStep { kDescend, kSkip, kStop };
    // Breadth-first from the root; visit(node, underPoint) decides, with the kind's rule, whether
    // the node's children are appended. With an area (layout coordinates), subtrees whose rows
    // lie wholly above or below it are left out: drawing and hit tests cost what the view shows,
    // not what the tree holds. Callers hold the lock.
    template <class Visit>
    void Walk(WalkKind kind, POINT point, Visit visit, const RECT* area = nullptr);
    void AppendInBand(std::deque<std::pair<CTTreeNode*, LONG>>& queue, CTTreeNode* node, LONG end,
                      const RECT& area);
    RECT LayoutArea(const RECT& scrolled);

    CTTreeNode m_root;
    UINT_PTR m_nFlashTimer;
    CxImage* m_pStateImage;
    int m_nCustomize;
    bool m_bBorderShow;
};

static_assert(sizeof(void*) != 4 || sizeof(CTTreeCtrl) == sizeof(CTScrollView) + sizeof(CCritSec) +
                                                              sizeof(CTTreeNode) + 16,
              "CTTreeCtrl layout");
