#pragma once

#include <windows.h>

#include <cstddef>
#include <new>
#include <ostream>

namespace kvtest {

// What a fresh buffer holds before anything is built in it.
const BYTE kLeftover = 0xA5;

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
    // The no-access page right after the buffer.
    const BYTE* Guard() const { return m_guard; }
    size_t GuardSize() const { return m_guardSize; }

private:
    BYTE* m_base = nullptr;
    BYTE* m_guard = nullptr;
    size_t m_guardSize = 0;
    void* m_data = nullptr;
};

// Constructs a T at the given place and destroys it again. Without arguments the object is
// default-initialised, as by a caller's new T: nothing but its constructor writes to it.
template <class T, class... Args> void BuildAndDestroy(void* at, Args... args)
{
    T* object;
    if constexpr (sizeof...(Args) == 0)
        object = new (at) T;
    else
        object = new (at) T(args...);
    object->~T();
}

// Where the members of Published end: a caller's class derived from it may keep its own
// members in the tail padding from there on.
template <class Published> size_t PublishedEnd()
{
    struct Tail : Published {
        char next;
    };
    alignas(Tail) static unsigned char raw[sizeof(Tail)];
    return reinterpret_cast<unsigned char*>(&reinterpret_cast<Tail*>(raw)->next) - raw;
}

// One exported class: its published size in this build, our own size, and a function that
// constructs the class at a given place and destroys it again.
struct ClassSizeRow {
    const char* cls;
    size_t published;
    size_t publishedEnd;
    size_t ours;
    void (*build)(void* at);
};

template <class Published, class Ours>
ClassSizeRow SizeRow(const char* cls, void (*build)(void*) = BuildAndDestroy<Ours>)
{
    return ClassSizeRow{cls, sizeof(Published), PublishedEnd<Published>(), sizeof(Ours), build};
}

inline void PrintTo(const ClassSizeRow& row, std::ostream* out)
{
    *out << row.cls;
}

// Our size is the published one, and the class is constructed and destroyed in a buffer of
// exactly the published size: a write past it faults, and a write into the published tail
// padding is reported.
void ExpectFitsPublishedSize(const ClassSizeRow& row);

} // namespace kvtest
