/*
 * Checks the Convert.h functions that convert text between the local ANSI code page, UTF-8 and
 * UTF-16. One case table is run in both directions. The sized forms are tested at their input and
 * output bounds, including refusals that leave an empty string. UnicodeToAnsi returns a pointer to
 * a buffer, and the last test shows that each thread gets its own buffer. The fixture stops each
 * test unless the code page is 936, because every byte string here is written for it.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Convert.h"

namespace {

// One text in both encodings; a ConvertTest test runs it in each direction.
struct Case {
    const char* from;
    const char* to;
    int count; // bytes written, NUL included
};

// Code page 936: U+4E2D is D6 D0, U+6587 is CE C4.
const Case kAnsiToUtf8[] = {
    {"", "", 1},
    {"abc", "abc", 4},
    {"\xD6\xD0", "\xE4\xB8\xAD", 4},
    {"\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87", 7},
    {"a\xD6\xD0z", "a\xE4\xB8\xADz", 6},
};

class ConvertTest : public ::testing::Test {
protected:
    // ASSERT in SetUp stops the test if the code page is wrong, so no byte comparison runs under
    // another code page.
    void SetUp() override { ASSERT_EQ(GetACP(), 936u) << "the tests run with LC_ALL=zh_CN.UTF-8"; }
};

} // namespace

TEST_F(ConvertTest, MultiToUtf8CountsTheTerminator)
{
    // Filling out with 'X' first shows whether any byte was written past the terminator. For
    // example "abc" gives a count of 4, so out[4] must still be 'X'.
    for (const Case& c : kAnsiToUtf8) {
        char out[64];
        memset(out, 'X', sizeof(out));
        EXPECT_EQ(MultiToUtf8(c.from, out), c.count) << c.from;
        EXPECT_STREQ(out, c.to);
        EXPECT_EQ(out[c.count], 'X') << "nothing written past the terminator";
    }
}

TEST_F(ConvertTest, Utf8ToMultiIsTheReverse)
{
    for (const Case& c : kAnsiToUtf8) {
        char out[64];
        memset(out, 'X', sizeof(out));
        // The reverse count is the ANSI length plus the terminator, so D6 D0 gives 3.
        int count = static_cast<int>(strlen(c.from)) + 1;
        EXPECT_EQ(Utf8ToMulti(c.to, out), count) << c.from;
        EXPECT_STREQ(out, c.from);
        EXPECT_EQ(out[count], 'X');
    }
}

TEST_F(ConvertTest, NullTextGivesEmptyResultAndZero)
{
    char out[4] = "abc";
    EXPECT_EQ(MultiToUtf8(nullptr, out), 0);
    EXPECT_STREQ(out, "");
    strcpy(out, "abc");
    EXPECT_EQ(Utf8ToMulti(nullptr, out), 0);
    EXPECT_STREQ(out, "");
    // A null output area also gives 0.
    EXPECT_EQ(MultiToUtf8("abc", nullptr), 0);
}

TEST_F(ConvertTest, SizedFormsStopAtTheirBounds)
{
    char out[16];
    // Input length without a terminator: only the first three bytes are converted.
    EXPECT_EQ(Utf8ToMultiN("\xE4\xB8\xAD"
                           "xyz",
                           3, out, sizeof(out)),
              3);
    EXPECT_STREQ(out, "\xD6\xD0");
    // A terminator inside the length ends the text.
    EXPECT_EQ(MultiToUtf8N("ab\0cd", 5, out, sizeof(out)), 3);
    EXPECT_STREQ(out, "ab");
    // Output too small: refused, empty text, nothing past the area.
    memset(out, 'X', sizeof(out));
    // Four ANSI bytes become 6 UTF-8 bytes, plus a terminator makes 7, which does not fit in 6.
    // Only out[0] is set, to the terminator.
    EXPECT_EQ(MultiToUtf8N("\xD6\xD0\xCE\xC4", -1, out, 6), 0);
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(out[6], 'X');
    // Exact fit.
    EXPECT_EQ(MultiToUtf8N("\xD6\xD0\xCE\xC4", -1, out, 7), 7);
    EXPECT_STREQ(out, "\xE4\xB8\xAD\xE6\x96\x87");
    // An output size of 0 also gives 0.
    EXPECT_EQ(MultiToUtf8N("abc", -1, out, 0), 0);
    // Room for the terminator only: a non-empty text does not fit.
    memset(out, 'X', sizeof(out));
    EXPECT_EQ(MultiToUtf8N("abc", -1, out, 1), 0);
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(out[1], 'X');
    wchar_t one[2] = {L'X', L'X'};
    // The wide form refuses in the same way, with its sizes counted in wchar_t units.
    EXPECT_EQ(AnsiToUnicodeN("abc", -1, one, 1), 0);
    EXPECT_EQ(one[0], L'\0');
    EXPECT_EQ(one[1], L'X');
    // An empty input with room for one byte fits: only the terminator is written, and the count is
    // 1.
    EXPECT_EQ(Utf8ToMultiN("", 0, out, 1), 1);
    EXPECT_STREQ(out, "");

    wchar_t wide[8];
    // Wide counts are in wchar_t units: two characters plus the terminator give 3.
    EXPECT_EQ(AnsiToUnicodeN("\xD6\xD0\xCE\xC4", -1, wide, 8), 3);
    EXPECT_STREQ(wide, L"\x4E2D\x6587");
    EXPECT_EQ(Utf8ToUnicodeN("\xE4\xB8\xAD", -1, wide, 8), 2);
    EXPECT_STREQ(wide, L"\x4E2D");
    EXPECT_EQ(UnicodeToUtf8N(L"\x4E2D", -1, out, sizeof(out)), 4);
    EXPECT_STREQ(out, "\xE4\xB8\xAD");
    // A length of 1 converts only the first of the two characters, giving 2 bytes plus a
    // terminator: 3.
    EXPECT_EQ(UnicodeToAnsiN(L"\x4E2D\x6587", 1, out, sizeof(out)), 3);
    EXPECT_STREQ(out, "\xD6\xD0");
}

TEST_F(ConvertTest, UnicodeToAnsiGivesLocalText)
{
    EXPECT_STREQ(UnicodeToAnsi(L"\x4E2D\x6587 ok"), "\xD6\xD0\xCE\xC4 ok");
    EXPECT_STREQ(UnicodeToAnsi(L""), "");
    EXPECT_STREQ(UnicodeToAnsi(nullptr), "");
    // 5000 wide characters give 10000 ANSI bytes, and the test expects the whole text back.
    std::wstring longText(5000, L'\x4E2D');
    std::string expected;
    for (int i = 0; i < 5000; ++i)
        expected += "\xD6\xD0";
    EXPECT_EQ(std::string(UnicodeToAnsi(longText.c_str())), expected);
}

namespace {

// Copies the result into the caller's string before the thread ends.
DWORD WINAPI ConvertOnThread(void* param)
{
    auto* result = static_cast<std::string*>(param);
    *result = UnicodeToAnsi(L"thread");
    return 0;
}

} // namespace

TEST_F(ConvertTest, UnicodeToAnsiBufferIsPerThread)
{
    // Taken before the other thread converts, and still expected to read "main" afterwards, which
    // it can only do if each thread has its own buffer.
    const char* mine = UnicodeToAnsi(L"main");
    std::string theirs;
    HANDLE thread = CreateThread(nullptr, 0, ConvertOnThread, &theirs, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    EXPECT_EQ(theirs, "thread");
    EXPECT_STREQ(mine, "main");
}
