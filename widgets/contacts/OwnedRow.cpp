/*
 * Keeps the pieces that lists and trees share for the rows they own and lay out: rectangles moved
 * by the scroll offset, link ids, text measures, and placing rows after an append without a full
 * layout. DetachedView, PlaceRow and RowJoin share one device: a view whose window handle is
 * cleared while it moves or is built invalidates nothing, and it gets the handle back afterwards.
 * StackAfterAppend joins the parts together. It calls RelayoutBars, then StackAppendedRow for the
 * new row alone, and falls back to restacking every row while detached and repainting the list
 * once. Two side tables keyed by list hold per-list state: the RowJoin nesting depth and a memory
 * DC kept for text measures until ForgetListTextDC.
 */
#include "OwnedRow.h"

#include "Hyperlink.h"
#include "ScrollView.h"
#include "SideTable.h"
#include "ViewPaint.h"

namespace {
// Lists a row is joining right now.
struct Joining {
    // Counts the RowJoin objects alive for one list; the entry is removed when the count returns
    // to zero.
    int depth = 0;
};

CSideTable<Joining>& JoiningLists()
{
    // Allocated on first use and never deleted, so no destructor runs for it at exit.
    static auto* table = new CSideTable<Joining>;
    return *table;
}
} // namespace

// Example: with a rect top of 200, an owner origin top of 50 and a scrolled top of 20, the output
// top is 200 + (20 - 50) = 170. A null owner gives back an unchanged copy of the rect.
void OwnedRowScrollRect(CTView* owner, const RECT& rect, RECT* out)
{
    *out = rect;
    if (!owner)
        return;
    RECT scrolled;
    owner->GetScrollViewRect(&scrolled);
    const RECT* origin = owner->GetRect();
    OffsetRect(out, scrolled.left - origin->left, scrolled.top - origin->top);
}

WORD RowLinkId(const CTView* row, int number)
{
    // Only the low 16 bits survive. A row address ending in 0x1230 with number 3 gives 0x1233.
    // RowLinkNumber subtracts the address again modulo 2^16, so it recovers any number below
    // 65536.
    return static_cast<WORD>(reinterpret_cast<UINT_PTR>(row) + static_cast<UINT_PTR>(number));
}

int RowLinkNumber(const CTView* row, WPARAM wParam)
{
    // The low word of a difference depends only on the low words of both operands, so the high
    // word of wParam has no effect here.
    return LOWORD(wParam - reinterpret_cast<UINT_PTR>(row));
}

void RowCreateLinks(CTView* row, CMsgHandler* handler, CTHyperlink* const* links,
                    const int* numbers, int count)
{
    for (int i = 0; i < count; ++i) {
        // Each link starts with an empty rectangle, and its id comes from RowLinkId so that
        // RowLinkNumber can map a click back to numbers[i].
        links[i]->Create(row, VSTYLE_DEFAULT, 0, 0, 0, 0, 0, RowLinkId(row, numbers[i]));
        links[i]->SetMsgHander(handler);
    }
}

// If the DC cannot be made, Size answers 0 x 0. The previous font is kept so the destructor can
// put it back before deleting the DC.
TextMeasure::TextMeasure(HFONT font) : m_dc(CreateCompatibleDC(nullptr)), m_old(nullptr)
{
    if (m_dc && font)
        m_old = SelectObject(m_dc, font);
}

TextMeasure::~TextMeasure()
{
    if (!m_dc)
        return;
    if (m_old)
        SelectObject(m_dc, m_old);
    DeleteDC(m_dc);
}

SIZE TextMeasure::Size(const wchar_t* text)
{
    if (!m_dc)
        return SIZE{0, 0};
    return TextSizeOn(m_dc, text);
}

SIZE TextSizeOn(HDC hdc, const wchar_t* text)
{
    SIZE size = {0, 0};
    // LPtoDP converts the logical extent with the DC's mapping mode; under the default mode the
    // numbers stay the same.
    GetTextExtentPoint32W(hdc, text, lstrlenW(text), &size);
    POINT extent = {size.cx, size.cy};
    LPtoDP(hdc, &extent, 1);
    return SIZE{extent.x, extent.y};
}

SIZE RowTextSize(HFONT font, const wchar_t* text)
{
    // The temporary creates and deletes a DC on every call; ListTextSize keeps one DC per list
    // instead.
    return TextMeasure(font).Size(text);
}

DetachedView::DetachedView(CTView* view)
{
    if (view)
        Detach(view);
}

// Recurses parent before children and records each view's current window, which the destructor
// gives back.
void DetachedView::Detach(CTView* view)
{
    m_views.emplace_back(view, view->GetHWnd());
    view->SetHwnd(nullptr);
    for (int i = 0; i < view->GetChildItemCount(); ++i) {
        if (CTView* child = view->GetView(i))
            Detach(child);
    }
}

DetachedView::~DetachedView()
{
    for (const auto& [view, host] : m_views)
        view->SetHwnd(host);
}

namespace {
// Where a bar draws its thumb: all a bar's picture takes from its range and position.
struct BarThumb : CTScrollBar {
    using CTScrollBar::GetThumbRect;
};

// The using-declaration makes the protected member reachable through BarThumb. The pointer it
// yields still has CTScrollBar's member type, so it can be called on any bar.
RECT ThumbOf(CTScrollBar* bar)
{
    RECT (CTScrollBar::*thumb)() = &BarThumb::GetThumbRect;
    return (bar->*thumb)();
}
} // namespace

bool RelayoutBars(CTScrollView* list)
{
    // Slot 0 holds the bar the code treats as vertical: it is the first one detached below.
    CTScrollBar* bars[2] = {list->CTScrollView::GetScrollBar(1),
                            list->CTScrollView::GetScrollBar(0)};
    struct Seen {
        bool shown;
        RECT rect;
        RECT thumb;
    } seen[2] = {};
    for (int i = 0; i < 2; ++i) {
        // Records visibility, rectangle and thumb before the layout so each can be compared
        // afterwards; a missing bar keeps a zeroed entry.
        if (bars[i])
            seen[i] = {bars[i]->IsVisible() != 0, *bars[i]->GetRect(), ThumbOf(bars[i])};
    }
    {
        // Both bars are detached while the base layout runs, so their moves invalidate nothing.
        // Their handles come back at the closing brace, before the comparison.
        DetachedView vertical(bars[0]), horizontal(bars[1]);
        list->CTScrollView::Relayout();
    }
    bool moved = false;
    for (int i = 0; i < 2; ++i) {
        CTScrollBar* bar = bars[i];
        if (!bar)
            continue;
        const RECT thumb = ThumbOf(bar);
        // A change in visibility or rectangle reports a move so that the caller repaints
        // everything. Otherwise only a shown bar whose thumb changed repaints itself, and a hidden
        // one does nothing.
        if (seen[i].shown != (bar->IsVisible() != 0) || !EqualRect(&seen[i].rect, bar->GetRect()))
            moved = true;
        else if (seen[i].shown && !EqualRect(&seen[i].thumb, &thumb))
            bar->Repaint();
    }
    return moved;
}

void PlaceRow(CTView* row, const RECT& place, const RECT& seenPlace, const RECT& shown)
{
    RECT old, meet;
    row->GetScrollViewRect(&old);
    // When the new place or the old one touches the shown area, the move runs attached so that its
    // invalidation covers both. Otherwise the row is detached and nothing is invalidated.
    if (IntersectRect(&meet, &seenPlace, &shown) || IntersectRect(&meet, &old, &shown)) {
        row->SetRect(&place);
        return;
    }
    DetachedView detached(row);
    row->SetRect(&place);
}

int ScrollBarPos(CTScrollBar* bar)
{
    return bar ? bar->GetScrollPos() : 0;
}

bool ListFirstSteps(CTScrollView* list, HWND host, UINT message, WPARAM wParam, LPARAM lParam,
                    LRESULT* answer)
{
    *answer = 0;
    // A hidden or disabled list answers 0 and counts as handled, so the caller stops here.
    if (!list->IsVisible() || !list->IsEnable())
        return true;
    if (message == WM_NCHITTEST) {
        *answer = ViewHitTestScreen(list, host, lParam);
        return true;
    }
    *answer = list->CTScrollView::HandleMsg(host, message, wParam, lParam);
    // Only a nonzero answer from the base handler counts as handled.
    return *answer != 0;
}

RECT StackFirstRow(CTView* list, int rowHeight, int barStrip, bool scrollStyle)
{
    CTScrollBar* bar = list->GetScrollBar(1);
    const RECT* area = list->GetRect();
    // Example: with an area top of 40, a rowHeight of 34 and a bar position of 68, the band runs
    // from -28 to 6, narrowed by barStrip while the bar shows.
    RECT r = {area->left, area->top, area->right, area->top + rowHeight};
    // With scrollStyle and no VSTYLE_SCROLL, the band gets neither the offset nor the narrowing.
    if (scrollStyle && !(list->GetStyle() & VSTYLE_SCROLL))
        return r;
    OffsetRect(&r, 0, -ScrollBarPos(bar));
    if (bar && bar->IsVisible())
        r.right -= barStrip;
    return r;
}

void StackRows(CTView* list, int rowHeight)
{
    RECT r = StackFirstRow(list, rowHeight);
    for (int i = 0; i < list->GetChildItemCount(); ++i) {
        if (CTView* row = list->GetView(i))
            row->SetRect(&r);
        // The offset happens even for a null child, so every index keeps its own band.
        OffsetRect(&r, 0, rowHeight);
    }
}

bool StackAppendedRow(CTView* list, const RECT& first, int rowHeight, bool barChanged)
{
    const int index = list->GetChildItemCount() - 1;
    // The last child is the row just appended; an empty list or a change in the bars needs the
    // full layout.
    if (barChanged || index < 0)
        return false;
    RECT place = first;
    // Example: index 3 and rowHeight 34 place the row 102 pixels below the first band.
    OffsetRect(&place, 0, index * rowHeight);
    if (index > 0) {
        RECT above = place;
        OffsetRect(&above, 0, -rowHeight);
        CTView* previous = list->GetView(index - 1);
        // Only the row above is checked: if it is not in its stacked band, the list is assumed
        // unstacked.
        if (!previous || !EqualRect(previous->GetRect(), &above))
            return false;
    }
    // The row's own move invalidates what it covers; nothing else shown changes.
    if (CTView* row = list->GetView(index)) {
        RECT shown, seenPlace;
        list->GetScrollViewRect(&shown);
        OwnedRowScrollRect(list, place, &seenPlace);
        PlaceRow(row, place, seenPlace, shown);
    }
    return true;
}

void StackAfterAppend(CTScrollView* list, int rowHeight)
{
    CTScrollBar* bar = list->GetScrollBar(1);
    // A list without a vertical bar is only repainted here.
    if (!bar) {
        list->Repaint();
        return;
    }
    const bool moved = RelayoutBars(list);
    if (!StackAppendedRow(list, StackFirstRow(list, rowHeight), rowHeight, moved)) {
        // The list clips its rows to its area, which it repaints whole: no row's move needs
        // its own repaint.
        {
            // The whole list is detached while every row moves, so the single Repaint afterwards
            // covers them all.
            DetachedView apart(list);
            StackRows(list, rowHeight);
        }
        list->Repaint();
    }
}

RowJoin::RowJoin(CTView* list, int rowHeight) : m_list(list), m_host(list->GetHWnd())
{
    // Nested joins on the same list add up; Joining stays true until the last one ends.
    ++JoiningLists().Get(list).depth;
    RECT place = StackFirstRow(list, rowHeight), seen, shown;
    // The next row's band lies count * rowHeight below the first one.
    OffsetRect(&place, 0, list->GetChildItemCount() * rowHeight);
    OwnedRowScrollRect(list, place, &seen);
    list->GetScrollViewRect(&shown);
    // IntersectRect overwrites seen, but only its result is used.
    m_apart = !IntersectRect(&seen, &seen, &shown);
    // The row takes its window from the list in CTView::Create.
    if (m_apart)
        list->SetHwnd(nullptr);
}

RowJoin::~RowJoin()
{
    // The list gets its handle back first, then the row and its children through AttachView.
    if (m_apart) {
        m_list->SetHwnd(m_host);
        if (m_row)
            AttachView(m_row, m_host);
    }
    // Removing the entry at zero is what makes Joining return false again.
    if (--JoiningLists().Get(m_list).depth == 0)
        JoiningLists().Remove(m_list);
}

void AttachView(CTView* view, HWND host)
{
    view->SetHwnd(host);
    for (int i = 0; i < view->GetChildItemCount(); ++i) {
        if (CTView* child = view->GetView(i))
            AttachView(child, host);
    }
}

bool RowJoin::Joining(CTView* list)
{
    return JoiningLists().Find(list) != nullptr;
}

int SetRowData(CTView* list, int index, LPARAM value)
{
    CTView* row = list->GetView(index);
    if (!row)
        return -1;
    row->SetParam(value);
    return 0;
}

LPARAM GetRowData(CTView* list, int index)
{
    CTView* row = list->GetView(index);
    return row ? row->GetParam() : 0;
}

namespace {
// The children of any view, as CTView keeps them for itself and its subclasses.
struct ViewChildren : CTView {
    using CTView::m_childLock;
    using CTView::m_children;
};

// How far a moved view invalidates past its drawn area.
const int kMoveReach = 5;

struct ListTextDC {
    HDC dc = nullptr;
};

CSideTable<ListTextDC>& ListTextDCs()
{
    static auto* table = new CSideTable<ListTextDC>;
    return *table;
}
} // namespace

void JoinRow(CTView* list, CTView* row)
{
    // These pointers to members, taken through ViewChildren, reach CTView's protected lock and
    // child vector on any list, the same device as BarThumb.
    CCritSec ViewChildren::*lockOf = &ViewChildren::m_childLock;
    std::vector<CTView*> ViewChildren::*childrenOf = &ViewChildren::m_children;
    auto* view = static_cast<ViewChildren*>(list);
    bool reorder;
    {
        // Container, font, z-order test, append and tab index all happen under the child lock.
        // SortZOrder runs after the lock is released.
        CAutoLock lock(&(view->*lockOf));
        std::vector<CTView*>& children = view->*childrenOf;
        row->SetContainer(list);
        row->SetFont(list->GetFont());
        // Example: a last child at z-order 5 and a row at 3 need the sort. An empty list never
        // sorts.
        reorder = !children.empty() && children.back()->GetZOrder() > row->GetZOrder();
        children.push_back(row);
        // The tab index is the row's 1-based position among the children.
        row->SetTabIndex(static_cast<int>(children.size()));
    }
    if (reorder)
        list->SortZOrder();
}

RECT RowDrawnArea(CTView* row)
{
    RECT area;
    ViewDrawnArea(row, &area);
    for (int i = 0; i < row->GetChildItemCount(); ++i) {
        if (CTView* child = row->GetView(i)) {
            RECT drawn;
            ViewDrawnArea(child, &drawn);
            UnionRect(&area, &area, &drawn);
        }
    }
    // The area grows by kMoveReach on every side.
    InflateRect(&area, kMoveReach, kMoveReach);
    return area;
}

void ShowRow(CTView* list, CTView* row)
{
    HWND host = list->GetHWnd();
    AttachView(row, host);
    // Without a live host window the row only gets the handle, and nothing is invalidated.
    if (!::IsWindow(host))
        return;
    RECT area = RowDrawnArea(row), shown;
    list->GetScrollViewRect(&shown);
    // The area is clipped to the shown part first. FALSE means the background is not erased.
    if (IntersectRect(&area, &area, &shown))
        ::InvalidateRect(host, &area, FALSE);
}

void DrawShownRows(CTView* list, HDC hdc, RECT (*drawnArea)(CTView* row))
{
    RECT clip;
    // If the clip box cannot be read, every row is drawn.
    const bool clipped = GetClipBox(hdc, &clip) != ERROR;
    for (int i = 0; i < list->GetChildItemCount(); ++i) {
        CTView* row = list->GetView(i);
        if (!row)
            continue;
        RECT area = drawnArea(row), meet;
        // A row is skipped when it misses the clip box or when no part of it lies in the clip
        // region.
        if (clipped && (!IntersectRect(&meet, &area, &clip) || !RectVisible(hdc, &area)))
            continue;
        row->Draw(hdc);
    }
}

SIZE ListTextSize(const CTView* list, HFONT font, const wchar_t* text)
{
    // One DC per list, created on first use and kept until ForgetListTextDC.
    ListTextDC& kept = ListTextDCs().Get(list);
    if (!kept.dc)
        kept.dc = CreateCompatibleDC(nullptr);
    if (!kept.dc)
        return SIZE{0, 0};
    // The font is selected for the measure only: the caller may delete it at any time after.
    HGDIOBJ old = font ? SelectObject(kept.dc, font) : nullptr;
    const SIZE size = TextSizeOn(kept.dc, text);
    if (old)
        SelectObject(kept.dc, old);
    return size;
}

void ForgetListTextDC(const CTView* list)
{
    // Deletes the kept DC and drops the entry, so a later measure creates a new DC.
    if (ListTextDC* kept = ListTextDCs().Find(list)) {
        if (kept->dc)
            DeleteDC(kept->dc);
        ListTextDCs().Remove(list);
    }
}

int CreateLastChild(CTView* view, CTView* parent, DWORD style, DWORD extra, int x, int y, int cx,
                    int cy, WORD id)
{
    // The view's own create sets it up; JoinRow then makes it the last child, sorting only when
    // its z-order does not already place it last.
    view->CTView::Create(nullptr, style, extra, x, y, cx, cy, id);
    if (parent) {
        // The view is created without a parent, then gets the parent's window before it is joined
        // as a child.
        view->SetHwnd(parent->GetHWnd());
        JoinRow(parent, view);
    }
    return 0;
}
