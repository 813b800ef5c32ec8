/*
 * A bar between two panes, working in the mode chosen by style bits at Create. HandleMsg sends
 * each mouse message to HandleToggle, which flips SPLITTER_STATE_EXPANDED on a press and release
 * inside the bar and posts VN_CLICKED, or to HandleDrag, which captures the mouse, clips the
 * cursor and moves the bar vertically when the host's answer to WM_VIEW_SPLITTER allows it. The
 * drag handler and the destructor share the VSTATE_CAPTURE bit. EndDrag alone clears it, together
 * with the capture and the clip.
 */
#include "Splitter.h"

#include "BaseWindow.h"
#include "CxImage.h"
#include "ViewPaint.h"

CTSplitter::CTSplitter() : m_pImage(nullptr), m_hCursor(nullptr), m_nGrabX(0), m_nGrabY(0) {}

CTSplitter::~CTSplitter()
{
    // A bar destroyed mid-drag would leave the cursor confined, so the drag is ended here. The
    // capture is released only if m_hWnd still holds it.
    if (m_dwState & VSTATE_CAPTURE)
        EndDrag(m_hWnd);
    delete[] m_pImage;
    if (m_hCursor)
        DestroyCursor(m_hCursor);
}

int CTSplitter::Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
                       WORD id)
{
    CTView::Create(parent, style, extra, x, y, cx, cy, id);
    // The toggle bit wins: a bar with both bits starts expanded and loads no drag cursor.
    if (style & SPLITTER_STYLE_TOGGLE) {
        ModifyState(0, SPLITTER_STATE_EXPANDED, 1);
    } else if ((style & SPLITTER_STYLE_DRAG) && !m_hCursor) {
        // The guard means the cursor is loaded at most once, even over a second Create; the
        // destructor frees it.
        m_hCursor = static_cast<HCURSOR>(LoadImageW(WexelModuleInstance(),
                                                    MAKEINTRESOURCEW(IDC_SPLITTER_DRAG),
                                                    IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
    }
    return 0;
}

int CTSplitter::SetImage(const wchar_t* path)
{
    delete[] m_pImage;
    CxImage picture;
    ViewLoadPng(&picture, path);
    // Two columns 8 wide and 126 high, at x 0 and x 9, with column 8 left out. Piece 0 is drawn
    // collapsed, piece 1 expanded.
    const RECT rects[2] = {{0, 0, 8, 126}, {9, 0, 17, 126}};
    m_pImage = ViewCutPieces(picture, rects, 2);
    // A failed cut leaves m_pImage null, so Draw shows no arrow and -1 is returned.
    return m_pImage ? 0 : -1;
}

int CTSplitter::IsExpand()
{
    return (m_dwState & SPLITTER_STATE_EXPANDED) ? 1 : 0;
}

int CTSplitter::Draw(HDC hdc)
{
    if (!IsVisible())
        return -1;
    if ((m_dwStyle & SPLITTER_STYLE_TOGGLE) && (m_dwState & VSTATE_HOVER) && m_pImage) {
        RECT rc;
        GetScrollViewRect(&rc);
        ViewDrawNatural(&m_pImage[IsExpand() ? 1 : 0], hdc, rc.left, rc.top);
    }
    return 0;
}

void CTSplitter::ShowDragCursor()
{
    // A bar made in both modes has no drag cursor: the cursor stays as it is.
    if (m_hCursor)
        SetCursor(m_hCursor);
}

void CTSplitter::EndDrag(HWND host)
{
    // The flag is cleared first because ReleaseCapture sends WM_CAPTURECHANGED. HandleDrag then
    // finds the flag clear and does not end the drag a second time.
    ModifyState(VSTATE_CAPTURE, 0, 1);
    if (host && GetCapture() == host)
        ReleaseCapture();
    ClipCursor(nullptr);
}

LRESULT CTSplitter::HandleToggle(HWND host, UINT message, POINT point)
{
    switch (message) {
    case WM_MOUSEMOVE:
        if (!PtInRect(point))
            return 0;
        ModifyState(0, VSTATE_HOVER, 1);
        return 1;
    case WM_LBUTTONDOWN:
        if (!PtInRect(point))
            return 0;
        ModifyState(0, VSTATE_PRESSED, 1);
        return 1;
    case WM_LBUTTONUP:
        if (!(m_dwState & VSTATE_PRESSED) || !PtInRect(point))
            return 0;
        ModifyState(VSTATE_PRESSED, 0, 0);
        // The added mask is read from the state before the call: it is 0 when the bit was set and
        // 0x1 when it was clear, so each completed click flips the bar.
        ModifyState(SPLITTER_STATE_EXPANDED, ~m_dwState & SPLITTER_STATE_EXPANDED, 1);
        PostMessageW(host, WM_COMMAND, MAKEWPARAM(m_wId, VN_CLICKED), 0);
        return 1;
    default:
        return 0;
    }
}

LRESULT CTSplitter::HandleDrag(HWND host, UINT message, POINT point)
{
    RECT rc;
    GetScrollViewRect(&rc);
    switch (message) {
    case WM_LBUTTONDOWN:
        if (!PtInRect(point))
            return 0;
        ModifyState(0, VSTATE_PRESSED, 1);
        // The grab offset records where in the bar the press landed, so the bar keeps that offset
        // under the cursor while it moves.
        m_nGrabX = point.x - rc.left;
        m_nGrabY = point.y - rc.top;
        ShowDragCursor();
        // When another window already holds the capture, the press only marks the bar pressed and
        // no drag starts.
        if (!GetCapture()) {
            SetCapture(host);
            ModifyState(0, VSTATE_CAPTURE, 1);
            RECT area = rc;
            if (m_pContainer)
                m_pContainer->GetScrollViewRect(&area);
            // ClipCursor takes screen coordinates, so both corners are mapped from the host's
            // client area.
            MapWindowPoints(host, nullptr, reinterpret_cast<POINT*>(&area), 2);
            ClipCursor(&area);
        }
        return 1;
    case WM_MOUSEMOVE:
        if (!(m_dwState & VSTATE_CAPTURE)) {
            if (!PtInRect(point))
                return 0;
            ShowDragCursor();
            return 1;
        }
        // The capture went elsewhere without a release: the cursor must not stay confined.
        if (GetCapture() != host) {
            EndDrag(host);
            return 0;
        }
        ShowDragCursor();
        if (SendMessageW(host, WM_VIEW_SPLITTER, m_wId, MAKELPARAM(point.x, point.y))) {
            // For a bar whose top is at 100, grabbed 3 rows in, a cursor at y 110 gives dy = 110 -
            // 3 - 100 = 7. The bar moves down until the cursor is again 3 rows below its top.
            const int dy = point.y - m_nGrabY - rc.top;
            SetRect(m_rect.left, m_rect.top + dy, m_rect.right, m_rect.bottom + dy);
        }
        return 1;
    case WM_LBUTTONUP:
        if (!(m_dwState & VSTATE_CAPTURE))
            return 0;
        EndDrag(host);
        if (PtInRect(point))
            ShowDragCursor();
        return 0;
    case WM_CAPTURECHANGED:
        // The capture went to another window (a release of our own clears the flag first).
        if (m_dwState & VSTATE_CAPTURE)
            EndDrag(host);
        return 0;
    default:
        return 0;
    }
}

LRESULT CTSplitter::HandleMsg(HWND host, UINT message, WPARAM, LPARAM lParam)
{
    if (!IsVisible() || !(m_dwStyle & VSTYLE_ENABLED))
        return 0;
    if (message == WM_NCHITTEST)
        return ViewHitTestScreen(this, host, lParam);
    const POINT point = ViewPointFromLParam(lParam);
    const bool toggle = (m_dwStyle & SPLITTER_STYLE_TOGGLE) != 0;
    const bool drag = (m_dwStyle & SPLITTER_STYLE_DRAG) != 0;
    switch (message) {
    case WM_MOUSELEAVE:
        if (!(m_dwState & VSTATE_HOVER))
            return 0;
        ModifyState(VSTATE_HOVER, 0, 1);
        return 1;
    case WM_LBUTTONDOWN: {
        // With both modes set a press does the work of both.
        LRESULT answer = toggle ? HandleToggle(host, message, point) : 0;
        if (drag)
            answer = HandleDrag(host, message, point) || answer;
        return answer;
    }
    case WM_MOUSEMOVE:
        // With both modes set, moves reach only the toggle handler, while releases and capture
        // changes reach only the drag handler.
        if (toggle)
            return HandleToggle(host, message, point);
        return drag ? HandleDrag(host, message, point) : 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (drag)
            return HandleDrag(host, message, point);
        return toggle ? HandleToggle(host, message, point) : 0;
    default:
        return 0;
    }
}
