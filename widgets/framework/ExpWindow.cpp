/*
 * A popup grid of emoticons. Each added GIF is drawn inset in a cell of EXP_COLUMNS columns, with
 * six rows of lines, and the cell under the mouse gets a frame and a natural-size preview in a
 * corner box. A click posts the item's id to the notify window and hides the popup. An animated
 * item under the mouse is stepped frame by frame by a timer whose delay is read from the GIF. The
 * hover item, frame number and timer id are shared by the mouse, timer, paint and focus handlers
 * under m_lock.
 */
#include "ExpWindow.h"

#include <algorithm>
#include <new>

#include "CxImage.h"
#include "GifImage.h"
#include "View.h"
#include "ViewPaint.h"

namespace {

const COLORREF kHoverFrame = 0x0000FF;
// Rows of grid lines; items past 6 * EXP_COLUMNS still get cells below the grid from CellRect.
const int kGridRows = 6;

// Each item owns both its GIF and its still picture.
void FreeItem(sEmoticonItem* item)
{
    delete item->pGif;
    delete item->pImage;
    delete item;
}

// Draws on r.right and r.bottom themselves, one pixel past a cell's exclusive edges, so the frame
// lies on the grid lines around the cell.
void Frame(HDC hdc, const RECT& r, COLORREF color)
{
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(hdc, pen);
    MoveToEx(hdc, r.left, r.top, nullptr);
    LineTo(hdc, r.right, r.top);
    LineTo(hdc, r.right, r.bottom);
    LineTo(hdc, r.left, r.bottom);
    LineTo(hdc, r.left, r.top);
    SelectObject(hdc, old);
    DeleteObject(pen);
}

} // namespace

CSExpWindow::CSExpWindow()
    : m_borderColor(0xC8C8C8), m_hNotify(nullptr), m_pBackImage(nullptr), m_nTimerId(0),
      m_pHover(nullptr), m_nFrame(0)
{
}

CSExpWindow::~CSExpWindow()
{
    Clear();
    delete m_pBackImage;
    m_pBackImage = nullptr;
}

int CSExpWindow::SetBorderColor(COLORREF color)
{
    m_borderColor = color;
    return 0;
}

int CSExpWindow::SetNotifyWindow(HWND notify)
{
    m_hNotify = notify;
    return 0;
}

int CSExpWindow::SetBackImage(const wchar_t* path)
{
    delete m_pBackImage;
    m_pBackImage = new (std::nothrow) CxImage;
    if (!m_pBackImage)
        return -1;
    ViewLoadPng(m_pBackImage, path);
    return 0;
}

// The same file is loaded twice, as an animation and as a still picture. -1 comes only from a NULL
// path or a failed allocation, and everything allocated so far is deleted first. A file that
// either loader rejects is freed and left out, and 0 is returned just as on success.
int CSExpWindow::AddItem(DWORD id, const wchar_t* path)
{
    if (!path)
        return -1;
    auto* gif = new (std::nothrow) CGifImage;
    if (!gif)
        return -1;
    auto* still = new (std::nothrow) CxImage;
    auto* item = still ? new (std::nothrow) sEmoticonItem{id, gif, still, 0} : nullptr;
    if (!item) {
        delete gif;
        delete still;
        return -1;
    }
    if (!gif->LoadFromFile(path) || !still->Load(path, CXIMAGE_FORMAT_GIF)) {
        FreeItem(item);
        return 0;
    }
    item->bAnimated = gif->IsAnimatedGif();
    m_items.push_back(item);
    return 0;
}

void CSExpWindow::StopTimer()
{
    // m_nTimerId is cleared even when the window is gone, so a later check sees no timer.
    if (m_nTimerId && ::IsWindow(m_hWnd))
        KillTimer(m_hWnd, m_nTimerId);
    m_nTimerId = 0;
}

int CSExpWindow::Clear()
{
    {
        // Only the hover state is reset under the lock; the items are freed after it is released.
        CAutoLock lock(&m_lock);
        StopTimer();
        m_pHover = nullptr;
        m_nFrame = 0;
    }
    for (sEmoticonItem* item : m_items)
        FreeItem(item);
    m_items.clear();
    return 0;
}

int CSExpWindow::GetImageRect(RECT* rect)
{
    if (!rect)
        return 0;
    RECT client = {};
    if (::IsWindow(m_hWnd))
        ::GetClientRect(m_hWnd, &client);
    // 5 pixels in from each side and then moved 10 down, so the grid starts 15 below the client
    // top and ends 5 below the client bottom.
    InflateRect(&client, -5, -5);
    OffsetRect(&client, 0, 10);
    *rect = client;
    return 0;
}

int CSExpWindow::GetPreviewRect(RECT* rect)
{
    if (!rect)
        return 0;
    RECT g;
    GetImageRect(&g);
    POINT cursor = {};
    GetCursorPos(&cursor);
    if (::IsWindow(m_hWnd))
        ScreenToClient(m_hWnd, &cursor);
    // The preview sits top-left unless the cursor is within that corner's EXP_PREVIEW square, and
    // then it moves to the top-right.
    if (cursor.x < g.left + EXP_PREVIEW && cursor.y < g.top + EXP_PREVIEW)
        *rect = {g.right - EXP_PREVIEW, g.top, g.right, g.top + EXP_PREVIEW};
    else
        *rect = {g.left, g.top, g.left + EXP_PREVIEW, g.top + EXP_PREVIEW};
    return 0;
}

RECT CSExpWindow::CellRect(const RECT& g, int index) const
{
    // Row-major: index EXP_COLUMNS + 1 falls in row 1, column 1.
    const int c = index % EXP_COLUMNS, r = index / EXP_COLUMNS;
    return {g.left + EXP_CELL * c, g.top + EXP_CELL * r, g.left + EXP_CELL * (c + 1),
            g.top + EXP_CELL * (r + 1)};
}

sEmoticonItem* CSExpWindow::ItemAt(POINT point)
{
    RECT g;
    GetImageRect(&g);
    // A linear search over every item's cell; a point outside all cells gives NULL.
    for (size_t i = 0; i < m_items.size(); ++i) {
        const RECT cell = CellRect(g, static_cast<int>(i));
        if (::PtInRect(&cell, point))
            return m_items[i];
    }
    return nullptr;
}

void CSExpWindow::StartTimer()
{
    if (!m_pHover || !m_pHover->bAnimated || !::IsWindow(m_hWnd))
        return;
    // Delays below EXP_MIN_DELAY are raised to it. The object's address serves as the timer id,
    // and m_nTimerId stays 0 when SetTimer fails, so StopTimer then kills nothing.
    const int delay = std::max(m_pHover->pGif->GetFrameDelay(m_nFrame), EXP_MIN_DELAY);
    const auto id = reinterpret_cast<UINT_PTR>(this);
    m_nTimerId = SetTimer(m_hWnd, id, static_cast<UINT>(delay), nullptr) ? id : 0;
}

int CSExpWindow::OnMouseMove(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    // Hit testing runs before the lock is taken. Staying on the same item, or on empty space,
    // changes nothing. A change restarts the animation at frame 0 for the new item, which may be
    // NULL, and repaints.
    sEmoticonItem* item = ItemAt(ViewPointFromLParam(lParam));
    CAutoLock lock(&m_lock);
    if (item == m_pHover)
        return 0;
    StopTimer();
    m_nFrame = 0;
    m_pHover = item;
    StartTimer();
    ::InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

int CSExpWindow::OnLButtonDown(HWND hwnd, UINT, WPARAM, LPARAM)
{
    DWORD id;
    {
        // Nothing happens unless an item is hovered; the id is read and the hover state reset
        // under the lock, then the post and the hide follow after the lock is released.
        CAutoLock lock(&m_lock);
        if (!m_pHover)
            return 0;
        id = m_pHover->id;
        StopTimer();
        m_pHover = nullptr;
        m_nFrame = 0;
    }
    PostMessageW(m_hNotify, WM_VIEW_EMOTICON, id, 0);
    ::ShowWindow(hwnd, SW_HIDE);
    return 0;
}

void CSExpWindow::OnTimer()
{
    CAutoLock lock(&m_lock);
    // Each tick kills the timer and sets a new one with the next frame's delay. Example: with 4
    // frames, frame 3 advances to 0; a GIF reporting no frames stays at 0.
    StopTimer();
    if (!m_pHover || !m_pHover->bAnimated)
        return;
    const int count = static_cast<int>(m_pHover->pGif->GetFrameCount());
    m_nFrame = count > 0 ? (m_nFrame + 1) % count : 0;
    StartTimer();
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CSExpWindow::DrawPreview(HDC hdc)
{
    CAutoLock lock(&m_lock);
    if (!m_pHover)
        return;
    RECT box;
    GetPreviewRect(&box);
    // The box uses the DC's current pen and brush. A picture larger than EXP_PREVIEW gets negative
    // offsets and reaches outside it.
    Rectangle(hdc, box.left, box.top, box.right, box.bottom);
    CGifImage* gif = m_pHover->pGif;
    const int w = gif->GetWidth(), h = gif->GetHeight();
    const int x = box.left + (box.right - box.left - w) / 2;
    const int y = box.top + (box.bottom - box.top - h) / 2;
    // Animated items draw the current frame from the GIF; still ones draw the separately loaded
    // picture.
    if (m_pHover->bAnimated)
        gif->Draw(hdc, RECT{x, y, x + w, y + h}, m_nFrame);
    else
        ViewDrawNatural(m_pHover->pImage, hdc, x, y);
}

int CSExpWindow::Draw(HDC hdc)
{
    // Order: background picture, grid lines, each item inset 3 pixels in its cell, the hover
    // frame, then the preview on top.
    if (m_pBackImage)
        ViewDrawNatural(m_pBackImage, hdc, 0, 0);
    RECT g;
    GetImageRect(&g);
    HPEN pen = CreatePen(PS_SOLID, 1, m_borderColor);
    HGDIOBJ old = SelectObject(hdc, pen);
    for (int k = 0; k <= kGridRows; ++k) {
        MoveToEx(hdc, g.left, g.top + EXP_CELL * k, nullptr);
        LineTo(hdc, g.left + EXP_CELL * EXP_COLUMNS, g.top + EXP_CELL * k);
    }
    for (int k = 0; k <= EXP_COLUMNS; ++k) {
        MoveToEx(hdc, g.left + EXP_CELL * k, g.top, nullptr);
        LineTo(hdc, g.left + EXP_CELL * k, g.top + EXP_CELL * kGridRows);
    }
    SelectObject(hdc, old);
    DeleteObject(pen);
    // Only the hover pointer is copied under the lock, for comparison; DrawPreview takes the lock
    // itself.
    const sEmoticonItem* hover;
    {
        CAutoLock lock(&m_lock);
        hover = m_pHover;
    }
    for (size_t i = 0; i < m_items.size(); ++i) {
        RECT cell = CellRect(g, static_cast<int>(i));
        RECT inner = cell;
        InflateRect(&inner, -3, -3);
        ViewDrawPicture(m_items[i]->pImage, hdc, inner.left, inner.top, inner.right - inner.left,
                        inner.bottom - inner.top, true);
        if (m_items[i] == hover)
            Frame(hdc, cell, kHoverFrame);
    }
    DrawPreview(hdc);
    return 0;
}

LRESULT CSExpWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT client;
        ::GetClientRect(hwnd, &client);
        // Paints into an off-screen buffer of the client size and copies it with one BitBlt, while
        // WM_ERASEBKGND returns 1 so that no separate erase shows. With no buffer DC nothing is
        // drawn, but the paint is still ended.
        ViewBuffer buffer(hdc, client.right, client.bottom);
        if (HDC memory = buffer.dc()) {
            PatBlt(memory, 0, 0, client.right, client.bottom, WHITENESS);
            Draw(memory);
            BitBlt(hdc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        }
        EndPaint(hwnd, &ps);
        return 1;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEMOVE:
        return OnMouseMove(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
        return OnLButtonDown(hwnd, message, wParam, lParam);
    case WM_TIMER:
        OnTimer();
        return 0;
    case WM_KILLFOCUS: {
        // Resets the hover and animation and hides the popup, as a click does, but without
        // notifying.
        CAutoLock lock(&m_lock);
        StopTimer();
        m_pHover = nullptr;
        m_nFrame = 0;
        ::ShowWindow(hwnd, SW_HIDE);
        return 1;
    }
    case WM_DESTROY:
        // Clear runs here so the timer is killed while the window still exists; the destructor's
        // later Clear finds no items.
        Clear();
        return 0;
    default:
        return 0;
    }
}
