#pragma once

#include <map>
#include <string>

#include "CritSec.h"
#include "DorvaneApi.h"
#include "NotifyUiType.h"

// The picture record of the network library; the store keeps only what it was told about it.
struct __tagSendPicReq;

// Progress or result of one file transfer, as the user interface shows it.
struct TransFileInfo {
    int nPeerId = 0;
    std::string strKey;
    int nDone = 0;
    int nTotal = 0;
    std::string strState;    // "receiving file..." and the like
    std::string strProgress; // done of total, as text
    std::string strSpeed;
    int nResult = 0; // 0 running, 1 success, 2 failed
};

// Transfer states shared between the network library and the user interface.
class DORVANE_API TransInfo {
public:
    static TransInfo& Instance();

    // A chat picture's state (NOTIFY_P2P_PIC_ARRIVED to NOTIFY_GROUP_PIC_FAILED). The record is
    // valid only during the call: the store keeps the code and which record it was.
    void SetSendPicInfo(NOTIFY_UI_TYPE code, const __tagSendPicReq* record);
    void SetTransFileInfo(const std::string& key, const TransFileInfo& info);

    // The last state recorded for a file transfer; false when there is none.
    bool GetTransFileInfo(const std::string& key, TransFileInfo* info);
    // The last picture state recorded; false when there is none.
    bool GetLastSendPicInfo(NOTIFY_UI_TYPE* code, const void** record);
    // Forgets every state.
    void Clear();

private:
    TransInfo();
    ~TransInfo() = default;
    TransInfo(const TransInfo&) = delete;
    TransInfo& operator=(const TransInfo&) = delete;

    CCritSec m_lock;
    std::map<std::string, TransFileInfo> m_files;
    bool m_hasPic;
    NOTIFY_UI_TYPE m_picCode;
    const void* m_picRecord;
};
