/*
 * Implements a skinned tooltip popup that is placed on request and shown by a polling timer. A 500
 * ms timer runs from WM_CREATE or ReSetText. ShowTipWindow only stores the point and request time;
 * the timer shows the window there once the clock's whole second has moved past the request, then
 * stops. HideTipWindow stops the timer and hides, so a later ShowTipWindow shows nothing until
 * ReSetText starts the timer again. In multi-line mode the text sets the window size; otherwise it
 * keeps 60 by 25.
 */
#include "ToolTipWindowEx.h"

#include "CxImage.h"
#include "View.h"
#include "ViewPaint.h"

namespace {
const int kCorner = 4;
const int kMultiLineWidth = 180;
const int kWrapWidth = 174;
const int kStandardHeight = 25;
const UINT kShowPollMs = 500;
} // namespace

CSToolTipWindowEx::CSToolTipWindowEx()
    : m_hFont(nullptr), m_bgColor(0xFFFFFF), m_szText{}, m_pBorder(nullptr), m_x(0), m_y(0),
      m_nTimerId(0), m_requestTime(_time64(nullptr)), m_bMultiLine(0), m_nWidth(60),
      m_nHeight(kStandardHeight)
{
}

CSToolTipWindowEx::~CSToolTipWindowEx()
{
    delete m_pBorder;
    m_pBorder = nullptr;
}

void CSToolTipWindowEx::SetTipWindowFont(HFONT font)
{
    m_hFont = font;
}

int CSToolTipWindowEx::SetBackGndColor(COLORREF color)
{
    m_bgColor = color;
    return 0;
}

void CSToolTipWindowEx::NeedMultiLineShow(int multiLine)
{
    m_bMultiLine = multiLine;
}

void CSToolTipWindowEx::ComputeSize(bool resetHeight)
{
    // Texts wider than 174 px on one line wrap into a 180 px window: three 13 px lines give 39 + 4
    // = 43 high. A 100 px text gets 106 wide instead.
    m_nWidth = kMultiLineWidth;
    HDC hdc = ::GetDC(m_hWnd);
    HGDIOBJ old = m_hFont ? SelectObject(hdc, m_hFont) : nullptr;
    RECT line = {0, 0, 0, 0};
    DrawTextW(hdc, m_szText, -1, &line, DT_CALCRECT | DT_SINGLELINE);
    if (line.right - line.left > kWrapWidth) {
        RECT box = {0, 0, kWrapWidth, 0};
        DrawTextW(hdc, m_szText, -1, &box, DT_EDITCONTROL | DT_CALCRECT | DT_WORDBREAK);
        m_nHeight = box.bottom - box.top + 4;
    } else {
        m_nWidth = line.right - line.left + 6;
        if (resetHeight)
            m_nHeight = kStandardHeight;
    }
    if (old)
        SelectObject(hdc, old);
    ::ReleaseDC(m_hWnd, hdc);
}

int CSToolTipWindowEx::SetToolTipText(const wchar_t* text)
{
    if (!text)
        return 0;
    ViewCopyText(m_szText, text, 260);
    // The height is left as it was, so a short text after a long one keeps the taller box.
    if (m_bMultiLine && ::IsWindow(m_hWnd))
        ComputeSize(false);
    return 0;
}

void CSToolTipWindowEx::ReSetText(const wchar_t* text)
{
    if (!text)
        return;
    ViewCopyText(m_szText, text, 260);
    if (m_bMultiLine && ::IsWindow(m_hWnd))
        ComputeSize(true);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    m_requestTime = _time64(nullptr);
    // The position goes back to the origin until ShowTipWindow sets a new one.
    m_x = 0;
    m_y = 0;
    if (::IsWindow(m_hWnd)) {
        if (m_nTimerId)
            KillTimer(m_hWnd, m_nTimerId);
        m_nTimerId =
            SetTimer(m_hWnd, TIMER_TIPEX_SHOW, kShowPollMs, nullptr) ? TIMER_TIPEX_SHOW : 0;
    }
}

void CSToolTipWindowEx::ShowTipWindow(POINT& point)
{
    m_x = point.x;
    m_y = point.y;
    m_requestTime = _time64(nullptr);
}

void CSToolTipWindowEx::HideTipWindow()
{
    m_requestTime = _time64(nullptr);
    m_x = 0;
    m_y = 0;
    if (::IsWindow(m_hWnd)) {
        KillTimer(m_hWnd, TIMER_TIPEX_SHOW);
        m_nTimerId = 0;
        ::ShowWindow(m_hWnd, SW_HIDE);
    }
}

void CSToolTipWindowEx::DrawWindowBorder(HDC hdc, RECT& rect)
{
    ViewDrawPopupBorder(m_pBorder, hdc, rect, kCorner);
}

void CSToolTipWindowEx::OnPaint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    ::GetClientRect(hwnd, &client);
    const int w = client.right - client.left, h = client.bottom - client.top;
    ViewBuffer buffer(hdc, w, h);
    if (HDC memory = buffer.dc()) {
        HBRUSH brush = CreateSolidBrush(m_bgColor);
        FillRect(memory, &client, brush);
        DeleteObject(brush);
        HGDIOBJ oldFont = m_hFont ? SelectObject(memory, m_hFont) : nullptr;
        SetBkMode(memory, TRANSPARENT);
        // Only a width that ComputeSize set for wrapping selects the wrapped layout; any other
        // size centres a single line.
        if (m_bMultiLine && m_nWidth == kMultiLineWidth) {
            RECT text = {client.left + 3, client.top, client.right - 3, client.bottom};
            DrawTextW(memory, m_szText, -1, &text, DT_EDITCONTROL | DT_WORDBREAK);
        } else {
            RECT text = client;
            DrawTextW(memory, m_szText, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        }
        if (oldFont)
            SelectObject(memory, oldFont);
        // The border is drawn over the text, and the finished picture reaches the screen in one
        // copy.
        DrawWindowBorder(memory, client);
        BitBlt(hdc, 0, 0, w, h, memory, 0, 0, SRCCOPY);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CSToolTipWindowEx::WindowProc(HWND hwnd, UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_CREATE:
        if (!m_pBorder) {
            // The window goes on without its border when the picture is missing.
            auto* picture = new CxImage;
            if (picture->LoadResource(WexelModuleInstance(), MAKEINTRESOURCEW(118), L"PNG",
                                      CXIMAGE_FORMAT_UNKNOWN))
                m_pBorder = picture;
            else
                delete picture;
        }
        m_nTimerId = SetTimer(hwnd, TIMER_TIPEX_SHOW, kShowPollMs, nullptr) ? TIMER_TIPEX_SHOW : 0;
        return 0;
    // Destroying drops the border picture too, so the next WM_CREATE loads it again.
    case WM_DESTROY:
        delete m_pBorder;
        m_pBorder = nullptr;
        KillTimer(hwnd, TIMER_TIPEX_SHOW);
        m_nTimerId = 0;
        m_requestTime = 0;
        m_x = 0;
        m_y = 0;
        return 1;
    case WM_SIZE:
        ViewSetPopupRegion(hwnd);
        return 1;
    case WM_ERASEBKGND:
        // Nothing is erased here; OnPaint fills every pixel through its off-screen buffer.
        return 1;
    case WM_PAINT:
        OnPaint(hwnd);
        return 1;
    case WM_TIMER:
        // _time64 counts whole seconds, so a request in second 41 shows at the first poll in
        // second 42. Counting from the request, that is anywhere from just over 0 to about 1.5 s.
        if (_time64(nullptr) <= m_requestTime || !::IsWindow(m_hWnd))
            return 1;
        KillTimer(hwnd, TIMER_TIPEX_SHOW);
        m_nTimerId = 0;
        ::SetWindowPos(hwnd, HWND_TOPMOST, m_x, m_y, m_nWidth, m_nHeight,
                       SWP_SHOWWINDOW | SWP_NOACTIVATE);
        return 1;
    default:
        return 0;
    }
}
