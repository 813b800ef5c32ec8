/*
 * Builds RGBA PNG pictures with libpng, either in memory or on disk, and provides the file and
 * folder helpers the tests share. EncodePng asks the pixel callback for every pixel, row by row,
 * and libpng appends the encoded bytes to a string. WritePng hands that string to WriteFileBytes,
 * and an empty encoding counts as failure.
 */
#include "PngFixture.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include <png.h>

namespace kvtest {

namespace {
// libpng's write callback. The io pointer is the string given to png_set_write_fn, so each encoded
// chunk is appended to it in order.
void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}
// Nothing is buffered outside the string, so a flush has nothing to do.
void NoFlush(png_structp) {}
} // namespace

std::string EncodePng(int width, int height, const std::function<Rgba(int, int)>& pixel)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // One buffer of width*4 bytes (R, G, B, A) is reused for every row; for example, width 3 gives
    // 12 bytes.
    std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
    // libpng longjmps here on any error after this point. The structs are freed, and the empty
    // string tells callers that encoding failed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::string();
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgba p = pixel(x, y);
            row[x * 4 + 0] = p.r;
            row[x * 4 + 1] = p.g;
            row[x * 4 + 2] = p.b;
            row[x * 4 + 3] = p.a;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool WritePng(const std::wstring& path, int width, int height,
              const std::function<Rgba(int, int)>& pixel)
{
    std::string bytes = EncodePng(width, height, pixel);
    return !bytes.empty() && WriteFileBytes(path, bytes);
}

bool WriteCoordinatePng(const std::wstring& path, int width, int height, uint8_t blue,
                        uint8_t alpha)
{
    return WritePng(path, width, height, [&](int x, int y) {
        // Coordinates go through uint8_t, so they wrap past 255: x = 300 gives red 44.
        return Rgba{static_cast<uint8_t>(x), static_cast<uint8_t>(y), blue, alpha};
    });
}

std::wstring ProgramDir()
{
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path, n);
    // With no separator in the path, npos + 1 is 0 and the result is empty.
    return dir.substr(0, dir.find_last_of(L"\\/") + 1);
}

std::wstring ScratchDir(const wchar_t* name)
{
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    std::wstring dir = std::wstring(tmp) + L"kvtest-" + std::to_wstring(GetCurrentProcessId()) +
                       L"-" + name + L"\\";
    // Failure when the folder already exists is ignored, so repeated calls with one name return
    // the same folder.
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(f);
    return ok && written == bytes.size();
}

std::string ReadFileBytes(const std::wstring& path)
{
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return std::string();
    std::string out;
    char buf[65536];
    DWORD got = 0;
    while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got)
        out.append(buf, got);
    CloseHandle(f);
    return out;
}

} // namespace kvtest
