/*
 * A tab strip that owns its pages, lays them out and routes the mouse among them. Resize places
 * the pages inside the control's scrolled rectangle, in equal shares or by each page's own width.
 * It runs after every insert, removal, SetRect and page width change. SetImage cuts the edge
 * pieces according to the first drawing style bit and records their count with ViewExtraSetPieces.
 * GetImage bounds indices by that count, and each page draws its own pieces through its owner.
 * Selection lives only in each page's VSTATE_SELECTED bit, set by SetCurSel or by a press.
 */
#include "TabCtrl.h"

#include <algorithm>
#include <new>

#include "CxImage.h"
#include "ViewExtra.h"
#include "ViewPaint.h"

namespace {

const COLORREF kFrameLine = 0xAEB053;
const COLORREF kGreyCaption = 0x646464;

void Line(HDC hdc, int x0, int y0, int x1, int y1)
{
    MoveToEx(hdc, x0, y0, nullptr);
    LineTo(hdc, x1, y1);
}

// The first drawing bit of `style` in the order given.
DWORD FirstOf(DWORD style, std::initializer_list<DWORD> order)
{
    // The order list decides ties: FirstOf(TABSTYLE_CAPPED | TABSTYLE_HIGHLIGHT, {CAPPED, FRAMED,
    // HIGHLIGHT}) gives CAPPED, and no listed bit gives 0.
    for (DWORD bit : order) {
        if (style & bit)
            return bit;
    }
    return 0;
}

} // namespace

bool TabLoadPicture(CxImage* picture, const wchar_t* path)
{
    if (!picture || !path || !path[0])
        return false;
    // The PNG loader is tried first, then CxImage's own loader with the format detected from the
    // file.
    return ViewLoadPng(picture, path) || picture->Load(path, CXIMAGE_FORMAT_UNKNOWN);
}

// ---- CTTabPage -------------------------------------------------------------------------------

CTTabPage::CTTabPage(CTTabCtrl* owner)
    : m_pOwner(owner), m_szText{}, m_textColor(0), m_dwItemData(0),
      m_pDropDown(nullptr), m_dropDownRect{}, m_bDropDownHover(0)
{
}

CTTabPage::~CTTabPage()
{
    delete m_pDropDown;
}

int CTTabPage::SetText(const wchar_t* text)
{
    // Setting text turns on TABPAGE_STYLE_TEXT, without which Draw shows no caption.
    m_dwStyle |= TABPAGE_STYLE_TEXT;
    ViewCopyText(m_szText, text, 1024);
    return 0;
}

int CTTabPage::SetTextColor(COLORREF color)
{
    m_textColor = color;
    return 0;
}

int CTTabPage::SetItemData(DWORD data)
{
    m_dwItemData = data;
    return 0;
}

DWORD CTTabPage::GetItemData()
{
    return m_dwItemData;
}

int CTTabPage::SetWidth(int width)
{
    // Only the width-based layout keeps this width; with equal widths the owner's Resize replaces
    // it.
    m_rect.right = m_rect.left + width;
    if (m_pOwner)
        m_pOwner->Resize();
    return 0;
}

int CTTabPage::SetImage(const wchar_t* path)
{
    // A null path keeps the picture and returns 0. Otherwise 1 is returned whether or not the load
    // worked.
    if (!path)
        return 0;
    delete m_pDropDown;
    m_pDropDown = new (std::nothrow) CxImage;
    TabLoadPicture(m_pDropDown, path);
    return 1;
}

int CTTabPage::HitDropDownIcon(POINT& point)
{
    // Only a selected page with a picture can be hit. m_dropDownRect is where DrawDropDown last
    // put the icon.
    if (!m_pDropDown || !(m_dwState & VSTATE_SELECTED))
        return 0;
    return ::PtInRect(&m_dropDownRect, point) ? 1 : 0;
}

int CTTabPage::IsInDropDownRect(POINT& point)
{
    // Records the hover for DrawDropDown's outline, on any page, selected or not.
    m_bDropDownHover = ::PtInRect(&m_dropDownRect, point) ? 1 : 0;
    return m_bDropDownHover;
}

int CTTabPage::GetScrollViewRect(RECT* rect)
{
    if (!rect)
        return 0;
    *rect = m_rect;
    if (m_pOwner) {
        RECT scrolled;
        m_pOwner->GetScrollViewRect(&scrolled);
        const RECT* own = m_pOwner->GetRect();
        // Moves the page by the owner's scroll, which is the difference between the owner's
        // scrolled and plain rectangles.
        OffsetRect(rect, scrolled.left - own->left, scrolled.top - own->top);
    }
    return 0;
}

void CTTabPage::DrawPieces(HDC hdc, const RECT& r, bool selected)
{
    CTTabCtrl* o = m_pOwner;
    // The first and last pages draw no piece on their outer side.
    const bool first = o->GetPage(0) == this;
    const bool last = o->GetPage(o->GetPageCount() - 1) == this;
    const int w = r.right - r.left;
    const auto natural = [](CxImage* p) { return p ? static_cast<int>(p->GetHeight()) : 0; };
    switch (FirstOf(o->GetStyle(), {TABSTYLE_CAPPED, TABSTYLE_FRAMED, TABSTYLE_HIGHLIGHT})) {
    case TABSTYLE_CAPPED: {
        // Capped tabs draw pieces only when selected: 2-pixel caps at inner joins with piece 2
        // stretched between. A middle page 80 wide gets a fill starting at left + 2, 76 wide.
        if (!selected)
            return;
        int x = r.left, width = w;
        if (!first) {
            ViewDrawNatural(o->GetImage(0), hdc, r.left, r.top);
            x += 2;
            width -= 2;
        }
        if (!last) {
            ViewDrawNatural(o->GetImage(1), hdc, r.right - 2, r.top);
            width -= 2;
        }
        ViewDrawPicture(o->GetImage(2), hdc, x, r.top, width, r.bottom - r.top);
        return;
    }
    case TABSTYLE_FRAMED: {
        // Selected pages use pieces 1, 0 and 2 for fill, left and right; the others use 4, 3 and
        // 5. All are drawn one row below the top, at the fill's natural height.
        const int fill = selected ? 1 : 4, left = selected ? 0 : 3, right = selected ? 2 : 5;
        ViewDrawPicture(o->GetImage(fill), hdc, r.left, r.top + 1, w, natural(o->GetImage(fill)));
        if (!first)
            ViewDrawNatural(o->GetImage(left), hdc, r.left + (selected ? 0 : 1), r.top + 1);
        if (!last)
            ViewDrawNatural(o->GetImage(right), hdc, r.right - 2, r.top + 1);
        return;
    }
    case TABSTYLE_HIGHLIGHT:
        // In highlight style only the selected page draws piece 1, stretched across its width.
        if (selected)
            ViewDrawPicture(o->GetImage(1), hdc, r.left, r.top + 1, w, natural(o->GetImage(1)));
        return;
    default:
        return;
    }
}

void CTTabPage::DrawDropDown(HDC hdc, const RECT& r)
{
    const int pw = static_cast<int>(m_pDropDown->GetWidth());
    const int ph = static_cast<int>(m_pDropDown->GetHeight());
    const int y0 = r.top + (r.bottom - r.top - ph) / 2;
    // The icon sits one icon width in from the right edge. A right edge of 200, a picture 10 by 8
    // and a page 30 high give x0 = 180 and y0 = top + 11. The hit rectangle is then 178 to 192
    // across and top + 9 to top + 21 down.
    const int x0 = r.right - 2 * pw;
    m_dropDownRect = {x0 - 2, y0 - 2, x0 + pw + 2, y0 + ph + 2};
    // The outline uses the DC's current pen.
    if (m_bDropDownHover) {
        const RECT& d = m_dropDownRect;
        MoveToEx(hdc, d.left, d.top, nullptr);
        LineTo(hdc, d.right, d.top);
        LineTo(hdc, d.right, d.bottom);
        LineTo(hdc, d.left, d.bottom);
        LineTo(hdc, d.left, d.top);
    }
    ViewDrawNatural(m_pDropDown, hdc, x0, y0);
}

int CTTabPage::Draw(HDC hdc)
{
    if (!m_pOwner)
        return 0;
    RECT r;
    GetScrollViewRect(&r);
    const bool selected = (m_dwState & VSTATE_SELECTED) != 0;
    DrawPieces(hdc, r, selected);
    if (!(m_dwStyle & TABPAGE_STYLE_TEXT))
        return 0;
    COLORREF color = m_textColor;
    // Capped tabs show unselected captions in kGreyCaption, whatever the page's own colour.
    if ((m_pOwner->GetStyle() & TABSTYLE_CAPPED) && !selected)
        color = kGreyCaption;
    const COLORREF oldColor = ::SetTextColor(hdc, color);
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    DrawTextW(hdc, m_szText, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SetBkMode(hdc, oldMode);
    ::SetTextColor(hdc, oldColor);
    // The icon is drawn last, over the caption, and only on the selected page, so its hit
    // rectangle is refreshed only while it is shown.
    if (m_pDropDown && m_pDropDown->IsValid() && selected)
        DrawDropDown(hdc, r);
    return 0;
}

// ---- CTTabCtrl -------------------------------------------------------------------------------

CTTabCtrl::CTTabCtrl() : m_pEdges(nullptr), m_pBack(nullptr), m_nBackCount(0)
{
    // Pages share the width equally unless this bit is removed.
    m_dwStyle |= TABSTYLE_EQUALWIDTH;
}

CTTabCtrl::~CTTabCtrl()
{
    for (CTTabPage* page : m_pages)
        delete page;
    delete[] m_pEdges;
    delete[] m_pBack;
    ViewExtraRemove(this);
}

bool CTTabCtrl::ValidIndex(int index) const
{
    return index >= 0 && index < static_cast<int>(m_pages.size());
}

int CTTabCtrl::InsertPage(const wchar_t* text, int width)
{
    auto* page = new (std::nothrow) CTTabPage(this);
    if (!page)
        return -1;
    page->SetFont(m_hFont);
    page->SetText(text);
    // The given width stays in the page's rectangle for the width-based layout; Resize then sets
    // the page's place.
    RECT r = {0, m_rect.top, width, m_rect.bottom};
    page->SetRect(&r);
    m_pages.push_back(page);
    Resize();
    return static_cast<int>(m_pages.size()) - 1;
}

int CTTabCtrl::SetRect(int left, int top, int right, int bottom)
{
    CTView::SetRect(left, top, right, bottom);
    Resize();
    return 0;
}

int CTTabCtrl::Resize()
{
    RECT rc;
    GetScrollViewRect(&rc);
    const int n = static_cast<int>(m_pages.size());
    if (m_dwStyle & TABSTYLE_EQUALWIDTH) {
        // In equal shares, 310 pixels and 4 pages give 77 each, and the last page runs to the
        // right edge, 79 wide. The max keeps an empty strip from dividing by zero.
        const int w = (rc.right - rc.left) / std::max(n, 1);
        for (int i = 0; i < n; ++i) {
            const int left = rc.left + i * w;
            RECT r = {left, rc.top, i == n - 1 ? rc.right : left + w, rc.bottom};
            m_pages[static_cast<size_t>(i)]->SetRect(&r);
        }
    } else {
        int x = rc.left;
        // Pages are packed from the left edge at their own widths and may run past the right edge.
        for (CTTabPage* page : m_pages) {
            const int w = page->GetWidth();
            RECT r = {x, rc.top, x + w, rc.bottom};
            page->SetRect(&r);
            x += w;
        }
    }
    Repaint();
    return 0;
}

int CTTabCtrl::GetPageCount()
{
    return static_cast<int>(m_pages.size());
}

CTTabPage* CTTabCtrl::GetPage(int index)
{
    return ValidIndex(index) ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int CTTabCtrl::GetCurSel()
{
    // Returns the first page with the selected bit, or -1 when none has it.
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i]->GetState() & VSTATE_SELECTED)
            return static_cast<int>(i);
    }
    return -1;
}

int CTTabCtrl::SetCurSel(int index)
{
    if (!ValidIndex(index))
        return -1;
    // Every page is set to VSTATE_NORMAL, then the chosen one to VSTATE_SELECTED. Nothing is
    // repainted or posted.
    for (CTTabPage* page : m_pages)
        page->SetState(VSTATE_NORMAL, 0);
    m_pages[static_cast<size_t>(index)]->SetState(VSTATE_SELECTED, 0);
    return 0;
}

int CTTabCtrl::RemovePage(int index)
{
    if (!ValidIndex(index))
        return -1;
    // Later pages shift down one index; removing the selected page leaves none selected.
    delete m_pages[static_cast<size_t>(index)];
    m_pages.erase(m_pages.begin() + index);
    Resize();
    return 0;
}

int CTTabCtrl::RemovePage(CTTabPage* page)
{
    // A page that is not found is left alone, but the strip is still laid out again.
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    if (it != m_pages.end()) {
        delete *it;
        m_pages.erase(it);
    }
    Resize();
    return 0;
}

int CTTabCtrl::SetItemData(int index, DWORD data)
{
    if (!ValidIndex(index))
        return -1;
    return m_pages[static_cast<size_t>(index)]->SetItemData(data);
}

DWORD CTTabCtrl::GetItemData(int index)
{
    return ValidIndex(index) ? m_pages[static_cast<size_t>(index)]->GetItemData() : 0xFFFFFFFF;
}

int CTTabCtrl::SetImage(const wchar_t* path)
{
    RECT rects[6];
    int count = 0;
    switch (FirstOf(m_dwStyle,
                    {TABSTYLE_FRAMED, TABSTYLE_CAPPED, TABSTYLE_HIGHLIGHT, TABSTYLE_TABBACK})) {
    case TABSTYLE_FRAMED:
        // Framed style cuts six pieces 2 by 20 at x 0, 3, 6, 9, 12 and 15. The first three are the
        // left, fill and right of a selected tab, and the last three the same for an unselected
        // one.
        for (int k = 0; k < 6; ++k)
            rects[k] = {3 * k, 0, 3 * k + 2, 20};
        count = 6;
        break;
    case TABSTYLE_CAPPED:
    case TABSTYLE_TABBACK:
        // Capped or tab-back style cuts a left cap at x 0 to 2, a right cap at x 3 to 5 and a
        // 1-pixel fill at x 6, each 30 high.
        rects[0] = {0, 0, 2, 30};
        rects[1] = {3, 0, 5, 30};
        rects[2] = {6, 0, 7, 30};
        count = 3;
        break;
    case TABSTYLE_HIGHLIGHT:
        // Highlight style cuts two 2 by 28 pieces stacked one above the other, with row 28 left
        // out.
        rects[0] = {0, 0, 2, 28};
        rects[1] = {0, 29, 2, 57};
        count = 2;
        break;
    default:
        // Without a drawing style the old pieces stay and 0 is returned.
        return 0;
    }
    delete[] m_pEdges;
    CxImage picture;
    TabLoadPicture(&picture, path);
    m_pEdges = ViewCutPieces(picture, rects, count);
    // A failed cut records 0 pieces, so GetImage returns null for every index.
    ViewExtraSetPieces(this, m_pEdges ? count : 0);
    return 0;
}

CxImage* CTTabCtrl::GetImage(int index)
{
    return index >= 0 && index < ViewExtraPieces(this) ? &m_pEdges[index] : nullptr;
}

int CTTabCtrl::SetBackImage(const wchar_t* path)
{
    delete[] m_pBack;
    m_pBack = nullptr;
    m_nBackCount = 0;
    CxImage picture;
    TabLoadPicture(&picture, path);
    if (m_dwStyle & TABSTYLE_TABBACK) {
        // Tab-back style cuts two 1-pixel columns, 30 high, one for unselected and one for
        // selected pages. A failed cut returns -1 and leaves no background.
        const RECT rects[2] = {{0, 0, 1, 30}, {1, 0, 2, 30}};
        m_pBack = ViewCutPieces(picture, rects, 2);
        if (!m_pBack)
            return -1;
        m_nBackCount = 2;
        return 0;
    }
    // Other styles keep the whole picture as the single background.
    m_pBack = new (std::nothrow) CxImage[1];
    if (!m_pBack)
        return 0;
    m_pBack[0] = picture;
    m_nBackCount = 1;
    return 0;
}

void CTTabCtrl::DrawBackgroundPictures(HDC hdc, const RECT& rc)
{
    if (!(m_dwStyle & VSTYLE_BACKCOLOR) || !m_pBack)
        return;
    // Each page gets its column stretched over it, with column 1 for the current page.
    if ((m_dwStyle & TABSTYLE_TABBACK) && m_nBackCount == 2) {
        const int current = GetCurSel();
        for (size_t i = 0; i < m_pages.size(); ++i) {
            RECT r;
            m_pages[i]->GetScrollViewRect(&r);
            const CxImage& column = m_pBack[static_cast<int>(i) == current ? 1 : 0];
            ViewDrawPicture(&column, hdc, r.left, r.top, r.right - r.left, r.bottom - r.top);
        }
        return;
    }
    ViewDrawPicture(&m_pBack[0], hdc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

void CTTabCtrl::DrawEdges(HDC hdc, const RECT& rc)
{
    if (m_dwStyle & TABSTYLE_FRAMED) {
        HPEN pen = CreatePen(PS_SOLID, 1, kFrameLine);
        HGDIOBJ old = SelectObject(hdc, pen);
        // Framed style draws lines along the top and bottom rows and down each page's right edge.
        Line(hdc, rc.left, rc.top, rc.right, rc.top);
        Line(hdc, rc.left, rc.bottom - 1, rc.right, rc.bottom - 1);
        for (CTTabPage* page : m_pages) {
            RECT r;
            page->GetScrollViewRect(&r);
            Line(hdc, r.right, r.top, r.right, r.bottom - 1);
        }
        SelectObject(hdc, old);
        DeleteObject(pen);
        return;
    }
    if (!(m_dwStyle & (TABSTYLE_HIGHLIGHT | TABSTYLE_CAPPED | TABSTYLE_TABBACK)))
        return;
    for (CTTabPage* page : m_pages) {
        RECT r;
        page->GetScrollViewRect(&r);
        // Other styles put piece 0 at each page's right edge as the separator.
        ViewDrawNatural(GetImage(0), hdc, r.right, r.top);
    }
}

int CTTabCtrl::Draw(HDC hdc)
{
    if (!IsVisible())
        return 0;
    RECT rc;
    GetScrollViewRect(&rc);
    ViewClip clip(hdc, CreateRectRgnIndirect(&rc));
    DrawBackgroundPictures(hdc, rc);
    // One font selection serves every page's caption.
    HGDIOBJ oldFont = m_hFont ? SelectObject(hdc, m_hFont) : nullptr;
    for (CTTabPage* page : m_pages)
        page->Draw(hdc);
    if (oldFont)
        SelectObject(hdc, oldFont);
    // Edges come after the pages so they lie on top.
    DrawEdges(hdc, rc);
    return 0;
}

LRESULT CTTabCtrl::HandleMsg(HWND host, UINT message, WPARAM, LPARAM lParam)
{
    if (!IsVisible() || !(m_dwStyle & VSTYLE_ENABLED))
        return 0;
    POINT point = ViewPointFromLParam(lParam);
    switch (message) {
    case WM_NCHITTEST:
        // Hit-test points arrive in screen coordinates and are turned into client coordinates
        // before the drop-down and rectangle tests.
        ScreenToClient(host, &point);
        for (CTTabPage* page : m_pages)
            page->IsInDropDownRect(point);
        return PtInRect(point) ? 1 : 0;
    case WM_MOUSEMOVE: {
        if (!PtInRect(point))
            return 0;
        bool changed = false, tip = false;
        for (CTTabPage* page : m_pages) {
            page->IsInDropDownRect(point);
            const DWORD before = page->GetState();
            if (page->PtInRect(point)) {
                page->ModifyState(0, VSTATE_HOVER, 0);
                // The tooltip shows for the hovered page only while that page's tooltip is
                // enabled. A press turns it off until the cursor leaves the page.
                if (page->IsEnableToolTip()) {
                    SetToolTip(page->GetToolTipText());
                    tip = true;
                }
            } else {
                page->EnableToolTip(1);
                page->ModifyState(VSTATE_HOVER, 0, 0);
            }
            // A repaint follows only when some page's state changed.
            changed |= before != page->GetState();
        }
        ActivateToolTip(tip ? 1 : 0, 0, 0);
        if (changed)
            Repaint();
        return 0;
    }
    case WM_LBUTTONDOWN:
        if (!PtInRect(point))
            return 0;
        // A press inside the strip but on no page clears every selection.
        for (CTTabPage* page : m_pages) {
            if (page->PtInRect(point)) {
                page->EnableToolTip(0);
                page->ModifyState(0, VSTATE_SELECTED, 0);
            } else {
                page->EnableToolTip(1);
                page->ModifyState(VSTATE_HOVER | VSTATE_SELECTED, 0, 0);
            }
        }
        Repaint();
        return 1;
    case WM_LBUTTONUP:
        if (!PtInRect(point)) {
            for (CTTabPage* page : m_pages)
                page->IsInDropDownRect(point);
            Repaint();
            return 0;
        }
        for (CTTabPage* page : m_pages) {
            page->IsInDropDownRect(point);
            // Only one VN_CLICKED is posted, with lParam 0, for the selected page under the
            // cursor.
            if (page->PtInRect(point) && (page->GetState() & VSTATE_SELECTED)) {
                PostMessageW(host, WM_COMMAND, MAKEWPARAM(m_wId, VN_CLICKED), 0);
                break;
            }
        }
        return 1;
    case WM_MOUSELEAVE: {
        bool hovered = false;
        for (CTTabPage* page : m_pages) {
            // Leaving clears all hover, re-enables tooltips and hides the tip, repainting only if
            // a page was hovered.
            hovered |= (page->GetState() & VSTATE_HOVER) != 0;
            page->EnableToolTip(1);
            page->ModifyState(VSTATE_HOVER, 0, 0);
        }
        ActivateToolTip(0, 0, 0);
        if (hovered)
            Repaint();
        return 0;
    }
    default:
        return 0;
    }
}
