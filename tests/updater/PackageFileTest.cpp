#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PackageFile.h"
#include "PngFixture.h"

// The download's package file: the pieces libcurl hands over land in order whatever their
// sizes against the gathering buffer, and the size counts every byte accepted.
namespace {

std::string Bytes(size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 31 + seed + i / 4093);
    return bytes;
}

std::wstring TestPath(const wchar_t* name)
{
    return kvtest::ProgramDir() + name;
}

std::string Ansi(const std::wstring& path)
{
    char ansi[MAX_PATH];
    WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, ansi, MAX_PATH, nullptr, nullptr);
    return ansi;
}

} // namespace

TEST(PackageFile, PiecesAroundTheBufferSizeLandInOrder)
{
    // Pieces smaller than, equal to, and larger than the gathering buffer, and ones that end
    // exactly on its boundary.
    const struct {
        const char* what;
        std::vector<size_t> pieces;
    } kCases[] = {
        {"one byte", {1}},
        {"libcurl's blocks", {16384, 16384, 16384, 5}},
        {"a whole buffer", {262144}},
        {"a buffer and one", {262144, 1}},
        {"across two buffers", {200000, 200000, 200000}},
        {"larger than the buffer", {700000, 3}},
        {"nothing", {}},
    };
    const std::wstring path = TestPath(L"package-file-pieces.bin");
    for (const auto& c : kCases) {
        std::string expected;
        CPackageFile file;
        ASSERT_TRUE(file.Create(Ansi(path).c_str())) << c.what;
        unsigned seed = 0;
        for (size_t size : c.pieces) {
            const std::string piece = Bytes(size, ++seed);
            ASSERT_TRUE(file.Append(piece.data(), piece.size())) << c.what;
            expected += piece;
            EXPECT_EQ(expected.size(), file.Size()) << c.what;
        }
        EXPECT_TRUE(file.Flush()) << c.what;
        EXPECT_TRUE(expected == kvtest::ReadFileBytes(path)) << c.what;
        EXPECT_TRUE(file.Close()) << c.what;
        EXPECT_TRUE(expected == kvtest::ReadFileBytes(path)) << c.what;
    }
    DeleteFileW(path.c_str());
}

TEST(PackageFile, CreateEmptiesAnOldFileAndRefusesAFolder)
{
    const std::wstring path = TestPath(L"package-file-old.bin");
    {
        CPackageFile file;
        ASSERT_TRUE(file.Create(Ansi(path).c_str()));
        const std::string old = Bytes(5000, 7);
        ASSERT_TRUE(file.Append(old.data(), old.size()));
    }
    ASSERT_EQ(5000u, kvtest::ReadFileBytes(path).size());
    CPackageFile again;
    ASSERT_TRUE(again.Create(Ansi(path).c_str()));
    EXPECT_EQ(0u, again.Size());
    EXPECT_TRUE(again.Close());
    EXPECT_EQ("", kvtest::ReadFileBytes(path));
    DeleteFileW(path.c_str());

    // A folder cannot be the package; nothing is accepted and closing reports the failure.
    const std::wstring folder = TestPath(L"package-file-folder");
    CreateDirectoryW(folder.c_str(), nullptr);
    CPackageFile refused;
    EXPECT_FALSE(refused.Create(Ansi(folder).c_str()));
    EXPECT_FALSE(refused.Append("x", 1));
    EXPECT_EQ(0u, refused.Size());
    EXPECT_FALSE(refused.Close());
    RemoveDirectoryW(folder.c_str());
}
