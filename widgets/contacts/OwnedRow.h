#pragma once

#include <windows.h>

#include <utility>
#include <vector>

class CTView;
class CMsgHandler;
class CTHyperlink;
class CTScrollBar;
class CTScrollView;

// Pieces shared by the rows, items and headers that a list or tree view lays out and owns.

// The rectangle of an owned view moved by its owner's scroll offset (the owner's scrolled
// rectangle minus the owner's own rectangle origin).
void OwnedRowScrollRect(CTView* owner, const RECT& rect, RECT* out);

// Rows with links: each link's id is the low 16 bits of the row's address plus the link's
// number, and the row, as the links' event handler, turns the id of a clicked link back into
// that number.
WORD RowLinkId(const CTView* row, int number);
int RowLinkNumber(const CTView* row, WPARAM wParam);
// Creates `count` links as children of the row (style 0xF4000000, an empty rectangle, the id of
// numbers[i]) with the row as their event handler.
void RowCreateLinks(CTView* row, CMsgHandler* handler, CTHyperlink* const* links,
                    const int* numbers, int count);
// Texts measured in one font on a memory DC compatible with the screen: the sizes a window's DC
// gives, without asking the window system for that DC at every measure.
class TextMeasure {
public:
    explicit TextMeasure(HFONT font);
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;
    // The text's extent converted to device units; 0 x 0 without a DC.
    SIZE Size(const wchar_t* text);

private:
    HDC m_dc;
    HGDIOBJ m_old;
};
// Size of one text in the given font.
SIZE RowTextSize(HFONT font, const wchar_t* text);
// A text's extent in the font selected into the DC, converted to device units.
SIZE TextSizeOn(HDC hdc, const wchar_t* text);

// Holds a view and its child views apart from the host window: their moves meanwhile invalidate
// nothing. For moves the window shows nothing of.
class DetachedView {
public:
    explicit DetachedView(CTView* view);
    ~DetachedView();
    DetachedView(const DetachedView&) = delete;
    DetachedView& operator=(const DetachedView&) = delete;

private:
    void Detach(CTView* view);
    std::vector<std::pair<CTView*, HWND>> m_views;
};

// Lays out a list's bars as CTScrollView::Relayout does, but repaints only a shown bar whose
// thumb moved or changed its size; true when a bar came, went or moved (the caller then repaints
// the list and lays out what depends on the bars).
bool RelayoutBars(CTScrollView* list);
// Places an owned view: detached from the window while nothing of it, old or new place, shows
// in `shown`.
void PlaceRow(CTView* row, const RECT& place, const RECT& seenPlace, const RECT& shown);
// Gives a view and its child views the host window.
void AttachView(CTView* view, HWND host);

// A bar's position, 0 without the bar or before one was set.
int ScrollBarPos(CTScrollBar* bar);
// The first steps of a list's or tree's message handling: nothing while it is hidden or
// disabled, the hit test, then its scroll bars. True when these steps answered, the answer in
// *answer.
bool ListFirstSteps(CTScrollView* list, HWND host, UINT message, WPARAM wParam, LPARAM lParam,
                    LRESULT* answer);
// Gives each child row of the list a band of rowHeight, from the list's top moved up by the
// vertical bar's position, narrowed by the bar's 10 pixels while it shows.
void StackRows(CTView* list, int rowHeight);
// The band a list that stacks its rows gives the first one: the list's rectangle one row high,
// moved up by the vertical bar's position and narrowed by `barStrip` while that bar shows (with
// `scrollStyle`, the bar counts only in a list with VSTYLE_SCROLL). StackRows starts from it.
RECT StackFirstRow(CTView* list, int rowHeight, int barStrip = 10, bool scrollStyle = false);
// After a row was appended to a list that stacks its child rows from `first` (the first row's
// band) and the list's bars were laid out: places the new row and returns true when every
// other row stays where it is; false when the whole list needs a layout (a bar came or went,
// or the row above is not where stacking puts it).
bool StackAppendedRow(CTView* list, const RECT& first, int rowHeight, bool barChanged);
// The layout of a list of stacked rows after one was appended, with what a full layout would
// give: the bars, then the new row alone unless the others move too.
void StackAfterAppend(CTScrollView* list, int rowHeight);

// Held while a new row joins a list of stacked rows through CTView::Create (which lays the
// whole list out) and is filled: the list's layout waits for the one after the add (Joining).
// When the place of the next row does not show, the row is made and filled apart from the
// window, since nothing of it needs painting, and gets the window when the join ends.
class RowJoin {
public:
    RowJoin(CTView* list, int rowHeight);
    ~RowJoin();
    RowJoin(const RowJoin&) = delete;
    RowJoin& operator=(const RowJoin&) = delete;
    static bool Joining(CTView* list);
    // The row that joins, given its window at the end.
    void SetRow(CTView* row) { m_row = row; }

private:
    CTView* m_list;
    CTView* m_row = nullptr;
    HWND m_host;
    bool m_apart;
};
// The item data of the list's child row at index: -1 / 0 for an index outside the rows.
int SetRowData(CTView* list, int index, LPARAM value);
LPARAM GetRowData(CTView* list, int index);

// Appends a row made apart from the window (created without a parent) to the list's children
// with CTView::Add's steps, without Add's search of the children and its layout of the whole
// list. The children are sorted by z-order, as CTView::Create does, only when the row's z-order
// puts it before the last child. The row gets the window with ShowRow once it is in place.
void JoinRow(CTView* list, CTView* row);
// Where a row and its child views draw in host client coordinates: their drawn areas, grown by
// the reach a moved view invalidates.
RECT RowDrawnArea(CTView* row);
// Gives a joined, placed row and its child views the list's window, and invalidates the row's
// drawn area where the list shows it: one repaint for all that the add changed in the row.
void ShowRow(CTView* list, CTView* row);
// Draws the list's child rows as CTView::Draw does, leaving out each row whose drawn area (by
// default RowDrawnArea's) lies outside what the DC paints (a row with child views is otherwise
// drawn wherever it lies).
void DrawShownRows(CTView* list, HDC hdc, RECT (*drawnArea)(CTView* row) = RowDrawnArea);
// A text's size in the font on a memory DC that the list keeps for its rows' measures until
// ForgetListTextDC: no DC made per measure.
SIZE ListTextSize(const CTView* list, HFONT font, const wchar_t* text);
void ForgetListTextDC(const CTView* list);

// CTView::Create for a view that joins its parent as the last child: the same steps, but the
// parent's children are sorted by z-order only when the new view's z-order does not already
// place it last (sorting a long sorted list at every add costs more than the add).
int CreateLastChild(CTView* view, CTView* parent, DWORD style, DWORD extra, int x, int y, int cx,
                    int cy, WORD id);
