/*
 * Builds the paths of the skin pictures next to the host program, and makes the private BSTR
 * copies that both boxes own and free.
 */
#include "BoxSkin.h"

#include <oleauto.h>

#include <cwchar>

#include "FileUtil.h"

bool BoxPicturePath(wchar_t (&path)[MAX_PATH], const wchar_t* file)
{
    wchar_t folder[MAX_PATH];
    const int n = GetModulePath(folder, MAX_PATH)
                      ? swprintf(path, MAX_PATH, L"%ls%ls%ls", folder, L"skin\\main2\\", file)
                      : -1;
    if (n < 0 || n >= MAX_PATH) {
        path[0] = L'\0';
        return false;
    }
    return true;
}

bool CopyBoxString(BSTR source, BSTR& copy)
{
    copy = nullptr;
    if (!source)
        return true;
    // Copying by byte length keeps embedded nulls and odd byte counts intact.
    copy = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(source), SysStringByteLen(source));
    return copy != nullptr;
}
