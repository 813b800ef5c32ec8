/*
 * Implements the text link view: it stores its text and address, optionally resizes itself to the
 * measured text, and draws the text in the hover, normal or disabled colour. Under the mouse it
 * draws with an underlined copy of its font, made and deleted within each paint. HandleMsg turns
 * moves and presses into hover and pressed states. A release inside the view after a press goes to
 * the handler, else to the shared opener with the address, else to the host as WM_COMMAND. The
 * opener is one file-wide pointer that SetHyperlinkOpenProc swaps for every link at once.
 */
#include "Hyperlink.h"

#include <shellapi.h>

#include "ViewPaint.h"

namespace {
HyperlinkOpenProc g_openProc = ShellExecuteW;
}

HyperlinkOpenProc SetHyperlinkOpenProc(HyperlinkOpenProc proc)
{
    HyperlinkOpenProc previous = g_openProc;
    // NULL restores ShellExecuteW, so g_openProc is never NULL and HandleMsg calls it without
    // checking.
    g_openProc = proc ? proc : ShellExecuteW;
    return previous;
}

CTHyperlink::CTHyperlink()
    : m_szText{}, m_szURL{}, m_normalColor(0xEB7016), m_hoverColor(0xEB7016),
      m_disableColor(0xC8C8C8), m_pHandler(nullptr), m_bKeepCursor(0), m_bUnderline(1)
{
    // Clearing the background style leaves the link's surroundings showing behind its text.
    m_dwStyle &= ~static_cast<DWORD>(VSTYLE_BACKCOLOR);
}

CTHyperlink::~CTHyperlink() = default;

int CTHyperlink::SetText(const wchar_t* text)
{
    ViewCopyText(m_szText, text, 128);
    RECT area;
    // The area is captured before any resize, so the invalidated region also covers the old
    // extent.
    GetScrollViewRect(&area);
    if (m_dwStyle & LINK_STYLE_AUTOSIZE) {
        const bool hosted = ::IsWindow(m_hWnd) != 0;
        // Without a live host window the text is measured on the screen DC.
        HDC hdc = GetDC(hosted ? m_hWnd : nullptr);
        if (hdc) {
            // The view's font is selected so the measured size matches what Draw uses.
            HGDIOBJ oldFont = m_hFont ? SelectObject(hdc, m_hFont) : nullptr;
            SIZE size = {0, 0};
            GetTextExtentPoint32W(hdc, m_szText, lstrlenW(m_szText), &size);
            if (oldFont)
                SelectObject(hdc, oldFont);
            ReleaseDC(hosted ? m_hWnd : nullptr, hdc);
            // For text measuring 60 x 16 at left 10 and top 5, the view becomes (10,5)-(70,21).
            m_rect.right = m_rect.left + size.cx;
            m_rect.bottom = m_rect.top + size.cy;
        }
        RECT now;
        GetScrollViewRect(&now);
        // The union of the old and new areas, grown by 5 pixels, also erases pixels of longer text
        // that was replaced.
        UnionRect(&area, &area, &now);
        InflateRect(&area, 5, 5);
    }
    // Without a window nothing is invalidated; only the stored text changes.
    if (::IsWindow(m_hWnd))
        ::InvalidateRect(m_hWnd, &area, FALSE);
    return 0;
}

const wchar_t* CTHyperlink::GetText()
{
    return m_szText;
}

int CTHyperlink::SetURL(const wchar_t* url)
{
    ViewCopyText(m_szURL, url, 1024);
    return 0;
}

int CTHyperlink::SetTextColor(COLORREF hover, COLORREF normal)
{
    m_hoverColor = hover;
    m_normalColor = normal;
    return 0;
}

int CTHyperlink::SetDisableTextColor(COLORREF color)
{
    m_disableColor = color;
    return 0;
}

int CTHyperlink::SetMsgHander(CMsgHandler* handler)
{
    m_pHandler = handler;
    return 0;
}

int CTHyperlink::SetCursor(int keepCursor)
{
    m_bKeepCursor = keepCursor;
    return 0;
}

int CTHyperlink::SetUnderline(int underline)
{
    m_bUnderline = underline;
    return 0;
}

int CTHyperlink::SetVisible(int visible)
{
    return CTView::SetVisible(visible, 1);
}

void CTHyperlink::SetHandCursor()
{
    if (!m_bKeepCursor)
        ViewSetSystemCursor(IDC_HAND);
}

int CTHyperlink::Draw(HDC hdc)
{
    // An empty text draws nothing at all.
    if (!IsVisible() || !m_szText[0])
        return 0;
    RECT rc;
    GetScrollViewRect(&rc);
    HFONT font = m_hFont;
    HFONT made = nullptr;
    COLORREF color;
    if (m_dwState & (VSTATE_HOVER | VSTATE_PRESSED)) {
        color = m_hoverColor;
        LOGFONTW lf = {};
        // The underlined copy is based on the view's font, or on the DC's current font when the
        // view has none.
        HGDIOBJ base = m_hFont ? static_cast<HGDIOBJ>(m_hFont) : GetCurrentObject(hdc, OBJ_FONT);
        if (GetObjectW(base, sizeof lf, &lf)) {
            lf.lfUnderline = m_bUnderline ? TRUE : FALSE;
            made = CreateFontIndirectW(&lf);
            // If the copy cannot be made, the text is drawn in the plain font.
            if (made)
                font = made;
        }
        if (m_dwState & VSTATE_PRESSED) {
            // The pressed text reaches one pixel past the right and bottom edges; the release
            // must repaint that too.
            OffsetRect(&rc, 1, 1);
            ViewSetDrawMargin(this, RECT{0, 0, 1, 1});
        }
    } else {
        // With VSTYLE_ENABLED clear the disabled colour is used.
        color = (m_dwStyle & VSTYLE_ENABLED) ? m_normalColor : m_disableColor;
    }
    HGDIOBJ oldFont = font ? SelectObject(hdc, font) : nullptr;
    const COLORREF oldColor = ::SetTextColor(hdc, color);
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    DrawTextW(hdc, m_szText, -1, &rc, DT_SINGLELINE | DT_VCENTER);
    SetBkMode(hdc, oldMode);
    ::SetTextColor(hdc, oldColor);
    if (oldFont)
        SelectObject(hdc, oldFont);
    // The underlined font is made for this paint only and deleted once it has been deselected.
    if (made)
        DeleteObject(made);
    return 0;
}

LRESULT CTHyperlink::HandleMsg(HWND host, UINT message, WPARAM, LPARAM lParam)
{
    // A hidden or disabled link ignores every message, including the hit test.
    if (!IsVisible() || !(m_dwStyle & VSTYLE_ENABLED))
        return 0;
    if (message == WM_NCHITTEST)
        return ViewHitTestScreen(this, host, lParam);
    POINT point = ViewPointFromLParam(lParam);
    switch (message) {
    case WM_MOUSEMOVE:
        // Returns 0 for moves outside the view, so they are not claimed by the link.
        if (!PtInRect(point)) {
            if (m_dwState & VSTATE_HOVER)
                SetState(VSTATE_DEFAULT, 1);
            return 0;
        }
        if (m_bEnableToolTip)
            ActivateToolTip(1, 0, 0);
        // Hover and active are set only on entry; a pressed link keeps its pressed state while the
        // mouse moves.
        if (!(m_dwState & (VSTATE_HOVER | VSTATE_PRESSED)))
            SetState(VSTATE_HOVER | VSTATE_ACTIVE, 1);
        SetHandCursor();
        return 1;
    case WM_LBUTTONDOWN:
        if (!PtInRect(point))
            return 0;
        SetState(VSTATE_PRESSED | VSTATE_ACTIVE, 1);
        SetHandCursor();
        return 1;
    case WM_LBUTTONUP:
        if (!(m_dwState & VSTATE_PRESSED))
            return 0;
        // Every release after a press resets the state, but only one inside the view is a click.
        SetState(VSTATE_DEFAULT, 1);
        if (!PtInRect(point))
            return 0;
        // A handler takes precedence: the address and the host are then not used.
        if (m_pHandler) {
            m_pHandler->Fire(this, WM_COMMAND, MAKEWPARAM(m_wId, VN_CLICKED), 0);
            return 1;
        }
        if (m_szURL[0])
            g_openProc(nullptr, L"open", m_szURL, nullptr, nullptr, SW_SHOW);
        else if (::IsWindow(host))
            PostMessageW(host, WM_COMMAND, MAKEWPARAM(m_wId, VN_CLICKED), 0);
        SetHandCursor();
        return 0;
    case WM_MOUSELEAVE:
        // The tooltip is hidden only when the link was hovered or pressed.
        if (m_dwState & (VSTATE_HOVER | VSTATE_PRESSED)) {
            ActivateToolTip(0, 0, 0);
            SetState(VSTATE_DEFAULT, 1);
        }
        return 0;
    default:
        return 0;
    }
}
