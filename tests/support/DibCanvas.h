#pragma once

#include <windows.h>

#include <cstdint>

namespace kvtest {

// A top-down 32-bit DIB section selected into a memory DC, with pixel probes.
class DibCanvas {
public:
    DibCanvas(int width, int height, uint32_t fill = 0xFF000000);
    ~DibCanvas();
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    HDC hdc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Pixel as 0xAARRGGBB (the DIB's own byte order).
    uint32_t At(int x, int y) const;
    // Pixel as 0xRRGGBB, alpha dropped.
    uint32_t Rgb(int x, int y) const { return At(x, y) & 0xFFFFFF; }
    void Fill(uint32_t argb);
    uint32_t* bits() const { return bits_; }
    // Number of pixels in [x0,x1)x[y0,y1) whose colour differs from rgb (alpha ignored).
    int CountOther(int x0, int y0, int x1, int y1, uint32_t rgb) const;
    // Saves as a PNG (for looking at a failure).
    bool Save(const wchar_t* path) const;

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    uint32_t* bits_ = nullptr;
};

} // namespace kvtest
