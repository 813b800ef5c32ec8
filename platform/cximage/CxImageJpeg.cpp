// JPEG through libjpeg: grey, RGB and (Adobe, inverted) CMYK pictures become BGRA.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "CxImageCodecs.h"

namespace cximage_codec {

namespace {

// libjpeg hands Fail only the jpeg_error_mgr pointer; because mgr is the first member, that
// pointer can be cast back to the whole trap to reach jump.
struct ErrorTrap {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// Replaces error_exit, which libjpeg expects never to return: it jumps back to the setjmp in
// DecodeJpeg, which frees the buffers and destroys the decoder.
[[noreturn]] void Fail(j_common_ptr info)
{
    longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1);
}

void Quiet(j_common_ptr) {}

// A file cut short would decode with grey rows at the bottom: refuse it like other damage.
void Warn(j_common_ptr info, int level)
{
    // A negative level is a warning; trace messages and every other warning pass without effect.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        Fail(info);
}

} // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, Raster& out)
{
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8 || size > 0x7FFFFFFF)
        return false;
    jpeg_decompress_struct info;
    ErrorTrap trap;
    info.err = jpeg_std_error(&trap.mgr);
    trap.mgr.error_exit = Fail;
    trap.mgr.output_message = Quiet;
    trap.mgr.emit_message = Warn;
    // Volatile because they are set after setjmp and must still hold their values when the error
    // branch frees them.
    uint8_t* volatile bits = nullptr;
    uint8_t* volatile line = nullptr;
    if (setjmp(trap.jump)) {
        free(line);
        free(bits);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (!SizeAllowed(info.image_width, info.image_height))
        longjmp(trap.jump, 1);
    // CMYK and YCCK are both asked for as CMYK; grey and colour pictures are asked for as RGB, so
    // greys arrive with three channels.
    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    long width = long(info.output_width), height = long(info.output_height);
    int channels = info.output_components;
    if ((channels != 3 && channels != 4) || !SizeAllowed(uint64_t(width), uint64_t(height)))
        longjmp(trap.jump, 1);
    bits = AllocRaster(width, height);
    line = static_cast<uint8_t*>(malloc(size_t(width) * size_t(channels)));
    if (!bits || !line)
        longjmp(trap.jump, 1);
    // Adobe writes CMYK inverted, which is what such files nearly always are.
    bool inverted = cmyk && info.saw_Adobe_marker;
    while (info.output_scanline < info.output_height) {
        // output_scanline still names the row about to be read; jpeg_read_scanlines advances it.
        uint8_t* dst = bits + size_t(info.output_scanline) * size_t(width) * 4;
        JSAMPROW row = line;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            longjmp(trap.jump, 1);
        const uint8_t* s = line;
        for (long x = 0; x < width; ++x, s += channels, dst += 4) {
            if (channels == 3) {
                dst[0] = s[2];
                dst[1] = s[1];
                dst[2] = s[0];
            } else {
                // Inverted samples already hold 255 minus the ink, so paper is 255. Example: k 255
                // and a channel of 255 give (255*255+127)/255 = 255, white.
                unsigned k = inverted ? s[3] : 255u - s[3];
                for (int c = 0; c < 3; ++c) {
                    // The output is BGR, so blue (c 0) comes from the third sample and red from
                    // the first.
                    unsigned v = inverted ? s[2 - c] : 255u - s[2 - c];
                    dst[c] = uint8_t((v * k + 127) / 255);
                }
            }
            dst[3] = 0xFF;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    free(line);
    out.bits = bits;
    out.width = width;
    out.height = height;
    return true;
}

} // namespace cximage_codec
