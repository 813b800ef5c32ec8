/*
 * Checks the MD5 helpers against fixed digests, against a CMd5 object fed in five-byte pieces
 * around the block padding boundaries, and against bad arguments. Md5Text fills the output area
 * with 'X' before each call, so a missing terminator or an untouched byte shows up in the
 * comparison.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Md5.h"

namespace {

// Runs MD5_32 into a 34-byte area, expects 32 hex digits followed by two zero bytes, and returns
// the text up to the first terminator.
std::string Md5Text(const std::string& data)
{
    char out[34];
    memset(out, 'X', sizeof(out));
    MD5_32(data.data(), static_cast<int>(data.size()), out);
    EXPECT_EQ(out[32], '\0');
    EXPECT_EQ(out[33], '\0');
    return std::string(out);
}

} // namespace

TEST(Md5, KnownDigests)
{
    const struct {
        std::string data;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Md5Text(c.data), c.digest) << c.data.size() << " bytes";
}

TEST(Md5, PaddingBoundariesMatchPiecewiseDigest)
{
    // Lengths around 56 and 64 bytes. With the 0x80 byte and the 8-byte length, 55 bytes still fit
    // one 64-byte block, while 56 need a second block; 119 and 120 repeat this one block later.
    for (size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u}) {
        std::string data(length, '\0');
        for (size_t i = 0; i < length; ++i)
            data[i] = static_cast<char>(i * 7 + 3);
        CMd5 md5;
        // Feeds five bytes at a time with a shorter last piece, so partial blocks must be buffered
        // between calls. For example, 56 ends with a one-byte piece and 55 ends with a full five.
        for (size_t i = 0; i < length; i += 5)
            md5.Update(data.data() + i, length - i < 5 ? length - i : 5);
        unsigned char digest[16];
        md5.Final(digest);
        char hex[33];
        for (int i = 0; i < 16; ++i)
            snprintf(hex + i * 2, 3, "%02x", digest[i]);
        EXPECT_EQ(Md5Text(data), hex) << length;
    }
}

TEST(Md5, BadArgumentsLeaveTheAreaZeroed)
{
    char out[34];
    memset(out, 'X', sizeof(out));
    // A null source with a positive length, and then a negative length, must both clear all 34
    // bytes rather than leave the 'X' fill.
    MD5_32(nullptr, 5, out);
    EXPECT_EQ(std::string(out, 34), std::string(34, '\0'));
    memset(out, 'X', sizeof(out));
    MD5_32("abc", -1, out);
    EXPECT_EQ(std::string(out, 34), std::string(34, '\0'));
    // Null with length zero counts as empty input and gives the empty-input digest.
    MD5_32(nullptr, 0, out);
    EXPECT_STREQ(out, "d41d8cd98f00b204e9800998ecf8427e");
}
