/*
 * Small helpers skinned views use in Draw and mouse handling: loading, cutting, greying and
 * drawing CxImage pictures, a popup frame, and RAII holders for a DC's clip region and an
 * off-screen buffer.
 */
#include "ViewPaint.h"

#include <new>

#include "CxImage.h"
#include "View.h"

bool ViewLoadPng(CxImage* picture, const wchar_t* path)
{
    if (!picture || !path || !path[0])
        return false;
    return picture->Load(path, CXIMAGE_FORMAT_PNG);
}

CxImage* ViewCutPieces(const CxImage& source, const RECT* rects, int count)
{
    // The caller owns the array and frees it with delete[]; crops that fail leave their piece
    // empty.
    auto* pieces = new (std::nothrow) CxImage[static_cast<size_t>(count)];
    if (!pieces)
        return nullptr;
    for (int i = 0; i < count; ++i)
        source.Crop(rects[i], &pieces[i]);
    return pieces;
}

void ViewDrawPicture(const CxImage* picture, HDC hdc, int x, int y, int cx, int cy, bool smooth)
{
    if (!picture || !picture->IsValid() || cx <= 0 || cy <= 0)
        return;
    picture->Draw(hdc, x, y, cx, cy, smooth);
}

void ViewDrawNatural(const CxImage* picture, HDC hdc, int x, int y)
{
    if (!picture || !picture->IsValid())
        return;
    picture->Draw(hdc, x, y, picture->GetWidth(), picture->GetHeight());
}

const CxImage* ViewGreyCopy(const CxImage* picture, CxImage** cache)
{
    if (!picture || !picture->IsValid() || !cache)
        return nullptr;
    // Made only once per cache; a failed greying leaves *cache NULL, so the next call tries again.
    if (!*cache) {
        auto* grey = new (std::nothrow) CxImage;
        if (!grey)
            return nullptr;
        if (!picture->GrayScale(grey)) {
            delete grey;
            return nullptr;
        }
        *cache = grey;
    }
    return *cache;
}

ViewClip::ViewClip(HDC hdc, HRGN shape) : m_hdc(hdc), m_saved(CreateRectRgn(0, 0, 0, 0))
{
    // GetClipRgn answers 1 only when the DC has a clip; 0 (no clip) or an error leaves m_saved
    // NULL, which the destructor selects to remove clipping.
    if (m_saved && GetClipRgn(hdc, m_saved) != 1) {
        DeleteObject(m_saved);
        m_saved = nullptr;
    }
    if (!shape)
        return;
    if (m_saved)
        CombineRgn(shape, shape, m_saved, RGN_AND);
    // SelectClipRgn keeps its own copy, so the shape can be deleted at once.
    SelectClipRgn(hdc, shape);
    DeleteObject(shape);
}

ViewClip::~ViewClip()
{
    SelectClipRgn(m_hdc, m_saved);
    if (m_saved)
        DeleteObject(m_saved);
}

POINT ViewPointFromLParam(LPARAM lParam)
{
    // Casting through short keeps negative coordinates: a low word of 0xFFF6 gives x = -10.
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

int ViewHitTestScreen(CTView* view, HWND host, LPARAM lParam)
{
    POINT point = ViewPointFromLParam(lParam);
    // WM_NCHITTEST carries screen coordinates, while view rectangles are in host client
    // coordinates.
    ScreenToClient(host, &point);
    return view->PtInRect(point) ? 1 : 0;
}

void ViewSetSystemCursor(LPCWSTR cursor)
{
    SetCursor(LoadCursorW(nullptr, cursor));
}

void ViewDrawPopupBorder(const CxImage* border, HDC hdc, const RECT& rect, int corner)
{
    if (!border || !border->IsValid())
        return;
    const int r = corner;
    CxImage edge;
    if (border->Crop(0, r + 1, 1, r + 2, &edge)) {
        edge.Draw(hdc, 0, rect.top + r, 1, rect.bottom - r);
        edge.Draw(hdc, r, 0, rect.right - r, 1);
        edge.Draw(hdc, rect.right - 2, r, rect.right - 1, rect.bottom - r);
        edge.Draw(hdc, r, rect.bottom - 2, rect.right - r, rect.bottom - 1);
    }
    const POINT corners[] = {{rect.left, rect.top},
                             {rect.left, rect.bottom - 5},
                             {rect.right - 5, rect.bottom - 5},
                             {rect.right - 5, rect.top}};
    for (int i = 0; i < 4; ++i) {
        CxImage piece;
        // Piece i starts at x = i*(r+1): with r = 4 the pieces start at 0, 5, 10 and 15, one pixel
        // apart.
        if (border->Crop(i * (r + 1), 0, i * (r + 1) + r, r, &piece))
            piece.Draw(hdc, corners[i].x, corners[i].y);
    }
}

ViewBuffer::ViewBuffer(HDC hdc, int width, int height)
    : m_dc(nullptr), m_bitmap(nullptr), m_old(nullptr)
{
    if (!hdc || width <= 0 || height <= 0)
        return;
    HDC memory = CreateCompatibleDC(hdc);
    m_bitmap = memory ? CreateCompatibleBitmap(hdc, width, height) : nullptr;
    if (!m_bitmap) {
        if (memory)
            DeleteDC(memory);
        return;
    }
    m_dc = memory;
    // The old bitmap is kept so the destructor can reselect it; a GDI object cannot be deleted
    // while selected.
    m_old = SelectObject(m_dc, m_bitmap);
}

ViewBuffer::~ViewBuffer()
{
    if (!m_dc)
        return;
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
}

void ViewSetPopupRegion(HWND hwnd)
{
    RECT client;
    ::GetClientRect(hwnd, &client);
    // After SetWindowRgn succeeds the system owns the region, so it is not deleted here.
    SetWindowRgn(hwnd, CreateRoundRectRgn(0, 0, client.right, client.bottom, 4, 4), TRUE);
}
