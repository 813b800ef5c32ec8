#include <windows.h>

#include <psapi.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <iterator>

#include "Install.h"
#include "UpdateWindow.h"
#include "ZipArchive.h"

DWORD FindMainProgramProcess()
{
    DWORD ids[1024];
    DWORD bytes = 0;
    if (!EnumProcesses(ids, sizeof ids, &bytes))
        return 0;
    const DWORD count = bytes / sizeof(DWORD);
    for (DWORD i = 0; i < count; ++i) {
        HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, ids[i]);
        if (!process)
            continue;
        HMODULE modules[1024];
        DWORD needed = 0;
        char path[MAX_PATH] = {};
        const bool named = EnumProcessModules(process, modules, sizeof modules, &needed) &&
                           needed >= sizeof(HMODULE) &&
                           GetModuleFileNameExA(process, modules[0], path, MAX_PATH) > 0;
        CloseHandle(process);
        // Case matters: only the client's own spelling of its file holds the install back.
        if (named && strstr(path, "KVL.exe"))
            return ids[i];
    }
    return 0;
}

int ExtractPackage(const char* packagePath, const wchar_t* folder)
{
    wchar_t path[MAX_PATH];
    if (!MultiByteToWideChar(CP_THREAD_ACP, 0, packagePath, -1, path, MAX_PATH))
        return -1;
    ZipHandle* zip = ZipOpenArchive(path);
    if (!zip)
        return -1;
    ZipSetBaseFolder(zip, folder);
    ZipEntryRecord entry;
    ZipGetEntry(zip, -1, &entry);
    const int count = entry.index;
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        ZipGetEntry(zip, i, &entry);
        if (ZipExtractEntry(zip, i, entry.name) != ZR_OK) {
            // Only the debug log learns which file kept its old version.
            wchar_t line[MAX_PATH + 32];
            swprintf(line, std::size(line), L"UpdateTarvo: %ls not replaced\n", entry.name);
            OutputDebugStringW(line);
            ++failed;
            Sleep(200);
        }
    }
    ZipCloseArchive(zip);
    return failed;
}

LRESULT CUpdateWindow::OnInstall(UINT, WPARAM, LPARAM, BOOL&)
{
    ShowWindow(SW_HIDE);
    // Without the answer the starter would not know: nothing is installed and the run ends.
    if (!WriteUpdateAnswer("install")) {
        WaitForThread(2000);
        EndWindow();
        return 0;
    }
    while (FindMainProgramProcess())
        Sleep(100);

    const wchar_t* folder = UpdateProgramFolder();
    SetCurrentDirectoryW(folder);
    // Files that cannot be replaced (the updater's own, for one) keep their old version; the
    // client starts at once all the same, with no window in the way.
    ExtractPackage(m_strPackagePath.c_str(), folder);

    char client[MAX_PATH];
    const int n = WideCharToMultiByte(CP_ACP, 0, folder, -1, client, MAX_PATH, nullptr, nullptr);
    if (n > 0 && static_cast<size_t>(n) - 1 + strlen("\\KVL.exe") < MAX_PATH) {
        strcat(client, "\\KVL.exe");
        ShellExecuteA(nullptr, "open", client, nullptr, nullptr, SW_SHOWNORMAL);
    }
    if (FILE* package = fopen(m_strPackagePath.c_str(), "rb")) {
        fclose(package);
        DeleteFileA(m_strPackagePath.c_str());
    }
    WaitForThread(2000);
    EndWindow();
    return 0;
}
