/*
 * Implements the collapsible group box: its background, border, header pictures and header text,
 * and the mouse handling that toggles its expanded state. SetImage cuts one PNG into four pieces,
 * and Draw picks among them: the header strip by hover, the arrow by the expanded bit. Drawing and
 * hit testing both take the header from GetHeaderRect, so they share one geometry. A button press
 * anywhere in the view sets pressed, but only a release inside the header flips the expanded bit
 * and posts VN_CLICKED to the host.
 */
#include "GroupBox.h"

#include "CxImage.h"
#include "ViewPaint.h"

CTGroupBox::CTGroupBox()
    : m_pImage(nullptr), m_szText{}, m_uTextFormat(DT_SINGLELINE | DT_VCENTER), m_nHeaderHeight(25)
{
    m_dwStyle |= VSTYLE_BORDER | VSTYLE_BACKCOLOR;
    m_borderColor = 0xE2E0CF;
    m_bkColor = 0xFFFFFF;
}

CTGroupBox::~CTGroupBox()
{
    delete[] m_pImage;
}

int CTGroupBox::SetImage(const wchar_t* path)
{
    // The old pieces are freed before loading, so a file that fails to load still replaces them.
    delete[] m_pImage;
    CxImage picture;
    ViewLoadPng(&picture, path);
    const int h = static_cast<int>(picture.GetHeight());
    // Two 7 x 10 arrows side by side in rows 0 to 9, then two 1-pixel-wide columns from row 11
    // down to the picture's bottom, at x 0 and x 2; Draw spreads a column over the whole header
    // width.
    const RECT rects[4] = {{0, 0, 7, 10}, {8, 0, 15, 10}, {0, 11, 1, h}, {2, 11, 3, h}};
    m_pImage = ViewCutPieces(picture, rects, 4);
    m_dwStyle |= GROUPBOX_STYLE_PICTURES;
    return 0;
}

int CTGroupBox::SetText(const wchar_t* text)
{
    m_dwStyle |= GROUPBOX_STYLE_TEXT;
    // 1024 is the size of m_szText.
    ViewCopyText(m_szText, text, 1024);
    return 0;
}

int CTGroupBox::GetHeaderRect(RECT* rect)
{
    if (!rect)
        return 0;
    RECT rc;
    // The header is inset 2 pixels on three sides and is m_nHeaderHeight tall: a view at
    // (10,20)-(210,120) with the default 25 gives (12,22)-(208,47).
    GetScrollViewRect(&rc);
    *rect = {rc.left + 2, rc.top + 2, rc.right - 2, rc.top + 2 + m_nHeaderHeight};
    return 0;
}

int CTGroupBox::IsExpand()
{
    return (m_dwState & GROUPBOX_STATE_EXPANDED) ? 1 : 0;
}

int CTGroupBox::SetRect(int left, int top, int right, int bottom)
{
    CTView::SetRect(left, top, right, bottom);
    Repaint();
    return 0;
}

int CTGroupBox::Draw(HDC hdc)
{
    if (!IsVisible())
        return 0;
    RECT rc, hr;
    GetScrollViewRect(&rc);
    GetHeaderRect(&hr);
    if (m_dwStyle & VSTYLE_BACKCOLOR)
        DrawBackground(hdc, &rc, m_bkColor);
    if (m_dwStyle & VSTYLE_BORDER)
        DrawBorder(hdc);
    const bool hovered = (m_dwState & VSTATE_HOVER) != 0;
    if (m_pImage && (m_dwStyle & GROUPBOX_STYLE_PICTURES)) {
        // Index 2 is the hovered strip and 3 the normal one, in the order of the rectangles in
        // SetImage.
        const CxImage& strip = m_pImage[hovered ? 2 : 3];
        ViewDrawPicture(&strip, hdc, hr.left, hr.top, hr.right - hr.left,
                        static_cast<int>(strip.GetHeight()));
        if (hovered && (m_dwStyle & GROUPBOX_STYLE_ARROW)) {
            // The arrow's left edge sits at the header's centre and it is centred vertically:
            // header rows 22 to 47 with a 10-pixel arrow give y = (22 + 47 - 10) / 2 = 29.
            const CxImage& arrow = m_pImage[IsExpand() ? 1 : 0];
            ViewDrawNatural(&arrow, hdc, (hr.left + hr.right) / 2,
                            (hr.top + hr.bottom - static_cast<int>(arrow.GetHeight())) / 2);
        }
    }
    if (m_dwStyle & GROUPBOX_STYLE_TEXT) {
        RECT text = {hr.left + 8, hr.top, hr.right - 8, hr.bottom};
        // A transparent background keeps the strip visible behind the text.
        const int oldMode = SetBkMode(hdc, TRANSPARENT);
        DrawTextW(hdc, m_szText, -1, &text, m_uTextFormat);
        SetBkMode(hdc, oldMode);
    }
    return 0;
}

LRESULT CTGroupBox::HandleMsg(HWND host, UINT message, WPARAM, LPARAM lParam)
{
    if (!IsVisible() || !(m_dwStyle & VSTYLE_ENABLED))
        return 0;
    // The hit test is answered before the inert check, so an inert group still answers
    // WM_NCHITTEST.
    if (message == WM_NCHITTEST)
        return ViewHitTestScreen(this, host, lParam);
    if (m_dwStyle & GROUPBOX_STYLE_INERT)
        return 0;
    POINT point = ViewPointFromLParam(lParam);
    RECT header;
    GetHeaderRect(&header);
    const bool inHeader = ::PtInRect(&header, point) != 0;
    switch (message) {
    case WM_MOUSEMOVE:
        // A move outside the view leaves hover as it is; WM_MOUSELEAVE clears it.
        if (!PtInRect(point))
            break;
        if (inHeader && !(m_dwState & VSTATE_HOVER))
            ModifyState(0, VSTATE_HOVER, 1);
        else if (!inHeader && (m_dwState & VSTATE_HOVER))
            ModifyState(VSTATE_HOVER, 0, 1);
        break;
    case WM_LBUTTONDOWN:
        // Pressed is set for a press anywhere in the view, but only a release inside the header
        // counts as a click.
        if (PtInRect(point))
            ModifyState(0, VSTATE_PRESSED, 1);
        break;
    case WM_LBUTTONUP:
        if (inHeader && (m_dwState & VSTATE_PRESSED)) {
            ModifyState(VSTATE_PRESSED, 0, 1);
            // Flips the expanded bit: it is removed, then added back only if it was clear before.
            ModifyState(GROUPBOX_STATE_EXPANDED, ~m_dwState & GROUPBOX_STATE_EXPANDED, 1);
            // The group only reports the click; showing or hiding the content is left to the host.
            PostMessageW(host, WM_COMMAND, MAKEWPARAM(m_wId, VN_CLICKED), 0);
        }
        break;
    case WM_MOUSELEAVE:
        if (m_dwState & (VSTATE_HOVER | VSTATE_PRESSED))
            ModifyState(VSTATE_HOVER | VSTATE_PRESSED, 0, 1);
        break;
    default:
        break;
    }
    return 0;
}
