#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "Container.h"
#include "DibCanvas.h"
#include "PngFixture.h"
#include "RecordingWindow.h"

namespace viewtest {

// A hidden host window with a root container, driven through the container's router the way
// the skinned window drives it.
struct ViewHost {
    kvtest::RecordingWindow host{kvtest::RecordingWindow::DefaultFilter, WS_POPUP,
                                 RECT{50, 60, 450, 360}};
    CTContainer root;

    ViewHost()
    {
        root.SetHwnd(host.hwnd());
        root.SetType(VIEW_TYPE_CONTAINER | VIEW_TYPE_ROOT);
        root.SetRect(0, 0, 400, 300);
    }
    ~ViewHost() { root.RemoveAllChildItem(); }

    LRESULT Route(UINT msg, WPARAM wParam, LPARAM lParam)
    {
        return root.HandleMsg(host.hwnd(), msg, wParam, lParam);
    }
    LRESULT Move(int x, int y) { return Route(WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
    LRESULT Down(int x, int y) { return Route(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    LRESULT Up(int x, int y) { return Route(WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
    LRESULT Leave() { return Route(WM_MOUSELEAVE, 0, 0); }
    // Screen coordinates of a client point, packed as WM_NCHITTEST carries them.
    LPARAM Screen(int x, int y)
    {
        POINT p = {x, y};
        ClientToScreen(host.hwnd(), &p);
        return MAKELPARAM(p.x, p.y);
    }
    // Dispatches what the views posted, so the recording holds it.
    kvtest::RecordingWindow& Posted()
    {
        host.Pump();
        return host;
    }
};

// The pixel a coordinate picture (red x, green y, blue 0x80) has at (x, y), as DibCanvas::Rgb
// reads it.
inline uint32_t Coord(int x, int y)
{
    return (static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y) << 8) | 0x80;
}

// COLORREF (0x00BBGGRR) as DibCanvas::Rgb reads it (0xRRGGBB).
inline uint32_t Rgb(COLORREF c)
{
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// A font whose glyphs are drawn in the text colour alone (no smoothing), so text pixels can be
// found by colour.
inline HFONT SharpFont(int height = 16)
{
    LOGFONTW lf = {};
    lf.lfHeight = -height;
    lf.lfWeight = FW_BOLD;
    lf.lfQuality = NONANTIALIASED_QUALITY;
    lstrcpynW(lf.lfFaceName, L"宋体", LF_FACESIZE);
    return CreateFontIndirectW(&lf);
}

// Bounding box of the pixels in [x0,x1) x [y0,y1) whose colour (0xRRGGBB) the test accepts;
// empty when there are none.
template <class Test>
RECT BoundingBox(const kvtest::DibCanvas& c, int x0, int y0, int x1, int y1, Test accept)
{
    RECT box = {x1, y1, x0, y0};
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (!accept(c.Rgb(x, y)))
                continue;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    }
    if (box.left >= box.right)
        return RECT{0, 0, 0, 0};
    return box;
}

// Bounding box of the pixels of exactly this colour (0xRRGGBB) in [x0,x1) x [y0,y1); empty
// when there are none.
inline RECT FindColour(const kvtest::DibCanvas& c, uint32_t rgb, int x0, int y0, int x1, int y1)
{
    return BoundingBox(c, x0, y0, x1, y1, [rgb](uint32_t pixel) { return pixel == rgb; });
}

// Bounding box of the pixels that differ from `background` (0xRRGGBB); empty when none do.
inline RECT FindOther(const kvtest::DibCanvas& c, uint32_t background)
{
    return BoundingBox(c, 0, 0, c.width(), c.height(),
                       [background](uint32_t pixel) { return pixel != background; });
}

inline std::wstring Picture(const wchar_t* folder, const wchar_t* name)
{
    return kvtest::ScratchDir(folder) + name;
}

} // namespace viewtest
