#pragma once

#include <windows.h>

// The id of the first process whose program path contains "KVL.exe" (case-sensitive), or 0.
DWORD FindMainProgramProcess();
