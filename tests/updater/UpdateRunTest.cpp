#include <winsock2.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <zlib.h>

#include "CrashRecords.h"
#include "HttpServer.h"
#include "PngFixture.h"

// UpdateTarvo.exe runs from a scratch program folder of its own, started the way its starter
// starts it: the package address as its command line and a pipe on its standard output. The
// test acts as the user with posted messages to its windows. The browser control is switched
// off in the child, so the release-notes pane stays blank and nothing leaves this machine.
namespace {

// The updater runs of this program that append or count update records take turns.
struct RecordTurn {
    RecordTurn() : mutex(CreateMutexW(nullptr, FALSE, L"Local\\kvtest-update-record"))
    {
        if (mutex)
            WaitForSingleObject(mutex, 100000);
    }
    ~RecordTurn()
    {
        if (mutex) {
            ReleaseMutex(mutex);
            CloseHandle(mutex);
        }
    }
    HANDLE mutex;
};

std::wstring MakeProgramFolder(const wchar_t* name)
{
    const std::wstring dir = kvtest::ScratchDir(name);
    const std::wstring bin = kvtest::ProgramDir();
    CopyFileW((bin + L"UpdateTarvo.exe").c_str(), (dir + L"UpdateTarvo.exe").c_str(), FALSE);
    CreateDirectoryW((dir + L"skin").c_str(), nullptr);
    CreateDirectoryW((dir + L"skin\\main2").c_str(), nullptr);
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW((bin + L"skin\\main2\\*.png").c_str(), &fd);
    if (find != INVALID_HANDLE_VALUE) {
        do
            CopyFileW((bin + L"skin\\main2\\" + fd.cFileName).c_str(),
                      (dir + L"skin\\main2\\" + fd.cFileName).c_str(), FALSE);
        while (FindNextFileW(find, &fd));
        FindClose(find);
    }
    return dir;
}

// One run of the updater; `act` is called every 20 ms with the process id until the process
// ends (or 60 s pass).
struct UpdaterRun {
    std::string out;
    bool ended = false;
};

UpdaterRun RunUpdater(const std::wstring& folder, const std::string& url,
                      const std::function<void(DWORD)>& act)
{
    UpdaterRun run;
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &sa, 0)) {
        ADD_FAILURE() << "no pipe";
        return run;
    }
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);

    std::wstring env;
    wchar_t* block = GetEnvironmentStringsW();
    for (const wchar_t* p = block; *p; p += wcslen(p) + 1) {
        if (_wcsnicmp(p, L"WINEDLLOVERRIDES=", 17) != 0)
            env.append(p).push_back(L'\0');
    }
    FreeEnvironmentStringsW(block);
    env.append(L"WINEDLLOVERRIDES=mscoree,mshtml,ieframe,shdocvw=").push_back(L'\0');
    env.push_back(L'\0');

    std::wstring cmd =
        L"\"" + folder + L"UpdateTarvo.exe\" " + std::wstring(url.begin(), url.end());
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = write;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                        &env[0], folder.c_str(), &si, &pi)) {
        ADD_FAILURE() << "CreateProcess failed: " << GetLastError();
        CloseHandle(read);
        CloseHandle(write);
        return run;
    }
    CloseHandle(write);
    const DWORD start = GetTickCount();
    while (WaitForSingleObject(pi.hProcess, 20) == WAIT_TIMEOUT) {
        if (GetTickCount() - start > 60000) {
            ADD_FAILURE() << "the updater did not end";
            TerminateProcess(pi.hProcess, 1);
            WaitForSingleObject(pi.hProcess, 5000);
            break;
        }
        act(pi.dwProcessId);
    }
    run.ended = true;
    char buffer[256];
    DWORD n = 0;
    while (ReadFile(read, buffer, sizeof buffer, &n, nullptr) && n)
        run.out.append(buffer, n);
    CloseHandle(read);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return run;
}

struct Search {
    DWORD pid;
    const wchar_t* className;
    const wchar_t* title;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM param)
{
    auto* s = reinterpret_cast<Search*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    wchar_t name[64], text[64];
    if (owner != s->pid || !IsWindowVisible(hwnd) || !GetClassNameW(hwnd, name, 64) ||
        wcscmp(name, s->className) != 0)
        return TRUE;
    GetWindowTextW(hwnd, text, 64);
    if (s->title && wcscmp(text, s->title) != 0)
        return TRUE;
    s->found = hwnd;
    return FALSE;
}

// The first visible top-level window of the process with this class (and title, if given).
HWND FindProcessWindow(DWORD pid, const wchar_t* className, const wchar_t* title = nullptr)
{
    Search search = {pid, className, title, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool HasButton(HWND dialog)
{
    return FindWindowExW(dialog, nullptr, L"Button", nullptr) != nullptr;
}

// A zip of one stored (uncompressed) entry.
std::string StoredZip(const std::string& name, const std::string& data)
{
    auto le = [](std::string& out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>(value >> (8 * i)));
    };
    const uint32_t crc =
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    const uint32_t size = static_cast<uint32_t>(data.size());
    const uint32_t dosTime = (uint32_t{(2021 - 1980) << 9 | 3 << 5 | 4} << 16) | (12 << 11);
    std::string zip;
    le(zip, 0x04034B50, 4);
    for (uint32_t v : {20u, 0u, 0u})
        le(zip, v, 2);
    le(zip, dosTime, 4);
    le(zip, crc, 4);
    le(zip, size, 4);
    le(zip, size, 4);
    le(zip, static_cast<uint32_t>(name.size()), 2);
    le(zip, 0, 2);
    zip += name + data;
    const uint32_t directory = static_cast<uint32_t>(zip.size());
    le(zip, 0x02014B50, 4);
    for (uint32_t v : {20u, 20u, 0u, 0u})
        le(zip, v, 2);
    le(zip, dosTime, 4);
    le(zip, crc, 4);
    le(zip, size, 4);
    le(zip, size, 4);
    le(zip, static_cast<uint32_t>(name.size()), 2);
    for (uint32_t v : {0u, 0u, 0u, 0u})
        le(zip, v, 2);
    le(zip, 0, 4);
    le(zip, 0, 4);
    zip += name;
    const uint32_t directorySize = static_cast<uint32_t>(zip.size()) - directory;
    le(zip, 0x06054B50, 4);
    for (uint32_t v : {0u, 0u, 1u, 1u})
        le(zip, v, 2);
    le(zip, directorySize, 4);
    le(zip, directory, 4);
    le(zip, 0, 2);
    return zip;
}

// A posted press and release at the cancel button's place (64 x 25, 80 from the right and 28
// from the bottom of the client area).
void ClickCancel(HWND window)
{
    RECT c;
    GetClientRect(window, &c);
    const LPARAM at = MAKELPARAM(c.right - 80 + 32, c.bottom - 28 + 12);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(window, WM_LBUTTONUP, 0, at);
}

} // namespace

TEST(UpdateRun, CompleteDownloadAnswersInstallAfterTheFinishedBox)
{
    std::string body(200000, '\0');
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i * 7 + i / 251);
    kvtest::HttpServer server(body);
    const std::wstring folder = MakeProgramFolder(L"update-ok");
    bool boxSeen = false;
    const UpdaterRun run = RunUpdater(folder, server.Url("/dl/pkg.zip"), [&](DWORD pid) {
        HWND box = FindProcessWindow(pid, L"#32770", L"提示");
        if (box && HasButton(box)) {
            boxSeen = true;
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    });
    EXPECT_TRUE(boxSeen);
    EXPECT_EQ(std::string("install\0", 8), run.out);
    const std::vector<std::string> requests = server.Requests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ("HEAD /dl/pkg.zip", requests[0]);
    EXPECT_EQ("GET /dl/pkg.zip", requests[1]);
    // The install step deletes the package after unpacking it.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((folder + L"pkg.zip").c_str()));
}

TEST(UpdateRun, InstallWaitsForTheClientUnpacksAndRestartsIt)
{
    const std::wstring folder = MakeProgramFolder(L"update-install");
    for (const wchar_t* old : {L"standin.txt", L"readme.txt", L"pkg.zip"})
        DeleteFileW((folder + old).c_str());
    ASSERT_TRUE(CopyFileW((kvtest::ProgramDir() + L"kvl_standin.exe").c_str(),
                          (folder + L"KVL.exe").c_str(), FALSE));
    kvtest::HttpServer server(StoredZip("readme.txt", "release notes\r\n"));

    // The client runs until the test lets it go.
    const std::wstring hold = folder + L"hold";
    ASSERT_TRUE(kvtest::WriteFileBytes(hold, "x"));
    std::wstring cmd = L"\"" + folder + L"KVL.exe\"";
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION client = {};
    ASSERT_TRUE(CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr,
                               folder.c_str(), &si, &client));
    CloseHandle(client.hThread);

    bool pressed = false, unpackedEarly = false;
    DWORD pressedAt = 0;
    const UpdaterRun run = RunUpdater(folder, server.Url("/dl/pkg.zip"), [&](DWORD pid) {
        if (!pressed) {
            HWND box = FindProcessWindow(pid, L"#32770", L"提示");
            if (box && HasButton(box)) {
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                pressed = true;
                pressedAt = GetTickCount();
            }
            return;
        }
        if (GetFileAttributesW(hold.c_str()) == INVALID_FILE_ATTRIBUTES)
            return;
        // Nothing is unpacked while the client runs.
        if (GetFileAttributesW((folder + L"readme.txt").c_str()) != INVALID_FILE_ATTRIBUTES)
            unpackedEarly = true;
        if (GetTickCount() - pressedAt > 1000)
            DeleteFileW(hold.c_str());
    });
    WaitForSingleObject(client.hProcess, 10000);
    CloseHandle(client.hProcess);
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(unpackedEarly);
    EXPECT_EQ(std::string("install\0", 8), run.out);
    EXPECT_EQ("release notes\r\n", kvtest::ReadFileBytes(folder + L"readme.txt"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((folder + L"pkg.zip").c_str()));
    // The client ran, then the updater started it again.
    for (int i = 0; i < 100 && kvtest::ReadFileBytes(folder + L"standin.txt").size() < 16; ++i)
        Sleep(50);
    EXPECT_EQ("started\nstarted\n", kvtest::ReadFileBytes(folder + L"standin.txt"));
}

TEST(UpdateRun, PostedClickOnCancelAnswersNoinstall)
{
    kvtest::HttpServer server(std::string(1000, 'x'));
    server.Stall(true);
    const std::wstring folder = MakeProgramFolder(L"update-cancel");
    RecordTurn turn;
    const std::string before = kvtest::ReadFileBytes(kvtest::CrashFile());
    bool clicked = false;
    const UpdaterRun run = RunUpdater(folder, server.Url("/pkg.zip"), [&](DWORD pid) {
        if (clicked)
            return;
        if (HWND window = FindProcessWindow(pid, L"KVUpdateWindow")) {
            ClickCancel(window);
            clicked = true;
        }
    });
    server.Stall(false);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(std::string("noinstall\0", 10), run.out);
    EXPECT_TRUE(kvtest::RecordsSince(before.size(), CRASH_MARKER_KIND_UPDATE).empty());
}

TEST(UpdateRun, RefusedPackageNameFailsWithDialogAndOneRecord)
{
    const std::wstring folder = MakeProgramFolder(L"update-fail");
    RecordTurn turn;
    const std::string before = kvtest::ReadFileBytes(kvtest::CrashFile());
    bool dialogSeen = false;
    // Nothing after the last "/": no package name, the failure path at once.
    const UpdaterRun run = RunUpdater(folder, "http://127.0.0.1:9/", [&](DWORD pid) {
        HWND dialog = FindProcessWindow(pid, L"#32770", L"提示");
        if (dialog && !HasButton(dialog)) {
            dialogSeen = true;
            PostMessageW(dialog, WM_CLOSE, 0, 0);
        }
    });
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ("", run.out);
    const std::vector<sCrashMarkerInfo> records =
        kvtest::RecordsSince(before.size(), CRASH_MARKER_KIND_UPDATE);
    ASSERT_EQ(1u, records.size());
    const sCrashMarkerInfo& record = records[0];
    EXPECT_EQ(0, record.reserved);
    EXPECT_NE('\0', record.osName[0]);
    EXPECT_EQ(
        0, std::memcmp(record.description, "\xD7\xD4\xB6\xAF\xB8\xFC\xD0\xC2\xCA\xA7\xB0\xDC", 12));
    EXPECT_EQ('\0', record.description[12]);
    EXPECT_EQ(0, record.dumpNumber);
}
