/*
 * Keeps transfer states in a function-static singleton: file transfers by key in a map, and only
 * the latest picture state. Every setter journals its call first and then updates under m_lock.
 * Getters copy out under the same lock, and Clear restores the constructor's empty state.
 */
#include "TransInfo.h"

#include "StoreJournal.h"

TransInfo& TransInfo::Instance()
{
    static TransInfo info;
    return info;
}

TransInfo::TransInfo() : m_hasPic(false), m_picCode(NOTIFY_FILE_PROGRESS), m_picRecord(nullptr) {}

void TransInfo::SetSendPicInfo(NOTIFY_UI_TYPE code, const __tagSendPicReq* record)
{
    StoreJournal::Record("TransInfo::SetSendPicInfo",
                         {std::to_string(static_cast<int>(code)), StoreJournal::Pointer(record)});
    // Codes outside the picture range are journaled but not stored; the check relies on the
    // picture codes being consecutive in NOTIFY_UI_TYPE.
    if (code < NOTIFY_P2P_PIC_ARRIVED || code > NOTIFY_GROUP_PIC_FAILED)
        return;
    CAutoLock hold(&m_lock);
    m_hasPic = true;
    m_picCode = code;
    m_picRecord = record;
}

void TransInfo::SetTransFileInfo(const std::string& key, const TransFileInfo& info)
{
    StoreJournal::Record("TransInfo::SetTransFileInfo",
                         {key, std::to_string(info.nPeerId), info.strKey,
                          std::to_string(info.nDone), std::to_string(info.nTotal), info.strState,
                          info.strProgress, info.strSpeed, std::to_string(info.nResult)});
    CAutoLock hold(&m_lock);
    // A later state for the same key replaces the earlier one.
    m_files[key] = info;
}

bool TransInfo::GetTransFileInfo(const std::string& key, TransFileInfo* info)
{
    CAutoLock hold(&m_lock);
    auto found = m_files.find(key);
    if (found == m_files.end())
        return false;
    // A null info only asks whether the key has a state.
    if (info)
        *info = found->second;
    return true;
}

bool TransInfo::GetLastSendPicInfo(NOTIFY_UI_TYPE* code, const void** record)
{
    CAutoLock hold(&m_lock);
    if (!m_hasPic)
        return false;
    if (code)
        *code = m_picCode;
    if (record)
        *record = m_picRecord;
    return true;
}

void TransInfo::Clear()
{
    CAutoLock hold(&m_lock);
    m_files.clear();
    m_hasPic = false;
    m_picCode = NOTIFY_FILE_PROGRESS;
    m_picRecord = nullptr;
}
