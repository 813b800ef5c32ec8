// JPEG 2000 through OpenJPEG, as a boxed file or a bare code stream, read from memory. Grey,
// grey with alpha, RGB and RGBA (and sYCC) pictures of any precision become 8-bit BGRA.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <openjpeg.h>

#include "CxImageCodecs.h"

namespace cximage_codec {

namespace {

// Read position over the caller's buffer; OpenJPEG reaches it through the user pointer that
// DecodeJpeg2000 sets for the three callbacks below.
struct Source {
    const uint8_t* data;
    OPJ_UINT64 size;
    OPJ_UINT64 pos;
};

OPJ_SIZE_T Read(void* buffer, OPJ_SIZE_T n, void* user)
{
    auto* s = static_cast<Source*>(user);
    // At the end of data this returns (OPJ_SIZE_T)-1, which OpenJPEG reads as end of stream.
    // Otherwise it returns at most the bytes left.
    if (s->pos >= s->size)
        return OPJ_SIZE_T(-1);
    OPJ_UINT64 left = s->size - s->pos;
    OPJ_SIZE_T take = n < left ? n : OPJ_SIZE_T(left);
    memcpy(buffer, s->data + s->pos, take);
    s->pos += take;
    return take;
}

OPJ_OFF_T Skip(OPJ_OFF_T n, void* user)
{
    auto* s = static_cast<Source*>(user);
    // A move before the start or past the end is refused with -1, and the position is kept.
    if (n < 0 ? OPJ_UINT64(-n) > s->pos : OPJ_UINT64(n) > s->size - s->pos)
        return -1;
    s->pos = OPJ_UINT64(OPJ_OFF_T(s->pos) + n);
    return n;
}

OPJ_BOOL Seek(OPJ_OFF_T to, void* user)
{
    auto* s = static_cast<Source*>(user);
    // Seeking to exactly size is allowed and leaves the next Read at end of stream.
    if (to < 0 || OPJ_UINT64(to) > s->size)
        return OPJ_FALSE;
    s->pos = OPJ_UINT64(to);
    return OPJ_TRUE;
}

// Installed for errors, warnings and information so that the library prints nothing.
void Quiet(const char*, void*) {}

// A component sample scaled to 8 bits.
int Sample(const opj_image_comp_t& c, long x, long y)
{
    // Maps picture coordinates onto a subsampled component by its dx and dy factors, then clamps
    // to the component's last column and row.
    long cx = long(x / long(c.dx ? c.dx : 1)), cy = long(y / long(c.dy ? c.dy : 1));
    if (cx >= long(c.w))
        cx = long(c.w) - 1;
    if (cy >= long(c.h))
        cy = long(c.h) - 1;
    long long v = c.data[size_t(cy) * c.w + size_t(cx)];
    // A signed sample is shifted up by half its range, so for 12-bit signed data -2048 becomes 0.
    if (c.sgnd)
        v += 1LL << (c.prec - 1);
    // Higher precisions keep their top 8 bits, and lower ones are stretched to 0..255, so a 4-bit
    // 15 becomes 15 * 255 / 15 = 255.
    if (c.prec > 8)
        v >>= (c.prec - 8);
    else if (c.prec < 8)
        v = v * 255 / ((1LL << c.prec) - 1);
    return v < 0 ? 0 : v > 255 ? 255 : int(v);
}

bool Convert(const opj_image_t* image, Raster& out)
{
    if (image->numcomps < 1 || image->x1 <= image->x0 || image->y1 <= image->y0)
        return false;
    long width = long(image->x1 - image->x0), height = long(image->y1 - image->y0);
    if (!SizeAllowed(uint64_t(width), uint64_t(height)))
        return false;
    OPJ_UINT32 n = image->numcomps > 4 ? 4 : image->numcomps;
    for (OPJ_UINT32 i = 0; i < n; ++i) {
        const opj_image_comp_t& c = image->comps[i];
        // Precision is limited to 1..31 so that the shifts in Sample stay in range.
        if (!c.data || c.w == 0 || c.h == 0 || c.prec < 1 || c.prec > 31)
            return false;
    }
    // Two components mean grey plus alpha, three mean colour, and four mean colour plus alpha; any
    // component past the fourth is ignored.
    bool colour = n >= 3;
    bool alpha = n == 2 || n == 4;
    bool ycc = colour && image->color_space == OPJ_CLRSPC_SYCC;
    uint8_t* bits = AllocRaster(width, height);
    if (!bits)
        return false;
    uint8_t* p = bits;
    for (long y = 0; y < height; ++y) {
        for (long x = 0; x < width; ++x, p += 4) {
            int r = Sample(image->comps[0], x, y), g = r, b = r;
            if (colour) {
                g = Sample(image->comps[1], x, y);
                b = Sample(image->comps[2], x, y);
                if (ycc) {
                    int yy = r, cb = g - 128, cr = b - 128;
                    // Converts sYCC to RGB in 16.16 fixed point, where 91881 / 65536 is about
                    // 1.402. The results are then clamped back to a byte.
                    r = yy + (91881 * cr + 32768) / 65536;
                    g = yy - (22554 * cb + 46802 * cr - 32768) / 65536;
                    b = yy + (116130 * cb + 32768) / 65536;
                    r = r < 0 ? 0 : r > 255 ? 255 : r;
                    g = g < 0 ? 0 : g > 255 ? 255 : g;
                    b = b < 0 ? 0 : b > 255 ? 255 : b;
                }
            }
            p[0] = uint8_t(b);
            p[1] = uint8_t(g);
            p[2] = uint8_t(r);
            p[3] = uint8_t(alpha ? Sample(image->comps[n - 1], x, y) : 255);
        }
    }
    out.bits = bits;
    out.width = width;
    out.height = height;
    return true;
}

} // namespace

bool DecodeJpeg2000(const uint8_t* data, size_t size, Raster& out)
{
    // These signatures choose between the boxed file and the bare code stream; anything else fails
    // before the library is touched.
    static const uint8_t kBoxed[] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    static const uint8_t kStream[] = {0xFF, 0x4F, 0xFF, 0x51};
    OPJ_CODEC_FORMAT format;
    if (size >= sizeof kBoxed && memcmp(data, kBoxed, sizeof kBoxed) == 0)
        format = OPJ_CODEC_JP2;
    else if (size >= sizeof kStream && memcmp(data, kStream, sizeof kStream) == 0)
        format = OPJ_CODEC_J2K;
    else
        return false;
    Source src = {data, OPJ_UINT64(size), 0};
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    opj_codec_t* codec = stream ? opj_create_decompress(format) : nullptr;
    if (!codec) {
        if (stream)
            opj_stream_destroy(stream);
        return false;
    }
    opj_stream_set_user_data(stream, &src, nullptr);
    // Giving the library the total length lets it skip and seek within the buffer.
    opj_stream_set_user_data_length(stream, src.size);
    opj_stream_set_read_function(stream, Read);
    opj_stream_set_skip_function(stream, Skip);
    opj_stream_set_seek_function(stream, Seek);
    opj_set_error_handler(codec, Quiet, nullptr);
    opj_set_warning_handler(codec, Quiet, nullptr);
    opj_set_info_handler(codec, Quiet, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    opj_image_t* image = nullptr;
    // The header size is checked against the caps before opj_decode allocates the component
    // planes, and any failure short-circuits the remaining steps.
    bool ok = opj_setup_decoder(codec, &parameters) && opj_read_header(stream, codec, &image) &&
              image && image->x1 > image->x0 && image->y1 > image->y0 &&
              SizeAllowed(image->x1 - image->x0, image->y1 - image->y0) &&
              opj_decode(codec, stream, image) && opj_end_decompress(codec, stream) &&
              Convert(image, out);
    // The image, codec and stream are released on every path, and out is set only when Convert
    // succeeds.
    if (image)
        opj_image_destroy(image);
    opj_destroy_codec(codec);
    opj_stream_destroy(stream);
    return ok;
}

} // namespace cximage_codec
