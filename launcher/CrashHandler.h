#pragma once

#include <windows.h>

// The process-wide crash handler of the client: installed by its static object before the
// entry point runs, it writes a minidump of an unhandled exception on any thread into the
// program folder, appends a crash record when the dump was written, and ends the process
// without a dialog.
class CCrashHandler {
public:
    CCrashHandler();
    ~CCrashHandler() = default;
    CCrashHandler(const CCrashHandler&) = delete;
    CCrashHandler& operator=(const CCrashHandler&) = delete;

    static LONG WINAPI TopLevelFilter(EXCEPTION_POINTERS* exception);
    // Fills the dump-info fields and the dump path; false (and an empty path) when the path
    // does not fit.
    bool MakeDumpFileName();

    const wchar_t* DumpPath() const { return m_dumpPath; }

private:
    EXCEPTION_POINTERS* m_exception;
    wchar_t m_dumpPath[MAX_PATH];
    wchar_t m_programFolder[MAX_PATH];
    wchar_t m_programFileName[MAX_PATH];
    char m_dumpInfoText[100];
    int m_dumpInfoNumber;
};

// Enables SeDebugPrivilege in the token; previous (16 bytes: one privilege) receives the former
// state. 1 when the privilege was enabled, else 0.
int EnableDebugPrivilege(HANDLE token, TOKEN_PRIVILEGES* previous);

// Builds a kind-4 crash record from the dump-info text and number and a description, and
// appends it to "mcrash.kvl".
void WriteCrashMarker(const char* dumpInfoText, const char* description, int dumpInfoNumber);
