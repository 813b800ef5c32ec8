/*
 * Implements a skinned push button. Its pictures are pieces that CutButtonPieces cuts from one
 * file according to the current style and radius, and the piece count lives in the ViewExtra side
 * store rather than in the object. HandleMsg lets TrackClick do hover, press and click reporting,
 * then adds the hand cursor, the selected flag and the toggle behaviour. Draw takes a ButtonFace
 * snapshot from Face and hands it to DrawButtonFace.
 */
#include "Button.h"

#include "CxImage.h"
#include "ViewExtra.h"
#include "ViewPaint.h"

CTButton::CTButton()
    : m_pImage(nullptr), m_pIcon(nullptr), m_uIconFormat(0), m_szText{},
      m_uTextFormat(DT_SINGLELINE | DT_VCENTER | DT_CENTER), m_textColor(0), m_bSelected(0),
      m_bHandCursor(0), m_bDown(0)
{
    m_borderColor = 0x797979;
    m_nRadius = 3;
}

CTButton::~CTButton()
{
    FreePieces();
    delete m_pIcon;
    ViewExtraRemove(this);
}

void CTButton::FreePieces()
{
    delete[] m_pImage;
    m_pImage = nullptr;
    // The count is reset with the pointer, so Face never reports pieces that were already freed.
    ViewExtraSetPieces(this, 0);
}

int CTButton::SetImage(const wchar_t* path)
{
    FreePieces();
    int count = 0;
    m_pImage = CutButtonPieces(m_dwStyle, m_nRadius, path, &count);
    // On failure FreePieces has already left no pieces and a count of 0, so Draw draws nothing.
    if (!m_pImage)
        return -1;
    ViewExtraSetPieces(this, count);
    Repaint();
    return 0;
}

int CTButton::SetText(const wchar_t* text)
{
    ViewCopyText(m_szText, text, 256);
    // The flag is only ever set here, so an empty text still leaves caption drawing on.
    m_dwStyle |= BTN_STYLE_TEXT;
    return 0;
}

int CTButton::SetIconFile(const wchar_t* path)
{
    if (ButtonLoadIcon(&m_pIcon, &ViewExtraOf(this).grey, path) != 0)
        return -1;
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
    // Flips the flag rather than setting it; WM_LBUTTONDOWN in HandleMsg flips it the same way.
    m_bSelected = !m_bSelected;
    return 0;
}

int CTButton::SetDown(bool down)
{
    m_bDown = down ? 1 : 0;
    // Redraws in the default state; the down flag reaches the picture through Face().down.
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
    ButtonHoverLost(this, remove);
    return 0;
}

LRESULT CTButton::HandleMsg(HWND host, UINT message, WPARAM, LPARAM lParam)
{
    // Read before TrackClick, because the toggle branch below needs the value from before this
    // release.
    const int wasDown = m_bDown;
    LRESULT answer = TrackClick(host, message, lParam);
    // A zero answer means TrackClick did not take the message; a WM_NCHITTEST answer is returned
    // unchanged.
    if (!answer || message == WM_NCHITTEST)
        return answer;
    if (message == WM_MOUSEMOVE && m_bHandCursor)
        ViewSetSystemCursor(IDC_HAND);
    else if (message == WM_LBUTTONDOWN)
        m_bSelected = !m_bSelected;
    else if (message == WM_LBUTTONUP && (m_dwStyle & BTN_STYLE_TOGGLE)) {
        // The click is posted already; the toggle's new state is set before it is read.
        m_bDown = !wasDown;
        // Example: when wasDown is 0, m_bDown becomes 1 and the state is pressed; on the next
        // release wasDown is 1, so m_bDown becomes 0 and the state returns to default.
        SetState(wasDown ? VSTATE_DEFAULT : VSTATE_PRESSED, 1);
    }
    return answer;
}

ButtonFace CTButton::Face()
{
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
    face.down = m_bDown != 0;
    face.toggleFrame = true;
    face.threeStateCaption = true;
    face.captionLeft = 26;
    face.captionRight = 5;
    return face;
}

int CTButton::Draw(HDC hdc)
{
    // Without pieces nothing is drawn, not even the text or the icon.
    if (!IsVisible() || !m_pImage)
        return 0;
    RECT rc;
    GetScrollViewRect(&rc);
    DrawButtonFace(hdc, rc, Face());
    return 0;
}
