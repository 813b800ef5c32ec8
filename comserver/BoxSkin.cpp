#include "BoxSkin.h"

#include <oleauto.h>

#include <cwchar>

#include "FileUtil.h"

bool BoxPicturePath(wchar_t (&path)[MAX_PATH], const wchar_t* file)
{
    wchar_t folder[MAX_PATH];
    const int n = GetModulePath(folder, MAX_PATH) ? swprintf(path, MAX_PATH, L"%ls%ls%ls", folder,
                                                             L"skin\\main2\\", file)
                                                  : -1;
    if (n < 0 || n >= MAX_PATH) {
        path[0] = L'\0';
        return false;
    }
    return true;
}

void PaintBox(HWND hwnd, CSWindow& skin, bool transparent)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
    if (memory && bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        const int mode = transparent ? SetBkMode(memory, TRANSPARENT) : 0;
        skin.Draw(memory, false);
        if (mode)
            SetBkMode(memory, mode);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (memory)
        DeleteDC(memory);
    EndPaint(hwnd, &ps);
}

bool CopyBoxString(BSTR source, BSTR& copy)
{
    copy = nullptr;
    if (!source)
        return true;
    copy = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(source), SysStringByteLen(source));
    return copy != nullptr;
}
