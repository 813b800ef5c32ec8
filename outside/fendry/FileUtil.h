#pragma once

#include <cstdio>

#include "FendryApi.h"

// Nonzero when path names an existing file (not a folder).
FENDRY_API int FileExists(const wchar_t* path);

// Size in bytes of an open file, its position left unchanged; -1 for NULL or when the size
// cannot be read.
FENDRY_API long long fileSize(FILE* file);

// Folder of the running program with a trailing backslash, NUL-terminated, into buffer of size
// characters; returns its length, or 0 (buffer empty) when it does not fit.
FENDRY_API int GetModulePath(wchar_t* buffer, int size);
