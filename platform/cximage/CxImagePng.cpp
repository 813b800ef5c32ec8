// PNG through libpng: every colour type, bit depth and transparency chunk is normalised to
// 8-bit BGRA with straight alpha.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <png.h>

#include "CxImageCodecs.h"

namespace cximage_codec {

namespace {

struct Source {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

// libpng asks for exact lengths; a request past the end raises png_error, which reaches Fail and
// jumps to the setjmp in DecodePng. Example: size 100, pos 96, length 8 fails.
void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* src = static_cast<Source*>(png_get_io_ptr(png));
    if (length > src->size - src->pos)
        png_error(png, "truncated");
    memcpy(out, src->data + src->pos, length);
    src->pos += length;
}

// libpng's error callback must not return; this one jumps straight back without a message.
[[noreturn]] void Fail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void Quiet(png_structp, png_const_charp) {}

} // namespace

bool DecodePng(const uint8_t* data, size_t size, Raster& out)
{
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    Source src = {data, size, 0};
    // Plain locals only between setjmp and the decode's end; volatile where they change.
    uint8_t* volatile bits = nullptr;
    png_bytep* volatile rows = nullptr;
    // Every png_error after here lands on this branch, which frees whatever was allocated.
    if (setjmp(png_jmpbuf(png))) {
        free(rows);
        free(bits);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // png_read_info refuses pictures wider or taller than 16384 before any pixel buffer exists.
    png_set_user_limits(png, 16384, 16384);
    png_set_read_fn(png, &src, ReadFromMemory);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    if (!SizeAllowed(width, height))
        png_error(png, "size");
    int colour = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    if (colour == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (depth == 16)
        png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Adds an opaque alpha byte after colour that has none, so every row ends as four bytes a
    // pixel.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    // With this, png_read_image runs all interlace passes and leaves finished rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // After the transforms each row must be exactly four bytes a pixel, for example 40 bytes for
    // width 10; any other layout is refused.
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        png_error(png, "layout");
    bits = AllocRaster(long(width), long(height));
    rows = static_cast<png_bytep*>(malloc(sizeof(png_bytep) * height));
    if (!bits || !rows)
        png_error(png, "memory");
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = bits + size_t(y) * width * 4;
    png_read_image(png, rows);
    // Reads the rest of the stream; damage after the pixels also ends in the error branch.
    png_read_end(png, nullptr);
    free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    out.bits = bits;
    out.width = long(width);
    out.height = long(height);
    return true;
}

} // namespace cximage_codec
