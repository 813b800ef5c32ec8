#pragma once

#include <windows.h>

#include <cstdarg>
#include <cstdio>

#include "FendryApi.h"

// The process log: one line per Print, "date time [thread id] [level] text", appended to
// "<program folder>\log\<program name>.log" (the temporary folder's "log" folder when the
// program folder is not writable). Lines are formatted into a bounded buffer, cut when longer,
// and written with one call under a lock, so lines of several threads never mix.
class FENDRY_API CLog {
public:
    enum { MAX_LINE = 4096 };

    CLog();
    ~CLog();
    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;

    void Print(int level, const char* format, ...)
        __attribute__((format(__MINGW_PRINTF_FORMAT, 3, 4)));
    void PrintV(int level, const char* format, va_list args);

    // Lines with a level below minimum are dropped (default 0: every line is written).
    void SetLevel(int minimum);
    // Writes further lines to path (created when missing, appended to otherwise); NULL or an
    // empty path goes back to the default file. False when the file cannot be opened.
    bool SetFilePath(const wchar_t* path);
    // The file written to (or to be written to), NUL-terminated; its length, 0 when it does
    // not fit.
    int GetFilePath(wchar_t* buffer, int size);

private:
    bool OpenLocked();
    void CloseLocked();

    CRITICAL_SECTION m_cs;
    HANDLE m_file;
    volatile LONG m_level;
    wchar_t m_path[MAX_PATH];
};

// Owner of the process log.
class FENDRY_API CLoger {
public:
    static CLog* GetLog();
};
