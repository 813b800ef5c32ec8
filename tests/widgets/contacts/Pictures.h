#pragma once

#include <windows.h>

#include <string>

#include "PngFixture.h"
#include "ViewHost.h"

namespace contactstest {

// A picture of one colour, written into the test's scratch folder.
inline std::wstring Solid(const wchar_t* folder, const wchar_t* name, int w, int h,
                          kvtest::Rgba colour)
{
    const std::wstring path = viewtest::Picture(folder, name);
    kvtest::WritePng(path, w, h, [colour](int, int) { return colour; });
    return path;
}

// The coordinate picture (see viewtest::Coord), written into the test's scratch folder.
inline std::wstring Coords(const wchar_t* folder, const wchar_t* name, int w, int h)
{
    const std::wstring path = viewtest::Picture(folder, name);
    kvtest::WriteCoordinatePng(path, w, h);
    return path;
}

// Puts the real cursor on a client point of a window.
inline void CursorAt(HWND window, POINT p)
{
    ClientToScreen(window, &p);
    SetCursorPos(p.x, p.y);
}

// Draws a view onto a canvas with a sharp font and a transparent background mode.
template <class View> void DrawSharp(View* view, HDC hdc)
{
    HFONT font = viewtest::SharpFont(12);
    HGDIOBJ old = SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    view->Draw(hdc);
    SelectObject(hdc, old);
    DeleteObject(font);
}

} // namespace contactstest
