#include "OwnedRow.h"

#include "Hyperlink.h"
#include "ScrollView.h"
#include "SideTable.h"
#include "ViewPaint.h"

namespace {
// Lists a row is joining right now.
struct Joining {
    int depth = 0;
};

CSideTable<Joining>& JoiningLists()
{
    static auto* table = new CSideTable<Joining>;
    return *table;
}
} // namespace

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
    return static_cast<WORD>(reinterpret_cast<UINT_PTR>(row) + static_cast<UINT_PTR>(number));
}

int RowLinkNumber(const CTView* row, WPARAM wParam)
{
    return LOWORD(wParam - reinterpret_cast<UINT_PTR>(row));
}

void RowCreateLinks(CTView* row, CMsgHandler* handler, CTHyperlink* const* links,
                    const int* numbers, int count)
{
    for (int i = 0; i < count; ++i) {
        links[i]->Create(row, VSTYLE_DEFAULT, 0, 0, 0, 0, 0, RowLinkId(row, numbers[i]));
        links[i]->SetMsgHander(handler);
    }
}

SIZE RowTextSize(HWND host, HFONT font, const wchar_t* text)
{
    SIZE size = {0, 0};
    const HWND window = ::IsWindow(host) ? host : nullptr;
    HDC hdc = GetDC(window);
    if (!hdc)
        return size;
    HGDIOBJ old = font ? SelectObject(hdc, font) : nullptr;
    GetTextExtentPoint32W(hdc, text, lstrlenW(text), &size);
    if (old)
        SelectObject(hdc, old);
    ReleaseDC(window, hdc);
    return size;
}

int ScrollBarPos(CTScrollBar* bar)
{
    return bar ? bar->GetScrollPos() : 0;
}

bool ListFirstSteps(CTScrollView* list, HWND host, UINT message, WPARAM wParam, LPARAM lParam,
                    LRESULT* answer)
{
    *answer = 0;
    if (!list->IsVisible() || !list->IsEnable())
        return true;
    if (message == WM_NCHITTEST) {
        *answer = ViewHitTestScreen(list, host, lParam);
        return true;
    }
    *answer = list->CTScrollView::HandleMsg(host, message, wParam, lParam);
    return *answer != 0;
}

RECT StackFirstRow(CTView* list, int rowHeight, int barStrip, bool scrollStyle)
{
    CTScrollBar* bar = list->GetScrollBar(1);
    const RECT* area = list->GetRect();
    RECT r = {area->left, area->top, area->right, area->top + rowHeight};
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
        OffsetRect(&r, 0, rowHeight);
    }
}

bool StackAppendedRow(CTView* list, const RECT& first, int rowHeight, bool barChanged)
{
    const int index = list->GetChildItemCount() - 1;
    if (barChanged || index < 0)
        return false;
    RECT place = first;
    OffsetRect(&place, 0, index * rowHeight);
    if (index > 0) {
        RECT above = place;
        OffsetRect(&above, 0, -rowHeight);
        CTView* previous = list->GetView(index - 1);
        if (!previous || !EqualRect(previous->GetRect(), &above))
            return false;
    }
    // The row's own move invalidates what it covers; nothing else shown changes.
    if (CTView* row = list->GetView(index))
        row->SetRect(&place);
    return true;
}

void StackAfterAppend(CTScrollView* list, int rowHeight)
{
    CTScrollBar* bar = list->GetScrollBar(1);
    if (!bar) {
        list->Repaint();
        return;
    }
    const bool before = bar->IsVisible();
    list->CTScrollView::Relayout();
    if (!StackAppendedRow(list, StackFirstRow(list, rowHeight), rowHeight,
                          before != (bar->IsVisible() != 0))) {
        StackRows(list, rowHeight);
        list->Repaint();
    }
}

RowJoin::RowJoin(CTView* list) : m_list(list)
{
    ++JoiningLists().Get(list).depth;
}

RowJoin::~RowJoin()
{
    if (--JoiningLists().Get(m_list).depth == 0)
        JoiningLists().Remove(m_list);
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
