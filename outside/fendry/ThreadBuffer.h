#pragma once

#include <cstddef>

// A growable per-thread scratch buffer for results that the caller copies at once. The slot is
// made when the library loads; each thread's buffer is freed when the thread ends.
class ThreadBuffer {
public:
    static bool Attach();
    static void Detach();
    static void ThreadDetach();
    // At least size bytes, valid until this thread asks again; NULL when out of memory.
    static char* Get(size_t size);
};
