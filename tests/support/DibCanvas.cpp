/*
 * Implements DibCanvas, a 32-bit DIB section selected into a memory DC whose pixels are read and
 * written directly through bits_. GdiFlush comes before every direct access so that GDI drawing
 * still queued on the DC has reached the bits.
 */
#include "DibCanvas.h"

#include "PngFixture.h"

namespace kvtest {

DibCanvas::DibCanvas(int width, int height, uint32_t fill) : width_(width), height_(height)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so row y starts at bits_[y * width_].
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<uint32_t*>(bits);
    // old_ keeps the DC's earlier bitmap so that the destructor can select it back before deleting
    // ours.
    old_ = SelectObject(dc_, bitmap_);
    Fill(fill);
}

DibCanvas::~DibCanvas()
{
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

uint32_t DibCanvas::At(int x, int y) const
{
    GdiFlush();
    // A point outside the canvas reads as 0 instead of indexing past the bits.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return bits_[y * width_ + x];
}

void DibCanvas::Fill(uint32_t argb)
{
    GdiFlush();
    for (int i = 0; i < width_ * height_; ++i)
        bits_[i] = argb;
}

int DibCanvas::CountOther(int x0, int y0, int x1, int y1, uint32_t rgb) const
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += Rgb(x, y) != (rgb & 0xFFFFFF);
    return n;
}

bool DibCanvas::Save(const wchar_t* path) const
{
    GdiFlush();
    return WritePng(path, width_, height_, [this](int x, int y) {
        // The pixel is 0xAARRGGBB, so the shifts pick red, green and blue; alpha is always written
        // as 255.
        uint32_t p = bits_[y * width_ + x];
        return Rgba{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                    static_cast<uint8_t>(p), 255};
    });
}

} // namespace kvtest
