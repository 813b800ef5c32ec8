/*
 * Writes test packages with minizip's deflating writer, setting the DOS time, host, attributes,
 * extra field, UTF-8 flag or password per entry. The install step's ExtractPackage then unpacks
 * them, through the Install fixture, into a scratch "inst\" folder. Tests check file names,
 * contents, times, attributes and the count ExtractPackage returns. The zip layer is also called
 * directly, through ZipCleanName and the archive handle and index functions.
 */
#include <windows.h>

#include <minizip/zip.h>
#include <zlib.h>

#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Install.h"
#include "PngFixture.h"
#include "ZipArchive.h"

// Packages written by the tests with minizip's writer, unpacked by the install step's zip layer
// into a scratch installation folder.
namespace {

// The defaults give a plain DOS-made entry with no attributes and no encryption. Tests override
// single fields.
struct Entry {
    Entry(std::string n, std::string d) : name(std::move(n)), data(std::move(d)) {}
    std::string name;
    std::string data;
    // High byte is the host, low byte the version: 20 is version 2.0, and 3 << 8 | 20 marks a Unix
    // host.
    uint16_t madeBy = 20;       // host 0 (DOS), version 2.0
    // For a Unix host the upper 16 bits hold the file mode. 0x10 is the DOS directory bit.
    unsigned long external = 0; // external attributes
    std::string extra;          // local extra field
    bool utf8 = false;          // general-purpose bit 11
    // Non-null makes minizip encrypt the entry with this password.
    const char* password = nullptr;
};

// 2020-05-17 10:20:30 as the DOS date and time.
const uLong kDosTime =
    (static_cast<uLong>((2020 - 1980) << 9 | 5 << 5 | 17) << 16) | (10 << 11 | 20 << 5 | 30 / 2);

bool WriteZip(const std::wstring& path, const std::vector<Entry>& entries)
{
    // Each wide character is narrowed to one byte, so scratch paths must be ASCII.
    const std::string ansi(path.begin(), path.end());
    // APPEND_STATUS_CREATE replaces any file at the path, so a test can rewrite the package
    // between extractions.
    zipFile zip = zipOpen64(ansi.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    for (const Entry& e : entries) {
        zip_fileinfo info = {};
        info.dosDate = kDosTime;
        info.external_fa = e.external;
        // The CRC is computed up front because minizip takes it as the value for the encryption
        // header.
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(e.data.data()),
                                static_cast<uInt>(e.data.size()));
        // The negative window size asks for raw deflate data, as zip entries store it. 0x800 sets
        // the UTF-8 name flag.
        if (zipOpenNewFileInZip4_64(zip, e.name.c_str(), &info, e.extra.data(),
                                    static_cast<uInt>(e.extra.size()), nullptr, 0, nullptr,
                                    Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                    Z_DEFAULT_STRATEGY, e.password, crc, e.madeBy,
                                    e.utf8 ? 0x800 : 0, 0) != ZIP_OK ||
            zipWriteInFileInZip(zip, e.data.data(), static_cast<unsigned>(e.data.size())) !=
                ZIP_OK ||
            zipCloseFileInZip(zip) != ZIP_OK) {
            // On any failure the archive is closed, and the partly written file stays behind.
            zipClose(zip, nullptr);
            return false;
        }
    }
    return zipClose(zip, nullptr) == ZIP_OK;
}

// A fresh folder holding "inst\" (the installation) and the package beside it.
struct Install {
    explicit Install(const wchar_t* name)
    {
        root = kvtest::ScratchDir(name);
        folder = root + L"inst\\";
        Clear(root);
        CreateDirectoryW(folder.c_str(), nullptr);
        package = root + L"pkg.zip";
    }
    // dir must end with a backslash. Attributes are reset first, so read-only files and folders
    // can be deleted. Subfolders are emptied recursively and then removed.
    static void Clear(const std::wstring& dir)
    {
        WIN32_FIND_DATAW fd;
        HANDLE find = FindFirstFileW((dir + L"*").c_str(), &fd);
        if (find == INVALID_HANDLE_VALUE)
            return;
        do {
            const std::wstring name = fd.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = dir + name;
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                Clear(path + L"\\");
                RemoveDirectoryW(path.c_str());
            } else {
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(find, &fd));
        FindClose(find);
    }
    // The tests expect 0 when every entry is written, the number of refused or failed entries
    // otherwise, and -1 when the package cannot be opened as a zip.
    int Extract() const
    {
        const std::string ansi(package.begin(), package.end());
        return ExtractPackage(ansi.c_str(), folder.c_str());
    }
    // Lists one level only, in the order FindFirstFileW returns, without "." and "..".
    std::vector<std::wstring> Names(const std::wstring& dir) const
    {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW fd;
        HANDLE find = FindFirstFileW((dir + L"*").c_str(), &fd);
        if (find == INVALID_HANDLE_VALUE)
            return names;
        do {
            if (wcscmp(fd.cFileName, L".") && wcscmp(fd.cFileName, L".."))
                names.push_back(fd.cFileName);
        } while (FindNextFileW(find, &fd));
        FindClose(find);
        return names;
    }
    std::wstring root, folder, package;
};

// DOS times in a zip are local wall-clock times, so extracted times are compared after conversion
// to local time.
SYSTEMTIME LocalTime(const FILETIME& utc)
{
    FILETIME local;
    FileTimeToLocalFileTime(&utc, &local);
    SYSTEMTIME st;
    FileTimeToSystemTime(&local, &st);
    return st;
}

// which follows GetFileTime's order: 0 creation, 1 last access, 2 last write.
FILETIME Times(const std::wstring& path, int which)
{
    FILETIME t[3] = {};
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    GetFileTime(f, &t[0], &t[1], &t[2]);
    CloseHandle(f);
    return t[which];
}

} // namespace

TEST(Zip, NamesAreCleanedOfDrivesRootsAndParentSteps)
{
    struct Case {
        const char* raw;
        const wchar_t* clean;
    } cases[] = {
        {"../x.txt", L"x.txt"},       {"C:\\x.txt", L"x.txt"},
        {"\\x.txt", L"x.txt"},        {"/abs/x.txt", L"abs/x.txt"},
        {"a/../../x.txt", L"x.txt"},  {"..\\..\\..\\x.txt", L"x.txt"},
        {"a/b\\..\\c.txt", L"c.txt"}, {"C:/..//x.txt", L"x.txt"},
        {"a/b/c.txt", L"a/b/c.txt"},  {"\xE6\x9B\xB4\xE6\x96\xB0/x.txt", L"更新/x.txt"},
    };
    // Per the cases, a ".." step drops everything before it, not just the last folder:
    // "a/b\..\c.txt" comes out "c.txt", not "a/c.txt". Drive letters and leading separators are
    // removed, the remaining separators are kept as written, and UTF-8 names become wide text.
    for (const Case& c : cases) {
        wchar_t name[260];
        ZipCleanName(c.raw, name, 260);
        EXPECT_STREQ(c.clean, name) << c.raw;
    }
}

TEST(Zip, TraversalNamesLandInsideTheFolder)
{
    Install install(L"zip-traversal");
    ASSERT_TRUE(WriteZip(install.package, {{"../x1.txt", "1"},
                                           {"C:\\x2.txt", "2"},
                                           {"\\x3.txt", "3"},
                                           {"a/../../x4.txt", "4"},
                                           {"..", "5"},
                                           {"d/..", "6"}}));
    // ".." alone and "d/.." name no file: refused.
    EXPECT_EQ(2, install.Extract());
    for (int i = 1; i <= 4; ++i) {
        const std::wstring path = install.folder + L"x" + std::to_wstring(i) + L".txt";
        EXPECT_EQ(std::to_string(i), kvtest::ReadFileBytes(path)) << i;
    }
    // Beside the installation only the package.
    EXPECT_EQ(2u, install.Names(install.root).size());
}

TEST(Zip, NestedFoldersTimesNamesAndAttributes)
{
    Install install(L"zip-nested");
    // Extended-timestamp extra field: the "UT" tag, a data size of 5, and flag 1 saying a
    // modification time follows. Then come the 4 bytes of the int32, little-endian on Windows.
    std::string ut("UT\x05\x00\x01", 5);
    const int32_t mtime = 1600000000;
    ut.append(reinterpret_cast<const char*>(&mtime), 4);
    Entry readOnly = {"ro.txt", "read only"};
    readOnly.madeBy = 3 << 8 | 20;       // Unix
    // Unix mode 0100444 is a regular file with no write bits, which must come out with the
    // read-only attribute. The 0100644 entry must not.
    readOnly.external = 0100444ul << 16; // r--r--r--
    Entry writable = {"rw.txt", "writable"};
    writable.madeBy = 3 << 8 | 20;
    writable.external = 0100644ul << 16;
    Entry cjk = {"\xE6\x9B\xB4\xE6\x96\xB0/\xE8\xAF\xB4\xE6\x98\x8E.txt", "cjk"};
    cjk.utf8 = true;
    Entry stamped = {"ut.txt", "stamped"};
    stamped.extra = ut;
    Entry folder = {"empty/", ""};
    folder.external = 0x10;
    ASSERT_TRUE(WriteZip(
        install.package,
        {{"a/b/c.txt", std::string(40000, 'c')}, stamped, readOnly, writable, cjk, folder}));
    EXPECT_EQ(0, install.Extract());

    const std::wstring c = install.folder + L"a\\b\\c.txt";
    EXPECT_EQ(std::string(40000, 'c'), kvtest::ReadFileBytes(c));
    const SYSTEMTIME written = LocalTime(Times(c, 2));
    EXPECT_EQ(2020, written.wYear);
    EXPECT_EQ(5, written.wMonth);
    EXPECT_EQ(17, written.wDay);
    EXPECT_EQ(10, written.wHour);
    EXPECT_EQ(20, written.wMinute);
    // 30 survives exactly because DOS times count seconds in 2-second units, 30 / 2 = 15.
    EXPECT_EQ(30, written.wSecond);

    // The extended time replaces the modification time only.
    const FILETIME modified = Times(install.folder + L"ut.txt", 2);
    ULARGE_INTEGER ticks = {{modified.dwLowDateTime, modified.dwHighDateTime}};
    // 116444736000000000 is the count of 100 ns ticks from 1601 to 1970. Subtracting it and
    // dividing by 10^7 turns the FILETIME into Unix seconds.
    EXPECT_EQ(1600000000ull, (ticks.QuadPart - 116444736000000000ull) / 10000000ull);
    // The creation time still comes from the DOS date.
    EXPECT_EQ(2020, LocalTime(Times(install.folder + L"ut.txt", 0)).wYear);

    EXPECT_NE(0u,
              GetFileAttributesW((install.folder + L"ro.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(0u,
              GetFileAttributesW((install.folder + L"rw.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ("cjk", kvtest::ReadFileBytes(install.folder + L"更新\\说明.txt"));
    EXPECT_NE(0u,
              GetFileAttributesW((install.folder + L"empty").c_str()) & FILE_ATTRIBUTE_DIRECTORY);

    // The next update replaces the read-only file.
    readOnly.data = "new version";
    // Re-extracting must overwrite the file even though it is now read-only.
    ASSERT_TRUE(WriteZip(install.package, {readOnly}));
    EXPECT_EQ(0, install.Extract());
    EXPECT_EQ("new version", kvtest::ReadFileBytes(install.folder + L"ro.txt"));
}

TEST(Zip, EmptyDamagedAndEncryptedPackages)
{
    Install install(L"zip-bad");
    // An empty package is its end record alone, which minizip does not open: either way no
    // entry fails and nothing is written.
    ASSERT_TRUE(WriteZip(install.package, {}));
    EXPECT_LE(install.Extract(), 0);
    EXPECT_TRUE(install.Names(install.folder).empty());

    ASSERT_TRUE(kvtest::WriteFileBytes(install.package, std::string(3000, '\x5A')));
    // 3000 arbitrary bytes have no end record, so the package is not a zip and the result is -1.
    EXPECT_EQ(-1, install.Extract());

    // A package cut in the middle of its data keeps the directory missing: not a zip.
    ASSERT_TRUE(WriteZip(install.package, {{"big.txt", std::string(100000, 'b')}}));
    std::string bytes = kvtest::ReadFileBytes(install.package);
    // Halving the file cuts off the central directory and end record.
    ASSERT_TRUE(kvtest::WriteFileBytes(install.package, bytes.substr(0, bytes.size() / 2)));
    EXPECT_EQ(-1, install.Extract());

    // Damaged data inside an intact directory: the old file stays as it was.
    ASSERT_TRUE(kvtest::WriteFileBytes(install.folder + L"big.txt", "old"));
    ASSERT_TRUE(WriteZip(install.package, {{"big.txt", std::string(100000, 'b')}}));
    bytes = kvtest::ReadFileBytes(install.package);
    // The local header plus the 7-byte name take 37 bytes, so bytes 60 to 199 fall inside the
    // compressed data. The directory stays intact, only this entry fails, and the count is 1.
    for (size_t i = 60; i < 200; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x55);
    ASSERT_TRUE(kvtest::WriteFileBytes(install.package, bytes));
    EXPECT_EQ(1, install.Extract());
    EXPECT_EQ("old", kvtest::ReadFileBytes(install.folder + L"big.txt"));

    Entry secret = {"secret.txt", "top secret"};
    secret.password = "pw";
    ASSERT_TRUE(WriteZip(install.package, {secret, {"plain.txt", "plain"}}));
    // The encrypted entry is counted as one failure and not written. The plain entry after it
    // still is.
    EXPECT_EQ(1, install.Extract());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES,
              GetFileAttributesW((install.folder + L"secret.txt").c_str()));
    EXPECT_EQ("plain", kvtest::ReadFileBytes(install.folder + L"plain.txt"));
}

TEST(Zip, LockedFileKeepsItsOldVersionAndIsReported)
{
    Install install(L"zip-locked");
    const std::wstring locked = install.folder + L"locked.dll";
    ASSERT_TRUE(kvtest::WriteFileBytes(locked, "old"));
    ASSERT_TRUE(WriteZip(install.package, {{"locked.dll", "new"}, {"free.txt", "free"}}));
    // Share mode 0 keeps the file from being opened or replaced until the handle is closed.
    HANDLE hold = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hold);
    EXPECT_EQ(1, install.Extract());
    CloseHandle(hold);
    EXPECT_EQ("old", kvtest::ReadFileBytes(locked));
    EXPECT_EQ("free", kvtest::ReadFileBytes(install.folder + L"free.txt"));
    // No piece of the new version is left behind.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((locked + L".kvpart").c_str()));
}

TEST(Zip, HandlesAndIndexesAreChecked)
{
    Install install(L"zip-args");
    ASSERT_TRUE(WriteZip(install.package, {{"a.txt", "a"}, {"b.txt", "b"}}));
    ZipHandle* zip = ZipOpenArchive(install.package.c_str());
    ASSERT_NE(nullptr, zip);
    ZipEntryRecord entry;
    // Index -1 fills the record with the archive's summary, whose index field holds the entry
    // count, 2 here.
    EXPECT_EQ(ZR_OK, ZipGetEntry(zip, -1, &entry));
    EXPECT_EQ(2, entry.index);
    EXPECT_EQ(ZR_OK, ZipGetEntry(zip, 1, &entry));
    EXPECT_STREQ(L"b.txt", entry.name);
    EXPECT_EQ(1, entry.uncompressedSize);
    // Backwards to the first entry.
    EXPECT_EQ(ZR_OK, ZipGetEntry(zip, 0, &entry));
    EXPECT_STREQ(L"a.txt", entry.name);
    // Valid indexes are 0 to count - 1. Any other index except -1 is an argument error.
    EXPECT_EQ(ZR_E_ARGUMENT, ZipGetEntry(zip, 2, &entry));
    EXPECT_EQ(ZR_E_ARGUMENT, ZipGetEntry(zip, -2, &entry));
    EXPECT_EQ(ZR_E_ARGUMENT, ZipGetEntry(nullptr, 0, &entry));
    EXPECT_EQ(ZR_E_ARGUMENT, ZipExtractEntry(zip, 5, L"x"));
    // Target names that climb out of the folder or name a drive are refused when the file is
    // opened.
    EXPECT_EQ(ZR_E_OPEN, ZipExtractEntry(zip, 0, L"..\\escape.txt"));
    EXPECT_EQ(ZR_E_OPEN, ZipExtractEntry(zip, 0, L"C:\\escape.txt"));
    // A handle whose first field is 2 is not an archive handle. Close refuses it, and with a real
    // object the lookup reports ZR_E_KIND.
    ZipHandle other = {2, nullptr};
    EXPECT_EQ(ZR_E_ARGUMENT, ZipCloseArchive(&other));
    ZipHandle wrongKind = {2, zip->object};
    EXPECT_EQ(ZR_E_KIND, ZipGetEntry(&wrongKind, 0, &entry));
    // zip is not used after this call.
    EXPECT_EQ(ZR_OK, ZipCloseArchive(zip));
    EXPECT_EQ(ZR_E_ARGUMENT, ZipCloseArchive(nullptr));
    EXPECT_EQ(nullptr, ZipOpenArchive((install.root + L"missing.zip").c_str()));
}
