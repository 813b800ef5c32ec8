/*
 * A popup menu window of text rows that fades in, highlights a hot row by mouse or arrow keys and
 * hands the chosen row to its owner view's DoWithMenuEvent. ShowWindowMenu creates and places it;
 * every way out passes through Report, which clears m_pOwner before calling so each opening is
 * answered once. Close guards against reentry with a per-object flag in a side table, and
 * WM_DESTROY resets state for the next opening.
 */
#include "WindowMenu.h"

#include <new>

#include "CxImage.h"
#include "SideTable.h"
#include "View.h"
#include "ViewPaint.h"

namespace {

const int kRowHeight = 30;
// Per-row bits in m_flags: kHot marks the highlighted row, kEnabled a row that can be chosen.
const BYTE kHot = 0x1;
const BYTE kEnabled = 0x4;
const int kCorner = 4;

const COLORREF kHotFill = 0x886BDD;
const COLORREF kGreyHotFill = 0xB8A7EB;
const COLORREF kGreyText = 0x6D6D6D;
const COLORREF kRowLine = 0xF2EDE6;

// The row under the mouse position in lParam (may be past the last item), -1 outside the client
// area. Menu positions are never negative.
int RowAt(HWND hwnd, LPARAM lParam)
{
    RECT client;
    ::GetClientRect(hwnd, &client);
    POINT point = {static_cast<LONG>(LOWORD(lParam)), static_cast<LONG>(HIWORD(lParam))};
    if (!::PtInRect(&client, point))
        return -1;
    // For example y = 65 gives row 2; a y below the last item yields a row >= m_nCount.
    return (point.y - client.top) / kRowHeight;
}

// Whether each menu's window is being destroyed by its own Close, which the window's loss of
// focus during the destruction would otherwise enter again.
CSideTable<int>& Closing()
{
    // Never deleted, so menus destroyed at program exit still reach a live table.
    static auto* table = new CSideTable<int>;
    return *table;
}

RECT RowRect(const RECT& client, int row)
{
    return {client.left, client.top + kRowHeight * row, client.right,
            client.top + kRowHeight * (row + 1)};
}

} // namespace

CTWindowMenu::CTWindowMenu()
    : m_hFont(nullptr), m_bkColor(0xFFFFFF), m_szItems{}, m_nCount(0), m_nHotItem(-1),
      m_nFadeStep(1), m_flags{}, m_bTracked(0), m_pBorder(nullptr), m_nTimerId(0), m_pOwner(nullptr)
{
}

CTWindowMenu::~CTWindowMenu()
{
    // The owner may be going away itself (a view deleting its menu): it is told nothing now.
    m_pOwner = nullptr;
    // With the owner cleared, the Report that WM_DESTROY runs during this call answers no one.
    DestroyWindow();
    delete m_pBorder;
    m_pBorder = nullptr;
    Closing().Remove(this);
}

int CTWindowMenu::AddMenuItem(const wchar_t* text)
{
    if (!text || m_nCount >= MENU_MAX_ITEMS)
        return 0;
    ViewCopyText(m_szItems[m_nCount], text, 260);
    ++m_nCount;
    return 0;
}

int CTWindowMenu::SetMenuFont(HFONT font)
{
    m_hFont = font;
    return 0;
}

int CTWindowMenu::SetBackGroundColor(COLORREF color)
{
    m_bkColor = color;
    return 0;
}

int CTWindowMenu::ShowWindowMenu(int show, RECT* rect, CTView* owner, UINT mask)
{
    // A menu that is open is closed first, so its own opening gets its answer.
    if (IsWindow())
        Close(MENU_DISMISSED);
    if (!show)
        return 0;
    // WM_CREATE runs inside CreateEx and starts the fade; the zero-size window is sized and shown
    // only by SetWindowPos below.
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"TOOLTIP", nullptr,
                  WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0, nullptr, nullptr, 0))
        return 0;
    // Set only after creation succeeds, so a failed CreateEx leaves the menu with no owner to
    // answer.
    m_pOwner = owner;
    for (BYTE& flag : m_flags)
        flag = 0;
    // Only the low four mask bits are read: mask 0x5 enables rows 0 and 2, and rows from 4 on are
    // always drawn grey and ignore clicks.
    for (int i = 0; i < 4; ++i) {
        if (mask & (1u << i))
            m_flags[i] |= kEnabled;
    }
    RECT place = rect ? *rect : RECT{200, 200, 400, 400};
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, place.left, place.top, place.right - place.left,
                   place.bottom - place.top, SWP_SHOWWINDOW);
    return 0;
}

void CTWindowMenu::Report(int item)
{
    // Clearing the owner before the call makes each opening answer once, even if DoWithMenuEvent
    // re-enters Close.
    CTView* owner = m_pOwner;
    m_pOwner = nullptr;
    if (owner)
        owner->DoWithMenuEvent(item);
}

void CTWindowMenu::Close(int item)
{
    Report(item);
    // Destroying the focused window sends it WM_KILLFOCUS, which lands here again.
    int& closing = Closing().Get(this);
    if (closing)
        return;
    closing = 1;
    if (m_nTimerId && IsWindow())
        KillTimer(m_hWnd, m_nTimerId);
    m_nTimerId = 0;
    DestroyWindow();
    closing = 0;
}

LRESULT CTWindowMenu::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        delete m_pBorder;
        // A border picture that fails to load leaves m_pBorder NULL, and DrawWindowBorder then
        // draws no frame.
        m_pBorder = new (std::nothrow) CxImage;
        if (m_pBorder && !m_pBorder->LoadResource(WexelModuleInstance(), MAKEINTRESOURCEW(118),
                                                  L"PNG", CXIMAGE_FORMAT_PNG)) {
            delete m_pBorder;
            m_pBorder = nullptr;
        }
        // Made layered with alpha 0, so the window stays invisible until OnTimer raises the alpha
        // every 50 ms.
        SetWindowLongW(hwnd, GWL_EXSTYLE, GetWindowLongW(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
        SetLayeredWindowAttributes(hwnd, 0, 0, LWA_ALPHA);
        m_nTimerId = SetTimer(hwnd, TIMER_MENU_FADE, 50, nullptr);
        return 0;
    }
    case WM_DESTROY:
        // A window destroyed from outside (its owner window going, ShowWindowMenu (0)) still
        // ends its opening with an answer.
        Report(MENU_DISMISSED);
        delete m_pBorder;
        m_pBorder = nullptr;
        // Back to the constructor's values, so the next ShowWindowMenu starts with no hot row, no
        // mouse tracking and a fresh fade.
        m_nHotItem = -1;
        m_bTracked = 0;
        m_nTimerId = 0;
        m_nFadeStep = 1;
        for (BYTE& flag : m_flags)
            flag = 0;
        return 1;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        return OnLButtonDown(hwnd, message, wParam, lParam);
    case WM_SIZE:
        ViewSetPopupRegion(hwnd);
        return 1;
    case WM_KILLFOCUS:
        Close(MENU_DISMISSED);
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        DrawMenu(hdc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_KEYDOWN:
        return OnKeyDown(hwnd, message, wParam, lParam);
    case WM_KEYUP:
        return OnKeyUp(hwnd, message, wParam, lParam);
    case WM_TIMER:
        OnTimer(hwnd, message, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
        // Leave tracking is asked once per entry; WM_MOUSELEAVE clears m_bTracked so the next move
        // arms it again.
        if (!m_bTracked) {
            TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, hwnd, 0};
            m_bTracked = TrackMouseEvent(&track) ? 1 : 0;
        }
        return OnMouseMove(hwnd, message, wParam, lParam);
    case WM_LBUTTONUP:
        return OnLButtonUp(hwnd, message, wParam, lParam);
    case WM_MOUSELEAVE:
        m_bTracked = 0;
        OnMouseLeave(hwnd, message, wParam, lParam);
        return 0;
    default:
        return 0;
    }
}

LRESULT CTWindowMenu::OnTimer(HWND hwnd, UINT, WPARAM wParam, LPARAM)
{
    if (wParam != TIMER_MENU_FADE)
        return 0;
    // Alpha grows as the step cubed: 1, 8, 27, 64, 125, 216; step 7 gives 343, so the seventh tick
    // of 50 ms makes the window fully opaque and stops the timer.
    const int s = m_nFadeStep;
    if (s > 0 && s * s * s < 255) {
        SetLayeredWindowAttributes(hwnd, 0, static_cast<BYTE>(s * s * s), LWA_ALPHA);
        ++m_nFadeStep;
    } else {
        m_nFadeStep = 0;
        SetLayeredWindowAttributes(hwnd, 0, 255, LWA_ALPHA);
        KillTimer(hwnd, TIMER_MENU_FADE);
        m_nTimerId = 0;
    }
    return 0;
}

LRESULT CTWindowMenu::OnMouseMove(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    const int hit = RowAt(hwnd, lParam);
    if (hit < 0)
        return 0;
    // A point below the last row clears every hot flag but leaves m_nHotItem at its old value.
    for (int i = 0; i < m_nCount; ++i) {
        if (i == hit) {
            m_nHotItem = i;
            m_flags[i] |= kHot;
        } else {
            m_flags[i] &= static_cast<BYTE>(~kHot);
        }
    }
    ::InvalidateRect(hwnd, nullptr, FALSE);
    return 1;
}

LRESULT CTWindowMenu::OnMouseLeave(HWND hwnd, UINT, WPARAM, LPARAM)
{
    m_nHotItem = -1;
    bool hadHot = false;
    for (BYTE& flag : m_flags) {
        if (flag & kHot)
            hadHot = true;
        flag &= static_cast<BYTE>(~kHot);
    }
    if (hadHot)
        ::InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

void CTWindowMenu::MoveHot(int next, int previous)
{
    m_nHotItem = next;
    m_flags[next] |= kHot;
    if (previous != next)
        m_flags[previous] &= static_cast<BYTE>(~kHot);
    if (IsWindow())
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

LRESULT CTWindowMenu::OnKeyDown(HWND, UINT, WPARAM wParam, LPARAM)
{
    if (wParam == VK_ESCAPE) {
        Close(MENU_DISMISSED);
        return 1;
    }
    if (wParam == VK_DOWN && m_nCount > 0) {
        // Down wraps: with 3 rows, hot 2 moves to 0, clearing row 2, and no hot row (-1) moves to
        // 0, clearing the last row.
        int next = m_nHotItem + 1;
        if (next >= m_nCount || next < 0)
            next = 0;
        MoveHot(next, next == 0 ? m_nCount - 1 : next - 1);
    }
    return 0;
}

LRESULT CTWindowMenu::OnKeyUp(HWND, UINT, WPARAM wParam, LPARAM)
{
    if (wParam == VK_UP && m_nCount > 0) {
        // Up is handled on key release: with 3 rows, hot 0 moves to 2, clearing row 0, and no hot
        // row moves to 2, clearing row 0.
        int next = m_nHotItem - 1;
        if (next < 0 || next >= m_nCount)
            next = m_nCount - 1;
        MoveHot(next, next == m_nCount - 1 ? 0 : next + 1);
    }
    return 1;
}

LRESULT CTWindowMenu::OnLButtonDown(HWND, UINT, WPARAM, LPARAM)
{
    return 1;
}

LRESULT CTWindowMenu::OnLButtonUp(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    const int row = RowAt(hwnd, lParam);
    if (row < 0)
        return 0;
    if (row < m_nCount) {
        // A disabled row swallows the click and keeps the menu open; a point below the last row
        // just closes it.
        if (!(m_flags[row] & kEnabled))
            return 1;
        // Reporting the row clears the owner, so the dismissal that Close reports next reaches no
        // one.
        Report(row);
    }
    Close(MENU_DISMISSED);
    return 1;
}

int CTWindowMenu::DrawMenu(HDC hdc)
{
    if (!IsWindow())
        return 0;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const int w = client.right - client.left, h = client.bottom - client.top;
    if (w <= 0 || h <= 0)
        return 0;
    // Drawn off-screen and copied in one BitBlt, so the menu never shows a half-painted state.
    ViewBuffer buffer(hdc, w, h);
    HDC memory = buffer.dc();
    if (!memory)
        return 0;
    HBRUSH back = CreateSolidBrush(m_bkColor);
    FillRect(memory, &client, back);
    DeleteObject(back);
    SetBkMode(memory, TRANSPARENT);
    HGDIOBJ oldFont = m_hFont ? SelectObject(memory, m_hFont) : nullptr;
    const COLORREF plainText = GetTextColor(memory);
    HPEN linePen = CreatePen(PS_SOLID, 1, kRowLine);
    for (int i = 0; i < m_nCount; ++i) {
        RECT row = RowRect(client, i);
        const bool enabled = (m_flags[i] & kEnabled) != 0;
        const bool hot = (m_flags[i] & kHot) != 0;
        // Enabled rows keep the DC's text colour, white when hot on kHotFill; disabled rows stay
        // grey, hot ones on the paler kGreyHotFill.
        COLORREF text = enabled ? plainText : kGreyText;
        if (hot) {
            HBRUSH fill = CreateSolidBrush(enabled ? kHotFill : kGreyHotFill);
            FillRect(memory, &row, fill);
            DeleteObject(fill);
            if (enabled)
                text = 0xFFFFFF;
        }
        ::SetTextColor(memory, text);
        DrawTextW(memory, m_szItems[i], -1, &row, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        HGDIOBJ oldPen = SelectObject(memory, linePen);
        MoveToEx(memory, row.left + 2, row.bottom - 1, nullptr);
        LineTo(memory, row.right - 2, row.bottom - 1);
        SelectObject(memory, oldPen);
    }
    DeleteObject(linePen);
    ::SetTextColor(memory, plainText);
    DrawWindowBorder(memory, client);
    BitBlt(hdc, 0, 0, w, h, memory, 0, 0, SRCCOPY);
    // The font is put back before the buffer is destroyed, as ViewBuffer requires of what is
    // selected into its DC.
    if (oldFont)
        SelectObject(memory, oldFont);
    return 0;
}

int CTWindowMenu::DrawWindowBorder(HDC hdc, RECT& rect)
{
    ViewDrawPopupBorder(m_pBorder, hdc, rect, kCorner);
    return 0;
}
