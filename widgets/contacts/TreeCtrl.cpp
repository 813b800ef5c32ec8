/*
 * Draws and drives a tree of contact rows inside a scrolling view. Each CTTreeNode owns its
 * children and images, while the CTTreeCtrl owns the root node and the lock that every node takes
 * through its owner pointer. Relayout runs Resize down the visible, expanded nodes to stack the
 * row rectangles. Drawing, hit testing and mouse handling then walk the tree breadth-first and use
 * those rectangles to skip rows outside the area of interest. Presses, releases and double clicks
 * become WM_COMMAND posts to the host, and a right release becomes an NM_RCLICK notification. A
 * timer advances the per-node ticks that shake avatars and blink text and collapsed group titles.
 */
#include "TreeCtrl.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>
#include <deque>
#include <new>

#include "BaseWindow.h"
#include "ContactsPaint.h"
#include "PresenceCell.h"
#include "VxUtility.h"
#include "ViewPaint.h"

namespace {

const int kCloseSize = kContactsCloseSize;
const COLORREF kGreyFill = 0x808080;
const COLORREF kHeadFill = 0xEE97A4;
const COLORREF kFramePen = 0xC0CDAA;
const COLORREF kChatTimeColor = 0x999999;
const COLORREF kGreetColor = 0xFF901E;
const COLORREF kBorderColor = 0xDCDCDC;
// DrawLeaf indexes this table with tick % 7 while a node's text flashes, so the text colour cycles
// through all seven entries.
const COLORREF kFlashColors[7] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFF00,
                                  0xFF00FF, 0xFF6428, 0x280064};
// These row states are cleared from every other visible row once one row is pressed or selected.
const DWORD kRowStates = VSTATE_HOVER | VSTATE_PRESSED | VSTATE_SELECTED;
const wchar_t kBadgeTip[] = L"Tarvo内部员工";
// Milliseconds between flash timer ticks. OnTimer ends text flashing once a node's tick passes
// ten, which is a little over three seconds.
const UINT kFlashInterval = 300;

// Holds the tree's lock when the node has a tree.
class NodeLock {
public:
    explicit NodeLock(CCritSec* lock) : m_lock(lock)
    {
        // A node that has no owner has nothing to lock, so its member calls then run unlocked.
        if (m_lock)
            m_lock->Lock();
    }
    ~NodeLock()
    {
        if (m_lock)
            m_lock->Unlock();
    }
    NodeLock(const NodeLock&) = delete;
    NodeLock& operator=(const NodeLock&) = delete;

private:
    CCritSec* m_lock;
};

// [left, left + 13] x [top, top + 13], edges included.
bool InCloseBox(const RECT& box, POINT p)
{
    return p.x >= box.left && p.x <= box.left + kCloseSize && p.y >= box.top &&
           p.y <= box.top + kCloseSize;
}

// Returns 0 when there is no bar or when the bar's info lacks SIF_POS. Layout then starts
// unscrolled.
int BarPosition(CTScrollBar* bar)
{
    if (!bar)
        return 0;
    const SCROLLINFO* info = bar->GetScrollInfo();
    return (info->fMask & SIF_POS) ? info->nPos : 0;
}

int TextWidth(HDC hdc, const wchar_t* text)
{
    SIZE size = {0, 0};
    GetTextExtentPoint32W(hdc, text, static_cast<int>(wcslen(text)), &size);
    return size.cx;
}

void DrawTextIn(HDC hdc, const wchar_t* text, RECT r, UINT format)
{
    DrawTextW(hdc, text, -1, &r, format);
}

// Shake of a flashing avatar for a tick: x = sin(tick * pi / 2) rounded away from zero, y = x².
void ShakeOffset(int tick, int* dx, int* dy)
{
    // Worked values: tick 1 gives sin = 1, so dx is 1 and dy is 1. Tick 2 gives a value near zero,
    // which rounds to 0. Tick 3 gives dx -1 and dy 1. The shake therefore repeats every four
    // ticks, and the avatar dips by one pixel whenever it moves sideways.
    const double pi = 3.1415927410125732;
    const double x = std::sin(tick * pi * 0.5);
    *dx = static_cast<int>(x > 0 ? x + 0.5 : x - 0.5);
    *dy = *dx * *dx;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CTTreeNode

CTTreeNode::CTTreeNode(CTTreeCtrl* owner)
    : m_pOwner(owner), m_pParentNode(nullptr), m_itemData(0), m_szText{}, m_szNote{},
      m_pImage(nullptr), m_pCloseImages(nullptr), m_pBadgeImage(nullptr), m_textColor(0),
      m_noteColor(0x808080), m_hoverColor(0xF6F8FF), m_selectedColor(0xE3E9FF),
      m_receivedColor(0x36C167), m_nLevel(0), m_nHeight(25), m_nSelectedHeight(50), m_bLeaf(1),
      m_nTick(0), m_bHeadImage(1), m_bCustomize(0),
      m_bFixedImage(0), m_closeBox{}, m_szCloseImagePath{}, m_nRevMsgMark(0),
      m_nHeadImgType(0), m_szRecentTime{}, m_badgeRect{}, m_chatStartTime(0), m_nTextMaxWidth(0),
      m_bMsgMgrDlg(0), m_bShowGreet(false), m_greetRect{}, m_bFriendCustom(0), m_bTimeMiddle(false)
{
}

// Every child is deleted here, so deleting one node frees its whole subtree.
CTTreeNode::~CTTreeNode()
{
    delete m_pImage;
    delete m_pBadgeImage;
    delete[] m_pCloseImages;
    for (CTTreeNode* child : m_nodes)
        delete child;
}

// Takes the parent view's window handle as its host window and sets its rectangle from a position
// and a size. CTTreeCtrl::CreateNode calls this with all zeros, because Resize assigns the real
// rectangle later.
int CTTreeNode::Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
                       WORD id)
{
    if (parent)
        m_hWnd = parent->GetHWnd();
    m_dwStyle = style;
    m_dwExtra = extra;
    SetRect(x, y, x + cx, y + cy);
    m_wId = id;
    m_nZOrder = 100;
    return 0;
}

// Copies m_rect and lets ContactsScrollWithOwner shift it by the owner's scroll, giving the
// rectangle in host coordinates. A null rect pointer is ignored.
int CTTreeNode::GetScrollViewRect(RECT* rect)
{
    if (!rect)
        return 0;
    *rect = m_rect;
    ContactsScrollWithOwner(m_pOwner, rect);
    return 0;
}

void CTTreeNode::RelayoutOwner()
{
    if (m_pOwner)
        m_pOwner->Relayout();
}

// Shared tail of the three insert methods. It inserts at the index under the lock and relays out
// the whole tree. After the lock is released, a non-leaf node gets its group glyph strip loaded.
// The callers already hold the lock and have checked m_pOwner, so this nested lock relies on the
// same thread being able to enter it twice.
int CTTreeNode::Link(CTTreeNode* node, int leaf, size_t at)
{
    {
        NodeLock lock(m_pOwner);
        m_nodes.insert(m_nodes.begin() + static_cast<std::ptrdiff_t>(at), node);
        m_pOwner->Relayout();
    }
    if (!leaf)
        node->LoadResource();
    return 0;
}

// Leaf flag, depth and parent are set even when there is no owner. Without an owner the node is
// not linked and 0 is returned, so it stays with the caller.
int CTTreeNode::AppendChild(CTTreeNode* node, int leaf)
{
    if (!node)
        return 0;
    node->SetLeafNode(leaf);
    node->SetLevel(m_nLevel + 1);
    node->SetParentNode(this);
    if (!m_pOwner)
        return 0;
    NodeLock lock(m_pOwner);
    return Link(node, leaf, m_nodes.size());
}

// Returns -1 when reference is not a direct child. The node has by then already been given this
// parent and depth, but it is not linked.
int CTTreeNode::InsertBefore(CTTreeNode* node, CTTreeNode* reference, int leaf)
{
    if (!node)
        return 0;
    node->SetLeafNode(leaf);
    node->SetLevel(m_nLevel + 1);
    node->SetParentNode(this);
    if (!m_pOwner)
        return 0;
    NodeLock lock(m_pOwner);
    auto it = std::find(m_nodes.begin(), m_nodes.end(), reference);
    if (it == m_nodes.end())
        return -1;
    return Link(node, leaf, static_cast<size_t>(it - m_nodes.begin()));
}

// Works like InsertBefore one slot further on, so a reference that is the last child makes this an
// append.
int CTTreeNode::InsertAfter(CTTreeNode* node, CTTreeNode* reference, int leaf)
{
    if (!node)
        return 0;
    node->SetLeafNode(leaf);
    node->SetLevel(m_nLevel + 1);
    node->SetParentNode(this);
    if (!m_pOwner)
        return 0;
    NodeLock lock(m_pOwner);
    auto it = std::find(m_nodes.begin(), m_nodes.end(), reference);
    if (it == m_nodes.end())
        return -1;
    return Link(node, leaf, static_cast<size_t>(it - m_nodes.begin()) + 1);
}

// The node is deleted only when it is a direct child. An unknown node is left untouched, but the
// tree is still relaid out.
int CTTreeNode::RemoveChildNode(CTTreeNode* node)
{
    NodeLock lock(m_pOwner);
    auto it = std::find(m_nodes.begin(), m_nodes.end(), node);
    if (it != m_nodes.end()) {
        m_nodes.erase(it);
        delete node;
        RelayoutOwner();
    }
    RelayoutOwner();
    return 0;
}

// The children are swapped out before being deleted, so m_nodes is already empty while each
// subtree's destructor runs.
int CTTreeNode::RemoveAllChildNode()
{
    NodeLock lock(m_pOwner);
    std::vector<CTTreeNode*> gone;
    gone.swap(m_nodes);
    for (CTTreeNode* child : gone)
        delete child;
    RelayoutOwner();
    return 0;
}

// Returns the last child's m_wId, or 0 when there are no children. The node is unlinked but not
// deleted, and std::remove drops every entry that equals its pointer.
int CTTreeNode::DelLast()
{
    NodeLock lock(m_pOwner);
    if (m_nodes.empty())
        return 0;
    CTTreeNode* last = m_nodes.back();
    m_nodes.erase(std::remove(m_nodes.begin(), m_nodes.end(), last), m_nodes.end());
    return last->m_wId;
}

CTTreeNode* CTTreeNode::GetLastNode()
{
    NodeLock lock(m_pOwner);
    return m_nodes.empty() ? nullptr : m_nodes.back();
}

// An out-of-range index, including a negative one, gives null.
CTTreeNode* CTTreeNode::GetChildNode(int index)
{
    NodeLock lock(m_pOwner);
    if (index < 0 || index >= static_cast<int>(m_nodes.size()))
        return nullptr;
    return m_nodes[static_cast<size_t>(index)];
}

int CTTreeNode::GetChildNodeCount()
{
    NodeLock lock(m_pOwner);
    return static_cast<int>(m_nodes.size());
}

int CTTreeNode::HasChildNode()
{
    return GetChildNodeCount() > 0 ? 1 : 0;
}

// Stable sort keeps rows that compare equal in their current order. compare receives the two
// CTTreeNode pointers as const void* and must return true when the first belongs before the
// second.
int CTTreeNode::Sort(bool (*compare)(const void*, const void*))
{
    if (!compare)
        return 0;
    NodeLock lock(m_pOwner);
    std::stable_sort(m_nodes.begin(), m_nodes.end(),
                     [compare](const CTTreeNode* a, const CTTreeNode* b) {
                         return compare(static_cast<const void*>(a), static_cast<const void*>(b));
                     });
    RelayoutOwner();
    return 0;
}

// The text is copied with a limit of 512 and the owner repaints. SetNoteText below copies with a
// limit of 1024 and does not repaint.
int CTTreeNode::SetText(const wchar_t* text)
{
    ViewCopyText(m_szText, text, 512);
    if (m_pOwner)
        m_pOwner->Repaint();
    return 0;
}

const wchar_t* CTTreeNode::GetText()
{
    return m_szText;
}

int CTTreeNode::SetNoteText(const wchar_t* text)
{
    ViewCopyText(m_szNote, text, 1024);
    return 0;
}

const wchar_t* CTTreeNode::GetNoteText()
{
    return m_szNote;
}

int CTTreeNode::SetTextColor(COLORREF color)
{
    m_textColor = color;
    return 0;
}

int CTTreeNode::SetNoteTextColor(COLORREF color)
{
    m_noteColor = color;
    return 0;
}

int CTTreeNode::SetMouseMoveBackColor(COLORREF color)
{
    m_hoverColor = color;
    return 0;
}

// An empty or null path leaves the node with no avatar. A stored close image path is then cut into
// the normal and pointer-over pair of kCloseSize squares. If that cut fails, -1 is returned, but
// the avatar has already been replaced and the old close pair is kept.
int CTTreeNode::SetImage(const wchar_t* path)
{
    NodeLock lock(m_pOwner);
    delete m_pImage;
    m_pImage = nullptr;
    if (path && path[0]) {
        m_pImage = new (std::nothrow) CxImage;
        ViewLoadPng(m_pImage, path);
    }
    if (m_szCloseImagePath[0]) {
        wchar_t wide[260] = {};
        MultiByteToWideChar(CP_THREAD_ACP, 0, m_szCloseImagePath, -1, wide, 260);
        wide[259] = L'\0';
        CxImage* pair = ContactsCutPair(wide, kCloseSize);
        if (!pair)
            return -1;
        delete[] m_pCloseImages;
        m_pCloseImages = pair;
    }
    if (m_pOwner)
        m_pOwner->Repaint();
    return 0;
}

// Stores the path in the thread's ANSI code page, because SetImage converts it back before
// loading. A null path, an empty path or a failed conversion stores an empty path, and SetImage
// then skips the close images.
int CTTreeNode::SetCloseImagePath(const wchar_t* path)
{
    char converted[260] = {};
    if (path && path[0] &&
        !WideCharToMultiByte(CP_THREAD_ACP, 0, path, -1, converted, 260, nullptr, nullptr))
        converted[0] = '\0';
    converted[259] = '\0';
    vxUtility::vxStrncpy(m_szCloseImagePath, converted, 260);
    return 0;
}

int CTTreeNode::GetCloseImageSize(RECT& rect)
{
    rect = m_closeBox;
    return 0;
}

// The badge image is replaced even when loading fails; the result is then 0. Because the pointer
// is non-null either way, IsMouseOnPICompany and DrawLeaf treat the badge as present.
int CTTreeNode::SetPersonInCompanyImg(const wchar_t* path)
{
    NodeLock lock(m_pOwner);
    delete m_pBadgeImage;
    m_pBadgeImage = new (std::nothrow) CxImage;
    return ViewLoadPng(m_pBadgeImage, path) ? 1 : 0;
}

int CTTreeNode::IsMouseOnPICompany(POINT& point)
{
    return (m_pBadgeImage && ::PtInRect(&m_badgeRect, point)) ? 1 : 0;
}

// Loads the group glyph strip from the module's PNG resources. DrawGroup crops the first square of
// the strip for an expanded group and the second square for a collapsed one.
int CTTreeNode::LoadResource()
{
    NodeLock lock(m_pOwner);
    auto* glyph = new (std::nothrow) CxImage;
    if (!glyph)
        return -1;
    glyph->LoadResource(WexelModuleInstance(), MAKEINTRESOURCEW(105), L"PNG", CXIMAGE_FORMAT_PNG);
    delete m_pImage;
    m_pImage = glyph;
    return 0;
}

int CTTreeNode::SetHeight(int height)
{
    m_nHeight = height;
    return 0;
}

int CTTreeNode::SetActivedHeight(int height)
{
    m_nSelectedHeight = height;
    return 0;
}

int CTTreeNode::GetActivedHeight()
{
    return m_nSelectedHeight;
}

// Unlike SetHeight, this relays out the owner, so the new height applies without waiting for the
// next layout.
int CTTreeNode::SetHeightEx(int height)
{
    m_nHeight = height;
    RelayoutOwner();
    return 0;
}

int CTTreeNode::SetRevMsgBkType(int type)
{
    m_nRevMsgMark = type;
    RelayoutOwner();
    return 0;
}

int CTTreeNode::GetRevMsgBkType()
{
    return m_nRevMsgMark;
}

int CTTreeNode::SetTextMaxWidth(int width)
{
    m_nTextMaxWidth = width;
    return 0;
}

int CTTreeNode::SetFixedImage(int fixed)
{
    m_bFixedImage = fixed;
    return 0;
}

int CTTreeNode::IsHeadImage(int head)
{
    m_bHeadImage = head;
    return 0;
}

int CTTreeNode::SetHeadImgType(int type)
{
    m_nHeadImgType = type;
    return 0;
}

int CTTreeNode::SetCustomize(int customize)
{
    m_bCustomize = customize;
    return 0;
}

int CTTreeNode::SetFriendCustom(int custom)
{
    m_bFriendCustom = custom;
    return 0;
}

int CTTreeNode::SetRecentContactsTime(const wchar_t* time)
{
    ViewCopyText(m_szRecentTime, time, 20);
    return 0;
}

int CTTreeNode::SetRecentContactsTimeMiddle(int middle)
{
    m_bTimeMiddle = middle != 0;
    return 0;
}

int CTTreeNode::SetChatStartTime()
{
    m_chatStartTime = _time64(nullptr);
    return 0;
}

int CTTreeNode::ShowGreet(bool show)
{
    m_bShowGreet = show;
    return 0;
}

// Edges count as inside. The greet text is not hit while the presence state is grey. m_greetRect
// is set only by DrawLeaf, so it stays empty until the row has been drawn with the greet shown.
bool CTTreeNode::IsInGreet(POINT point)
{
    return m_bShowGreet && !PresenceIsGrey(m_dwState) && point.x >= m_greetRect.left &&
           point.x <= m_greetRect.right && point.y >= m_greetRect.top &&
           point.y <= m_greetRect.bottom;
}

int CTTreeNode::SetMsgMgrDlgFlag()
{
    m_bMsgMgrDlg = 1;
    return 0;
}

// Only a leaf shakes. Marking the parent with NODESTATE_CHILDFLASH makes a collapsed group's title
// blink in DrawGroup.
int CTTreeNode::FlashImage()
{
    NodeLock lock(m_pOwner);
    if (!m_bLeaf)
        return 0;
    ModifyState(0, NODESTATE_FLASHIMAGE, 1);
    if (m_pParentNode)
        m_pParentNode->ModifyState(0, NODESTATE_CHILDFLASH, 1);
    return 0;
}

int CTTreeNode::FlashColorText()
{
    if (m_bLeaf)
        ModifyState(0, NODESTATE_FLASHTEXT, 1);
    return 0;
}

// Resets the tick and clears this node's flashing states. It then searches the siblings and their
// visible descendants breadth-first for a node still shaking. The parent keeps
// NODESTATE_CHILDFLASH only if such a node is found, so a group stops blinking only after its last
// shaking row stops.
int CTTreeNode::StopFlash()
{
    NodeLock lock(m_pOwner);
    if (!m_pParentNode)
        return 0;
    m_nTick = 0;
    ModifyState(NODESTATE_FLASHING, 0, 1);
    std::deque<CTTreeNode*> queue(m_pParentNode->m_nodes.begin(), m_pParentNode->m_nodes.end());
    bool shaking = false;
    while (!queue.empty() && !shaking) {
        CTTreeNode* node = queue.front();
        queue.pop_front();
        if (!(node->m_dwStyle & VSTYLE_VISIBLE))
            continue;
        shaking = (node->m_dwState & NODESTATE_FLASHIMAGE) != 0;
        queue.insert(queue.end(), node->m_nodes.begin(), node->m_nodes.end());
    }
    if (shaking)
        m_pParentNode->ModifyState(0, NODESTATE_CHILDFLASH, 1);
    else
        m_pParentNode->ModifyState(NODESTATE_CHILDFLASH, 0, 1);
    return 0;
}

// Returns the raw flashing bits, which are nonzero while any flash state is set.
int CTTreeNode::IsFlashing()
{
    return static_cast<int>(m_dwState & NODESTATE_FLASHING);
}

int CTTreeNode::SetN(int tick)
{
    m_nTick = tick;
    return 0;
}

int CTTreeNode::GetN()
{
    return m_nTick;
}

int CTTreeNode::IncN()
{
    return ++m_nTick;
}

int CTTreeNode::SetParam(LPARAM param)
{
    m_itemData = param;
    return 0;
}

LPARAM CTTreeNode::GetParam()
{
    return m_itemData;
}

int CTTreeNode::SetParentNode(CTTreeNode* parent)
{
    m_pParentNode = parent;
    return 0;
}

CTTreeNode* CTTreeNode::GetParentNode()
{
    return m_pParentNode;
}

int CTTreeNode::GetLevel()
{
    return m_nLevel;
}

int CTTreeNode::SetLevel(int level)
{
    m_nLevel = level;
    return 0;
}

int CTTreeNode::IsLeaf()
{
    return m_bLeaf;
}

int CTTreeNode::SetLeafNode(int leaf)
{
    m_bLeaf = leaf;
    return 0;
}

// Relays out the owner afterwards, because a hidden node and its subtree take no rows in Resize.
int CTTreeNode::SetVisible(int visible)
{
    CTView::SetVisible(visible, 1);
    RelayoutOwner();
    return 0;
}

int CTTreeNode::MyModifyStateEx(DWORD remove, DWORD add)
{
    return ModifyStateEx(remove, add);
}

// Applies the change breadth-first to this node and every descendant. A hidden node keeps its
// state, but its children are still visited. The lock is taken for each step while that node's
// children are queued.
int CTTreeNode::ModifyStateEx(DWORD remove, DWORD add)
{
    std::deque<CTTreeNode*> queue{this};
    while (!queue.empty()) {
        CTTreeNode* node = queue.front();
        queue.pop_front();
        if (node->m_dwStyle & VSTYLE_VISIBLE)
            node->ModifyState(remove, add, 1);
        NodeLock lock(m_pOwner);
        queue.insert(queue.end(), node->m_nodes.begin(), node->m_nodes.end());
    }
    RelayoutOwner();
    return 0;
}

// Each node below the root takes one row and moves running->top down by its height. For example,
// with heights of 25, a selected height of 50 and the second of three rows selected, the rows
// start at 0, 25 and 75. A collapsed node's children get no new rectangle.
int CTTreeNode::Resize(RECT* running)
{
    if (m_nLevel != 0) {
        const int h =
            ((m_dwState & VSTATE_SELECTED) && !m_bFixedImage) ? m_nSelectedHeight : m_nHeight;
        SetRect(running->left, running->top, running->right, running->top + h);
        running->top += h;
    }
    if (!(m_dwState & NODESTATE_EXPANDED))
        return 0;
    NodeLock lock(m_pOwner);
    for (CTTreeNode* child : m_nodes) {
        if (child->m_dwStyle & VSTYLE_VISIBLE)
            child->Resize(running);
    }
    return 0;
}

// Gives the cursor in host client coordinates, the same space in which m_closeBox is compared.
POINT CTTreeNode::CursorPoint()
{
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    ScreenToClient(m_hWnd, &cursor);
    return cursor;
}

// The box's left and top follow the avatar. The stored m_closeBox is also what OnLButtonDown
// tests, so a click registers only where the box was last drawn. The second picture of the pair is
// used while the pointer is inside the box.
void CTTreeNode::DrawCloseBox(HDC hdc, const RECT& avatar)
{
    m_closeBox.left = avatar.left + 150;
    m_closeBox.top = avatar.top + 5;
    m_closeBox.right = (avatar.right - avatar.left) - 34;
    m_closeBox.bottom = (avatar.bottom - avatar.top) - 29;
    const CxImage& picture = m_pCloseImages[InCloseBox(m_closeBox, CursorPoint()) ? 1 : 0];
    ViewDrawPicture(&picture, hdc, m_closeBox.left, m_closeBox.top, kCloseSize, kCloseSize);
}

// The root and hidden nodes draw nothing. Row drawing is split between leaves (DrawLeaf) and
// groups (DrawGroup).
int CTTreeNode::Draw(HDC hdc)
{
    if (m_nLevel == 0 || !(m_dwStyle & VSTYLE_VISIBLE))
        return 0;
    RECT s;
    GetScrollViewRect(&s);
    // Background priority: the selected colour first, then hover unless the node is customised (a
    // pressed friend-custom node keeps no hover fill), then the received-message colour.
    if (m_dwState & VSTATE_SELECTED) {
        ContactsFill(hdc, s, m_selectedColor);
    } else if ((m_dwState & VSTATE_HOVER) && !m_bCustomize) {
        if (!(m_bFriendCustom && (m_dwState & VSTATE_PRESSED)))
            ContactsFill(hdc, s, m_hoverColor);
    } else if (m_nRevMsgMark) {
        ContactsFill(hdc, s, m_receivedColor);
    }
    int dx = 0, dy = 0;
    if (m_dwState & NODESTATE_FLASHIMAGE)
        ShakeOffset(m_nTick, &dx, &dy);
    if (m_bLeaf)
        DrawLeaf(hdc, s, dx, dy);
    else
        DrawGroup(hdc, s);
    return 0;
}

void CTTreeNode::DrawLeaf(HDC hdc, const RECT& s, int dx, int dy)
{
    const bool selected = (m_dwState & VSTATE_SELECTED) != 0;
    // The avatar square is as tall as the row, indented 8 px per level, then inset by 4 px. For
    // example, level 1 with a row spanning 0 to 25 gives {8,0,33,25}, which becomes {12,4,29,21}.
    RECT a = {s.left + m_nLevel * 8, s.top, s.left + m_nLevel * 8 + (s.bottom - s.top), s.bottom};
    InflateRect(&a, -4, -4);
    RECT moved = a;
    OffsetRect(&moved, dx, dy);
    {
        // Clips the avatar to a rounded shape for fixed-image or selected rows. Otherwise the
        // shape is null. The clip lasts for this block.
        HRGN shape = nullptr;
        if (m_bFixedImage)
            shape = CreateRoundRectRgn(moved.left, moved.top, moved.right, moved.bottom, 2, 2);
        else if (selected)
            shape = CreateRoundRectRgn(moved.left, moved.top, moved.right, moved.bottom, 5, 5);
        ViewClip clip(hdc, shape);
        const int cx = moved.right - moved.left, cy = moved.bottom - moved.top;
        // With a grey presence the avatar is filled grey and drawn as a grayscale copy, and no
        // presence cell is drawn.
        if (PresenceIsGrey(m_dwState)) {
            ContactsFill(hdc, moved, kGreyFill);
            CxImage grey;
            if (m_pImage && m_pImage->GrayScale(&grey))
                ViewDrawPicture(&grey, hdc, moved.left, moved.top, cx, cy);
        } else {
            if (m_bHeadImage)
                ContactsFill(hdc, moved, kHeadFill);
            ViewDrawPicture(m_pImage, hdc, moved.left, moved.top, cx, cy);
            // The 9x9 presence cell sits at the avatar's bottom-right corner and shakes with the
            // avatar.
            const CxImage* strip = m_pOwner ? m_pOwner->GetStateImage() : nullptr;
            RECT cell = {a.right - 9, a.bottom - 9, a.right, a.bottom};
            OffsetRect(&cell, dx, dy);
            PresenceDrawCell(strip, m_dwState, hdc, cell, false);
        }
    }
    // The close box is drawn on a hovered row and again for a selected head-image row, each time
    // only when close images are loaded.
    if ((m_dwState & VSTATE_HOVER) && m_pCloseImages)
        DrawCloseBox(hdc, moved);
    if (selected && m_bHeadImage) {
        HPEN pen = CreatePen(PS_SOLID, 1, kFramePen);
        HGDIOBJ oldPen = SelectObject(hdc, pen);
        HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
        if (m_bFixedImage)
            RoundRect(hdc, moved.left - 1, moved.top - 1, moved.right, moved.bottom, 5, 5);
        else
            RoundRect(hdc, moved.left, moved.top, moved.right - 1, moved.bottom - 1, 5, 5);
        SelectObject(hdc, oldBrush);
        SelectObject(hdc, oldPen);
        DeleteObject(pen);
        if (m_pCloseImages)
            DrawCloseBox(hdc, moved);
    }

    const COLORREF oldColor = GetTextColor(hdc);
    // Text starts 10 px right of the avatar. In the example above that is 12 + 17 + 10 = 39. With
    // a badge, the text stops 25 px short of the row's right edge.
    RECT t = {a.left + (a.bottom - a.top) + 10, a.top, m_pBadgeImage ? s.right - 25 : s.right,
              a.bottom};
    if (m_pBadgeImage)
        m_badgeRect = RECT{s.right - 24, a.top, s.right - 8, a.top + 16};
    const int textWidth = TextWidth(hdc, m_szText);
    // Two-line layouts (a fixed image with a head image type, or selected with a head image) put
    // the name in the upper half. Other layouts shrink the rect to the text width, or to
    // m_nTextMaxWidth for a fixed image, so the note can follow it.
    if (m_szText[0]) {
        if (m_bFixedImage && m_nHeadImgType)
            t.bottom = (t.top + t.bottom) / 2;
        else if (m_bFixedImage)
            t.right = t.left + (m_nTextMaxWidth ? m_nTextMaxWidth : textWidth);
        else if (selected && m_bHeadImage)
            t.bottom = (t.top + t.bottom) / 2;
        else
            t.right = t.left + textWidth;
        if (m_dwState & NODESTATE_FLASHTEXT)
            ::SetTextColor(hdc, kFlashColors[static_cast<unsigned>(m_nTick) % 7]);
        DrawTextIn(hdc, m_szText, t, DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
        // The chat start time is drawn as HH:MM in the 30 px just left of the close box.
        if (m_chatStartTime > 0) {
            tm local = {};
            if (_localtime64_s(&local, &m_chatStartTime) == 0) {
                wchar_t clock[16];
                swprintf(clock, 16, L"%02d:%02d", local.tm_hour, local.tm_min);
                ::SetTextColor(hdc, kChatTimeColor);
                DrawTextIn(hdc, clock, RECT{m_closeBox.left - 30, s.top, m_closeBox.left, s.bottom},
                           DT_SINGLELINE | DT_VCENTER);
            }
        }
        ::SetTextColor(hdc, oldColor);
    }
    if (m_pBadgeImage)
        ViewDrawPicture(m_pBadgeImage, hdc, m_badgeRect.left, m_badgeRect.top,
                        m_badgeRect.right - m_badgeRect.left, m_badgeRect.bottom - m_badgeRect.top);
    // The recent-contact time sits at the right edge, either centred within the row or raised by
    // 20 px at the top.
    if (m_szRecentTime[0]) {
        ::SetTextColor(hdc, m_noteColor);
        const RECT where = m_bTimeMiddle ? RECT{s.right - 42, s.top + 5, s.right - 10, s.bottom - 5}
                                         : RECT{s.right - 40, s.top - 20, s.right - 10, s.bottom};
        DrawTextIn(hdc, m_szRecentTime, where, DT_SINGLELINE | DT_VCENTER);
        ::SetTextColor(hdc, oldColor);
    }
    // The note goes under the name in the two-line layouts and to the right of the name otherwise.
    // In the fixed-image case it starts 20 px past the measured name width.
    if (m_szNote[0]) {
        RECT n = t;
        if (m_bFixedImage && m_nHeadImgType) {
            n.top = t.bottom;
            n.bottom = s.bottom;
        } else if (m_bFixedImage) {
            n.top = t.bottom - 20;
            n.bottom = s.bottom;
            n.left = t.left + textWidth + 20;
            n.right = s.right;
        } else if (selected) {
            n.top = t.bottom;
            n.bottom = s.bottom;
        } else {
            n.left = t.right + 10;
            n.right = s.right;
        }
        ::SetTextColor(hdc, m_noteColor);
        DrawTextIn(hdc, m_szNote, n, DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
        ::SetTextColor(hdc, oldColor);
    }
    // The greet text occupies the row's right 40 px below a 20 px top margin. It is underlined
    // while the pointer is over it, using a copy of the node's font.
    if (m_bShowGreet && !PresenceIsGrey(m_dwState)) {
        m_greetRect = RECT{s.right - 45, s.top + 20, s.right - 5, s.bottom};
        ::SetTextColor(hdc, kGreetColor);
        if ((m_dwState & VSTATE_HOVER) && IsInGreet(CursorPoint())) {
            LOGFONTW lf = {};
            if (m_hFont)
                GetObjectW(m_hFont, sizeof lf, &lf);
            lf.lfUnderline = 1;
            HFONT underlined = CreateFontIndirectW(&lf);
            HGDIOBJ oldFont = SelectObject(hdc, underlined);
            DrawTextIn(hdc, L"打招呼", m_greetRect, DT_SINGLELINE | DT_VCENTER);
            SelectObject(hdc, oldFont);
            DeleteObject(underlined);
        } else {
            DrawTextIn(hdc, L"打招呼", m_greetRect, DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
        }
        ::SetTextColor(hdc, oldColor);
    }
}

// A pressed friend-custom group is shaded with one line per pixel row, darkening by one step per
// line. A 25 px row draws 22 lines, from grey 255 down to 234.
void CTTreeNode::DrawGroup(HDC hdc, const RECT& s)
{
    if (m_bFriendCustom && (m_dwState & VSTATE_PRESSED) && s.bottom - s.top - 2 >= 2) {
        int g = 255;
        for (int y = s.top + 2; y <= s.bottom - 2; ++y, --g) {
            HPEN pen = CreatePen(PS_SOLID, 1, RGB(g, g, g));
            HGDIOBJ old = SelectObject(hdc, pen);
            MoveToEx(hdc, s.left + 2, y, nullptr);
            LineTo(hdc, s.right - 2, y);
            SelectObject(hdc, old);
            DeleteObject(pen);
        }
    }
    // f is the glyph strip's height, which is also the width of each square in the strip. It is 0
    // without a valid image, in which case the title starts 10 px from the left.
    const int f = (m_pImage && m_pImage->IsValid()) ? static_cast<int>(m_pImage->GetHeight()) : 0;
    if (f > 0 && !(m_dwState & NODESTATE_NOGLYPH)) {
        CxImage glyph;
        const bool expanded = (m_dwState & NODESTATE_EXPANDED) != 0;
        if (m_pImage->Crop(expanded ? 0 : f, 0, expanded ? f : 2 * f, f, &glyph))
            ViewDrawNatural(&glyph, hdc, s.left + m_nLevel * 8, (s.bottom - f + s.top) / 2);
    }
    // A collapsed group with a shaking child skips its title on odd ticks, which makes the title
    // blink.
    if (!(m_dwState & NODESTATE_EXPANDED) && (m_dwState & NODESTATE_CHILDFLASH) &&
        (m_nTick + 1) % 2 == 0)
        return;
    RECT title = s;
    title.left = s.left + f + 10;
    // For a customised group, the title height is measured with DT_CALCRECT so that a pressed
    // title gets a fill just 5 px taller than its text. A message-manager group measures 7 px
    // further right.
    if (m_bCustomize) {
        RECT measured = title;
        if (m_bMsgMgrDlg)
            measured.left += 7;
        const int height =
            DrawTextW(hdc, m_szText, -1, &measured, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
        if (m_dwState & VSTATE_PRESSED) {
            measured.bottom = measured.top + height + 5;
            ContactsFill(hdc, measured, m_selectedColor);
        }
    }
    DrawTextIn(hdc, m_szText, title, DT_SINGLELINE | DT_VCENTER);
}

// ---------------------------------------------------------------------------------------------
// CTTreeCtrl

CTTreeCtrl::CTTreeCtrl()
    : m_root(this), m_nFlashTimer(0), m_pStateImage(nullptr), m_nCustomize(0), m_bBorderShow(false)
{
    // The root is a non-leaf that is always expanded, so its children are laid out and walked. It
    // takes no row itself because its level is 0.
    m_root.SetLeafNode(0);
    m_root.m_dwState = NODESTATE_EXPANDED;
    m_dwStyle &= ~static_cast<DWORD>(VSTYLE_BORDER);
}

// The timer is killed only while the host window still exists.
CTTreeCtrl::~CTTreeCtrl()
{
    delete m_pStateImage;
    m_pStateImage = nullptr;
    m_root.RemoveAllChildNode();
    if (m_nFlashTimer && ::IsWindow(m_hWnd))
        KillTimer(m_hWnd, m_nFlashTimer);
}

// Breadth-first walk whose visitor returns kStop to end the walk, kSkip to leave a node's children
// out, or kDescend to continue. Each kind decides how far the walk descends. With an area, only
// children whose bands of rows reach the area are queued.
template <class Visit>
void CTTreeCtrl::Walk(WalkKind kind, POINT point, Visit visit, const RECT* area)
{
    // Each entry carries where the band of rows of its subtree ends (see AppendInBand).
    std::deque<std::pair<CTTreeNode*, LONG>> queue{{&m_root, LONG_MAX}};
    while (!queue.empty()) {
        const auto [node, end] = queue.front();
        queue.pop_front();
        // Only the hit-testing kinds compare the node's rectangle with the point. Every other kind
        // passes false.
        const bool hit = kind == kWalkHiTest || kind == kWalkRelease || kind == kWalkPointer
                             ? node->PtInRect(point) != 0
                             : false;
        const WalkStep step = visit(node, hit);
        if (step == kStop)
            return;
        if (step == kSkip || node->m_nodes.empty())
            continue;
        const bool visible = (node->m_dwStyle & VSTYLE_VISIBLE) != 0;
        const bool expanded = (node->m_dwState & NODESTATE_EXPANDED) != 0;
        bool descend = false;
        switch (kind) {
        case kWalkDraw:
        case kWalkPointer:
            descend = visible && expanded;
            break;
        case kWalkHiTest:
        case kWalkRelease:
            // Hit testing stops at leaves and at the node that was hit, so a group's children are
            // tried only when the point lies outside the group's own row.
            descend = visible && !node->m_bLeaf && !hit && expanded;
            break;
        case kWalkVisible:
            descend = visible;
            break;
        case kWalkAll:
            descend = true;
            break;
        }
        if (!descend)
            continue;
        // Banding assumes the rectangles Resize assigned, which hold only for visible and expanded
        // descent. The callers that pass an area use the draw and hit-test kinds.
        if (area) {
            AppendInBand(queue, node, end, *area);
            continue;
        }
        for (CTTreeNode* child : node->m_nodes)
            queue.emplace_back(child, LONG_MAX);
    }
}

// Example: visible children start at 0, 25 and 50, and the area spans 30 to 31. The first band
// ends at 25, which is not past 30, so it is skipped. The second child, starting at 25, has a band
// ending at 50 and is queued. The third starts at 50, at or below the area's bottom, so the loop
// returns.
void CTTreeCtrl::AppendInBand(std::deque<std::pair<CTTreeNode*, LONG>>& queue, CTTreeNode* node,
                              LONG end, const RECT& area)
{
    // Layout puts the visible children one below the other, each followed by its own laid-out
    // subtree: a child's rows end where the next visible child begins (the last one's where the
    // parent's end). Hidden children neither draw nor hit, and are not descended.
    const std::vector<CTTreeNode*>& children = node->m_nodes;
    auto nextVisible = [&children](size_t from) {
        while (from < children.size() && !(children[from]->m_dwStyle & VSTYLE_VISIBLE))
            ++from;
        return from;
    };
    for (size_t i = nextVisible(0); i < children.size();) {
        const size_t next = nextVisible(i + 1);
        const LONG top = children[i]->m_rect.top;
        // Rows are stacked downwards, so once one starts at or below the area's bottom, every
        // later one does too.
        if (top >= area.bottom)
            return;
        const LONG bandEnd = next < children.size() ? children[next]->m_rect.top : end;
        if (bandEnd < top) {
            // Rows out of order (laid out before a change the host made without a relayout):
            // no band can be trusted, so the rest is walked whole.
            for (; i < children.size(); i = nextVisible(i + 1))
                queue.emplace_back(children[i], LONG_MAX);
            return;
        }
        // A band that ends at or above the area's top is wholly above it and is skipped.
        if (bandEnd > area.top)
            queue.emplace_back(children[i], bandEnd);
        i = next;
    }
}

// Shifts by the difference between the tree's own rectangle and its scrolled one, so the area can
// be compared with node rectangles.
RECT CTTreeCtrl::LayoutArea(const RECT& scrolled)
{
    // Node rectangles are in layout coordinates: the tree's scroll offset taken back out.
    RECT own;
    GetScrollViewRect(&own);
    RECT area = scrolled;
    OffsetRect(&area, m_rect.left - own.left, m_rect.top - own.top);
    return area;
}

CTTreeNode* CTTreeCtrl::CreateNode()
{
    auto* node = new (std::nothrow) CTTreeNode(this);
    if (node)
        node->Create(this, VSTYLE_DEFAULT, 0, 0, 0, 0, 0, 0);
    return node;
}

CTTreeNode* CTTreeCtrl::GetRootNode()
{
    return &m_root;
}

// Walks only the band holding a 1x1 area at the point. The root is excluded, and the first visible
// node hit in breadth-first order is returned; with no hit the result is null.
CTTreeNode* CTTreeCtrl::HiTest(POINT& point)
{
    CAutoLock lock(this);
    CTTreeNode* found = nullptr;
    const RECT area = LayoutArea(RECT{point.x, point.y, point.x + 1, point.y + 1});
    Walk(
        kWalkHiTest, point,
        [&](CTTreeNode* node, bool hit) {
            if ((node->m_dwStyle & VSTYLE_VISIBLE) && node != &m_root && hit) {
                found = node;
                return kStop;
            }
            return kDescend;
        },
        &area);
    return found;
}

// The timer id is this object's address, which OnTimer checks. Disabling the flash kills the
// timer, resets every node's tick to 0 and repaints, so shaken avatars return to place.
int CTTreeCtrl::EnableFlash(int enable)
{
    if (enable) {
        if (!m_nFlashTimer)
            m_nFlashTimer =
                SetTimer(m_hWnd, reinterpret_cast<UINT_PTR>(this), kFlashInterval, nullptr);
        return 0;
    }
    if (!m_nFlashTimer)
        return 0;
    KillTimer(m_hWnd, m_nFlashTimer);
    m_nFlashTimer = 0;
    {
        CAutoLock lock(this);
        Walk(kWalkAll, POINT{0, 0}, [](CTTreeNode* node, bool) {
            node->SetN(0);
            return kDescend;
        });
    }
    Repaint();
    return 0;
}

// Loads the new strip before taking the lock, then swaps it in. The lock keeps drawing from using
// the old strip after it is freed.
int CTTreeCtrl::SetStateImage(const wchar_t* path)
{
    auto* strip = new (std::nothrow) CxImage;
    if (!strip)
        return -1;
    ViewLoadPng(strip, path);
    CAutoLock lock(this);
    delete m_pStateImage;
    m_pStateImage = strip;
    return 0;
}

CxImage* CTTreeCtrl::GetStateImage()
{
    return m_pStateImage;
}

int CTTreeCtrl::SetCustomize(int customize)
{
    m_nCustomize = customize;
    return 0;
}

int CTTreeCtrl::SetBorderShow(bool show)
{
    m_bBorderShow = show;
    return 0;
}

int CTTreeCtrl::SetDickShow(int)
{
    return 0;
}

int CTTreeCtrl::SetVisible(int visible, int redraw)
{
    CTView::SetVisible(visible, redraw);
    Relayout();
    return 0;
}

int CTTreeCtrl::SetRect(int left, int top, int right, int bottom)
{
    CTView::SetRect(left, top, right, bottom);
    Relayout();
    return 0;
}

// Lays out once from the top minus the scroll position, so the heights GetVisibleNodeHeight sums
// are current before the scroll view relays out. It then lays out again 2 px narrower, and 10 px
// narrower still while a scrolling tree shows its vertical bar.
int CTTreeCtrl::Relayout()
{
    CAutoLock lock(this);
    RECT r = m_rect;
    OffsetRect(&r, 0, -BarPosition(m_pVScrollBar));
    m_root.Resize(&r);
    if (m_pVScrollBar) {
        CTScrollView::Relayout();
        r = m_rect;
        r.right -= 2;
        OffsetRect(&r, 0, -BarPosition(m_pVScrollBar));
        // Only a tree that scrolls lays its bars out and shows them.
        if ((m_dwStyle & VSTYLE_SCROLL) && m_pVScrollBar->IsVisible())
            r.right -= 10;
        m_root.Resize(&r);
    }
    Repaint();
    return 0;
}

// Sums the heights of the nodes a draw walk reaches, meaning visible nodes under expanded, visible
// groups. This becomes the height GetViewSize reports.
int CTTreeCtrl::GetVisibleNodeHeight()
{
    CAutoLock lock(this);
    int height = 0;
    Walk(kWalkDraw, POINT{0, 0}, [&](CTTreeNode* node, bool) {
        height += node->m_rect.bottom - node->m_rect.top;
        return kDescend;
    });
    return height;
}

int CTTreeCtrl::GetViewSize(SIZE& size)
{
    size.cx = 0;
    size.cy = GetVisibleNodeHeight();
    return 0;
}

// Nodes draw only when their scrolled rectangle meets the tree's rectangle, and only within the
// band walk of that area. The optional frame is drawn after the clip is gone.
int CTTreeCtrl::Draw(HDC hdc)
{
    if (!IsVisible())
        return 0;
    CAutoLock lock(this);
    RECT r;
    GetScrollViewRect(&r);
    if (m_dwStyle & VSTYLE_BACKCOLOR)
        DrawBackground(hdc, &r, m_bkColor);
    {
        ViewClip clip(hdc, CreateRectRgnIndirect(&r));
        const RECT area = LayoutArea(r);
        Walk(
            kWalkDraw, POINT{0, 0},
            [&](CTTreeNode* node, bool) {
                RECT s, common;
                node->GetScrollViewRect(&s);
                if (IntersectRect(&common, &s, &r))
                    node->Draw(hdc);
                return kDescend;
            },
            &area);
        if (m_dwStyle & VSTYLE_BORDER)
            DrawBorder(hdc);
        DrawScrollBar(hdc);
    }
    if (m_bBorderShow) {
        HBRUSH brush = CreateSolidBrush(kBorderColor);
        FrameRect(hdc, &r, brush);
        DeleteObject(brush);
    }
    return 0;
}

LRESULT CTTreeCtrl::HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // ContactsRouteFirst may answer the message itself, and then none of the handlers below runs.
    if (ContactsRouteFirst(this, host, message, wParam, lParam, &result))
        return result;
    switch (message) {
    case WM_TIMER:
        return OnTimer(host, message, wParam, lParam);
    case WM_MOUSEMOVE:
        return OnMouseMove(host, message, wParam, lParam);
    case WM_LBUTTONDOWN:
        return OnLButtonDown(host, message, wParam, lParam);
    case WM_LBUTTONUP:
        return OnLButtonUp(host, message, wParam, lParam);
    case WM_LBUTTONDBLCLK:
        return OnLButtonDBClick(host, message, wParam, lParam);
    case WM_RBUTTONUP:
        return OnRButtonUp(host, message, wParam, lParam);
    case WM_MOUSELEAVE:
        return OnMouseLeave(host, message, wParam, lParam);
    default:
        return 0;
    }
}

// Pressing an unselected row posts the tree's id to the host. On a selected row, only a press on
// its close box or greet text posts. Other rows are collected during the walk and reset
// afterwards, because the pressed row may come later in the walk. They are reset only when a row
// was pressed. Returns 1 for a press inside the tree.
LRESULT CTTreeCtrl::OnLButtonDown(HWND host, UINT, WPARAM, LPARAM lParam)
{
    POINT pt;
    if (!ContactsPointIn(this, lParam, &pt))
        return 0;
    const WPARAM command = MAKEWPARAM(m_wId, 0);
    bool pressed = false;
    std::vector<CTTreeNode*> others;
    {
        CAutoLock lock(this);
        Walk(kWalkPointer, pt, [&](CTTreeNode* node, bool hit) {
            if (!(node->m_dwStyle & VSTYLE_VISIBLE) || node->m_nLevel <= 0)
                return kDescend;
            if (!hit) {
                others.push_back(node);
            } else if (!(node->m_dwState & VSTATE_SELECTED)) {
                node->ModifyState(0, VSTATE_PRESSED, 1);
                pressed = true;
                PostMessageW(host, WM_COMMAND, command, 0);
            } else {
                if (InCloseBox(node->m_closeBox, pt))
                    PostMessageW(host, WM_COMMAND, command, 0);
                if (node->IsInGreet(pt))
                    PostMessageW(host, WM_COMMAND, command, 0);
            }
            return kDescend;
        });
    }
    if (pressed) {
        for (CTTreeNode* node : others)
            node->ModifyState(kRowStates, VSTATE_NORMAL, 1);
    }
    return 1;
}

// Releasing on a pressed leaf selects it and deselects every other visible leaf that was not hit.
// Releasing on a pressed group toggles it: collapsing clears selection through its whole subtree,
// and expanding sets NODESTATE_EXPANDED. With customise on, PRESSED is kept. Any change relays out
// the tree.
LRESULT CTTreeCtrl::OnLButtonUp(HWND, UINT, WPARAM, LPARAM lParam)
{
    POINT pt;
    if (!ContactsPointIn(this, lParam, &pt))
        return 0;
    CAutoLock lock(this);
    bool selection = false, changed = false;
    std::vector<CTTreeNode*> otherLeaves;
    Walk(kWalkRelease, pt, [&](CTTreeNode* node, bool hit) {
        if (!(node->m_dwStyle & VSTYLE_VISIBLE))
            return kDescend;
        const bool pressed = (node->m_dwState & VSTATE_PRESSED) != 0;
        if (node->m_bLeaf) {
            if (hit && pressed) {
                node->ModifyState(VSTATE_NORMAL | VSTATE_HOVER | VSTATE_PRESSED, VSTATE_SELECTED,
                                  1);
                selection = changed = true;
            } else if (!hit) {
                otherLeaves.push_back(node);
            }
            return kDescend;
        }
        if (hit && node->m_nLevel > 0 && pressed) {
            changed = true;
            if (node->m_dwState & NODESTATE_EXPANDED) {
                const DWORD remove =
                    m_nCustomize ? VSTATE_SELECTED : VSTATE_PRESSED | VSTATE_SELECTED;
                node->ModifyStateEx(remove, VSTATE_NORMAL);
                node->ModifyState(NODESTATE_EXPANDED, 0, 1);
            } else {
                const DWORD remove = m_nCustomize ? VSTATE_NORMAL | VSTATE_HOVER
                                                  : VSTATE_NORMAL | VSTATE_HOVER | VSTATE_PRESSED;
                node->ModifyState(remove, NODESTATE_EXPANDED, 1);
            }
        }
        return kDescend;
    });
    if (selection) {
        for (CTTreeNode* node : otherLeaves)
            node->ModifyState(kRowStates, VSTATE_NORMAL, 1);
    }
    if (changed)
        Relayout();
    return 0;
}

// Any double click inside the tree posts the tree's id with notification code 5.
LRESULT CTTreeCtrl::OnLButtonDBClick(HWND host, UINT, WPARAM, LPARAM lParam)
{
    POINT pt;
    if (!ContactsPointIn(this, lParam, &pt))
        return 0;
    PostMessageW(host, WM_COMMAND, MAKEWPARAM(m_wId, 5), 0);
    return 1;
}

// SendMessageW returns only after the host has handled the message, so the header can live on the
// stack.
LRESULT CTTreeCtrl::OnRButtonUp(HWND host, UINT, WPARAM, LPARAM lParam)
{
    POINT pt;
    if (!ContactsPointIn(this, lParam, &pt))
        return 0;
    NMHDR header = {nullptr, m_wId, static_cast<UINT>(NM_RCLICK)};
    SendMessageW(host, WM_NOTIFY, m_wId, reinterpret_cast<LPARAM>(&header));
    return 0;
}

// The hit row gains hover, and every other hovered row loses it. The tooltip is shown only while
// the pointer is on the hit row's badge.
LRESULT CTTreeCtrl::OnMouseMove(HWND, UINT, WPARAM, LPARAM lParam)
{
    POINT pt;
    if (!ContactsPointIn(this, lParam, &pt))
        return 0;
    CAutoLock lock(this);
    Walk(kWalkPointer, pt, [&](CTTreeNode* node, bool hit) {
        if (!(node->m_dwStyle & VSTYLE_VISIBLE) || node->m_nLevel <= 0)
            return kDescend;
        const bool onBadge = node->IsMouseOnPICompany(pt) != 0;
        if (hit) {
            node->ModifyState(0, VSTATE_HOVER, 1);
            if (onBadge) {
                node->SetFont(m_hFont);
                node->SetToolTip(kBadgeTip);
                node->ActivateToolTip(1, 0, 0);
            } else {
                node->ActivateToolTip(0, 0, 0);
            }
        } else if (node->m_dwState & VSTATE_HOVER) {
            node->ModifyState(VSTATE_HOVER, 0, 1);
            if (!onBadge)
                node->ActivateToolTip(0, 0, 0);
        }
        return kDescend;
    });
    return 1;
}

// Clears hover from the first hovered visible node found breadth-first, then stops.
LRESULT CTTreeCtrl::OnMouseLeave(HWND, UINT, WPARAM, LPARAM)
{
    CAutoLock lock(this);
    Walk(kWalkVisible, POINT{0, 0}, [](CTTreeNode* node, bool) {
        if ((node->m_dwStyle & VSTYLE_VISIBLE) && (node->m_dwState & VSTATE_HOVER)) {
            node->ModifyState(VSTATE_HOVER, 0, 1);
            return kStop;
        }
        return kDescend;
    });
    return 0;
}

// Ignores other timers. Ticks advance only for flashing rows whose parent is expanded, and text
// flashing ends once the tick passes 10. A flashing node without a parent has its subtree skipped.
// The tree repaints only when some tick advanced.
LRESULT CTTreeCtrl::OnTimer(HWND, UINT, WPARAM wParam, LPARAM)
{
    if (wParam != reinterpret_cast<UINT_PTR>(this))
        return 0;
    CAutoLock lock(this);
    bool grew = false;
    Walk(kWalkVisible, POINT{0, 0}, [&](CTTreeNode* node, bool) {
        if (!(node->m_dwStyle & VSTYLE_VISIBLE) || node->m_nLevel <= 0 || !node->IsFlashing())
            return kDescend;
        if (!node->m_pParentNode)
            return kSkip;
        if (node->m_pParentNode->m_dwState & NODESTATE_EXPANDED) {
            grew = true;
            if (node->IncN() > 10 && (node->m_dwState & NODESTATE_FLASHTEXT))
                node->m_dwState &= ~static_cast<DWORD>(NODESTATE_FLASHTEXT);
        }
        return kDescend;
    });
    if (grew)
        Repaint();
    return 1;
}
