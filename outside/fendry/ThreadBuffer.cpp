/*
 * Gives each thread one heap block, kept in a TLS slot and grown on demand. Attach must succeed
 * before Get returns anything. ThreadDetach frees the calling thread's block, and Detach also
 * releases the slot.
 */
#include "ThreadBuffer.h"

#include <windows.h>

#include <cstdlib>

namespace {

DWORD g_slot = TLS_OUT_OF_INDEXES;

struct Block {
    size_t capacity;
    char data[1];
};

} // namespace

bool ThreadBuffer::Attach()
{
    g_slot = TlsAlloc();
    return g_slot != TLS_OUT_OF_INDEXES;
}

void ThreadBuffer::Detach()
{
    if (g_slot == TLS_OUT_OF_INDEXES)
        return;
    ThreadDetach();
    TlsFree(g_slot);
    g_slot = TLS_OUT_OF_INDEXES;
}

void ThreadBuffer::ThreadDetach()
{
    if (g_slot == TLS_OUT_OF_INDEXES)
        return;
    free(TlsGetValue(g_slot));
    TlsSetValue(g_slot, nullptr);
}

char* ThreadBuffer::Get(size_t size)
{
    if (g_slot == TLS_OUT_OF_INDEXES)
        return nullptr;
    auto* block = static_cast<Block*>(TlsGetValue(g_slot));
    if (block && block->capacity >= size)
        return block->data;
    // Example: Get(10) makes a 256-byte block, and a later Get(300) replaces it with a 300-byte
    // block; old contents are not carried over.
    size_t capacity = size < 256 ? 256 : size;
    auto* grown = static_cast<Block*>(malloc(offsetof(Block, data) + capacity));
    // The old block is freed only after the new one exists, so on out of memory the thread keeps
    // its previous buffer.
    if (!grown)
        return nullptr;
    grown->capacity = capacity;
    free(block);
    TlsSetValue(g_slot, grown);
    return grown->data;
}
