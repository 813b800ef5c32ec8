#include <windows.h>

#include <cstdio>
#include <string>

// Stands in for the client in the updater's install tests, copied into a program folder as
// "KVL.exe": appends "started" to "standin.txt" beside itself and, while a file "hold" lies
// there, keeps running (at most 60 s).
int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, n);
    folder.resize(folder.find_last_of(L'\\') + 1);
    if (FILE* log = _wfopen((folder + L"standin.txt").c_str(), L"ab")) {
        fputs("started\n", log);
        fclose(log);
    }
    const std::wstring hold = folder + L"hold";
    for (int i = 0; i < 600 && GetFileAttributesW(hold.c_str()) != INVALID_FILE_ATTRIBUTES; ++i)
        Sleep(100);
    return 0;
}
