/*
 * Implements a report-style list drawn without native controls: a column header and a list whose
 * rows are heap arrays of cell records. The header keeps its own copies of column records and
 * handles title hover, press and edge-drag resizing. The list stores each row in m_items; a side
 * table keyed by the list keeps each row's cell count beside it, so the two vectors must grow,
 * shrink and clear together. The list offers each mouse message to the header first and handles it
 * only when the header returns 0. Both compute column spans from the same scrolled left edge, so
 * hit tests match the drawing. A row's hover and selection state and its value live in its first
 * cell.
 */
#include "ListViewCtrl.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <new>

#include "BaseWindow.h"
#include "OwnedRow.h"
#include "SideTable.h"
#include "ViewPaint.h"

namespace {
// Height the header gets at Create, and the minimum used for it in SetRect and GetClientRect.
const int kHeaderHeight = 28;
// Width in pixels of the grab zone EdgeAt tests beside a column edge.
const int kEdgeZone = 4;
// A dragged column never becomes narrower than this.
const int kMinColumnWidth = 20;
// Pixels kept free at the right and bottom for a shown scroll bar: rows are clipped there and
// hover is ignored there.
const int kBarStrip = 10;
// Row fills in COLORREF order (0x00BBGGRR). Draw prefers selection over hover, and hover over the
// odd-row stripe.
const COLORREF kSelectedRow = 0xE8EEFD;
const COLORREF kHoveredRow = 0xF3F3F3;
const COLORREF kOddRow = 0xF5F5F5;
// Added to a first cell's mask whenever hover or selection is set, because RowHas only reads the
// state when this bit is in the mask.
const DWORD kRowFlags = TLVIF_STATE;

// The number of cells of each row, beside the list: a row keeps the column count of its
// insertion while columns come and go.
struct ListCells {
    // counts[i] belongs to m_items[i]; every insert, erase and clear must touch both at the same
    // index.
    std::vector<int> counts;
};

// A single table shared by every list and keyed by the list's pointer; it is allocated on the
// first call and the same object is returned afterwards.
CSideTable<ListCells>& Cells()
{
    static auto* table = new CSideTable<ListCells>;
    return *table;
}

// A NULL bar counts as hidden.
bool Shown(CTScrollBar* bar)
{
    return bar && bar->IsVisible();
}

// A heap copy of a text (with its terminator); NULL for NULL or when memory runs out.
wchar_t* CopyText(const wchar_t* text)
{
    if (!text)
        return nullptr;
    // n includes the terminator, so wmemcpy copies it as well: "ab" gives n = 3.
    const size_t n = wcslen(text) + 1;
    auto* copy = new (std::nothrow) wchar_t[n];
    if (copy)
        wmemcpy(copy, text, n);
    return copy;
}

// A new brush is made and deleted for each fill.
void FillBand(HDC hdc, const RECT& band, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &band, brush);
    DeleteObject(brush);
}

// A state bit only counts when the mask carries TLVIF_STATE; a set bit under a mask without it
// reads as false.
bool RowHas(const _TLVITEM* first, UINT state)
{
    return (first->mask & TLVIF_STATE) && (first->state & state);
}

// Frees what a stored cell owns: its text and the picture it loaded.
void FreeCell(_TLVITEM& cell)
{
    // Nulling both pointers makes a second FreeCell on the same cell harmless.
    delete[] cell.pszText;
    cell.pszText = nullptr;
    delete cell.pImage;
    cell.pImage = nullptr;
}

// Fills `cell` from the caller's record, copying the text and loading the picture the mask
// names; the caller's pointers themselves are never kept. False when the text copy fails.
bool CopyCell(_TLVITEM& cell, const _TLVITEM& record)
{
    // The struct copy takes every field, then both owned pointers are reset, so an early return
    // never leaves a pointer into the caller's memory.
    cell = record;
    cell.pszText = nullptr;
    cell.pImage = nullptr;
    if ((record.mask & TLVIF_TEXT) && record.pszText) {
        cell.pszText = CopyText(record.pszText);
        if (!cell.pszText)
            return false;
    }
    // The path is copied even when loading fails; pImage then stays NULL and Draw skips the
    // picture.
    if (record.mask & TLVIF_IMAGE) {
        ViewCopyText(cell.szImagePath, record.szImagePath, MAX_PATH);
        auto* picture = new (std::nothrow) CxImage;
        if (picture && ViewLoadPng(picture, cell.szImagePath))
            cell.pImage = picture;
        else
            delete picture;
    }
    return true;
}
} // namespace

// ---- CTHeaderCtrl ----

CTHeaderCtrl::CTHeaderCtrl(CTListViewCtrl* owner)
    : m_pImages(nullptr), m_pOwner(owner), m_hResizeCursor(nullptr), m_textColor(0)
{
    // By default a pressed title is drawn shifted one pixel down and right.
    m_dwStyle |= THDS_PRESSSHIFT;
}

CTHeaderCtrl::~CTHeaderCtrl()
{
    // Clear frees each column copy and its text; the pieces array from ViewCutPieces is freed with
    // delete[].
    Clear();
    delete[] m_pImages;
    if (m_hResizeCursor)
        DestroyCursor(m_hResizeCursor);
}

// Returns 0 for every message; the list calls the On... handlers directly instead.
LRESULT CTHeaderCtrl::HandleMsg(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

int CTHeaderCtrl::Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
                         WORD id)
{
    CTView::Create(parent, style, extra, x, y, cx, cy, id);
    // Cursor for column edges, taken from the module's resources; SetResizeCursor does nothing if
    // this load failed.
    m_hResizeCursor = LoadCursorW(WexelModuleInstance(), MAKEINTRESOURCEW(107));
    return 0;
}

int CTHeaderCtrl::GetScrollViewRect(RECT* rect)
{
    // Only the output pointer is checked; the rectangle comes from OwnedRowScrollRect applied to
    // the owner and the header's own rectangle.
    if (rect)
        OwnedRowScrollRect(m_pOwner, m_rect, rect);
    return 0;
}

int CTHeaderCtrl::InsertColumn(const _TLVCOLUMN* column)
{
    if (!column)
        return -1;
    // The caller's text pointer is replaced below by a private copy, so the caller may free its
    // string afterwards.
    auto* copy = new (std::nothrow) _TLVCOLUMN(*column);
    if (!copy)
        return -1;
    copy->pszText = CopyText(column->pszText);
    // Whatever state the caller passed is dropped; every new column starts as normal.
    copy->state = TLVCS_NORMAL;
    // A failed text copy is routed to the same handler as a failing push_back, so both free the
    // copy. A NULL caller text is accepted and gives a column without a title.
    try {
        if (column->pszText && !copy->pszText)
            throw std::bad_alloc();
        m_columns.push_back(copy);
    } catch (const std::bad_alloc&) {
        delete[] copy->pszText;
        delete copy;
        return -1;
    }
    // Returns 0 rather than an index; new columns always go at the end.
    return 0;
}

int CTHeaderCtrl::InsertColumn(const wchar_t* text, int format, int width, UINT mask)
{
    _TLVCOLUMN column = {};
    column.mask = mask;
    column.fmt = format;
    column.cx = width;
    // The text is only read: the record overload copies it.
    column.pszText = const_cast<wchar_t*>(text);
    return InsertColumn(&column);
}

// Rows keep their own cell counts, so after Clear and new columns Draw shows min(columns, cells)
// for each row.
int CTHeaderCtrl::Clear()
{
    for (_TLVCOLUMN* column : m_columns) {
        delete[] column->pszText;
        delete column;
    }
    m_columns.clear();
    return 0;
}

int CTHeaderCtrl::GetColumnWidth(int index)
{
    // An out-of-range index has width 0.
    if (index < 0 || index >= static_cast<int>(m_columns.size()))
        return 0;
    return m_columns[static_cast<size_t>(index)]->cx;
}

int CTHeaderCtrl::GetAllColumnWidth()
{
    int sum = 0;
    for (const _TLVCOLUMN* column : m_columns)
        sum += column->cx;
    return sum;
}

int CTHeaderCtrl::GetColumnCount()
{
    return static_cast<int>(m_columns.size());
}

int CTHeaderCtrl::SetTextColor(COLORREF color)
{
    m_textColor = color;
    return 0;
}

int CTHeaderCtrl::SetHeight(int height)
{
    // Only the bottom moves. The owner relayouts because HeaderHeight feeds every row position.
    m_rect.bottom = m_rect.top + height;
    if (m_pOwner)
        m_pOwner->Relayout();
    return 0;
}

int CTHeaderCtrl::SetImage(const wchar_t* path)
{
    // The old pieces are freed first; if the cut fails, m_pImages stays NULL and Draw draws
    // nothing.
    delete[] m_pImages;
    m_pImages = nullptr;
    CxImage picture;
    ViewLoadPng(&picture, path);
    const LONG h = picture.GetHeight();
    // Three slices 2 pixels wide at x 0, 2 and 4, each the picture's full height, used as
    // background, separator and hover.
    const RECT slices[3] = {{0, 0, 2, h}, {2, 0, 4, h}, {4, 0, 6, h}};
    m_pImages = ViewCutPieces(picture, slices, 3);
    return m_pImages ? 0 : -1;
}

void CTHeaderCtrl::SetResizeCursor()
{
    if (m_hResizeCursor)
        ::SetCursor(m_hResizeCursor);
}

int CTHeaderCtrl::ColumnsLeft(bool scrolled)
{
    RECT h;
    GetScrollViewRect(&h);
    // ScrollX is minus the bar position, so with the bar at 50 the columns start at h.left - 50.
    return h.left + (scrolled && m_pOwner ? m_pOwner->ScrollX() : 0);
}

// Example with left 0 and widths 100 and 80: x=98 gives under 0 and returns 0; x=102 gives under 1
// and also returns 0, so both sides of the 100 boundary resize column 0. x=50 returns -1 with
// under 0, and x=200 returns -1 with under -1.
int CTHeaderCtrl::EdgeAt(int x, int left, int* under)
{
    *under = -1;
    const int count = static_cast<int>(m_columns.size());
    for (int i = 0; i < count; ++i) {
        const int right = left + m_columns[static_cast<size_t>(i)]->cx;
        if (x >= left && x < right) {
            *under = i;
            if (x >= right - kEdgeZone)
                return i;
            if (i > 0 && x < left + kEdgeZone)
                return i - 1;
            return -1;
        }
        left = right;
    }
    return -1;
}

int CTHeaderCtrl::Draw(HDC hdc)
{
    // Without the skin pieces nothing is drawn at all, not even the titles.
    if (!m_pImages)
        return 0;
    RECT h;
    GetScrollViewRect(&h);
    ViewClip clip(hdc, CreateRectRgnIndirect(&h));
    const CxImage& background = m_pImages[0];
    ViewDrawPicture(&background, hdc, h.left + 2, h.top + 2, h.right - h.left - 4,
                    background.GetHeight());
    // Uses the header's own font if set, else the owner's.
    HFONT font = m_hFont ? m_hFont : (m_pOwner ? m_pOwner->GetFont() : nullptr);
    HGDIOBJ oldFont = font ? SelectObject(hdc, font) : nullptr;
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    const COLORREF oldColor = ::SetTextColor(hdc, m_textColor);
    // Starts from the scrolled left, the same origin EdgeAt and the list's cells use.
    int x = ColumnsLeft(true);
    for (const _TLVCOLUMN* column : m_columns) {
        RECT span = {x, h.top, x + column->cx, h.bottom};
        // The hover slice is drawn only when the header style has THDS_HOVER.
        if ((m_dwStyle & THDS_HOVER) && (column->state & TLVCS_HOVER))
            ViewDrawPicture(&m_pImages[2], hdc, span.left, span.top, span.right - span.left,
                            span.bottom - span.top);
        if ((column->mask & TLVCF_TEXT) && column->pszText) {
            RECT title = span;
            // 3-pixel inset on each side; long titles end in an ellipsis.
            InflateRect(&title, -3, 0);
            if ((m_dwStyle & THDS_PRESSSHIFT) && (column->state & TLVCS_PRESSED))
                OffsetRect(&title, 1, 1);
            UINT format = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;
            // Alignment applies only when the mask has TLVCF_FMT; otherwise titles are
            // left-aligned.
            if (column->mask & TLVCF_FMT) {
                if (column->fmt & TLVCFMT_CENTER)
                    format |= DT_CENTER;
                else if (column->fmt & TLVCFMT_RIGHT)
                    format |= DT_RIGHT;
            }
            DrawTextW(hdc, column->pszText, -1, &title, format);
        }
        // Separator 2 wide and 22 high at each column's right edge, 2 pixels below the top.
        ViewDrawPicture(&m_pImages[1], hdc, span.right, h.top + 2, 2, 22);
        x = span.right;
    }
    ::SetTextColor(hdc, oldColor);
    SetBkMode(hdc, oldMode);
    if (oldFont)
        SelectObject(hdc, oldFont);
    return 0;
}

LRESULT CTHeaderCtrl::OnLButtonDown(HWND host, UINT, WPARAM, LPARAM lParam)
{
    POINT p = ViewPointFromLParam(lParam);
    RECT h;
    GetScrollViewRect(&h);
    // Presses outside the header return 0, so the list goes on to row handling.
    if (!::PtInRect(&h, p))
        return 0;
    int under = -1;
    const int edge = EdgeAt(p.x, ColumnsLeft(true), &under);
    // An edge press starts a drag: the column is marked resizing, the owner gets capture and
    // resizing flags, and the mouse is captured so moves outside the window keep arriving.
    if (edge >= 0) {
        m_columns[static_cast<size_t>(edge)]->state |= TLVCS_RESIZING;
        if (m_pOwner)
            m_pOwner->ModifyState(0, VSTATE_CAPTURE | TLVCS_RESIZING, 1);
        if (!GetCapture())
            SetCapture(host);
        SetResizeCursor();
    } else if (under >= 0) {
        m_columns[static_cast<size_t>(under)]->state |= TLVCS_PRESSED;
        Repaint();
    }
    // Any press inside the header returns 1, so the list does not select a row.
    return 1;
}

LRESULT CTHeaderCtrl::OnMouseMove(HWND, UINT, WPARAM, LPARAM lParam)
{
    POINT p = ViewPointFromLParam(lParam);
    RECT h;
    GetScrollViewRect(&h);
    // While dragging, the width becomes the pointer x minus the scrolled start of that column.
    // With h.left 0, no scroll and widths 100 and 80, dragging column 1 to x=230 gives
    // 230-100=130; x=110 gives 10, raised to 20.
    if (m_pOwner && (m_pOwner->GetState() & TLVCS_RESIZING)) {
        SetResizeCursor();
        int before = 0;
        for (_TLVCOLUMN* column : m_columns) {
            if (column->state & TLVCS_RESIZING) {
                column->cx = std::max(
                    kMinColumnWidth, static_cast<int>(p.x - h.left - before - m_pOwner->ScrollX()));
                break;
            }
            before += column->cx;
        }
        // Returns 1 so the list does no row hover during a drag.
        m_pOwner->Relayout();
        m_pOwner->Repaint();
        return 1;
    }
    // Columns not under the pointer lose hover unless pressed; the column under it gains hover
    // unless the pointer is on an edge.
    bool cleared = false;
    int left = ColumnsLeft(true);
    const int count = static_cast<int>(m_columns.size());
    for (int i = 0; i < count; ++i) {
        _TLVCOLUMN* column = m_columns[static_cast<size_t>(i)];
        const RECT span = {left, h.top, left + column->cx, h.bottom};
        if (!::PtInRect(&span, p)) {
            if ((column->state & TLVCS_HOVER) && !(column->state & TLVCS_PRESSED)) {
                column->state &= ~TLVCS_HOVER;
                cleared = true;
            }
        } else {
            int under = -1;
            // On an edge only the cursor changes; the column is not hovered.
            if (EdgeAt(p.x, ColumnsLeft(true), &under) >= 0) {
                SetResizeCursor();
            } else {
                column->state |= TLVCS_HOVER;
                Repaint();
                // The early return leaves later columns uncleared in this call.
                return 0;
            }
        }
        left = span.right;
    }
    if (cleared)
        Repaint();
    // Returns 0 so the list goes on to row hover.
    return 0;
}

LRESULT CTHeaderCtrl::OnLButtonUp(HWND, UINT, WPARAM, LPARAM lParam)
{
    POINT p = ViewPointFromLParam(lParam);
    ::SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    if (m_pOwner)
        m_pOwner->ModifyState(VSTATE_CAPTURE | TLVCS_RESIZING, 0, 1);
    ReleaseCapture();
    bool cleared = false;
    int left = m_rect.left;
    for (_TLVCOLUMN* column : m_columns) {
        const RECT span = {left, m_rect.top, left + column->cx, m_rect.bottom};
        left = span.right;
        // The resizing flag is cleared on every column passed.
        column->state &= ~static_cast<DWORD>(TLVCS_RESIZING);
        if (!::PtInRect(&span, p) && (column->state & TLVCS_HOVER)) {
            column->state &= ~TLVCS_HOVER;
            cleared = true;
        }
        // The first pressed column is released and the loop ends, so later columns keep their
        // hover until the next move.
        if (column->state & TLVCS_PRESSED) {
            column->state &= ~TLVCS_PRESSED;
            Repaint();
            return 0;
        }
    }
    if (cleared)
        Repaint();
    return 0;
}

LRESULT CTHeaderCtrl::OnMouseLeave(HWND, UINT, WPARAM, LPARAM)
{
    // Only the first hovered column is cleared, but the header always repaints.
    for (_TLVCOLUMN* column : m_columns) {
        if ((column->state & TLVCS_HOVER) && !(column->state & TLVCS_PRESSED)) {
            column->state &= ~TLVCS_HOVER;
            break;
        }
    }
    Repaint();
    return 0;
}

// ---- CTListViewCtrl ----

CTListViewCtrl::CTListViewCtrl() : m_pHeader(nullptr), m_nItemHeight(30)
{
    m_dwStyle |= VSTYLE_BACKCOLOR | VSTYLE_BORDER | TLVS_HEADERINCLIENT | TLVS_HOVERTRACK;
    m_bkColor = 0xFFFFFF;
    m_borderColor = 0xE3E1D0;
}

CTListViewCtrl::~CTListViewCtrl()
{
    // Rows are freed without a repaint; the side-table entry is removed last because FreeRow reads
    // counts through CellCount.
    RemoveAllItem(0);
    delete m_pHeader;
    m_pHeader = nullptr;
    Cells().Remove(this);
}

int CTListViewCtrl::Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
                           WORD id)
{
    // The header is made before the scroll view. On failure -1 is returned and any old header
    // stays.
    auto* header = new (std::nothrow) CTHeaderCtrl(this);
    if (!header)
        return -1;
    delete m_pHeader;
    m_pHeader = header;
    // The header is as tall as kHeaderHeight at the list's position. Its window handle is the
    // parent's at first, then the list's own once CTScrollView::Create has set m_hWnd.
    header->Create(nullptr, VSTYLE_DEFAULT | THDS_PRESSSHIFT, 0, x, y, cx, kHeaderHeight, 0);
    if (parent)
        header->SetHwnd(parent->GetHWnd());
    const int result = CTScrollView::Create(parent, style, extra, x, y, cx, cy, id);
    header->SetHwnd(m_hWnd);
    return result;
}

CTHeaderCtrl* CTListViewCtrl::GetHeaderCtrl()
{
    return m_pHeader;
}

int CTListViewCtrl::HeaderHeight()
{
    return m_pHeader ? m_pHeader->GetHeight() : 0;
}

int CTListViewCtrl::ScrollX()
{
    // Negative of the position, so adding it moves content left as the bar moves right.
    return -ScrollBarPos(m_pHScrollBar);
}

int CTListViewCtrl::SetRect(int left, int top, int right, int bottom)
{
    CTView::SetRect(left, top, right, bottom);
    // The header spans the list's width and is at least kHeaderHeight tall.
    if (m_pHeader)
        m_pHeader->SetRect(m_rect.left, m_rect.top, m_rect.right,
                           m_rect.top + std::max(m_pHeader->GetHeight(), kHeaderHeight));
    Relayout();
    return 0;
}

CTScrollBar* CTListViewCtrl::GetScrollBar(int which)
{
    // 512 returns the horizontal bar; any other value returns the vertical one.
    return which == 512 ? m_pHScrollBar : m_pVScrollBar;
}

int CTListViewCtrl::GetViewSize(SIZE& size)
{
    // Content size: the sum of column widths by rows times row height, e.g. 40 rows of 30 give
    // 1200.
    size.cx = m_pHeader ? m_pHeader->GetAllColumnWidth() : 0;
    size.cy = static_cast<LONG>(m_items.size()) * m_nItemHeight;
    return 0;
}

int CTListViewCtrl::GetClientRect(RECT* rect)
{
    if (!rect)
        return 0;
    *rect = m_rect;
    // With TLVS_HEADERINCLIENT, set by the constructor, the client rectangle includes the header.
    if (!(m_dwStyle & TLVS_HEADERINCLIENT))
        rect->top += std::max(HeaderHeight(), kHeaderHeight);
    return 0;
}

int CTListViewCtrl::InsertItem(const _TLVITEM* item)
{
    if (!item)
        return -1;
    // Every row has at least its first cell, which holds the row's state and value.
    const int cells = std::max(1, m_pHeader ? m_pHeader->GetColumnCount() : 0);
    // Value-initialised, so cells never written have NULL text and picture and FreeCell on them
    // does nothing.
    auto* row = new (std::nothrow) _TLVITEM[static_cast<size_t>(cells)]();
    if (!row)
        return -1;
    std::vector<int>& counts = Cells().Get(this).counts;
    try {
        // Room for one more row in both, grown by half at a time: reserving one place more
        // at every insert would copy every row again.
        const size_t room = m_items.size() + m_items.size() / 2 + 1;
        // Reserving before anything is stored means the two push_backs below do not reallocate, so
        // they cannot throw and leave m_items and counts out of step.
        if (m_items.capacity() <= m_items.size())
            m_items.reserve(room);
        if (counts.capacity() <= m_items.size())
            counts.reserve(room);
    } catch (const std::bad_alloc&) {
        delete[] row;
        return -1;
    }
    // Only the first cell comes from the caller; the others stay empty until SetItem fills them.
    if (!CopyCell(row[0], *item)) {
        delete[] row;
        return -1;
    }
    // Without TLVIF_PARAM the row value is zeroed.
    if (!(item->mask & TLVIF_PARAM))
        row[0].lParam = 0;
    m_items.push_back(row);
    counts.push_back(cells);
    // A true result from RelayoutBars repaints the whole list; otherwise only the new row's band
    // is invalidated.
    if (RelayoutBars(this))
        Repaint();
    else
        InvalidateRow(static_cast<int>(m_items.size()) - 1);
    // New rows always go last, so this is the last index.
    return static_cast<int>(m_items.size()) - 1;
}

int CTListViewCtrl::SetItem(const _TLVITEM* item)
{
    // iSubItem is checked against the row's own cell count, not the current column count.
    if (!item || item->iItem < 0 || item->iItem >= static_cast<int>(m_items.size()) ||
        item->iSubItem < 0 || item->iSubItem >= CellCount(static_cast<size_t>(item->iItem)))
        return -1;
    // The copy is built first, so a failed copy leaves the stored cell untouched.
    _TLVITEM fresh;
    if (!CopyCell(fresh, *item))
        return -1;
    _TLVITEM& cell = m_items[static_cast<size_t>(item->iItem)][item->iSubItem];
    FreeCell(cell);
    // The whole cell is replaced; for sub item 0 this includes the row's state and value from the
    // caller's record.
    cell = fresh;
    InvalidateRow(item->iItem);
    return 0;
}

void CTListViewCtrl::InvalidateRow(int row)
{
    // Only the row's band shows a change, and only where the list shows rows; a cell's
    // picture is 18 high, which a low row does not hold. Most rows of a long fill show nothing.
    RECT shown, band = RowBand(row, &shown);
    // Draw centres a 16-pixel slot in the band and draws the picture 18 high from there, so the
    // band is widened to cover it. A band 100..110 gives pictureTop 97 and becomes 97..115.
    const int pictureTop = (band.top + band.bottom - 16) / 2;
    band.top = std::min<LONG>(band.top, pictureTop);
    band.bottom = std::max<LONG>(band.bottom, pictureTop + 18);
    // Rows under the header are not shown, so the visible area starts below it.
    shown.top += HeaderHeight();
    // Skipped when the row is scrolled out or the window is gone; FALSE asks for no erase.
    if (IntersectRect(&band, &band, &shown) && ::IsWindow(m_hWnd))
        ::InvalidateRect(m_hWnd, &band, FALSE);
}

int CTListViewCtrl::GetItemCount()
{
    return static_cast<int>(m_items.size());
}

int CTListViewCtrl::SetItemHeight(int height)
{
    // No relayout or repaint; the caller must trigger them.
    m_nItemHeight = height;
    return 0;
}

int CTListViewCtrl::GetItemHeight()
{
    return m_nItemHeight;
}

_TLVITEM* CTListViewCtrl::GetItem(int row)
{
    if (row < 0 || row >= static_cast<int>(m_items.size()))
        return nullptr;
    // Returns the first cell; the row's other cells follow it in the same array.
    return m_items[static_cast<size_t>(row)];
}

int CTListViewCtrl::SelectedRow()
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        // RowHas also needs TLVIF_STATE in the mask; the first selected row found wins.
        if (RowHas(m_items[i], TLVIS_SELECTED))
            return static_cast<int>(i);
    }
    return -1;
}

_TLVITEM* CTListViewCtrl::GetCurSelItem()
{
    return GetItem(SelectedRow());
}

int CTListViewCtrl::SetItemData(int row, DWORD value)
{
    _TLVITEM* first = GetItem(row);
    if (!first)
        return -1;
    first->lParam = value;
    // Setting the mask bit is what lets GetItemData return the value.
    first->mask |= TLVIF_PARAM;
    return 0;
}

DWORD CTListViewCtrl::GetItemData(int row)
{
    _TLVITEM* first = GetItem(row);
    if (!first || !(first->mask & TLVIF_PARAM))
        return 0;
    return first->lParam;
}

int CTListViewCtrl::SetSel(int row)
{
    _TLVITEM* first = GetItem(row);
    if (!first)
        return -1;
    // Selecting the already selected row changes nothing and does not repaint.
    if (first->state & TLVIS_SELECTED)
        return row;
    for (_TLVITEM* other : m_items) {
        // Clearing TLVIF_STATE on every row also hides any hover until OnMouseMove sets the mask
        // again.
        other->mask &= ~static_cast<UINT>(TLVIF_STATE);
        other->state &= ~static_cast<UINT>(TLVIS_SELECTED);
    }
    first->mask |= TLVIF_STATE;
    first->state |= TLVIS_SELECTED;
    Repaint();
    return row;
}

int CTListViewCtrl::IsItemSel(int row)
{
    _TLVITEM* first = GetItem(row);
    // Unlike SelectedRow, this reads the state bit without checking the mask.
    return first && (first->state & TLVIS_SELECTED) ? 1 : 0;
}

int CTListViewCtrl::CellCount(size_t row)
{
    const ListCells* cells = Cells().Find(this);
    // A row without a count, or a list without an entry, counts one cell.
    return cells && row < cells->counts.size() ? cells->counts[row] : 1;
}

void CTListViewCtrl::FreeRow(size_t row)
{
    _TLVITEM* cells = m_items[row];
    // The count comes from the side table, so this must run before the row's count is erased.
    const int count = CellCount(row);
    for (int i = 0; i < count; ++i)
        FreeCell(cells[i]);
    delete[] cells;
}

int CTListViewCtrl::RemoveItem(int row)
{
    if (row < 0 || row >= static_cast<int>(m_items.size()))
        return -1;
    const auto index = static_cast<size_t>(row);
    // iItem in later rows' first cells drops by one; Notify reports this field.
    for (size_t i = index + 1; i < m_items.size(); ++i)
        --m_items[i]->iItem;
    // FreeRow needs counts[row], so both erasures come after it.
    FreeRow(index);
    m_items.erase(m_items.begin() + row);
    std::vector<int>& counts = Cells().Get(this).counts;
    counts.erase(counts.begin() + row);
    Relayout();
    Repaint();
    return 0;
}

int CTListViewCtrl::RemoveAllItem(int repaint)
{
    // No relayout here, unlike RemoveItem.
    for (size_t i = 0; i < m_items.size(); ++i)
        FreeRow(i);
    m_items.clear();
    if (ListCells* cells = Cells().Find(this))
        cells->counts.clear();
    if (repaint)
        Repaint();
    return 0;
}

RECT CTListViewCtrl::RowBand(int row, RECT* scrolled)
{
    RECT s;
    GetScrollViewRect(&s);
    if (scrolled)
        *scrolled = s;
    // Top = scrolled top + header height - vertical position + row × height. With s.top 0, header
    // 28, position 60, height 30, row 3: 0+28-60+90 = 58.
    const int top = s.top + HeaderHeight() - ScrollBarPos(m_pVScrollBar) + row * m_nItemHeight;
    return RECT{s.left, top, s.right, top + m_nItemHeight};
}

int CTListViewCtrl::RowAt(POINT point)
{
    // A zero or negative height gives no hit and avoids a division by zero.
    if (m_nItemHeight <= 0)
        return -1;
    const RECT first = RowBand(0);
    // Points above the first row, the header included, miss.
    if (point.x < first.left || point.x >= first.right || point.y < first.top)
        return -1;
    // With first.top -32, height 30 and y 50: (50+32)/30 = 2.
    const int row = (point.y - first.top) / m_nItemHeight;
    return row < static_cast<int>(m_items.size()) ? row : -1;
}

void CTListViewCtrl::Notify(UINT code, int row, int subItem, POINT point)
{
    // row must be valid; callers pass a hit from RowAt.
    const _TLVITEM* first = m_items[static_cast<size_t>(row)];
    NMLISTVIEW nm = {};
    nm.hdr.hwndFrom = nullptr;
    nm.hdr.idFrom = m_wId;
    nm.hdr.code = code;
    nm.iItem = first->iItem;
    nm.iSubItem = subItem;
    nm.ptAction = point;
    nm.lParam = static_cast<LPARAM>(first->lParam);
    // Code 0 is the hover report and goes as WM_VIEW_LISTHOVER; others go as WM_NOTIFY. Both are
    // sent synchronously to the list's window with the id as wParam, so nm on the stack lives long
    // enough.
    SendMessageW(m_hWnd, code == 0 ? WM_VIEW_LISTHOVER : WM_NOTIFY, m_wId,
                 reinterpret_cast<LPARAM>(&nm));
}

LRESULT CTListViewCtrl::HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT answer;
    // ListFirstSteps gets the first pass; when it handles the message its answer is returned, with
    // a repaint for nonzero answers except to WM_NCHITTEST.
    if (ListFirstSteps(this, host, message, wParam, lParam, &answer)) {
        if (answer && message != WM_NCHITTEST)
            Repaint();
        return answer;
    }
    switch (message) {
    case WM_NCMOUSEMOVE: {
        // Non-client moves come in screen coordinates; they are converted to client ones and
        // handled as WM_MOUSEMOVE.
        POINT p = ViewPointFromLParam(lParam);
        ScreenToClient(host, &p);
        return OnMouseMove(host, WM_MOUSEMOVE, wParam, MAKELPARAM(p.x, p.y));
    }
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        return OnLButtonUp(host, message, wParam, lParam);
    case WM_MOUSEMOVE:
        return OnMouseMove(host, message, wParam, lParam);
    case WM_LBUTTONDOWN:
        return OnLButtonDown(host, message, wParam, lParam);
    case WM_LBUTTONDBLCLK:
        return OnLButtonDBClick(host, message, wParam, lParam);
    case WM_MOUSELEAVE:
        return OnMouseLeave(host, message, wParam, lParam);
    default:
        return 0;
    }
}

int CTListViewCtrl::SelectRow(int hit)
{
    const int previous = SelectedRow();
    // The previous row loses only its bit; its mask is kept.
    if (previous >= 0 && previous != hit)
        m_items[static_cast<size_t>(previous)]->state &= ~static_cast<UINT>(TLVIS_SELECTED);
    // A miss returns -1 without a repaint, so a cleared previous selection is not redrawn yet.
    if (hit >= 0) {
        _TLVITEM* first = m_items[static_cast<size_t>(hit)];
        first->mask |= kRowFlags;
        first->state |= TLVIS_SELECTED;
        Repaint();
    }
    return hit;
}

LRESULT CTListViewCtrl::OnLButtonDown(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    POINT p = ViewPointFromLParam(lParam);
    if (!PtInRect(p))
        return 0;
    if (m_pHeader) {
        // The header consumes presses inside its rectangle.
        if (LRESULT result = m_pHeader->OnLButtonDown(host, message, wParam, lParam))
            return result;
    }
    RECT s;
    GetScrollViewRect(&s);
    // Presses in the 10-pixel square at the bottom-right corner are ignored.
    const RECT corner = {s.right - 10, s.bottom - 10, s.right, s.bottom};
    if (::PtInRect(&corner, p))
        return 0;
    const int hit = SelectRow(RowAt(p));
    if (hit >= 0) {
        // The clicked column, counted from the list's scrolled left edge as the cells are drawn.
        int column = 0;
        int left = s.left + ScrollX();
        const int columns = m_pHeader ? m_pHeader->GetColumnCount() : 0;
        // A point right of the last column keeps column 0. With widths 100 and 80, no scroll and x
        // 150, the column is 1.
        for (int j = 0; j < columns; ++j) {
            const int right = left + m_pHeader->GetColumnWidth(j);
            if (p.x >= left && p.x < right) {
                column = j;
                break;
            }
            left = right;
        }
        // The clicked column is kept in the first cell's iSubItem.
        m_items[static_cast<size_t>(hit)]->iSubItem = column;
        Notify(static_cast<UINT>(NM_CLICK), hit, column, p);
    }
    return 1;
}

LRESULT CTListViewCtrl::OnLButtonDBClick(HWND, UINT, WPARAM, LPARAM lParam)
{
    POINT p = ViewPointFromLParam(lParam);
    if (!PtInRect(p))
        return 0;
    // Presses on a shown scroll bar are ignored here.
    if ((Shown(m_pVScrollBar) && m_pVScrollBar->PtInRect(p)) ||
        (Shown(m_pHScrollBar) && m_pHScrollBar->PtInRect(p)))
        return 0;
    RECT s;
    GetScrollViewRect(&s);
    const RECT corner = {s.right - 10, s.bottom - 10, s.right, s.bottom};
    if (Shown(m_pHScrollBar) && ::PtInRect(&corner, p))
        return 0;
    const int hit = SelectRow(RowAt(p));
    if (hit >= 0)
        Notify(static_cast<UINT>(NM_DBLCLK), hit, 0, p);
    return 1;
}

LRESULT CTListViewCtrl::OnLButtonUp(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pHeader)
        m_pHeader->OnLButtonUp(host, message, wParam, lParam);
    return 0;
}

LRESULT CTListViewCtrl::OnMouseMove(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pHeader) {
        // The header returns nonzero only while a column is being dragged.
        if (LRESULT result = m_pHeader->OnMouseMove(host, message, wParam, lParam))
            return result;
    }
    POINT p = ViewPointFromLParam(lParam);
    if (!PtInRect(p))
        return 0;
    // Without hover tracking moves are consumed without highlighting or reports.
    if (!(m_dwStyle & TLVS_HOVERTRACK))
        return 1;
    // Hover pass: the rows narrowed by the vertical bar's strip.
    int under = RowAt(p);
    // A pointer over the vertical bar's strip highlights no row.
    if (under >= 0 && Shown(m_pVScrollBar) && p.x >= RowBand(under).right - kBarStrip)
        under = -1;
    bool changed = false;
    for (size_t i = 0; i < m_items.size(); ++i) {
        _TLVITEM* first = m_items[i];
        if (static_cast<int>(i) == under) {
            // RowHas also tests the mask, so a hovered row whose mask lost TLVIF_STATE gets it
            // back here.
            if (!RowHas(first, TLVIS_HOVER)) {
                first->mask |= kRowFlags;
                first->state |= TLVIS_HOVER;
                changed = true;
            }
        } else if (first->state & TLVIS_HOVER) {
            first->state &= ~static_cast<UINT>(TLVIS_HOVER);
            changed = true;
        }
    }
    // Report pass over the full width, on every move.
    const int reported = RowAt(p);
    if (reported >= 0)
        Notify(0, reported, 0, p);
    if (changed)
        Repaint();
    return 1;
}

LRESULT CTListViewCtrl::OnMouseLeave(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pHeader)
        m_pHeader->OnMouseLeave(host, message, wParam, lParam);
    // The header is cleared even without hover tracking.
    if (!(m_dwStyle & TLVS_HOVERTRACK))
        return 0;
    for (_TLVITEM* first : m_items) {
        if (RowHas(first, TLVIS_HOVER)) {
            first->state &= ~static_cast<UINT>(TLVIS_HOVER);
            Repaint();
            break;
        }
    }
    // With hover tracking, the host is told of every leave.
    SendMessageW(m_hWnd, WM_VIEW_LISTLEAVE, m_wId, 0);
    return 0;
}

int CTListViewCtrl::Draw(HDC hdc)
{
    // A hidden or disabled list draws nothing, not even its border.
    if (!IsVisible() || !(m_dwStyle & VSTYLE_ENABLED))
        return 0;
    RECT s;
    GetScrollViewRect(&s);
    if (m_dwStyle & VSTYLE_BACKCOLOR)
        DrawBackground(hdc, &s, m_bkColor);
    {
        ViewClip saved(hdc, nullptr);
        if (m_pHeader)
            m_pHeader->Draw(hdc);
        RECT area = s;
        area.top += HeaderHeight();
        // Rows are clipped off the strips of shown bars.
        if (Shown(m_pVScrollBar))
            area.right -= kBarStrip;
        if (Shown(m_pHScrollBar))
            area.bottom -= kBarStrip;
        ViewClip clip(hdc, CreateRectRgnIndirect(&area));
        HGDIOBJ oldFont = m_hFont ? SelectObject(hdc, m_hFont) : nullptr;
        const int oldMode = SetBkMode(hdc, TRANSPARENT);
        const int count = static_cast<int>(m_items.size());
        // Only the rows whose band meets the scrolled rectangle.
        const int top0 = RowBand(0).top;
        int first = 0, last = count;
        if (m_nItemHeight > 0) {
            // With s.top 0 and top0 = 28-60 = -32, height 30 and s.bottom 300: first = 32/30 = 1
            // and last = min(count, 332/30 + 1 = 12).
            first = std::max(0, static_cast<int>(s.top - top0) / m_nItemHeight);
            last = std::min(count, static_cast<int>(s.bottom - top0) / m_nItemHeight + 1);
        }
        const int columns = m_pHeader ? m_pHeader->GetColumnCount() : 0;
        const std::vector<int>& counts = Cells().Get(this).counts;
        for (int i = first; i < last; ++i) {
            const RECT band = RowBand(i);
            RECT meet;
            // Rows in the computed range that still miss the rectangle are skipped.
            if (!IntersectRect(&meet, &band, &s))
                continue;
            const _TLVITEM* cells = m_items[static_cast<size_t>(i)];
            if (RowHas(cells, TLVIS_SELECTED))
                FillBand(hdc, band, kSelectedRow);
            else if (RowHas(cells, TLVIS_HOVER))
                FillBand(hdc, band, kHoveredRow);
            else if ((m_dwStyle & TLVS_ODDROWS) && (i % 2))
                FillBand(hdc, band, kOddRow);
            int left = s.left + ScrollX();
            // A row shows the smaller of the column count and its own cell count; a row inserted
            // under two columns still shows two after a third is added.
            const int cellCount = std::min(columns, counts[static_cast<size_t>(i)]);
            for (int j = 0; j < cellCount; ++j) {
                const _TLVITEM& cell = cells[j];
                const int right = left + m_pHeader->GetColumnWidth(j);
                RECT text = {left, band.top, right, band.bottom};
                // The picture goes 10 pixels into the cell, 16×18; the text then starts one row
                // height further right.
                if ((cell.mask & TLVIF_IMAGE) && cell.pImage && cell.pImage->IsValid()) {
                    ViewDrawPicture(cell.pImage, hdc, left + 10, (band.top + band.bottom - 16) / 2,
                                    16, 18);
                    text.left += m_nItemHeight;
                }
                // 8-pixel text inset on each side.
                InflateRect(&text, -8, 0);
                if ((cell.mask & TLVIF_TEXT) && cell.pszText) {
                    UINT format = DT_VCENTER | DT_SINGLELINE;
                    if (cell.mask & TLVIF_CENTER)
                        format |= DT_CENTER;
                    else if (cell.mask & TLVIF_RIGHT)
                        format |= DT_RIGHT;
                    // Each cell uses its own colour; the DC colour is restored after each cell.
                    const COLORREF oldColor = ::SetTextColor(hdc, cell.crText);
                    DrawTextW(hdc, cell.pszText, -1, &text, format);
                    ::SetTextColor(hdc, oldColor);
                }
                left = right;
            }
        }
        SetBkMode(hdc, oldMode);
        if (oldFont)
            SelectObject(hdc, oldFont);
    }
    // The base view, the scroll bars and the border are drawn after the rows, in that order, so
    // they lie on top.
    CTView::Draw(hdc);
    DrawScrollBar(hdc);
    if (m_dwStyle & VSTYLE_BORDER)
        DrawBorder(hdc);
    return 0;
}
