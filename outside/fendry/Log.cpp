/*
 * Writes timestamped lines to a log file through a CLog reached as a function-static object. Print
 * formats one line in a stack buffer, then under m_cs opens the file on first need and appends the
 * line with one write. SetFilePath and GetFilePath change or report the path under the same
 * section. The file is opened at the set path, else under the program's folder, else under the
 * temporary folder, and the chosen path is kept for later opens.
 */
#include "Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>

namespace {

// "<folder>log\<program name>.log" for folder ending in a backslash.
bool DefaultPathIn(const wchar_t* folder, wchar_t* path, int size)
{
    wchar_t program[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, program, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        wcscpy(program, L"program.exe");
    const wchar_t* name = wcsrchr(program, L'\\');
    name = name ? name + 1 : program;
    wchar_t stem[MAX_PATH];
    // The stem drops the last extension: "C:\App\chat.exe" with folder "C:\App\" gives
    // "C:\App\log\chat.log".
    wcscpy(stem, name);
    if (wchar_t* dot = wcsrchr(stem, L'.'))
        *dot = L'\0';
    int written = _snwprintf(path, static_cast<size_t>(size), L"%slog\\%s.log", folder, stem);
    // A path that would not fit leaves path empty rather than cut short.
    if (written < 0 || written >= size) {
        path[0] = L'\0';
        return false;
    }
    return true;
}

bool ProgramFolder(wchar_t* folder, int size)
{
    DWORD n = GetModuleFileNameW(nullptr, folder, static_cast<DWORD>(size));
    if (n == 0 || n >= static_cast<DWORD>(size))
        return false;
    wchar_t* slash = wcsrchr(folder, L'\\');
    if (!slash)
        return false;
    slash[1] = L'\0';
    return true;
}

// Creates the folder part of path.
void MakeParentFolder(const wchar_t* path)
{
    wchar_t folder[MAX_PATH];
    wcsncpy(folder, path, MAX_PATH - 1);
    folder[MAX_PATH - 1] = L'\0';
    if (wchar_t* slash = wcsrchr(folder, L'\\')) {
        *slash = L'\0';
        // Only the last folder level is created. A failure, such as the folder already existing,
        // is ignored and left to the open.
        CreateDirectoryW(folder, nullptr);
    }
}

HANDLE OpenForAppend(const wchar_t* path)
{
    return CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

CLog::CLog() : m_file(INVALID_HANDLE_VALUE), m_level(0), m_path{}
{
    InitializeCriticalSection(&m_cs);
}

CLog::~CLog()
{
    CloseLocked();
    DeleteCriticalSection(&m_cs);
}

void CLog::CloseLocked()
{
    if (m_file != INVALID_HANDLE_VALUE) {
        CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }
}

bool CLog::OpenLocked()
{
    if (m_file != INVALID_HANDLE_VALUE)
        return true;
    // An explicitly set path gets no fallback: if it cannot be opened, the call fails.
    if (m_path[0]) {
        MakeParentFolder(m_path);
        m_file = OpenForAppend(m_path);
        return m_file != INVALID_HANDLE_VALUE;
    }
    wchar_t folder[MAX_PATH];
    if (ProgramFolder(folder, MAX_PATH) && DefaultPathIn(folder, m_path, MAX_PATH)) {
        MakeParentFolder(m_path);
        m_file = OpenForAppend(m_path);
        if (m_file != INVALID_HANDLE_VALUE)
            return true;
    }
    // The program-folder path failed, so m_path is rebuilt under the temporary folder.
    DWORD n = GetTempPathW(MAX_PATH, folder);
    if (n == 0 || n >= MAX_PATH || !DefaultPathIn(folder, m_path, MAX_PATH)) {
        m_path[0] = L'\0';
        return false;
    }
    MakeParentFolder(m_path);
    m_file = OpenForAppend(m_path);
    if (m_file == INVALID_HANDLE_VALUE) {
        m_path[0] = L'\0';
        return false;
    }
    return true;
}

void CLog::Print(int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PrintV(level, format, args);
    va_end(args);
}

void CLog::PrintV(int level, const char* format, va_list args)
{
    // Compare-exchange of 0 with 0 never changes m_level and serves as an atomic read of it.
    if (!format || level < InterlockedCompareExchange(&m_level, 0, 0))
        return;
    char line[MAX_LINE];
    SYSTEMTIME now;
    GetLocalTime(&now);
    int head = snprintf(line, sizeof(line), "%04u-%02u-%02u %02u:%02u:%02u.%03u [%lu] [%d] ",
                        now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond,
                        now.wMilliseconds, GetCurrentThreadId(), level);
    if (head < 0)
        return;
    // Room for the text, then "\r\n".
    size_t room = sizeof(line) - static_cast<size_t>(head) - 2;
    int text = vsnprintf(line + head, room, format, args);
    if (text < 0)
        text = 0;
    size_t length = static_cast<size_t>(head);
    // A cut text keeps room - 1 characters, and its last three become "...".
    if (static_cast<size_t>(text) >= room) {
        length += room - 1;
        memcpy(line + length - 3, "...", 3);
    } else {
        length += static_cast<size_t>(text);
    }
    // One call, one line: breaks inside the text become spaces, trailing ones are dropped.
    while (length > static_cast<size_t>(head) &&
           (line[length - 1] == '\n' || line[length - 1] == '\r'))
        --length;
    // For example, "a\nb\n" becomes "a b" before "\r\n" is added.
    for (size_t i = static_cast<size_t>(head); i < length; ++i) {
        if (line[i] == '\n' || line[i] == '\r')
            line[i] = ' ';
    }
    line[length++] = '\r';
    line[length++] = '\n';

    // The line is built outside the section, so only the open and the write are serialised.
    EnterCriticalSection(&m_cs);
    if (OpenLocked()) {
        DWORD written = 0;
        WriteFile(m_file, line, static_cast<DWORD>(length), &written, nullptr);
    }
    LeaveCriticalSection(&m_cs);
}

void CLog::SetLevel(int minimum)
{
    InterlockedExchange(&m_level, minimum);
}

bool CLog::SetFilePath(const wchar_t* path)
{
    EnterCriticalSection(&m_cs);
    CloseLocked();
    bool ok = true;
    // An empty path clears m_path, so the next open picks the default place.
    if (!path || !path[0]) {
        m_path[0] = L'\0';
    } else if (wcslen(path) >= MAX_PATH) {
        ok = false;
    } else {
        wcscpy(m_path, path);
        ok = OpenLocked();
    }
    LeaveCriticalSection(&m_cs);
    return ok;
}

int CLog::GetFilePath(wchar_t* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    EnterCriticalSection(&m_cs);
    // Opening first resolves the default path, so the caller sees where lines will go.
    OpenLocked();
    int length = static_cast<int>(wcslen(m_path));
    if (length < size)
        wcscpy(buffer, m_path);
    else {
        buffer[0] = L'\0';
        length = 0;
    }
    LeaveCriticalSection(&m_cs);
    return length;
}

CLog* CLoger::GetLog()
{
    static CLog log;
    return &log;
}
