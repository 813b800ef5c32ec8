#pragma once

#include <windows.h>

// The id of the first process whose program path contains "KVL.exe" (case-sensitive), or 0.
DWORD FindMainProgramProcess();

// Unpacks every entry of the zip package (ANSI path) into folder; an entry that fails is
// skipped after 200 ms, its name written to the debug output only. The number of entries that
// failed, or -1 when the package cannot be opened.
int ExtractPackage(const char* packagePath, const wchar_t* folder);
