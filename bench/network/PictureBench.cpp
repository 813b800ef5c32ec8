#include <winsock2.h>
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>

#include <benchmark/benchmark.h>

#include "BaseInfo.h"
#include "NetHelper.h"
#include "PictureServer.h"
#include "PlainClient.h"
#include "ServerSide.h"
#include "SysConfig.h"
#include "UserConfig.h"

// A 4 MB picture uploaded and downloaded through the facade, each on a new picture-server
// connection as the client makes them, beside a plain socket that moves the same bytes over a
// new loopback connection in the same run. The rates are in bytes_per_second.
namespace {

using kvtest::Int;
using kvtest::kEnd;
using kvtest::Message;
using kvtest::Str;

constexpr size_t kPictureSize = 4 * 1024 * 1024;

std::string Bin(const std::string& bytes)
{
    uint32_t count = htonl(static_cast<uint32_t>(bytes.size()));
    return "\x07" + std::string(reinterpret_cast<const char*>(&count), 4) + bytes;
}

const std::string& Picture()
{
    static const std::string bytes = [] {
        std::string out(kPictureSize, '\0');
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<char>((i * 31 + i / 4093) & 0xFF);
        return out;
    }();
    return bytes;
}

std::string TempFolder()
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + "nordal_picture_bench\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// Counts the saved-picture notices and wakes whoever waits for a count.
class SavedWaiter : public IUiCallback {
public:
    void onRecvData(int, const void*, int) override {}
    void onNetEvent(int) override {}
    void onNetError(int, int) override {}
    void onNotify(NOTIFY_UI_TYPE type, const void*) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (type == NOTIFY_P2P_PIC_SAVED)
            ++m_saved;
        else
            m_failed = type;
        m_changed.notify_all();
    }
    bool waitFor(int saved)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(30), [&] {
            return m_saved >= saved || m_failed > 0;
        }) && m_failed == 0;
    }

    int failure()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_failed;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_saved = 0;
    int m_failed = 0; // the failure notice, if one came
};

// The facade with its picture server and receive folder set, logged out at the end.
class Session {
public:
    explicit Session(kvtest::PictureServer& server, IUiCallback* callback)
        : net(NetHelper::Instance()), folder(TempFolder())
    {
        SysConfig::Instance().SetPicServer("127.0.0.1", server.port());
        UserConfig::Instance().SetFileTransferConfig(nullptr);
        std::wstring wide(folder.begin(), folder.end());
        BaseInfo::Instance().SetRecvFilePath(wide.c_str());
        net.setUiCallBack(callback);
    }
    ~Session()
    {
        net.logout();
        net.setUiCallBack(nullptr);
        BaseInfo::Instance().SetRecvFilePath(nullptr);
    }
    NetHelper& net;
    std::string folder;
};

__tagSendPicReq Record(const char* name)
{
    __tagSendPicReq r = {5, 6, 77, "2026-12-14 09:00:00", 1, "", static_cast<int>(kPictureSize)};
    snprintf(r.szFileName, sizeof r.szFileName, "%s", name);
    return r;
}

using kvbench::PlainClient;

const std::string& UploadMessage()
{
    static const std::string message =
        Message(1115, Int(5) + Str("up.png", false) + Bin(Picture()) + kEnd);
    return message;
}

const std::string& DownloadAnswer()
{
    static const std::string message =
        Message(1117, Int(5) + Str("down.png", false) + Bin(Picture()) + kEnd);
    return message;
}

// reqSendPic of a 4 MB file until the picture server holds the whole upload message.
void BM_FacadePictureUpload(benchmark::State& state)
{
    kvtest::PictureServer server;
    SavedWaiter waiter;
    Session session(server, &waiter);
    std::string path = session.folder + "up.png";
    std::ofstream(path, std::ios::binary) << Picture();
    size_t uploads = 0;
    for (auto _ : state) {
        __tagSendPicReq record = Record("up.png");
        session.net.reqSendPic(&record, path, 1110);
        if (!server.waitForRequests(++uploads, 10000)) {
            state.SkipWithError("upload did not arrive");
            break;
        }
        // The next start replaces this transfer once it has finished.
        session.net.logout();
    }
    if (server.requests().empty() || server.requests().back() != UploadMessage())
        state.SkipWithError("upload bytes differ");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPictureSize));
    DeleteFileA(path.c_str());
}
BENCHMARK(BM_FacadePictureUpload)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

// The reference: the same upload message written by a plain socket on a new connection.
void BM_PlainPictureUpload(benchmark::State& state)
{
    kvtest::PictureServer server;
    size_t uploads = 0;
    for (auto _ : state) {
        PlainClient client(server.port());
        if (!client.ok || !client.send(UploadMessage()) ||
            !server.waitForRequests(++uploads, 10000)) {
            state.SkipWithError("upload did not arrive");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPictureSize));
}
BENCHMARK(BM_PlainPictureUpload)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

// A picture notice until the 4 MB picture is written into the receive folder and reported.
void BM_FacadePictureDownload(benchmark::State& state)
{
    kvtest::PictureServer server;
    server.setAnswer([](const std::string&) { return DownloadAnswer(); });
    SavedWaiter waiter;
    Session session(server, &waiter);
    int saved = 0;
    for (auto _ : state) {
        __tagSendPicReq record = Record("down.png");
        session.net.onSendPicNotice(&record, 1110);
        if (!waiter.waitFor(++saved)) {
            state.SkipWithError(waiter.failure() ? "picture failed" : "picture not saved in time");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPictureSize));
    DeleteFileA((session.folder + "down.png").c_str());
}
BENCHMARK(BM_FacadePictureDownload)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

// The reference: the same request and answer over a plain socket, read and dropped.
void BM_PlainPictureDownload(benchmark::State& state)
{
    kvtest::PictureServer server;
    server.setAnswer([](const std::string&) { return DownloadAnswer(); });
    const std::string request = Message(1116, Int(5) + Str("down.png", false) + kEnd);
    for (auto _ : state) {
        PlainClient client(server.port());
        if (!client.ok || !client.send(request) || !client.read(DownloadAnswer().size())) {
            state.SkipWithError("answer did not arrive");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPictureSize));
}
BENCHMARK(BM_PlainPictureDownload)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
