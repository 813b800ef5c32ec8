/*
 * Checks the operating system naming helpers. SystemOSName maps a SystemVersion (major, minor,
 * platform, product type, processor architecture and a last field set only on the R2 row) to a
 * display name or to null, and GetSystemOSInfo writes the running system's name into a caller's
 * wide buffer. kTable pairs version rows with their expected names. The running system is checked
 * against GetVersionExW and against SystemOSName, and the remaining tests cover truncation, zero
 * fill and bad arguments.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "SystemInfo.h"

namespace {

const WORD X86 = PROCESSOR_ARCHITECTURE_INTEL;
const WORD AMD64 = PROCESSOR_ARCHITECTURE_AMD64;
const DWORD NT = VER_PLATFORM_WIN32_NT;
const DWORD W9X = VER_PLATFORM_WIN32_WINDOWS;
const BYTE WORKSTATION = VER_NT_WORKSTATION;
const BYTE SERVER = VER_NT_SERVER;

// The 5.2 rows show that product type and architecture choose the name: workstation on x64 gives
// the XP x64 name, while workstation on x86 and server on x64 give Server 2003. The last field set
// to 1 gives R2.
const struct {
    SystemVersion version;
    const wchar_t* name; // NULL: no name
} kTable[] = {
    {{4, 0, NT, WORKSTATION, X86, 0}, L"Microsoft Windows NT 4.0"},
    {{4, 0, W9X, 0, X86, 0}, L"Microsoft Windows 95"},
    {{4, 0, VER_PLATFORM_WIN32s, 0, X86, 0}, nullptr},
    {{4, 10, W9X, 0, X86, 0}, L"Microsoft Windows 98"},
    {{4, 90, W9X, 0, X86, 0}, L"Microsoft Windows Me"},
    {{5, 0, NT, WORKSTATION, X86, 0}, L"Microsoft Windows 2000"},
    {{5, 1, NT, WORKSTATION, X86, 0}, L"Microsoft Windows XP"},
    {{5, 2, NT, WORKSTATION, AMD64, 0}, L"Microsoft Windows XP Professional x64 Edition"},
    {{5, 2, NT, WORKSTATION, X86, 0}, L"Microsoft Windows Server 2003"},
    {{5, 2, NT, SERVER, AMD64, 0}, L"Microsoft Windows Server 2003"},
    {{5, 2, NT, SERVER, X86, 1}, L"Microsoft Windows Server 2003 R2"},
    {{6, 0, NT, WORKSTATION, X86, 0}, L"Microsoft Windows Vista"},
    {{6, 0, NT, SERVER, X86, 0}, L"Microsoft Windows Server 2008"},
    {{6, 1, NT, WORKSTATION, AMD64, 0}, L"Microsoft Windows 7"},
    {{6, 1, NT, SERVER, AMD64, 0}, L"Microsoft Windows Server 2008 R2"},
    {{6, 2, NT, WORKSTATION, X86, 0}, nullptr},
    {{6, 3, NT, WORKSTATION, X86, 0}, nullptr},
    {{10, 0, NT, WORKSTATION, AMD64, 0}, nullptr},
};

} // namespace

TEST(SystemInfo, NamesFollowTheVersionTable)
{
    for (const auto& row : kTable) {
        const wchar_t* name = SystemOSName(row.version);
        if (row.name)
            EXPECT_STREQ(name, row.name) << row.version.major << "." << row.version.minor;
        else
            EXPECT_EQ(name, nullptr) << row.version.major << "." << row.version.minor;
    }
}

TEST(SystemInfo, RunningSystemGivesTheNameOfItsVersion)
{
    SystemVersion version;
    ASSERT_TRUE(GetSystemVersion(&version));
    OSVERSIONINFOW shown = {};
    shown.dwOSVersionInfoSize = sizeof(shown);
    // The kernel's answer is never older than what the compatibility layer shows.
    if (GetVersionExW(&shown)) {
        // Versions are compared as major * 100 + minor, so 6.2 is 602 and 10.0 is 1000, and a
        // minor number never outweighs a major one.
        EXPECT_GE(version.major * 100 + version.minor,
                  shown.dwMajorVersion * 100 + shown.dwMinorVersion);
    }

    wchar_t buffer[100];
    // Prefilled with 'X' so the loop below can tell that everything after the name was zeroed.
    wmemset(buffer, L'X', 100);
    GetSystemOSInfo(buffer, 100);
    const wchar_t* expected = SystemOSName(version);
    // When SystemOSName has no name for the version, the fixed fallback text is expected instead.
    EXPECT_STREQ(buffer, expected ? expected : L"unknown OperatingSystem");
    for (int i = static_cast<int>(wcslen(buffer)); i < 100; ++i)
        EXPECT_EQ(buffer[i], L'\0') << "the rest of the buffer is zeroed";
}

TEST(SystemInfo, SmallBufferIsCutAndTerminated)
{
    wchar_t buffer[12];
    wmemset(buffer, L'X', 12);
    // A stated size of 8 gives 7 characters and a terminator. buffer[8] keeps its 'X', so nothing
    // is written past the stated size.
    GetSystemOSInfo(buffer, 8);
    EXPECT_EQ(wcslen(buffer), 7u);
    EXPECT_EQ(buffer[8], L'X');
    // A zero size and a null buffer must both return without writing; reaching the end of the test
    // is the check.
    GetSystemOSInfo(buffer, 0);
    GetSystemOSInfo(nullptr, 100);
}
