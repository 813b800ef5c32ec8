/*
 * Draws a push button from the pieces of one picture and toggles a selected flag on each press.
 * The piece count and the grey-icon cache live in a side record keyed by this object
 * (ViewExtraOf), not in the class. Each paint copies the fields into a ButtonFace for
 * DrawButtonFace. The face's down and toggleFrame stay false, so the button never looks held.
 */
#include "ButtonNum.h"

#include "Button.h"
#include "CxImage.h"
#include "ViewExtra.h"
#include "ViewPaint.h"

CTButtonNum::CTButtonNum()
    : m_pImage(nullptr), m_pIcon(nullptr), m_uIconFormat(0), m_szText{},
      m_uTextFormat(DT_SINGLELINE | DT_VCENTER | DT_CENTER), m_textColor(0), m_bSelected(0),
      m_bHandCursor(0), m_nButtonStyle(0)
{
    // The radius is used both for the cut in SetImage and for the rounded clip in Draw.
    m_borderColor = 0x797979;
    m_nRadius = 3;
}

CTButtonNum::~CTButtonNum()
{
    delete[] m_pImage;
    delete m_pIcon;
    // Drops the side record that holds the piece count and the grey icon.
    ViewExtraRemove(this);
}

int CTButtonNum::SetImage(const wchar_t* path)
{
    delete[] m_pImage;
    int count = 0;
    m_pImage =
        CutButtonPieces(m_dwStyle & ~static_cast<DWORD>(BTN_STYLE_SQUARE), m_nRadius, path, &count);
    ViewExtraSetPieces(this, count);
    if (!m_pImage)
        return -1;
    Repaint();
    return 0;
}

int CTButtonNum::SetText(const wchar_t* text)
{
    ViewCopyText(m_szText, text, 256);
    // The text style bit is what makes Draw paint the caption.
    m_dwStyle |= BTN_STYLE_TEXT;
    return 0;
}

int CTButtonNum::SetIconFile(const wchar_t* path)
{
    if (ButtonLoadIcon(&m_pIcon, &ViewExtraOf(this).grey, path) != 0)
        return -1;
    // The icon bit is set only once a picture object exists, even if the file did not load.
    m_dwStyle |= BTN_STYLE_ICON;
    return 0;
}

int CTButtonNum::SetIconFormat(UINT format)
{
    m_uIconFormat = format;
    return 0;
}

int CTButtonNum::SetTextFormat(UINT format)
{
    m_uTextFormat = format;
    return 0;
}

int CTButtonNum::SetTextColor(COLORREF color)
{
    m_textColor = color;
    return 0;
}

int CTButtonNum::IsSelected()
{
    return m_bSelected;
}

int CTButtonNum::SetCurSel()
{
    // Flips the flag rather than setting it.
    m_bSelected = !m_bSelected;
    return 0;
}

void CTButtonNum::SetCursor(int handCursor)
{
    m_bHandCursor = handCursor;
}

void CTButtonNum::SetButtonStyle(int style)
{
    m_nButtonStyle = style;
}

int CTButtonNum::ModifyState(DWORD remove, DWORD add, int redraw)
{
    CTView::ModifyState(remove, add, redraw);
    ButtonHoverLost(this, remove);
    return 0;
}

LRESULT CTButtonNum::HandleMsg(HWND host, UINT message, WPARAM, LPARAM lParam)
{
    // The shared click steps already reset the state to normal on the release.
    const LRESULT answer = TrackClick(host, message, lParam);
    // A zero answer means the shared click steps did not handle the message. A hit test goes back
    // unchanged.
    if (!answer || message == WM_NCHITTEST)
        return answer;
    if (message == WM_MOUSEMOVE && m_bHandCursor)
        ViewSetSystemCursor(IDC_HAND);
    else if (message == WM_LBUTTONDOWN)
        m_bSelected = !m_bSelected;
    return answer;
}

int CTButtonNum::Draw(HDC hdc)
{
    if (!IsVisible() || !m_pImage)
        return 0;
    RECT rc;
    GetScrollViewRect(&rc);
    ViewExtra& extra = ViewExtraOf(this);
    ButtonFace face = {};
    face.pieces = m_pImage;
    face.count = extra.pieces;
    face.icon = m_pIcon;
    face.greyIcon = &extra.grey;
    face.text = m_szText;
    face.textFormat = m_uTextFormat;
    face.textColor = m_textColor;
    face.font = m_hFont;
    face.style = m_dwStyle;
    face.state = m_dwState;
    face.radius = m_nRadius;
    face.iconFormat = m_uIconFormat;
    face.iconAtLeft = true;
    face.captionLeft = 23;
    face.captionRight = 2;
    // captionLeft 23 leaves room for the icon kept at the left.
    face.captionDrop = m_nButtonStyle == 1 ? 4 : 0;
    DrawButtonFace(hdc, rc, face);
    return 0;
}
