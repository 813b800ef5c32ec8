// TIFF through libtiff's RGBA reader (any photometric it knows, strips or tiles, the first
// directory), read from memory with errors kept quiet.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <tiffio.h>

#include "CxImageCodecs.h"

namespace cximage_codec {

namespace {

struct Source {
    const uint8_t* data;
    toff_t size;
    toff_t pos;
};

// Gives at most n bytes from pos, and 0 at the end or for a non-positive n. Example: size 100, pos
// 96, n 8 copies 4.
tmsize_t Read(thandle_t h, void* buf, tmsize_t n)
{
    auto* s = static_cast<Source*>(h);
    if (n <= 0 || s->pos >= s->size)
        return 0;
    toff_t left = s->size - s->pos;
    tmsize_t take = toff_t(n) < left ? n : tmsize_t(left);
    memcpy(buf, s->data + s->pos, size_t(take));
    s->pos += toff_t(take);
    return take;
}

tmsize_t Write(thandle_t, void*, tmsize_t)
{
    // Writing is refused; the input is opened read-only.
    return -1;
}

toff_t Seek(thandle_t h, toff_t off, int whence)
{
    auto* s = static_cast<Source*>(h);
    toff_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->pos : s->size;
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)
        return toff_t(-1);
    // Offsets are unsigned: a "negative" relative move wraps, which is what libtiff means.
    toff_t to = base + off;
    // Seeking to exactly the end is allowed, beyond it is refused. Example: SEEK_END with off 0
    // gives 100 for a 100-byte input.
    if (to > s->size)
        return toff_t(-1);
    s->pos = to;
    return to;
}

int Close(thandle_t)
{
    // The caller owns the bytes, so closing frees nothing.
    return 0;
}

toff_t Size(thandle_t h)
{
    return static_cast<Source*>(h)->size;
}

int NoMap(thandle_t, void**, toff_t*)
{
    // Reports no mapping, so libtiff reads everything through Read.
    return 0;
}

void NoUnmap(thandle_t, void*, toff_t) {}

int QuietHandler(TIFF*, void*, const char*, const char*, va_list)
{
    // Swallows each error and warning message.
    return 1;
}

} // namespace

bool DecodeTiff(const uint8_t* data, size_t size, Raster& out)
{
    if (size < 8)
        return false;
    Source src = {data, toff_t(size), 0};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return false;
    TIFFOpenOptionsSetErrorHandlerExtR(options, QuietHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, QuietHandler, nullptr);
    // libtiff refuses any single allocation larger than a whole permitted raster.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(kMaxRasterBytes));
    TIFF* tif = TIFFClientOpenExt("memory", "rm", &src, Read, Write, Seek, Close, Size, NoMap,
                                  NoUnmap, options);
    TIFFOpenOptionsFree(options);
    if (!tif)
        return false;
    uint32_t width = 0, height = 0;
    char message[1024];
    bool ok = TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) == 1 &&
              TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) == 1 && SizeAllowed(width, height) &&
              TIFFRGBAImageOK(tif, message) == 1;
    uint8_t* bits = ok ? AllocRaster(long(width), long(height)) : nullptr;
    // Top-left orientation puts the first row at the top; the final 1 stops at the first error.
    ok = bits && TIFFReadRGBAImageOriented(tif, width, height, reinterpret_cast<uint32_t*>(bits),
                                           ORIENTATION_TOPLEFT, 1) == 1;
    // Closed before the pixels are fixed; src must stay alive until here.
    TIFFClose(tif);
    if (!ok) {
        free(bits);
        return false;
    }
    // The reader hands back R, G, B, A in memory order with the colour multiplied by alpha.
    size_t n = size_t(width) * size_t(height);
    for (uint8_t* p = bits; n--; p += 4) {
        uint8_t r = p[0], g = p[1], b = p[2], a = p[3];
        // Fully transparent and opaque pixels need no undoing. Example: r 64 with a 128 gives
        // (64*255+64)/128 = 128; a colour at or above alpha clamps to 255.
        if (a != 0 && a != 255) {
            unsigned half = a / 2u;
            r = uint8_t(r >= a ? 255 : (r * 255u + half) / a);
            g = uint8_t(g >= a ? 255 : (g * 255u + half) / a);
            b = uint8_t(b >= a ? 255 : (b * 255u + half) / a);
        }
        // Rewritten in B, G, R, A order to match the other decoders.
        p[0] = b;
        p[1] = g;
        p[2] = r;
        p[3] = a;
    }
    out.bits = bits;
    out.width = long(width);
    out.height = long(height);
    return true;
}

} // namespace cximage_codec
