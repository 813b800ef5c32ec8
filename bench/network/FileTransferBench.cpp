#include <winsock2.h>
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "FileServerSide.h"
#include "LoopbackPeer.h"
#include "Md5.h"
#include "TransFile.h"

// A 1 MB file from a sending transfer through a loopback file server to a receiving one: the
// rate beside the ceiling that the pacing of the pieces allows, and the receiver's processor
// time per MB beside the least work a received MB needs (copying its pieces and its MD5).
namespace {

using Clock = std::chrono::steady_clock;

const int kFileSize = 1 << 20;
const char* const kKey = "BENCHKEY000000000001";

int64_t ThreadCpu100ns(HANDLE thread)
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(thread, &created, &exited, &kernel, &user))
        return 0;
    auto value = [](const FILETIME& t) {
        return (static_cast<int64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return value(kernel) + value(user);
}

bool ReadExact(SOCKET s, char* out, int length)
{
    while (length > 0) {
        int got = recv(s, out, length, 0);
        if (got <= 0)
            return false;
        out += got;
        length -= got;
    }
    return true;
}

bool SendAll(SOCKET s, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        int n = send(s, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// One client message (32-bit header fields): command and body.
bool ReadClientMessage(SOCKET s, int* command, std::string* body)
{
    char head[HEAD_SIZE];
    if (!ReadExact(s, head, HEAD_SIZE))
        return false;
    uint32_t words[5];
    memcpy(words, head, sizeof words);
    *command = static_cast<int>(ntohl(words[2]));
    body->resize(ntohl(words[1]));
    return body->empty() || ReadExact(s, &(*body)[0], static_cast<int>(body->size()));
}

// The file server: takes the receiver's login, then the sender's, and relays the sender's
// pieces to the receiver with their bytes as a string item.
class RelayServer {
public:
    RelayServer()
    {
        m_listen = kvtest::ListenLoopback(2, &m_port);
        m_thread = std::thread([this] { run(); });
    }
    ~RelayServer() { finish(); }
    // Stops the relay; the processor time its thread spent, in 100-ns units.
    int64_t finish()
    {
        if (m_thread.joinable()) {
            closesocket(m_listen);
            for (SOCKET s : m_clients)
                if (s != INVALID_SOCKET)
                    closesocket(s);
            m_thread.join();
        }
        return m_cpu;
    }
    int port() const { return m_port; }
    // The time the sender's login was answered: its first piece follows.
    Clock::time_point started()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_logins == 2; });
        return m_start;
    }
    bool waitLogins(int n)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_logins >= n; });
    }

private:
    void run()
    {
        relay();
        m_cpu = ThreadCpu100ns(GetCurrentThread());
    }
    void relay()
    {
        for (int i = 0; i < 2; ++i) {
            m_clients[i] = accept(m_listen, nullptr, nullptr);
            int command;
            std::string body;
            if (m_clients[i] == INVALID_SOCKET || !ReadClientMessage(m_clients[i], &command, &body))
                return;
            SendAll(m_clients[i], kvtest::FileServerLogin(kKey, 77));
            std::lock_guard<std::mutex> lock(m_mutex);
            m_start = Clock::now();
            ++m_logins;
            m_changed.notify_all();
        }
        int command;
        std::string body;
        // int, int, short, then the binary item's type byte.
        const size_t itemType = 5 + 5 + 3;
        while (ReadClientMessage(m_clients[1], &command, &body)) {
            if (command != 1103 || body.size() <= itemType)
                continue;
            body[itemType] = '\x06';
            if (!SendAll(m_clients[0], kvtest::FileServerMessage(1103, body)))
                return;
        }
    }

    SOCKET m_listen;
    SOCKET m_clients[2] = {INVALID_SOCKET, INVALID_SOCKET};
    uint16_t m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_logins = 0;
    Clock::time_point m_start;
    int64_t m_cpu = 0;
    std::thread m_thread;
};

// Waits for the receiver's final notice.
class Outcome : public IUiCallback {
public:
    void onRecvData(int, const void*, int) override {}
    void onNetEvent(int) override {}
    void onNetError(int, int) override {}
    void onNotify(NOTIFY_UI_TYPE type, const void*) override
    {
        if (type == NOTIFY_FILE_PROGRESS)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_result = type;
        m_at = Clock::now();
        m_changed.notify_all();
    }
    bool wait(int seconds)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(seconds), [&] {
            return m_result >= 0;
        }) && m_result == NOTIFY_FILE_SUCCESS;
    }
    Clock::time_point at() const { return m_at; }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_result = -1;
    Clock::time_point m_at;
};

// A receiving transfer that notes the thread its bytes arrive on.
class TimedReceiver : public TransFile {
public:
    TimedReceiver(IUiCallback* ui) : TransFile(nullptr, kKey, 0, ui) {}
    ~TimedReceiver() override
    {
        if (m_thread)
            CloseHandle(m_thread);
    }
    void onRecv(const char* data, int length) override
    {
        if (!m_thread)
            DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &m_thread,
                            0, FALSE, DUPLICATE_SAME_ACCESS);
        TransFile::onRecv(data, length);
    }
    int64_t cpu100ns() const { return m_thread ? ThreadCpu100ns(m_thread) : 0; }

private:
    HANDLE m_thread = nullptr;
};

// The least a receiver does with a MB: copy it in 512-byte pieces and take its MD5.
double ReferenceCpuMsPerMb(const std::string& bytes)
{
    HANDLE self = GetCurrentThread();
    int64_t before = ThreadCpu100ns(self);
    std::string copy(bytes.size(), '\0');
    char md5[34] = {};
    const int rounds = 20;
    for (int r = 0; r < rounds; ++r) {
        for (size_t at = 0; at < bytes.size(); at += 512)
            memcpy(&copy[at], bytes.data() + at, std::min<size_t>(512, bytes.size() - at));
        MD5_32(copy.data(), static_cast<int>(copy.size()), md5);
        benchmark::DoNotOptimize(md5);
    }
    return static_cast<double>(ThreadCpu100ns(self) - before) / 10000.0 / rounds;
}

void BM_FileTransferLoopback(benchmark::State& state)
{
    WSADATA winsock;
    WSAStartup(MAKEWORD(2, 2), &winsock);
    std::string bytes(kFileSize, '\0');
    for (int i = 0; i < kFileSize; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>(i * 31 + i / 4096);
    char md5[34] = {};
    MD5_32(bytes.data(), kFileSize, md5);
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    const std::string source = std::string(dir) + "kvbench_send.bin";
    const std::string target = std::string(dir) + "kvbench_recv.bin";
    std::ofstream(source, std::ios::binary) << bytes;

    for (auto _ : state) {
        RelayServer server;
        Outcome outcome;
        TimedReceiver receiver(&outcome);
        receiver.setTransInfo(TransFile::DIRECTION_RECV, 2, kFileSize, md5);
        receiver.setFileName("kvbench_recv.bin");
        receiver.setFilePath(target);
        receiver.setServer("127.0.0.1", server.port());
        TransFile sender(nullptr, kKey, 0, nullptr);
        sender.setTransInfo(TransFile::DIRECTION_SEND, 1, kFileSize, md5);
        sender.setFilePath(source);
        sender.setServer("127.0.0.1", server.port());

        receiver.connectServer();
        if (!server.waitLogins(1)) {
            state.SkipWithError("receiver not logged in");
            break;
        }
        sender.connectServer();
        Clock::time_point start = server.started();
        if (!outcome.wait(180)) {
            state.SkipWithError("file not received");
            break;
        }
        double seconds = std::chrono::duration<double>(outcome.at() - start).count();
        double rate = kFileSize / seconds;
        double ceiling = TransFile::PIECE_SIZE * 1000.0 / TransFile::PIECE_PAUSE_MS;
        state.counters["rate_KBps"] = rate / 1024;
        state.counters["ceiling_KBps"] = ceiling / 1024;
        state.counters["rate_of_ceiling_pct"] = rate * 100 / ceiling;
        const double mb = kFileSize / 1048576.0;
        state.counters["recv_cpu_ms_per_MB"] = receiver.cpu100ns() / 10000.0 / mb;
        // References: the least work a received MB needs, and a plain socket thread that
        // receives the same pieces and passes them on (the file server's relay).
        state.counters["ref_copy_md5_ms_per_MB"] = ReferenceCpuMsPerMb(bytes);
        state.counters["ref_relay_cpu_ms_per_MB"] = server.finish() / 10000.0 / mb;
    }
    DeleteFileA(source.c_str());
    DeleteFileA(target.c_str());
    WSACleanup();
}

BENCHMARK(BM_FileTransferLoopback)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
