/*
 * Tests CxImage end to end. It loads and decodes each supported format from files, memory and
 * resources, and refuses missing, garbage, truncated and oversized input. It also covers cropping,
 * grey conversion, copying, and drawing onto a DIB with alpha, clipping and stretching. Fixtures
 * are generated by kvtest helpers, mostly from pixel functions such as Coord, so expected colours
 * are computed rather than stored. Pixels are compared through Argb as 0xAARRGGBB with straight
 * alpha, with Near allowing a per-channel tolerance. Failure cases also check that the image is
 * left empty.
 */
#include <windows.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <zlib.h>

#include "CxImage.h"
#include "DibCanvas.h"
#include "ImageFixtures.h"
#include "PngFixture.h"

using kvtest::Rgba;

namespace {

// The folder is computed on first use and reused for the rest of the run.
std::wstring Scratch()
{
    static std::wstring dir = kvtest::ScratchDir(L"cximage");
    return dir;
}

// A failed write is reported, but the path is still returned, so the load that follows fails
// visibly.
std::wstring WriteFixture(const wchar_t* name, const std::string& bytes)
{
    std::wstring path = Scratch() + name;
    EXPECT_TRUE(kvtest::WriteFileBytes(path, bytes)) << "fixture " << bytes.size();
    return path;
}

// Pixel as 0xAARRGGBB with straight alpha.
uint32_t Argb(const CxImage& image, long x, long y)
{
    // Alpha comes from rgbReserved.
    RGBQUAD q = image.GetPixelColor(x, y);
    return uint32_t(q.rgbReserved) << 24 | uint32_t(q.rgbRed) << 16 | uint32_t(q.rgbGreen) << 8 |
           q.rgbBlue;
}

// Each of the four bytes is compared on its own. With tolerance 1, 0xFF101010 and 0xFF111010 are
// near, while 0xFF101010 and 0xFF121010 are not.
bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8) {
        int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (std::abs(d) > tolerance)
            return false;
    }
    return true;
}

Rgba Coord(int x, int y)
{
    // Red is x * 16 and green is y * 16, so a 16 x 16 picture spans 0 to 240 on each axis, with
    // blue 0x80 and full opacity.
    return Rgba{uint8_t(x * 16), uint8_t(y * 16), 0x80, 0xFF};
}

void ExpectEmpty(const CxImage& image)
{
    // The state that every failed operation must leave: not valid, zero size and no bits.
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(0, image.GetWidth());
    EXPECT_EQ(0, image.GetHeight());
    EXPECT_EQ(nullptr, image.GetBits());
}

} // namespace

TEST(CxImage, NewObjectIsEmptyAndDrawsNothing)
{
    // Each default-constructed element must be empty. Drawing an empty image fails, and the canvas
    // keeps its fill.
    CxImage* pictures = new CxImage[12];
    for (int i = 0; i < 12; ++i)
        ExpectEmpty(pictures[i]);
    kvtest::DibCanvas canvas(8, 8, 0xFF102030);
    EXPECT_FALSE(pictures[0].Draw(canvas.hdc(), 0, 0));
    EXPECT_FALSE(pictures[0].Draw(canvas.hdc(), 0, 0, 8, 8, true));
    EXPECT_EQ(0, canvas.CountOther(0, 0, 8, 8, 0x102030));
    delete[] pictures;
}

TEST(CxImage, LoadsPngWithAlphaAsStraightBgra)
{
    std::wstring path = Scratch() + L"rgba.png";
    ASSERT_TRUE(kvtest::WritePng(path, 5, 4, [](int x, int y) {
        // Column 4 has alpha 0x40 and the other columns are opaque. At (4, 3), red is 40 and green
        // is 60, which gives the straight-alpha value 0x40283C33.
        return Rgba{uint8_t(10 * x), uint8_t(20 * y), 0x33, uint8_t(x == 4 ? 0x40 : 0xFF)};
    }));
    CxImage image;
    ASSERT_TRUE(image.Load(path.c_str(), CXIMAGE_FORMAT_PNG));
    EXPECT_EQ(5, image.GetWidth());
    EXPECT_EQ(4, image.GetHeight());
    EXPECT_EQ(DWORD(CXIMAGE_FORMAT_PNG), image.GetType());
    EXPECT_EQ(0x40283C33u, Argb(image, 4, 3));
    EXPECT_EQ(0xFF0A1433u, Argb(image, 1, 1));
}

// Palette, grey, 16-bit and transparency chunks all end up as 8-bit BGRA.
TEST(CxImage, NormalisesEveryPngColourType)
{
    // 2 x 1 pictures built chunk by chunk: (IHDR body tail, extra chunks, raw row bytes).
    struct Case {
        // depth and colour are the IHDR bit depth and colour type, and extra holds chunks placed
        // before IDAT. row is one scanline without its filter byte, and first and second are the
        // expected ARGB pixels.
        const char* name;
        uint8_t depth, colour;
        std::string extra;
        std::string row;
        uint32_t first, second;
    };
    std::string plte = kvtest::PngChunk("PLTE", std::string("\xFF\x00\x00\x00\x00\xFF", 6));
    const Case cases[] = {
        {"palette with tRNS", 8, 3, plte + kvtest::PngChunk("tRNS", std::string("\x80", 1)),
         std::string("\x00\x01", 2), 0x80FF0000u, 0xFF0000FFu},
        {"palette 1-bit", 1, 3, plte, std::string("\x40", 1), 0xFFFF0000u, 0xFF0000FFu},
        {"grey 8-bit", 8, 0, "", std::string("\x10\xF0", 2), 0xFF101010u, 0xFFF0F0F0u},
        {"grey 2-bit", 2, 0, "", std::string("\x70", 1), 0xFF555555u, 0xFFFFFFFFu},
        {"grey with tRNS", 8, 0, kvtest::PngChunk("tRNS", std::string("\x00\x10", 2)),
         std::string("\x10\xF0", 2), 0x00101010u, 0xFFF0F0F0u},
        {"grey alpha", 8, 4, "", std::string("\x10\x80\xF0\xFF", 4), 0x80101010u, 0xFFF0F0F0u},
        {"rgb 16-bit", 16, 2, "",
         std::string("\xFF\xFF\x00\x00\x80\x00\x00\x00\x00\x00\xFF\xFF", 12), 0xFFFF0080u,
         0xFF0000FFu},
        {"rgba 16-bit", 16, 6, "",
         std::string("\xFF\xFF\x00\x00\x00\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF\xFF", 16),
         0x80FF0000u, 0xFF0000FFu},
        {"rgb with tRNS", 8, 2,
         kvtest::PngChunk("tRNS", std::string("\x00\x00\x00\x00\x00\xFF", 6)),
         std::string("\x00\x00\xFF\x01\x02\x03", 6), 0x000000FFu, 0xFF010203u},
    };
    for (const Case& c : cases) {
        // IHDR body: width 2 and height 1 as big-endian words, then the depth, the colour type,
        // and three zero bytes for the compression, filter and interlace methods.
        std::string ihdr = kvtest::Be32(2) + kvtest::Be32(1);
        ihdr += char(c.depth);
        ihdr += char(c.colour);
        ihdr += std::string(3, '\0');
        // Each scanline starts with a filter-type byte; zero means the row bytes are stored as
        // they are.
        std::string raw = std::string(1, '\0') + c.row;
        // compressBound gives the worst-case size. compress then updates size to the real length,
        // and z is cut to it.
        uLongf size = compressBound(uLong(raw.size()));
        std::string z(size, '\0');
        compress(reinterpret_cast<Bytef*>(&z[0]), &size, reinterpret_cast<const Bytef*>(raw.data()),
                 uLong(raw.size()));
        z.resize(size);
        std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + kvtest::PngChunk("IHDR", ihdr) +
                          c.extra + kvtest::PngChunk("IDAT", z) + kvtest::PngChunk("IEND", "");
        CxImage image;
        ASSERT_TRUE(image.Decode(reinterpret_cast<const BYTE*>(png.data()), DWORD(png.size()),
                                 CXIMAGE_FORMAT_PNG))
            << c.name;
        EXPECT_EQ(2, image.GetWidth()) << c.name;
        // Tolerance 1 allows for rounding when samples of other depths are scaled to 8 bits. For
        // example, 2-bit level 1 is expected as 0x55, which is 1 x 85.
        EXPECT_TRUE(Near(c.first, Argb(image, 0, 0), 1))
            << c.name << std::hex << " " << Argb(image, 0, 0);
        EXPECT_TRUE(Near(c.second, Argb(image, 1, 0), 1))
            << c.name << std::hex << " " << Argb(image, 1, 0);
    }
}

namespace {

struct FormatCase {
    // The file name to write, the format the file must report, its bytes, and a per-channel
    // tolerance that is 6 for the JPEG-based fixtures.
    const wchar_t* file;
    DWORD format;
    std::string bytes;
    int tolerance; // lossy formats come back near the original
};

std::vector<FormatCase> EveryFormat()
{
    const Rgba palette[4] = {{0xFF, 0, 0, 0xFF}, {0, 0xFF, 0, 0xFF}, {0, 0, 0xFF, 0xFF}, {}};
    std::wstring tiff = Scratch() + L"pic.tif";
    EXPECT_TRUE(kvtest::WriteTiff(tiff, 16, 16, Coord));
    // Flat areas survive JPEG nearly unchanged: quadrants of one colour each.
    auto quadrants = [](int x, int y) {
        return x < 8 ? (y < 8 ? Rgba{0xC0, 0x30, 0x30, 0xFF} : Rgba{0x30, 0xC0, 0x30, 0xFF})
                     : (y < 8 ? Rgba{0x30, 0x30, 0xC0, 0xFF} : Rgba{0xF0, 0xF0, 0xF0, 0xFF});
    };
    return {
        {L"pic.png", CXIMAGE_FORMAT_PNG, kvtest::EncodePng(16, 16, Coord), 0},
        {L"pic.bmp", CXIMAGE_FORMAT_BMP, kvtest::EncodeBmp24(16, 16, Coord), 0},
        {L"pic.ico", CXIMAGE_FORMAT_ICO,
         kvtest::EncodeIco32({8, 16},
                             [](int x, int y, int w) {
                                 return w == 16 ? Coord(x, y) : Rgba{0, 0, 0, 0xFF};
                             }),
         0},
        {L"pic.gif", CXIMAGE_FORMAT_GIF,
         kvtest::EncodeGif(16, 16, palette, -1,
                           [&](int x, int y) {
                               Rgba q = quadrants(x, y);
                               // Palette index per quadrant: 0 for the red one, 1 for green, 2 for
                               // blue and 3 for the light one.
                               return q.r == 0xC0 ? 0 : q.g == 0xC0 ? 1 : q.b == 0xC0 ? 2 : 3;
                           }),
         0},
        {L"pic.jpg", CXIMAGE_FORMAT_JPG, kvtest::EncodeJpeg(16, 16, quadrants), 6},
        {L"pic.tif", CXIMAGE_FORMAT_TIF, kvtest::ReadFileBytes(tiff), 0},
        {L"pic.jp2", CXIMAGE_FORMAT_JP2, kvtest::EncodeJpeg2000(16, 16, Coord, true), 0},
        {L"pic.j2k", CXIMAGE_FORMAT_JP2, kvtest::EncodeJpeg2000(16, 16, Coord, false), 0},
        {L"pic.mng", CXIMAGE_FORMAT_MNG, kvtest::EncodeMng(16, 16, Coord), 0},
        {L"pic.jng", CXIMAGE_FORMAT_MNG, kvtest::EncodeJng(16, 16, quadrants), 6},
    };
}

// What each fixture should hold at (x, y).
uint32_t Expected(const FormatCase& c, int x, int y)
{
    // GIF pixels are the palette colours; the fourth, all-zero entry shows as opaque black because
    // -1 was passed for the transparency argument. JPEG and JNG expect the quadrant colours, and
    // every other fixture expects Coord made opaque.
    if (c.format == CXIMAGE_FORMAT_GIF || c.format == CXIMAGE_FORMAT_JPG ||
        std::wstring(c.file) == L"pic.jng") {
        if (c.format == CXIMAGE_FORMAT_GIF)
            return x < 8 ? (y < 8 ? 0xFFFF0000u : 0xFF00FF00u)
                         : (y < 8 ? 0xFF0000FFu : 0xFF000000u);
        return x < 8 ? (y < 8 ? 0xFFC03030u : 0xFF30C030u) : (y < 8 ? 0xFF3030C0u : 0xFFF0F0F0u);
    }
    Rgba p = Coord(x, y);
    return 0xFF000000u | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
}

} // namespace

// Every format loads by name and by detection, with the right pixels.
TEST(CxImage, LoadsEveryFormatNamedAndDetected)
{
    for (const FormatCase& c : EveryFormat()) {
        SCOPED_TRACE(std::string(c.file, c.file + wcslen(c.file)));
        ASSERT_FALSE(c.bytes.empty());
        std::wstring path = WriteFixture(c.file, c.bytes);
        // Each fixture loads twice: once with its own format, and once with
        // CXIMAGE_FORMAT_UNKNOWN, which must detect the format and report the same type.
        for (DWORD format : {c.format, DWORD(CXIMAGE_FORMAT_UNKNOWN)}) {
            CxImage image;
            ASSERT_TRUE(image.Load(path.c_str(), format)) << "format " << format;
            EXPECT_EQ(c.format, image.GetType());
            ASSERT_EQ(16, image.GetWidth());
            ASSERT_EQ(16, image.GetHeight());
            // Samples the edges and interior points; 9 lies past the quadrant border at 8.
            for (int y : {0, 5, 15})
                for (int x : {0, 9, 15})
                    EXPECT_TRUE(Near(Expected(c, x, y), Argb(image, x, y), c.tolerance))
                        << x << "," << y << " " << std::hex << Argb(image, x, y);
        }
    }
}

TEST(CxImage, KeepsAlphaOfTiffIcoAndGif)
{
    std::wstring tiff = Scratch() + L"alpha.tif";
    // Pixel 0 is fully clear and pixel 1 has alpha 0x80.
    ASSERT_TRUE(kvtest::WriteTiff(tiff, 2, 1, [](int x, int) {
        return x ? Rgba{0x20, 0x40, 0x60, 0x80} : Rgba{0xFF, 0, 0, 0};
    }));
    CxImage image;
    ASSERT_TRUE(image.Load(tiff.c_str()));
    EXPECT_TRUE(Near(0x80204060u, Argb(image, 1, 0), 1)) << std::hex << Argb(image, 1, 0);
    // Only the alpha of the clear pixel is checked.
    EXPECT_EQ(0u, Argb(image, 0, 0) >> 24);

    std::string ico = kvtest::EncodeIco32({4}, [](int x, int, int) {
        return x < 2 ? Rgba{0x10, 0x20, 0x30, 0x80} : Rgba{0, 0, 0, 0};
    });
    // No format is named, so the type is detected from the data. The same object is reused, and
    // each decode replaces the previous picture.
    ASSERT_TRUE(image.Decode(reinterpret_cast<const BYTE*>(ico.data()), DWORD(ico.size())));
    EXPECT_EQ(0x80102030u, Argb(image, 0, 0));
    EXPECT_EQ(0u, Argb(image, 3, 0) >> 24);

    const Rgba palette[4] = {{0xFF, 0, 0, 0xFF}, {0, 0xFF, 0, 0xFF}, {}, {}};
    // Transparency index 1 marks the middle pixel as clear.
    std::string gif = kvtest::EncodeGif(3, 1, palette, 1, [](int x, int) { return x == 1; });
    ASSERT_TRUE(image.Decode(reinterpret_cast<const BYTE*>(gif.data()), DWORD(gif.size())));
    EXPECT_EQ(0xFFFF0000u, Argb(image, 0, 0));
    EXPECT_EQ(0u, Argb(image, 1, 0) >> 24);
}

// A named format that does not match the data is refused; detection finds it.
TEST(CxImage, NamedFormatMustMatchTheData)
{
    std::string png = kvtest::EncodePng(3, 3, Coord);
    std::wstring path = WriteFixture(L"named.png", png);
    // Every other format code, plus 99, which matches none. Each must fail and leave the image
    // empty.
    const DWORD others[] = {
        CXIMAGE_FORMAT_BMP, CXIMAGE_FORMAT_JPG, CXIMAGE_FORMAT_GIF, CXIMAGE_FORMAT_ICO,
        CXIMAGE_FORMAT_TIF, CXIMAGE_FORMAT_JP2, CXIMAGE_FORMAT_MNG, 99};
    for (DWORD format : others) {
        CxImage image;
        EXPECT_FALSE(image.Load(path.c_str(), format)) << format;
        ExpectEmpty(image);
    }
    CxImage image;
    EXPECT_TRUE(image.Load(path.c_str()));
}

TEST(CxImage, RefusesMissingEmptyAndGarbageInput)
{
    CxImage image;
    // Starts from a loaded picture, so the failure after it shows that a failed load clears what
    // was there.
    ASSERT_TRUE(image.Load(WriteFixture(L"ok.png", kvtest::EncodePng(2, 2, Coord)).c_str()));
    EXPECT_FALSE(image.Load(nullptr));
    ExpectEmpty(image);
    EXPECT_FALSE(image.Load(L""));
    EXPECT_FALSE(image.Load((Scratch() + L"no-such-file.png").c_str()));
    EXPECT_FALSE(image.Load(WriteFixture(L"empty.png", "").c_str()));
    EXPECT_FALSE(image.Load(Scratch().c_str())); // a folder
    // Null data with a nonzero size.
    EXPECT_FALSE(image.Decode(nullptr, 100));
    std::string noise;
    // Fixed noise: (i * 7919 + 13) % 251 gives 13 for i = 0 and 151 for i = 1, because 7932 - 31 *
    // 251 = 151.
    for (int i = 0; i < 4000; ++i)
        noise += char((i * 7919 + 13) % 251);
    // Garbage behind every format's magic, and garbage with none.
    const char* magics[] = {"",
                            "BM",
                            "\xFF\xD8\xFF\xE0",
                            "\0\0\1\0\1\0",
                            "GIF89a",
                            "\x89PNG\r\n\x1A\n",
                            "II*\0",
                            "MM\0*",
                            "\0\0\0\x0CjP  \r\n\x87\n",
                            "\xFF\x4F\xFF\x51",
                            "\x8AMNG\r\n\x1A\n",
                            "\x8BJNG\r\n\x1A\n"};
    // The byte count of each magic, needed because several contain zero bytes that would end a C
    // string early.
    const size_t lengths[] = {0, 2, 4, 6, 6, 8, 4, 4, 12, 4, 8, 8};
    for (size_t i = 0; i < std::size(magics); ++i) {
        std::string bytes = std::string(magics[i], lengths[i]) + noise;
        EXPECT_FALSE(image.Decode(reinterpret_cast<const BYTE*>(bytes.data()), DWORD(bytes.size())))
            << i;
        ExpectEmpty(image);
        // The magic alone, with nothing after it, must also be refused.
        std::string bare(magics[i], lengths[i]);
        EXPECT_FALSE(image.Decode(reinterpret_cast<const BYTE*>(bare.data()), DWORD(bare.size())))
            << i;
    }
    kvtest::DibCanvas canvas(4, 4, 0xFF112233);
    EXPECT_FALSE(image.Draw(canvas.hdc(), 0, 0));
    EXPECT_EQ(0, canvas.CountOther(0, 0, 4, 4, 0x112233));
}

// A file cut short is refused whatever its format.
TEST(CxImage, RefusesTruncatedFiles)
{
    for (const FormatCase& c : EveryFormat()) {
        SCOPED_TRACE(std::string(c.file, c.file + wcslen(c.file)));
        // Keeps half, three quarters and the first 20 bytes of each fixture.
        for (size_t keep : {c.bytes.size() / 2, c.bytes.size() * 3 / 4, size_t(20)}) {
            std::string cut = c.bytes.substr(0, keep);
            CxImage image;
            EXPECT_FALSE(image.Decode(reinterpret_cast<const BYTE*>(cut.data()), DWORD(cut.size())))
                << "kept " << keep << " of " << c.bytes.size();
            ExpectEmpty(image);
        }
    }
}

// Headers that claim huge or impossible sizes are refused before anything is allocated.
TEST(CxImage, RefusesLyingAndAbsurdSizes)
{
    std::vector<std::pair<const char*, std::string>> cases;
    {
        std::string png = kvtest::EncodePng(4, 4, Coord);
        // The IHDR body is the 13 bytes at offset 16, after the 8-byte signature and the chunk's
        // length and type. substr(33) skips the signature and the whole IHDR chunk: 8 + 4 + 4 + 13
        // + 4 CRC bytes.
        std::string ihdr = png.substr(16, 13);
        for (uint32_t w : {100000u, 0u, 0x7FFFFFFFu}) {
            // Tries widths of 100000, 0 and 0x7FFFFFFF, each rebuilt into a fresh IHDR chunk.
            kvtest::PutBe32(ihdr, 0, w);
            std::string bad = png.substr(0, 8) + kvtest::PngChunk("IHDR", ihdr) + png.substr(33);
            cases.push_back({"png width", bad});
        }
        kvtest::PutBe32(ihdr, 0, 16000);
        // 16000 x 16000 is 256,000,000 pixels, about 1 GB at four bytes each.
        kvtest::PutBe32(ihdr, 4, 16000); // each side allowed, the pixel count not
        cases.push_back(
            {"png area", png.substr(0, 8) + kvtest::PngChunk("IHDR", ihdr) + png.substr(33)});
    }
    {
        std::string bmp = kvtest::EncodeBmp24(4, 4, Coord);
        std::string big = bmp;
        big[18] = '\0', big[19] = '\0', big[20] = '\1'; // width 65536
        cases.push_back({"bmp width", big});
        std::string tall = bmp;
        tall[22] = char(0x40); // height 64 with data for 4 rows
        cases.push_back({"bmp height", tall});
        std::string neg = bmp;
        neg[18] = neg[19] = neg[20] = neg[21] = char(0xFF); // width -1
        cases.push_back({"bmp negative", neg});
        std::string off = bmp;
        off[10] = char(0xF0), off[11] = char(0xFF); // pixels past the end
        cases.push_back({"bmp offset", off});
    }
    {
        const Rgba palette[4] = {};
        std::string gif = kvtest::EncodeGif(2, 2, palette, -1, [](int, int) { return 0; });
        std::string big = gif;
        // Bytes 6 to 9 are the logical screen width and height; both become 65535.
        big[6] = big[7] = big[8] = big[9] = char(0xFF);
        cases.push_back({"gif screen", big});
        std::string frame = gif;
        // The first ',' is taken as the image descriptor, and bytes 5 to 8 after it are the
        // frame's width and height.
        size_t at = frame.find(',');
        frame[at + 5] = frame[at + 6] = frame[at + 7] = frame[at + 8] = char(0xFF);
        cases.push_back({"gif frame", frame});
    }
    {
        std::string ico = kvtest::EncodeIco32({4}, [](int, int, int) { return Rgba{}; });
        std::string big = ico;
        // 22 is the 6-byte header plus one 16-byte directory entry, so the frame's bitmap header
        // starts there and its width is at +4.
        big[22 + 4] = big[22 + 5] = char(0xFF); // DIB width 65535
        cases.push_back({"ico width", big});
        std::string past = ico;
        past[14] = char(0xFF), past[15] = char(0xFF); // frame bytes past the end
        cases.push_back({"ico bytes", past});
    }
    {
        std::string jpeg = kvtest::EncodeJpeg(8, 8, Coord);
        // After the marker come a two-byte length and a precision byte. That puts the height at +5
        // and the width at +7, and both become 0xFFF0, which is 65520.
        size_t sof = jpeg.find("\xFF\xC0");
        ASSERT_NE(std::string::npos, sof);
        jpeg[sof + 5] = char(0xFF), jpeg[sof + 6] = char(0xF0); // height 65520
        jpeg[sof + 7] = char(0xFF), jpeg[sof + 8] = char(0xF0);
        cases.push_back({"jpeg", jpeg});
    }
    {
        std::string mng = kvtest::EncodeMng(4, 4, Coord);
        std::string big = mng;
        // Sets the frame width at byte 16 to 1,000,000. The 40-byte MHDR chunk (length, type,
        // 28-byte body, CRC) is then rebuilt from the patched body.
        kvtest::PutBe32(big, 16, 1000000);
        big.replace(8, 40, kvtest::PngChunk("MHDR", big.substr(16, 28)));
        cases.push_back({"mng", big});
    }
    {
        std::wstring path = Scratch() + L"big.tif";
        ASSERT_TRUE(kvtest::WriteTiff(path, 4, 4, Coord));
        std::string tiff = kvtest::ReadFileBytes(path);
        // Width tag (256) in the directory: claim 1,000,000 columns.
        for (size_t i = 8; i + 12 <= tiff.size(); i += 2)
            if (tiff[i] == 0 && tiff[i + 1] == 1 && tiff[i + 2] == 3 && tiff[i + 3] == 0) {
                tiff[i + 2] = 4; // LONG
                tiff[i + 8] = char(0x40), tiff[i + 9] = char(0x42), tiff[i + 10] = char(0x0F);
                break;
            }
        cases.push_back({"tiff", tiff});
    }
    for (const auto& c : cases) {
        CxImage image;
        EXPECT_FALSE(
            image.Decode(reinterpret_cast<const BYTE*>(c.second.data()), DWORD(c.second.size())))
            << c.first;
        ExpectEmpty(image);
    }
}

namespace {

// The coordinate picture: pixel (x, y) has red x and green y.
CxImage CoordinatePicture(int width, int height, uint8_t alpha = 0xFF)
{
    // The file name carries the size and alpha, so different pictures never share a path.
    std::wstring path = Scratch() + L"coord-" + std::to_wstring(width) + L"x" +
                        std::to_wstring(height) + L"-" + std::to_wstring(alpha) + L".png";
    EXPECT_TRUE(kvtest::WriteCoordinatePng(path, width, height, 0x80, alpha));
    CxImage image;
    EXPECT_TRUE(image.Load(path.c_str(), CXIMAGE_FORMAT_PNG));
    return image;
}

uint32_t CoordAt(int x, int y)
{
    // Coordinate picture pixel as ARGB: for example, (5, 6) is 0xFF050680.
    return 0xFF000080u | uint32_t(x) << 16 | uint32_t(y) << 8;
}

} // namespace

TEST(CxImage, CropsExactlyWithRightAndBottomExclusive)
{
    CxImage source = CoordinatePicture(40, 30);
    CxImage piece;
    // Crop(left, top, right, bottom): 5 to 15 by 6 to 10 gives 10 x 4, because the right and
    // bottom edges are exclusive.
    ASSERT_TRUE(source.Crop(5, 6, 15, 10, &piece));
    EXPECT_EQ(10, piece.GetWidth());
    EXPECT_EQ(4, piece.GetHeight());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(CoordAt(5 + x, 6 + y), Argb(piece, x, y)) << x << "," << y;
    // The source is untouched; a RECT works the same.
    EXPECT_EQ(40, source.GetWidth());
    RECT cell = {18, 18, 36, 27};
    // 18 to 36 by 18 to 27 gives 18 x 9, and the piece's last pixel is source (35, 26).
    ASSERT_TRUE(source.Crop(cell, &piece));
    EXPECT_EQ(18, piece.GetWidth());
    EXPECT_EQ(9, piece.GetHeight());
    EXPECT_EQ(CoordAt(18, 18), Argb(piece, 0, 0));
    EXPECT_EQ(CoordAt(35, 26), Argb(piece, 17, 8));
}

// A rectangle reaching outside the picture is clipped to it (a skin picture smaller than its
// cut table still gives what it has); one wholly outside, or empty, gives an empty picture.
TEST(CxImage, CropClipsToThePictureAndRefusesWhatIsOutside)
{
    CxImage source = CoordinatePicture(40, 30);
    struct Case {
        long l, t, r, b;
        long w, h;   // 0: refused
        long x0, y0; // source pixel of the piece's (0, 0)
    };
    // (-5, -5, 3, 2) clips to 3 x 2 from the origin, and (35, 25, 100, 100) keeps the last 5 x 5.
    // Rectangles that lie wholly outside, are reversed, are zero-wide or sit left of the picture
    // are refused. The full LONG range must clip to the whole 40 x 30.
    const Case cases[] = {
        {-5, -5, 3, 2, 3, 2, 0, 0},
        {35, 25, 100, 100, 5, 5, 35, 25},
        {0, 0, 40, 30, 40, 30, 0, 0},
        {39, 29, 40, 30, 1, 1, 39, 29},
        {50, 50, 60, 60, 0, 0, 0, 0},
        {10, 10, 5, 5, 0, 0, 0, 0},
        {10, 10, 10, 20, 0, 0, 0, 0},
        {-20, 0, -1, 10, 0, 0, 0, 0},
        {LONG_MIN, LONG_MIN, LONG_MAX, LONG_MAX, 40, 30, 0, 0},
    };
    for (const Case& c : cases) {
        CxImage piece = CoordinatePicture(2, 2); // a previous picture is replaced
        bool ok = source.Crop(c.l, c.t, c.r, c.b, &piece);
        EXPECT_EQ(c.w != 0, ok) << c.l << "," << c.t << "," << c.r << "," << c.b;
        EXPECT_EQ(c.w, piece.GetWidth());
        EXPECT_EQ(c.h, piece.GetHeight());
        if (ok)
            EXPECT_EQ(CoordAt(c.x0, c.y0), Argb(piece, 0, 0));
        else
            ExpectEmpty(piece);
    }
    CxImage empty, piece = CoordinatePicture(2, 2);
    // An empty source cannot be cropped, and the target it was given is emptied too.
    EXPECT_FALSE(empty.Crop(0, 0, 1, 1, &piece));
    ExpectEmpty(piece);
}

TEST(CxImage, CropsInPlace)
{
    CxImage image = CoordinatePicture(20, 20);
    // 4 to 8 by 5 to 7 leaves 4 x 2, and the new (3, 1) is the old (7, 6).
    ASSERT_TRUE(image.Crop(4, 5, 8, 7));
    EXPECT_EQ(4, image.GetWidth());
    EXPECT_EQ(2, image.GetHeight());
    EXPECT_EQ(CoordAt(7, 6), Argb(image, 3, 1));
}

TEST(CxImage, GreyKeepsAlphaAndLeavesTheSourceOfACopy)
{
    std::wstring path = Scratch() + L"grey.png";
    ASSERT_TRUE(kvtest::WritePng(path, 4, 1, [](int x, int) {
        const Rgba px[] = {{255, 0, 0, 128}, {0, 255, 0, 255}, {0, 0, 255, 0}, {10, 200, 30, 77}};
        return px[x];
    }));
    CxImage colour;
    ASSERT_TRUE(colour.Load(path.c_str()));
    CxImage grey;
    ASSERT_TRUE(colour.GrayScale(&grey));
    // 0.299 R + 0.587 G + 0.114 B, alpha as it was.
    const uint32_t expected[] = {0x804D4D4Du, 0xFF969696u, 0x001D1D1Du, 0x4D7B7B7Bu};
    // Pure red gives 0.299 x 255 = 76.2, expected as 0x4D within tolerance 1. The alphas 128, 255,
    // 0 and 77 stay as they were.
    for (int x = 0; x < 4; ++x)
        EXPECT_TRUE(Near(expected[x], Argb(grey, x, 0), 1))
            << x << std::hex << " " << Argb(grey, x, 0);
    // Greying into another image leaves the colour picture unchanged.
    EXPECT_EQ(0x80FF0000u, Argb(colour, 0, 0));
    // Without a target the picture is greyed in place, and the result must match the copy exactly.
    ASSERT_TRUE(colour.GrayScale());
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(Argb(grey, x, 0), Argb(colour, x, 0));
    CxImage empty;
    EXPECT_FALSE(empty.GrayScale());
    EXPECT_FALSE(empty.GrayScale(&grey));
    ExpectEmpty(grey);
    // A null target fails.
    EXPECT_FALSE(colour.GrayScale(nullptr));
}

TEST(CxImage, CopiesAreIndependent)
{
    CxImage source = CoordinatePicture(6, 5);
    CxImage copy(source);
    CxImage assigned;
    assigned = source;
    CxImage viaCopy;
    ASSERT_TRUE(viaCopy.Copy(source));
    // Greying the source after copying must leave all three copies with coordinate colours, so
    // each of them holds its own pixels.
    source.GrayScale();
    for (const CxImage* c : {&copy, &assigned, &viaCopy}) {
        EXPECT_EQ(6, c->GetWidth());
        EXPECT_EQ(CoordAt(5, 4), Argb(*c, 5, 4));
    }
    CxImage empty;
    // Copying from an empty image fails and empties the target.
    EXPECT_FALSE(viaCopy.Copy(empty));
    ExpectEmpty(viaCopy);
    // Self-assignment must keep the picture.
    copy = copy;
    EXPECT_EQ(CoordAt(1, 1), Argb(copy, 1, 1));
}

namespace {

CxImage FromPixels(int width, int height, const kvtest::PixelFn& pixel)
{
    // Encodes the pixel function as PNG in memory and decodes it without touching the file system.
    std::string png = kvtest::EncodePng(width, height, pixel);
    CxImage image;
    EXPECT_TRUE(image.Decode(reinterpret_cast<const BYTE*>(png.data()), DWORD(png.size())));
    return image;
}

// Pixel of the canvas as 0xRRGGBB compared with a tolerance for the blend's rounding.
::testing::AssertionResult PixelNear(const kvtest::DibCanvas& c, int x, int y, uint32_t rgb,
                                     int tolerance = 2)
{
    // On failure, reports the actual and expected 0xRRGGBB. The default tolerance of 2 covers
    // rounding in the blend.
    if (Near(c.Rgb(x, y), rgb, tolerance))
        return ::testing::AssertionSuccess();
    char text[80];
    snprintf(text, sizeof text, "(%d,%d) is %06X, expected %06X", x, y, c.Rgb(x, y), rgb);
    return ::testing::AssertionFailure() << text;
}

} // namespace

// Per-pixel alpha over a known background: opaque, half, clear and a quarter.
TEST(CxImage, DrawsWithPerPixelAlphaAtNaturalSize)
{
    CxImage image = FromPixels(4, 2, [](int x, int y) {
        if (y == 1)
            return Rgba{uint8_t(50 * x), 0, 0, 0xFF};
        const Rgba px[] = {{255, 0, 0, 255}, {0, 0, 255, 128}, {9, 9, 9, 0}, {255, 255, 255, 64}};
        return px[x];
    });
    kvtest::DibCanvas canvas(10, 8, 0xFF00FF00);
    ASSERT_TRUE(image.Draw(canvas.hdc(), 3, 2));
    // Over green, half-clear blue gives green 255 x 127 / 255 = 127 and blue 128. White at alpha
    // 64 gives red and blue 64 with green kept at 255.
    EXPECT_TRUE(PixelNear(canvas, 3, 2, 0xFF0000));
    EXPECT_TRUE(PixelNear(canvas, 4, 2, 0x007F80));
    // A fully clear pixel must leave the background exact.
    EXPECT_TRUE(PixelNear(canvas, 5, 2, 0x00FF00, 0));
    EXPECT_TRUE(PixelNear(canvas, 6, 2, 0x40FF40));
    for (int x = 0; x < 4; ++x)
        EXPECT_TRUE(PixelNear(canvas, 3 + x, 3, uint32_t(50 * x) << 16, 0));
    // Nothing outside the picture's place.
    EXPECT_EQ(0, canvas.CountOther(0, 0, 10, 2, 0x00FF00));
    EXPECT_EQ(0, canvas.CountOther(0, 4, 10, 8, 0x00FF00));
    EXPECT_EQ(0, canvas.CountOther(0, 2, 3, 4, 0x00FF00));
    EXPECT_EQ(0, canvas.CountOther(7, 2, 10, 4, 0x00FF00));
}

TEST(CxImage, DrawHonoursTheClipRegion)
{
    CxImage image = CoordinatePicture(20, 20);
    kvtest::DibCanvas canvas(30, 30, 0xFF000000);
    // The clip is two strips, x 0 to 8 and x 12 to 30, so the picture drawn at (2, 3) has a gap
    // from 8 to 12.
    HRGN left = CreateRectRgn(0, 0, 8, 30), right = CreateRectRgn(12, 0, 30, 30);
    CombineRgn(left, left, right, RGN_OR);
    SelectClipRgn(canvas.hdc(), left);
    ASSERT_TRUE(image.Draw(canvas.hdc(), 2, 3));
    SelectClipRgn(canvas.hdc(), nullptr);
    DeleteObject(left);
    DeleteObject(right);
    EXPECT_TRUE(PixelNear(canvas, 2, 3, 0x000080, 0));
    // Canvas (7, 10) shows picture pixel (5, 7) because of the (2, 3) offset.
    EXPECT_TRUE(PixelNear(canvas, 7, 10, (5u << 16) | (7u << 8) | 0x80, 0));
    EXPECT_TRUE(PixelNear(canvas, 12, 10, (10u << 16) | (7u << 8) | 0x80, 0));
    EXPECT_EQ(0, canvas.CountOther(8, 0, 12, 30, 0));
    // A clip region that holds nothing draws nothing and is no failure.
    HRGN none = CreateRectRgn(0, 0, 0, 0);
    SelectClipRgn(canvas.hdc(), none);
    canvas.Fill(0xFF000000);
    EXPECT_TRUE(image.Draw(canvas.hdc(), 0, 0));
    SelectClipRgn(canvas.hdc(), nullptr);
    DeleteObject(none);
    EXPECT_EQ(0, canvas.CountOther(0, 0, 30, 30, 0));
}

TEST(CxImage, StretchesWithNearestPixels)
{
    CxImage image = FromPixels(2, 2, [](int x, int y) {
        const Rgba px[2][2] = {{{255, 0, 0, 255}, {0, 255, 0, 255}},
                               {{0, 0, 255, 255}, {255, 255, 255, 255}}};
        return px[y][x];
    });
    kvtest::DibCanvas canvas(12, 10, 0xFF000000);
    // The 2 x 2 picture is stretched to 8 x 6 at (1, 1), so each source pixel covers 4 x 3 canvas
    // pixels; red, for example, fills x 1 to 5 and y 1 to 4.
    ASSERT_TRUE(image.Draw(canvas.hdc(), 1, 1, 8, 6));
    EXPECT_EQ(0, canvas.CountOther(1, 1, 5, 4, 0xFF0000));
    EXPECT_EQ(0, canvas.CountOther(5, 1, 9, 4, 0x00FF00));
    EXPECT_EQ(0, canvas.CountOther(1, 4, 5, 7, 0x0000FF));
    EXPECT_EQ(0, canvas.CountOther(5, 4, 9, 7, 0xFFFFFF));
    EXPECT_EQ(0, canvas.CountOther(0, 7, 12, 10, 0));
    EXPECT_EQ(0, canvas.CountOther(9, 0, 12, 10, 0));
    // Clipped to the lower right part, the same pixels land in the same places.
    canvas.Fill(0xFF000000);
    HRGN clip = CreateRectRgn(6, 5, 12, 10);
    SelectClipRgn(canvas.hdc(), clip);
    // The RECT {1, 1, 9, 7} gives the same placement as (1, 1, 8, 6). With the clip in place, only
    // the white quadrant's part from 6 to 9 by 5 to 7 is drawn.
    ASSERT_TRUE(image.Draw(canvas.hdc(), RECT{1, 1, 9, 7}));
    SelectClipRgn(canvas.hdc(), nullptr);
    DeleteObject(clip);
    EXPECT_EQ(0, canvas.CountOther(6, 5, 9, 7, 0xFFFFFF));
    EXPECT_EQ(0, canvas.CountOther(0, 0, 12, 5, 0));
    EXPECT_EQ(0, canvas.CountOther(0, 5, 6, 10, 0));
    // A one-pixel cell stretched over an edge, as the window frame does.
    CxImage edge;
    ASSERT_TRUE(image.Crop(1, 1, 2, 2, &edge));
    canvas.Fill(0xFF000000);
    // The 1 x 1 white cut, stretched to 1 x 7, fills column 0 from y 2 to 9 and nothing else.
    ASSERT_TRUE(edge.Draw(canvas.hdc(), 0, 2, 1, 7));
    EXPECT_EQ(0, canvas.CountOther(0, 2, 1, 9, 0xFFFFFF));
    EXPECT_EQ(0, canvas.CountOther(1, 0, 12, 10, 0));
}

TEST(CxImage, StretchesSmoothlyInPremultipliedSpace)
{
    kvtest::DibCanvas canvas(8, 4, 0xFFFFFFFF);
    CxImage ramp = FromPixels(2, 1, [](int x, int) {
        return x ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255};
    });
    // Output pixel x samples source position (x + 0.5) / 2 - 0.5, clamped to the edge pixels. x =
    // 1 gives 0.25, a quarter of the way to white, which is 64.
    ASSERT_TRUE(ramp.Draw(canvas.hdc(), 0, 0, 4, 1, true));
    const uint32_t grey[] = {0, 64, 191, 255};
    for (int x = 0; x < 4; ++x)
        EXPECT_TRUE(PixelNear(canvas, x, 0, grey[x] * 0x010101u)) << x;
    // Reducing averages: a checker board becomes an even grey.
    CxImage checker = FromPixels(4, 4, [](int x, int y) {
        uint8_t v = (x + y) % 2 ? 255 : 0;
        return Rgba{v, v, v, 255};
    });
    // Each output pixel averages two black and two white source pixels, giving about 0x80.
    ASSERT_TRUE(checker.Draw(canvas.hdc(), 4, 0, 2, 2, true));
    for (int y = 0; y < 2; ++y)
        for (int x = 4; x < 6; ++x)
            EXPECT_TRUE(PixelNear(canvas, x, y, 0x808080, 3)) << x << "," << y;
    // Next to a clear pixel an opaque colour keeps its hue: no dark fringe.
    CxImage fringe = FromPixels(2, 1, [](int x, int) {
        return x ? Rgba{0, 0, 0, 0} : Rgba{255, 0, 0, 255};
    });
    // Interpolating premultiplied values keeps pure red while alpha falls. At x = 1 alpha is three
    // quarters, so over white, green and blue are 255 x 1/4 = 64, giving 0xFF4040.
    ASSERT_TRUE(fringe.Draw(canvas.hdc(), 0, 3, 4, 1, true));
    EXPECT_TRUE(PixelNear(canvas, 0, 3, 0xFF0000));
    EXPECT_TRUE(PixelNear(canvas, 1, 3, 0xFF4040));
    EXPECT_TRUE(PixelNear(canvas, 2, 3, 0xFFBFBF));
    EXPECT_TRUE(PixelNear(canvas, 3, 3, 0xFFFFFF));
    // At its own size the smooth path changes nothing.
    kvtest::DibCanvas exact(20, 20, 0xFF000000);
    CxImage coords = CoordinatePicture(20, 20);
    ASSERT_TRUE(coords.Draw(exact.hdc(), 0, 0, 20, 20, true));
    for (int y = 0; y < 20; y += 3)
        for (int x = 0; x < 20; x += 3)
            EXPECT_TRUE(PixelNear(exact, x, y, (uint32_t(x) << 16) | (uint32_t(y) << 8) | 0x80, 0));
}

TEST(CxImage, DrawsNothingForEmptySizesAndFarPlaces)
{
    CxImage image = CoordinatePicture(4, 4);
    kvtest::DibCanvas canvas(8, 8, 0xFF000000);
    // Zero width, negative height and a null device context each fail.
    EXPECT_FALSE(image.Draw(canvas.hdc(), 0, 0, 0, 4));
    EXPECT_FALSE(image.Draw(canvas.hdc(), 0, 0, 4, -7));
    EXPECT_FALSE(image.Draw(nullptr, 0, 0));
    // Places far off the canvas, including a right edge that would pass LONG_MAX, draw nothing but
    // still succeed.
    EXPECT_TRUE(image.Draw(canvas.hdc(), 2000000000, 5));
    EXPECT_TRUE(image.Draw(canvas.hdc(), -2000000000, -2000000000, 2000000000, 2000000000));
    EXPECT_TRUE(image.Draw(canvas.hdc(), LONG_MAX - 2, 0, LONG_MAX, 4));
    EXPECT_EQ(0, canvas.CountOther(0, 0, 8, 8, 0));
    // Stretched far past the surface, only the visible part is worked out.
    EXPECT_TRUE(image.Draw(canvas.hdc(), -400000, -400000, 800000, 800000, true));
    // Canvas (3, 3) samples source position 1.5000175, halfway between pixels 1 and 2, so red and
    // green round to 2.
    EXPECT_TRUE(PixelNear(canvas, 3, 3, 0x020280, 0));
}

TEST(CxImage, LoadsPngResources)
{
    CxImage image;
    // Resource 7 of the test program itself; FindResourceW below finds it under type PNG.
    ASSERT_TRUE(image.LoadResource(nullptr, MAKEINTRESOURCEW(7)));
    EXPECT_EQ(3, image.GetWidth());
    EXPECT_EQ(2, image.GetHeight());
    EXPECT_EQ(0xFF646440u, Argb(image, 1, 1));
    EXPECT_EQ(0x80C86440u, Argb(image, 2, 1));
    CxImage other;
    HRSRC res = FindResourceW(nullptr, MAKEINTRESOURCEW(7), L"PNG");
    ASSERT_TRUE(other.LoadResource(res, CXIMAGE_FORMAT_PNG, nullptr));
    EXPECT_EQ(Argb(image, 2, 0), Argb(other, 2, 0));
    // A missing id, a wrong type name, a null HRSRC and a format that does not match the data each
    // fail.
    EXPECT_FALSE(image.LoadResource(nullptr, MAKEINTRESOURCEW(8)));
    ExpectEmpty(image);
    EXPECT_FALSE(image.LoadResource(nullptr, MAKEINTRESOURCEW(7), L"JPEG"));
    EXPECT_FALSE(image.LoadResource(HRSRC(nullptr), CXIMAGE_FORMAT_PNG, nullptr));
    EXPECT_FALSE(image.LoadResource(nullptr, MAKEINTRESOURCEW(7), L"PNG", CXIMAGE_FORMAT_BMP));
}

// The window frame picture compiled into the widget library.
TEST(CxImage, WidgetLibraryCarriesTheFramePicture)
{
    // Loaded as a data file only, so none of the library's code runs.
    HMODULE wexel = LoadLibraryExW((kvtest::ProgramDir() + L"Wexel.dll").c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, wexel);
    CxImage frame;
    ASSERT_TRUE(frame.LoadResource(wexel, MAKEINTRESOURCEW(118), L"PNG", CXIMAGE_FORMAT_PNG));
    FreeLibrary(wexel);
    EXPECT_EQ(19, frame.GetWidth());
    EXPECT_EQ(6, frame.GetHeight());
    // Row 5 is clear except its first pixel, and row 4 is clear throughout.
    EXPECT_EQ(0xFFB5B5B5u, Argb(frame, 0, 5));
    for (int x = 1; x < 19; ++x)
        EXPECT_EQ(0u, Argb(frame, x, 5) >> 24) << x;
    for (int x = 0; x < 19; ++x)
        EXPECT_EQ(0u, Argb(frame, x, 4) >> 24) << x;
    // Each corner meets the edges: grey where the edge lines run, clear inside and outside.
    struct Corner {
        int x;
        int edgeX, edgeY;   // a pixel on the arc next to an edge
        int innerX, innerY; // the piece's inner corner
        int outerX, outerY; // the window's outer corner
    };
    // Corner pieces start at x 0, 5, 10 and 15. Each is checked at a point on its arc, at its
    // inner corner and at the window's outer corner.
    const Corner corners[] = {{0, 0, 3, 3, 3, 0, 0},
                              {5, 0, 0, 3, 0, 0, 3},
                              {10, 3, 0, 0, 0, 3, 3},
                              {15, 0, 0, 0, 3, 3, 0}};
    for (const Corner& c : corners) {
        RGBQUAD edge = frame.GetPixelColor(c.x + c.edgeX, c.edgeY);
        // Arc pixels are mostly opaque with red 0xB5, the same grey as the edge pixel at (0, 5).
        EXPECT_GT(edge.rgbReserved, 200) << c.x;
        EXPECT_EQ(0xB5, edge.rgbRed) << c.x;
        EXPECT_EQ(0, frame.GetPixelColor(c.x + c.innerX, c.innerY).rgbReserved) << c.x;
        EXPECT_EQ(0, frame.GetPixelColor(c.x + c.outerX, c.outerY).rgbReserved) << c.x;
    }
}

// The skin pictures cut by the caption bar and the scroll bars have the sizes of their cuts.
TEST(CxImage, SkinPicturesHaveTheirCutSizes)
{
    struct Skin {
        const wchar_t* file;
        long width, height, cellW, cellH;
    };
    // The caption, 72 x 54 in 18 x 18 cells, is a 4 x 3 grid; the vertical bar, 10 x 70 in 10 x 14
    // cells, is five cells.
    const Skin skins[] = {{L"caption.png", 72, 54, 18, 18},
                          {L"scrollbar_v.png", 10, 70, 10, 14},
                          {L"scrollbar_h.png", 70, 10, 14, 10}};
    for (const Skin& s : skins) {
        CxImage image;
        std::wstring path = kvtest::ProgramDir() + L"skin\\main2\\" + s.file;
        ASSERT_TRUE(image.Load(path.c_str(), CXIMAGE_FORMAT_PNG)) << s.file;
        EXPECT_EQ(s.width, image.GetWidth());
        EXPECT_EQ(s.height, image.GetHeight());
        // No cell of the cut is blank.
        for (long y = 0; y + s.cellH <= s.height; y += s.cellH)
            for (long x = 0; x + s.cellW <= s.width; x += s.cellW) {
                CxImage cell;
                // Steps over whole cells only, and each cell must have more than four pixels with
                // nonzero alpha.
                ASSERT_TRUE(image.Crop(x, y, x + s.cellW, y + s.cellH, &cell));
                int seen = 0;
                for (long j = 0; j < s.cellH; ++j)
                    for (long i = 0; i < s.cellW; ++i)
                        seen += cell.GetPixelColor(i, j).rgbReserved > 0;
                EXPECT_GT(seen, 4) << x << "," << y;
            }
    }
}
