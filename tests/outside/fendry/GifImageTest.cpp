/*
 * Checks CGifImage against small GIF files built in memory: an 8 x 6 image of one or more frames,
 * each a single palette colour with its own delay. LzwSolid produces each frame's image data,
 * MakeGif joins the header, palette, optional loop block and frames, and WriteGif puts the bytes
 * in a scratch file. The tests check frame count, delays, size, drawing a chosen frame scaled into
 * a rectangle, a single frame without a delay, and refusal of files that are not GIFs.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DibCanvas.h"
#include "GifImage.h"
#include "PngFixture.h"

namespace {

const int kWidth = 8;
const int kHeight = 6;

// Writes the value as two bytes, low byte first, the order GIF uses for its 16-bit fields.
void Put16(std::string& out, int value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Image data of one colour index with 2-bit codes: a clear code before every two literals
// keeps the code width at 3 bits, so no dictionary has to be built.
std::string LzwSolid(int index, int pixels)
{
    // Code 4 is the clear code and 5 the end code for 2-bit codes. For 48 pixels this gives 24
    // clear codes, 48 literals and one end code: 73 codes.
    std::vector<int> codes;
    for (int i = 0; i < pixels; ++i) {
        if (i % 2 == 0)
            codes.push_back(4);
        codes.push_back(index);
    }
    codes.push_back(5);
    std::string bytes;
    unsigned int bits = 0;
    int count = 0;
    for (int code : codes) {
        // Codes are packed low bit first, 3 bits each. The 73 codes take 219 bits, so 27 full
        // bytes are written here.
        bits |= static_cast<unsigned int>(code) << count;
        count += 3;
        while (count >= 8) {
            bytes += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    }
    // The last 3 bits go out in a 28th byte.
    if (count > 0)
        bytes += static_cast<char>(bits & 0xFF);
    std::string blocks;
    // The LZW minimum code size of 2 comes before the data blocks.
    blocks += '\x02';
    // The data is split into sub-blocks of at most 255 bytes, each preceded by its length. The 28
    // bytes here fit in one sub-block.
    for (size_t i = 0; i < bytes.size(); i += 255) {
        std::string piece = bytes.substr(i, 255);
        blocks += static_cast<char>(piece.size());
        blocks += piece;
    }
    // A zero-length sub-block ends the image data.
    blocks += '\0';
    return blocks;
}

// An 8 x 6 GIF: one frame per (colour index, delay in hundredths) pair.
std::string MakeGif(const std::vector<std::pair<int, int>>& frames)
{
    std::string gif = "GIF89a";
    Put16(gif, kWidth);
    Put16(gif, kHeight);
    // Its low bits give a table size of 2^(1+1), which is 4 entries.
    gif += '\x91'; // global table of 4 colours
    gif += '\0';
    gif += '\0';
    // The Draw tests expect colour indexes 0, 1 and 2 to show as the first, second and third of
    // these entries.
    gif += std::string("\xFF\x00\x00"
                       "\x00\x00\xFF"
                       "\x00\xFF\x00"
                       "\x00\x00\x00",
                       12);
    // Only files with more than one frame get the loop block.
    if (frames.size() > 1)
        gif += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (const auto& [index, delay] : frames) {
        // Each frame gets a graphic control block carrying its delay in hundredths of a second.
        gif += std::string("\x21\xF9\x04\x04", 4);
        Put16(gif, delay);
        gif += std::string("\x00\x00", 2);
        // The frame covers the whole image from (0, 0), and its flags byte of 0 means it has no
        // local colour table.
        gif += '\x2C';
        Put16(gif, 0);
        Put16(gif, 0);
        Put16(gif, kWidth);
        Put16(gif, kHeight);
        gif += '\0';
        gif += LzwSolid(index, kWidth * kHeight);
    }
    // The trailer byte ends the file.
    gif += '\x3B';
    return gif;
}

std::wstring WriteGif(const wchar_t* name, const std::string& bytes)
{
    std::wstring path = kvtest::ScratchDir(L"gif") + name;
    EXPECT_TRUE(kvtest::WriteFileBytes(path, bytes));
    return path;
}

} // namespace

TEST(GifImage, AnimationGivesFramesDelaysAndSize)
{
    std::wstring path = WriteGif(L"two.gif", MakeGif({{0, 10}, {1, 30}}));
    CGifImage* gif = new CGifImage;
    ASSERT_NE(gif->LoadFromFile(path.c_str()), 0);
    EXPECT_NE(gif->IsAnimatedGif(), 0);
    EXPECT_EQ(gif->GetFrameCount(), 2u);
    // Delays are reported in milliseconds: 10 hundredths give 100. An index outside the frames, 2
    // or -1, gives 0.
    EXPECT_EQ(gif->GetFrameDelay(0), 100);
    EXPECT_EQ(gif->GetFrameDelay(1), 300);
    EXPECT_EQ(gif->GetFrameDelay(2), 0);
    EXPECT_EQ(gif->GetFrameDelay(-1), 0);
    EXPECT_EQ(gif->GetWidth(), kWidth);
    EXPECT_EQ(gif->GetHeight(), kHeight);
    delete gif;
}

TEST(GifImage, DrawsTheChosenFrameIntoTheRectangle)
{
    std::wstring path = WriteGif(L"draw.gif", MakeGif({{0, 10}, {1, 30}}));
    CGifImage gif;
    ASSERT_NE(gif.LoadFromFile(path.c_str()), 0);
    const uint32_t kGrey = 0x808080;
    const struct {
        int frame;
        uint32_t rgb;
    } cases[] = {{1, 0x0000FF}, {0, 0xFF0000}, {1, 0x0000FF}};
    for (const auto& c : cases) {
        // A 40 x 30 grey canvas. The rectangle from (4, 6) to (20, 18) draws the 8 x 6 frame at
        // twice its size.
        kvtest::DibCanvas canvas(40, 30, 0xFF000000 | kGrey);
        RECT rect = {4, 6, 4 + 2 * kWidth, 6 + 2 * kHeight};
        // The cases run in the order 1, 0, 1, so a frame drawn earlier cannot pass for the one
        // asked for.
        EXPECT_NE(gif.Draw(canvas.hdc(), rect, c.frame), 0);
        // Inside (away from the edges, where scaling may blend): the frame's colour.
        EXPECT_EQ(canvas.CountOther(7, 9, 17, 15, c.rgb), 0) << "frame " << c.frame;
        // Outside: untouched.
        EXPECT_EQ(canvas.CountOther(0, 0, 40, 5, kGrey), 0);
        // Columns 22 to 39 and rows 20 to 29 lie outside the rectangle, as do rows 0 to 4 checked
        // just above.
        EXPECT_EQ(canvas.CountOther(22, 0, 40, 30, kGrey), 0);
        EXPECT_EQ(canvas.CountOther(0, 20, 40, 30, kGrey), 0);
    }
    kvtest::DibCanvas canvas(8, 8);
    RECT rect = {0, 0, 8, 8};
    // Frame index 2 is past the last frame, and a null device context is refused too; both give 0.
    EXPECT_EQ(gif.Draw(canvas.hdc(), rect, 2), 0);
    EXPECT_EQ(gif.Draw(nullptr, rect, 0), 0);
}

TEST(GifImage, StillPictureAndFrameWithoutDelay)
{
    std::wstring path = WriteGif(L"still.gif", MakeGif({{2, 0}}));
    CGifImage gif;
    ASSERT_NE(gif.LoadFromFile(path.c_str()), 0);
    EXPECT_EQ(gif.IsAnimatedGif(), 0);
    EXPECT_EQ(gif.GetFrameCount(), 1u);
    // A frame with a delay of 0 reports DEFAULT_DELAY, and a single frame does not make the image
    // animated.
    EXPECT_EQ(gif.GetFrameDelay(0), static_cast<int>(CGifImage::DEFAULT_DELAY));
    kvtest::DibCanvas canvas(8, 6);
    RECT rect = {0, 0, 8, 6};
    EXPECT_NE(gif.Draw(canvas.hdc(), rect, 0), 0);
    EXPECT_EQ(canvas.Rgb(4, 3), 0x00FF00u);
}

TEST(GifImage, FilesThatAreNotGifsAreRefused)
{
    std::wstring dir = kvtest::ScratchDir(L"gif");
    std::wstring png = dir + L"picture.png";
    ASSERT_TRUE(kvtest::WriteCoordinatePng(png, 4, 4));
    std::wstring junk = WriteGif(L"junk.gif", "GIF89a not really");
    CGifImage gif;
    // A PNG, a file with a GIF signature but no valid body, and a missing file are each refused,
    // and the object stays empty.
    for (const std::wstring& path : {png, junk, dir + L"missing.gif"}) {
        EXPECT_EQ(gif.LoadFromFile(path.c_str()), 0);
        EXPECT_EQ(gif.GetFrameCount(), 0u);
        EXPECT_EQ(gif.GetWidth(), 0);
    }
    EXPECT_EQ(gif.LoadFromFile(nullptr), 0);
    // A refused load after a good one leaves the object empty.
    std::wstring good = WriteGif(L"good.gif", MakeGif({{0, 10}, {1, 10}}));
    ASSERT_NE(gif.LoadFromFile(good.c_str()), 0);
    // A refused load also empties an object that held a good image.
    EXPECT_EQ(gif.LoadFromFile(junk.c_str()), 0);
    EXPECT_EQ(gif.GetFrameCount(), 0u);
}
