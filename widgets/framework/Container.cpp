/*
 * Routes the host window's messages through a tree of child views and draws them clipped to the
 * scroll area. HandleMsg gives the container's own scroll bars the first chance when VSTYLE_SCROLL
 * is set, and shifts every child when they take a message. It then handles hit tests, non-client
 * clicks, Tab, captured drags, the wheel and mouse leave, and finally Walk asks the children from
 * the top of the z-order down. m_pHoverView and m_pFocusView are shared by these paths: Walk and
 * SetFocusView set them, and ForgetView clears them. Tab builds a flat, sorted list of stops and
 * posts a synthetic click to the next one.
 */
#include "Container.h"

#include <algorithm>

namespace {
// The short casts keep negative coordinates negative, which happens left of or above the primary
// monitor.
POINT PointOf(LPARAM lParam)
{
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// A missing bar counts as position 0, so offsets can be summed without separate null checks.
int BarPos(CTScrollBar* bar)
{
    return bar ? bar->GetScrollPos() : 0;
}
} // namespace

CTContainer::CTContainer() : m_pHoverView(nullptr), m_pFocusView(nullptr), m_bPopMenu(0)
{
    m_dwStyle = 0xC0000000;
    // COLORREF is 0x00BBGGRR, so this is pure red.
    m_borderColor = 0x0000FF;
    m_nType = VIEW_TYPE_CONTAINER;
}

CTContainer::~CTContainer() = default;

void CTContainer::ForgetView(CTView* view)
{
    if (m_pHoverView == view)
        m_pHoverView = nullptr;
    if (m_pFocusView == view)
        m_pFocusView = nullptr;
}

int CTContainer::SetPopMenu(int popMenu)
{
    m_bPopMenu = popMenu;
    return 0;
}

// The last child is the topmost, so it is asked first. The first nonzero answer ends the walk; a
// child answering 0 gets neither hover nor focus.
LRESULT CTContainer::Walk(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    const int count = GetChildItemCount();
    for (int i = count - 1; i >= 0; --i) {
        CTView* child = GetView(i);
        if (!child)
            continue;
        LRESULT result = child->HandleMsg(host, message, wParam, lParam);
        if (!result)
            continue;
        // Hover moves only when another child claims the move, so a move over empty space leaves
        // the old hover view set.
        if (message == WM_MOUSEMOVE && child != m_pHoverView) {
            if (m_pHoverView)
                m_pHoverView->ModifyState(VSTATE_HOVER, 0, 1);
            m_pHoverView = child;
            child->ModifyState(0, VSTATE_HOVER, 1);
        } else if (message == WM_LBUTTONDOWN) {
            SetFocusView(child);
        }
        return result;
    }
    return 0;
}

LRESULT CTContainer::HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    // When a bar consumes the message, the children are moved and repainted, and nothing below
    // runs.
    if (m_dwStyle & VSTYLE_SCROLL) {
        LRESULT result = CTScrollView::HandleMsg(host, message, wParam, lParam);
        if (result) {
            if (message == WM_NCHITTEST)
                return result;
            if (message == WM_LBUTTONDOWN)
                SetFocusView(nullptr);
            // Children get the base offset plus the bar positions. For example, m_nScrollX 0 with
            // the horizontal bar at 40 scrolls them by x = 40.
            const int x = m_nScrollX + BarPos(m_pHScrollBar);
            const int y = m_nScrollY + BarPos(m_pVScrollBar);
            for (int i = 0; i < GetChildItemCount(); ++i) {
                if (CTView* child = GetView(i))
                    child->ScrollView(x, y);
            }
            Repaint();
            return result;
        }
    }
    switch (message) {
    case WM_NCHITTEST: {
        POINT pt = PointOf(lParam);
        ScreenToClient(host, &pt);
        // Children are asked only when the point lies inside this view, topmost first.
        if (PtInRect(pt)) {
            for (int i = GetChildItemCount() - 1; i >= 0; --i) {
                CTView* child = GetView(i);
                if (!child)
                    continue;
                if (LRESULT result = child->HandleMsg(host, message, wParam, lParam))
                    return result;
            }
        }
        // Empty parts of a window drag it.
        if (!m_pContainer)
            return HTCAPTION;
        break;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        // The focused view sees the click first so it can react to losing focus. Focus is then
        // dropped here and in every nested container, and keyboard focus returns to the host.
        if (m_pFocusView)
            m_pFocusView->HandleMsg(host, message, wParam, lParam);
        SetFocusView(nullptr);
        for (int i = GetChildItemCount() - 1; i >= 0; --i) {
            CTView* child = GetView(i);
            if (child && child->GetType() == VIEW_TYPE_CONTAINER)
                child->HandleMsg(host, message, wParam, lParam);
        }
        ::SetFocus(host);
        return 0;
    case WM_KEYDOWN:
    case WM_VIEW_TABNEXT:
        // Only a root moves focus on Tab. A non-root breaks out to Walk, so its children still
        // receive the key.
        if ((m_nType & VIEW_TYPE_ROOT) && (message == WM_VIEW_TABNEXT || wParam == VK_TAB)) {
            MoveToNextTabStop();
            return 1;
        }
        break;
    case WM_MOUSEMOVE:
        // While a popup menu is up, moves are swallowed, so hover cannot change under the menu.
        if (m_bPopMenu)
            return 1;
        // A focused child holding VSTATE_CAPTURE gets every move, even outside its rectangle, for
        // as long as it drags.
        if (m_pFocusView && (m_pFocusView->GetState() & VSTATE_CAPTURE)) {
            m_pFocusView->HandleMsg(host, message, wParam, lParam);
            return 1;
        }
        break;
    case WM_MOUSEWHEEL:
        if (m_pFocusView) {
            if (LRESULT result = m_pFocusView->HandleMsg(host, message, wParam, lParam))
                return result;
        }
        break;
    case WM_MOUSELEAVE:
        // Without a hover view, the leave is consumed. Otherwise the hover view answers first and
        // then the walk runs.
        if (!m_pHoverView)
            return 1;
        if (LRESULT result = m_pHoverView->HandleMsg(host, message, wParam, lParam))
            return result;
        break;
    default:
        break;
    }
    return Walk(host, message, wParam, lParam);
}

// Flattens the tree depth-first in child order. Containers are recursed into but never added
// themselves.
int CTContainer::MoveNextTabCtrl(std::vector<CTView*>& stops)
{
    for (int i = 0; i < GetChildItemCount(); ++i) {
        CTView* child = GetView(i);
        if (!child)
            continue;
        if (child->GetType() & VIEW_TYPE_CONTAINER)
            child->MoveNextTabCtrl(stops);
        else
            stops.push_back(child);
    }
    return 1;
}

void CTContainer::MoveToNextTabStop()
{
    std::vector<CTView*> stops;
    MoveNextTabCtrl(stops);
    // Stable: stops with equal tab indexes keep their tree order.
    std::stable_sort(stops.begin(), stops.end(),
                     [](CTView* a, CTView* b) { return a->GetTabIndex() < b->GetTabIndex(); });
    // Example: stops A(0), B(1), C(1) with B focused gives C; with C focused the loop cannot reach
    // past the last stop, so it wraps to A.
    if (stops.empty())
        return;
    CTView* target = stops.front();
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
        if (stops[i]->GetState() & VSTATE_FOCUS)
            target = stops[i + 1];
    }
    const RECT* r = target->GetRect();
    // The centre of the target, as a click point. MAKELPARAM keeps only 16 bits of each
    // coordinate.
    const LPARAM at = MAKELPARAM((r->left + r->right) / 2, (r->top + r->bottom) / 2);
    // Posted rather than handled directly, so the click runs through the normal Walk path, which
    // sets focus after the current message returns.
    PostMessageW(m_hWnd, WM_LBUTTONDOWN, 0, at);
    PostMessageW(m_hWnd, WM_LBUTTONUP, 0, at);
}

int CTContainer::SetFocusView(CTView* view)
{
    if (view == m_pFocusView)
        return 0;
    if (m_pFocusView) {
        CTView* old = m_pFocusView;
        old->ModifyState(VSTATE_FOCUS, 0, 1);
        // Only one level of children loses VSTATE_FOCUS here; deeper descendants keep theirs.
        if ((old->GetType() & VIEW_TYPE_CONTAINER) && old->GetChildItemCount() > 0) {
            for (int i = 0; i < old->GetChildItemCount(); ++i) {
                if (CTView* child = old->GetView(i))
                    child->ModifyState(VSTATE_FOCUS, 0, 1);
            }
        }
        old->Repaint();
        m_pFocusView = nullptr;
    }
    if (view) {
        m_pFocusView = view;
        // Set with redraw 0 because the explicit Repaint follows.
        view->ModifyState(0, VSTATE_FOCUS, 0);
        view->Repaint();
    }
    return 0;
}

int CTContainer::SetRect(int left, int top, int right, int bottom)
{
    if (m_dwStyle & VSTYLE_SCROLL) {
        // The scroll style reserves 3 pixels on each side and 30 more at the top. For example,
        // (0,0,200,100) becomes (3,33,197,97).
        left += 3;
        top += 3 + 30;
        right -= 3;
        bottom -= 3;
    }
    CTView::SetRect(left, top, right, bottom);
    Relayout();
    return 0;
}

int CTContainer::ModifyStyle(DWORD remove, DWORD add)
{
    CTView::ModifyStyle(remove, add);
    // Applies the scroll inset again to the current rectangle.
    SetRect(m_rect.left, m_rect.top, m_rect.right, m_rect.bottom);
    return 0;
}

int CTContainer::Relayout()
{
    CTScrollView::Relayout();
    // The parent is laid out again as well, since this view's size feeds the parent's own layout.
    if (m_pContainer)
        m_pContainer->Relayout();
    return 0;
}

int CTContainer::GetViewSize(SIZE& size)
{
    int width = 1, height = 1;
    {
        // The lock is held while m_children is read.
        CAutoLock lock(&m_childLock);
        for (CTView* child : m_children) {
            const RECT* r = child->GetRect();
            // The extent reaches the farthest child edge, measured from this view's origin plus
            // one, and is never below 1x1. For example, left 10 and a child right of 110 give
            // width 101.
            width = std::max(width, 1 + static_cast<int>(r->right - m_rect.left));
            height = std::max(height, 1 + static_cast<int>(r->bottom - m_rect.top));
        }
    }
    size.cx = width;
    size.cy = height;
    return 0;
}

int CTContainer::ScrollView(int x, int y)
{
    int horizontal = 0, vertical = 0;
    // A nested scrolling container adds its own bar positions to the offset it passes down, and
    // moves its bars along with itself.
    if ((m_dwStyle & VSTYLE_SCROLL) && m_pContainer) {
        horizontal = BarPos(m_pHScrollBar);
        vertical = BarPos(m_pVScrollBar);
        if (m_pHScrollBar)
            m_pHScrollBar->ScrollView(x, y);
        if (m_pVScrollBar)
            m_pVScrollBar->ScrollView(x, y);
    }
    for (int i = 0; i < GetChildItemCount(); ++i) {
        if (CTView* child = GetView(i))
            child->ScrollView(x + horizontal, y + vertical);
    }
    m_nScrollX = x;
    m_nScrollY = y;
    Repaint();
    return 0;
}

int CTContainer::Draw(HDC hdc)
{
    HRGN saved = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 1 only when the DC already has a clip region. With none, the restore
    // below selects NULL.
    const bool hadClip = GetClipRgn(hdc, saved) == 1;
    RECT area;
    GetScrollViewRect(&area);
    if (m_dwStyle & VSTYLE_SCROLL) {
        if (m_pVScrollBar && m_pVScrollBar->IsVisible())
            area.right -= 10;
        if (m_pHScrollBar && m_pHScrollBar->IsVisible())
            area.bottom -= 10;
    }
    IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
    CTView::Draw(hdc);
    SelectClipRgn(hdc, hadClip ? saved : nullptr);
    DeleteObject(saved);
    // Bars are drawn after the clip is restored, so the clip does not cut them off.
    if (m_dwStyle & VSTYLE_SCROLL)
        DrawScrollBar(hdc);
    return 0;
}
