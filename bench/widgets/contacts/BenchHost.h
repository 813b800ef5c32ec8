#pragma once

#include <windows.h>

#include "Container.h"

namespace bench {

// A hidden host window with a root container, as the client's windows hold their views, an
// off-screen bitmap of the window's size to paint into, and the client's font.
class Host {
public:
    Host(int width, int height)
    {
        m_hwnd = CreateWindowExW(0, L"STATIC", L"bench", WS_POPUP, 0, 0, width, height, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        m_root.SetHwnd(m_hwnd);
        m_root.SetRect(0, 0, width, height);
        HDC screen = GetDC(m_hwnd);
        m_dc = CreateCompatibleDC(screen);
        m_bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(m_hwnd, screen);
        m_old = SelectObject(m_dc, m_bitmap);
        m_font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH, L"微软雅黑");
    }
    ~Host()
    {
        m_root.RemoveAllChildItem();
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
        DeleteObject(m_font);
        DestroyWindow(m_hwnd);
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    CTContainer* root() { return &m_root; }
    HDC dc() const { return m_dc; }
    HFONT font() const { return m_font; }

private:
    HWND m_hwnd = nullptr;
    CTContainer m_root;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    HFONT m_font = nullptr;
};

} // namespace bench
