/*
 * File helpers built on Win32 and the C runtime: an existence test that accepts files only, a
 * 64-bit size read that restores the stream position, and the program's folder.
 */
#include "FileUtil.h"

#include <windows.h>

#include <cwchar>

int FileExists(const wchar_t* path)
{
    if (!path || !path[0])
        return 0;
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

long long fileSize(FILE* file)
{
    if (!file)
        return -1;
    fpos_t position;
    if (fgetpos(file, &position) != 0)
        return -1;
    long long size = -1;
    if (fseeko64(file, 0, SEEK_END) == 0)
        size = ftello64(file);
    // Restored even when the seek or tell failed, so the caller's position is kept.
    fsetpos(file, &position);
    return size;
}

int GetModulePath(wchar_t* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = L'\0';
    wchar_t path[MAX_PATH * 4];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    if (n == 0 || n >= MAX_PATH * 4)
        return 0;
    wchar_t* slash = wcsrchr(path, L'\\');
    if (!slash)
        return 0;
    slash[1] = L'\0';
    int length = static_cast<int>(slash + 1 - path);
    // The length excludes the NUL. "C:\App\chat.exe" gives "C:\App\", 7 characters, which needs a
    // size of at least 8.
    if (length >= size)
        return 0;
    wmemcpy(buffer, path, static_cast<size_t>(length) + 1);
    return length;
}
