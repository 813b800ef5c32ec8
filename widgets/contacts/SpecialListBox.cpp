/*
 * Implements a list box of conversations that draws its items itself rather than through child
 * views. Each sSpecialListItem carries an id, name, status, unread count, flags, closeHover and a
 * band rect. Relayout or LayoutAppended sets the rects; DrawListItem paints from them, and the
 * mouse handlers change flags and closeHover against them. Clicks post WM_COMMAND and
 * WM_VIEW_SESSIONCLOSE to the host window. A side table counts the items per id, so AddListItem
 * can tell whether an id is present without a search. Every add, delete, rename or clear updates
 * these counts. The list owns its items and images and deletes them.
 */
#include "SpecialListBox.h"

#include <algorithm>
#include <cwchar>
#include <new>
#include <unordered_map>

#include "ContactsPaint.h"
#include "OwnedRow.h"
#include "SideTable.h"
#include "ViewPaint.h"

namespace {

const int kStatusCell = 8;
const COLORREF kLineColor = 0xD9D9D9;

// How many conversations carry each id, kept beside the list so that adding a new
// conversation does not look through all the others.
struct ConversationIds {
    // Maps an id to the number of items that carry it.
    std::unordered_map<int, int> counts;
};

CSideTable<ConversationIds>& Ids()
{
    static auto* table = new CSideTable<ConversationIds>;
    return *table;
}

void CountId(CTSpecialListBox* list, int id, int change)
{
    auto& counts = Ids().Get(list).counts;
    // A count that falls to zero or below is erased, so count(id) means at least one item has the
    // id.
    if ((counts[id] += change) <= 0)
        counts.erase(id);
}

} // namespace

CTSpecialListBox::CTSpecialListBox()
    : m_nItemHeight(34), m_nCurSel(-1), m_selectedColor(0xFFFFFF), m_hoverColor(0xF2F2F2),
      m_pStatusImages(nullptr), m_pBadgeImage(nullptr), m_pCloseImages(nullptr)
{
    m_dwStyle |= VSTYLE_BACKCOLOR | VSTYLE_BORDER;
}

CTSpecialListBox::~CTSpecialListBox()
{
    delete m_pBadgeImage;
    delete[] m_pStatusImages;
    delete[] m_pCloseImages;
    // After the images are deleted, the items are cleared, then this list's id counts are dropped.
    ClearAllListItem();
    Ids().Remove(this);
}

std::list<sSpecialListItem*>::iterator CTSpecialListBox::Find(int id)
{
    return std::find_if(m_items.begin(), m_items.end(),
                        [id](const sSpecialListItem* item) { return item->id == id; });
}

sSpecialListItem* CTSpecialListBox::NewItem(int id, const wchar_t* name, int status)
{
    // Returns null when allocation fails, and callers then return before counting the id.
    auto* item = new (std::nothrow) sSpecialListItem{};
    if (!item)
        return nullptr;
    item->id = id;
    item->status = static_cast<uint16_t>(status);
    ViewCopyText(item->name, name, 260);
    return item;
}

int CTSpecialListBox::AddListItem(int id, const wchar_t* name, int status, bool front)
{
    const ConversationIds* ids = Ids().Find(this);
    // An id already present updates the first matching item in place and returns its index, with
    // no layout or repaint.
    if (ids && ids->counts.count(id)) {
        auto it = Find(id);
        ViewCopyText((*it)->name, name, 260);
        (*it)->status = static_cast<uint16_t>(status);
        return static_cast<int>(std::distance(m_items.begin(), it));
    }
    sSpecialListItem* item = NewItem(id, name, status);
    if (!item)
        return GetListItemCount();
    CountId(this, id, 1);
    // A front insert shifts every band, so it needs a full Relayout; an append needs only its own
    // band.
    if (front) {
        m_items.push_front(item);
        Relayout();
    } else {
        m_items.push_back(item);
        LayoutAppended();
    }
    return 0;
}

void CTSpecialListBox::LayoutAppended()
{
    const bool barsMoved = RelayoutBars(this);
    // A barStrip of 12 and scrollStyle match what Relayout uses, so both give the same bands.
    RECT place = StackFirstRow(this, m_nItemHeight, 12, true);
    // Example: the fifth item with a height of 34 lands 136 pixels below the first band.
    OffsetRect(&place, 0, (GetListItemCount() - 1) * m_nItemHeight);
    RECT above = place;
    OffsetRect(&above, 0, -m_nItemHeight);
    // Other conversations move only when the bar came or went, or when they are not where a
    // layout puts them.
    if (barsMoved ||
        (m_items.size() > 1 && !EqualRect(&(*std::prev(m_items.end(), 2))->rect, &above))) {
        Relayout();
        return;
    }
    m_items.back()->rect = place;
    // Only the new conversation's band shows anything new, its bottom line included.
    if (::IsWindow(m_hWnd)) {
        // The band grows by one pixel because DrawListItem draws each row's bottom line at
        // row.bottom, just outside the rect.
        RECT shown, band = {place.left, place.top, place.right, place.bottom + 1};
        GetScrollViewRect(&shown);
        if (IntersectRect(&band, &band, &shown))
            ::InvalidateRect(m_hWnd, &band, FALSE);
    }
}

int CTSpecialListBox::PushItemFront(int id, const wchar_t* name, int status)
{
    // Unlike AddListItem, this adds even an id that is already present; that id's count then
    // exceeds one.
    sSpecialListItem* item = NewItem(id, name, status);
    if (!item)
        return 0;
    CountId(this, id, 1);
    m_items.push_front(item);
    Relayout();
    return 0;
}

int CTSpecialListBox::MoveItemToFront(int id)
{
    auto it = Find(id);
    if (it == m_items.end() || it == m_items.begin())
        return 0;
    // splice moves the list node itself, so item pointers stay valid.
    m_items.splice(m_items.begin(), m_items, it);
    Relayout();
    return 0;
}

bool CTSpecialListBox::DeleteItemById(int id)
{
    auto it = Find(id);
    if (it == m_items.end())
        return false;
    // Only the first item with this id is removed.
    CountId(this, id, -1);
    delete *it;
    m_items.erase(it);
    Relayout();
    return true;
}

int CTSpecialListBox::ClearAllListItem()
{
    for (sSpecialListItem* item : m_items)
        delete item;
    m_items.clear();
    if (ConversationIds* ids = Ids().Find(this))
        ids->counts.clear();
    return 0;
}

int CTSpecialListBox::ChangeListItemInfo(int id, int newId, const wchar_t* name)
{
    auto it = Find(id);
    if (it == m_items.end())
        return 0;
    // Decrementing before incrementing leaves the count unchanged when newId equals id.
    CountId(this, id, -1);
    CountId(this, newId, 1);
    (*it)->id = newId;
    ViewCopyText((*it)->name, name, 260);
    // Rects do not change, so a repaint suffices.
    Repaint();
    return 0;
}

int CTSpecialListBox::ChangeItemStatus(int id, int status)
{
    const auto value = static_cast<uint16_t>(status);
    bool changed = false;
    // Updates each item with this id in turn, stopping at the first one that already has the new
    // status.
    for (sSpecialListItem* item : m_items) {
        if (item->id != id)
            continue;
        if (item->status == value)
            break;
        item->status = value;
        changed = true;
    }
    if (changed)
        Repaint();
    return 0;
}

int CTSpecialListBox::InCreaseMsgNumber(int id)
{
    auto it = Find(id);
    // No repaint follows here.
    if (it != m_items.end())
        ++(*it)->unread;
    return 0;
}

int CTSpecialListBox::GetAllMsgNumber()
{
    int sum = 0;
    for (const sSpecialListItem* item : m_items)
        sum += item->unread;
    return sum;
}

int CTSpecialListBox::GetOnlineChatNumber()
{
    return GetListItemCount();
}

int CTSpecialListBox::GetListItemCount()
{
    return static_cast<int>(m_items.size());
}

int CTSpecialListBox::IsListItem(int id)
{
    return Find(id) != m_items.end() ? 1 : 0;
}

int CTSpecialListBox::GetIdByIndex(int index)
{
    if (index < 0 || index >= GetListItemCount())
        return -1;
    // std::next walks the list, so this is linear in index.
    return (*std::next(m_items.begin(), index))->id;
}

int CTSpecialListBox::GetAllListItem(std::vector<int>& ids)
{
    // Appends to ids without clearing what the caller passed in.
    for (const sSpecialListItem* item : m_items)
        ids.push_back(item->id);
    return 0;
}

int CTSpecialListBox::SetCurSel(int index)
{
    // An index past the end changes nothing and returns 0. A negative index matches no item, so
    // every selection is cleared.
    if (index >= GetListItemCount())
        return 0;
    bool changed = false;
    int i = 0;
    for (sSpecialListItem* item : m_items) {
        const uint8_t before = item->flags;
        if (i++ == index)
            item->flags |= SLI_SELECTED;
        else
            item->flags &= static_cast<uint8_t>(~SLI_SELECTED);
        changed = changed || item->flags != before;
    }
    if (changed)
        Repaint();
    return index;
}

int CTSpecialListBox::GetCurSel()
{
    // Recomputed from the flags on each call: the first selected item wins, and -1 means none.
    m_nCurSel = -1;
    int i = 0;
    for (const sSpecialListItem* item : m_items) {
        if (item->flags & SLI_SELECTED) {
            m_nCurSel = i;
            break;
        }
        ++i;
    }
    return m_nCurSel;
}

int CTSpecialListBox::SetItemHeight(int height)
{
    m_nItemHeight = height;
    return 0;
}

int CTSpecialListBox::SetColorSelected(COLORREF color)
{
    m_selectedColor = color;
    return 0;
}

int CTSpecialListBox::SetColorHover(COLORREF color)
{
    m_hoverColor = color;
    return 0;
}

int CTSpecialListBox::SetListStatusImage(const wchar_t* path)
{
    if (!path)
        return 0;
    delete[] m_pStatusImages;
    // A pair of images: DrawListItem uses image 0 when status bit 0 is set and image 1 otherwise.
    m_pStatusImages = ContactsCutPair(path, kStatusCell);
    return 0;
}

int CTSpecialListBox::SetMsgNumbImage(const wchar_t* path)
{
    if (!path)
        return 0;
    auto* badge = new (std::nothrow) CxImage;
    if (!badge)
        return 0;
    ViewLoadPng(badge, path);
    // The old badge is deleted only after the new one was allocated.
    delete m_pBadgeImage;
    m_pBadgeImage = badge;
    return 0;
}

int CTSpecialListBox::SetCloseImage(const wchar_t* path)
{
    if (!path)
        return 0;
    delete[] m_pCloseImages;
    m_pCloseImages = ContactsCutPair(path, kContactsCloseSize);
    return 0;
}

int CTSpecialListBox::SetRect(int left, int top, int right, int bottom)
{
    CTView::SetRect(left, top, right, bottom);
    Relayout();
    return 0;
}

int CTSpecialListBox::GetViewSize(SIZE& size)
{
    size.cx = m_rect.right - m_rect.left;
    // Content size: the list's width by one band per item.
    size.cy = GetListItemCount() * m_nItemHeight;
    return 0;
}

int CTSpecialListBox::Relayout()
{
    // The base layout runs first, so StackFirstRow reads the bar's visibility and position after
    // the bars are placed.
    CTScrollView::Relayout();
    RECT r = StackFirstRow(this, m_nItemHeight, 12, true);
    for (sSpecialListItem* item : m_items) {
        item->rect = r;
        OffsetRect(&r, 0, m_nItemHeight);
    }
    Repaint();
    return 0;
}

int CTSpecialListBox::ModifyState(DWORD remove, DWORD add, int redraw)
{
    // The state change is passed to the first child view, redrawn, before the list's own.
    if (CTView* first = GetView(0))
        first->ModifyState(remove, add, 1);
    return CTView::ModifyState(remove, add, redraw);
}

RECT CTSpecialListBox::CloseRect(const sSpecialListItem& item)
{
    if (!m_pCloseImages)
        return RECT{0, 0, 0, 0};
    const int w = static_cast<int>(m_pCloseImages[0].GetWidth());
    const int h = static_cast<int>(m_pCloseImages[0].GetHeight());
    const RECT& r = item.rect;
    // Example: a row from 100 to 134 with a 16-pixel image gives a top of 109; the image ends 2
    // pixels inside the right edge.
    const int top = r.top + (r.bottom - r.top - h) / 2;
    return RECT{r.right - w - 2, top, r.right - 2, top + h};
}

int CTSpecialListBox::Draw(HDC hdc)
{
    if (!IsVisible())
        return 0;
    RECT r;
    GetScrollViewRect(&r);
    // Everything after this is clipped to the scroll view rect while the clip object lives.
    ViewClip clip(hdc, CreateRectRgnIndirect(&r));
    if (m_dwStyle & VSTYLE_BACKCOLOR)
        DrawBackground(hdc, &r, m_bkColor);
    DrawListItem(hdc);
    // Child views are drawn over the items, and the scroll bar last, above all.
    CTView::Draw(hdc);
    DrawScrollBar(hdc);
    return 0;
}

int CTSpecialListBox::DrawListItem(HDC hdc)
{
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    // The font is selected only when set; each selection is undone at the end.
    HGDIOBJ oldFont = m_hFont ? SelectObject(hdc, m_hFont) : nullptr;
    HPEN pen = CreatePen(PS_SOLID, 1, kLineColor);
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    const COLORREF oldColor = ::SetTextColor(hdc, 0);
    for (const sSpecialListItem* item : m_items) {
        const RECT& row = item->rect;
        MoveToEx(hdc, row.left, row.top, nullptr);
        LineTo(hdc, row.right, row.top);
        // The fill leaves out the top and bottom pixel lines, so the separators stay visible.
        RECT f = {row.left, row.top + 1, row.right, row.bottom - 1};
        if (item->flags & (SLI_SELECTED | SLI_HOVER)) {
            ContactsFill(hdc, f, (item->flags & SLI_SELECTED) ? m_selectedColor : m_hoverColor);
        }
        if (m_pStatusImages) {
            const CxImage& cell = m_pStatusImages[(item->status & 1) ? 0 : 1];
            const int h = static_cast<int>(cell.GetHeight());
            // 10 pixels into the row: a cell placed at x 10 of the host window would fall
            // outside the list (and its clip) wherever the list does not start at the edge.
            ViewDrawNatural(&cell, hdc, row.left + 10, f.top + (f.bottom - f.top - h) / 2);
            // The text starts 10 pixels right of the cell: with a cell 8 pixels wide it begins at
            // row.left + 28.
            f.left += static_cast<int>(cell.GetWidth()) + 20;
        }
        RECT m = f;
        // DT_CALCRECT only measures the text into m; the badge is then placed 3 pixels past the
        // text's end.
        DrawTextW(hdc, item->name, -1, &m, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
        DrawTextW(hdc, item->name, -1, &f, DT_SINGLELINE | DT_VCENTER);
        if (item->unread > 0 && m_pBadgeImage && m_pBadgeImage->IsValid()) {
            const int bw = static_cast<int>(m_pBadgeImage->GetWidth());
            const int bh = static_cast<int>(m_pBadgeImage->GetHeight());
            RECT badge = {m.right + 3, f.top + (f.bottom - f.top - bh) / 2, 0, 0};
            badge.right = badge.left + bw;
            badge.bottom = badge.top + bh;
            ViewDrawNatural(m_pBadgeImage, hdc, badge.left, badge.top);
            wchar_t count[16];
            swprintf(count, 16, L"%ld", static_cast<long>(item->unread));
            const COLORREF textColor = ::SetTextColor(hdc, 0xFFFFFF);
            DrawTextW(hdc, count, -1, &badge, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
            ::SetTextColor(hdc, textColor);
        }
        MoveToEx(hdc, row.left, row.bottom, nullptr);
        LineTo(hdc, row.right, row.bottom);
        // The close image shows only on a selected or hovered row, in its hover picture while
        // closeHover is set.
        if (m_pCloseImages && (item->flags & (SLI_SELECTED | SLI_HOVER))) {
            const RECT c = CloseRect(*item);
            ViewDrawNatural(&m_pCloseImages[item->closeHover ? 1 : 0], hdc, c.left, c.top);
        }
    }
    SelectObject(hdc, oldPen);
    DeleteObject(pen);
    ::SetTextColor(hdc, oldColor);
    if (oldFont)
        SelectObject(hdc, oldFont);
    SetBkMode(hdc, oldMode);
    return 0;
}

LRESULT CTSpecialListBox::HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // When ContactsRouteFirst answers, its result is returned as is.
    if (ContactsRouteFirst(this, host, message, wParam, lParam, &result))
        return result;
    switch (message) {
    case WM_MOUSEMOVE:
        return OnMouseMove(host, message, wParam, lParam);
    case WM_LBUTTONUP:
        return OnLButtonUp(host, message, wParam, lParam);
    case WM_MOUSELEAVE:
        return OnMouseLeave(host, message, wParam, lParam);
    default:
        return 0;
    }
}

LRESULT CTSpecialListBox::OnLButtonUp(HWND host, UINT, WPARAM, LPARAM lParam)
{
    POINT pt;
    if (!ContactsPointIn(this, lParam, &pt))
        return 0;
    ::SetFocus(host);
    bool hit = false, changed = false;
    sSpecialListItem* previous = nullptr;
    for (sSpecialListItem* item : m_items) {
        if (::PtInRect(&item->rect, pt)) {
            hit = true;
            // A click counts as a change when the item had unread messages or was not yet
            // selected.
            changed = changed || item->unread != 0 || !(item->flags & SLI_SELECTED);
            item->unread = 0;
            item->flags |= SLI_SELECTED;
            // Posted on every click on a row, selected or not: the low word is m_wId, the high
            // word 1, and lParam is the item's id.
            PostMessageW(host, WM_COMMAND, MAKEWPARAM(m_wId, 1), item->id);
            const RECT c = CloseRect(*item);
            // A click on the close image also posts the session close, after the command.
            if (m_pCloseImages && ::PtInRect(&c, pt))
                PostMessageW(host, WM_VIEW_SESSIONCLOSE, 0, item->id);
        } else if (item->flags & SLI_SELECTED) {
            item->flags &= static_cast<uint8_t>(~SLI_SELECTED);
            previous = item;
            changed = true;
        }
    }
    // A click on no row reselects the last item that was deselected, so the selection stays, but
    // the list still repaints.
    if (!hit && previous)
        previous->flags |= SLI_SELECTED;
    if (changed)
        Repaint();
    return 1;
}

LRESULT CTSpecialListBox::OnMouseMove(HWND, UINT, WPARAM, LPARAM lParam)
{
    POINT pt;
    const bool inside = ContactsPointIn(this, lParam, &pt);
    bool changed = false;
    for (sSpecialListItem* item : m_items) {
        const uint8_t flags = item->flags;
        const int32_t closeHover = item->closeHover;
        if (inside && ::PtInRect(&item->rect, pt)) {
            item->flags |= SLI_HOVER;
            changed = true;
        } else {
            item->flags &= static_cast<uint8_t>(~SLI_HOVER);
        }
        // Outside the list, closeHover is cleared only on items that were hovered before this
        // move.
        if (!inside) {
            if (flags & SLI_HOVER)
                item->closeHover = 0;
        } else if (m_pCloseImages) {
            const RECT c = CloseRect(*item);
            item->closeHover = ::PtInRect(&c, pt) ? 1 : 0;
        }
        changed = changed || item->flags != flags || item->closeHover != closeHover;
    }
    if (changed)
        Repaint();
    // Returns 1 only when the point lies inside the list.
    return inside ? 1 : 0;
}

LRESULT CTSpecialListBox::OnMouseLeave(HWND, UINT, WPARAM, LPARAM)
{
    bool changed = false;
    for (sSpecialListItem* item : m_items) {
        if (item->flags & SLI_HOVER) {
            item->flags &= static_cast<uint8_t>(~SLI_HOVER);
            // closeHover is reset only on items that were hovered.
            item->closeHover = 0;
            changed = true;
        }
    }
    if (changed)
        Repaint();
    return 0;
}

LRESULT CTSpecialListBox::OnLButtonDBClick(HWND, UINT, WPARAM, LPARAM)
{
    // Double clicks are ignored and answer 0.
    return 0;
}

LRESULT CTSpecialListBox::OnRButtonDown(HWND, UINT, WPARAM, LPARAM)
{
    // Right clicks are ignored and answer 0.
    return 0;
}
