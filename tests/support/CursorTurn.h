#pragma once

#include <windows.h>

namespace kvtest {

// The real cursor is shared by every test program on the display, and some views read it
// (repeat timers, caption buttons, tooltips). Programs whose tests read or move it hold this
// for their whole run, so ctest's parallel processes take turns. Define one static instance.
struct CursorTurn {
    CursorTurn() : mutex(CreateMutexW(nullptr, FALSE, L"Local\\kvtest-cursor"))
    {
        if (mutex)
            WaitForSingleObject(mutex, 100000);
    }
    ~CursorTurn()
    {
        if (mutex) {
            ReleaseMutex(mutex);
            CloseHandle(mutex);
        }
    }
    CursorTurn(const CursorTurn&) = delete;
    CursorTurn& operator=(const CursorTurn&) = delete;
    HANDLE mutex;
};

} // namespace kvtest
