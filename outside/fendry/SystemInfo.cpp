/*
 * Names the running Windows version. GetSystemVersion reads the major and minor version, platform,
 * product type, native processor architecture and the server R2 flag. SystemOSName walks the name
 * table in order and returns the first row whose version matches and whose condition holds.
 * GetSystemOSInfo joins the two and writes into a caller's buffer, with a fixed fallback text.
 */
#include "SystemInfo.h"

#include <cwchar>

namespace {

const wchar_t kUnknown[] = L"unknown OperatingSystem";

enum Condition {
    ANY,
    NT_PLATFORM,
    WINDOWS_PLATFORM,
    WORKSTATION,
    WORKSTATION_AMD64,
    NOT_SERVER_R2,
};

struct NameRow {
    DWORD major;
    DWORD minor;
    Condition condition;
    const wchar_t* name;
};

// First matching row wins.
const NameRow kNames[] = {
    {4, 0, NT_PLATFORM, L"Microsoft Windows NT 4.0"},
    {4, 0, WINDOWS_PLATFORM, L"Microsoft Windows 95"},
    {4, 10, ANY, L"Microsoft Windows 98"},
    {4, 90, ANY, L"Microsoft Windows Me"},
    {5, 0, ANY, L"Microsoft Windows 2000"},
    {5, 1, ANY, L"Microsoft Windows XP"},
    {5, 2, WORKSTATION_AMD64, L"Microsoft Windows XP Professional x64 Edition"},
    {5, 2, NOT_SERVER_R2, L"Microsoft Windows Server 2003"},
    {5, 2, ANY, L"Microsoft Windows Server 2003 R2"},
    {6, 0, WORKSTATION, L"Microsoft Windows Vista"},
    {6, 0, ANY, L"Microsoft Windows Server 2008"},
    {6, 1, WORKSTATION, L"Microsoft Windows 7"},
    {6, 1, ANY, L"Microsoft Windows Server 2008 R2"},
};

// Tests one row's extra condition against the version; a condition value not handled in the switch
// falls through and fails.
bool Holds(Condition condition, const SystemVersion& v)
{
    switch (condition) {
    case ANY:
        return true;
    case NT_PLATFORM:
        return v.platformId == VER_PLATFORM_WIN32_NT;
    case WINDOWS_PLATFORM:
        return v.platformId == VER_PLATFORM_WIN32_WINDOWS;
    case WORKSTATION:
        return v.productType == VER_NT_WORKSTATION;
    case WORKSTATION_AMD64:
        return v.productType == VER_NT_WORKSTATION &&
               v.architecture == PROCESSOR_ARCHITECTURE_AMD64;
    case NOT_SERVER_R2:
        return v.serverR2 == 0;
    }
    return false;
}

using RtlGetVersionProc = LONG(WINAPI*)(OSVERSIONINFOEXW*);

} // namespace

// Example: 5.2 with productType VER_NT_WORKSTATION on AMD64 matches the x64 XP row; 5.2 on a
// server with serverR2 0 falls to Server 2003, and a nonzero serverR2 reaches the R2 row. A
// version with no row, such as 6.2, returns NULL.
const wchar_t* SystemOSName(const SystemVersion& version)
{
    for (const NameRow& row : kNames) {
        if (row.major == version.major && row.minor == version.minor &&
            Holds(row.condition, version))
            return row.name;
    }
    return nullptr;
}

bool GetSystemVersion(SystemVersion* version)
{
    if (!version)
        return false;
    // ntdll.dll is mapped into every process, so a handle lookup is enough and nothing has to be
    // loaded or freed.
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    auto rtlGetVersion =
        ntdll ? reinterpret_cast<RtlGetVersionProc>(GetProcAddress(ntdll, "RtlGetVersion"))
              : nullptr;
    OSVERSIONINFOEXW info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    // RtlGetVersion returns an NTSTATUS, where 0 means success; on any failure *version is left
    // untouched.
    if (!rtlGetVersion || rtlGetVersion(&info) != 0)
        return false;
    // The machine's architecture: a 32-bit program on 64-bit Windows must still see AMD64.
    SYSTEM_INFO system = {};
    GetNativeSystemInfo(&system);
    version->major = info.dwMajorVersion;
    version->minor = info.dwMinorVersion;
    version->platformId = info.dwPlatformId;
    version->productType = info.wProductType;
    version->architecture = system.wProcessorArchitecture;
    // Nonzero only on Server 2003 R2, which is what separates the two 5.2 server rows.
    version->serverR2 = GetSystemMetrics(SM_SERVERR2);
    return true;
}

void GetSystemOSInfo(wchar_t* buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    SystemVersion version;
    const wchar_t* name = GetSystemVersion(&version) ? SystemOSName(version) : nullptr;
    if (!name)
        name = kUnknown;
    // wcsncpy leaves a cut string unterminated. Zero-filling first and copying at most size - 1
    // characters keeps the last element zero. A size of 1 gives an empty string.
    wmemset(buffer, L'\0', static_cast<size_t>(size));
    wcsncpy(buffer, name, static_cast<size_t>(size) - 1);
}
