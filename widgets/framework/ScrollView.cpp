/*
 * Gives a view a vertical and a horizontal scroll bar that it creates, lays out inside its client
 * rectangle and draws after its own content. Create makes the bars, and the SetRect call at its
 * end runs Relayout, which sets each bar's range and page from the content size and shows a bar
 * only when the content overflows. Mouse messages reach the bars through HandleMsg. The bars
 * report scroll codes back through Fire, and both Fire and the wheel move a bar's position and
 * then call Relayout again.
 */
#include "ScrollView.h"

#include <algorithm>
#include <new>

namespace {
// Sign-extends both halves, so points left of or above the window keep negative coordinates
// instead of becoming large positive ones.
POINT PointOf(LPARAM lParam)
{
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

bool Shown(CTScrollBar* bar)
{
    return bar && bar->IsVisible();
}

// Writes a zero-based model into a bar without redrawing, passing only the fields named in mask.
void SetModel(CTScrollBar* bar, UINT mask, int max, int page, int pos)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = mask;
    info.nMin = 0;
    info.nMax = max;
    info.nPage = static_cast<UINT>(page);
    info.nPos = pos;
    bar->SetScrollInfo(&info, 0);
}
} // namespace

CTScrollView::CTScrollView() : m_pVScrollBar(nullptr), m_pHScrollBar(nullptr), m_bDrawScrollBar(1)
{
}

CTScrollView::~CTScrollView()
{
    delete m_pVScrollBar;
    delete m_pHScrollBar;
    m_pVScrollBar = nullptr;
    m_pHScrollBar = nullptr;
}

int CTScrollView::Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
                         WORD id)
{
    CTView::Create(parent, style, extra, x, y, cx, cy, id);
    // Both bars are allocated before either is installed, so on failure the view keeps whatever
    // bars it had and returns -1.
    auto* vertical = new (std::nothrow) CTScrollBar;
    auto* horizontal = new (std::nothrow) CTScrollBar;
    if (!vertical || !horizontal) {
        delete vertical;
        delete horizontal;
        return -1;
    }
    delete m_pVScrollBar;
    delete m_pHScrollBar;
    m_pVScrollBar = vertical;
    m_pHScrollBar = horizontal;
    // The bars have no parent and an empty rectangle here; the SetRect call below places them
    // through Relayout.
    vertical->Create(nullptr, VSTYLE_ENABLED | SBSTYLE_VERT, 0, 0, 0, 0, 0, SCROLLBAR_VERT_ID);
    horizontal->Create(nullptr, VSTYLE_ENABLED | SBSTYLE_HORZ, 0, 0, 0, 0, 0, SCROLLBAR_HORZ_ID);
    for (CTScrollBar* bar : {vertical, horizontal}) {
        // The bars draw into this view's window and report their scroll codes to this view's Fire.
        bar->SetHwnd(m_hWnd);
        bar->SetMsgHandler(this);
        bar->SetZOrder(200);
    }
    SetRect(x, y, x + cx, y + cy);
    return 0;
}

CTScrollBar* CTScrollView::GetScrollBar(int vertical)
{
    return vertical ? m_pVScrollBar : m_pHScrollBar;
}

int CTScrollView::SetScrollBarImage(const wchar_t* vertical, const wchar_t* horizontal)
{
    if (m_pVScrollBar)
        m_pVScrollBar->SetImage(vertical);
    if (horizontal && m_pHScrollBar)
        m_pHScrollBar->SetImage(horizontal);
    return 0;
}

int CTScrollView::SetScrollViewVisible(int visible)
{
    m_bDrawScrollBar = visible;
    return 0;
}

int CTScrollView::DrawScrollBar(HDC hdc)
{
    if (!m_bDrawScrollBar)
        return 0;
    if (Shown(m_pHScrollBar))
        m_pHScrollBar->Draw(hdc);
    if (Shown(m_pVScrollBar))
        m_pVScrollBar->Draw(hdc);
    return 0;
}

int CTScrollView::SetRect(int left, int top, int right, int bottom)
{
    CTView::SetRect(left, top, right, bottom);
    Relayout();
    return 0;
}

int CTScrollView::ScrollView(int x, int y)
{
    // Shifts both bars by the same offset so they move with the view.
    CTView::ScrollView(x, y);
    if (m_pVScrollBar)
        m_pVScrollBar->ScrollView(x, y);
    if (m_pHScrollBar)
        m_pHScrollBar->ScrollView(x, y);
    return 0;
}

int CTScrollView::Draw(HDC hdc)
{
    CTView::Draw(hdc);
    DrawScrollBar(hdc);
    return 0;
}

int CTScrollView::Relayout()
{
    // Nothing is laid out unless the view has VSTYLE_SCROLL and both bars exist.
    if (!(m_dwStyle & VSTYLE_SCROLL) || !m_pVScrollBar || !m_pHScrollBar)
        return 0;
    SIZE content = {0, 0};
    GetViewSize(content);
    RECT c;
    GetClientRect(&c);
    const int clientW = c.right - c.left, clientH = c.bottom - c.top;
    const UINT all = SIF_RANGE | SIF_PAGE | SIF_POS;

    // The vertical bar is a 10-pixel strip one pixel in from the right edge. It stops 11 pixels
    // above the bottom, leaving the corner to the horizontal bar, and its page is the client
    // height less that bar's 10 pixels.
    m_pVScrollBar->SetRect(c.right - 11, c.top + 1, c.right - 1, c.bottom - 11);
    SetModel(m_pVScrollBar, all, content.cy, clientH - 10, m_pVScrollBar->GetScrollPos());
    // The bar shows only when the content overflows: with a client 200 high the page is 190, so
    // content 195 high shows the bar and content 190 high does not.
    m_pVScrollBar->SetVisible(content.cy > clientH - 10, 1);

    m_pHScrollBar->SetRect(c.left + 1, c.bottom - 10, c.right - 11, c.bottom);
    SetModel(m_pHScrollBar, all, content.cx, clientW - 10, m_pHScrollBar->GetScrollPos());
    m_pHScrollBar->SetVisible(content.cx > clientW - 10, 1);

    // A hidden bar frees its strip, so the other bar runs the full edge and its page becomes the
    // whole client extent. This test uses the horizontal bar's visibility as it was just decided.
    if (!m_pVScrollBar->IsVisible()) {
        m_pHScrollBar->SetRect(c.left + 1, c.bottom - 11, c.right - 1, c.bottom - 1);
        // SIF_RANGE is left out of the mask, so the 0 passed as max is not sent as a range.
        SetModel(m_pHScrollBar, SIF_PAGE | SIF_POS, 0, clientW, m_pHScrollBar->GetScrollPos());
    }
    if (!m_pHScrollBar->IsVisible()) {
        m_pVScrollBar->SetRect(c.right - 11, c.top + 1, c.right - 1, c.bottom);
        SetModel(m_pVScrollBar, SIF_PAGE | SIF_POS, 0, clientH, m_pVScrollBar->GetScrollPos());
    }
    return 0;
}

int CTScrollView::Fire(CTView* sender, UINT, WPARAM wParam, LPARAM)
{
    // Any sender other than the horizontal bar, null included, is treated as the vertical bar.
    CTScrollBar* bar = (sender && sender == m_pHScrollBar) ? m_pHScrollBar : m_pVScrollBar;
    if (!bar)
        return 0;
    SCROLLINFO* info = bar->GetScrollInfo();
    const int page = static_cast<int>(info->nPage);
    int pos = bar->GetScrollPos();
    // Line steps are a tenth of the page and page steps a whole page, so with a page of 200 a line
    // step moves 20. SB_THUMBTRACK takes the position from the 16-bit high word.
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
        pos -= static_cast<int>(info->nPage / 10);
        break;
    case SB_LINEDOWN:
        pos += static_cast<int>(info->nPage / 10);
        break;
    case SB_PAGEUP:
        pos -= page;
        break;
    case SB_PAGEDOWN:
        pos += page;
        break;
    case SB_THUMBTRACK:
        pos = HIWORD(wParam);
        break;
    default:
        break;
    }
    // The result is held between 0 and the range maximum, then written back with SIF_POS alone.
    pos = std::min(std::max(pos, 0), info->nMax);
    SCROLLINFO next = {};
    next.cbSize = sizeof next;
    next.fMask = SIF_POS;
    next.nPos = pos;
    bar->SetScrollInfo(&next, 1);
    bar->Repaint();
    // Relayout runs afterwards so each bar's page and visibility are set again.
    Relayout();
    return 0;
}

LRESULT CTScrollView::HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    CTScrollBar* bars[2] = {m_pVScrollBar, m_pHScrollBar};
    switch (message) {
    case WM_NCHITTEST: {
        // The point arrives in screen coordinates and is tested in client coordinates; returning 1
        // claims the hit for a visible bar.
        POINT pt = PointOf(lParam);
        ScreenToClient(host, &pt);
        if (Shown(m_pHScrollBar) && m_pHScrollBar->PtInRect(pt))
            return 1;
        if (Shown(m_pVScrollBar) && m_pVScrollBar->PtInRect(pt))
            return 1;
        return 0;
    }
    case WM_TIMER:
        // Timer ticks go only to the first visible bar in the capture state, checking the vertical
        // bar before the horizontal one.
        for (CTScrollBar* bar : bars) {
            if (Shown(bar) && (bar->GetState() & VSTATE_CAPTURE))
                return bar->HandleMsg(host, message, wParam, lParam);
        }
        return 0;
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
        // Moves and leaves are offered to both bars, whether or not they are visible, vertical bar
        // first; the first bar that handles one ends the search.
        for (CTScrollBar* bar : bars) {
            if (bar && bar->HandleMsg(host, message, wParam, lParam))
                return 1;
        }
        return 0;
    case WM_LBUTTONDOWN: {
        POINT pt = PointOf(lParam);
        // Presses outside this view are ignored before any bar sees them.
        if (!PtInRect(pt))
            return 0;
        for (CTScrollBar* bar : bars) {
            if (bar && bar->HandleMsg(host, message, wParam, lParam)) {
                // The container then sends this view every move until the release.
                if (bar->GetState() & VSTATE_CAPTURE)
                    ModifyState(0, VSTATE_CAPTURE, 1);
                return 1;
            }
        }
        return 0;
    }
    case WM_LBUTTONUP:
        for (CTScrollBar* bar : bars) {
            if (bar && bar->HandleMsg(host, message, wParam, lParam)) {
                // Any release a bar handles also clears this view's capture state, which was set
                // on the press.
                ModifyState(VSTATE_CAPTURE, 0, 1);
                return 1;
            }
        }
        return 0;
    case WM_LBUTTONDBLCLK: {
        POINT pt = PointOf(lParam);
        // Double clicks over either bar's rectangle are claimed, whether or not that bar is shown.
        if ((m_pHScrollBar && m_pHScrollBar->PtInRect(pt)) ||
            (m_pVScrollBar && m_pVScrollBar->PtInRect(pt)))
            return 1;
        return 0;
    }
    case WM_MOUSEWHEEL:
        if (Shown(m_pVScrollBar)) {
            const int page = static_cast<int>(m_pVScrollBar->GetScrollInfo()->nPage);
            // A positive wheel delta scrolls up by a fifth of the page and a negative one scrolls
            // down. With a page of 300, each wheel message moves 60, whatever the size of its
            // delta.
            const int delta = static_cast<short>(HIWORD(wParam));
            const int pos = m_pVScrollBar->GetScrollPos();
            m_pVScrollBar->SetScrollPos(delta > 0 ? pos - page / 5 : pos + page / 5, 1);
            Relayout();
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}
