#pragma once

// What the picture actions of received messages did: the downloads started through the facade
// and the picture notices reported to the user interface, each as a line.
#include <string>
#include <vector>

#include "NetHelper.h"
#include "NoticeRecords.h"
#include "ServerSide.h"
#include "StoreJournal.h"
#include "TransInfo.h"
#include "UserDBMgr.h"

namespace kvtest {

// Reports as lines; a picture notice shows the picture's file name and size.
class PictureUi : public UiRecorder {
public:
    void onNotify(NOTIFY_UI_TYPE type, const void* info) override
    {
        const auto* picture = static_cast<const __tagSendPicReq*>(info);
        notices.push_back(std::to_string(type) + " " + picture->szFileName + " " +
                          std::to_string(picture->nFileSize));
    }
    std::vector<std::string> notices;
};

// The downloads started: "type file from size", in order. Set while a test runs.
inline std::vector<std::string> g_hookCalls;
inline void RecordHook(const __tagSendPicReq* record, int type)
{
    g_hookCalls.push_back(std::to_string(type) + " " + record->szFileName + " " +
                          std::to_string(record->nFrom) + " " + std::to_string(record->nFileSize));
}

// Starts a test of picture actions: the downloads recorded from now on, the data store empty.
inline void StartPictureActions()
{
    NetHelper::Instance();
    g_hookCalls.clear();
    g_sendPicNoticeHook = &RecordHook;
    UserDBMgr::Instance().ClearPicMsgs();
    TransInfo::Instance().Clear();
    StoreJournal::Clear();
}

// The seven items of a picture record, as picture groups and notices carry them.
inline std::string PictureItems(const std::string& file, int from = 5, int size = 4096)
{
    return Int(from) + Int(6) + Int(77) + Str("2026-12-14 09:00:00", false) + Short(1) +
           Str(file, false) + Int(size);
}

} // namespace kvtest
