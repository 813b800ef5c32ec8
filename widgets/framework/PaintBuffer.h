#pragma once

#include <windows.h>

#include "WexelApi.h"

class CSWindow;
class ViewBuffer;

// The owner's off-screen buffer for a skinned window. Paint handles the owner's WM_PAINT: the
// skin draws into the buffer clipped to the update region, so only the views that region
// touches draw, and only the region's box is copied to the screen. The bitmap is kept from one
// paint to the next while the client size stays the same.
class WEXEL_API CPaintBuffer {
public:
    CPaintBuffer();
    ~CPaintBuffer();
    CPaintBuffer(const CPaintBuffer&) = delete;
    CPaintBuffer& operator=(const CPaintBuffer&) = delete;

    // BeginPaint .. EndPaint of hwnd through skin (nothing drawn for a NULL skin).
    void Paint(HWND hwnd, CSWindow* skin, bool twoTone = false);
    // Frees the bitmap; the next paint makes a new one.
    void Release();

private:
    // The buffer's DC, remade when the size changed; NULL when it cannot be made.
    HDC Fit(HDC screen, int width, int height);

    ViewBuffer* m_pBuffer;
    int m_nWidth;
    int m_nHeight;
};
