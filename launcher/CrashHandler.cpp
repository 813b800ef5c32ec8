/*
 * Installs a process-wide filter for unhandled exceptions and, when one arrives, writes a minidump
 * next to the program, appends a crash record and ends the process. The constructor publishes
 * itself in g_handler, installs TopLevelFilter and creates g_lock. The filter serializes crashing
 * threads on that lock, finds the program folder, loads MiniDumpWriteDump from a DBGHELP.DLL in
 * that folder or by name, and asks MakeDumpFileName for the path, which needs m_programFolder set
 * first. Debug privilege is on only around the write, and every path past the token ends the
 * process with the exception code.
 */
#include "CrashHandler.h"

#include <dbghelp.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <cwchar>

#include "Convert.h"
#include "CrashMarker.h"
#include "MiniDumpFileInfo.h"
#include "SystemInfo.h"

namespace {

// The handler the filter works on; each construction overwrites it, so the last constructed
// CCrashHandler is used.
CCrashHandler* g_handler = nullptr;
// Held by the first thread that reaches the filter until the process ends, so two threads that
// crash at once give one dump of the first crash. Never deleted: the filter stays installed
// until the very end of the process.
CRITICAL_SECTION* g_lock = nullptr;

using MiniDumpWriteDumpFn = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE,
                                          PMINIDUMP_EXCEPTION_INFORMATION,
                                          PMINIDUMP_USER_STREAM_INFORMATION,
                                          PMINIDUMP_CALLBACK_INFORMATION);

[[noreturn]] void EndProcess(EXCEPTION_POINTERS* exception)
{
    // End with the exception code: a crash must not look like a clean exit.
    UINT code = exception && exception->ExceptionRecord
                    ? exception->ExceptionRecord->ExceptionCode
                    : static_cast<UINT>(EXCEPTION_NONCONTINUABLE_EXCEPTION);
    TerminateProcess(GetCurrentProcess(), code);
    // Reached only when TerminateProcess fails; ExitProcess never returns either, which keeps the
    // function noreturn.
    ExitProcess(code);
}

} // namespace

CCrashHandler::CCrashHandler()
    : m_exception(nullptr), m_dumpPath{}, m_programFolder{}, m_programFileName{}, m_dumpInfoText{},
      m_dumpInfoNumber(0)
{
    // Published before the filter is installed; the lock is made after it, so a crash in between
    // finds g_lock null and the filter passes the exception on.
    g_handler = this;
    // Keeps the system from showing its fault and critical-error boxes, so a crash ends without a
    // dialog.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(&CCrashHandler::TopLevelFilter);
    g_lock = new CRITICAL_SECTION;
    InitializeCriticalSection(g_lock);
}

bool CCrashHandler::MakeDumpFileName()
{
    char text[100] = {};
    int number = 0;
    CMiniDumpFileInfo::Instance().GetMiniDumpFileInfo(number, text);
    std::memset(m_dumpInfoText, 0, sizeof m_dumpInfoText);
    // At most 99 bytes are copied, so the zeroed last byte keeps m_dumpInfoText terminated.
    std::memcpy(m_dumpInfoText, text, strnlen(text, sizeof m_dumpInfoText - 1));
    m_dumpInfoNumber = number;

    // long is 32 bits on Windows, so only the low 32 bits of the time reach the name.
    long time = static_cast<long>(static_cast<unsigned long>(_time64(nullptr)));
    std::memset(m_dumpPath, 0, sizeof m_dumpPath);
    wchar_t stem[MAX_PATH];
    // Example: folder C:\App\, number 3 and time 1234 give the stem C:\App\(3)1234 and the path
    // C:\App\(3)1234-v530.dmp.
    int n = _snwprintf(stem, MAX_PATH, L"%ls(%ld)%ld", m_programFolder, static_cast<long>(number),
                       time);
    // A result that does not fit with its terminator gives a negative count or one of MAX_PATH or
    // more; m_dumpPath is still all zero at this point.
    if (n < 0 || n >= MAX_PATH)
        return false;
    n = _snwprintf(m_dumpPath, MAX_PATH, L"%ls-%ls.dmp", stem, L"v530");
    if (n < 0 || n >= MAX_PATH) {
        // A cut-off result may be unterminated, so the path is cleared before failing.
        std::memset(m_dumpPath, 0, sizeof m_dumpPath);
        return false;
    }
    return true;
}

// Returns EXCEPTION_CONTINUE_SEARCH only before it owns a token; past that, every path ends the
// process while still holding g_lock.
LONG WINAPI CCrashHandler::TopLevelFilter(EXCEPTION_POINTERS* exception)
{
    CCrashHandler* self = g_handler;
    if (!self || !g_lock)
        return EXCEPTION_CONTINUE_SEARCH;
    // A second crashing thread waits here; the first one ends the process.
    EnterCriticalSection(g_lock);
    self->m_exception = exception;

    HANDLE token = nullptr;
    // An impersonating thread has its own token; ERROR_NO_TOKEN means it has none and the process
    // token is used. Any other failure leaves token null.
    if (!OpenThreadToken(GetCurrentThread(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, TRUE, &token)) {
        if (GetLastError() == ERROR_NO_TOKEN)
            OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token);
    }
    // The lock is released so another crashing thread can try, and the exception goes on to the
    // next handler.
    if (!token) {
        LeaveCriticalSection(g_lock);
        return EXCEPTION_CONTINUE_SEARCH;
    }

    HMODULE dbghelp = nullptr;
    // GetModuleFileNameW returns MAX_PATH when it truncates, so only a complete path containing a
    // backslash is split.
    DWORD length = GetModuleFileNameW(nullptr, self->m_programFolder, MAX_PATH);
    wchar_t* slash = length && length < MAX_PATH ? wcsrchr(self->m_programFolder, L'\\') : nullptr;
    if (slash) {
        wcsncpy(self->m_programFileName, slash + 1, MAX_PATH - 1);
        slash[1] = L'\0';
        wchar_t local[MAX_PATH];
        if (_snwprintf(local, MAX_PATH, L"%lsDBGHELP.DLL", self->m_programFolder) > 0)
            dbghelp = LoadLibraryW(local);
    } else {
        self->m_programFolder[0] = L'\0';
    }
    // Falls back to the library search order when the program folder has no DBGHELP.DLL or its
    // path was not usable.
    if (!dbghelp)
        dbghelp = LoadLibraryW(L"DBGHELP.DLL");
    auto write =
        dbghelp
            ? reinterpret_cast<MiniDumpWriteDumpFn>(GetProcAddress(dbghelp, "MiniDumpWriteDump"))
            : nullptr;
    // A folder too long for the dump's name gets no dump.
    if (!write || !slash || !self->MakeDumpFileName())
        EndProcess(exception);

    HANDLE file = CreateFileW(self->m_dumpPath, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        EndProcess(exception);

    MINIDUMP_EXCEPTION_INFORMATION info;
    info.ThreadId = GetCurrentThreadId();
    info.ExceptionPointers = exception;
    info.ClientPointers = FALSE;

    struct {
        TOKEN_PRIVILEGES privileges;
    } previous = {};
    // Only a successful enable is undone afterwards, restoring the state saved in previous.
    int enabled = EnableDebugPrivilege(token, &previous.privileges);
    BOOL written = write(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal, &info,
                         nullptr, nullptr);
    if (enabled)
        AdjustTokenPrivileges(token, FALSE, &previous.privileges, 0, nullptr, nullptr);
    CloseHandle(file);

    // The record is appended only for a finished dump, with an empty description.
    if (written)
        WriteCrashMarker(self->m_dumpInfoText, "", self->m_dumpInfoNumber);
    EndProcess(exception);
}

// AdjustTokenPrivileges succeeds even when the token lacks the privilege and reports it through
// ERROR_NOT_ALL_ASSIGNED; that case returns 0 so the caller restores nothing.
int EnableDebugPrivilege(HANDLE token, TOKEN_PRIVILEGES* previous)
{
    TOKEN_PRIVILEGES privileges = {};
    if (!LookupPrivilegeValueW(nullptr, L"SeDebugPrivilege", &privileges.Privileges[0].Luid))
        return 0;
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    DWORD length = 0;
    if (!AdjustTokenPrivileges(token, FALSE, &privileges, sizeof(TOKEN_PRIVILEGES), previous,
                               &length))
        return 0;
    return GetLastError() == ERROR_NOT_ALL_ASSIGNED ? 0 : 1;
}

void WriteCrashMarker(const char* dumpInfoText, const char* description, int dumpInfoNumber)
{
    wchar_t osName[100] = {};
    GetSystemOSInfo(osName, 100);
    sCrashMarkerInfo record;
    InitCrashMarker(&record, CRASH_MARKER_KIND_CRASH, osName);

    // Up to 99 ANSI bytes; each may become three in UTF-8.
    char utf8[3 * 100 + 1] = {};
    if (dumpInfoText)
        MultiToUtf8N(dumpInfoText, -1, utf8, sizeof utf8);
    // Only the first 32 bytes travel: a shorter text is padded with the zeros of utf8, a longer
    // one is cut without a terminator.
    std::memcpy(record.dumpText, utf8, sizeof record.dumpText);
    record.dumpNumber = dumpInfoNumber;
    // The record was zeroed by InitCrashMarker, so a description under 640 bytes ends in zeros; a
    // longer one is cut at 640.
    if (description)
        std::memcpy(record.description, description,
                    strnlen(description, sizeof record.description));
    AppendCrashMarker(&record);
}
