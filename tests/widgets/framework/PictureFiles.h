#pragma once

#include <string>

#include "PngFixture.h"
#include "ViewHost.h"

namespace viewtest {

// The coordinate picture (see Coord) of w x h, written as `name` in the scratch folder `folder`.
inline std::wstring CoordinatePicture(const wchar_t* folder, const wchar_t* name, int w, int h)
{
    std::wstring path = Picture(folder, name);
    kvtest::WriteCoordinatePng(path, w, h);
    return path;
}

// A picture of w x h in one colour, written as `name` in the scratch folder `folder`.
inline std::wstring SolidPicture(const wchar_t* folder, const wchar_t* name, int w, int h,
                                 kvtest::Rgba colour)
{
    std::wstring path = Picture(folder, name);
    kvtest::WritePng(path, w, h, [colour](int, int) { return colour; });
    return path;
}

} // namespace viewtest
