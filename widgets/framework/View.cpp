/*
 * Implements the base windowless view: a rectangle drawn into its host window's DC. Children are
 * kept in a locked, z-ordered list. The view tracks the mouse for hover, press and click, and
 * holds its own tooltip popup. From Add on, children share the parent's host window and font, and
 * every invalidation goes through that host. A side table records how far drawing reaches past the
 * rectangle for the few views that need it; the paint, repaint and move paths all read it through
 * ViewDrawnArea.
 */
#include "View.h"

#include <algorithm>
#include <atomic>

#include "Container.h"
#include "SideTable.h"
#include "ViewPaint.h"

void ViewCopyText(wchar_t* dst, const wchar_t* src, size_t count)
{
    if (!dst || count == 0)
        return;
    // At most count - 1 characters are copied and the result is always terminated. A null source
    // gives an empty string, and copying hello with count 4 gives hel.
    size_t i = 0;
    if (src) {
        for (; i + 1 < count && src[i]; ++i)
            dst[i] = src[i];
    }
    dst[i] = L'\0';
}

namespace {
// A container must not keep its hover or focus view once that child is deleted; called just
// before the child goes.
void ForgetDeletedChild(CTView* parent, CTView* child)
{
    if (auto* container = dynamic_cast<CTContainer*>(parent))
        container->ForgetView(child);
}

// How far a view's drawing may reach past its rectangle; a moved view invalidates that much too.
const int kOverdraw = 5;

// Where a view draws besides its rectangle: a fixed margin past its edges, and pieces it places
// elsewhere in the host window. Few views have either, so the table is asked only while it
// holds entries.
struct DrawnArea {
    RECT margin;
    RECT pieces;
};
CSideTable<DrawnArea>& DrawnAreas()
{
    // The table is allocated once and never freed, so views destroyed late in shutdown can still
    // reach it.
    static auto* table = new CSideTable<DrawnArea>;
    return *table;
}
// Counts table entries; at zero, the lookups in ViewDrawnArea and the destructor are skipped.
std::atomic<int> g_drawnAreas{0};

DrawnArea& DrawnAreaOf(CTView* view)
{
    DrawnArea* found = DrawnAreas().Find(view);
    // A first request creates the entry and counts it; later requests reuse it.
    if (!found) {
        found = &DrawnAreas().Get(view);
        ++g_drawnAreas;
    }
    return *found;
}

// A paint that covers only part of the window leaves out the children it cannot touch. Only
// views that keep their drawing to their drawn area can be left out: leaves, and containers,
// which clip their children to their area. A plain view that holds children may have them
// anywhere.
bool OutsidePaint(CTView* child, HDC hdc, const RECT& clip)
{
    // A plain view with children is always painted, since its children may lie outside it.
    if (child->GetChildItemCount() > 0 && !(child->GetType() & VIEW_TYPE_CONTAINER))
        return false;
    RECT area, meet;
    ViewDrawnArea(child, &area);
    InflateRect(&area, kOverdraw, kOverdraw);
    // The area is widened by the 5 px overdraw before it is tested against both the clip box and
    // the DC's clip region.
    return !IntersectRect(&meet, &area, &clip) || !RectVisible(hdc, &area);
}
} // namespace

CTView::CTView()
    : m_hWnd(nullptr), m_hFont(nullptr), m_rect{0, 0, 0, 0}, m_dwState(VSTATE_DEFAULT),
      m_dwStyle(VSTYLE_DEFAULT), m_dwExtra(0), m_wId(0), m_bkColor(0xFFFFFF), m_nOpacity(255),
      m_borderColor(0xFFFFFF), m_nRadius(0), m_szToolTip{}, m_bEnableToolTip(1), m_nZOrder(100),
      m_nScrollX(0), m_nScrollY(0), m_lParam(0), m_nTabIndex(0), m_nType(VIEW_TYPE_PLAIN),
      m_pContainer(nullptr)
{
}

CTView::~CTView()
{
    // Only a view that set a margin or pieces holds an entry; removing it keeps the count in step.
    if (g_drawnAreas > 0 && DrawnAreas().Find(this)) {
        DrawnAreas().Remove(this);
        --g_drawnAreas;
    }
}

void ViewSetDrawMargin(CTView* view, const RECT& margin)
{
    DrawnAreaOf(view).margin = margin;
}

void ViewSetDrawPieces(CTView* view, const RECT& pieces)
{
    RECT& kept = DrawnAreaOf(view).pieces;
    // An unchanged rectangle returns before invalidating anything.
    if (EqualRect(&kept, &pieces))
        return;
    // Both the old and the new piece areas are repainted, so the pieces disappear from where they
    // were.
    HWND host = view->GetHWnd();
    if (::IsWindow(host)) {
        ::InvalidateRect(host, &kept, FALSE);
        ::InvalidateRect(host, &pieces, FALSE);
    }
    kept = pieces;
}

void ViewDrawnArea(CTView* view, RECT* area)
{
    view->GetScrollViewRect(area);
    if (g_drawnAreas == 0)
        return;
    if (const DrawnArea* drawn = DrawnAreas().Find(view)) {
        // The margin widens each side: a rectangle 10,10,60,40 with margin {0,0,1,1} becomes
        // 10,10,61,41.
        area->left -= drawn->margin.left;
        area->top -= drawn->margin.top;
        area->right += drawn->margin.right;
        area->bottom += drawn->margin.bottom;
        if (!IsRectEmpty(&drawn->pieces))
            UnionRect(area, area, &drawn->pieces);
    }
}

LRESULT CTView::HandleMsg(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

int CTView::Draw(HDC hdc)
{
    CAutoLock lock(&m_childLock);
    RECT clip;
    // If the clip box cannot be read, every child is drawn. Children are drawn in list order,
    // which SortZOrder keeps ascending, so the highest z-order paints last, on top.
    const int region = GetClipBox(hdc, &clip);
    for (CTView* child : m_children) {
        if (region != ERROR && OutsidePaint(child, hdc, clip))
            continue;
        child->Draw(hdc);
    }
    return 0;
}

int CTView::SetRect(const RECT* rect)
{
    if (!rect)
        return 0;
    // Lists move thousands of windowless rows at a scroll step: those need no invalidation.
    if (!m_hWnd || !::IsWindow(m_hWnd)) {
        m_rect = *rect;
        return 0;
    }
    // Both the old and the new place are repainted, 5 px wider on each side: moving 0,0,20,10 to
    // 30,0,50,10 invalidates -5,-5,55,15.
    RECT old, now, area;
    GetScrollViewRect(&old);
    m_rect = *rect;
    GetScrollViewRect(&now);
    UnionRect(&area, &old, &now);
    InflateRect(&area, kOverdraw, kOverdraw);
    ::InvalidateRect(m_hWnd, &area, FALSE);
    return 0;
}

int CTView::SetRect(int left, int top, int right, int bottom)
{
    // A reversed rectangle collapses to zero size instead of going negative: right 5 with left 10
    // becomes 10.
    RECT rect = {left, top, std::max(left, right), std::max(top, bottom)};
    return CTView::SetRect(&rect);
}

int CTView::SetFont(HFONT font)
{
    m_hFont = font;
    return 0;
}

int CTView::SetVisible(int visible, int redraw)
{
    if (visible)
        m_dwStyle |= VSTYLE_VISIBLE;
    else
        m_dwStyle &= ~static_cast<DWORD>(VSTYLE_VISIBLE);
    if (redraw)
        Repaint();
    return 0;
}

int CTView::ModifyState(DWORD remove, DWORD add, int redraw)
{
    m_dwState = (m_dwState & ~remove) | add;
    if (redraw)
        Repaint();
    return 0;
}

int CTView::SetState(DWORD state, int redraw)
{
    m_dwState = state;
    if (redraw)
        Repaint();
    return 0;
}

int CTView::ModifyStyle(DWORD remove, DWORD add)
{
    m_dwStyle = (m_dwStyle & ~remove) | add;
    return 0;
}

int CTView::Enable(int enable, int redraw)
{
    if (enable)
        m_dwStyle |= VSTYLE_ENABLED;
    else
        m_dwStyle &= ~static_cast<DWORD>(VSTYLE_ENABLED);
    if (redraw)
        Repaint();
    return 0;
}

int CTView::Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy, WORD id)
{
    if (parent) {
        // The view joins the parent's host window and child list before its style and rectangle
        // are set. The style passed here replaces any earlier one, and SetRect's invalidation
        // reaches that host.
        m_hWnd = parent->m_hWnd;
        parent->Add(this);
    }
    m_dwStyle = style;
    m_dwExtra = extra;
    SetRect(x, y, x + cx, y + cy);
    m_wId = id;
    // Every new view starts at z-order 100 and the container re-sorts; the stable sort keeps it
    // after earlier views of the same z-order.
    m_nZOrder = 100;
    if (m_pContainer)
        m_pContainer->SortZOrder();
    return 0;
}

int CTView::ActivateToolTip(int on, int balloon, int seconds)
{
    // Only a view given a non-empty text through SetToolTip has this style bit.
    if (!(m_dwStyle & VSTYLE_TOOLTIP))
        return 0;
    if (on) {
        if (balloon)
            m_toolTip.SetCustomToolTip(balloon, seconds);
        // The popup is made once and reused. Its font is the view's font at that moment; later
        // SetFont calls on the view do not reach it.
        if (!m_toolTip.IsWindow()) {
            m_toolTip.CreateEx(WS_EX_TOOLWINDOW, L"TOOLTIP", nullptr, WS_POPUP, 0, 0, 0, 0, nullptr,
                               nullptr, 0);
            m_toolTip.SetFont(m_hFont);
        }
        m_toolTip.SetToolTipText(m_szToolTip);
        m_toolTip.Activate(1);
    } else {
        m_toolTip.DestroyWindow();
    }
    return 0;
}

int CTView::Relayout()
{
    return 0;
}

CTScrollBar* CTView::GetScrollBar(int)
{
    return nullptr;
}

int CTView::GetScrollViewRect(RECT* rect)
{
    if (!rect)
        return 0;
    *rect = m_rect;
    // Scroll offsets move the view the other way: top 300 with a vertical scroll of 200 gives top
    // 100.
    OffsetRect(rect, -m_nScrollX, -m_nScrollY);
    return 0;
}

int CTView::DrawBackground(HDC hdc, RECT* rect, HBRUSH brush)
{
    if (!hdc || !rect)
        return 0;
    int width = rect->right - rect->left;
    int height = rect->bottom - rect->top;
    // Empty or reversed rectangles draw nothing.
    if (width <= 0 || height <= 0)
        return 0;
    ViewBuffer buffer(hdc, width, height);
    HDC memory = buffer.dc();
    if (!memory)
        return 0;
    RECT area = {0, 0, width, height};
    // White goes under the brush, so any pixels the brush leaves are white. The result is blended
    // with the opacity clamped to 0..255, where 255 is fully opaque.
    FillRect(memory, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FillRect(memory, &area, brush);
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(std::clamp(m_nOpacity, 0, 255)), 0};
    AlphaBlend(hdc, rect->left, rect->top, width, height, memory, 0, 0, width, height, blend);
    return 0;
}

int CTView::DrawBackground(HDC hdc, RECT* rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    DrawBackground(hdc, rect, brush);
    DeleteObject(brush);
    return 0;
}

int CTView::ScrollView(int x, int y)
{
    // Every descendant gets the same offsets, since each child repeats this for its own children.
    for (int i = 0; i < GetChildItemCount(); ++i) {
        if (CTView* child = GetView(i))
            child->ScrollView(x, y);
    }
    m_nScrollX = x;
    m_nScrollY = y;
    return 0;
}

int CTView::GetViewSize(SIZE& size)
{
    size.cx = 0;
    size.cy = 0;
    return 0;
}

int CTView::Repaint()
{
    if (::IsWindow(m_hWnd)) {
        RECT rect;
        // The invalidated area includes the drawn margin and pieces, not just the rectangle.
        ViewDrawnArea(this, &rect);
        ::InvalidateRect(m_hWnd, &rect, FALSE);
    }
    return 0;
}

int CTView::GetClientRect(RECT* rect)
{
    if (rect)
        *rect = m_rect;
    return 0;
}

int CTView::SetFocusView(CTView* view)
{
    if (view == this)
        return 0;
    if (m_dwState & VSTATE_FOCUS)
        m_dwState &= ~static_cast<DWORD>(VSTATE_FOCUS);
    if (view && !(view->m_dwState & VSTATE_FOCUS))
        view->m_dwState |= VSTATE_FOCUS;
    return 0;
}

int CTView::MoveNextTabCtrl(std::vector<CTView*>&)
{
    return 0;
}

int CTView::DoWithMenuEvent(int)
{
    return 0;
}

int CTView::Add(CTView* child)
{
    CAutoLock lock(&m_childLock);
    // Null and duplicate children are ignored. The tab index is the 1-based place in the list, so
    // the third child gets 3.
    if (!child || std::find(m_children.begin(), m_children.end(), child) != m_children.end())
        return 0;
    child->m_pContainer = this;
    child->m_hWnd = m_hWnd;
    child->SetFont(m_hFont);
    m_children.push_back(child);
    child->m_nTabIndex = static_cast<int>(m_children.size());
    Relayout();
    return 0;
}

int CTView::SortZOrder()
{
    CAutoLock lock(&m_childLock);
    // Stable: views with equal z-order keep the order in which they were added.
    std::stable_sort(m_children.begin(), m_children.end(),
                     [](const CTView* a, const CTView* b) { return a->m_nZOrder < b->m_nZOrder; });
    return 0;
}

int CTView::SetZOrder(int zorder)
{
    m_nZOrder = zorder;
    if (m_pContainer)
        m_pContainer->SortZOrder();
    return 0;
}

int CTView::GetZOrder()
{
    return m_nZOrder;
}

int CTView::GetChildItemCount()
{
    CAutoLock lock(&m_childLock);
    return static_cast<int>(m_children.size());
}

int CTView::GetViewCount()
{
    return GetChildItemCount();
}

CTView* CTView::GetView(int index)
{
    CAutoLock lock(&m_childLock);
    // Out-of-range indexes give null.
    if (index < 0 || index >= static_cast<int>(m_children.size()))
        return nullptr;
    return m_children[static_cast<size_t>(index)];
}

CTView* CTView::GetChildItemByIndex(WORD index)
{
    return GetView(index);
}

CTView* CTView::GetChildItemById(UINT id)
{
    CAutoLock lock(&m_childLock);
    for (CTView* child : m_children) {
        if (static_cast<UINT>(child->m_wId) == id)
            return child;
    }
    return nullptr;
}

CTView* CTView::GetActivatedView()
{
    CAutoLock lock(&m_childLock);
    for (CTView* child : m_children) {
        if (child->m_dwState & VSTATE_FOCUS)
            return child;
    }
    return nullptr;
}

int CTView::RemoveAllChildItem()
{
    {
        CAutoLock lock(&m_childLock);
        std::vector<CTView*> children;
        // The list is emptied before any child is deleted, so it never holds a pointer to a
        // deleted view. Each child's container first drops it as hover or focus view.
        children.swap(m_children);
        for (CTView* child : children) {
            ForgetDeletedChild(this, child);
            delete child;
        }
    }
    Repaint();
    return 0;
}

int CTView::RemoveChildItemByIndex(WORD index)
{
    {
        CAutoLock lock(&m_childLock);
        // An index equal to the count removes nothing and still succeeds; larger ones return -1.
        if (index > m_children.size())
            return -1;
        if (index < m_children.size()) {
            CTView* child = m_children[index];
            m_children.erase(m_children.begin() + index);
            ForgetDeletedChild(this, child);
            delete child;
        }
    }
    Relayout();
    return 0;
}

int CTView::RemoveChildItemById(UINT id)
{
    {
        CAutoLock lock(&m_childLock);
        auto it = std::find_if(m_children.begin(), m_children.end(),
                               [id](const CTView* c) { return static_cast<UINT>(c->m_wId) == id; });
        if (it != m_children.end()) {
            CTView* child = *it;
            m_children.erase(it);
            ForgetDeletedChild(this, child);
            delete child;
        }
    }
    Relayout();
    return 0;
}

int CTView::PtInRect(POINT& point)
{
    RECT area;
    GetScrollViewRect(&area);
    // The hit area is cut down by every ancestor's rectangle, so a point in a scrolled-out part of
    // a child does not hit it.
    for (CTView* ancestor = m_pContainer; ancestor; ancestor = ancestor->m_pContainer) {
        RECT outer;
        ancestor->GetScrollViewRect(&outer);
        IntersectRect(&area, &area, &outer);
    }
    return ::PtInRect(&area, point) ? 1 : 0;
}

int CTView::IsVisible()
{
    // A view is visible only if every container above it is.
    if (m_pContainer && !m_pContainer->IsVisible())
        return 0;
    return (m_dwStyle & VSTYLE_VISIBLE) ? 1 : 0;
}

int CTView::IsEnable()
{
    return (m_dwStyle & VSTYLE_ENABLED) ? 1 : 0;
}

int CTView::SetToolTip(const wchar_t* text)
{
    if (text && text[0]) {
        ModifyStyle(0, VSTYLE_TOOLTIP);
        ViewCopyText(m_szToolTip, text, 256);
    } else {
        ModifyStyle(VSTYLE_TOOLTIP, 0);
        m_szToolTip[0] = L'\0';
    }
    return 0;
}

const wchar_t* CTView::GetToolTipText()
{
    return m_szToolTip;
}

LRESULT CTView::TrackClick(HWND host, UINT message, LPARAM lParam)
{
    if (!IsVisible())
        return 0;
    // Hit testing comes before the enabled check, so a disabled but visible view still answers
    // WM_NCHITTEST.
    if (message == WM_NCHITTEST)
        return ViewHitTestScreen(this, host, lParam);
    if (!(m_dwStyle & VSTYLE_ENABLED))
        return 0;
    POINT point = ViewPointFromLParam(lParam);
    switch (message) {
    case WM_MOUSEMOVE:
        // Leaving the view's area drops only the hover state.
        if (!PtInRect(point)) {
            if (m_dwState & VSTATE_HOVER)
                ModifyState(VSTATE_HOVER, 0, 1);
            return 0;
        }
        // Every move inside re-arms the tooltip, which pushes its show delay back until the mouse
        // rests.
        if (m_bEnableToolTip)
            ActivateToolTip(1, 0, 0);
        if (!(m_dwState & (VSTATE_HOVER | VSTATE_PRESSED)))
            ModifyState(0, VSTATE_HOVER, 1);
        return 1;
    case WM_LBUTTONDOWN:
        if (!PtInRect(point))
            return 0;
        // Pressing closes the tooltip and turns it off for this view.
        EnableToolTip(0);
        ModifyState(0, VSTATE_PRESSED, 1);
        return 1;
    case WM_LBUTTONUP:
        if (!(m_dwState & VSTATE_PRESSED) || !PtInRect(point))
            return 0;
        // A release inside a pressed view replaces the whole state with VSTATE_DEFAULT. It then
        // posts the click to the host as WM_COMMAND with the view's id and VN_CLICKED.
        SetState(VSTATE_DEFAULT, 1);
        PostMessageW(host, WM_COMMAND, MAKEWPARAM(m_wId, VN_CLICKED), 0);
        return 1;
    case WM_MOUSELEAVE:
        if (m_dwState & (VSTATE_HOVER | VSTATE_PRESSED)) {
            m_bEnableToolTip = 1;
            ActivateToolTip(0, 0, 0);
            ModifyState(VSTATE_HOVER | VSTATE_PRESSED, 0, 1);
        }
        return 0;
    default:
        return 0;
    }
}

int CTView::EnableToolTip(int enable)
{
    m_bEnableToolTip = enable;
    // Disabling also closes any open popup; enabling only allows the next ActivateToolTip.
    if (!enable)
        m_toolTip.DestroyWindow();
    return 0;
}

int CTView::IsEnableToolTip()
{
    return m_bEnableToolTip;
}

int CTView::SetBackgroundColor(COLORREF color)
{
    ModifyStyle(0, VSTYLE_BACKCOLOR);
    m_bkColor = color;
    return 0;
}

int CTView::SetBorderColor(COLORREF color)
{
    ModifyStyle(0, VSTYLE_BORDER);
    m_borderColor = color;
    return 0;
}

int CTView::DrawBorder(HDC hdc)
{
    RECT r;
    GetScrollViewRect(&r);
    HPEN pen = CreatePen(PS_SOLID, 1, m_borderColor);
    HGDIOBJ old = SelectObject(hdc, pen);
    // The outline runs on the rectangle's last column and row, r - 1 and b - 1, so it stays inside
    // the rectangle.
    MoveToEx(hdc, r.left, r.top, nullptr);
    LineTo(hdc, r.right - 1, r.top);
    LineTo(hdc, r.right - 1, r.bottom - 1);
    LineTo(hdc, r.left, r.bottom - 1);
    LineTo(hdc, r.left, r.top);
    SelectObject(hdc, old);
    DeleteObject(pen);
    return 0;
}

int CTView::SetRadius(int radius)
{
    m_nRadius = radius;
    return 0;
}

int CTView::SetOpacity(int opacity)
{
    m_nOpacity = opacity;
    return 0;
}

int CTView::GetOpacity()
{
    return m_nOpacity;
}

COLORREF CTView::GetBackgroundColor()
{
    return m_bkColor;
}

// This is a pointer into the view itself: writing through it moves the view without the
// invalidation SetRect does.
RECT* CTView::GetRect()
{
    return &m_rect;
}

int CTView::GetWidth()
{
    return m_rect.right - m_rect.left;
}

int CTView::GetHeight()
{
    return m_rect.bottom - m_rect.top;
}

DWORD CTView::GetStyle()
{
    return m_dwStyle;
}

int CTView::SetStyle(DWORD style)
{
    m_dwStyle = style;
    return 0;
}

DWORD CTView::GetState()
{
    return m_dwState;
}

UINT CTView::GetId()
{
    return m_wId;
}

int CTView::SetId(WORD id)
{
    m_wId = id;
    return 0;
}

HFONT CTView::GetFont()
{
    return m_hFont;
}

HWND CTView::GetHWnd()
{
    return m_hWnd;
}

int CTView::SetHwnd(HWND host)
{
    m_hWnd = host;
    return 0;
}

CTView* CTView::GetContainer()
{
    return m_pContainer;
}

int CTView::SetContainer(CTView* container)
{
    m_pContainer = container;
    return 0;
}

LPARAM CTView::GetParam()
{
    return m_lParam;
}

int CTView::SetParam(LPARAM param)
{
    m_lParam = param;
    return 0;
}

int CTView::GetTabIndex()
{
    return m_nTabIndex;
}

int CTView::SetTabIndex(int index)
{
    m_nTabIndex = index;
    return 0;
}

int CTView::GetType()
{
    return m_nType;
}

int CTView::SetType(int type)
{
    m_nType = type;
    return 0;
}
