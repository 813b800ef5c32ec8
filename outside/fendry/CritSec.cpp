/*
 * Wraps a Win32 critical section. CAutoLock enters it on construction and leaves it on
 * destruction, so the lock it is given must outlive it.
 */
#include "CritSec.h"

CCritSec::CCritSec()
{
    InitializeCriticalSection(&m_cs);
}

CCritSec::~CCritSec()
{
    DeleteCriticalSection(&m_cs);
}

int CCritSec::Lock()
{
    EnterCriticalSection(&m_cs);
    return 0;
}

int CCritSec::Unlock()
{
    LeaveCriticalSection(&m_cs);
    return 0;
}

CAutoLock::CAutoLock(CCritSec* lock) : m_lock(lock)
{
    m_lock->Lock();
}

CAutoLock::~CAutoLock()
{
    m_lock->Unlock();
}
