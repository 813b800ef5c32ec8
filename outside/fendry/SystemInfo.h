#pragma once

#include <windows.h>

#include "FendryApi.h"

// What the Windows version name is chosen by.
struct SystemVersion {
    DWORD major;
    DWORD minor;
    DWORD platformId;  // VER_PLATFORM_WIN32_NT, VER_PLATFORM_WIN32_WINDOWS
    BYTE productType;  // VER_NT_WORKSTATION, VER_NT_SERVER, ...
    WORD architecture; // PROCESSOR_ARCHITECTURE_* of the machine
    int serverR2;      // GetSystemMetrics(SM_SERVERR2)
};

// The name of that version, or NULL when no known name matches.
FENDRY_API const wchar_t* SystemOSName(const SystemVersion& version);

// The running system's version, read from the kernel (not through the compatibility layer, so
// a manifest or a compatibility mode cannot change the answer). False when it cannot be read.
FENDRY_API bool GetSystemVersion(SystemVersion* version);

// Writes the running Windows version's name, or "unknown OperatingSystem", into buffer of size
// characters (zero-filled first, cut to fit, always terminated). Callers pass 100.
FENDRY_API void GetSystemOSInfo(wchar_t* buffer, int size = 100);
