/*
 * Three edit-view variants built on CTBEdit, each adding pictures and drawing around the base
 * view. CTMEdit shows its text as a plain line and draws a hover frame from nine pieces; a click
 * sets an editing state, and the focus loss that ends the editing clears it and notifies the host.
 * CTREdit widens the view by its 11-pixel end caps and draws lines between them. CTSEdit reserves
 * room at the right for a search icon or a clear button, switches between them by whether there is
 * text, and empties the text when the button is clicked.
 */
#include "EditVariants.h"

#include <commctrl.h>

#include <new>

#include "CxImage.h"
#include "EditShared.h"
#include "ViewPaint.h"

namespace {

// Width of each CTREdit end cap: the client and background areas are narrowed by it on both sides,
// and the view is widened by it on attach.
const int kCap = 11;
const COLORREF kCapLine = 0x797979;

// Cuts `count` pieces from the PNG at `path` (empty pieces when it does not load).
CxImage* CutFromFile(const wchar_t* path, const RECT* rects, int count)
{
    CxImage picture;
    ViewLoadPng(&picture, path);
    return ViewCutPieces(picture, rects, count);
}

} // namespace

// ---- CTMEdit ----

CTMEdit::CTMEdit() : m_pPieces(nullptr)
{
    m_nRadius = 2;
    m_edit.SetMsgHandler(this);
}

CTMEdit::~CTMEdit()
{
    delete[] m_pPieces;
}

int CTMEdit::SetImage(const wchar_t* path)
{
    const RECT rects[9] = {{0, 5, 1, 24}, {0, 0, 2, 2}, {3, 0, 5, 2}, {6, 0, 8, 2}, {9, 0, 11, 2},
                           {0, 3, 1, 4},  {2, 3, 3, 4}, {4, 3, 5, 4}, {6, 3, 7, 4}};
    CxImage* pieces = CutFromFile(path, rects, 9);
    if (!pieces)
        return -1;
    // The old pieces are freed only after the new ones are cut, so a failed allocation keeps the
    // previous frame.
    delete[] m_pPieces;
    m_pPieces = pieces;
    return 0;
}

int CTMEdit::GetClientRect(RECT* rect)
{
    return CTBEdit::GetClientRect(rect);
}

// A hidden or disabled view swallows every message with 0 and never passes it to CTBEdit. A move
// inside sets hover once (not while hover or pressed is already set) and returns 1 without
// reaching the base. A click inside marks editing, and returns 1 at once when the native edit
// already exists.
LRESULT CTMEdit::HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsVisible() || !(m_dwStyle & VSTYLE_ENABLED))
        return 0;
    POINT point = ViewPointFromLParam(lParam);
    switch (message) {
    case WM_MOUSEMOVE:
        if (!PtInRect(point))
            break;
        if (!(m_dwState & (VSTATE_HOVER | VSTATE_PRESSED)))
            ModifyState(0, VSTATE_HOVER, 1);
        return 1;
    case WM_LBUTTONDOWN:
        if (!PtInRect(point))
            break;
        ModifyState(0, MEDIT_STATE_EDITING, 1);
        // A click while editing starts no new cycle.
        if (m_edit.IsWindow())
            return 1;
        break;
    case WM_MOUSELEAVE:
        if (m_dwState & VSTATE_HOVER) {
            ModifyState(VSTATE_HOVER, 0, 1);
            return 1;
        }
        break;
    default:
        break;
    }
    return CTBEdit::HandleMsg(host, message, wParam, lParam);
}

int CTMEdit::Fire(CTView* sender, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Sends only while the editing bit is set, and clears the bit first, so a second focus loss in
    // the same cycle sends nothing. SendMessageW delivers it before CTBEdit::Fire handles the
    // focus loss.
    if (message == WM_KILLFOCUS && (m_dwState & MEDIT_STATE_EDITING)) {
        ModifyState(MEDIT_STATE_EDITING, 0, 1);
        NMKEY key = {};
        key.hdr.hwndFrom = Control();
        key.hdr.idFrom = m_wId;
        key.hdr.code = static_cast<UINT>(NM_KEYDOWN);
        key.nVKey = VK_RETURN;
        key.uFlags = 0;
        SendMessageW(m_hWnd, WM_NOTIFY, m_wId, reinterpret_cast<LPARAM>(&key));
    }
    return CTBEdit::Fire(sender, message, wParam, lParam);
}

int CTMEdit::DrawBackground(HDC hdc, RECT* rect, COLORREF color)
{
    RECT r;
    GetScrollViewRect(&r);
    // The rounded region of the whole view, with m_nRadius as the corner size, bounds the fill of
    // `rect` while `clip` is in scope.
    ViewClip clip(hdc,
                  CreateRoundRectRgn(r.left, r.top, r.right + 1, r.bottom, m_nRadius, m_nRadius));
    HBRUSH brush = CreateSolidBrush(color);
    CTView::DrawBackground(hdc, rect, brush);
    DeleteObject(brush);
    return 0;
}

int CTMEdit::Draw(HDC hdc)
{
    if (!IsVisible())
        return 0;
    RECT r;
    GetScrollViewRect(&r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // While editing, only the background is filled; while hovering with pieces, the frame is
    // drawn; when idle, neither. Piece 0 is stretched over the view but held to the rounded inner
    // region within its own block. The 2 x 2 corners then sit one pixel in from each corner, and
    // the edge pixels stretch w - 4 or h - 4 between them. Example: a 100-wide view puts its top
    // edge from x 2 to 98 on row 1.
    if (m_dwState & MEDIT_STATE_EDITING) {
        DrawBackground(hdc, &r, m_bkColor);
    } else if ((m_dwState & VSTATE_HOVER) && m_pPieces) {
        {
            ViewClip clip(
                hdc, CreateRoundRectRgn(r.left + 2, r.top + 2, r.right - 1, r.bottom - 1, 2, 2));
            ViewDrawPicture(&m_pPieces[0], hdc, r.left, r.top, w, h);
        }
        ViewDrawNatural(&m_pPieces[1], hdc, r.left + 1, r.top + 1);
        ViewDrawNatural(&m_pPieces[2], hdc, r.right - 3, r.top + 1);
        ViewDrawNatural(&m_pPieces[3], hdc, r.right - 3, r.bottom - 3);
        ViewDrawNatural(&m_pPieces[4], hdc, r.left + 1, r.bottom - 3);
        ViewDrawPicture(&m_pPieces[5], hdc, r.left + 2, r.top + 1, w - 4, 1);
        ViewDrawPicture(&m_pPieces[6], hdc, r.right - 2, r.top + 2, 1, h - 4);
        ViewDrawPicture(&m_pPieces[7], hdc, r.left + 1, r.top + 2, 1, h - 4);
        ViewDrawPicture(&m_pPieces[8], hdc, r.left + 2, r.bottom - 2, w - 4, 1);
    }
    // The text is drawn in every state over whatever was painted, 5 pixels in from the left and 4
    // from the right, ending in an ellipsis when it does not fit. The DC's colour, mode and font
    // are restored afterwards.
    if (m_szText[0]) {
        const COLORREF oldColor = ::SetTextColor(hdc, m_textColor);
        const int oldMode = SetBkMode(hdc, TRANSPARENT);
        HGDIOBJ oldFont = m_hFont ? SelectObject(hdc, m_hFont) : nullptr;
        RECT area = {r.left + 5, r.top, r.right - 4, r.bottom};
        DrawTextW(hdc, m_szText, -1, &area, DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
        if (oldFont)
            SelectObject(hdc, oldFont);
        SetBkMode(hdc, oldMode);
        ::SetTextColor(hdc, oldColor);
    }
    return 0;
}

// ---- CTREdit ----

CTREdit::CTREdit() : m_pCaps(nullptr)
{
    // The caps and lines take the place of the base border, so the border bit is cleared here and
    // again in SubclassWindow after the base attaches.
    m_dwStyle &= ~static_cast<DWORD>(VSTYLE_BORDER);
}

CTREdit::~CTREdit()
{
    delete[] m_pCaps;
}

int CTREdit::SetImage(const wchar_t* path)
{
    // Two 11 x 23 caps; column 11 of the picture between them is not used.
    const RECT rects[2] = {{0, 0, kCap, 23}, {12, 0, 12 + kCap, 23}};
    CxImage* caps = CutFromFile(path, rects, 2);
    if (!caps)
        return -1;
    delete[] m_pCaps;
    m_pCaps = caps;
    return 0;
}

// Both areas are narrowed by kCap on each side, so the base view's fill and client area lie
// between the caps.
int CTREdit::GetBackgroundRect(RECT* rect)
{
    if (!rect)
        return 0;
    GetScrollViewRect(rect);
    rect->left += kCap;
    rect->right -= kCap;
    return 0;
}

int CTREdit::GetClientRect(RECT* rect)
{
    if (!rect)
        return 0;
    CTBEdit::GetClientRect(rect);
    rect->left += kCap;
    rect->right -= kCap;
    return 0;
}

// Draws the base view first and stops if it returns -1. Then come lines on the background's top
// and last rows, and the caps at natural size over the two ends of the full view. Example: a view
// at x 0 and 200 wide gets lines over x 11 to 188 and caps at x 0 and 189.
int CTREdit::Draw(HDC hdc)
{
    if (CTBEdit::Draw(hdc) == -1)
        return -1;
    RECT b;
    GetBackgroundRect(&b);
    HPEN pen = CreatePen(PS_SOLID, 1, kCapLine);
    HGDIOBJ old = SelectObject(hdc, pen);
    MoveToEx(hdc, b.left, b.top, nullptr);
    LineTo(hdc, b.right, b.top);
    MoveToEx(hdc, b.left, b.bottom - 1, nullptr);
    LineTo(hdc, b.right, b.bottom - 1);
    SelectObject(hdc, old);
    DeleteObject(pen);
    if (m_pCaps) {
        RECT r;
        GetScrollViewRect(&r);
        ViewDrawNatural(&m_pCaps[0], hdc, r.left, r.top);
        ViewDrawNatural(&m_pCaps[1], hdc, r.right - kCap, r.top);
    }
    return 0;
}

// The dialog rectangle marks the edit itself, so the view grows by kCap on each side and one pixel
// above and below to take in the caps and lines. Returns 0 whatever the base returns.
int CTREdit::SubclassWindow(HWND hwnd)
{
    CTBEdit::SubclassWindow(hwnd);
    m_dwStyle &= ~static_cast<DWORD>(VSTYLE_BORDER);
    m_rect.left -= kCap;
    m_rect.right += kCap;
    m_rect.top -= 1;
    m_rect.bottom += 1;
    return 0;
}

// ---- CTSEdit ----

CTSEdit::CTSEdit() : m_pIcon(nullptr), m_pClear(nullptr), m_pClearHover(nullptr), m_bClearHover(0)
{
    m_nRadius = 2;
    m_edit.SetMsgHandler(this);
}

CTSEdit::~CTSEdit()
{
    delete m_pIcon;
    delete m_pClear;
    delete m_pClearHover;
}

int CTSEdit::SetImage(const wchar_t* path)
{
    if (!path)
        return -1;
    EditReplacePicture(m_pIcon, path);
    // A NULL path has already returned above, so m_pIcon is the fresh allocation, and -1 means
    // that the allocation failed.
    return m_pIcon ? 0 : -1;
}

int CTSEdit::SetImageClear(const wchar_t* normal, const wchar_t* hover)
{
    EditReplacePicture(m_pClear, normal);
    EditReplacePicture(m_pClearHover, hover);
    return 0;
}

// Narrows the base client area by 2 on the left and 3 on the right. It then leaves room for the
// clear button (its width plus 7), or, with only an icon, ends 23 before the base right edge in
// place of the 3. Example: base right 200 with a 16-wide clear picture gives 174.
int CTSEdit::GetClientRect(RECT* rect)
{
    if (!rect)
        return 0;
    CTBEdit::GetClientRect(rect);
    const LONG right = rect->right;
    rect->left += 2;
    rect->right -= 3;
    if (m_pClear)
        rect->right -= m_pClear->GetWidth() + 7;
    else if (m_pIcon)
        rect->right = right - 23;
    return 0;
}

// Uses the place where Draw puts the clear picture: x from r.right - 27, centred vertically by its
// own height. Example: a 24-high view at top 0 and a 12 x 12 picture give the box {r.right - 27,
// 6, r.right - 15, 18}.
int CTSEdit::IsInClearBtn(POINT& point)
{
    if (!m_pClear || !m_pClear->IsValid())
        return 0;
    RECT r;
    GetScrollViewRect(&r);
    const int w = static_cast<int>(m_pClear->GetWidth());
    const int h = static_cast<int>(m_pClear->GetHeight());
    const int y0 = r.top + (r.bottom - r.top - h) / 2;
    const RECT button = {r.right - 27, y0, r.right - 27 + w, y0 + h};
    return ::PtInRect(&button, point) ? 1 : 0;
}

// WM_CHAR repaints, so the icon and the button follow the text. A move over the button sets the
// flag and, when there is text, the hover state, then returns 1 before the base. A click on the
// button empties the native edit (when it exists) and the view's own text, then still goes on to
// CTBEdit.
LRESULT CTSEdit::HandleMsg(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsVisible() || !(m_dwStyle & VSTYLE_ENABLED))
        return 0;
    POINT point = ViewPointFromLParam(lParam);
    switch (message) {
    case WM_CHAR:
        Repaint();
        break;
    case WM_MOUSEMOVE:
        if (PtInRect(point) && IsInClearBtn(point)) {
            m_bClearHover = 1;
            if (m_szText[0]) {
                ModifyState(0, VSTATE_HOVER, 1);
                return 1;
            }
        } else {
            m_bClearHover = 0;
        }
        break;
    case WM_MOUSELEAVE:
        m_bClearHover = 0;
        break;
    case WM_LBUTTONDOWN:
        if (PtInRect(point) && IsInClearBtn(point)) {
            if (m_edit.IsWindow())
                m_edit.SetWindowTextW(L"");
            SetWindowTextW(L"");
        }
        break;
    default:
        break;
    }
    return CTBEdit::HandleMsg(host, message, wParam, lParam);
}

int CTSEdit::Fire(CTView* sender, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Posted, so it is queued and handled later rather than inside this call; lParam carries the
    // view id in place of key data.
    if (message == WM_KEYUP)
        PostMessageW(m_hWnd, WM_KEYUP, wParam, m_wId);
    return CTBEdit::Fire(sender, message, wParam, lParam);
}

int CTSEdit::DrawBackground(HDC hdc, RECT* rect, COLORREF color)
{
    return CTView::DrawBackground(hdc, rect, color);
}

int CTSEdit::Draw(HDC hdc)
{
    if (CTBEdit::Draw(hdc) == -1)
        return -1;
    RECT r;
    GetScrollViewRect(&r);
    const bool empty = m_szText[0] == L'\0';
    // The pictures keep their own size, so a large one reaches past the box.
    RECT pieces = {0, 0, 0, 0};
    // Draws at natural size and adds the drawn box to `pieces`, which starts empty and goes to
    // ViewSetDrawPieces after both pictures.
    auto place = [&](const CxImage* picture, int y) {
        ViewDrawNatural(picture, hdc, r.right - 27, y);
        RECT box = {r.right - 27, y, r.right - 27 + static_cast<int>(picture->GetWidth()),
                    y + static_cast<int>(picture->GetHeight())};
        UnionRect(&pieces, &pieces, &box);
    };
    // The icon shows when there is no clear picture at all or when the text is empty, and the
    // clear button only when there is text. With both pictures set, exactly one of them is drawn.
    if (m_pIcon && (!m_pClear || empty))
        place(m_pIcon, (r.top + r.bottom - static_cast<int>(m_pIcon->GetHeight())) / 2);
    if (m_pClear && !empty) {
        const CxImage* clear = (m_bClearHover && m_pClearHover) ? m_pClearHover : m_pClear;
        // Centred by the normal picture's height even when the hover picture is drawn, so that
        // both appear at the same spot.
        place(clear, r.top + (r.bottom - r.top - static_cast<int>(m_pClear->GetHeight())) / 2);
    }
    ViewSetDrawPieces(this, pieces);
    return 0;
}
