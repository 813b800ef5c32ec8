/*
 * Implements a popup tooltip that appears after a short quiet period, drawn as a plain box or a
 * balloon. Activate(1) records the time and cursor and starts a 100 ms show timer whose id is the
 * object's own address. Each later Activate pushes the time forward, so OnTimer shows the window
 * only once 100 ms pass without a new call. The setters only store values for OnTimer and OnPaint
 * to read. After showing, a balloon may start a second timer, with the address plus 10 as its id,
 * that destroys the window.
 */
#include "ToolTipWindow.h"

#include "View.h"

namespace {
const COLORREF kTipFill = 0xE1FFFF;
const COLORREF kTipEdge = 0xC8C8C8;
const DWORD kShowDelayMs = 100;

// Size of the text as DrawTextW lays it out with the given flags.
SIZE MeasureText(HWND hwnd, HFONT font, const wchar_t* text, UINT flags)
{
    RECT rect = {0, 0, 0, 0};
    HDC hdc = ::GetDC(hwnd);
    HGDIOBJ old = font ? SelectObject(hdc, font) : nullptr;
    // DT_CALCRECT only grows the zero rectangle to fit the text; nothing is drawn.
    DrawTextW(hdc, text, -1, &rect, flags | DT_CALCRECT);
    if (old)
        SelectObject(hdc, old);
    ::ReleaseDC(hwnd, hdc);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

void Line(HDC hdc, int x0, int y0, int x1, int y1)
{
    // LineTo leaves out the end point, so each segment stops one pixel short of (x1, y1).
    MoveToEx(hdc, x0, y0, nullptr);
    LineTo(hdc, x1, y1);
}
} // namespace

CSToolTipWindow::CSToolTipWindow()
    : m_hFont(nullptr), m_ptActivate{0, 0}, m_nTimerId(0), m_dwActivateTick(0), m_szText{},
      m_bBalloon(0), m_bgColor(0xFFFFFF), m_pAnchor(nullptr), m_direction(0), m_bTopmost(true),
      m_nHideSeconds(0)
{
}

CSToolTipWindow::~CSToolTipWindow()
{
    delete m_pAnchor;
    m_pAnchor = nullptr;
}

int CSToolTipWindow::Activate(int on)
{
    if (on) {
        m_dwActivateTick = GetTickCount();
        GetCursorPos(&m_ptActivate);
        // While any timer is pending, including the hide timer, a repeat call only refreshes the
        // tick and cursor. A window not yet created gets no timer.
        if (!m_nTimerId && ::IsWindow(m_hWnd)) {
            SetTimer(m_hWnd, ShowTimerId(), kShowDelayMs, nullptr);
            m_nTimerId = ShowTimerId();
        }
    } else if (m_nTimerId) {
        KillTimer(m_hWnd, m_nTimerId);
        m_nTimerId = 0;
    }
    return 0;
}

int CSToolTipWindow::SetToolTipText(const wchar_t* text)
{
    ViewCopyText(m_szText, text, 512);
    return 0;
}

void CSToolTipWindow::SetCustomToolTip(int balloon, int seconds)
{
    m_bBalloon = balloon;
    m_nHideSeconds = seconds;
}

void CSToolTipWindow::SetToolTipRect(RECT rect)
{
    if (!m_pAnchor)
        m_pAnchor = new RECT;
    *m_pAnchor = rect;
}

void CSToolTipWindow::SetTipDirection(EmTipDirection direction)
{
    m_direction = direction;
}

void CSToolTipWindow::SetTopPost(bool topmost)
{
    m_bTopmost = topmost;
}

void CSToolTipWindow::SetBgColor(COLORREF color)
{
    m_bgColor = color;
}

LRESULT CSToolTipWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_DESTROY:
        if (m_nTimerId) {
            KillTimer(hwnd, m_nTimerId);
            m_nTimerId = 0;
        }
        return 1;
    case WM_KILLFOCUS:
        DestroyWindow();
        return 1;
    case WM_SETFONT:
        m_hFont = reinterpret_cast<HFONT>(wParam);
        return 0;
    // This colour is the whole fill in balloon mode, since OnPaint there only sets a window region
    // and draws edges and text.
    case WM_ERASEBKGND: {
        RECT client;
        ::GetClientRect(hwnd, &client);
        HBRUSH brush = CreateSolidBrush(m_bgColor);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        DeleteObject(brush);
        return 1;
    }
    case WM_PAINT:
        OnPaint(hwnd);
        return 0;
    case WM_TIMER:
        OnTimer(hwnd, wParam);
        return 0;
    default:
        return 0;
    }
}

void CSToolTipWindow::OnPaint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    ::GetClientRect(hwnd, &client);
    const int l = client.left, t = client.top, r = client.right, b = client.bottom;
    HBRUSH brush = CreateSolidBrush(kTipFill);
    HGDIOBJ oldBrush = SelectObject(hdc, brush);
    HGDIOBJ oldFont = m_hFont ? SelectObject(hdc, m_hFont) : nullptr;
    SetBkMode(hdc, TRANSPARENT);
    RECT textRect;
    // Plain mode draws a box in the pale fill with the DC's current pen, and places the text 3 px
    // in and 2 px down.
    if (!m_bBalloon) {
        Rectangle(hdc, l, t, r, b);
        textRect = {l + 3, t + 2, r, b};
        DrawTextW(hdc, m_szText, -1, &textRect, 0);
    } else {
        const int mid = l + (r - l) / 2;
        const bool top = m_direction == TIP_DIRECTION_TOP;
        BeginPath(hdc);
        // The path runs round the body and a 10 px high, 10 px wide arrow at its top or bottom
        // midpoint. It becomes the window region, which clips the window to that shape.
        if (top) {
            MoveToEx(hdc, l, t + 10, nullptr);
            LineTo(hdc, mid - 5, t + 10);
            LineTo(hdc, mid, t);
            LineTo(hdc, mid + 5, t + 10);
            LineTo(hdc, r, t + 10);
            LineTo(hdc, r, b);
            LineTo(hdc, l, b);
            LineTo(hdc, l, t + 10);
        } else {
            MoveToEx(hdc, l, b - 10, nullptr);
            LineTo(hdc, mid - 5, b - 10);
            LineTo(hdc, mid, b);
            LineTo(hdc, mid + 5, b - 10);
            LineTo(hdc, r, b - 10);
            LineTo(hdc, r, t);
            LineTo(hdc, l, t);
            LineTo(hdc, l, b - 10);
        }
        CloseFigure(hdc);
        EndPath(hdc);
        // No redraw: the window is being painted, and a repaint here would paint forever.
        if (HRGN region = PathToRegion(hdc))
            SetWindowRgn(hwnd, region, FALSE);
        // The text clears the arrow: it starts 17 px down when the arrow is on top, 5 px
        // otherwise.
        textRect = {l + 3, top ? t + 17 : t + 5, r, b};
        DrawTextW(hdc, m_szText, -1, &textRect, 0);
        HPEN pen = CreatePen(PS_SOLID, 1, kTipEdge);
        HGDIOBJ oldPen = SelectObject(hdc, pen);
        // Where the path used r, b and b - 10, these lines use r - 1, b - 1 and b - 11, so the
        // grey edge sits one pixel inside those sides of the path.
        if (top) {
            Line(hdc, mid, t, mid + 5, t + 10);
            Line(hdc, mid - 1, t, mid - 5, t + 10);
            Line(hdc, l, t + 10, mid - 5, t + 10);
            Line(hdc, mid + 5, t + 10, r, t + 10);
            Line(hdc, l, b - 1, r, b - 1);
            Line(hdc, l, t + 10, l, b);
            Line(hdc, r - 1, t + 10, r - 1, b);
        } else {
            Line(hdc, mid, b, mid + 5, b - 11);
            Line(hdc, mid - 1, b, mid - 5, b - 11);
            Line(hdc, l, b - 11, mid - 5, b - 11);
            Line(hdc, mid + 5, b - 11, r, b - 11);
            Line(hdc, l, t, r, t);
            Line(hdc, l, t, l, b - 11);
            Line(hdc, r - 1, t, r - 1, b - 11);
        }
        SelectObject(hdc, oldPen);
        DeleteObject(pen);
    }
    if (oldFont)
        SelectObject(hdc, oldFont);
    SelectObject(hdc, oldBrush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
}

void CSToolTipWindow::OnTimer(HWND hwnd, UINT_PTR id)
{
    if (id == HideTimerId()) {
        DestroyWindow();
        return;
    }
    // Ticks are unsigned, so the subtraction stays right across a tick-count wrap. Until 100 ms
    // pass without another Activate, the timer keeps running and this check repeats.
    if (id != ShowTimerId() || GetTickCount() - m_dwActivateTick <= kShowDelayMs)
        return;
    POINT cursor;
    GetCursorPos(&cursor);
    if (m_bBalloon) {
        SIZE text = MeasureText(hwnd, m_hFont, m_szText, DT_CENTER | DT_VCENTER);
        // With neither an anchor nor a focused window the balloon starts from an empty
        // rectangle instead of an undefined one.
        RECT anchor = {0, 0, 0, 0};
        // The anchor is the rectangle from SetToolTipRect, or else the focused window's screen
        // rectangle.
        if (m_pAnchor) {
            anchor = *m_pAnchor;
        } else if (HWND focus = ::GetFocus()) {
            if (!::GetWindowRect(focus, &anchor))
                anchor = {0, 0, 0, 0};
        }
        // Text 80 by 12 gives a 90 by 37 window. With anchor left 100 and bottom 200, it goes to
        // (55,205): centred on the anchor's left edge and 5 px below it. The extra 25 px hold the
        // 10 px arrow and the margins.
        const int w = text.cx + 10;
        const int h = text.cy + 25;
        ::SetWindowPos(hwnd, m_bTopmost ? HWND_TOPMOST : HWND_TOP, anchor.left - w / 2,
                       anchor.bottom + 5, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
        ::InvalidateRect(hwnd, nullptr, TRUE);
    } else if (cursor.x == m_ptActivate.x && cursor.y == m_ptActivate.y) {
        // Reached only when the cursor is where the latest Activate saw it; the tip then goes 20
        // px below the cursor.
        SIZE text = MeasureText(hwnd, m_hFont, m_szText, 0);
        GetCursorPos(&cursor);
        ::SetWindowPos(hwnd, m_bTopmost ? HWND_TOPMOST : HWND_TOP, cursor.x, cursor.y + 20,
                       text.cx + 10, text.cy + 5, SWP_SHOWWINDOW | SWP_NOACTIVATE);
        ::InvalidateRect(hwnd, nullptr, TRUE);
    }
    // A plain tooltip whose cursor moved is not shown for this activation.
    KillTimer(hwnd, ShowTimerId());
    m_nTimerId = 0;
    // The hide timer takes the show timer's place in m_nTimerId, so Activate(0) or WM_DESTROY
    // stops it. Zero or fewer seconds leave the balloon up.
    if (m_bBalloon && m_nHideSeconds > 0) {
        SetTimer(hwnd, HideTimerId(), static_cast<UINT>(m_nHideSeconds) * 1000, nullptr);
        m_nTimerId = HideTimerId();
    }
}
