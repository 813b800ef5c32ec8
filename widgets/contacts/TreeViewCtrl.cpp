#include "TreeViewCtrl.h"

#include <algorithm>
#include <deque>
#include <new>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "BaseWindow.h"
#include "OwnedRow.h"
#include "SideTable.h"
#include "ViewPaint.h"

namespace {
const int kIndent = 16;     // one level of indentation, and the glyph column's width
const int kIconOffset = 18; // icon left of the glyph column's left edge
const int kTextOffset = 19; // text left of the icon's left edge
const COLORREF kSelectedBack = 0xD8973E;
const COLORREF kSelectedText = 0xFFFFFF;

// Resources of the glyph slots, in slot order.
const WORD kGlyphResources[TVGLYPH_COUNT] = {102, 103, 108, 113, 109, 110, 111, 116, 114};

// What a tree keeps beside itself so that adding an item neither lays out nor measures every
// shown item again.
struct TreeMeasures {
    // Text widths of the items in `font`, measured once per text on one DC that holds the font
    // while it stays the tree's (making a DC costs more than many measures).
    HFONT font = nullptr;
    std::optional<TextMeasure> text;
    std::unordered_map<const CTTreeViewItem*, int> widths;
    // Content size of the last walk, valid while `sized` and while every item the walk reached
    // with children is expanded or collapsed as it was then (`parents`).
    bool sized = false;
    SIZE size = {0, 0};
    std::vector<std::pair<CTTreeViewItem*, bool>> parents;
    // Every reached item sits where the layout from `start` put it; set by a layout of the
    // whole tree, cleared by a walk outside one.
    bool placed = false;
    bool laying = false;
    RECT start = {0, 0, 0, 0};

    bool ParentsAsWalked() const
    {
        for (const auto& [item, expanded] : parents) {
            if (((item->GetState() & TVISTATE_EXPANDED) != 0) != expanded)
                return false;
        }
        return true;
    }
};

CSideTable<TreeMeasures>& Measures()
{
    static auto* table = new CSideTable<TreeMeasures>;
    return *table;
}

// Level indent, height and text width of an item, the text measured once.
int ItemWidth(TreeMeasures& measures, CTTreeViewItem* item)
{
    auto known = measures.widths.find(item);
    if (known == measures.widths.end()) {
        if (!measures.text)
            measures.text.emplace(measures.font);
        known = measures.widths.emplace(item, measures.text->Size(item->GetText()).cx).first;
    }
    return item->GetLevel() * kIndent + item->GetHeight() + known->second;
}
} // namespace

// ---- CTTreeViewItem ----

CTTreeViewItem::CTTreeViewItem(CTTreeViewCtrl* owner, CTTreeViewItem* parent)
    : m_pOwner(owner), m_pParent(parent), m_nIndex(1), m_itemData(0), m_szText{}, m_nLevel(0)
{
}

CTTreeViewItem::~CTTreeViewItem()
{
    RemoveAllChildItem();
    if (TreeMeasures* measures = m_pOwner ? Measures().Find(m_pOwner) : nullptr)
        measures->widths.erase(this);
}

CTTreeViewItem* CTTreeViewItem::InsertItem(const wchar_t* text, const wchar_t* icon,
                                           const wchar_t* selectedIcon)
{
    auto* item = new (std::nothrow) CTTreeViewItem(m_pOwner, this);
    if (!item)
        return nullptr;
    try {
        m_items.push_back(item);
    } catch (const std::bad_alloc&) {
        delete item;
        return nullptr;
    }
    // Not SetText: the new item is not measured yet, so the content size stays valid.
    ViewCopyText(item->m_szText, text, 512);
    item->SetImage(icon, selectedIcon);
    item->SetLevel(m_nLevel + 1);
    item->SetIndex(static_cast<int>(m_items.size()) - 1);
    if (m_pOwner)
        m_pOwner->ItemAdded(item);
    return item;
}

void CTTreeViewItem::ForgetSelectionBelow()
{
    if (!m_pOwner)
        return;
    for (CTTreeViewItem* s = m_pOwner->m_pSelected; s; s = s->m_pParent) {
        if (s == this) {
            m_pOwner->m_pSelected = nullptr;
            return;
        }
    }
}

int CTTreeViewItem::RemoveChildItem(CTTreeViewItem* item)
{
    auto it = std::find(m_items.begin(), m_items.end(), item);
    if (it != m_items.end()) {
        m_items.erase(it);
        item->ForgetSelectionBelow();
        if (m_pOwner)
            m_pOwner->ForgetMeasures(true);
        delete item;
    }
    if (m_pOwner)
        m_pOwner->Relayout();
    return 0;
}

int CTTreeViewItem::RemoveAllChildItem()
{
    std::vector<CTTreeViewItem*> items;
    items.swap(m_items);
    if (m_pOwner && !items.empty())
        m_pOwner->ForgetMeasures(true);
    for (CTTreeViewItem* item : items) {
        item->ForgetSelectionBelow();
        delete item;
    }
    return 0;
}

CTTreeViewItem* CTTreeViewItem::GetChildItem(int index)
{
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return nullptr;
    return m_items[static_cast<size_t>(index)];
}

int CTTreeViewItem::GetChildItemCount()
{
    return static_cast<int>(m_items.size());
}

int CTTreeViewItem::IsLeaf()
{
    return m_items.empty() ? 1 : 0;
}

int CTTreeViewItem::SetText(const wchar_t* text)
{
    ViewCopyText(m_szText, text, 512);
    if (TreeMeasures* measures = m_pOwner ? Measures().Find(m_pOwner) : nullptr) {
        measures->widths.erase(this);
        m_pOwner->ForgetMeasures(false);
    }
    return 0;
}

const wchar_t* CTTreeViewItem::GetText()
{
    return m_szText;
}

int CTTreeViewItem::SetImage(const wchar_t* icon, const wchar_t* selectedIcon)
{
    if (icon)
        ViewLoadPng(&m_images[0], icon);
    if (selectedIcon)
        ViewLoadPng(&m_images[1], selectedIcon);
    return 0;
}

int CTTreeViewItem::SetParam(LPARAM param)
{
    m_itemData = param;
    return 0;
}

LPARAM CTTreeViewItem::GetParam()
{
    return m_itemData;
}

int CTTreeViewItem::SetIndex(int index)
{
    m_nIndex = index;
    return 0;
}

int CTTreeViewItem::GetIndex()
{
    return m_nIndex;
}

CTTreeViewItem* CTTreeViewItem::GetParentItem()
{
    return m_pParent;
}

int CTTreeViewItem::GetLevel()
{
    return m_nLevel;
}

int CTTreeViewItem::SetLevel(int level)
{
    m_nLevel = level;
    return 0;
}

bool CTTreeViewItem::IsLastChild()
{
    // Indexes are never renumbered, so after a removal the last sibling may not count as last.
    return m_pParent && m_pParent->GetChildItemCount() == m_nIndex + 1;
}

int CTTreeViewItem::GetScrollViewRect(RECT* rect)
{
    if (rect)
        OwnedRowScrollRect(m_pOwner, m_rect, rect);
    return 0;
}

int CTTreeViewItem::Relayout(RECT* rect)
{
    if (!rect)
        return 0;
    if (m_nLevel > 0) {
        // Most relayouts move nothing but the items after an insertion.
        if (!EqualRect(&m_rect, rect))
            SetRect(rect);
        const int height = rect->bottom - rect->top;
        OffsetRect(rect, 0, height);
    }
    if (IsExpanded()) {
        for (CTTreeViewItem* item : m_items)
            item->Relayout(rect);
    }
    return 0;
}

int CTTreeViewItem::Draw(HDC hdc)
{
    if (!m_pParent || !m_pOwner)
        return 0;
    DrawRow(hdc);
    // 5. Children of an expanded item.
    if (IsExpanded()) {
        for (CTTreeViewItem* item : m_items)
            item->Draw(hdc);
    }
    return 0;
}

void CTTreeViewItem::DrawRow(HDC hdc)
{
    RECT s;
    GetScrollViewRect(&s);
    RECT clip;
    RECT visible;
    const bool shown =
        GetClipBox(hdc, &clip) == NULLREGION ? false : IntersectRect(&visible, &clip, &s) != 0;
    if (shown) {
        RECT g = s;
        OffsetRect(&g, (m_nLevel - 1) * kIndent, 0);
        // 1. Glyph of the item itself.
        const bool expanded = IsExpanded();
        int slot;
        if (!m_items.empty()) {
            if (IsLastChild())
                slot = expanded ? TVGLYPH_MINUS_LAST : TVGLYPH_PLUS_LAST;
            else if (m_nLevel == 1 && m_nIndex == 0)
                slot = expanded ? TVGLYPH_MINUS_FIRST : TVGLYPH_PLUS_FIRST;
            else
                slot = expanded ? TVGLYPH_MINUS : TVGLYPH_PLUS;
        } else {
            slot = IsLastChild() ? TVGLYPH_CORNER : TVGLYPH_TEE;
        }
        const CxImage* glyph = m_pOwner->GetImage(slot);
        ViewDrawNatural(glyph, hdc, g.left, (g.bottom + g.top - glyph->GetHeight()) / 2);
        // 2. Continuation lines of the ancestors that have a following sibling.
        int k = m_nLevel - 2;
        for (CTTreeViewItem* a = m_pParent; a && k >= 0; a = a->m_pParent, --k) {
            if (!a->IsLastChild())
                ViewDrawNatural(m_pOwner->GetImage(TVGLYPH_LINE), hdc, s.left + kIndent * k, s.top);
        }
        // 3. Icon, scaled down to the item's height; an empty rectangle draws none.
        g.left += kIconOffset;
        const int h = g.bottom - g.top;
        const CxImage& base = m_images[0];
        if (h > 0 && base.IsValid()) {
            const bool selected = (m_dwState & TVISTATE_SELECTED) && m_images[1].IsValid();
            const double width = base.GetWidth(), height = base.GetHeight();
            double f = 1.0;
            if (width > h)
                f = width / h * 1.3;
            else if (height > h)
                f = height / h * 1.3;
            const int cx = static_cast<int>(width / f), cy = static_cast<int>(height / f);
            ViewDrawPicture(selected ? &m_images[1] : &base, hdc, g.left,
                            (g.top + g.bottom - cy) / 2, cx, cy);
        }
        // 4. Text, on the highlight when selected.
        g.left += kTextOffset;
        HGDIOBJ oldFont = m_pOwner->GetFont() ? SelectObject(hdc, m_pOwner->GetFont()) : nullptr;
        const int oldMode = SetBkMode(hdc, TRANSPARENT);
        if (m_dwState & TVISTATE_SELECTED) {
            g.right = g.left + TextSizeOn(hdc, m_szText).cx;
            HBRUSH brush = CreateSolidBrush(kSelectedBack);
            FillRect(hdc, &g, brush);
            DeleteObject(brush);
            const COLORREF oldColor = SetTextColor(hdc, kSelectedText);
            DrawTextW(hdc, m_szText, -1, &g, DT_SINGLELINE | DT_VCENTER);
            SetTextColor(hdc, oldColor);
        } else {
            DrawTextW(hdc, m_szText, -1, &g, DT_SINGLELINE | DT_VCENTER);
        }
        SetBkMode(hdc, oldMode);
        if (oldFont)
            SelectObject(hdc, oldFont);
    }
}

// ---- CTTreeViewCtrl ----

CTTreeViewCtrl::CTTreeViewCtrl() : m_root(this, nullptr), m_pSelected(nullptr), m_nItemHeight(22) {}

CTTreeViewCtrl::~CTTreeViewCtrl()
{
    delete m_pVScrollBar;
    delete m_pHScrollBar;
    m_pVScrollBar = nullptr;
    m_pHScrollBar = nullptr;
    m_pSelected = nullptr;
    m_root.RemoveAllChildItem();
    Measures().Remove(this);
}

void CTTreeViewCtrl::ForgetMeasures(bool removed)
{
    TreeMeasures* measures = Measures().Find(this);
    if (!measures)
        return;
    measures->sized = false;
    // Removed items may be among the remembered parents: never look at them again; the items
    // left keep their places until the next layout.
    if (removed) {
        measures->parents.clear();
        measures->placed = false;
    }
}

int CTTreeViewCtrl::Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
                           WORD id)
{
    for (int i = 0; i < TVGLYPH_COUNT; ++i)
        m_glyphs[i].LoadResource(WexelModuleInstance(), MAKEINTRESOURCEW(kGlyphResources[i]),
                                 L"PNG", CXIMAGE_FORMAT_PNG);
    return CTScrollView::Create(parent, style, extra, x, y, cx, cy, id);
}

CTTreeViewItem* CTTreeViewCtrl::GetRootItem()
{
    return &m_root;
}

CTTreeViewItem* CTTreeViewCtrl::GetSelectedItem()
{
    return m_pSelected;
}

int CTTreeViewCtrl::SetSelectedItem(CTTreeViewItem* item)
{
    if (m_pSelected && m_pSelected != item)
        m_pSelected->ModifyState(TVISTATE_SELECTED, 0, 0);
    if (item) {
        m_pSelected = item;
        item->ModifyState(0, TVISTATE_SELECTED, 0);
        for (CTTreeViewItem* a = item->GetParentItem(); a; a = a->GetParentItem())
            a->ModifyState(0, TVISTATE_EXPANDED, 0);
    }
    Relayout();
    return 0;
}

int CTTreeViewCtrl::RemoveAllItem()
{
    m_pSelected = nullptr;
    m_root.RemoveAllChildItem();
    return 0;
}

CxImage* CTTreeViewCtrl::GetImage(int slot)
{
    if (slot < 0 || slot >= TVGLYPH_COUNT)
        return nullptr;
    return &m_glyphs[slot];
}

int CTTreeViewCtrl::SetItemHeight(int)
{
    return -1;
}

int CTTreeViewCtrl::SetRect(int left, int top, int right, int bottom)
{
    CTView::SetRect(left, top, right, bottom);
    Relayout();
    return 0;
}

RECT CTTreeViewCtrl::Scrolled()
{
    RECT r;
    GetScrollViewRect(&r);
    return r;
}

RECT CTTreeViewCtrl::StartRect()
{
    RECT r = {m_rect.left, m_rect.top, m_rect.right, m_rect.top + m_nItemHeight};
    OffsetRect(&r, -ScrollBarPos(m_pHScrollBar), -ScrollBarPos(m_pVScrollBar));
    r.right = m_rect.right;
    return r;
}

int CTTreeViewCtrl::Relayout()
{
    RECT r = StartRect();
    const RECT start = r;
    m_root.Relayout(&r);
    TreeMeasures& measures = Measures().Get(this);
    measures.laying = true;
    CTScrollView::Relayout();
    measures.laying = false;
    measures.placed = measures.sized && measures.ParentsAsWalked();
    measures.start = start;
    Repaint();
    return 0;
}

int CTTreeViewCtrl::GetViewSize(SIZE& size)
{
    TreeMeasures& measures = Measures().Get(this);
    if (measures.font != m_hFont) {
        measures.widths.clear();
        measures.text.reset();
        measures.font = m_hFont;
        measures.sized = false;
    }
    if (!measures.sized || !measures.ParentsAsWalked()) {
        // Breadth-first through the children of expanded items, the root included.
        SIZE walked = {0, 0};
        measures.sized = false;
        measures.parents.clear();
        // Items reached now may not sit where the last layout put them.
        if (!measures.laying)
            measures.placed = false;
        std::deque<CTTreeViewItem*> queue = {&m_root};
        while (!queue.empty()) {
            CTTreeViewItem* item = queue.front();
            queue.pop_front();
            const int width = ItemWidth(measures, item);
            walked.cx = std::max<LONG>(walked.cx, width);
            walked.cy += item->GetHeight();
            if (!item->m_items.empty())
                measures.parents.emplace_back(item, item->IsExpanded());
            if (item->IsExpanded())
                queue.insert(queue.end(), item->m_items.begin(), item->m_items.end());
        }
        measures.size = walked;
        measures.sized = true;
    }
    size.cx = std::max(size.cx, measures.size.cx);
    size.cy += measures.size.cy;
    return 0;
}

void CTTreeViewCtrl::ItemAdded(CTTreeViewItem* item)
{
    TreeMeasures& measures = Measures().Get(this);
    const RECT start = StartRect();
    if (!measures.placed || !measures.sized || measures.font != m_hFont ||
        !EqualRect(&measures.start, &start) || !measures.ParentsAsWalked()) {
        Relayout();
        return;
    }
    CTTreeViewItem* parent = item->m_pParent;
    for (CTTreeViewItem* a = parent->m_pParent; a; a = a->m_pParent) {
        // Under a collapsed ancestor nothing shown changes.
        if (!a->IsExpanded())
            return;
    }
    if (parent->m_items.size() == 1)
        measures.parents.emplace_back(parent, parent->IsExpanded());
    if (!parent->IsExpanded()) {
        // Only the parent's glyph may change, when a leaf became a closed box (the root has
        // none).
        if (parent != &m_root && parent->m_items.size() == 1)
            InvalidateItems(parent, parent);
        return;
    }
    // Only an item that comes last of all shown items leaves the others where they are.
    for (CTTreeViewItem* a = item; a->m_pParent; a = a->m_pParent) {
        if (a->m_pParent->m_items.back() != a) {
            Relayout();
            return;
        }
    }
    // It goes right below the last shown item before it.
    CTTreeViewItem* above = parent == &m_root ? nullptr : parent;
    if (parent->m_items.size() > 1) {
        above = parent->m_items[parent->m_items.size() - 2];
        while (above->IsExpanded() && !above->m_items.empty())
            above = above->m_items.back();
    }
    RECT place = start;
    if (above)
        OffsetRect(&place, 0, above->m_rect.bottom - start.top);
    RECT seenPlace;
    OwnedRowScrollRect(this, place, &seenPlace);
    PlaceRow(item, place, seenPlace, Scrolled());
    measures.size.cx = std::max<LONG>(measures.size.cx, ItemWidth(measures, item));
    measures.size.cy += item->GetHeight();
    measures.laying = true;
    const bool barsMoved = RelayoutBars(this);
    measures.laying = false;
    // A bar that comes or goes changes the clip of every item. Otherwise only the rows from
    // the previous sibling on change (its glyph, and its subtree's line for it), or the
    // parent's glyph when the item is its first child.
    if (barsMoved)
        Repaint();
    else if (parent->m_items.size() > 1)
        InvalidateItems(parent->m_items[parent->m_items.size() - 2], item);
    else
        InvalidateItems(parent == &m_root ? item : parent, item);
}

void CTTreeViewCtrl::InvalidateItems(CTTreeViewItem* from, CTTreeViewItem* to)
{
    if (!::IsWindow(m_hWnd))
        return;
    // Glyphs and ancestor lines of every item between the two may change.
    RECT band = Scrolled(), first, last;
    from->GetScrollViewRect(&first);
    to->GetScrollViewRect(&last);
    band.top = std::max(band.top, first.top);
    band.bottom = std::min(band.bottom, last.bottom);
    if (band.top < band.bottom)
        ::InvalidateRect(m_hWnd, &band, FALSE);
}

int CTTreeViewCtrl::Draw(HDC hdc)
{
    if (!IsVisible())
        return 0;
    RECT r = Scrolled();
    if (m_dwStyle & VSTYLE_BACKCOLOR)
        DrawBackground(hdc, &r, m_bkColor);
    {
        RECT clip = r;
        if (m_pVScrollBar && m_pVScrollBar->IsVisible())
            clip.right -= 11;
        ViewClip clipped(hdc, CreateRectRgnIndirect(&clip));
        TreeMeasures* measures = Measures().Find(this);
        const RECT start = StartRect();
        RECT box;
        if (measures && measures->placed && EqualRect(&measures->start, &start) &&
            measures->ParentsAsWalked()) {
            if (GetClipBox(hdc, &box) != NULLREGION) {
                // Into the items' own coordinates.
                RECT origin = {0, 0, 0, 0}, scrolled;
                OwnedRowScrollRect(this, origin, &scrolled);
                OffsetRect(&box, -scrolled.left, -scrolled.top);
                DrawShown(&m_root, hdc, box);
            }
        } else {
            for (CTTreeViewItem* item : m_root.m_items)
                item->Draw(hdc);
        }
    }
    CTView::Draw(hdc);
    DrawScrollBar(hdc);
    if (m_dwStyle & VSTYLE_BORDER)
        DrawBorder(hdc);
    return 0;
}

void CTTreeViewCtrl::DrawShown(CTTreeViewItem* parent, HDC hdc, const RECT& box)
{
    // Laid out in order, a child and its shown descendants fill the band from its top to the
    // next child's top: only the children whose band meets the box can draw anything.
    const std::vector<CTTreeViewItem*>& items = parent->m_items;
    auto next =
        std::upper_bound(items.begin(), items.end(), box.top,
                         [](LONG top, CTTreeViewItem* item) { return top < item->m_rect.top; });
    auto it = next == items.begin() ? next : next - 1;
    for (; it != items.end() && (*it)->m_rect.top < box.bottom; ++it) {
        (*it)->DrawRow(hdc);
        if ((*it)->IsExpanded())
            DrawShown(*it, hdc, box);
    }
}

bool CTTreeViewCtrl::InClickCorner(POINT point)
{
    const RECT r = Scrolled();
    const RECT corner = {r.right - 10, r.bottom - 10, r.right, r.bottom};
    return ::PtInRect(&corner, point) != 0;
}

CTTreeViewItem* CTTreeViewCtrl::ItemAt(POINT point,
                                       bool (*accept)(CTTreeViewItem*, POINT, CTTreeViewCtrl*))
{
    std::deque<CTTreeViewItem*> queue = {&m_root};
    while (!queue.empty()) {
        CTTreeViewItem* item = queue.front();
        queue.pop_front();
        if (item != &m_root) {
            RECT s;
            item->GetScrollViewRect(&s);
            if (::PtInRect(&s, point) && accept(item, point, this))
                return item;
        }
        if (item->IsExpanded())
            queue.insert(queue.end(), item->m_items.begin(), item->m_items.end());
    }
    return nullptr;
}

void CTTreeViewCtrl::Select(CTTreeViewItem* item, DWORD extra)
{
    item->ModifyState(0, TVISTATE_SELECTED | extra, 0);
    if (m_pSelected && m_pSelected != item)
        m_pSelected->ModifyState(TVISTATE_SELECTED, 0, 0);
    m_pSelected = item;
    Relayout();
}

void CTTreeViewCtrl::Notify(UINT code, CTTreeViewItem* oldItem, CTTreeViewItem* newItem,
                            POINT point)
{
    NMVIEWTREE nm = {};
    nm.hdr.hwndFrom = nullptr;
    nm.hdr.idFrom = m_wId;
    nm.hdr.code = code;
    nm.pOldItem = oldItem;
    nm.pNewItem = newItem;
    nm.ptAction = point;
    SendMessageW(m_hWnd, WM_NOTIFY, m_wId, reinterpret_cast<LPARAM>(&nm));
}

LRESULT CTTreeViewCtrl::HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT answer;
    if (ListFirstSteps(this, host, message, wParam, lParam, &answer))
        return answer;
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return OnKeyDown(host, message, wParam, lParam);
    case WM_MOUSEMOVE:
        return OnMouseMove(host, message, wParam, lParam);
    case WM_LBUTTONDOWN:
        return OnLButtonDown(host, message, wParam, lParam);
    case WM_LBUTTONDBLCLK:
        return OnLButtonDBClick(host, message, wParam, lParam);
    case WM_RBUTTONUP:
        return OnRButtonUp(host, message, wParam, lParam);
    default:
        return 0;
    }
}

LRESULT CTTreeViewCtrl::OnMouseMove(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    POINT point = ViewPointFromLParam(lParam);
    if (!PtInRect(point))
        return 0;
    for (CTScrollBar* bar : {m_pVScrollBar, m_pHScrollBar}) {
        if (bar) {
            if (LRESULT result = bar->HandleMsg(host, message, wParam, lParam))
                return result;
        }
    }
    return 0;
}

LRESULT CTTreeViewCtrl::OnLButtonDown(HWND, UINT, WPARAM, LPARAM lParam)
{
    POINT point = ViewPointFromLParam(lParam);
    if (!PtInRect(point) || InClickCorner(point))
        return 0;
    // Left of its glyph column a row does not take the press; the walk goes on.
    auto inRow = [](CTTreeViewItem* item, POINT p, CTTreeViewCtrl* tree) {
        RECT s;
        item->GetScrollViewRect(&s);
        return p.x >= s.left + (item->GetLevel() - 1) * kIndent && p.x < tree->Scrolled().right;
    };
    CTTreeViewItem* item = ItemAt(point, inRow);
    if (!item)
        return 1;
    RECT s;
    item->GetScrollViewRect(&s);
    const int glyphLeft = s.left + (item->GetLevel() - 1) * kIndent;
    if (point.x < glyphLeft + kIndent) {
        if (item->IsExpanded()) {
            item->ModifyState(TVISTATE_EXPANDED, 0, 0);
            if (m_pSelected && m_pSelected->GetParentItem() == item) {
                m_pSelected->ModifyState(TVISTATE_SELECTED, 0, 0);
                m_pSelected = nullptr;
            }
        } else {
            item->ModifyState(0, TVISTATE_EXPANDED, 0);
        }
        Relayout();
        return 1;
    }
    CTTreeViewItem* old = m_pSelected;
    Select(item, 0);
    Notify(NM_VIEW_TREECLICK, old, item, point);
    return 1;
}

LRESULT CTTreeViewCtrl::OnLButtonDBClick(HWND, UINT, WPARAM, LPARAM lParam)
{
    POINT point = ViewPointFromLParam(lParam);
    if (!PtInRect(point) || InClickCorner(point))
        return 0;
    CTTreeViewItem* item =
        ItemAt(point, [](CTTreeViewItem*, POINT, CTTreeViewCtrl*) { return true; });
    if (!item)
        return 1;
    RECT s;
    item->GetScrollViewRect(&s);
    if (point.x < s.left + item->GetLevel() * kIndent || point.x >= Scrolled().right)
        return 1;
    CTTreeViewItem* old = m_pSelected;
    Select(item, TVISTATE_EXPANDED);
    Notify(NM_VIEW_TREEDBLCLK, old, item, point);
    return 1;
}

LRESULT CTTreeViewCtrl::OnRButtonUp(HWND, UINT, WPARAM, LPARAM lParam)
{
    POINT point = ViewPointFromLParam(lParam);
    if (!PtInRect(point))
        return 0;
    NMHDR nm = {nullptr, m_wId, static_cast<UINT>(NM_RCLICK)};
    SendMessageW(m_hWnd, WM_NOTIFY, m_wId, reinterpret_cast<LPARAM>(&nm));
    return 1;
}

LRESULT CTTreeViewCtrl::OnKeyDown(HWND, UINT, WPARAM wParam, LPARAM)
{
    // Keys reach every child of a container; only the focused tree takes them.
    if (!m_pSelected || !(m_dwState & VSTATE_FOCUS))
        return 0;
    CTTreeViewItem* item = m_pSelected;
    const bool hasChildren = item->GetChildItemCount() > 0;
    switch (wParam) {
    case VK_LEFT:
        if (hasChildren && item->IsExpanded()) {
            item->ModifyState(TVISTATE_EXPANDED, 0, 0);
            Relayout();
        } else if (item->GetParentItem() && item->GetParentItem() != &m_root) {
            CTTreeViewItem* parent = item->GetParentItem();
            parent->ModifyState(0, TVISTATE_SELECTED, 0);
            item->ModifyState(TVISTATE_SELECTED, 0, 0);
            m_pSelected = parent;
            Relayout();
        }
        break;
    case VK_RIGHT:
        if (!hasChildren)
            break;
        if (!item->IsExpanded()) {
            item->ModifyState(0, TVISTATE_EXPANDED, 0);
            Relayout();
            break;
        }
        [[fallthrough]];
    case VK_DOWN:
        if (hasChildren && item->IsExpanded()) {
            item->ModifyState(TVISTATE_SELECTED, 0, 0);
            m_pSelected = item->GetChildItem(0);
            m_pSelected->ModifyState(0, TVISTATE_SELECTED, 0);
            // The move shows at the next paint: no relayout.
            Repaint();
        }
        break;
    default:
        break;
    }
    return 0;
}
