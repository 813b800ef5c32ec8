/*
 * Checks FileUtil's FileExists, fileSize and GetModulePath on files in a scratch folder and on the
 * program's folder, including null, empty and too-small inputs.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FileUtil.h"
#include "PngFixture.h"

TEST(FileUtil, FileExistsOnlyForFiles)
{
    std::wstring dir = kvtest::ScratchDir(L"fileutil");
    std::wstring file = dir + L"present.bin";
    ASSERT_TRUE(kvtest::WriteFileBytes(file, "x"));
    EXPECT_NE(FileExists(file.c_str()), 0);
    EXPECT_EQ(FileExists((dir + L"missing.bin").c_str()), 0);
    // Only files count: an existing folder, an empty path and null all give 0.
    EXPECT_EQ(FileExists(dir.c_str()), 0) << "a folder is not a file";
    EXPECT_EQ(FileExists(L""), 0);
    EXPECT_EQ(FileExists(nullptr), 0);
}

TEST(FileUtil, FileSizeKeepsThePosition)
{
    std::wstring file = kvtest::ScratchDir(L"fileutil") + L"sized.bin";
    ASSERT_TRUE(kvtest::WriteFileBytes(file, std::string(1234, 'q')));
    FILE* f = _wfopen(file.c_str(), L"rb");
    ASSERT_NE(f, nullptr);
    char head[10];
    ASSERT_EQ(fread(head, 1, sizeof(head), f), sizeof(head));
    // fileSize gives the whole size, 1234, while the read position stays at 10.
    EXPECT_EQ(fileSize(f), 1234);
    EXPECT_EQ(ftell(f), 10);
    fclose(f);

    f = _wfopen(file.c_str(), L"wb+");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(fileSize(f), 0);
    fwrite("abcdef", 1, 6, f);
    // Six bytes written but not yet flushed are already counted.
    EXPECT_EQ(fileSize(f), 6) << "buffered bytes count";
    fclose(f);
    // A null stream gives -1.
    EXPECT_EQ(fileSize(nullptr), -1);
}

TEST(FileUtil, ModulePathIsTheProgramFolder)
{
    wchar_t buffer[MAX_PATH];
    // The returned length counts the characters up to and including the trailing backslash.
    int length = GetModulePath(buffer, MAX_PATH);
    EXPECT_EQ(std::wstring(buffer), kvtest::ProgramDir());
    EXPECT_EQ(length, static_cast<int>(kvtest::ProgramDir().size()));
    EXPECT_EQ(buffer[length - 1], L'\\');

    wchar_t small[4] = L"abc";
    // A buffer of 4 characters is too small: the call returns 0 and leaves an empty string.
    EXPECT_EQ(GetModulePath(small, 4), 0);
    EXPECT_STREQ(small, L"");
}
