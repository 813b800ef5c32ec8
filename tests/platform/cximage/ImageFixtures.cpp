/*
 * Builds small image files for tests from a callback that gives the colour, or for GIF the palette
 * index, at each pixel. BMP, ICO, GIF, JPEG, JPEG 2000, MNG and JNG come back as byte strings,
 * while TIFF is written to a path. The BMP, ICO and GIF bytes are laid out by hand with the
 * little-endian helpers Le16 and Le32. JPEG, TIFF and JPEG 2000 come from their libraries.
 * PngChunk frames a body with its length, type and zlib CRC, and MNG and JNG use it to wrap the
 * output of EncodePng and EncodeJpeg.
 */
#include "ImageFixtures.h"

#include <windows.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <openjpeg.h>
#include <tiffio.h>
#include <zlib.h>

namespace kvtest {

namespace {

void Le16(std::string& s, uint32_t v)
{
    // Only the low 16 bits of v are kept, low byte first, so Le32 can build on it with two calls.
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}

void Le32(std::string& s, uint32_t v)
{
    Le16(s, v & 0xFFFF);
    Le16(s, v >> 16);
}

} // namespace

std::string Be32(uint32_t v)
{
    std::string s(4, '\0');
    PutBe32(s, 0, v);
    return s;
}

// Writes most significant byte first over four existing bytes, so s must already hold at least at
// + 4 bytes.
void PutBe32(std::string& s, size_t at, uint32_t v)
{
    s[at] = char(v >> 24);
    s[at + 1] = char(v >> 16);
    s[at + 2] = char(v >> 8);
    s[at + 3] = char(v);
}

std::string PngChunk(const char tag[4], const std::string& body)
{
    std::string typed = std::string(tag, 4) + body;
    // The CRC covers the four type bytes and the body but not the length, matching the PNG chunk
    // layout this returns: length, type, body, CRC.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()));
    return Be32(uint32_t(body.size())) + typed + Be32(uint32_t(crc));
}

std::string EncodeBmp24(int width, int height, const PixelFn& pixel)
{
    // Rounds each row up to a multiple of 4 bytes: width 5 gives 15 bytes, and (15 + 3) & ~3 gives
    // 16.
    int stride = (width * 3 + 3) & ~3;
    std::string s;
    s += "BM";
    Le32(s, uint32_t(54 + stride * height));
    Le32(s, 0);
    // Pixel data starts at 54, just past the 14-byte file header and the 40-byte info header
    // written here.
    Le32(s, 54);
    Le32(s, 40);
    Le32(s, uint32_t(width));
    Le32(s, uint32_t(height));
    Le16(s, 1);
    Le16(s, 24);
    Le32(s, BI_RGB);
    Le32(s, uint32_t(stride * height));
    Le32(s, 2835);
    Le32(s, 2835);
    Le32(s, 0);
    Le32(s, 0);
    // A positive height means rows are stored bottom-up, so the last image row is written first.
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            Rgba p = pixel(x, y);
            row += char(p.b);
            row += char(p.g);
            row += char(p.r);
        }
        row.resize(size_t(stride), '\0');
        s += row;
    }
    return s;
}

std::string EncodeIco32(std::initializer_list<int> sizes,
                        const std::function<Rgba(int, int, int)>& pixel)
{
    std::vector<std::string> frames;
    for (int w : sizes) {
        std::string f;
        Le32(f, 40);
        Le32(f, uint32_t(w));
        // The stored height is twice the icon size because the frame's bitmap covers the colour
        // rows and the AND mask together.
        Le32(f, uint32_t(w * 2));
        Le16(f, 1);
        Le16(f, 32);
        Le32(f, BI_RGB);
        Le32(f, 0);
        Le32(f, 0);
        Le32(f, 0);
        Le32(f, 0);
        Le32(f, 0);
        for (int y = w - 1; y >= 0; --y)
            for (int x = 0; x < w; ++x) {
                Rgba p = pixel(x, y, w);
                f += char(p.b);
                f += char(p.g);
                f += char(p.r);
                f += char(p.a);
            }
        // Each mask row is padded to whole 32-bit words: w = 16 gives 4 bytes, w = 48 gives 8. The
        // mask is left all zero.
        int maskStride = ((w + 31) / 32) * 4;
        f.append(size_t(maskStride * w), '\0');
        frames.push_back(f);
    }
    std::string s;
    Le16(s, 0);
    Le16(s, 1);
    Le16(s, uint32_t(frames.size()));
    // The first frame starts after the 6-byte header and one 16-byte directory entry per frame.
    // For sizes {16, 32}, the 16-pixel frame takes 40 + 1024 + 64 = 1128 bytes, so its offset is
    // 38 and the next frame's is 1166.
    uint32_t at = uint32_t(6 + 16 * frames.size());
    auto it = sizes.begin();
    for (const std::string& f : frames) {
        int w = *it++;
        // Width and height share one byte each, so w & 0xFF turns 256 into 0.
        s += char(w & 0xFF);
        s += char(w & 0xFF);
        s += '\0';
        s += '\0';
        Le16(s, 1);
        Le16(s, 32);
        Le32(s, uint32_t(f.size()));
        Le32(s, at);
        at += uint32_t(f.size());
    }
    for (const std::string& f : frames)
        s += f;
    return s;
}

std::string EncodeGif(int width, int height, const Rgba palette[4], int transparent,
                      const std::function<int(int, int)>& index)
{
    std::string s = "GIF89a";
    Le16(s, uint32_t(width));
    Le16(s, uint32_t(height));
    s += char(0x80 | 0x01); // global table of 4 entries
    s += '\0';
    s += '\0';
    for (int i = 0; i < 4; ++i) {
        s += char(palette[i].r);
        s += char(palette[i].g);
        s += char(palette[i].b);
    }
    // A negative transparent skips the extension block, while any other value is written as the
    // transparent palette index.
    if (transparent >= 0) {
        s += "\x21\xF9\x04";
        s += char(0x01);
        Le16(s, 0);
        s += char(transparent);
        s += '\0';
    }
    s += ',';
    Le16(s, 0);
    Le16(s, 0);
    Le16(s, uint32_t(width));
    Le16(s, uint32_t(height));
    s += '\0';
    // LZW with 3-bit codes only: a clear code before every pair of pixels keeps the table
    // from growing past 8 entries.
    s += char(2);
    std::string packed;
    uint32_t bits = 0;
    int count = 0;
    // Packs 3-bit codes from the low bits upward. For example, clear (4) then index 1 then clear
    // (4) gives bits 268 with count 9, so byte 12 is emitted and bits 1 with count 1 carry over.
    auto put = [&](uint32_t code) {
        bits |= code << count;
        count += 3;
        while (count >= 8) {
            packed += char(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    int n = width * height;
    for (int i = 0; i < n; ++i) {
        if (i % 2 == 0)
            put(4);
        // Pixel i maps to column i % width and row i / width, in row-major order.
        put(uint32_t(index(i % width, i / width)));
    }
    // Code 5 is the end code, and any partial final byte is then flushed.
    put(5);
    if (count > 0)
        packed += char(bits & 0xFF);
    // Data goes out in sub-blocks of at most 255 bytes, each led by its length. A zero-length
    // block ends the image and ';' ends the file.
    for (size_t at = 0; at < packed.size(); at += 255) {
        size_t len = std::min<size_t>(255, packed.size() - at);
        s += char(len);
        s += packed.substr(at, len);
    }
    s += '\0';
    s += ';';
    return s;
}

std::string EncodeJpeg(int width, int height, const PixelFn& pixel, int quality)
{
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The library allocates the output buffer, and buffer and size are only read after
    // jpeg_finish_compress. The bytes are copied into out before the buffer is freed.
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    // Full-resolution colour, so flat areas keep their colour up to their edges.
    c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(size_t(width) * 3);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < width; ++x) {
            // next_scanline is the row being written, so the callback gets rows top to bottom.
            Rgba p = pixel(x, int(c.next_scanline));
            row[size_t(x) * 3] = p.r;
            row[size_t(x) * 3 + 1] = p.g;
            row[size_t(x) * 3 + 2] = p.b;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&c);
    free(buffer);
    return out;
}

bool WriteTiff(const std::wstring& path, int width, int height, const PixelFn& pixel)
{
    TIFF* t = TIFFOpenW(path.c_str(), "w");
    if (!t)
        return false;
    uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    // The whole image goes into one strip.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
    std::vector<uint8_t> row(size_t(width) * 4);
    bool ok = true;
    // Stops at the first scanline that fails. The file is closed either way, and false is
    // returned.
    for (int y = 0; y < height && ok; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgba p = pixel(x, y);
            memcpy(&row[size_t(x) * 4], &p, 4);
        }
        ok = TIFFWriteScanline(t, row.data(), uint32_t(y), 0) == 1;
    }
    TIFFClose(t);
    return ok;
}

namespace {

// A growable in-memory output for OpenJPEG. pos is the write cursor, and bytes grows to the
// furthest position reached.
struct Sink {
    std::string bytes;
    size_t pos = 0;
};

OPJ_SIZE_T SinkWrite(void* buffer, OPJ_SIZE_T n, void* user)
{
    auto* s = static_cast<Sink*>(user);
    if (s->bytes.size() < s->pos + n)
        s->bytes.resize(s->pos + n);
    memcpy(&s->bytes[s->pos], buffer, n);
    s->pos += n;
    return n;
}

OPJ_OFF_T SinkSkip(OPJ_OFF_T n, void* user)
{
    auto* s = static_cast<Sink*>(user);
    // Skipping or seeking past the end zero-fills the gap with resize, so later writes land at the
    // right offset.
    s->pos = size_t(OPJ_OFF_T(s->pos) + n);
    if (s->bytes.size() < s->pos)
        s->bytes.resize(s->pos);
    return n;
}

OPJ_BOOL SinkSeek(OPJ_OFF_T to, void* user)
{
    auto* s = static_cast<Sink*>(user);
    s->pos = size_t(to);
    if (s->bytes.size() < s->pos)
        s->bytes.resize(s->pos);
    return OPJ_TRUE;
}

} // namespace

std::string EncodeJpeg2000(int width, int height, const PixelFn& pixel, bool boxed)
{
    opj_cparameters_t p;
    opj_set_default_encoder_parameters(&p);
    p.numresolution = 2;
    p.tcp_numlayers = 1;
    p.tcp_rates[0] = 0;
    p.cp_disto_alloc = 1;
    // Selects the reversible wavelet transform.
    p.irreversible = 0;
    opj_image_cmptparm_t cp[3];
    memset(cp, 0, sizeof cp);
    for (auto& c : cp) {
        c.dx = c.dy = 1;
        c.w = OPJ_UINT32(width);
        c.h = OPJ_UINT32(height);
        c.prec = 8;
        c.sgnd = 0;
    }
    opj_image_t* image = opj_image_create(3, cp, OPJ_CLRSPC_SRGB);
    image->x0 = image->y0 = 0;
    image->x1 = OPJ_UINT32(width);
    image->y1 = OPJ_UINT32(height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgba px = pixel(x, y);
            image->comps[0].data[y * width + x] = px.r;
            image->comps[1].data[y * width + x] = px.g;
            image->comps[2].data[y * width + x] = px.b;
        }
    // boxed picks the JP2 container, otherwise a bare J2K codestream.
    opj_codec_t* codec = opj_create_compress(boxed ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    Sink sink;
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    opj_stream_set_user_data(stream, &sink, nullptr);
    opj_stream_set_write_function(stream, SinkWrite);
    opj_stream_set_skip_function(stream, SinkSkip);
    opj_stream_set_seek_function(stream, SinkSeek);
    // The && chain skips each later step once one fails. On failure an empty string is returned
    // after all three objects are freed.
    bool ok = opj_setup_encoder(codec, &p, image) && opj_start_compress(codec, image, stream) &&
              opj_encode(codec, stream) && opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    return ok ? sink.bytes : std::string();
}

std::string EncodeMng(int width, int height, const PixelFn& pixel)
{
    // The PNG's 8-byte signature is dropped below and its chunks are reused unchanged after MHDR.
    std::string png = EncodePng(width, height, pixel);
    std::string mhdr = Be32(uint32_t(width)) + Be32(uint32_t(height)) + Be32(1000) + Be32(0) +
                       Be32(1) + Be32(0) + Be32(0); // no profile claimed
    return std::string("\x8AMNG\r\n\x1A\n", 8) + PngChunk("MHDR", mhdr) + png.substr(8) +
           PngChunk("MEND", "");
}

std::string EncodeJng(int width, int height, const PixelFn& pixel)
{
    // The whole JPEG stream goes into a single JDAT chunk, with width and height repeated in JHDR.
    std::string jpeg = EncodeJpeg(width, height, pixel);
    std::string jhdr = Be32(uint32_t(width)) + Be32(uint32_t(height));
    jhdr += char(10);             // colour
    jhdr += char(8);              // 8-bit samples
    jhdr += char(8);              // JPEG compression
    jhdr += char(0);              // sequential
    jhdr += std::string(4, '\0'); // no alpha
    return std::string("\x8BJNG\r\n\x1A\n", 8) + PngChunk("JHDR", jhdr) + PngChunk("JDAT", jpeg) +
           PngChunk("IEND", "");
}

} // namespace kvtest
