/*
 * Draws a tooltip balloon as a windowless view inside its host window and answers hit tests for
 * it. SetText copies the text into a fixed buffer, and Draw paints it together with the shape.
 * Show and SetPos only change visibility and rectangle, and the host's repaint picks the change
 * up.
 */
#include "ToolTipView.h"

#include "ViewPaint.h"

CToolTipView::CToolTipView() : m_textColor(0x444444), m_szText{}
{
    m_dwStyle &= ~static_cast<DWORD>(VSTYLE_BACKCOLOR);
    // The outline's right side and the arrow's tip lie on the rectangle's right and bottom edge.
    ViewSetDrawMargin(this, RECT{0, 0, 1, 1});
}

CToolTipView::~CToolTipView() = default;

LRESULT CToolTipView::HandleMsg(HWND, UINT message, WPARAM, LPARAM lParam)
{
    if (m_pContainer && !m_pContainer->IsVisible())
        return 0;
    if (!(m_dwStyle & VSTYLE_VISIBLE) || !(m_dwStyle & VSTYLE_ENABLED) || message != WM_NCHITTEST)
        return 0;
    // The coordinates are cast through short so that screen points left of or above the primary
    // monitor keep their negative sign.
    POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ScreenToClient(m_hWnd, &point);
    return PtInRect(point) ? 1 : 0;
}

int CToolTipView::Draw(HDC hdc)
{
    if (!IsVisible())
        return -1;
    RECT rc;
    GetScrollViewRect(&rc);
    const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    const int mid = l + (r - l) / 2;
    HBRUSH brush = CreateSolidBrush(0xE1FFFF);
    HPEN pen = CreatePen(PS_SOLID, 1, 0xC8C8C8);
    HGDIOBJ oldBrush = SelectObject(hdc, brush);
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    const POINT outline[] = {
        {l, b - 10}, {mid - 5, b - 10}, {mid, b}, {mid + 5, b - 10}, {r, b - 10}, {r, t},
        {l, t},      {l, b - 10}};
    Polyline(hdc, outline, 8);
    // The triangle spans the top edge down to the bottom midpoint. The body fill below covers all
    // of it above b - 10, so only the tip under the body stays visible.
    const POINT arrow[] = {{mid - 20, t}, {mid + 20, t}, {r - (r - l) / 2, b}};
    Polygon(hdc, arrow, 3);
    RECT body = {l + 1, t + 1, r, b - 10};
    FillRect(hdc, &body, brush);
    HGDIOBJ oldFont = m_hFont ? SelectObject(hdc, m_hFont) : nullptr;
    int oldMode = SetBkMode(hdc, TRANSPARENT);
    // The stored colour is applied, so the text does not depend on what the DC held before.
    COLORREF oldColor = ::SetTextColor(hdc, m_textColor);
    RECT text = {l + 3, t + 5, r, b};
    DrawTextW(hdc, m_szText, -1, &text, 0);
    ::SetTextColor(hdc, oldColor);
    SetBkMode(hdc, oldMode);
    if (oldFont)
        SelectObject(hdc, oldFont);
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
    return 0;
}

int CToolTipView::SetText(const wchar_t* text)
{
    ViewCopyText(m_szText, text, 256);
    return 0;
}

void CToolTipView::SetTextColor(COLORREF color)
{
    m_textColor = color;
}

void CToolTipView::Show(bool show)
{
    SetVisible(show ? 1 : 0, 1);
}

void CToolTipView::SetPos(POINT point)
{
    // Width and height are kept and only the top-left moves: a 120 by 40 view set to (10,20) gets
    // (10,20,130,60).
    RECT rect = {point.x, point.y, point.x + GetWidth(), point.y + GetHeight()};
    SetRect(&rect);
}
