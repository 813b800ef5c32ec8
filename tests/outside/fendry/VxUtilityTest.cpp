#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "VxUtility.h"

TEST(VxStrncpy, CopiesWithinTheBound)
{
    const struct {
        const char* source;
        int size;
        const char* expected;
        int touched; // bytes of the destination that may change
    } cases[] = {
        {"abcdef", 16, "abcdef", 7}, // short text
        {"abcdef", 7, "abcdef", 7},  // exact fit
        {"abcdef", 6, "abcde", 6},   // one too long: cut
        {"abcdef", 1, "", 1},        // room for the terminator only
        {"", 8, "", 1},
        {nullptr, 8, "", 1}, // NULL source: empty text
    };
    for (const auto& c : cases) {
        char destination[20];
        memset(destination, 'X', sizeof(destination));
        EXPECT_EQ(vxUtility::vxStrncpy(destination, c.source, c.size), destination);
        EXPECT_STREQ(destination, c.expected) << c.size;
        for (int i = c.touched; i < static_cast<int>(sizeof(destination)); ++i)
            EXPECT_EQ(destination[i], 'X') << "byte " << i << " size " << c.size;
    }
}

TEST(VxStrncpy, SizeZeroOrLessWritesNothing)
{
    for (int size : {0, -1}) {
        char destination[4] = {'X', 'X', 'X', 'X'};
        vxUtility::vxStrncpy(destination, "abc", size);
        EXPECT_EQ(std::string(destination, 4), "XXXX");
    }
    EXPECT_EQ(vxUtility::vxStrncpy(nullptr, "abc", 4), nullptr);
}

TEST(VxStrncpy, ReadsTheSourceOnlyToItsTerminator)
{
    // A short text at the very end of readable memory, copied with a bound far past it.
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    DWORD page = system.dwPageSize;
    auto* memory = static_cast<char*>(
        VirtualAlloc(nullptr, page * 2, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(memory, nullptr);
    DWORD old;
    ASSERT_TRUE(VirtualProtect(memory + page, page, PAGE_NOACCESS, &old));
    char* source = memory + page - 3;
    memcpy(source, "ab", 3);
    char destination[260];
    vxUtility::vxStrncpy(destination, source, sizeof(destination));
    EXPECT_STREQ(destination, "ab");
    VirtualFree(memory, 0, MEM_RELEASE);
}
