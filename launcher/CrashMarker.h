#pragma once

#include <cstddef>
#include <cstdint>

// One record of "mcrash.kvl" in the temporary folder: the file is the bare sequence of these
// 812-byte records, appended by the client after a crash dump (kind 4) and by the updater after
// a failed update (kind 3). Little-endian, every byte zero unless written.
#pragma pack(push, 1)
struct sCrashMarkerInfo {
    uint16_t kind;         // 4: the client crashed and its dump was written; 3: update failed
    uint16_t reserved;     // 0
    char osName[128];      // Windows version name, ANSI, not terminated when it fills the field
    uint32_t time;         // low 32 bits of the 64-bit time_t of the writing
    char dumpText[32];     // first 32 bytes of the UTF-8 dump-info text, maybe unterminated
    int32_t dumpNumber;    // dump-info number
    char description[640]; // ANSI text without its terminator
};
#pragma pack(pop)

static_assert(sizeof(void*) != 4 || (sizeof(sCrashMarkerInfo) == 812));
static_assert(sizeof(void*) != 4 || (offsetof(sCrashMarkerInfo, osName) == 4));
static_assert(sizeof(void*) != 4 || (offsetof(sCrashMarkerInfo, time) == 132));
static_assert(sizeof(void*) != 4 || (offsetof(sCrashMarkerInfo, dumpText) == 136));
static_assert(sizeof(void*) != 4 || (offsetof(sCrashMarkerInfo, dumpNumber) == 168));
static_assert(sizeof(void*) != 4 || (offsetof(sCrashMarkerInfo, description) == 172));

enum { CRASH_MARKER_KIND_UPDATE = 3, CRASH_MARKER_KIND_CRASH = 4 };

// Fills the record's kind, version name (from osName, a UTF-16 text) and time; the rest zero.
void InitCrashMarker(sCrashMarkerInfo* record, uint16_t kind, const wchar_t* osName);

// Appends the record to "mcrash.kvl" in the temporary folder; does nothing for NULL, and drops
// the record silently when the file cannot be opened. True when all 812 bytes were written.
bool AppendCrashMarker(const sCrashMarkerInfo* record);
