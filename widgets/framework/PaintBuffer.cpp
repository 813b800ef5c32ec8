/*
 * Double-buffers a skinned window's WM_PAINT. Paint reads the update region, begins painting, asks
 * Fit for a memory DC the size of the client area, clips it, lets the skin draw, copies the
 * painted box to the screen and ends painting. Fit and Release share one ViewBuffer and its
 * recorded size, so the bitmap is rebuilt only when the size changes or its DC is gone.
 */
#include "PaintBuffer.h"

#include <new>

#include "SWindow.h"
#include "ViewPaint.h"

CPaintBuffer::CPaintBuffer() : m_pBuffer(nullptr), m_nWidth(0), m_nHeight(0) {}

CPaintBuffer::~CPaintBuffer()
{
    Release();
}

void CPaintBuffer::Release()
{
    delete m_pBuffer;
    m_pBuffer = nullptr;
    m_nWidth = m_nHeight = 0;
}

HDC CPaintBuffer::Fit(HDC screen, int width, int height)
{
    // For example, a client that grows from 300x200 to 301x200 gets a new buffer, and an unchanged
    // size reuses the old one.
    if (!m_pBuffer || !m_pBuffer->dc() || width != m_nWidth || height != m_nHeight) {
        Release();
        // If allocation fails, m_pBuffer stays null: Fit returns null, Paint draws nothing, and
        // the next paint tries again.
        m_pBuffer = new (std::nothrow) ViewBuffer(screen, width, height);
        m_nWidth = width;
        m_nHeight = height;
    }
    return m_pBuffer ? m_pBuffer->dc() : nullptr;
}

void CPaintBuffer::Paint(HWND hwnd, CSWindow* skin, bool twoTone)
{
    // The update region is read before BeginPaint validates it; its box is ps.rcPaint.
    HRGN update = ::CreateRectRgn(0, 0, 0, 0);
    // If the region could not be made, kind is ERROR and the clip falls back to the paint
    // rectangle.
    const int kind = update ? ::GetUpdateRgn(hwnd, update, FALSE) : ERROR;
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(hwnd, &ps);
    RECT client;
    ::GetClientRect(hwnd, &client);
    const RECT& box = ps.rcPaint;
    // With no skin, no DC or an empty box, nothing is drawn, but EndPaint still runs below.
    HDC memory =
        dc && skin && !::IsRectEmpty(&box) ? Fit(dc, client.right, client.bottom) : nullptr;
    if (memory) {
        // A whole-window paint draws unclipped; a rectangle clips to itself.
        if (kind == COMPLEXREGION)
            ::SelectClipRgn(memory, update);
        else if (!::EqualRect(&box, &client))
            ::IntersectClipRect(memory, box.left, box.top, box.right, box.bottom);
#if defined(WEXEL_BUILTIN)
        (void)twoTone;
        skin->Draw(memory);
#else
        skin->Draw(memory, twoTone);
#endif
        ::SelectClipRgn(memory, nullptr);
        ::BitBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, memory,
                 box.left, box.top, SRCCOPY);
    }
    ::EndPaint(hwnd, &ps);
    // The region is freed after EndPaint on every path where it was created.
    if (update)
        ::DeleteObject(update);
}
