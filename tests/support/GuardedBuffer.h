#pragma once

#include <windows.h>

#include <cstddef>
#include <new>
#include <ostream>

namespace kvtest {

// Memory of exactly the asked size that ends right before a no-access page, so that a write
// past its end faults at once instead of landing in a neighbour. An outside caller that
// allocates an exported object itself gives it exactly this much room.
class GuardedBuffer {
public:
    explicit GuardedBuffer(size_t size);
    ~GuardedBuffer();
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    // NULL when the pages could not be reserved or protected.
    void* Data() const { return m_data; }

private:
    BYTE* m_base = nullptr;
    void* m_data = nullptr;
};

// Constructs a T at the given place and destroys it again.
template <class T, class... Args> void BuildAndDestroy(void* at, Args... args)
{
    T* object = new (at) T(args...);
    object->~T();
}

// One exported class: its published size in this build, our own size, and a function that
// constructs the class at a given place and destroys it again.
struct ClassSizeRow {
    const char* cls;
    size_t published;
    size_t ours;
    void (*build)(void* at);
};

template <class Published, class Ours>
ClassSizeRow SizeRow(const char* cls, void (*build)(void*) = BuildAndDestroy<Ours>)
{
    return ClassSizeRow{cls, sizeof(Published), sizeof(Ours), build};
}

inline void PrintTo(const ClassSizeRow& row, std::ostream* out)
{
    *out << row.cls;
}

// Our size is the published one, and the class is constructed and destroyed in a buffer of
// exactly the published size: a write past it faults.
void ExpectFitsPublishedSize(const ClassSizeRow& row);

} // namespace kvtest
