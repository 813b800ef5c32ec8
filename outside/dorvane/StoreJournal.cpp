/*
 * Keeps one process-wide journal of store calls, guarded by a lock, in a deque created on first
 * use. It also provides the helpers the store uses to turn arguments into text.
 */
#include "StoreJournal.h"

#include <cstdio>
#include <cstring>
#include <deque>

#include "CritSec.h"

namespace {

CCritSec& JournalLock()
{
    static CCritSec lock;
    return lock;
}

// A long-running program keeps only the latest calls.
const size_t kLimit = 100000;

std::deque<StoreCall>& Journal()
{
    static std::deque<StoreCall> calls;
    return calls;
}

} // namespace

void StoreJournal::Record(const char* name, std::vector<std::string> args)
{
    CAutoLock hold(&JournalLock());
    // At the cap the oldest call is dropped first, so the journal never holds more than 100000
    // entries.
    if (Journal().size() >= kLimit)
        Journal().pop_front();
    Journal().push_back(StoreCall{name, std::move(args)});
}

std::vector<StoreCall> StoreJournal::Calls()
{
    CAutoLock hold(&JournalLock());
    return std::vector<StoreCall>(Journal().begin(), Journal().end());
}

void StoreJournal::Clear()
{
    CAutoLock hold(&JournalLock());
    Journal().clear();
}

std::string StoreJournal::Text(const char* text, size_t limit)
{
    if (!text)
        return std::string();
    // Stops at the first NUL or at limit bytes. A 20-byte field holding no NUL gives all 20 bytes;
    // "ab" followed by a NUL gives "ab".
    const void* nul = memchr(text, 0, limit);
    return std::string(text, nul ? static_cast<const char*>(nul) - text : limit);
}

std::string StoreJournal::Pointer(const void* pointer)
{
    // Two hex digits per pointer byte after "0x", zero-padded: 16 digits on a 64-bit build, so 19
    // bytes with the NUL.
    char text[2 + 2 * sizeof(void*) + 1];
    snprintf(text, sizeof(text), "0x%0*llx", static_cast<int>(2 * sizeof(void*)),
             static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pointer)));
    return text;
}
