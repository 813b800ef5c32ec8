/*
 * Holds one picture as straight BGRA pixels and draws it with per-pixel alpha through GDI. Every
 * loader ends in Decode: Load reads a file into memory, LoadResource locks a module resource, and
 * Decode picks a decoder from kFormats by format code or by leading bytes. Adopt then takes
 * ownership of the decoder's malloc'd raster, and SizeAllowed and AllocRaster bound every raster
 * the kit makes. A premultiplied copy of the pixels is cached in m_pre on the first Draw, so
 * anything that replaces or edits m_bits must drop it first. Draw copies, scales or resamples only
 * the visible part into a per-thread DIB section and passes it to AlphaBlend.
 */
#include "CxImage.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "CxImageCodecs.h"

using cximage_codec::Raster;

namespace cximage_codec {

// The sides are checked against kMaxSide before the product is formed, so the product is at most
// 16384 * 16384 and cannot overflow 64 bits. Zero on either side is refused.
bool SizeAllowed(uint64_t width, uint64_t height)
{
    return width > 0 && height > 0 && width <= uint64_t(CxImage::kMaxSide) &&
           height <= uint64_t(CxImage::kMaxSide) && width * height <= uint64_t(CxImage::kMaxPixels);
}

// Negative sides are refused before the unsigned casts, which would otherwise turn them into huge
// values. The largest block is kMaxPixels * 4, which is 128 MiB.
uint8_t* AllocRaster(long width, long height)
{
    if (width < 0 || height < 0 || !SizeAllowed(uint64_t(width), uint64_t(height)))
        return nullptr;
    return static_cast<uint8_t*>(malloc(size_t(width) * size_t(height) * 4));
}

} // namespace cximage_codec

namespace {

using Decoder = bool (*)(const uint8_t*, size_t, Raster&);

// One row of the detection table holds the format code Decode reports, the decoder it calls, and
// up to two signatures. Each signature carries its length because several contain zero bytes and
// cannot be measured as C strings.
struct Format {
    DWORD type;
    Decoder decode;
    // Leading bytes that mark the format; a format may have two.
    const char* magic[2];
    size_t length[2];
};

// Detection order: BMP, JPEG, ICO, GIF and PNG first, then the rarer TIFF, JPEG 2000 and
// MNG/JNG.
const Format kFormats[] = {
    {CXIMAGE_FORMAT_BMP, cximage_codec::DecodeBmp, {"BM", nullptr}, {2, 0}},
    {CXIMAGE_FORMAT_JPG, cximage_codec::DecodeJpeg, {"\xFF\xD8\xFF", nullptr}, {3, 0}},
    {CXIMAGE_FORMAT_ICO, cximage_codec::DecodeIco, {"\0\0\1\0", nullptr}, {4, 0}},
    {CXIMAGE_FORMAT_GIF, cximage_codec::DecodeGif, {"GIF87a", "GIF89a"}, {6, 6}},
    {CXIMAGE_FORMAT_PNG, cximage_codec::DecodePng, {"\x89PNG\r\n\x1A\n", nullptr}, {8, 0}},
    {CXIMAGE_FORMAT_TIF, cximage_codec::DecodeTiff, {"II*\0", "MM\0*"}, {4, 4}},
    {CXIMAGE_FORMAT_JP2,
     cximage_codec::DecodeJpeg2000,
     {"\0\0\0\x0CjP  \r\n\x87\n", "\xFF\x4F\xFF\x51"},
     {12, 4}},
    {CXIMAGE_FORMAT_MNG,
     cximage_codec::DecodeMng,
     {"\x8AMNG\r\n\x1A\n", "\x8BJNG\r\n\x1A\n"},
     {8, 8}},
};

// A null magic entry is skipped, and the size check keeps memcmp from reading past short data, so
// a 3-byte buffer never matches the 8-byte PNG signature.
bool HasMagic(const Format& f, const uint8_t* data, size_t size)
{
    for (int i = 0; i < 2; ++i)
        if (f.magic[i] && size >= f.length[i] && memcmp(data, f.magic[i], f.length[i]) == 0)
            return true;
    return false;
}

// Reads a whole file, refusing one larger than the kit's cap.
bool ReadWholeFile(const wchar_t* path, std::vector<uint8_t>& out)
{
    // Shared read, write and delete access lets a file that is open elsewhere still be read.
    HANDLE file =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size = {};
    // An empty file is refused as well as one over kMaxFileSize. The resize below therefore never
    // exceeds 256 MiB, and the DWORD cast of the remaining count cannot truncate.
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart > 0 &&
              size.QuadPart <= LONGLONG(CxImage::kMaxFileSize);
    if (ok) {
        out.resize(size_t(size.QuadPart));
        size_t done = 0;
        while (ok && done < out.size()) {
            DWORD got = 0;
            // A read that returns no bytes counts as failure; without this check, a file shortened
            // during reading would make the loop spin forever.
            ok = ReadFile(file, out.data() + done, DWORD(out.size() - done), &got, nullptr) &&
                 got > 0;
            done += got;
        }
    }
    CloseHandle(file);
    return ok;
}

// A 32-bit top-down DIB section in a memory DC that drawing copies the visible pixels into
// before blending them. One per thread, grown as needed, so drawing makes no GDI object.
struct Scratch {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    uint32_t* bits = nullptr;
    long width = 0;
    long height = 0;
};

// Because it is thread_local, each drawing thread gets its own DC and bitmap, and concurrent draws
// never write the same pixels.
thread_local Scratch t_scratch;

// Returns the cached scratch when it already covers width by height. Otherwise each side grows to
// the larger of the request and the old size, so a 300x50 draw after a 100x200 one yields 300x200.
Scratch* ScratchFor(long width, long height)
{
    Scratch& s = t_scratch;
    if (s.dc && width <= s.width && height <= s.height)
        return &s;
    long w = width > s.width ? width : s.width;
    long h = height > s.height ? height : s.height;
    if (!s.dc) {
        s.dc = CreateCompatibleDC(nullptr);
        if (!s.dc)
            return nullptr;
    }
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // A negative height makes the DIB top-down, which matches the picture's top-row-first layout
    // so rows copy straight across.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(s.dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // On failure the previous bitmap stays selected and the recorded size is unchanged, so the
    // scratch stays usable at its old size.
    if (!bitmap)
        return nullptr;
    // The DC's original bitmap is kept only the first time. Later growth deletes the previous DIB
    // section only after the new one has replaced it in the DC.
    HGDIOBJ previous = SelectObject(s.dc, bitmap);
    if (s.bitmap)
        DeleteObject(s.bitmap);
    else
        s.old = previous;
    s.bitmap = bitmap;
    s.bits = static_cast<uint32_t*>(bits);
    s.width = w;
    s.height = h;
    return &s;
}

// Filter taps of one axis of a smooth resize: for each visible destination index, the first
// source index and the weights (fixed point, summing to 1 << 14) of the sources from it on.
struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<int> weights; // count[i] entries per index, padded to `span`
    int span = 0;
};

constexpr int kWeightOne = 1 << 14;

// A tent filter: bilinear when enlarging, widened to the scale when reducing, so every
// source pixel contributes.
void MakeTaps(long source, long dest, long from, long to, Taps& taps)
{
    // Reducing 200 source pixels to 100 gives scale 2, support 2 and span 7. Enlarging 100 to 200
    // gives scale 0.5, support 1 and span 5.
    double scale = double(source) / double(dest);
    double support = scale > 1.0 ? scale : 1.0;
    taps.span = int(2 * support) + 3;
    long n = to - from;
    taps.first.assign(size_t(n), 0);
    taps.count.assign(size_t(n), 0);
    taps.weights.assign(size_t(n) * size_t(taps.span), 0);
    std::vector<double> w(size_t(taps.span));
    for (long i = 0; i < n; ++i) {
        // Maps the centre of destination pixel from+i into source coordinates, with pixel centres
        // at half-integers; at scale 2, index 0 maps to 0.5.
        double centre = (double(from + i) + 0.5) * scale - 0.5;
        // Only sources strictly inside the support get weight. For centre 0.5 and support 2, lo is
        // -1 and hi is 2, and lo is then clamped to 0.
        long lo = long(std::floor(centre - support)) + 1;
        long hi = long(std::ceil(centre + support)) - 1;
        lo = lo < 0 ? 0 : lo;
        hi = hi > source - 1 ? source - 1 : hi;
        // When clamping empties the range because the centre lies beyond an edge, the nearest edge
        // pixel is used alone.
        if (hi < lo)
            hi = lo = centre < 0 ? 0 : source - 1;
        // Caps the count at span so writes stay inside this index's slice of weights.
        if (hi - lo + 1 > taps.span)
            hi = lo + taps.span - 1;
        double total = 0;
        int k = 0;
        for (long j = lo; j <= hi; ++j, ++k) {
            double d = (double(j) - centre) / support;
            double v = 1.0 - (d < 0 ? -d : d);
            w[size_t(k)] = v > 0 ? v : 0;
            total += w[size_t(k)];
        }
        int* out = &taps.weights[size_t(i) * size_t(taps.span)];
        if (total <= 0) {
            // Only reachable at the picture's edge: take the nearest pixel.
            out[0] = kWeightOne;
            taps.first[size_t(i)] = int(lo);
            taps.count[size_t(i)] = 1;
            continue;
        }
        int sum = 0, biggest = 0;
        for (int t = 0; t < k; ++t) {
            out[t] = int(w[size_t(t)] / total * kWeightOne + 0.5);
            sum += out[t];
            if (out[t] > out[biggest])
                biggest = t;
        }
        // Each weight is rounded separately, so the sum can miss 1 << 14 by a few units. The
        // remainder goes to the largest tap so that a flat colour stays exactly flat.
        out[biggest] += kWeightOne - sum;
        taps.first[size_t(i)] = int(lo);
        taps.count[size_t(i)] = k;
    }
}

} // namespace

CxImage::CxImage() : m_bits(nullptr), m_pre(nullptr), m_width(0), m_height(0), m_type(0) {}

// Delegating to the default constructor first means Copy starts from null pointers, and a failed
// copy leaves an empty picture.
CxImage::CxImage(const CxImage& other) : CxImage()
{
    Copy(other);
}

CxImage& CxImage::operator=(const CxImage& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

CxImage::~CxImage()
{
    Destroy();
}

// The premultiplied copy must follow m_bits, so any change to the pixels has to call this for the
// next Draw to rebuild it.
void CxImage::DropCache()
{
    free(m_pre);
    m_pre = nullptr;
}

void CxImage::Destroy()
{
    DropCache();
    free(m_bits);
    m_bits = nullptr;
    m_width = m_height = 0;
    m_type = CXIMAGE_FORMAT_UNKNOWN;
}

// Takes ownership of a malloc'd raster. Destroy runs first, so the previous pixels and cache are
// freed; bits must therefore not be this object's own m_bits.
void CxImage::Adopt(BYTE* bits, long width, long height, DWORD type)
{
    Destroy();
    m_bits = bits;
    m_width = width;
    m_height = height;
    m_type = type;
}

bool CxImage::Decode(const BYTE* data, DWORD size, DWORD format)
{
    Destroy();
    // The size cap is applied here too, because callers can pass memory that never went through
    // ReadWholeFile.
    if (!data || size == 0 || size > kMaxFileSize)
        return false;
    for (const Format& f : kFormats) {
        // With UNKNOWN, the first row whose signature matches is chosen. With an explicit format,
        // the signature is not checked and the row with that code is used, and a code missing from
        // the table ends in false.
        if (format == CXIMAGE_FORMAT_UNKNOWN ? !HasMagic(f, data, size) : f.type != format)
            continue;
        Raster r;
        // Only one decoder is tried: if the chosen one fails, no later row is attempted and the
        // object stays empty.
        if (!f.decode(data, size, r))
            return false;
        Adopt(r.bits, r.width, r.height, f.type);
        return true;
    }
    return false;
}

bool CxImage::Load(const wchar_t* path, DWORD format)
{
    Destroy();
    std::vector<uint8_t> bytes;
    if (!path || !*path || !ReadWholeFile(path, bytes))
        return false;
    return Decode(bytes.data(), DWORD(bytes.size()), format);
}

bool CxImage::LoadResource(HRSRC resource, DWORD format, HMODULE module)
{
    Destroy();
    if (!resource)
        return false;
    // The resource is decoded in place from the module's mapped data, and only the decoder's new
    // raster is kept.
    DWORD size = SizeofResource(module, resource);
    HGLOBAL global = ::LoadResource(module, resource);
    const void* data = global ? LockResource(global) : nullptr;
    if (!data)
        return false;
    return Decode(static_cast<const BYTE*>(data), size, format);
}

bool CxImage::LoadResource(HMODULE module, LPCWSTR name, LPCWSTR type, DWORD format)
{
    Destroy();
    if (!name || !type)
        return false;
    // A name or type that FindResourceW cannot find gives a null handle, which the other overload
    // turns into false.
    return LoadResource(FindResourceW(module, name, type), format, module);
}

bool CxImage::CreateFromBGRA(long width, long height, const BYTE* pixels)
{
    Destroy();
    BYTE* bits = cximage_codec::AllocRaster(width, height);
    if (!bits)
        return false;
    // The caller's pixels must hold width * height * 4 bytes; NULL gives zeros, which is fully
    // transparent black.
    size_t bytes = size_t(width) * size_t(height) * 4;
    if (pixels)
        memcpy(bits, pixels, bytes);
    else
        memset(bits, 0, bytes);
    Adopt(bits, width, height, CXIMAGE_FORMAT_UNKNOWN);
    return true;
}

RGBQUAD CxImage::GetPixelColor(long x, long y) const
{
    RGBQUAD q = {};
    if (m_bits && x >= 0 && y >= 0 && x < m_width && y < m_height)
        memcpy(&q, m_bits + (size_t(y) * size_t(m_width) + size_t(x)) * 4, 4);
    return q;
}

bool CxImage::Copy(const CxImage& source)
{
    // Copying onto itself changes nothing and only reports whether there is a picture.
    if (&source == this)
        return IsValid();
    if (!source.m_bits) {
        Destroy();
        return false;
    }
    // Whichever way this fails, the object is emptied rather than keeping its old pixels.
    BYTE* bits = cximage_codec::AllocRaster(source.m_width, source.m_height);
    if (!bits) {
        Destroy();
        return false;
    }
    memcpy(bits, source.m_bits, size_t(source.m_width) * size_t(source.m_height) * 4);
    Adopt(bits, source.m_width, source.m_height, source.m_type);
    return true;
}

bool CxImage::Crop(long left, long top, long right, long bottom, CxImage* dest) const
{
    // With no dest the result replaces this picture, which is why the const method casts away its
    // constness.
    CxImage* target = dest ? dest : const_cast<CxImage*>(this);
    if (!m_bits) {
        target->Destroy();
        return false;
    }
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    if (right > m_width)
        right = m_width;
    if (bottom > m_height)
        bottom = m_height;
    // For example, cropping (-5, 0, 20, 8) from a 10x10 picture clips to (0, 0, 10, 8) and gives a
    // 10x8 picture.
    if (left >= right || top >= bottom) {
        target->Destroy();
        return false;
    }
    long w = right - left, h = bottom - top;
    BYTE* bits = cximage_codec::AllocRaster(w, h);
    if (!bits) {
        target->Destroy();
        return false;
    }
    // The rows are copied before Adopt runs, which matters when target is this object, because
    // Adopt frees the source pixels.
    for (long y = 0; y < h; ++y)
        memcpy(bits + size_t(y) * size_t(w) * 4,
               m_bits + ((size_t(top + y) * size_t(m_width)) + size_t(left)) * 4, size_t(w) * 4);
    DWORD type = m_type;
    target->Adopt(bits, w, h, type);
    return true;
}

bool CxImage::Crop(const RECT& rect, CxImage* dest) const
{
    return Crop(rect.left, rect.top, rect.right, rect.bottom, dest);
}

bool CxImage::GrayScale()
{
    if (!m_bits)
        return false;
    DropCache();
    size_t n = size_t(m_width) * size_t(m_height);
    // The weights 77 + 150 + 29 sum to 256, so the shift by 8 brings the sum back to one byte and
    // the added 128 rounds it. Pure white gives (255 * 256 + 128) >> 8 = 255, and alpha in p[3] is
    // untouched.
    for (BYTE* p = m_bits; n--; p += 4) {
        // Luma with the weights of television (0.299, 0.587, 0.114) in eighths of a unit.
        BYTE y = BYTE((p[2] * 77 + p[1] * 150 + p[0] * 29 + 128) >> 8);
        p[0] = p[1] = p[2] = y;
    }
    return true;
}

bool CxImage::GrayScale(CxImage* dest) const
{
    if (!dest)
        return false;
    // When dest is another object the picture is copied there and then greyed; when dest is this
    // object it is greyed in place.
    if (dest != this && !dest->Copy(*this))
        return false;
    return dest->GrayScale();
}

// Returns the cached copy or builds it. It returns null when the picture is empty or memory runs
// out, and in that case the next call tries again.
const BYTE* CxImage::Premultiplied() const
{
    if (m_pre || !m_bits)
        return m_pre;
    size_t n = size_t(m_width) * size_t(m_height);
    m_pre = static_cast<BYTE*>(malloc(n * 4));
    if (!m_pre)
        return nullptr;
    const BYTE* s = m_bits;
    BYTE* d = m_pre;
    // AlphaBlend with AC_SRC_ALPHA expects premultiplied colour. For example, a channel of 200
    // under alpha 128 becomes (200 * 128 + 127) / 255 = 100, and opaque pixels are copied
    // unchanged.
    for (; n--; s += 4, d += 4) {
        unsigned a = s[3];
        if (a == 255) {
            memcpy(d, s, 4);
        } else {
            d[0] = BYTE((s[0] * a + 127) / 255);
            d[1] = BYTE((s[1] * a + 127) / 255);
            d[2] = BYTE((s[2] * a + 127) / 255);
            d[3] = BYTE(a);
        }
    }
    return m_pre;
}

bool CxImage::Draw(HDC hdc, const RECT& rect, bool smooth) const
{
    return Draw(hdc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, smooth);
}

bool CxImage::Draw(HDC hdc, long x, long y, long cx, long cy, bool smooth) const
{
    if (!m_bits || !hdc)
        return false;
    if (cx == -1)
        cx = m_width;
    if (cy == -1)
        cy = m_height;
    if (cx <= 0 || cy <= 0)
        return false;
    // Work in 64 bits: a destination far off the surface must not wrap around.
    long long l = x, t = y, r = l + cx, b = t + cy;
    RECT clip;
    // The clip box is in the DC's logical coordinates. An empty clip region draws nothing but
    // counts as success.
    int kind = GetClipBox(hdc, &clip);
    if (kind == ERROR)
        return false;
    if (kind == NULLREGION)
        return true;
    // Only the visible part is worked out and blended.
    l = l > clip.left ? l : clip.left;
    t = t > clip.top ? t : clip.top;
    r = r < clip.right ? r : clip.right;
    b = b < clip.bottom ? b : clip.bottom;
    if (l >= r || t >= b)
        return true;
    long vw = long(r - l), vh = long(b - t);
    // Holding the visible area to the kit's caps bounds the scratch bitmap and the tap and row
    // buffers below.
    if (!cximage_codec::SizeAllowed(uint64_t(vw), uint64_t(vh)))
        return false;
    const BYTE* pre = Premultiplied();
    Scratch* s = pre ? ScratchFor(vw, vh) : nullptr;
    if (!s)
        return false;
    // GDI may batch calls that touch the DIB section, so it is flushed before its bits are written
    // directly.
    GdiFlush();
    // Visible part in destination coordinates relative to the picture's placement.
    long ox = long(l - x), oy = long(t - y);
    const uint32_t* src = reinterpret_cast<const uint32_t*>(pre);
    // At the same size, rows are copied straight across, offset by the clipped origin. Scratch
    // rows are s->width apart, which can exceed vw.
    if (cx == m_width && cy == m_height) {
        for (long row = 0; row < vh; ++row)
            memcpy(s->bits + size_t(row) * size_t(s->width),
                   src + size_t(oy + row) * size_t(m_width) + size_t(ox), size_t(vw) * 4);
    } else if (!smooth) {
        // Nearest pixel: the source pixel under the centre of each destination pixel.
        std::vector<long> xs(static_cast<size_t>(vw));
        for (long i = 0; i < vw; ++i)
            xs[size_t(i)] = long(((2LL * (ox + i) + 1) * m_width) / (2LL * cx));
        for (long row = 0; row < vh; ++row) {
            long sy = long(((2LL * (oy + row) + 1) * m_height) / (2LL * cy));
            const uint32_t* line = src + size_t(sy) * size_t(m_width);
            uint32_t* out = s->bits + size_t(row) * size_t(s->width);
            for (long i = 0; i < vw; ++i)
                out[i] = line[xs[size_t(i)]];
        }
    } else {
        Taps tx, ty;
        MakeTaps(m_width, cx, ox, ox + vw, tx);
        MakeTaps(m_height, cy, oy, oy + vh, ty);
        // r0 and r1 bound the source rows that any visible destination row reads, so only those
        // rows get a horizontal pass.
        int r0 = ty.first[0], r1 = r0;
        for (long row = 0; row < vh; ++row) {
            int last = ty.first[size_t(row)] + ty.count[size_t(row)];
            r0 = ty.first[size_t(row)] < r0 ? ty.first[size_t(row)] : r0;
            r1 = last > r1 ? last : r1;
        }
        // Horizontal pass over the source rows needed, kept with 6 extra bits.
        std::vector<uint16_t> mid(size_t(r1 - r0) * size_t(vw) * 4);
        for (int sr = r0; sr < r1; ++sr) {
            const BYTE* line = pre + size_t(sr) * size_t(m_width) * 4;
            uint16_t* out = &mid[size_t(sr - r0) * size_t(vw) * 4];
            for (long i = 0; i < vw; ++i) {
                const int* w = &tx.weights[size_t(i) * size_t(tx.span)];
                const BYTE* p = line + size_t(tx.first[size_t(i)]) * 4;
                uint32_t acc[4] = {0, 0, 0, 0};
                for (int k = 0; k < tx.count[size_t(i)]; ++k, p += 4)
                    for (int c = 0; c < 4; ++c)
                        acc[c] += uint32_t(p[c]) * uint32_t(w[k]);
                for (int c = 0; c < 4; ++c)
                    out[size_t(i) * 4 + size_t(c)] = uint16_t((acc[c] + (1u << 7)) >> 8);
            }
        }
        for (long row = 0; row < vh; ++row) {
            const int* w = &ty.weights[size_t(row) * size_t(ty.span)];
            int first = ty.first[size_t(row)] - r0;
            BYTE* out = reinterpret_cast<BYTE*>(s->bits + size_t(row) * size_t(s->width));
            for (long i = 0; i < vw; ++i) {
                uint32_t acc[4] = {0, 0, 0, 0};
                for (int k = 0; k < ty.count[size_t(row)]; ++k) {
                    const uint16_t* p = &mid[(size_t(first + k) * size_t(vw) + size_t(i)) * 4];
                    for (int c = 0; c < 4; ++c)
                        acc[c] += uint32_t(p[c]) * uint32_t(w[k]);
                }
                for (int c = 0; c < 4; ++c) {
                    // The vertical sum is at most 16320 * 16384, under 2^28, so it fits in 32
                    // bits. The shift by 20 removes the 6 extra bits and the 14 weight bits,
                    // rounding half up.
                    uint32_t v = (acc[c] + (1u << 19)) >> 20;
                    out[size_t(i) * 4 + size_t(c)] = BYTE(v > 255 ? 255 : v);
                }
            }
        }
    }
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // Blending starts at the scratch's origin, so only the visible vw by vh block is drawn, at the
    // clipped position.
    return AlphaBlend(hdc, int(l), int(t), vw, vh, s->dc, 0, 0, vw, vh, blend) != FALSE;
}
