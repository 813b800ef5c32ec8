/*
 * Builds and appends the fixed-size records of mcrash.kvl: InitCrashMarker zeroes a record and
 * sets its kind, ANSI version name and time, and AppendCrashMarker writes it whole to the end of
 * the file in the temporary folder.
 */
#include "CrashMarker.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <ctime>

void InitCrashMarker(sCrashMarkerInfo* record, uint16_t kind, const wchar_t* osName)
{
    std::memset(record, 0, sizeof *record);
    record->kind = kind;
    if (osName && osName[0])
        WideCharToMultiByte(CP_ACP, 0, osName, static_cast<int>(wcslen(osName)), record->osName,
                            sizeof record->osName, nullptr, nullptr);
    record->time = static_cast<uint32_t>(_time64(nullptr));
}

bool AppendCrashMarker(const sCrashMarkerInfo* record)
{
    if (!record)
        return false;
    wchar_t path[MAX_PATH];
    DWORD n = GetTempPathW(MAX_PATH, path);
    const wchar_t name[] = L"mcrash.kvl";
    // The count excludes the terminator, so folder plus name must stay below MAX_PATH for wcscat
    // to fit.
    if (n == 0 || n + wcslen(name) >= MAX_PATH)
        return false;
    wcscat(path, name);
    FILE* file = _wfopen(path, L"ab+");
    if (!file)
        return false;
    bool whole = fwrite(record, sizeof *record, 1, file) == 1;
    return fclose(file) == 0 && whole;
}
