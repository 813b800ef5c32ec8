#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BaseInfo.h"
#include "LoginMessages.h"
#include "LoopbackPeer.h"
#include "NetHelper.h"
#include "ServerSide.h"

namespace {

using kvtest::Message;

using Clock = std::chrono::steady_clock;

// Counts the replies of one command and wakes whoever waits for the next.
class ReplyWaiter : public IUiCallback {
public:
    explicit ReplyWaiter(int command) : m_command(command) {}
    void onRecvData(int command, const void*, int) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (command == m_command || command == 1012) {
            ++m_replies;
            m_changed.notify_all();
        }
    }
    void onNetEvent(int) override {}
    void onNetError(int, int) override {}
    void onNotify(NOTIFY_UI_TYPE, const void*) override {}

    bool waitFor(int replies)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(5),
                                  [&] { return m_replies >= replies; });
    }

private:
    int m_command;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_replies = 0;
};

// One request and its reply through the facade: reqGetAuth (1065) goes out, the loopback
// server answers 1066 as soon as the request is whole, and the time runs until the reply
// reaches the callback.
void BM_FacadeRoundTrip(benchmark::State& state)
{
    BaseInfo::Instance().SetRelogining(false);
    kvtest::LoopbackPeer server;
    ReplyWaiter waiter(1066);
    NetHelper& net = NetHelper::Instance();
    net.setUiCallBack(&waiter);

    alignas(__tagLoginReq) char record[sizeof(__tagLoginReq) + 8] = {};
    __tagLoginReq& login = *reinterpret_cast<__tagLoginReq*>(record);
    strcpy(login.szUserName, "bench");
    strcpy(login.szPassword, "pw");
    net.login("127.0.0.1", server.port(), nullptr, &login);
    if (!server.WaitForBytes(1, 5000) || !server.WaitForConnections(1, 5000)) {
        state.SkipWithError("no connection");
        return;
    }
    Sleep(100); // the login request is whole long before this
    server.ClearReceived();
    server.Send(kvtest::LoginReply(7));
    int replies = 1;
    if (!waiter.waitFor(replies)) {
        state.SkipWithError("no login reply");
        return;
    }
    const std::string answer = Message(1066, kvtest::Int(7) + kvtest::Short(1) + kvtest::kEnd);
    const size_t requestSize = 26;
    std::vector<double> times;
    size_t received = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        if (!net.reqGetAuth()) {
            state.SkipWithError("request refused");
            break;
        }
        received += requestSize;
        if (!server.WaitForBytes(received, 5000) || !server.Send(answer) ||
            !waiter.waitFor(++replies)) {
            state.SkipWithError("no reply");
            break;
        }
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    net.logout();
    net.setUiCallBack(nullptr);
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times[times.size() / 2];
    state.counters["p99_us"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.SetItemsProcessed(static_cast<int64_t>(times.size()));
}
BENCHMARK(BM_FacadeRoundTrip)->Iterations(2000)->UseRealTime();

} // namespace
