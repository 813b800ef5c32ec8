/*
 * A skinned push button that toggles a selected state on click and posts WM_COMMAND with
 * VN_CLICKED to the host. HandleMsg moves the hover, pressed, selected and released state bits
 * through ModifyState. Draw picks a fill piece from those bits, then draws the centred icon and
 * the frame.
 */
#include "PushButton.h"

#include "CxImage.h"
#include "ViewPaint.h"

CTPushButton::CTPushButton() = default;

CTPushButton::~CTPushButton() = default;

int CTPushButton::IsSelected()
{
    return (m_dwState & VSTATE_SELECTED) ? 1 : 0;
}

int CTPushButton::SetCurSel(int select)
{
    if (select)
        ModifyState(0, VSTATE_SELECTED, 1);
    else
        ModifyState(VSTATE_SELECTED, 0, 1);
    return 0;
}

LRESULT CTPushButton::HandleMsg(HWND host, UINT message, WPARAM, LPARAM lParam)
{
    if (!IsVisible() || !(m_dwStyle & VSTYLE_ENABLED))
        return 0;
    // Hit tests are answered before any point is taken from lParam.
    if (message == WM_NCHITTEST)
        return ViewHitTestScreen(this, host, lParam);
    POINT point = ViewPointFromLParam(lParam);
    switch (message) {
    case WM_MOUSEMOVE:
        // After a click deselects the button, the released bit blocks hover until WM_MOUSELEAVE
        // clears it.
        if (m_dwState & PUSHBTN_STATE_RELEASED)
            return 0;
        if (PtInRect(point)) {
            if (m_bEnableToolTip)
                ActivateToolTip(1, 0, 0);
            // A selected button never gains hover.
            if (!(m_dwState & (VSTATE_HOVER | VSTATE_SELECTED)))
                ModifyState(0, VSTATE_HOVER, 1);
        } else if (m_dwState & VSTATE_HOVER) {
            ModifyState(VSTATE_HOVER, 0, 1);
        }
        return 0;
    case WM_LBUTTONDOWN:
        if (!PtInRect(point))
            return 0;
        // Pressing hides the tooltip; the only place that turns it back on is WM_MOUSELEAVE.
        EnableToolTip(0);
        ModifyState(0, VSTATE_PRESSED, 1);
        return 1;
    case WM_LBUTTONUP:
        // A release counts only if it ends inside the button after a press on it.
        if (!(m_dwState & VSTATE_PRESSED) || !PtInRect(point))
            return 0;
        EnableToolTip(0);
        // A click on a selected button clears it and sets released. A click on an unselected
        // button selects it.
        if (m_dwState & VSTATE_SELECTED) {
            ModifyState(VSTATE_PRESSED | VSTATE_SELECTED, PUSHBTN_STATE_RELEASED, 1);
        } else {
            ModifyState(VSTATE_HOVER | VSTATE_PRESSED, VSTATE_SELECTED, 1);
        }
        // The host is notified of both kinds of click, after the state has changed.
        PostMessageW(host, WM_COMMAND, MAKEWPARAM(m_wId, VN_CLICKED), 0);
        return 0;
    case WM_MOUSELEAVE:
        m_bEnableToolTip = 1;
        ActivateToolTip(0, 0, 0);
        // Leaving resets every transient bit and keeps the selection.
        ModifyState(VSTATE_HOVER | VSTATE_PRESSED | PUSHBTN_STATE_RELEASED, 0, 1);
        return 0;
    default:
        return 0;
    }
}

int CTPushButton::Draw(HDC hdc)
{
    if (!IsVisible() || !m_pImage)
        return 0;
    RECT rc;
    GetScrollViewRect(&rc);
    const ButtonFace face = Face();
    const int r = m_nRadius;
    ViewClip clip(hdc, CreateRoundRectRgn(rc.left, rc.top, rc.right + 1, rc.bottom + 1, r, r));
    const bool pushed = (m_dwState & (VSTATE_PRESSED | VSTATE_SELECTED)) != 0;
    // Piece 10 for pressed or selected, 9 for hover, 11 for an inactive button, and no fill
    // otherwise, so an active idle button shows only what lies below it.
    int fill = -1;
    if (pushed)
        fill = 10;
    else if (m_dwState & VSTATE_HOVER)
        fill = 9;
    else if (!(m_dwState & VSTATE_ACTIVE))
        fill = 11;
    if (fill >= 0) {
        RECT area = rc;
        // With a border the fill is inset 1 pixel, so it does not paint over the border.
        if (m_dwStyle & VSTYLE_BORDER)
            InflateRect(&area, -1, -1);
        ViewDrawPicture(ButtonPiece(face, fill), hdc, area.left, area.top, area.right - area.left,
                        area.bottom - area.top);
    }
    if ((m_dwStyle & BTN_STYLE_ICON) && m_pIcon && m_pIcon->IsValid()) {
        // The icon is centred and moved 1 pixel down and right while pushed. For example, a width
        // of 40 and an icon 16 wide gives x = 12, or 13 when pushed.
        const int d = pushed ? 1 : 0;
        const int w = static_cast<int>(m_pIcon->GetWidth());
        const int h = static_cast<int>(m_pIcon->GetHeight());
        ViewDrawNatural(m_pIcon, hdc, (rc.left + rc.right - w) / 2 + d,
                        (rc.top + rc.bottom - h) / 2 + d);
    }
    // The frame is drawn only while pushed or hovered.
    if (pushed || (m_dwState & VSTATE_HOVER))
        DrawButtonFrame(hdc, rc, face, 1);
    return 0;
}
