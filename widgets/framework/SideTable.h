#pragma once

#include <windows.h>

#include <memory>
#include <unordered_map>

// State an exported class keeps beside its objects instead of inside them. Callers compiled
// against the published class declarations allocate exactly the published size (new, members,
// locals), so caches, counts and other bookkeeping of our own must not grow the object. The
// entry is made on first use and removed by the owner's destructor.
//
// The table's lock guards only the map itself: an entry belongs to its owner object, which
// guards it as it guards its own members. Entries never move, so a reference stays valid until
// the owner removes it.
//
// Define each table as a function-local static that is never destroyed, so an object that dies
// during process exit still finds its table:
//     static CSideTable<Extra>& ExtraTable() { static auto* t = new CSideTable<Extra>; return *t; }
template <class T> class CSideTable {
public:
    CSideTable() = default;
    CSideTable(const CSideTable&) = delete;
    CSideTable& operator=(const CSideTable&) = delete;

    // The owner's entry, value-initialised on first use.
    T& Get(const void* owner)
    {
        AcquireSRWLockShared(&m_lock);
        auto it = m_map.find(owner);
        T* found = it == m_map.end() ? nullptr : it->second.get();
        ReleaseSRWLockShared(&m_lock);
        if (found)
            return *found;
        auto entry = std::make_unique<T>();
        AcquireSRWLockExclusive(&m_lock);
        auto& slot = m_map[owner];
        if (!slot)
            slot = std::move(entry);
        found = slot.get();
        ReleaseSRWLockExclusive(&m_lock);
        return *found;
    }

    // The owner's entry, or NULL when it has none yet.
    T* Find(const void* owner)
    {
        AcquireSRWLockShared(&m_lock);
        auto it = m_map.find(owner);
        T* found = it == m_map.end() ? nullptr : it->second.get();
        ReleaseSRWLockShared(&m_lock);
        return found;
    }

    // Drops the owner's entry; the entry is destroyed outside the lock.
    void Remove(const void* owner)
    {
        std::unique_ptr<T> gone;
        AcquireSRWLockExclusive(&m_lock);
        auto it = m_map.find(owner);
        if (it != m_map.end()) {
            gone = std::move(it->second);
            m_map.erase(it);
        }
        ReleaseSRWLockExclusive(&m_lock);
    }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
    std::unordered_map<const void*, std::unique_ptr<T>> m_map;
};
