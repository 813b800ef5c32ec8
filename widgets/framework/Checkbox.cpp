/*
 * Implements a check box or radio item drawn from a strip of four pictures plus a text, and a
 * group view that passes mouse input to its check-box children and tracks which child index is
 * selected. The check box keeps its checked, hover and pressed flags in the view state word. Draw
 * picks the picture from those flags, while HandleMsg sets them and posts VN_CLICKED to the host
 * window. The group forwards moves, presses and releases to the enabled child under the point. On
 * a release it calls SetCurSel before passing the release on, so the old selection is unchecked
 * and the new one checked before the child reacts.
 */
#include "Checkbox.h"

#include "CxImage.h"
#include "ViewPaint.h"

CTCheckbox::CTCheckbox() : m_textColor(0x444444), m_pImage(nullptr), m_szText{}, m_nImageSize(12)
{
    // Check boxes start without a background fill; Draw paints one only if VSTYLE_BACKCOLOR is set
    // again later.
    m_dwStyle &= ~static_cast<DWORD>(VSTYLE_BACKCOLOR);
}

CTCheckbox::~CTCheckbox()
{
    delete[] m_pImage;
}

int CTCheckbox::SetImage(const wchar_t* path)
{
    delete[] m_pImage;
    // Radio items always use 14-pixel squares, overriding any size set earlier by
    // SetCheckImgeSize.
    if (m_dwStyle & CHECKBOX_STYLE_RADIO)
        m_nImageSize = 14;
    const int s = m_nImageSize;
    CxImage picture;
    ViewLoadPng(&picture, path);
    // The strip is cut into four s-by-s squares from left to right; with s = 12 the second square
    // is {12,0,24,12}.
    const RECT rects[4] = {
        {0, 0, s, s}, {s, 0, 2 * s, s}, {2 * s, 0, 3 * s, s}, {3 * s, 0, 4 * s, s}};
    m_pImage = ViewCutPieces(picture, rects, 4);
    // m_pImage stays null when the cut fails; Draw then skips the picture and draws only the text.
    return m_pImage ? 0 : -1;
}

int CTCheckbox::SetText(const wchar_t* text)
{
    ViewCopyText(m_szText, text, 256);
    return 0;
}

void CTCheckbox::SetCheckImgeSize(int size)
{
    m_nImageSize = size;
}

int CTCheckbox::IsSelected()
{
    return (m_dwState & VSTATE_SELECTED) ? 1 : 0;
}

int CTCheckbox::SetSel(int select)
{
    if (select)
        ModifyState(0, VSTATE_SELECTED, 1);
    else
        ModifyState(VSTATE_SELECTED, 0, 1);
    return 0;
}

int CTCheckbox::Draw(HDC hdc)
{
    if (!IsVisible())
        return 0;
    RECT rc;
    GetScrollViewRect(&rc);
    if (m_dwStyle & VSTYLE_BACKCOLOR)
        DrawBackground(hdc, &rc, m_bkColor);
    const bool checked = (m_dwState & VSTATE_SELECTED) != 0;
    int picture;
    if (m_dwStyle & VSTYLE_ENABLED) {
        const bool hovered = (m_dwState & VSTATE_HOVER) != 0;
        // Enabled: 0 unchecked, 1 checked, 2 unchecked hovered, 3 checked hovered. Disabled items
        // use 2 or 3 whatever the hover.
        picture = checked ? (hovered ? 3 : 1) : (hovered ? 2 : 0);
    } else {
        picture = checked ? 3 : 2;
    }
    if (m_pImage)
        ViewDrawNatural(&m_pImage[picture], hdc, rc.left, (rc.top + rc.bottom - m_nImageSize) / 2);
    HGDIOBJ oldFont = m_hFont ? SelectObject(hdc, m_hFont) : nullptr;
    const COLORREF oldColor = ::SetTextColor(hdc, m_textColor);
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    // Text starts 3 pixels right of the picture, for example 15 pixels in for a 12-pixel picture.
    RECT text = {rc.left + m_nImageSize + 3, rc.top, rc.right, rc.bottom};
    DrawTextW(hdc, m_szText, -1, &text, DT_SINGLELINE | DT_VCENTER);
    SetBkMode(hdc, oldMode);
    ::SetTextColor(hdc, oldColor);
    if (oldFont)
        SelectObject(hdc, oldFont);
    return 0;
}

LRESULT CTCheckbox::HandleMsg(HWND host, UINT message, WPARAM, LPARAM lParam)
{
    // Hidden or disabled items ignore every message, hit tests included.
    if (!IsVisible() || !(m_dwStyle & VSTYLE_ENABLED))
        return 0;
    if (message == WM_NCHITTEST)
        return ViewHitTestScreen(this, host, lParam);
    POINT point = ViewPointFromLParam(lParam);
    switch (message) {
    case WM_MOUSEMOVE:
        if (PtInRect(point))
            ModifyState(0, VSTATE_HOVER, 1);
        return 0;
    case WM_LBUTTONDOWN:
        if (!PtInRect(point))
            return 0;
        ModifyState(0, VSTATE_PRESSED, 1);
        PostMessageW(host, WM_COMMAND, MAKEWPARAM(m_wId, VN_CLICKED), 0);
        return 1;
    case WM_LBUTTONUP:
        // A release counts only if this item saw the press and the pointer is still inside, so
        // dragging off the item cancels the click.
        if (!(m_dwState & VSTATE_PRESSED) || !PtInRect(point))
            return 0;
        // Pressed is cleared without a redraw; SetSel below redraws when the item has the radio or
        // check style.
        ModifyState(VSTATE_PRESSED, 0, 0);
        if (m_dwStyle & CHECKBOX_STYLE_RADIO)
            SetSel(1);
        else if (m_dwStyle & CHECKBOX_STYLE_CHECK)
            SetSel(!IsSelected());
        PostMessageW(host, WM_COMMAND, MAKEWPARAM(m_wId, VN_CLICKED), 0);
        return 1;
    case WM_MOUSELEAVE:
        ModifyState(VSTATE_HOVER, 0, 1);
        return 0;
    default:
        return 0;
    }
}

CTCheckboxGroup::CTCheckboxGroup() : m_nCurSel(-1) {}

CTCheckboxGroup::~CTCheckboxGroup() = default;

int CTCheckboxGroup::Draw(HDC hdc)
{
    return CTView::Draw(hdc);
}

int CTCheckboxGroup::SetVisible(int visible, int redraw)
{
    // Only the children change; the group's own visible flag is left as it was.
    for (int i = 0; i < GetChildItemCount(); ++i) {
        if (CTView* child = GetView(i))
            child->SetVisible(visible, redraw);
    }
    return 0;
}

int CTCheckboxGroup::Enable(int enable, int redraw)
{
    if (enable)
        m_dwStyle |= VSTYLE_ENABLED;
    else
        m_dwStyle &= ~static_cast<DWORD>(VSTYLE_ENABLED);
    for (int i = 0; i < GetChildItemCount(); ++i) {
        if (CTView* child = GetView(i))
            child->Enable(enable, redraw);
    }
    return 0;
}

CTScrollBar* CTCheckboxGroup::GetScrollBar(int vertical)
{
    // The group has no scroll bar of its own and answers with its container's, or null without a
    // container.
    return m_pContainer ? m_pContainer->GetScrollBar(vertical) : nullptr;
}

int CTCheckboxGroup::GetScrollViewRect(RECT* rect)
{
    if (!rect)
        return 0;
    // With no children the result stays an empty rectangle.
    SetRectEmpty(rect);
    for (int i = 0; i < GetChildItemCount(); ++i) {
        CTView* child = GetView(i);
        if (!child)
            continue;
        RECT area;
        child->GetScrollViewRect(&area);
        UnionRect(rect, rect, &area);
    }
    return 0;
}

int CTCheckboxGroup::SetCurSel(int index)
{
    // The old child is found by index, so m_nCurSel must still match the child order when this
    // runs.
    if (m_nCurSel != -1) {
        if (auto* old = dynamic_cast<CTCheckbox*>(GetView(m_nCurSel)))
            old->SetSel(0);
    }
    // index is stored even when no check box sits at that position; -1 leaves nothing checked.
    m_nCurSel = index;
    if (auto* now = dynamic_cast<CTCheckbox*>(GetView(index)))
        now->SetSel(1);
    return 0;
}

int CTCheckboxGroup::GetCurSel()
{
    return m_nCurSel;
}

CTView* CTCheckboxGroup::EnabledChildAt(POINT point)
{
    for (int i = 0; i < GetChildItemCount(); ++i) {
        CTView* child = GetView(i);
        if (child && child->IsEnable() && child->PtInRect(point))
            return child;
    }
    return nullptr;
}

LRESULT CTCheckboxGroup::HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsVisible() || !(m_dwStyle & VSTYLE_ENABLED))
        return 0;
    POINT point = ViewPointFromLParam(lParam);
    switch (message) {
    case WM_NCHITTEST: {
        // Hit tests arrive in screen coordinates; any child under the point counts, enabled or
        // not.
        ScreenToClient(host, &point);
        for (int i = 0; i < GetChildItemCount(); ++i) {
            CTView* child = GetView(i);
            if (child && child->PtInRect(point))
                return 1;
        }
        return 0;
    }
    case WM_MOUSEMOVE: {
        LRESULT answer = 0;
        for (int i = 0; i < GetChildItemCount(); ++i) {
            CTView* child = GetView(i);
            if (!child)
                continue;
            const bool under = child->IsEnable() && child->PtInRect(point);
            // Each child gets either a move or a leave, so children not under the pointer lose
            // their hover; the returned answer is the last child's.
            answer = child->HandleMsg(host, under ? WM_MOUSEMOVE : WM_MOUSELEAVE, wParam, lParam);
        }
        return answer;
    }
    case WM_LBUTTONDOWN: {
        CTView* child = EnabledChildAt(point);
        return child ? child->HandleMsg(host, message, wParam, lParam) : 0;
    }
    case WM_LBUTTONUP: {
        CTView* child = EnabledChildAt(point);
        if (!child)
            return 0;
        for (int i = 0; i < GetChildItemCount(); ++i) {
            if (GetView(i) == child) {
                // The selection follows the released child's position in the child list.
                SetCurSel(i);
                break;
            }
        }
        return child->HandleMsg(host, message, wParam, lParam);
    }
    default:
        return 0;
    }
}
