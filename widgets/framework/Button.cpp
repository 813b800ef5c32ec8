#include "Button.h"

#include <new>

#include "CxImage.h"
#include "FileUtil.h"
#include "ViewPaint.h"

namespace {

const COLORREF kGreyText = 0x808080;

// Nine-grid cut: corners 0-3 (top-left, top-right, bottom-right, bottom-left), edges 4-7 (top,
// right, bottom, left), fills 8-11 (normal, hover, pressed, inactive).
void NineGridRects(DWORD style, int r, RECT* rects)
{
    if (style & BTN_STYLE_SQUARE) {
        for (int i = 0; i < 12; ++i)
            rects[i] = {0, 0, 4, 4};
        return;
    }
    if (style & BTN_STYLE_FLAT) {
        for (int i = 0; i < 4; ++i)
            rects[i] = {i * (r + 1), 0, i * (r + 1) + r, r};
        rects[4] = {0, r + 1, 1, r + 3};
        rects[5] = {2, r + 1, 4, r + 2};
        rects[6] = {5, r + 1, 6, r + 3};
        rects[7] = {7, r + 1, 9, r + 2};
        for (int i = 0; i < 4; ++i)
            rects[8 + i] = {2 * i, 5, 2 * i + 1, 24};
        return;
    }
    for (int i = 0; i < 4; ++i) {
        rects[i] = {4 * i, 0, 4 * i + r, r};
        rects[4 + i] = {2 * i, 4, 2 * i + 1, 5};
        rects[8 + i] = {2 * i, 6, 2 * i + 1, 27};
    }
}

} // namespace

CTButton::CTButton()
    : m_pImage(nullptr), m_pIcon(nullptr), m_uIconFormat(0), m_szText{},
      m_uTextFormat(DT_SINGLELINE | DT_VCENTER | DT_CENTER), m_textColor(0), m_bSelected(0),
      m_bHandCursor(0), m_bDown(0), m_nPieces(0), m_pGreyIcon(nullptr)
{
    m_borderColor = 0x797979;
    m_nRadius = 3;
}

CTButton::~CTButton()
{
    FreePieces();
    delete m_pIcon;
    delete m_pGreyIcon;
}

void CTButton::FreePieces()
{
    delete[] m_pImage;
    m_pImage = nullptr;
    m_nPieces = 0;
}

const CxImage* CTButton::Piece(int index) const
{
    return index >= 0 && index < m_nPieces ? &m_pImage[index] : nullptr;
}

int CTButton::SetImage(const wchar_t* path)
{
    FreePieces();
    CxImage picture;
    if (m_dwStyle & BTN_STYLE_THREESTATE) {
        ViewLoadPng(&picture, path);
        const int w = static_cast<int>(picture.GetWidth()) / 3;
        const int h = static_cast<int>(picture.GetHeight());
        const RECT rects[3] = {{0, 0, w, h}, {w, 0, 2 * w, h}, {2 * w, 0, 3 * w, h}};
        m_pImage = ViewCutPieces(picture, rects, 3);
        if (!m_pImage)
            return -1;
        m_nPieces = 3;
    } else {
        if (!FileExists(path) || !ViewLoadPng(&picture, path))
            return -1;
        RECT rects[12];
        NineGridRects(m_dwStyle, m_nRadius, rects);
        m_pImage = ViewCutPieces(picture, rects, 12);
        if (!m_pImage)
            return -1;
        m_nPieces = 12;
    }
    Repaint();
    return 0;
}

int CTButton::SetText(const wchar_t* text)
{
    ViewCopyText(m_szText, text, 256);
    m_dwStyle |= BTN_STYLE_TEXT;
    return 0;
}

int CTButton::SetIconFile(const wchar_t* path)
{
    delete m_pIcon;
    m_pIcon = nullptr;
    delete m_pGreyIcon;
    m_pGreyIcon = nullptr;
    m_pIcon = new (std::nothrow) CxImage;
    if (!m_pIcon)
        return -1;
    ViewLoadPng(m_pIcon, path);
    m_dwStyle |= BTN_STYLE_ICON;
    return 0;
}

int CTButton::SetTextFormat(UINT format)
{
    m_uTextFormat = format;
    return 0;
}

int CTButton::SetIconFormat(UINT format)
{
    m_uIconFormat = format;
    return 0;
}

int CTButton::SetTextColor(COLORREF color)
{
    m_textColor = color;
    return 0;
}

int CTButton::IsSetCursor(int handCursor)
{
    m_bHandCursor = handCursor;
    return 0;
}

int CTButton::IsSelected()
{
    return m_bSelected;
}

int CTButton::SetCurSel()
{
    m_bSelected = !m_bSelected;
    return 0;
}

int CTButton::SetDown(bool down)
{
    m_bDown = down ? 1 : 0;
    SetState(VSTATE_DEFAULT, 1);
    return 0;
}

int CTButton::GetDown()
{
    return m_bDown;
}

int CTButton::ModifyState(DWORD remove, DWORD add, int redraw)
{
    CTView::ModifyState(remove, add, redraw);
    if (remove & VSTATE_HOVER) {
        m_bEnableToolTip = 1;
        ActivateToolTip(0, 0, 0);
    }
    return 0;
}

LRESULT CTButton::HandleMsg(HWND host, UINT message, WPARAM, LPARAM lParam)
{
    const int wasDown = m_bDown;
    LRESULT answer = TrackClick(host, message, lParam);
    if (!answer || message == WM_NCHITTEST)
        return answer;
    if (message == WM_MOUSEMOVE && m_bHandCursor)
        ViewSetSystemCursor(IDC_HAND);
    else if (message == WM_LBUTTONDOWN)
        m_bSelected = !m_bSelected;
    else if (message == WM_LBUTTONUP && (m_dwStyle & BTN_STYLE_TOGGLE)) {
        // The click is posted already; the toggle's new state is set before it is read.
        m_bDown = !wasDown;
        SetState(wasDown ? VSTATE_DEFAULT : VSTATE_PRESSED, 1);
    }
    return answer;
}

int CTButton::Draw(HDC hdc)
{
    if (!IsVisible() || m_nPieces == 0)
        return 0;
    RECT rc;
    GetScrollViewRect(&rc);
    if (m_dwStyle & BTN_STYLE_THREESTATE)
        return DrawThreeState(hdc, rc);
    return DrawNineGrid(hdc, rc);
}

int CTButton::DrawThreeState(HDC hdc, const RECT& rc)
{
    int index = 0;
    if (m_bDown || (m_dwState & VSTATE_PRESSED))
        index = 2;
    else if (m_dwState & VSTATE_HOVER)
        index = 1;
    if (const CxImage* picture = Piece(index)) {
        const int w = static_cast<int>(picture->GetWidth());
        const int h = static_cast<int>(picture->GetHeight());
        ViewDrawNatural(picture, hdc, (rc.left + rc.right - w) / 2, (rc.top + rc.bottom - h) / 2);
    }
    if (m_dwStyle & BTN_STYLE_TEXT)
        DrawCaption(hdc, rc, 0);
    return 0;
}

int CTButton::DrawNineGrid(HDC hdc, const RECT& rc)
{
    const int r = m_nRadius;
    ViewClip clip(hdc, CreateRoundRectRgn(rc.left, rc.top, rc.right + 1, rc.bottom + 1, r, r));
    const bool pressed = (m_dwState & VSTATE_PRESSED) != 0;
    const bool hovered = (m_dwState & VSTATE_HOVER) != 0;
    const bool flat = (m_dwStyle & BTN_STYLE_FLAT) != 0;
    const bool backFill = (m_dwStyle & VSTYLE_BACKCOLOR) && !flat;
    const int d = pressed ? 1 : 0;

    int fill = backFill ? 8 : -1;
    if (pressed)
        fill = 10;
    else if (hovered)
        fill = 9;
    if (!(m_dwState & VSTATE_ACTIVE))
        fill = backFill ? 11 : -1;
    if (fill >= 0) {
        RECT area = rc;
        if ((m_dwStyle & VSTYLE_BORDER) || (flat && hovered))
            InflateRect(&area, -1, -1);
        ViewDrawPicture(Piece(fill), hdc, area.left, area.top, area.right - area.left,
                        area.bottom - area.top);
    }

    if ((m_dwStyle & BTN_STYLE_ICON) && m_pIcon && m_pIcon->IsValid()) {
        RECT in = rc;
        InflateRect(&in, -2, -2);
        const int w = static_cast<int>(m_pIcon->GetWidth());
        const int h = static_cast<int>(m_pIcon->GetHeight());
        const int x = m_uIconFormat == 1 ? (in.left + in.right - w) / 2 + d : in.left + d + 2;
        const int y = (in.top + in.bottom - h) / 2 + d;
        const CxImage* icon = m_pIcon;
        if (!(m_dwState & VSTATE_ACTIVE))
            icon = ViewGreyCopy(m_pIcon, &m_pGreyIcon);
        ViewDrawNatural(icon, hdc, x, y);
    }

    if (m_dwStyle & BTN_STYLE_TEXT)
        DrawCaption(hdc, rc, d);

    // A flat button shows a heavier frame only under the mouse; a toggle shows none at rest.
    int frame = 0;
    if (flat)
        frame = hovered || pressed ? 2 : 0;
    else if (m_dwStyle & VSTYLE_BORDER)
        frame = (m_dwStyle & BTN_STYLE_TOGGLE) && !hovered && !pressed && !m_bDown ? 0 : 1;
    if (frame)
        DrawFrame(hdc, rc, frame);
    return 0;
}

void CTButton::DrawCaption(HDC hdc, RECT rc, int shift)
{
    if (m_dwStyle & BTN_STYLE_ICON) {
        rc.left += 26;
        rc.right -= 5;
    }
    COLORREF color = kGreyText;
    if (m_dwStyle & VSTYLE_ENABLED) {
        OffsetRect(&rc, shift, shift);
        color = m_textColor;
    }
    HGDIOBJ oldFont = m_hFont ? SelectObject(hdc, m_hFont) : nullptr;
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    const COLORREF oldColor = ::SetTextColor(hdc, color);
    DrawTextW(hdc, m_szText, -1, &rc, m_uTextFormat);
    ::SetTextColor(hdc, oldColor);
    SetBkMode(hdc, oldMode);
    if (oldFont)
        SelectObject(hdc, oldFont);
}

void CTButton::DrawFrame(HDC hdc, const RECT& rc, int a)
{
    const int r = m_nRadius;
    const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
    ViewDrawPicture(Piece(4), hdc, L + r, T, R - L - 2 * r, a);
    ViewDrawPicture(Piece(5), hdc, R - a, T + r, a, B - T - 2 * r);
    ViewDrawPicture(Piece(6), hdc, L + r, B - a, R - L - 2 * r, a);
    ViewDrawPicture(Piece(7), hdc, L, T + r, a, B - T - 2 * r);
    ViewDrawNatural(Piece(0), hdc, L, T);
    ViewDrawNatural(Piece(1), hdc, R - r, T);
    ViewDrawNatural(Piece(2), hdc, R - r, B - r);
    ViewDrawNatural(Piece(3), hdc, L, B - r);
}
