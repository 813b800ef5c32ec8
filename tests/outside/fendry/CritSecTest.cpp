/*
 * Checks CCritSec and CAutoLock by having a second thread try to take a lock the test holds. The
 * thread signals an event once it has the lock. A short timeout on that event shows the thread is
 * still blocked, and a long one shows it got through. The lock is taken twice on the test's
 * thread, so only the second release lets the thread in.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "CritSec.h"

namespace {

// The lock to contend for, and a manual-reset event the thread sets once it holds the lock.
struct Contender {
    CCritSec* lock;
    HANDLE acquired;
};

// Takes the lock, signals, and releases it at once, so the test's thread is never blocked by it.
DWORD WINAPI TakeAndRelease(void* param)
{
    auto* contender = static_cast<Contender*>(param);
    contender->lock->Lock();
    SetEvent(contender->acquired);
    contender->lock->Unlock();
    return 0;
}

// Starts a thread that takes the lock; the caller waits on contender.acquired.
HANDLE StartContender(Contender& contender)
{
    return CreateThread(nullptr, 0, TakeAndRelease, &contender, 0, nullptr);
}

} // namespace

// The same thread takes the lock twice, and each Lock returns 0.
TEST(CritSec, OwnerMayLockAgainAndOthersWaitForTheLastUnlock)
{
    CCritSec lock;
    EXPECT_EQ(lock.Lock(), 0);
    EXPECT_EQ(lock.Lock(), 0);
    Contender contender{&lock, CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    HANDLE thread = StartContender(contender);
    ASSERT_NE(thread, nullptr);

    EXPECT_EQ(lock.Unlock(), 0);
    // After one of the two unlocks the lock is still held, so the contender cannot take it within
    // 50 ms.
    EXPECT_EQ(WaitForSingleObject(contender.acquired, 50), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(lock.Unlock(), 0);
    EXPECT_EQ(WaitForSingleObject(contender.acquired, 5000), static_cast<DWORD>(WAIT_OBJECT_0));

    // The thread is joined before the event is closed, since the thread uses the event.
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    CloseHandle(contender.acquired);
}

TEST(CritSec, AutoLockHoldsForItsScope)
{
    CCritSec lock;
    Contender contender{&lock, CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    HANDLE thread = nullptr;
    {
        // Two nested guards; leaving the block releases both.
        CAutoLock hold(&lock);
        CAutoLock again(&lock);
        thread = StartContender(contender);
        ASSERT_NE(thread, nullptr);
        // While both guards are held, the contender stays blocked.
        EXPECT_EQ(WaitForSingleObject(contender.acquired, 50), static_cast<DWORD>(WAIT_TIMEOUT));
    }
    EXPECT_EQ(WaitForSingleObject(contender.acquired, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    CloseHandle(contender.acquired);
}
