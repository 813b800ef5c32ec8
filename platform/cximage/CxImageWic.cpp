// BMP, ICO and GIF through the system's imaging component (WIC). The headers are checked
// here first, so a file with lying sizes is refused before the system decoder sees it.
#include <windows.h>
#include <wincodec.h>

#include <cstdlib>
#include <cstring>

#include "CxImageCodecs.h"

namespace cximage_codec {

namespace {

uint32_t Le16(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

uint32_t Le32(const uint8_t* p)
{
    return Le16(p) | Le16(p + 2) << 16;
}

template <class T> void Release(T*& p)
{
    if (p) {
        p->Release();
        p = nullptr;
    }
}

// Keeps COM usable on this thread for the decode, undoing only what it did itself.
class ComScope {
public:
    ComScope()
    {
        HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        owned_ = SUCCEEDED(hr);
    }
    ~ComScope()
    {
        if (owned_)
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    bool owned_;
};

bool CopyFrame(IWICImagingFactory* factory, IWICBitmapSource* frame, Raster& out)
{
    UINT width = 0, height = 0;
    if (FAILED(frame->GetSize(&width, &height)) || !SizeAllowed(width, height))
        return false;
    IWICFormatConverter* converter = nullptr;
    if (FAILED(factory->CreateFormatConverter(&converter)))
        return false;
    bool ok = SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA,
                                              WICBitmapDitherTypeNone, nullptr, 0.0,
                                              WICBitmapPaletteTypeCustom));
    uint8_t* bits = ok ? AllocRaster(long(width), long(height)) : nullptr;
    ok = bits && SUCCEEDED(converter->CopyPixels(nullptr, width * 4, width * height * 4, bits));
    Release(converter);
    if (!ok) {
        free(bits);
        return false;
    }
    out.bits = bits;
    out.width = long(width);
    out.height = long(height);
    return true;
}

// Decodes with the system decoder of one container format; of several frames, the largest
// one (an icon's biggest size) or the first (a GIF's first picture).
bool DecodeWith(const GUID& container, bool largest, const uint8_t* data, size_t size, Raster& out)
{
    if (size > kMaxRasterBytes)
        return false;
    ComScope com;
    IWICImagingFactory* factory = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    UINT count = 0;
    bool ok =
        SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) &&
        SUCCEEDED(factory->CreateStream(&stream)) &&
        SUCCEEDED(stream->InitializeFromMemory(const_cast<BYTE*>(data), DWORD(size))) &&
        SUCCEEDED(factory->CreateDecoder(container, nullptr, &decoder)) &&
        SUCCEEDED(decoder->Initialize(stream, WICDecodeMetadataCacheOnDemand)) &&
        SUCCEEDED(decoder->GetFrameCount(&count)) && count > 0;
    UINT pick = 0;
    if (ok && largest) {
        unsigned long long best = 0;
        for (UINT i = 0; i < count; ++i) {
            IWICBitmapFrameDecode* f = nullptr;
            UINT w = 0, h = 0;
            if (SUCCEEDED(decoder->GetFrame(i, &f)) && SUCCEEDED(f->GetSize(&w, &h)) &&
                1ULL * w * h > best && SizeAllowed(w, h)) {
                best = 1ULL * w * h;
                pick = i;
            }
            Release(f);
        }
    }
    ok = ok && SUCCEEDED(decoder->GetFrame(pick, &frame)) && CopyFrame(factory, frame, out);
    Release(frame);
    Release(decoder);
    Release(stream);
    Release(factory);
    return ok;
}

} // namespace

bool DecodeBmp(const uint8_t* data, size_t size, Raster& out)
{
    // File header (14 bytes), then an info header of at least the old 12-byte form.
    if (size < 26 || data[0] != 'B' || data[1] != 'M')
        return false;
    uint32_t offset = Le32(data + 10), header = Le32(data + 14);
    if (header < 12 || header > size - 14 || offset > size)
        return false;
    int64_t width, height;
    uint32_t bpp, compression = 0;
    if (header == 12) {
        width = Le16(data + 18);
        height = int16_t(Le16(data + 20));
        bpp = Le16(data + 24);
    } else {
        if (header < 40)
            return false;
        width = int32_t(Le32(data + 18));
        height = int32_t(Le32(data + 22));
        bpp = Le16(data + 28);
        compression = Le32(data + 30);
    }
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return false;
    uint64_t rows = uint64_t(height < 0 ? -height : height);
    if (!SizeAllowed(uint64_t(width), rows))
        return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return false;
    // Uncompressed pixels must all be there; compressed ones are bounded by the decoder.
    if (compression == BI_RGB || compression == BI_BITFIELDS) {
        uint64_t stride = ((uint64_t(width) * bpp + 31) / 32) * 4;
        if (offset < 14 + header || stride * rows > size - offset)
            return false;
    }
    return DecodeWith(GUID_ContainerFormatBmp, false, data, size, out);
}

bool DecodeIco(const uint8_t* data, size_t size, Raster& out)
{
    if (size < 6 || Le16(data) != 0 || Le16(data + 2) != 1)
        return false;
    uint32_t count = Le16(data + 4);
    if (count == 0 || 6 + uint64_t(count) * 16 > size)
        return false;
    static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = data + 6 + size_t(i) * 16;
        uint32_t bytes = Le32(e + 8), at = Le32(e + 12);
        if (bytes < 40 || at > size || bytes > size - at)
            return false;
        const uint8_t* img = data + at;
        if (memcmp(img, kPng, sizeof kPng) == 0) {
            // A PNG frame: its header gives the real size.
            if (bytes < 24 || !SizeAllowed(uint64_t(img[16]) << 24 | uint32_t(img[17]) << 16 |
                                               uint32_t(img[18]) << 8 | img[19],
                                           uint64_t(img[20]) << 24 | uint32_t(img[21]) << 16 |
                                               uint32_t(img[22]) << 8 | img[23]))
                return false;
            continue;
        }
        // A DIB frame: colour rows of the given depth, then the 1-bit mask; the height counts
        // both.
        uint32_t header = Le32(img);
        int64_t width = int32_t(Le32(img + 4)), height = int32_t(Le32(img + 8)) / 2;
        uint32_t bpp = Le16(img + 14);
        if (header < 40 || header > bytes || width <= 0 || height <= 0 ||
            !SizeAllowed(uint64_t(width), uint64_t(height)) || bpp == 0 || bpp > 32)
            return false;
        uint64_t stride = ((uint64_t(width) * bpp + 31) / 32) * 4;
        if (stride * uint64_t(height) > bytes - header)
            return false;
    }
    return DecodeWith(GUID_ContainerFormatIco, true, data, size, out);
}

namespace {

// Skips a chain of GIF data sub-blocks from p; false when the chain runs past the end.
bool SkipBlocks(const uint8_t* data, size_t size, size_t& p)
{
    while (p < size) {
        uint8_t n = data[p++];
        if (n == 0)
            return true;
        if (n > size - p)
            return false;
        p += n;
    }
    return false;
}

} // namespace

bool DecodeGif(const uint8_t* data, size_t size, Raster& out)
{
    if (size < 13 || memcmp(data, "GIF8", 4) != 0 || (data[4] != '7' && data[4] != '9') ||
        data[5] != 'a')
        return false;
    if (!SizeAllowed(Le16(data + 6), Le16(data + 8)))
        return false;
    // Every frame's size is checked before the system decoder, which reads them all.
    size_t p = 13;
    if (data[10] & 0x80)
        p += size_t(3) << ((data[10] & 7) + 1);
    int frames = 0;
    while (p < size && data[p] != 0x3B) {
        if (data[p] == 0x21) {
            p += 2;
            if (p > size || !SkipBlocks(data, size, p))
                return false;
        } else if (data[p] == 0x2C) {
            if (size - p < 11)
                return false;
            if (!SizeAllowed(Le16(data + p + 5), Le16(data + p + 7)))
                return false;
            uint8_t flags = data[p + 9];
            p += 10;
            if (flags & 0x80)
                p += size_t(3) << ((flags & 7) + 1);
            p += 1; // code size of the compressed pixels
            if (p > size || !SkipBlocks(data, size, p))
                return false;
            ++frames;
        } else {
            return false;
        }
    }
    if (frames == 0)
        return false;
    return DecodeWith(GUID_ContainerFormatGif, false, data, size, out);
}

} // namespace cximage_codec
