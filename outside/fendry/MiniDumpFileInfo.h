#pragma once

#include <windows.h>

#include "FendryApi.h"

// What a crash dump is named and marked with: a number and a short text that the program sets
// while it runs (for example the signed-in account) and the crash handler reads.
class FENDRY_API CMiniDumpFileInfo {
public:
    enum { TEXT_SIZE = 100 };

    static CMiniDumpFileInfo& Instance();

    // number and the text, NUL-terminated, into text of TEXT_SIZE bytes.
    void GetMiniDumpFileInfo(int& number, char* text);
    // Text longer than TEXT_SIZE - 1 bytes is cut; NULL clears it.
    void SetMiniDumpFileInfo(int number, const char* text);

private:
    CMiniDumpFileInfo();
    ~CMiniDumpFileInfo();
    CMiniDumpFileInfo(const CMiniDumpFileInfo&) = delete;
    CMiniDumpFileInfo& operator=(const CMiniDumpFileInfo&) = delete;

    CRITICAL_SECTION m_cs;
    int m_number;
    char m_text[TEXT_SIZE];
};
