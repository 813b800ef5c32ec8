/*
 * Implements a combo box view that owns its list items, a popup drop-list window and an optional
 * child edit control. The box draws a background, an arrow piece and either the selected item's
 * text or, in editable style, its own text buffer. A click on the arrow calls DropDown, which
 * places and shows the popup; in editable style a click elsewhere shows the edit. The popup reads
 * items from its owner and rewrites their hover states as the mouse moves. On release it selects
 * or reports a row, then calls CloseUp, Reset and Notify on the owner in that order, while edit
 * messages return through Fire, which keeps m_szText in step with the edit.
 */
#include "ComboBox.h"

#include <algorithm>
#include <cwchar>
#include <new>
#include <string>

#include "CxImage.h"
#include "EditBorder.h"
#include "EditShared.h"
#include "ViewPaint.h"

namespace {

// Popup rows are 30 pixels high; RowRect, RowAt and Relayout rely on this constant, while DropDown
// sizes the popup from m_nItemHeight.
const int kRowHeight = 30;
const int kListChars = 20; // longer item texts are listed cut, with "..."
const COLORREF kEditableText = 0x686868;
const COLORREF kUserNameText = 0x141414;

} // namespace

// ---- CTListItem ----

CTListItem::CTListItem() : m_szText{}, m_pImage(nullptr), m_lParam(0), m_dwState(LISTITEM_NORMAL) {}

// Each list item owns its picture and frees it here.
CTListItem::~CTListItem()
{
    delete m_pImage;
}

int CTListItem::SetText(const wchar_t* text)
{
    ViewCopyText(m_szText, text, 1024);
    return 0;
}

const wchar_t* CTListItem::GetText()
{
    return m_szText;
}

int CTListItem::SetImage(const wchar_t* path)
{
    EditReplacePicture(m_pImage, path);
    return 0;
}

// The item keeps its own copy of picture, so the caller keeps ownership of the original; a null
// picture leaves the old one in place.
int CTListItem::SetImage(const CxImage* picture)
{
    if (!picture)
        return 0;
    delete m_pImage;
    // If allocation fails the item is left without a picture.
    m_pImage = new (std::nothrow) CxImage(*picture);
    return 0;
}

CxImage* CTListItem::GetImage()
{
    return m_pImage;
}

int CTListItem::SetParam(LPARAM param)
{
    m_lParam = param;
    return 0;
}

LPARAM CTListItem::GetParam()
{
    return m_lParam;
}

int CTListItem::SetState(DWORD state)
{
    m_dwState = state;
    return 0;
}

DWORD CTListItem::GetState()
{
    return m_dwState;
}

// ---- CSDropDownList ----

CSDropDownList::CSDropDownList(CTComboBox* owner)
    : m_pOwner(owner), m_pHeadBorder(nullptr), m_pDelete(nullptr), m_pDeleteHover(nullptr),
      m_bDragging(0), m_borderColor(0xB3B3B3), m_hoverColor(0xCC8C35), m_hoverTextColor(0),
      m_textColor(0)
{
}

CSDropDownList::~CSDropDownList()
{
    delete m_pHeadBorder;
    delete m_pDelete;
    delete m_pDeleteHover;
}

CTScrollBar* CSDropDownList::GetScrolLBar()
{
    return &m_scrollBar;
}

void CSDropDownList::SetBorderColor(COLORREF color)
{
    m_borderColor = color;
}

void CSDropDownList::SetBackgroundColor(COLORREF color)
{
    m_hoverColor = color;
}

void CSDropDownList::SetSelectedTextColor(COLORREF color)
{
    m_hoverTextColor = color;
}

void CSDropDownList::SetUnselectedTextColor(COLORREF color)
{
    m_textColor = color;
}

void CSDropDownList::SetCBHeadBorder(const wchar_t* path)
{
    EditReplacePicture(m_pHeadBorder, path);
}

void CSDropDownList::SetDropListDeleteImg(const wchar_t* normal, const wchar_t* hover)
{
    if (!normal || !hover)
        return;
    EditReplacePicture(m_pDelete, normal);
    EditReplacePicture(m_pDeleteHover, hover);
}

bool CSDropDownList::ScrollShown()
{
    return (m_scrollBar.GetStyle() & VSTYLE_VISIBLE) != 0;
}

RECT CSDropDownList::RowRect(int row)
{
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // Rows shift up by the scroll position only while the bar is shown: row 3 at position 40 spans
    // 50 to 80.
    const int shift = ScrollShown() ? m_scrollBar.GetScrollPos() : 0;
    const int top = row * kRowHeight - shift;
    return RECT{client.left, top, client.right, top + kRowHeight};
}

RECT CSDropDownList::DeleteRect(const RECT& row)
{
    // The delete button is 26 pixels wide and ends 6 pixels before the row's right edge, or 14
    // pixels before it when the scroll bar takes the right side; a 200-pixel row without the bar
    // gives 168 to 194.
    const int left = row.right - (ScrollShown() ? 40 : 32);
    return RECT{left, row.top + 2, left + 26, row.bottom - 2};
}

int CSDropDownList::RowAt(POINT point)
{
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    if (!::PtInRect(&client, point))
        return -1;
    const int shift = ScrollShown() ? m_scrollBar.GetScrollPos() : 0;
    // Adding the scroll position undoes RowRect's shift: y 10 at position 40 gives row 1. Points
    // below the last item give -1.
    const int row = (point.y + shift) / kRowHeight;
    return row >= 0 && row < m_pOwner->GetItemCount() ? row : -1;
}

int CSDropDownList::Relayout()
{
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // The bar fills a 10-pixel strip just inside the right border, one pixel inside the top and
    // bottom.
    m_scrollBar.SetRect(client.right - 11, client.top + 1, client.right - 1, client.bottom - 1);
    const int total = m_pOwner->GetItemCount() * kRowHeight;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    // The range covers all rows and the page is the client height: 5 items make 150, so a
    // 100-pixel list shows the bar.
    info.nMax = total;
    info.nPage = static_cast<UINT>(std::max<LONG>(0, client.bottom - client.top));
    m_scrollBar.SetScrollInfo(&info, 0);
    m_scrollBar.SetVisible(total > client.bottom - client.top ? 1 : 0, 0);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return 0;
}

int CSDropDownList::Fire(CTView*, UINT, WPARAM wParam, LPARAM)
{
    SCROLLINFO* info = m_scrollBar.GetScrollInfo();
    // Line steps move a tenth of a page and page steps a whole page, so with page 100 a line is 10
    // pixels; thumb tracking takes the position straight from the high word.
    const int page = static_cast<int>(info->nPage);
    int pos = m_scrollBar.GetScrollPos();
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
        pos -= page / 10;
        break;
    case SB_LINEDOWN:
        pos += page / 10;
        break;
    case SB_PAGEUP:
        pos -= page;
        break;
    case SB_PAGEDOWN:
        pos += page;
        break;
    case SB_THUMBTRACK:
        pos = HIWORD(wParam);
        break;
    default:
        break;
    }
    // The position is kept between 0 and nMax, and a negative nMax counts as 0.
    pos = std::clamp(pos, 0, std::max(0, info->nMax));
    SCROLLINFO next = {};
    next.cbSize = sizeof next;
    next.fMask = SIF_POS;
    next.nPos = pos;
    m_scrollBar.SetScrollInfo(&next, 1);
    m_scrollBar.Repaint();
    // Relayout also invalidates the window, so the rows redraw at the new offset.
    Relayout();
    return 0;
}

int CSDropDownList::Draw(HDC hdc)
{
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    HFONT font = m_pOwner->GetFont();
    HGDIOBJ oldFont = font ? SelectObject(hdc, font) : nullptr;
    const COLORREF oldColor = GetTextColor(hdc);
    const int count = m_pOwner->GetItemCount();
    // ring is the head-border picture's width, or 0 when none is loaded; item pictures are drawn
    // only when it is positive.
    const int ring =
        m_pHeadBorder && m_pHeadBorder->IsValid() ? static_cast<int>(m_pHeadBorder->GetWidth()) : 0;
    for (int i = 0; i < count; ++i) {
        CTListItem* item = m_pOwner->GetItem(i);
        const RECT row = RowRect(i);
        COLORREF color = m_textColor;
        // Hovered rows get the fill and the hover text colour. The state is compared exactly with
        // LISTITEM_DELETEHOVER to choose the hover delete picture.
        if (item->GetState() & LISTITEM_HOVER) {
            HBRUSH brush = CreateSolidBrush(m_hoverColor);
            FillRect(hdc, &row, brush);
            DeleteObject(brush);
            if (m_pDelete && m_pDelete->IsValid()) {
                const RECT del = DeleteRect(row);
                const CxImage* picture =
                    (item->GetState() == LISTITEM_DELETEHOVER && m_pDeleteHover) ? m_pDeleteHover
                                                                                 : m_pDelete;
                ViewDrawPicture(picture, hdc, del.left, del.top, del.right - del.left,
                                del.bottom - del.top);
            }
            color = m_hoverTextColor;
        }
        RECT text = row;
        text.left += 13;
        if (item->GetImage() && item->GetImage()->IsValid() && ring > 0) {
            {
                // The item picture is clipped to a circle of diameter ring - 1 at (2, 2). The
                // inner block ends clip's lifetime before the border is drawn over it at (1, 1).
                ViewClip clip(hdc,
                              CreateEllipticRgn(row.left + 2, row.top + 2, row.left + 2 + ring - 1,
                                                row.top + 2 + ring - 1));
                ViewDrawPicture(item->GetImage(), hdc, row.left + 2, row.top + 2, ring - 1,
                                ring - 1, true);
            }
            ViewDrawNatural(m_pHeadBorder, hdc, row.left + 1, row.top + 1);
            // Text after a picture starts kRowHeight + 2 pixels in, which is 32.
            text.left = row.left + kRowHeight + 2;
        }
        // Texts longer than 20 characters show their first 20 plus an ellipsis; the stored text is
        // unchanged.
        std::wstring shown = item->GetText();
        if (shown.size() > static_cast<size_t>(kListChars))
            shown = shown.substr(0, kListChars) + L"...";
        ::SetTextColor(hdc, color);
        DrawTextW(hdc, shown.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER);
    }
    ::SetTextColor(hdc, oldColor);
    if (oldFont)
        SelectObject(hdc, oldFont);
    SetBkMode(hdc, oldMode);
    // The scroll bar is drawn last so that rows never cover it.
    m_scrollBar.Draw(hdc);
    return 0;
}

void CSDropDownList::OnPaint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    ::GetClientRect(hwnd, &client);
    // Everything is drawn into an offscreen buffer and copied with one BitBlt. If no buffer DC is
    // available nothing is drawn, but EndPaint still runs.
    ViewBuffer buffer(hdc, client.right, client.bottom);
    if (HDC memory = buffer.dc()) {
        HPEN pen = CreatePen(PS_SOLID, 1, m_borderColor);
        HGDIOBJ oldPen = SelectObject(memory, pen);
        Rectangle(memory, 0, 0, client.right, client.bottom);
        SelectObject(memory, oldPen);
        DeleteObject(pen);
        Draw(memory);
        BitBlt(hdc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    }
    EndPaint(hwnd, &ps);
}

void CSDropDownList::OnMouseMove(HWND hwnd, POINT point)
{
    // Delete hover is possible only when both delete pictures were given.
    const bool deletable = m_pDelete && m_pDeleteHover;
    const int hit = RowAt(point);
    // Every item's state is rewritten, so only the row under the pointer keeps a hover flag.
    for (int i = 0; i < m_pOwner->GetItemCount(); ++i) {
        DWORD state = LISTITEM_NORMAL;
        if (i == hit) {
            const RECT del = DeleteRect(RowRect(i));
            state = (deletable && ::PtInRect(&del, point)) ? LISTITEM_DELETEHOVER : LISTITEM_HOVER;
        }
        m_pOwner->GetItem(i)->SetState(state);
    }
    ::InvalidateRect(hwnd, nullptr, FALSE);
}

void CSDropDownList::OnLButtonUp(POINT point)
{
    const int row = RowAt(point);
    bool remove = false;
    LPARAM param = 0;
    if (row >= 0) {
        CTListItem* item = m_pOwner->GetItem(row);
        // When the item's state has bit 0x10000000 set, the release asks the owner to remove the
        // item, passing its param, instead of selecting it.
        if (item->GetState() & 0x10000000) {
            remove = true;
            param = item->GetParam();
        } else {
            m_pOwner->SetCurSel(row);
        }
    }
    // The popup closes and item states reset before Notify posts. A release outside all rows
    // closes it without any notification.
    m_pOwner->CloseUp(1);
    m_pOwner->Reset();
    if (row >= 0)
        m_pOwner->Notify(remove ? 1 : 0, param);
}

LRESULT CSDropDownList::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT point = ViewPointFromLParam(lParam);
    switch (message) {
    case WM_CREATE:
        // The scroll bar is created when the window is, attached to it, and given this list as its
        // handler; Fire reads a scroll code from the wParam it receives.
        m_scrollBar.Create(nullptr, 0xF4000100, 0, 0, 0, 0, 0, 0);
        m_scrollBar.SetHwnd(hwnd);
        m_scrollBar.SetMsgHandler(this);
        return 0;
    case WM_PAINT:
        OnPaint(hwnd);
        return 1;
    case WM_ERASEBKGND:
        // Erasing is skipped because OnPaint's BitBlt covers the whole client area.
        return 1;
    case WM_TIMER:
        return m_scrollBar.OnTimer(hwnd, message, wParam, lParam);
    case WM_MOUSEMOVE:
        // The scroll bar sees moves first; while it claims them, row hover is left unchanged.
        if (LRESULT result = m_scrollBar.HandleMsg(hwnd, message, wParam, lParam))
            return result;
        OnMouseMove(hwnd, point);
        return 1;
    case WM_LBUTTONDOWN:
        // A press on a shown bar captures the mouse so a drag keeps reaching this window outside
        // it. m_bDragging then sends the matching release to the bar instead of to row selection.
        if (ScrollShown() && m_scrollBar.HandleMsg(hwnd, message, wParam, lParam)) {
            SetCapture(hwnd);
            m_bDragging = 1;
        }
        return 1;
    case WM_LBUTTONUP:
        if (m_bDragging) {
            m_scrollBar.HandleMsg(hwnd, message, wParam, lParam);
            m_bDragging = 0;
            ReleaseCapture();
            return 1;
        }
        OnLButtonUp(point);
        return 1;
    case WM_MOUSEWHEEL:
        if (ScrollShown()) {
            // A wheel notch moves a fifth of a page, so page 150 scrolls 30 pixels, one row; a
            // positive delta scrolls up.
            const int step = static_cast<int>(m_scrollBar.GetScrollInfo()->nPage) / 5;
            const int delta = static_cast<short>(HIWORD(wParam));
            const int pos = m_scrollBar.GetScrollPos() + (delta > 0 ? -step : step);
            const int top = std::max(0, m_scrollBar.GetScrollInfo()->nMax);
            m_scrollBar.SetScrollPos(std::clamp(pos, 0, top), 1);
            Relayout();
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

// ---- CTComboBox ----

CTComboBox::CTComboBox()
    : m_pArrow(nullptr), m_pClosePic(nullptr), m_pHighlightImg(nullptr),
      m_pHighlightPieces(nullptr), m_pHeadImg(nullptr), m_pHeadHoverImg(nullptr),
      m_pSpecialPieces(nullptr), m_nHighlightInsets{}, m_hComboFont(nullptr),
      m_dropList(this), m_szText{}, m_szInitText{}, m_initTextColor(0x666666), m_nCurSel(-1),
      m_nDropDownHeight(100), m_nItemHeight(kRowHeight), m_nTextInset(2), m_nTextInset2(0),
      m_nFontHeight(0), m_nComboType(COMBO_TYPE_NORMAL)
{
    m_dwStyle |= VSTYLE_BORDER;
    m_borderColor = 0x797979;
}

CTComboBox::~CTComboBox()
{
    for (CTListItem* item : m_items)
        delete item;
    m_items.clear();
    delete[] m_pArrow;
    delete m_pClosePic;
    delete m_pHighlightImg;
    delete[] m_pHighlightPieces;
    delete m_pHeadImg;
    delete m_pHeadHoverImg;
    delete[] m_pSpecialPieces;
    // The edit's handler is cleared before the edit window is destroyed, because Fire answers
    // WM_DESTROY by writing m_szText and the state.
    m_edit.SetMsgHandler(nullptr);
    m_edit.DestroyWindow();
    m_dropList.DestroyWindow();
}

int CTComboBox::Create(CTView* parent, DWORD style, DWORD extra, int x, int y, int cx, int cy,
                       WORD id)
{
    // The popup is created before the view itself, at zero size, topmost and as a tool window;
    // DropDown later sizes and shows it.
    m_dropList.CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"COMBOBOXLIST", nullptr, WS_POPUP, 0, 0,
                        0, 0, nullptr, nullptr, 0);
    m_dropList.SetFont(parent ? parent->GetFont() : nullptr);
    return CTView::Create(parent, style, extra, x, y, cx, cy, id);
}

int CTComboBox::SetRect(int left, int top, int right, int bottom)
{
    CTView::SetRect(left, top, right, bottom);
    return 0;
}

RECT CTComboBox::GetDropArrowRect()
{
    RECT r;
    GetScrollViewRect(&r);
    // With CBSTYLE_RIGHTARROW the arrow is a square as tall as the box at its right end. Otherwise
    // the whole box counts as the arrow, so a click there never opens the edit.
    if (m_dwStyle & CBSTYLE_RIGHTARROW)
        r.left = r.right - (r.bottom - r.top);
    return r;
}

int CTComboBox::TextRight(const RECT& r)
{
    // Text ends where the arrow square starts: a box from 0 to 100 that is 30 pixels tall ends
    // text at 70.
    return (m_dwStyle & CBSTYLE_RIGHTARROW) ? r.right - (r.bottom - r.top) : r.left;
}

void CTComboBox::Reset()
{
    for (CTListItem* item : m_items)
        item->SetState(LISTITEM_NORMAL);
}

int CTComboBox::Notify(int kind, LPARAM param)
{
    // Kind 0 reports a selection as WM_COMMAND code 1; any other kind posts WM_VIEW_DROPDELETE
    // with the item's param.
    if (kind == 0)
        PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(m_wId, 1), 0);
    else
        PostMessageW(m_hWnd, WM_VIEW_DROPDELETE, 0, param);
    return 0;
}

int CTComboBox::DropDown()
{
    if (!m_dropList.IsWindow())
        return -1;
    RECT box;
    GetScrollViewRect(&box);
    // The box is mapped to screen coordinates because the popup is a top-level window.
    MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&box), 2);
    RECT list = {box.left, box.bottom + 1, box.right, box.bottom + 1 + m_nDropDownHeight};
    // A list that would pass the bottom of the full-screen area opens above the box instead, its
    // bottom one pixel above the box top.
    const bool above = list.bottom > GetSystemMetrics(SM_CYFULLSCREEN);
    if (above)
        OffsetRect(&list, 0, (box.top - 1) - list.bottom);
    const int rows = GetItemCount() * m_nItemHeight;
    // Fewer rows than the set height shrink the list: 3 items at 30 pixels give 90 instead of 100.
    if (rows > 0 && rows < list.bottom - list.top) {
        // A list opened above the box keeps its bottom next to the box.
        if (above)
            list.top = list.bottom - rows;
        else
            list.bottom = list.top + rows;
    }
    ::SetFocus(static_cast<HWND>(static_cast<void*>(m_dropList)));
    // The popup is shown without activation, then Relayout sets the scroll range for its new size.
    m_dropList.SetWindowPos(HWND_TOPMOST, &list, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    m_dropList.Relayout();
    ModifyState(0, CBSTATE_DROPPED, 0);
    // The first item starts hovered.
    if (!m_items.empty())
        m_items.front()->SetState(LISTITEM_HOVER);
    return 0;
}

int CTComboBox::CloseUp(int force)
{
    if (!m_dropList.IsWindow() || !m_dropList.IsWindowVisible())
        return 0;
    // Without force, the list stays open while the cursor is over it, so a focus or activation
    // change with the cursor on the list leaves it shown.
    if (!force) {
        POINT cursor;
        RECT list;
        GetCursorPos(&cursor);
        m_dropList.GetWindowRect(&list);
        if (::PtInRect(&list, cursor))
            return 0;
    }
    // The return is 1 only when the list was actually hidden.
    SetState(VSTATE_NORMAL | VSTATE_ACTIVE, 1);
    m_dropList.ShowWindow(SW_HIDE);
    Reset();
    return 1;
}

void CTComboBox::ShowEditWindow()
{
    // Any previous edit is destroyed first, so at most one exists.
    EditDestroyControl(m_edit);
    const HWND control =
        m_edit.CreateEx(0, L"EDIT", nullptr, WS_CHILD | ES_AUTOHSCROLL | ES_AUTOVSCROLL, 0, 0, 0, 0,
                        m_hWnd, nullptr, m_wId);
    if (!control)
        return;
    // The edit accepts at most 32 characters.
    m_edit.SetLimitText(32);
    m_edit.SetFont(m_hComboFont);
    m_edit.SetMsgHandler(this);
    RECT r;
    GetScrollViewRect(&r);
    // The edit starts at 15 times the text inset, so inset 2 puts it 30 pixels in. It is centred
    // by font height and stops at the arrow, with a width of at least 0.
    const int x = r.left + 15 * m_nTextInset;
    const int y = r.top + (r.bottom - r.top - m_nFontHeight) / 2;
    ::MoveWindow(control, x, y, std::max(0, TextRight(r) - x), m_nFontHeight, FALSE);
    ::ShowWindow(control, SW_SHOW);
    ::SetWindowTextW(control, m_szText);
    // Selecting everything makes typing replace the current text.
    m_edit.SetSel(0, -1, 0);
    ::SetFocus(control);
}

void CTComboBox::ToolTipOff()
{
    ActivateToolTip(0, 0, 0);
    // An empty text also clears VSTYLE_TOOLTIP.
    SetToolTip(L"");
}

int CTComboBox::Fire(CTView*, UINT message, WPARAM wParam, LPARAM)
{
    const HWND control = EditControl(m_edit);
    switch (message) {
    case WM_DESTROY:
        ::GetWindowTextW(control, m_szText, 2048);
        ModifyState(CBSTATE_EDITING, 0, 1);
        return 0;
    case WM_KILLFOCUS:
        ToolTipOff();
        // Losing focus hides any tooltip and destroys the edit.
        EditDestroyControl(m_edit);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN)
            PostMessageW(m_hWnd, WM_VIEW_ENTER, m_wId, 0);
        else if (wParam == VK_TAB)
            PostMessageW(m_hWnd, WM_VIEW_TABKEY, m_wId, 0);
        return 0;
    case WM_CHAR: {
        ToolTipOff();
        ::GetWindowTextW(control, m_szText, 2048);
        const size_t n = wcslen(m_szText);
        // The copy is updated with the typed character. Backspace drops the last character, and
        // others are appended only while n < 2047, which keeps a slot for the terminator in the
        // 2048-character buffer.
        if (wParam == VK_BACK) {
            if (n > 0)
                m_szText[n - 1] = L'\0';
        } else if (n < 2047) {
            m_szText[n] = static_cast<wchar_t>(wParam);
            m_szText[n + 1] = L'\0';
        }
        // The host receives the control id and the character.
        PostMessageW(m_hWnd, WM_CHAR, m_wId, static_cast<LPARAM>(wParam));
        return 0;
    }
    default:
        return 0;
    }
}

LRESULT CTComboBox::HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsVisible() || !(m_dwStyle & VSTYLE_ENABLED))
        return 0;
    POINT point = ViewPointFromLParam(lParam);
    switch (message) {
    case WM_NCHITTEST:
        return ViewHitTestScreen(this, host, lParam);
    case WM_NULL:
        // WM_NULL with a zero low word closes the list, unless the cursor is over it.
        if (LOWORD(wParam) == 0)
            CloseUp(0);
        return 0;
    case WM_KILLFOCUS:
        CloseUp(0);
        return 0;
    case WM_ACTIVATEAPP:
        if (wParam == 0)
            CloseUp(0);
        return 0;
    case WM_KEYUP:
        // Every key release is reported as WM_COMMAND code 5.
        PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(m_wId, 5), 0);
        return 0;
    case WM_MOUSEMOVE: {
        LRESULT result = 0;
        if (PtInRect(point)) {
            ModifyState(0, VSTATE_HOVER, 1);
            result = 1;
        }
        // The box repaints on every move, whether or not the pointer is inside.
        Repaint();
        return result;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (!PtInRect(point))
            return 0;
        if (m_dwStyle & VSTYLE_TOOLTIP)
            ActivateToolTip(1, 1, 5);
        const RECT arrow = GetDropArrowRect();
        // In editable style a press outside the arrow closes the list and opens the edit; any
        // other press toggles the list.
        if ((m_dwStyle & CBSTYLE_EDIT) && !::PtInRect(&arrow, point)) {
            CloseUp(0);
            ModifyState(0, CBSTATE_EDITING, 0);
            ShowEditWindow();
        } else {
            ModifyState(0, VSTATE_PRESSED, 0);
            if (m_dwState & CBSTATE_DROPPED)
                CloseUp(0);
            else
                DropDown();
        }
        return 1;
    }
    case WM_LBUTTONUP:
        if (!(m_dwState & VSTATE_PRESSED))
            return 0;
        // Pressed is cleared even for a release outside the box, so dragging off ends the press
        // without a click.
        m_dwState &= ~static_cast<DWORD>(VSTATE_PRESSED);
        if (!PtInRect(point))
            return 0;
        // When the list did not open, the box returns to hover and active.
        if (!m_dropList.IsWindowVisible())
            SetState(VSTATE_HOVER | VSTATE_ACTIVE, 1);
        return 1;
    case WM_MOUSELEAVE:
        m_dwState &= ~static_cast<DWORD>(VSTATE_HOVER | VSTATE_PRESSED);
        Repaint();
        return 0;
    default:
        return 0;
    }
}

int CTComboBox::ModifyState(DWORD remove, DWORD add, int redraw)
{
    // Editing is read before the change, so losing focus can end an edit that was under way.
    const bool editing = (m_dwState & CBSTATE_EDITING) != 0;
    m_dwState = (m_dwState & ~remove) | add;
    // Losing focus closes the list, unless the cursor is on it, and destroys the edit.
    if (remove & VSTATE_FOCUS) {
        CloseUp(0);
        EditDestroyControl(m_edit);
        if ((m_dwStyle & CBSTYLE_EDIT) && editing)
            m_dwState &= ~static_cast<DWORD>(CBSTATE_EDITING);
    }
    if (redraw && ::IsWindow(m_hWnd)) {
        // Editable boxes repaint only the arrow rectangle; other boxes repaint whole.
        if (m_dwStyle & CBSTYLE_EDIT) {
            const RECT arrow = GetDropArrowRect();
            ::InvalidateRect(m_hWnd, &arrow, FALSE);
        } else {
            Repaint();
        }
    }
    return 0;
}

int CTComboBox::AddItem(const wchar_t* text, const wchar_t* picture, LPARAM param)
{
    if (!text)
        return -1;
    // The new item is owned by the box until RemoveAllItem or destruction. The result is its
    // index, or -1 for a null text or a failed allocation.
    auto* item = new (std::nothrow) CTListItem;
    if (!item)
        return -1;
    item->SetText(text);
    if (picture)
        item->SetImage(picture);
    item->SetParam(param);
    m_items.push_back(item);
    return static_cast<int>(m_items.size()) - 1;
}

int CTComboBox::AddString(const wchar_t* text)
{
    return AddItem(text, nullptr, 0);
}

CTListItem* CTComboBox::GetItem(int index)
{
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    return m_items[static_cast<size_t>(index)];
}

int CTComboBox::GetItemCount()
{
    return static_cast<int>(m_items.size());
}

int CTComboBox::GetLBText(int index, wchar_t* buffer)
{
    CTListItem* item = GetItem(index);
    if (!buffer || !item)
        return 0;
    // Up to 1024 characters including the terminator are copied, so the caller's buffer must hold
    // that many. The result is the copied length, or 0 for a bad index or a null buffer.
    ViewCopyText(buffer, item->GetText(), 1024);
    return static_cast<int>(wcslen(buffer));
}

LPARAM CTComboBox::GetItemData(int index)
{
    CTListItem* item = GetItem(index);
    return item ? item->GetParam() : 0;
}

int CTComboBox::SetItemData(int index, LPARAM param)
{
    CTListItem* item = GetItem(index);
    if (!item)
        return -1;
    item->SetParam(param);
    return 0;
}

int CTComboBox::SetCurSel(int index)
{
    CTListItem* item = GetItem(index);
    // An out-of-range index clears both the selection and the text.
    m_nCurSel = item ? index : -1;
    ViewCopyText(m_szText, item ? item->GetText() : L"", 2048);
    Repaint();
    return 0;
}

int CTComboBox::GetCurSel()
{
    return m_nCurSel;
}

int CTComboBox::RemoveAllItem()
{
    for (CTListItem* item : m_items)
        delete item;
    m_items.clear();
    // The selection is reset, but m_szText keeps the old text.
    m_nCurSel = -1;
    Repaint();
    return 0;
}

int CTComboBox::GetWindowTextW(wchar_t* buffer, int size)
{
    if (buffer && size > 0)
        ViewCopyText(buffer, m_szText, static_cast<size_t>(size));
    return 0;
}

void CTComboBox::SetWindowTextW(const wchar_t* text)
{
    if (!text)
        return;
    ViewCopyText(m_szText, text, 2048);
    Repaint();
}

int CTComboBox::SetInitText(const wchar_t* text)
{
    if (!text)
        return 0;
    ViewCopyText(m_szInitText, text, 128);
    Repaint();
    return 0;
}

int CTComboBox::SetInitTextColor(COLORREF color)
{
    m_initTextColor = color;
    return 0;
}

void CTComboBox::SetTextPos(int inset, int unused)
{
    m_nTextInset = inset;
    m_nTextInset2 = unused;
}

int CTComboBox::SetDropDownHeight(int height)
{
    m_nDropDownHeight = height;
    return 0;
}

void CTComboBox::SetComBoxFont(HFONT font)
{
    m_hComboFont = font;
    // The font height centres the drawn text and sizes the edit.
    m_nFontHeight = EditFontHeight(font, 20);
}

void CTComboBox::SetComboBoxType(int type)
{
    m_nComboType = type;
}

int CTComboBox::SetImage(const wchar_t* path)
{
    if (!path)
        return -1;
    CxImage picture;
    ViewLoadPng(&picture, path);
    RECT rects[4] = {};
    if (m_dwStyle & CBSTYLE_RIGHTARROW) {
        // With the right arrow, the picture holds three square pieces, each a third of its width:
        // a 60-pixel picture gives 20-by-20 pieces at 0, 20 and 40, and the fourth rect stays
        // empty.
        const int w = static_cast<int>(picture.GetWidth()) / 3;
        for (int i = 0; i < 3; ++i)
            rects[i] = RECT{i * w, 0, (i + 1) * w, w};
    }
    // Without CBSTYLE_RIGHTARROW the pieces stay empty.
    CxImage* pieces = ViewCutPieces(picture, rects, 4);
    // When the cut fails, the old pieces stay in use.
    if (!pieces)
        return -1;
    delete[] m_pArrow;
    m_pArrow = pieces;
    return 0;
}

void CTComboBox::SetHeadImg(const wchar_t* normal, const wchar_t* hover)
{
    if (!normal || !hover)
        return;
    EditReplacePicture(m_pHeadImg, normal);
    EditReplacePicture(m_pHeadHoverImg, hover);
}

void CTComboBox::SetClosePic(wchar_t* path)
{
    EditReplacePicture(m_pClosePic, path);
}

CxImage* CTComboBox::GetClosePic()
{
    return m_pClosePic;
}

int CTComboBox::SetHighlightBorderImg(const wchar_t* path, RECT insets)
{
    if (!path)
        return 0;
    EditReplacePicture(m_pHighlightImg, path);
    m_nHighlightInsets[0] = insets.left;
    m_nHighlightInsets[1] = insets.top;
    m_nHighlightInsets[2] = insets.right;
    m_nHighlightInsets[3] = insets.bottom;
    // The insets are stored, then the picture is cut into nine pieces; SetNineBorder does nothing
    // until a picture is loaded.
    return SetNineBorder(insets.left, insets.top, insets.right, insets.bottom);
}

int CTComboBox::SetNineBorder(int left, int top, int right, int bottom)
{
    if (!m_pHighlightImg)
        return 0;
    delete[] m_pHighlightPieces;
    m_pHighlightPieces = EditCutNineBorder(*m_pHighlightImg, left, top, right, bottom);
    return 0;
}

int CTComboBox::DrawNinePartImage(HDC hdc, int x, int y, int cx, int cy, int left, int top,
                                  int right, int bottom)
{
    EditDrawNineBorder(m_pHighlightPieces, hdc, x, y, cx, cy, left, top, right, bottom);
    return 1;
}

void CTComboBox::SetSpecialBorderImage(const wchar_t* path)
{
    if (!path)
        return;
    delete[] m_pSpecialPieces;
    m_pSpecialPieces = EditCutSpecialBorder(path);
}

void CTComboBox::DrawSpecialBorder(HDC hdc)
{
    RECT r;
    GetScrollViewRect(&r);
    EditDrawSpecialBorder(m_pSpecialPieces, hdc, r);
}

void CTComboBox::SetDropListBorderColor(COLORREF color)
{
    m_dropList.SetBorderColor(color);
}

void CTComboBox::SetDropListBackgroundColor(COLORREF color)
{
    m_dropList.SetBackgroundColor(color);
}

void CTComboBox::SetDropListSelectedTextColor(COLORREF color)
{
    m_dropList.SetSelectedTextColor(color);
}

void CTComboBox::SetDropListUnselectedTextColor(COLORREF color)
{
    m_dropList.SetUnselectedTextColor(color);
}

void CTComboBox::SetDropListHeadBorder(const wchar_t* path)
{
    m_dropList.SetCBHeadBorder(path);
}

void CTComboBox::SetDropListDeleteImg(const wchar_t* normal, const wchar_t* hover)
{
    m_dropList.SetDropListDeleteImg(normal, hover);
}

int CTComboBox::SetScrollBarImage(const wchar_t* path)
{
    m_dropList.GetScrolLBar()->SetImage(path);
    return 0;
}

int CTComboBox::SetFocus()
{
    if (!(m_dwStyle & CBSTYLE_EDIT) || !m_edit.IsWindow())
        return 0;
    // Only an existing edit is refocused; ShowEditWindow rebuilds it with the current text, and
    // the container then records this box as its focus view.
    ShowEditWindow();
    if (m_pContainer)
        m_pContainer->SetFocusView(this);
    return 0;
}

int CTComboBox::Draw(HDC hdc)
{
    if (!IsVisible())
        return 0;
    RECT r;
    GetScrollViewRect(&r);
    DrawBackground(hdc, &r, m_bkColor);
    if (m_pArrow) {
        int piece = 0;
        // Dropped gives piece 2, hover piece 1, and pressed piece 2, otherwise piece 0. Hover is
        // checked before pressed, so a hovered press shows piece 1.
        if (m_dwState & CBSTATE_DROPPED)
            piece = 2;
        else if (m_dwState & VSTATE_HOVER)
            piece = 1;
        else if (m_dwState & VSTATE_PRESSED)
            piece = 2;
        RECT arrow = GetDropArrowRect();
        InflateRect(&arrow, -2, -2);
        // User-name boxes stretch the piece to the arrow rectangle shrunk by 2 pixels; others draw
        // it at natural size from its corner.
        if (m_nComboType == COMBO_TYPE_USERNAME)
            ViewDrawPicture(&m_pArrow[piece], hdc, arrow.left, arrow.top, arrow.right - arrow.left,
                            arrow.bottom - arrow.top);
        else
            ViewDrawNatural(&m_pArrow[piece], hdc, arrow.left, arrow.top);
    }
    if (m_nComboType == COMBO_TYPE_USERNAME)
        DrawComboUserName(hdc);
    else
        DrawComboNormal(hdc);
    return 0;
}

void CTComboBox::DrawBoxText(HDC hdc, int left, COLORREF editableColor)
{
    RECT r;
    GetScrollViewRect(&r);
    RECT area = {left, r.top + (r.bottom - r.top - m_nFontHeight) / 2, TextRight(r), r.bottom};
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    const COLORREF oldColor = GetTextColor(hdc);
    HGDIOBJ oldFont = m_hComboFont ? SelectObject(hdc, m_hComboFont) : nullptr;
    if (m_dwStyle & CBSTYLE_EDIT) {
        // While editing nothing is drawn here. An empty buffer shows the initial text in its own
        // colour instead.
        if (!(m_dwState & CBSTATE_EDITING)) {
            const bool empty = m_szText[0] == L'\0';
            ::SetTextColor(hdc, empty ? m_initTextColor : editableColor);
            // With the right arrow the text may wrap; otherwise it is one line, centred
            // vertically.
            const UINT format = (m_dwStyle & CBSTYLE_RIGHTARROW)
                                    ? DT_EDITCONTROL | DT_WORDBREAK
                                    : DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER;
            DrawTextW(hdc, empty ? m_szInitText : m_szText, -1, &area, format);
        }
    } else if (CTListItem* item = GetItem(m_nCurSel)) {
        ::SetTextColor(hdc, editableColor);
        DrawTextW(hdc, item->GetText(), -1, &area, DT_SINGLELINE | DT_VCENTER);
    }
    if (oldFont)
        SelectObject(hdc, oldFont);
    ::SetTextColor(hdc, oldColor);
    SetBkMode(hdc, oldMode);
}

int CTComboBox::DrawComboNormal(HDC hdc)
{
    RECT r;
    GetScrollViewRect(&r);
    DrawBoxText(hdc, r.left + m_nTextInset, kEditableText);
    DrawSpecialBorder(hdc);
    return 0;
}

int CTComboBox::DrawComboUserName(HDC hdc)
{
    RECT r;
    GetScrollViewRect(&r);
    // The hover head picture is used only when it is loaded.
    const CxImage* head =
        ((m_dwState & VSTATE_HOVER) && m_pHeadHoverImg) ? m_pHeadHoverImg : m_pHeadImg;
    ViewDrawNatural(head, hdc, r.left, r.top);
    // The text sits one pixel right of where ShowEditWindow places the edit.
    DrawBoxText(hdc, r.left + 15 * m_nTextInset + 1, kUserNameText);
    DrawComboxBorder(hdc);
    return 0;
}

int CTComboBox::DrawComboxBorder(HDC hdc)
{
    RECT r;
    GetScrollViewRect(&r);
    EditDrawShadedFrame(hdc, r, (m_dwState & VSTATE_HOVER) != 0, m_borderColor);
    return 0;
}
