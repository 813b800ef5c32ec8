#include <winsock2.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <utility>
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

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM param)
{
    auto* found = reinterpret_cast<std::pair<DWORD, std::vector<HWND>>*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner == found->first && IsWindowVisible(hwnd))
        found->second.push_back(hwnd);
    return TRUE;
}

// The visible top-level windows of the process.
std::vector<HWND> ProcessWindows(DWORD pid)
{
    std::pair<DWORD, std::vector<HWND>> found(pid, {});
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&found));
    return found.second;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// The first visible top-level window of the process with this class (and title, if given).
HWND FindProcessWindow(DWORD pid, const wchar_t* className, const wchar_t* title = nullptr)
{
    for (HWND window : ProcessWindows(pid)) {
        wchar_t text[64] = {};
        GetWindowTextW(window, text, 64);
        if (ClassOf(window) == className && (!title || wcscmp(text, title) == 0))
            return window;
    }
    return nullptr;
}

bool HasButton(HWND dialog)
{
    return FindWindowExW(dialog, nullptr, L"Button", nullptr) != nullptr;
}

// Presses OK on the box that tells the user the download is complete, if it is up; the box, or
// NULL.
HWND AnswerFinishedBox(DWORD pid)
{
    HWND box = FindProcessWindow(pid, L"#32770", L"提示");
    if (!box || !HasButton(box))
        return nullptr;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return box;
}

// A zip of stored (uncompressed) entries: name and data.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries)
{
    auto le = [](std::string& out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>(value >> (8 * i)));
    };
    const uint32_t dosTime = (uint32_t{(2021 - 1980) << 9 | 3 << 5 | 4} << 16) | (12 << 11);
    std::string zip, directory;
    for (const auto& [name, data] : entries) {
        const uint32_t crc =
            crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
        const uint32_t size = static_cast<uint32_t>(data.size());
        // The fields the local header and the directory record share, after their own words.
        auto common = [&](std::string& out, uint32_t signature,
                          std::initializer_list<uint32_t> words) {
            le(out, signature, 4);
            for (uint32_t v : words)
                le(out, v, 2);
            for (uint32_t v : {dosTime, crc, size, size})
                le(out, v, 4);
            le(out, static_cast<uint32_t>(name.size()), 2);
        };
        const uint32_t local = static_cast<uint32_t>(zip.size());
        common(zip, 0x04034B50, {20u, 0u, 0u});
        le(zip, 0, 2);
        zip += name + data;
        common(directory, 0x02014B50, {20u, 20u, 0u, 0u});
        for (uint32_t v : {0u, 0u, 0u, 0u})
            le(directory, v, 2);
        le(directory, 0, 4);
        le(directory, local, 4);
        directory += name;
    }
    const uint32_t start = static_cast<uint32_t>(zip.size());
    const uint32_t count = static_cast<uint32_t>(entries.size());
    zip += directory;
    le(zip, 0x06054B50, 4);
    for (uint32_t v : {0u, 0u, count, count})
        le(zip, v, 2);
    le(zip, static_cast<uint32_t>(directory.size()), 4);
    le(zip, start, 4);
    le(zip, 0, 2);
    return zip;
}

// A program folder with the client's stand-in as "KVL.exe" and none of the files a run leaves.
std::wstring MakeInstallFolder(const wchar_t* name, std::initializer_list<const wchar_t*> stale)
{
    const std::wstring folder = MakeProgramFolder(name);
    for (const wchar_t* old : {L"standin.txt", L"pkg.zip", L"hold"})
        DeleteFileW((folder + old).c_str());
    for (const wchar_t* old : stale)
        DeleteFileW((folder + old).c_str());
    if (!CopyFileW((kvtest::ProgramDir() + L"kvl_standin.exe").c_str(),
                   (folder + L"KVL.exe").c_str(), FALSE))
        ADD_FAILURE() << "no client stand-in";
    return folder;
}

// What the stand-in wrote once `starts` runs of it have begun (waits up to 5 s for them).
std::string StandInStarts(const std::wstring& folder, size_t starts)
{
    const std::string line = "started\n";
    std::string log;
    for (int i = 0; i < 100; ++i) {
        log = kvtest::ReadFileBytes(folder + L"standin.txt");
        if (log.size() >= starts * line.size())
            break;
        Sleep(50);
    }
    return log;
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
        if (AnswerFinishedBox(pid))
            boxSeen = true;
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
    const std::wstring folder = MakeInstallFolder(L"update-install", {L"readme.txt"});
    kvtest::HttpServer server(StoredZip({{"readme.txt", "release notes\r\n"}}));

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
            if (AnswerFinishedBox(pid)) {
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
    EXPECT_EQ("started\nstarted\n", StandInStarts(folder, 2));
}

TEST(UpdateRun, LockedPackageFileIsSkippedWithoutAWindowBeforeTheRestart)
{
    const std::wstring folder =
        MakeInstallFolder(L"update-locked", {L"a.txt", L"locked.dll", L"locked.dll.kvpart"});
    const std::wstring sub = folder + L"sub\\";
    DeleteFileW((sub + L"c.txt").c_str());
    RemoveDirectoryW(sub.c_str());
    // Old versions of three files; the package brings new ones, the locked file in the middle.
    ASSERT_TRUE(kvtest::WriteFileBytes(folder + L"a.txt", "old a"));
    ASSERT_TRUE(kvtest::WriteFileBytes(folder + L"locked.dll", "old locked"));
    ASSERT_TRUE(CreateDirectoryW(sub.c_str(), nullptr));
    ASSERT_TRUE(kvtest::WriteFileBytes(sub + L"c.txt", "old c"));
    kvtest::HttpServer server(
        StoredZip({{"a.txt", "new a"}, {"locked.dll", "new locked"}, {"sub/c.txt", "new c"}}));
    HANDLE hold = CreateFileW((folder + L"locked.dll").c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hold);

    // After the finished box is answered and gone, the updater shows nothing more; a window
    // that appears is noted (and answered, so that the run can end).
    HWND finished = nullptr;
    std::wstring shown;
    const UpdaterRun run = RunUpdater(folder, server.Url("/dl/pkg.zip"), [&](DWORD pid) {
        if (!finished) {
            finished = AnswerFinishedBox(pid);
            return;
        }
        if (IsWindow(finished))
            return;
        for (HWND window : ProcessWindows(pid)) {
            if (ClassOf(window) == L"KVUpdateWindow")
                continue;
            shown += ClassOf(window) + L" ";
            PostMessageW(window, WM_COMMAND, IDOK, 0);
        }
    });
    CloseHandle(hold);
    EXPECT_NE(nullptr, finished);
    EXPECT_EQ(std::string("install\0", 8), run.out);
    EXPECT_EQ(L"", shown);
    EXPECT_EQ("started\n", StandInStarts(folder, 1));
    EXPECT_EQ("old locked", kvtest::ReadFileBytes(folder + L"locked.dll"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((folder + L"locked.dll.kvpart").c_str()));
    EXPECT_EQ("new a", kvtest::ReadFileBytes(folder + L"a.txt"));
    EXPECT_EQ("new c", kvtest::ReadFileBytes(sub + L"c.txt"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((folder + L"pkg.zip").c_str()));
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
