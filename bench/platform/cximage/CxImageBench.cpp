// Time to load, cut, grey and draw typical skin pictures: the 72 x 54 caption-button strip
// and a 400 x 280 window background.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <png.h>

#include "CxImage.h"

namespace {

// libpng write callback: appends each block of compressed output to the string registered as the
// I/O pointer.
void Append(png_structp png, png_bytep data, png_size_t n)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), n);
}

// Output goes to memory, so there is nothing to flush.
void NoFlush(png_structp) {}

// A skin-like picture: soft gradients with a band of partial alpha, compressed as a real
// skin file would be.
std::string MakePng(int width, int height)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on a write error; the partial output is dropped and an empty string
    // is returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::string();
    }
    png_set_write_fn(png, &out, Append, NoFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            png_byte* p = &row[size_t(x) * 4];
            // Red runs from 200 up to 254 across a row: at width 72 and x = 71, 55 * 71 / 72 = 54.
            p[0] = png_byte(200 + 55 * x / width);
            p[1] = png_byte(210 + 45 * y / height);
            p[2] = png_byte(230);
            // Three of every 18 diagonals, where (x + y) % 18 is 0, 1 or 2, get alpha 96, and the
            // rest stay opaque.
            p[3] = png_byte((x + y) % 18 < 3 ? 96 : 255);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Writes the picture to the temp folder under a name built from its size, such as
// cximage-bench-72x54.png. CREATE_ALWAYS replaces a file left by an earlier run.
std::wstring Fixture(int width, int height)
{
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    std::wstring path = std::wstring(dir) + L"cximage-bench-" + std::to_wstring(width) + L"x" +
                        std::to_wstring(height) + L".png";
    std::string bytes = MakePng(width, height);
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(f, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(f);
    return path;
}

// A window-sized 32-bit DIB section in a memory DC, as a window paints into.
class Surface {
public:
    Surface(int width, int height)
    {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = width;
        // A negative height makes the DIB top-down, with row 0 at the top.
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The bitmap that was selected before is kept so the destructor can select it back before
        // deleting ours.
        old_ = SelectObject(dc_, bitmap_);
    }
    ~Surface()
    {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    HDC dc() const { return dc_; }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

void BM_LoadPng(benchmark::State& state)
{
    std::wstring path = Fixture(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        CxImage image;
        benchmark::DoNotOptimize(image.Load(path.c_str(), CXIMAGE_FORMAT_PNG));
    }
}
BENCHMARK(BM_LoadPng)->Args({72, 54})->Args({400, 280});

// Same files as BM_LoadPng, but the format is left for CxImage to work out, so the cost of
// detection shows in the difference.
void BM_LoadDetected(benchmark::State& state)
{
    std::wstring path = Fixture(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        CxImage image;
        benchmark::DoNotOptimize(image.Load(path.c_str()));
    }
}
BENCHMARK(BM_LoadDetected)->Args({72, 54})->Args({400, 280});

// The caption bar's cut: 12 cells of 18 x 18.
void BM_CutCaptionCells(benchmark::State& state)
{
    CxImage strip;
    strip.Load(Fixture(72, 54).c_str(), CXIMAGE_FORMAT_PNG);
    for (auto _ : state) {
        // A fresh array each iteration, so allocating and freeing the twelve cells is timed with
        // the cuts.
        CxImage* cells = new CxImage[12];
        for (int i = 0; i < 12; ++i)
            strip.Crop(18 * (i % 4), 18 * (i / 4), 18 * (i % 4) + 18, 18 * (i / 4) + 18, &cells[i]);
        delete[] cells;
    }
}
BENCHMARK(BM_CutCaptionCells);

void BM_GreyCopy(benchmark::State& state)
{
    CxImage image;
    image.Load(Fixture(int(state.range(0)), int(state.range(1))).c_str(), CXIMAGE_FORMAT_PNG);
    for (auto _ : state) {
        CxImage grey;
        benchmark::DoNotOptimize(image.GrayScale(&grey));
    }
}
BENCHMARK(BM_GreyCopy)->Args({72, 54})->Args({400, 280});

// Drawing at natural size (range 2 = 0), stretched to twice the size (1) or stretched
// smoothly (2) into a 800 x 560 window surface.
void BM_Draw(benchmark::State& state)
{
    CxImage image;
    image.Load(Fixture(int(state.range(0)), int(state.range(1))).c_str(), CXIMAGE_FORMAT_PNG);
    Surface surface(800, 560);
    // Doubling 400 x 280 gives 800 x 560, which fills the surface exactly; 72 x 54 becomes 144 x
    // 108.
    long w = image.GetWidth(), h = image.GetHeight();
    int mode = int(state.range(2));
    for (auto _ : state) {
        if (mode == 0)
            image.Draw(surface.dc(), 10, 10);
        else
            image.Draw(surface.dc(), 0, 0, 2 * w, 2 * h, mode == 2);
        // Forces GDI's batched calls to finish, so the drawing is timed inside the loop.
        GdiFlush();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Draw)
    ->Args({72, 54, 0})
    ->Args({72, 54, 1})
    ->Args({72, 54, 2})
    ->Args({400, 280, 0})
    ->Args({400, 280, 1})
    ->Args({400, 280, 2});

// One caption cell drawn centred in its button, as every caption repaint does four times.
void BM_DrawCaptionCell(benchmark::State& state)
{
    CxImage strip, cell;
    strip.Load(Fixture(72, 54).c_str(), CXIMAGE_FORMAT_PNG);
    // The last cell of the first row: x from 54 to 72, y from 0 to 18.
    strip.Crop(54, 0, 72, 18, &cell);
    Surface surface(400, 30);
    for (auto _ : state) {
        // At (373, 4) the 18 x 18 cell ends at (391, 22), inside the 400 x 30 surface.
        cell.Draw(surface.dc(), 373, 4);
        GdiFlush();
    }
}
BENCHMARK(BM_DrawCaptionCell);

} // namespace
