#include "StoreJournal.h"

#include <cstdio>
#include <cstring>

#include "CritSec.h"

namespace {

CCritSec& JournalLock()
{
    static CCritSec lock;
    return lock;
}

std::vector<StoreCall>& Journal()
{
    static std::vector<StoreCall> calls;
    return calls;
}

} // namespace

void StoreJournal::Record(const char* name, std::vector<std::string> args)
{
    CAutoLock hold(&JournalLock());
    Journal().push_back(StoreCall{name, std::move(args)});
}

std::vector<StoreCall> StoreJournal::Calls()
{
    CAutoLock hold(&JournalLock());
    return Journal();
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
    const void* nul = memchr(text, 0, limit);
    return std::string(text, nul ? static_cast<const char*>(nul) - text : limit);
}

std::string StoreJournal::Pointer(const void* pointer)
{
    char text[2 + 2 * sizeof(void*) + 1];
    snprintf(text, sizeof(text), "0x%0*llx", static_cast<int>(2 * sizeof(void*)),
             static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pointer)));
    return text;
}
