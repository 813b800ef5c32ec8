#pragma once

#include <windows.h>

#include "FendryApi.h"

// The recursive lock every view guards its child list with: a Win32 critical section, which
// the owning thread may enter again.
class FENDRY_API CCritSec {
public:
    CCritSec();
    ~CCritSec();
    int Lock();
    int Unlock();

private:
    CRITICAL_SECTION m_cs;
};

// Holds a CCritSec from construction to destruction.
class FENDRY_API CAutoLock {
public:
    explicit CAutoLock(CCritSec* lock);
    ~CAutoLock();

private:
    CCritSec* m_lock;
};
