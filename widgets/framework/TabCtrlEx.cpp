/*
 * Keeps a strip of picture tabs, each a heap record in m_tabs holding its icons, arrow pictures,
 * tooltip text and rectangle. InsertPage and SetRect lay tabs out left to right from x = 0 by
 * their stored widths, and Draw stretches the background, hover and pressed pictures under each
 * tab's icon. Mouse input reaches HandleMsg, which hands moves to OnMouseMove (hover flags and
 * tooltip) and presses to OnLButtonDown (selection, WM_VIEW_TABCHANGE, and the arrow menu). The
 * menu's choice comes back through DoWithMenuEvent, which posts WM_VIEW_TABMENU and sets the
 * arrows back to their hidden state.
 */
#include "TabCtrlEx.h"

#include <new>

#include "Container.h"
#include "CxImage.h"
#include "TabCtrl.h"
#include "ViewPaint.h"

namespace {

// A picture loaded from path, NULL for a NULL path.
CxImage* LoadOrNull(const wchar_t* path)
{
    if (!path)
        return nullptr;
    auto* picture = new (std::nothrow) CxImage;
    TabLoadPicture(picture, path);
    return picture;
}

// Frees the old picture first, so a NULL path leaves the slot empty rather than keeping the
// previous picture.
void Replace(CxImage** picture, const wchar_t* path)
{
    delete *picture;
    *picture = LoadOrNull(path);
}

// Natural size, centred in r when r is larger, else at its left or top edge.
void DrawCentred(const CxImage* picture, HDC hdc, const RECT& r)
{
    if (!picture || !picture->IsValid())
        return;
    const int w = static_cast<int>(picture->GetWidth());
    const int h = static_cast<int>(picture->GetHeight());
    const int rw = r.right - r.left, rh = r.bottom - r.top;
    // Example: a 16 x 16 picture in a 40 x 30 rectangle at the origin is drawn at (12, 7); a
    // picture wider than r starts at r.left and overflows to the right.
    ViewDrawNatural(picture, hdc, rw > w ? r.left + (rw - w) / 2 : r.left,
                    rh > h ? r.top + (rh - h) / 2 : r.top);
}

void Stretch(const CxImage* picture, HDC hdc, const RECT& r)
{
    ViewDrawPicture(picture, hdc, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The box of every tab: the tabs are measured from the host's left edge, not the strip's, so
// they may lie outside the strip's rectangle.
RECT TabsBox(const std::vector<sTabItemInfo*>& tabs)
{
    // UnionRect ignores empty rectangles, so starting from an empty box gives exactly the union of
    // the tab rectangles, or an empty box when there are no tabs.
    RECT box = {0, 0, 0, 0};
    for (const sTabItemInfo* tab : tabs)
        UnionRect(&box, &box, &tab->rect);
    return box;
}
} // namespace

CTTabCtrlEx::CTTabCtrlEx()
    : m_pBack(nullptr), m_pHover(nullptr), m_pPressed(nullptr), m_hTipFont(nullptr), m_nCurTab(0)
{
    m_toolTipEx.NeedMultiLineShow(1);
    // Two menu items, so DoWithMenuEvent only ever reports index 0 or 1.
    m_menu.AddMenuItem(L"设置上限值");
    m_menu.AddMenuItem(L"店铺欢迎语");
}

CTTabCtrlEx::~CTTabCtrlEx()
{
    for (sTabItemInfo* item : m_tabs)
        FreeItem(item);
    delete m_pBack;
    delete m_pHover;
    delete m_pPressed;
}

void CTTabCtrlEx::FreeItem(sTabItemInfo* item)
{
    delete item->pIcon;
    delete item->pActiveIcon;
    delete item->pArrow;
    delete item->pArrow2;
    delete item;
}

int CTTabCtrlEx::InsertPage(const wchar_t* text, const wchar_t* icon, const wchar_t* activeIcon,
                            int width)
{
    auto* item = new (std::nothrow) sTabItemInfo{};
    // On allocation failure the answer is the index of the current last tab, the same as when the
    // tab does not fit.
    if (!item)
        return static_cast<int>(m_tabs.size()) - 1;
    ViewCopyText(item->szText, text, 260);
    item->pIcon = LoadOrNull(icon);
    item->pActiveIcon = LoadOrNull(activeIcon);
    item->nWidth = width;
    RECT rc;
    GetScrollViewRect(&rc);
    const int room = rc.right - rc.left;
    // x is the sum of the stored widths, not of the clipped rectangles. A stored width below 1 is
    // kept in nWidth, but the tab is laid out 30 pixels wide.
    int x = 0;
    for (const sTabItemInfo* tab : m_tabs)
        x += tab->nWidth;
    const int w = width >= 1 ? width : 30;
    // Example: with room 200 and two 80-wide tabs, x is 160. A 30-wide tab gets 160..190. A
    // 50-wide tab is clipped to 160..200. Once x reaches 200, any further tab is freed and
    // dropped.
    if (x + w < room) {
        item->rect = {x, rc.top, x + w, rc.bottom};
    } else if (x < room) {
        item->rect = {x, rc.top, room, rc.bottom};
    } else {
        FreeItem(item);
        return static_cast<int>(m_tabs.size()) - 1;
    }
    m_tabs.push_back(item);
    ViewSetDrawPieces(this, TabsBox(m_tabs));
    if (::IsWindow(m_hWnd))
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return static_cast<int>(m_tabs.size()) - 1;
}

int CTTabCtrlEx::SetRect(int left, int top, int right, int bottom)
{
    // Tabs are laid out again at their stored widths with no clipping and no 30-pixel default, so
    // they may run past the strip's width.
    CTView::SetRect(left, top, right, bottom);
    RECT rc;
    GetScrollViewRect(&rc);
    int x = 0;
    for (sTabItemInfo* tab : m_tabs) {
        tab->rect = {x, rc.top, x + tab->nWidth, rc.bottom};
        x += tab->nWidth;
    }
    ViewSetDrawPieces(this, TabsBox(m_tabs));
    Repaint();
    return 0;
}

int CTTabCtrlEx::SetBackImage(const wchar_t* path)
{
    if (!path)
        return 0;
    Replace(&m_pBack, path);
    return 1;
}

int CTTabCtrlEx::SetOverAndDownImage(const wchar_t* hover, const wchar_t* pressed)
{
    Replace(&m_pHover, hover);
    Replace(&m_pPressed, pressed);
    return 0;
}

int CTTabCtrlEx::SetDropDownMenu(int index, const wchar_t* arrow, const wchar_t* second)
{
    // An index past the end still answers 1 with nothing changed. A NULL second keeps any earlier
    // second arrow.
    if (index < 0 || !arrow)
        return 0;
    if (index < static_cast<int>(m_tabs.size())) {
        sTabItemInfo* tab = m_tabs[static_cast<size_t>(index)];
        Replace(&tab->pArrow, arrow);
        if (second)
            Replace(&tab->pArrow2, second);
    }
    return 1;
}

int CTTabCtrlEx::SetCurSel(int index)
{
    if (index < 0 || index >= static_cast<int>(m_tabs.size()))
        return 0;
    // Removing hover through the override also clears every tab's hover flag and hides the
    // tooltip. Nothing is repainted here.
    ModifyState(VSTATE_HOVER, VSTATE_PRESSED, 0);
    // Sets the flag on this tab alone and leaves the other tabs' flags as they are. ReSetTabCtrl
    // is the call that clears them all.
    m_tabs[static_cast<size_t>(index)]->flags |= TABITEM_SELECTED;
    m_nCurTab = index;
    return 0;
}

int CTTabCtrlEx::ReSetTabCtrl()
{
    ModifyState(VSTATE_HOVER | VSTATE_PRESSED, 0, 0);
    for (sTabItemInfo* tab : m_tabs)
        tab->flags &= static_cast<BYTE>(~(TABITEM_HOVER | TABITEM_SELECTED));
    m_nCurTab = 0;
    return 0;
}

int CTTabCtrlEx::SetTabPageText(int index, const wchar_t* text)
{
    if (index < 0 || index >= static_cast<int>(m_tabs.size()))
        return -1;
    if (!text)
        return 0;
    ViewCopyText(m_tabs[static_cast<size_t>(index)]->szText, text, 260);
    return 1;
}

int CTTabCtrlEx::SetTabFont(HFONT font)
{
    m_hTipFont = font;
    return 0;
}

int CTTabCtrlEx::ActivateToolTip(int show, const wchar_t* text)
{
    if (!show) {
        if (m_toolTipEx.IsWindow())
            m_toolTipEx.HideTipWindow();
        return 0;
    }
    POINT at;
    GetCursorPos(&at);
    // The tip appears 20 pixels below the cursor.
    at.y += 20;
    if (!m_toolTipEx.IsWindow()) {
        // A new window takes the text even when it is NULL. An existing window keeps its text when
        // text is NULL, so only the tip's position changes.
        m_toolTipEx.CreateEx(WS_EX_TOOLWINDOW, L"TOOLTIP", nullptr, WS_POPUP, 0, 0, 0, 0, nullptr,
                             nullptr, 0);
        m_toolTipEx.SetTipWindowFont(m_hTipFont);
        m_toolTipEx.SetToolTipText(text);
    } else if (text) {
        m_toolTipEx.ReSetText(text);
    }
    m_toolTipEx.ShowTipWindow(at);
    return 0;
}

int CTTabCtrlEx::ReleaseResource()
{
    m_toolTipEx.DestroyWindow();
    return 0;
}

int CTTabCtrlEx::ModifyState(DWORD remove, DWORD add, int redraw)
{
    // Hover on the view and hover on the tabs are cleared together here, before the base class
    // changes the state.
    if (remove & VSTATE_HOVER) {
        for (sTabItemInfo* tab : m_tabs)
            tab->flags &= static_cast<BYTE>(~TABITEM_HOVER);
        if (m_toolTipEx.IsWindow())
            m_toolTipEx.HideTipWindow();
    }
    return CTView::ModifyState(remove, add, redraw);
}

void CTTabCtrlEx::SetPopMenu(int on)
{
    if (auto* container = dynamic_cast<CTContainer*>(m_pContainer))
        container->SetPopMenu(on);
}

int CTTabCtrlEx::DoWithMenuEvent(int item)
{
    SetPopMenu(0);
    // The choice is posted as lParam. The popup flag is cleared first so the container stops
    // routing input to the menu.
    if ((item == 0 || item == 1) && ::IsWindow(m_hWnd))
        PostMessageW(m_hWnd, WM_VIEW_TABMENU, 0, item);
    for (sTabItemInfo* tab : m_tabs) {
        if (tab->pArrow)
            tab->nArrowState = 0;
    }
    Repaint();
    return 0;
}

int CTTabCtrlEx::Draw(HDC hdc)
{
    if (!IsVisible())
        return 0;
    RECT rc;
    GetScrollViewRect(&rc);
    if (m_pBack)
        Stretch(m_pBack, hdc, rc);
    for (const sTabItemInfo* tab : m_tabs) {
        const RECT& r = tab->rect;
        // A selected tab gets the pressed look only when a pressed picture is set. Otherwise it
        // falls through to the hover or normal branch.
        if (m_pPressed && (tab->flags & TABITEM_SELECTED)) {
            Stretch(m_pPressed, hdc, r);
            // The arrow sits in the rightmost TABEX_ARROW_ZONE pixels and is drawn 1 pixel lower
            // while pressed (state 2).
            if (tab->pArrow && tab->nArrowState > 0)
                ViewDrawNatural(tab->pArrow, hdc, r.right - TABEX_ARROW_ZONE,
                                r.top + (tab->nArrowState == 2 ? 1 : 0));
            DrawCentred(tab->pActiveIcon, hdc, r);
        } else if (m_pHover && (tab->flags & TABITEM_HOVER)) {
            Stretch(m_pHover, hdc, r);
            DrawCentred(tab->pActiveIcon, hdc, r);
        } else {
            DrawCentred(tab->pIcon, hdc, r);
        }
    }
    return 0;
}

void CTTabCtrlEx::OnMouseMove(const POINT& point)
{
    const sTabItemInfo* entered = nullptr;
    bool still = false, left = false;
    for (sTabItemInfo* tab : m_tabs) {
        const bool under = ::PtInRect(&tab->rect, point) != 0;
        const bool hovered = (tab->flags & TABITEM_HOVER) != 0;
        if (under && !hovered) {
            tab->flags |= TABITEM_HOVER;
            if (tab->pArrow)
                tab->nArrowState = 1;
            entered = tab;
        } else if (under) {
            still = true;
        } else if (hovered) {
            tab->flags &= static_cast<BYTE>(~TABITEM_HOVER);
            // The arrow state is reset on leaving even for tabs without an arrow. It is only drawn
            // when pArrow is set.
            tab->nArrowState = 0;
            left = true;
        }
    }
    if (left && m_toolTipEx.IsWindow())
        m_toolTipEx.HideTipWindow();
    // Entering a tab shows its own text. Staying inside re-shows the current text at the new
    // cursor position, so the tip follows the mouse.
    if (entered)
        ActivateToolTip(1, entered->szText);
    else if (still)
        ActivateToolTip(1, nullptr);
    // Calls the base class directly, so the override's hover-clearing step is skipped.
    CTView::ModifyState(0, VSTATE_HOVER, 0);
    if (entered || left)
        Repaint();
}

void CTTabCtrlEx::OpenMenu(const POINT& point)
{
    POINT screen = point;
    ClientToScreen(m_hWnd, &screen);
    // The menu box is 120 x 60 pixels in screen coordinates, starting 20 pixels below the press.
    RECT place = {screen.x, screen.y + 20, screen.x + 120, screen.y + 80};
    m_menu.SetMenuFont(m_hFont);
    // Must come before showing the menu. DoWithMenuEvent turns it off again.
    SetPopMenu(1);
    m_menu.ShowWindowMenu(1, &place, this, 3);
}

void CTTabCtrlEx::OnLButtonDown(const POINT& point)
{
    ModifyState(VSTATE_HOVER, VSTATE_PRESSED, 0);
    bool changed = false;
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        sTabItemInfo* tab = m_tabs[i];
        const BYTE before = tab->flags;
        if (::PtInRect(&tab->rect, point)) {
            tab->flags = static_cast<BYTE>((tab->flags & ~TABITEM_HOVER) | TABITEM_SELECTED);
            // Example: for a tab spanning 100..180 the arrow zone is 163..180.
            const RECT zone = {tab->rect.right - TABEX_ARROW_ZONE, tab->rect.top, tab->rect.right,
                               tab->rect.bottom};
            // The menu opens only on a second press of an already selected tab, inside its arrow
            // zone, while no menu is open.
            if ((before & TABITEM_SELECTED) && tab->pArrow && ::PtInRect(&zone, point) &&
                !m_menu.IsWindow()) {
                tab->nArrowState = 2;
                changed = true;
                OpenMenu(point);
            }
            // Posted on every press of a tab, including the selected one, with the previous index
            // in wParam and the new one in lParam.
            PostMessageW(m_hWnd, WM_VIEW_TABCHANGE, static_cast<WPARAM>(m_nCurTab),
                         static_cast<LPARAM>(i));
            m_nCurTab = static_cast<int>(i);
        } else if (tab->flags & TABITEM_SELECTED) {
            tab->flags &= static_cast<BYTE>(~TABITEM_SELECTED);
        }
        changed |= before != tab->flags;
    }
    if (changed)
        Repaint();
    if (m_toolTipEx.IsWindow())
        m_toolTipEx.HideTipWindow();
}

LRESULT CTTabCtrlEx::HandleMsg(HWND host, UINT message, WPARAM, LPARAM lParam)
{
    if (!IsVisible() || !(m_dwStyle & VSTYLE_ENABLED))
        return 0;
    POINT point = ViewPointFromLParam(lParam);
    switch (message) {
    case WM_NCHITTEST:
        return ViewHitTestScreen(this, host, lParam);
    case WM_MOUSEMOVE:
        if (!PtInRect(point))
            return 0;
        OnMouseMove(point);
        return 1;
    case WM_LBUTTONDOWN:
        if (!PtInRect(point))
            return 0;
        OnLButtonDown(point);
        return 1;
    case WM_LBUTTONUP:
        // The release is claimed inside the strip but does nothing more.
        return PtInRect(point) ? 1 : 0;
    case WM_MOUSELEAVE: {
        bool changed = false;
        for (sTabItemInfo* tab : m_tabs) {
            if (tab->flags & TABITEM_HOVER) {
                tab->flags &= static_cast<BYTE>(~TABITEM_HOVER);
                tab->nArrowState = 0;
                changed = true;
            }
        }
        // Runs even when no tab was hovered, so the view's hover state and the tooltip are always
        // cleared on leaving.
        ModifyState(VSTATE_HOVER, 0, 0);
        if (changed)
            Repaint();
        return 0;
    }
    default:
        return 0;
    }
}
