#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CrashMarker.h"
#include "PngFixture.h"

namespace kvtest {

// The crash record file in the temporary folder that every program of a test run shares.
inline std::wstring CrashFile()
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + L"mcrash.kvl";
}

// The crash records appended since the file had `before` bytes, of one kind. Other test
// programs running at the same time append records of other kinds meanwhile.
inline std::vector<sCrashMarkerInfo> RecordsSince(size_t before, uint16_t kind)
{
    const std::string file = ReadFileBytes(CrashFile());
    std::vector<sCrashMarkerInfo> records;
    for (size_t at = before; at + sizeof(sCrashMarkerInfo) <= file.size();
         at += sizeof(sCrashMarkerInfo)) {
        sCrashMarkerInfo record;
        std::memcpy(&record, file.data() + at, sizeof record);
        if (record.kind == kind)
            records.push_back(record);
    }
    return records;
}

} // namespace kvtest
