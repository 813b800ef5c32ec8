/*
 * Checks that the Windows environment the tests run in can handle CJK text. The ANSI code page
 * must be 936, and a file with a CJK name must be created, written, read back byte for byte, found
 * under its own name in a folder listing, and deleted.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "PngFixture.h"

// Received files, pictures and unpacked update entries carry CJK names; Wine can only create
// them when the Unix locale it runs under is really generated.
TEST(WineEnv, AnsiCodePageIs936)
{
    EXPECT_EQ(GetACP(), 936u);
}

TEST(WineEnv, FileWithCjkNameIsWrittenReadAndListed)
{
    const std::wstring dir = kvtest::ScratchDir(L"wineenv");
    const std::wstring name = L"中文文件名.txt";
    const std::wstring path = dir + name;
    const char text[] = "\xe4\xbd\xa0\xe5\xa5\xbd, bytes as written";

    // CREATE_ALWAYS replaces any file of the same name already in the scratch folder.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "CreateFileW failed with " << GetLastError();
    DWORD written = 0;
    // sizeof(text) - 1 leaves out the terminating zero, so only the text bytes are written and
    // later compared.
    EXPECT_TRUE(WriteFile(file, text, sizeof(text) - 1, &written, nullptr));
    EXPECT_EQ(written, sizeof(text) - 1);
    CloseHandle(file);

    file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "reopening failed with " << GetLastError();
    char back[64] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(file, back, sizeof(back), &read, nullptr));
    CloseHandle(file);
    EXPECT_EQ(std::string(back, read), std::string(text, sizeof(text) - 1));

    WIN32_FIND_DATAW found;
    // Comparing cFileName from a wildcard listing shows that the name is stored and reported as
    // written, not only reachable by its path.
    HANDLE find = FindFirstFileW((dir + L"*").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    bool listed = false;
    do {
        listed = listed || name == found.cFileName;
    } while (FindNextFileW(find, &found));
    FindClose(find);
    EXPECT_TRUE(listed) << "the file is not in the folder's listing under its own name";
    EXPECT_TRUE(DeleteFileW(path.c_str()));
}
