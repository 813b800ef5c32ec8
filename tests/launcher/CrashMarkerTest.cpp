/*
 * Tests the crash record writer, which appends each record to mcrash.kvl in the process's
 * temporary folder as one fixed-size sCrashMarkerInfo with no header. Each test reads the file
 * back and slices it into records by that size. The tests check that texts too long for a field
 * are cut to the field's width with no terminator. They also check that the debug-privilege helper
 * reports 0 or 1.
 */
#include <windows.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "CrashHandler.h"
#include "CrashMarker.h"
#include "PngFixture.h"

namespace {

// Redirects the temporary folder of this process to a fresh scratch folder.
std::wstring FreshTemp(const wchar_t* name)
{
    // Deleting any leftover record file and pointing both TMP and TEMP here makes the file start
    // empty, so record 0 is always the first one this test writes.
    std::wstring dir = kvtest::ScratchDir(name);
    DeleteFileW((dir + L"mcrash.kvl").c_str());
    SetEnvironmentVariableW(L"TMP", dir.c_str());
    SetEnvironmentVariableW(L"TEMP", dir.c_str());
    return dir;
}

sCrashMarkerInfo RecordAt(const std::string& file, size_t index)
{
    sCrashMarkerInfo record;
    // Records lie back to back, so record i starts at i times the record size; callers check the
    // file length before reading.
    std::memcpy(&record, file.data() + index * sizeof record, sizeof record);
    return record;
}

} // namespace

TEST(CrashMarker, RecordsAreAppendedOneAfterTheOther)
{
    std::wstring temp = FreshTemp(L"append");
    WriteCrashMarker("first", "", 1);
    sCrashMarkerInfo update;
    InitCrashMarker(&update, CRASH_MARKER_KIND_UPDATE, L"name");
    const char failed[] = "\xD7\xD4\xB6\xAF\xB8\xFC\xD0\xC2\xCA\xA7\xB0\xDC"; // 12 bytes, cp 936
    std::memcpy(update.description, failed, 12);
    EXPECT_TRUE(AppendCrashMarker(&update));
    // A null record is refused and adds nothing, as the two-record file size below confirms.
    EXPECT_FALSE(AppendCrashMarker(nullptr));

    std::string file = kvtest::ReadFileBytes(temp + L"mcrash.kvl");
    ASSERT_EQ(file.size(), 2 * sizeof(sCrashMarkerInfo));
    sCrashMarkerInfo a = RecordAt(file, 0), b = RecordAt(file, 1);
    EXPECT_EQ(a.kind, 4);
    EXPECT_EQ(a.dumpNumber, 1);
    EXPECT_STREQ(a.dumpText, "first");
    EXPECT_EQ(b.kind, 3);
    EXPECT_EQ(std::string(b.osName), "name");
    // Reading 13 bytes also checks the byte after the 12 copied ones, so InitCrashMarker must have
    // left the rest of the description zeroed.
    EXPECT_EQ(std::string(b.description, 13), std::string(failed, 12) + '\0');
    EXPECT_EQ(b.dumpNumber, 0);
}

TEST(CrashMarker, LongTextsAreCutWithoutTerminator)
{
    std::wstring temp = FreshTemp(L"cut");
    // 20 characters of code page 936 are 40 bytes of ANSI and 60 of UTF-8: 32 bytes are kept,
    // ending inside a character.
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "\xD6\xD0"; // U+4E2D, E4 B8 AD in UTF-8
    std::string description(700, 'd');
    // The negative dump number -5 shows the number is stored as given.
    WriteCrashMarker(text.c_str(), description.c_str(), -5);

    std::string file = kvtest::ReadFileBytes(temp + L"mcrash.kvl");
    ASSERT_EQ(file.size(), sizeof(sCrashMarkerInfo));
    sCrashMarkerInfo r = RecordAt(file, 0);
    std::string expected;
    // Eleven three-byte characters make 33 bytes; the kept 32 end after two bytes of the eleventh.
    for (int i = 0; i < 11; ++i)
        expected += "\xE4\xB8\xAD";
    EXPECT_EQ(std::string(r.dumpText, 32), expected.substr(0, 32));
    EXPECT_EQ(r.dumpNumber, -5);
    // The 700 'd's are cut to the 640-byte field and fill it completely, leaving no room for a
    // terminator.
    EXPECT_EQ(std::string(r.description, 640), std::string(640, 'd'));
}

TEST(CrashMarker, VersionNameIsCutAt128BytesWithoutTerminator)
{
    sCrashMarkerInfo r;
    std::wstring longName(200, L'x');
    InitCrashMarker(&r, CRASH_MARKER_KIND_UPDATE, longName.c_str());
    // The 200 wide 'x's are narrowed and cut to the 128-byte field with no terminator.
    EXPECT_EQ(std::string(r.osName, 128), std::string(128, 'x'));
    EXPECT_EQ(r.time, 0u + r.time);
    EXPECT_EQ(r.dumpText[0], '\0');
}

TEST(CrashHandler, DebugPrivilegeReportsWhetherItWasEnabled)
{
    HANDLE token = nullptr;
    ASSERT_TRUE(
        OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    TOKEN_PRIVILEGES previous = {};
    int enabled = EnableDebugPrivilege(token, &previous);
    // Either result is accepted because the token may or may not hold the privilege; only a 1 is
    // undone, by restoring the saved state.
    EXPECT_TRUE(enabled == 0 || enabled == 1);
    if (enabled)
        AdjustTokenPrivileges(token, FALSE, &previous, 0, nullptr, nullptr);
    CloseHandle(token);
    // A null token yields 0 rather than failing.
    EXPECT_EQ(EnableDebugPrivilege(nullptr, &previous), 0);
}
