/*
 * Implements a push button drawn mostly in code. It draws an optional vertical gradient or a
 * background fill, a frame cut from a PNG into nine pieces by kFrameRects, an optional head icon,
 * an icon and a caption. In message-manage mode it draws only the frame and two texts, one
 * left-aligned and one right-aligned. Click tracking comes from TrackClick; a toggle-style button
 * has its state put back after the release. Draw saves the font, background mode and text colour
 * of the DC and restores them afterwards.
 */
#include "ButtonEx.h"

#include <new>

#include "Button.h"
#include "ButtonFace.h"
#include "CxImage.h"
#include "ViewExtra.h"
#include "ViewPaint.h"

namespace {

const COLORREF kGreyText = 0x808080;
const COLORREF kFrameLine = 0x9FBAD2;
const COLORREF kOutline = 0xDCDCDC;

// Frame pieces: corners (top-left, top-right, bottom-right, bottom-left), edges (left, top,
// right, bottom) and the fill.
const RECT kFrameRects[9] = {{0, 0, 4, 4},   {5, 0, 9, 4}, {10, 0, 14, 4},
                             {15, 0, 19, 4}, {0, 5, 2, 6}, {3, 5, 4, 7},
                             {5, 5, 7, 6},   {8, 5, 9, 7}, {0, 8, 1, 28}};

void Line(HDC hdc, int x0, int y0, int x1, int y1)
{
    MoveToEx(hdc, x0, y0, nullptr);
    LineTo(hdc, x1, y1);
}

} // namespace

CTButtonEx::CTButtonEx()
    : m_pFrame(nullptr), m_pIcon(nullptr), m_pHeadIcon(nullptr), m_nIconFormat(0), m_szText{},
      m_uTextFormat(DT_SINGLELINE | DT_VCENTER), m_textColor(0), m_bGradualChange(1),
      m_bMsgManage(0), m_bUnderline(0), m_szMsgText1{}, m_szMsgText2{}, m_nTextOffsetX(0)
{
    m_borderColor = 0x797979;
    m_nRadius = 3;
}

CTButtonEx::~CTButtonEx()
{
    delete[] m_pFrame;
    delete m_pIcon;
    delete m_pHeadIcon;
    ViewExtraRemove(this);
}

int CTButtonEx::SetImage(const wchar_t* path)
{
    if (!path)
        return -1;
    // The old frame is freed before loading, and m_pFrame becomes whatever ViewCutPieces returns
    // for the new picture.
    delete[] m_pFrame;
    CxImage picture;
    ViewLoadPng(&picture, path);
    m_pFrame = ViewCutPieces(picture, kFrameRects, 9);
    Repaint();
    return 0;
}

int CTButtonEx::SetIconFile(const wchar_t* path)
{
    if (ButtonLoadIcon(&m_pIcon, &ViewExtraOf(this).grey, path) != 0)
        return -1;
    m_dwStyle |= BTN_STYLE_ICON;
    return 0;
}

int CTButtonEx::SetIconFormat(UINT format)
{
    m_nIconFormat = static_cast<int>(format);
    return 0;
}

int CTButtonEx::SetHeadIconFile(const wchar_t* path)
{
    // A null path keeps the current head icon and reports success, unlike SetImage, which returns
    // -1.
    if (!path)
        return 0;
    delete m_pHeadIcon;
    m_pHeadIcon = new (std::nothrow) CxImage;
    ViewLoadPng(m_pHeadIcon, path);
    return 0;
}

int CTButtonEx::SetText(const wchar_t* text)
{
    ViewCopyText(m_szText, text, 256);
    m_dwStyle |= BTN_STYLE_TEXT;
    return 0;
}

int CTButtonEx::SetTextFormat(UINT format)
{
    m_uTextFormat = format;
    return 0;
}

int CTButtonEx::SetTextColor(COLORREF color)
{
    m_textColor = color;
    return 0;
}

int CTButtonEx::SetGradualChange(int gradual)
{
    m_bGradualChange = gradual;
    return 0;
}

void CTButtonEx::SetMsgManageFlag(int on)
{
    m_bMsgManage = on;
}

void CTButtonEx::SetMsgManageText(const wchar_t* text1, const wchar_t* text2)
{
    // Each text is replaced only when its pointer is non-null, so one line can be updated without
    // touching the other.
    if (text1)
        ViewCopyText(m_szMsgText1, text1, 260);
    if (text2)
        ViewCopyText(m_szMsgText2, text2, 260);
    Repaint();
}

void CTButtonEx::SetTextOffsetX(int offset)
{
    m_nTextOffsetX = offset;
}

int CTButtonEx::ModifyState(DWORD remove, DWORD add, int redraw)
{
    CTView::ModifyState(remove, add, redraw);
    ButtonHoverLost(this, remove);
    return 0;
}

LRESULT CTButtonEx::HandleMsg(HWND host, UINT message, WPARAM, LPARAM lParam)
{
    // Read before TrackClick changes the state, so it holds the state the button had when this
    // message arrived.
    const DWORD before = m_dwState;
    const LRESULT answer = TrackClick(host, message, lParam);
    // A style-0x1000 button reports its click but keeps the pressed look until the caller
    // changes its state.
    if (answer && message == WM_LBUTTONUP && (m_dwStyle & BTN_STYLE_TOGGLE))
        SetState(before, 1);
    return answer;
}

void CTButtonEx::DrawFrame(HDC hdc, const RECT& rc)
{
    if (!m_pFrame)
        return;
    // Example with rc {0, 0, 100, 30}: the left edge is stretched to 2 x 22 at (0, 4), the top
    // edge to 92 x 2 at (4, 0), and the fill to 96 x 24 at (2, 3).
    const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
    const CxImage* p = m_pFrame;
    ViewDrawNatural(&p[0], hdc, L, T);
    ViewDrawNatural(&p[1], hdc, R - 4, T);
    ViewDrawNatural(&p[2], hdc, R - 4, B - 4);
    ViewDrawNatural(&p[3], hdc, L, B - 4);
    ViewDrawPicture(&p[4], hdc, L, T + 4, 2, B - T - 8);
    ViewDrawPicture(&p[5], hdc, L + 4, T, R - L - 8, 2);
    ViewDrawPicture(&p[6], hdc, R - 2, T + 4, 2, B - T - 8);
    ViewDrawPicture(&p[7], hdc, L + 4, B - 2, R - L - 8, 2);
    ViewDrawPicture(&p[8], hdc, L + 2, T + 3, R - L - 4, B - T - 6);
    // Two 1-pixel lines are drawn over the fill at T + 2 and B - 3. The pen is deselected before
    // it is deleted, because GDI must not delete a selected object.
    HPEN pen = CreatePen(PS_SOLID, 1, kFrameLine);
    HGDIOBJ old = SelectObject(hdc, pen);
    Line(hdc, L + 2, T + 2, R - 2, T + 2);
    Line(hdc, L + 2, B - 3, R - 2, B - 3);
    SelectObject(hdc, old);
    DeleteObject(pen);
}

void CTButtonEx::DrawMessageTexts(HDC hdc, const RECT& rc)
{
    if (m_szMsgText1[0]) {
        // The first text gets a 330-pixel box starting 12 pixels in from the left edge.
        RECT box = {rc.left + 12, rc.top, rc.left + 342, rc.bottom};
        DrawTextW(hdc, m_szMsgText1, -1, &box, DT_SINGLELINE | DT_VCENTER);
    }
    if (!m_szMsgText2[0])
        return;
    RECT measure = {rc.right - 90, rc.top, rc.right - 15, rc.bottom};
    // DT_CALCRECT only measures, so the second text can be right-aligned. Example: with rc.right
    // 400 and a width of 50, it is drawn in 335..385.
    DrawTextW(hdc, m_szMsgText2, -1, &measure, DT_CALCRECT | DT_SINGLELINE);
    const int width = measure.right - measure.left;
    RECT box = {rc.right - 15 - width, rc.top, rc.right - 15, rc.bottom};
    DrawTextW(hdc, m_szMsgText2, -1, &box, DT_SINGLELINE | DT_VCENTER);
    if (m_bUnderline) {
        HPEN pen = CreatePen(PS_SOLID, 1, 0xFFFFFF);
        HGDIOBJ old = SelectObject(hdc, pen);
        // The underline runs under the second text only, 6 pixels above the bottom edge.
        Line(hdc, box.left, rc.bottom - 6, rc.right - 15, rc.bottom - 6);
        SelectObject(hdc, old);
        DeleteObject(pen);
    }
}

void CTButtonEx::DrawGradient(HDC hdc, const RECT& rc)
{
    DrawFadingRows(hdc, rc);
    // The stock DC pen lets the colour be changed with SetDCPenColor without creating a pen. The
    // previous colour is restored, so the DC is returned as it was given.
    HGDIOBJ old = SelectObject(hdc, GetStockObject(DC_PEN));
    const COLORREF oldColor = GetDCPenColor(hdc);
    SetDCPenColor(hdc, kOutline);
    Line(hdc, rc.left, rc.top, rc.right, rc.top);
    Line(hdc, rc.left, rc.top + 1, rc.left, rc.bottom);
    Line(hdc, rc.right, rc.top + 1, rc.right, rc.bottom);
    Line(hdc, rc.left, rc.bottom, rc.right, rc.bottom);
    SetDCPenColor(hdc, oldColor);
    SelectObject(hdc, old);
}

int CTButtonEx::DrawHeadIcon(HDC hdc, const RECT& rc)
{
    if (!m_pHeadIcon || !m_pHeadIcon->IsValid())
        return 0;
    const int w = static_cast<int>(m_pHeadIcon->GetWidth());
    const int h = static_cast<int>(m_pHeadIcon->GetHeight());
    // The head icon is centred vertically: with a height of 30 and an icon 16 high it starts 7
    // pixels down.
    ViewDrawNatural(m_pHeadIcon, hdc, rc.left + 6, rc.top + (rc.bottom - rc.top - h) / 2);
    // The returned width plus 6 shifts the caption in Draw; it is 0 when there is no valid head
    // icon.
    return w + 6;
}

void CTButtonEx::DrawIcon(HDC hdc, const RECT& rc)
{
    if (!(m_dwStyle & BTN_STYLE_ICON) || !m_pIcon || !m_pIcon->IsValid())
        return;
    const int w = static_cast<int>(m_pIcon->GetWidth());
    const int h = static_cast<int>(m_pIcon->GetHeight());
    const int y = (rc.top + rc.bottom - h) / 2;
    // Format 1 centres the icon; any other value places it 20 pixels in from the right edge.
    const int x = m_nIconFormat == 1 ? (rc.left + rc.right - w) / 2 : rc.right - 20;
    // An inactive button draws the grey copy. The big-icon state stretches the icon 2 pixels
    // larger, drawn 2 pixels up and to the left, so a 16 x 16 icon becomes 18 x 18.
    if (!(m_dwState & VSTATE_ACTIVE))
        ViewDrawNatural(ViewExtraGrey(this, m_pIcon), hdc, x, y);
    else if (m_dwState & BTNEX_STATE_BIGICON)
        ViewDrawPicture(m_pIcon, hdc, x - 2, y - 2, w + 2, h + 2);
    else
        ViewDrawNatural(m_pIcon, hdc, x, y);
}

int CTButtonEx::Draw(HDC hdc)
{
    if (!IsVisible())
        return 0;
    RECT rc;
    GetScrollViewRect(&rc);
    // The font is selected only if one is set, and oldFont stays null otherwise, so the restore at
    // the end is skipped.
    HGDIOBJ oldFont = m_hFont ? SelectObject(hdc, m_hFont) : nullptr;
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    const COLORREF oldColor = GetTextColor(hdc);
    if (m_bMsgManage) {
        DrawFrame(hdc, rc);
        ::SetTextColor(hdc, m_textColor);
        DrawMessageTexts(hdc, rc);
    } else {
        // The gradient takes precedence; the background colour is used only when the gradient is
        // turned off.
        if (m_bGradualChange)
            DrawGradient(hdc, rc);
        else if (m_dwStyle & VSTYLE_BACKCOLOR)
            DrawBackground(hdc, &rc, m_bkColor);
        DrawFrame(hdc, rc);
        const int headShift = DrawHeadIcon(hdc, rc);
        DrawIcon(hdc, rc);
        if (m_dwStyle & BTN_STYLE_TEXT) {
            RECT caption = rc;
            // A text offset replaces the icon margins, and the head icon shift is added only in
            // this case. Example: an offset of 10 and a 16-pixel head icon move the left edge by
            // 32.
            if (m_nTextOffsetX) {
                caption.left += m_nTextOffsetX + headShift;
            } else if (m_dwStyle & BTN_STYLE_ICON) {
                caption.left += 20;
                caption.right -= 5;
            }
            ::SetTextColor(hdc, (m_dwStyle & VSTYLE_ENABLED) ? m_textColor : kGreyText);
            DrawTextW(hdc, m_szText, -1, &caption, m_uTextFormat);
        }
    }
    ::SetTextColor(hdc, oldColor);
    SetBkMode(hdc, oldMode);
    if (oldFont)
        SelectObject(hdc, oldFont);
    return 0;
}
