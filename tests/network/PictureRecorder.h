#pragma once

// What the picture actions of received messages did: the downloads that reached a test picture
// server and the picture notices reported to the user interface, each as a line.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "NetHelper.h"
#include "NoticeRecords.h"
#include "PictureServer.h"
#include "ServerSide.h"
#include "StoreJournal.h"
#include "SysConfig.h"
#include "TransInfo.h"
#include "UserDBMgr.h"

namespace kvtest {

// Reports as lines; a picture notice shows the picture's file name and size.
class PictureUi : public UiRecorder {
public:
    void onNotify(NOTIFY_UI_TYPE type, const void* info) override
    {
        // A loss of the main connection carries no record.
        if (type == NOTIFY_NET_DISCONNECTED) {
            UiRecorder::onNotify(type, info);
            return;
        }
        const auto* picture = static_cast<const __tagSendPicReq*>(info);
        notices.push_back(std::to_string(type) + " " + picture->szFileName + " " +
                          std::to_string(picture->nFileSize));
    }
    std::vector<std::string> notices;
};

// The picture server the downloads go to, for the whole test program.
inline PictureServer& TestPictureServer()
{
    static PictureServer* server = new PictureServer();
    return *server;
}

// The download requests (1116) that reached the picture server: "file from", sorted, once n
// have arrived (or after 5 seconds).
inline std::vector<std::string> Downloads(size_t n)
{
    TestPictureServer().waitForRequests(n, 5000);
    std::vector<std::string> out;
    for (const std::string& request : TestPictureServer().requests()) {
        // Header, int item of the sender, string item of the name, end item.
        uint32_t length;
        memcpy(&length, request.data() + 26, 4);
        int from = static_cast<int>(ntohl(*reinterpret_cast<const uint32_t*>(request.data() + 21)));
        out.push_back(request.substr(30, ntohl(length)) + " " + std::to_string(from));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Whether a picture transfer holds the file name, asked the way the user interface asks.
inline bool Downloading(const char* name)
{
    struct {
        int nUserId;
        char name[64];
    } content = {};
    snprintf(content.name, sizeof content.name, "%s", name);
    return NetHelper::Instance().reqSendPicContent(
        reinterpret_cast<__tagPicFileContent*>(&content));
}

// Ends every picture transfer and forgets the requests the server saw.
inline void ClearDownloads()
{
    NetHelper::Instance().logout();
    TestPictureServer().clear();
}

// Starts a test of picture actions: downloads go to the test's picture server, none running,
// the data store empty.
inline void StartPictureActions()
{
    SysConfig::Instance().SetPicServer("127.0.0.1", TestPictureServer().port());
    ClearDownloads();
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
