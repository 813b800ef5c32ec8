/*
 * Keeps one process-wide number and text for crash dumps behind a critical section, so a reader
 * never sees a number from one Set call paired with the text of another.
 */
#include "MiniDumpFileInfo.h"

#include "VxUtility.h"

CMiniDumpFileInfo& CMiniDumpFileInfo::Instance()
{
    static CMiniDumpFileInfo info;
    return info;
}

CMiniDumpFileInfo::CMiniDumpFileInfo() : m_number(0), m_text{}
{
    InitializeCriticalSection(&m_cs);
}

CMiniDumpFileInfo::~CMiniDumpFileInfo()
{
    DeleteCriticalSection(&m_cs);
}

void CMiniDumpFileInfo::GetMiniDumpFileInfo(int& number, char* text)
{
    EnterCriticalSection(&m_cs);
    number = m_number;
    // A NULL text reads only the number.
    if (text)
        vxUtility::vxStrncpy(text, m_text, TEXT_SIZE);
    LeaveCriticalSection(&m_cs);
}

void CMiniDumpFileInfo::SetMiniDumpFileInfo(int number, const char* text)
{
    EnterCriticalSection(&m_cs);
    m_number = number;
    vxUtility::vxStrncpy(m_text, text, TEXT_SIZE);
    LeaveCriticalSection(&m_cs);
}
