#include "PaintBuffer.h"

#include "SWindow.h"

CPaintBuffer::CPaintBuffer()
    : m_dc(nullptr), m_bitmap(nullptr), m_old(nullptr), m_nWidth(0), m_nHeight(0)
{
}

CPaintBuffer::~CPaintBuffer()
{
    Release();
}

void CPaintBuffer::Release()
{
    if (m_dc) {
        ::SelectObject(m_dc, m_old);
        ::DeleteDC(m_dc);
    }
    if (m_bitmap)
        ::DeleteObject(m_bitmap);
    m_dc = nullptr;
    m_bitmap = nullptr;
    m_old = nullptr;
    m_nWidth = m_nHeight = 0;
}

bool CPaintBuffer::Fit(HDC screen, int width, int height)
{
    if (m_dc && width == m_nWidth && height == m_nHeight)
        return true;
    Release();
    if (width <= 0 || height <= 0)
        return false;
    m_dc = ::CreateCompatibleDC(screen);
    m_bitmap = m_dc ? ::CreateCompatibleBitmap(screen, width, height) : nullptr;
    if (!m_bitmap) {
        Release();
        return false;
    }
    m_old = ::SelectObject(m_dc, m_bitmap);
    m_nWidth = width;
    m_nHeight = height;
    return true;
}

void CPaintBuffer::Paint(HWND hwnd, CSWindow* skin, bool twoTone)
{
    // The update region is read before BeginPaint validates it; its box is ps.rcPaint.
    HRGN update = ::CreateRectRgn(0, 0, 0, 0);
    const int kind = update ? ::GetUpdateRgn(hwnd, update, FALSE) : ERROR;
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(hwnd, &ps);
    RECT client;
    ::GetClientRect(hwnd, &client);
    const RECT& box = ps.rcPaint;
    if (dc && skin && !::IsRectEmpty(&box) && Fit(dc, client.right, client.bottom)) {
        // A whole-window paint draws unclipped; a rectangle clips to itself.
        if (kind == COMPLEXREGION)
            ::SelectClipRgn(m_dc, update);
        else if (!::EqualRect(&box, &client))
            ::IntersectClipRect(m_dc, box.left, box.top, box.right, box.bottom);
#if defined(WEXEL_BUILTIN)
        (void)twoTone;
        skin->Draw(m_dc);
#else
        skin->Draw(m_dc, twoTone);
#endif
        ::SelectClipRgn(m_dc, nullptr);
        ::BitBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, m_dc, box.left,
                 box.top, SRCCOPY);
    }
    ::EndPaint(hwnd, &ps);
    if (update)
        ::DeleteObject(update);
}
