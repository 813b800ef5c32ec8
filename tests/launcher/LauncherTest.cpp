#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CrashRecords.h"
#include "PngFixture.h"

// KVL runs from a scratch program folder of its own (the crash dump lands beside the program),
// steered through the main user interface's test switch. Its crash record goes to the
// temporary folder every process of this machine shares, so the test reads what was added.
namespace {

struct KvlRun {
    DWORD exitCode = STILL_ACTIVE;
    std::string trace;
    std::wstring folder;
};

std::wstring MakeProgramFolder(const wchar_t* name)
{
    std::wstring dir = kvtest::ScratchDir(name);
    std::wstring bin = kvtest::ProgramDir();
    for (const wchar_t* file : {L"KVL.exe", L"Zolvi.dll", L"Fendry.dll", L"Wexel.dll"})
        CopyFileW((bin + file).c_str(), (dir + file).c_str(), FALSE);
    return dir;
}

std::vector<std::wstring> Dumps(const std::wstring& folder);

KvlRun RunKvl(const wchar_t* name, const wchar_t* mode)
{
    KvlRun run;
    run.folder = MakeProgramFolder(name);
    std::wstring trace = run.folder + L"trace.txt";
    // Process ids come round again, and with them scratch folders of earlier runs.
    DeleteFileW(trace.c_str());
    for (const std::wstring& dump : Dumps(run.folder))
        DeleteFileW((run.folder + dump).c_str());

    // The child's environment: ours plus the switch and the trace file.
    std::wstring env;
    for (const wchar_t* var : {L"KV_ZOLVI_TEST", L"KV_ZOLVI_TRACE"})
        SetEnvironmentVariableW(var, nullptr);
    wchar_t* block = GetEnvironmentStringsW();
    for (const wchar_t* p = block; *p; p += wcslen(p) + 1)
        env.append(p).push_back(L'\0');
    FreeEnvironmentStringsW(block);
    env.append(L"KV_ZOLVI_TEST=").append(mode).push_back(L'\0');
    env.append(L"KV_ZOLVI_TRACE=").append(trace).push_back(L'\0');
    env.push_back(L'\0');

    std::wstring cmd = L"\"" + run.folder + L"KVL.exe\" ignored arguments";
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        &env[0], run.folder.c_str(), &si, &pi)) {
        ADD_FAILURE() << "CreateProcess failed: " << GetLastError();
        return run;
    }
    if (WaitForSingleObject(pi.hProcess, 120000) != WAIT_OBJECT_0) {
        ADD_FAILURE() << "KVL did not end";
        TerminateProcess(pi.hProcess, 1);
        WaitForSingleObject(pi.hProcess, 5000);
    }
    GetExitCodeProcess(pi.hProcess, &run.exitCode);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    run.trace = kvtest::ReadFileBytes(trace);
    return run;
}

std::vector<std::wstring> Dumps(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW((folder + L"*.dmp").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(fd.cFileName);
    while (FindNextFileW(find, &fd));
    FindClose(find);
    return names;
}

} // namespace

TEST(Launcher, StepsAndExitCodeByWhatTheUserInterfaceAnswers)
{
    struct Case {
        const wchar_t* mode;
        const char* trace;
    } cases[] = {
        {L"fail-init", "Cui\nInitializeApp\n~Cui\n"},
        {L"no-window", "Cui\nInitializeApp\nCreateUIWindow\n~Cui\n"},
        {L"quit", "Cui\nInitializeApp\nCreateUIWindow\n~Cui\n"},
    };
    for (const Case& c : cases) {
        KvlRun run = RunKvl(c.mode, c.mode);
        EXPECT_EQ(run.exitCode, 0u) << c.mode;
        EXPECT_EQ(run.trace, c.trace) << c.mode;
        EXPECT_TRUE(Dumps(run.folder).empty()) << c.mode;
    }
}

TEST(Launcher, CrashOnWorkerThreadWritesDumpAndOneRecord)
{
    const std::string before = kvtest::ReadFileBytes(kvtest::CrashFile());
    KvlRun run = RunKvl(L"crash", L"crash");
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
    EXPECT_EQ(run.trace, "Cui\nInitializeApp\nCreateUIWindow\n");

    std::vector<std::wstring> dumps = Dumps(run.folder);
    ASSERT_EQ(dumps.size(), 1u);
    // "(7)" then the time in decimal, then "-v530.dmp"
    const std::wstring& name = dumps[0];
    ASSERT_EQ(name.rfind(L"(7)", 0), 0u) << std::string(name.begin(), name.end());
    const std::wstring tail = L"-v530.dmp";
    ASSERT_GT(name.size(), 3 + tail.size());
    EXPECT_EQ(name.substr(name.size() - tail.size()), tail);
    std::wstring digits = name.substr(3, name.size() - 3 - tail.size());
    EXPECT_FALSE(digits.empty());
    EXPECT_EQ(digits.find_first_not_of(L"0123456789"), std::wstring::npos);
    WIN32_FILE_ATTRIBUTE_DATA attr;
    ASSERT_TRUE(GetFileAttributesExW((run.folder + name).c_str(), GetFileExInfoStandard, &attr));
    EXPECT_GT(attr.nFileSizeLow, 0u);

    // The updater's tests may append records of their own kind meanwhile.
    const std::string file = kvtest::ReadFileBytes(kvtest::CrashFile());
    EXPECT_EQ(file.substr(0, before.size()), before);
    const std::vector<sCrashMarkerInfo> records = kvtest::RecordsSince(before.size(), 4);
    ASSERT_EQ(records.size(), 1u);
    const sCrashMarkerInfo& record = records[0];
    EXPECT_EQ(record.reserved, 0);
    EXPECT_NE(record.osName[0], '\0');
    // The name and the record each read the clock; writing the dump lies between them.
    const unsigned long named = std::stoul(digits);
    EXPECT_GE(record.time, named);
    EXPECT_LE(record.time, named + 120);
    EXPECT_EQ(std::string(record.dumpText, sizeof record.dumpText),
              std::string("abc") + std::string(29, '\0'));
    EXPECT_EQ(record.dumpNumber, 7);
    EXPECT_EQ(std::string(record.description, sizeof record.description), std::string(640, '\0'));
}
