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
#include "PlainClient.h"
#include "ServerSide.h"

// What the facade costs against a plain socket in the same run: a request and its reply, a
// large message and a burst of small ones received, and the processor time of an idle
// logged-in connection.
namespace {

using kvtest::Int;
using kvtest::kEnd;
using kvtest::Message;
using kvtest::Short;
using kvtest::Str;

using Clock = std::chrono::steady_clock;

// Counts the replies of one command and wakes whoever waits once the count it waits for is
// reached (a burst wakes it once, not once a reply).
class ReplyWaiter : public IUiCallback {
public:
    explicit ReplyWaiter(int command) : m_command(command) {}
    void setCommand(int command)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_command = command;
    }
    void onRecvData(int command, const void*, int) override
    {
        bool reached;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            reached = (command == m_command || command == 1012) && ++m_replies >= m_awaited;
        }
        // Woken after the unlock, the waiter does not have to wait for the mutex again.
        if (reached)
            m_changed.notify_all();
    }
    void onNetEvent(int) override {}
    void onNetError(int, int) override {}
    void onNotify(NOTIFY_UI_TYPE, const void*) override {}

    bool waitFor(int replies)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_awaited = replies;
        return m_changed.wait_for(lock, std::chrono::seconds(5),
                                  [&] { return m_replies >= replies; });
    }

private:
    int m_command;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_replies = 0;
    int m_awaited = 0;
};

// The facade logged in to a loopback server that answered the login; logged out at the end.
class LoggedIn {
public:
    LoggedIn(kvtest::LoopbackPeer& server, ReplyWaiter& waiter) : net(NetHelper::Instance())
    {
        BaseInfo::Instance().SetRelogining(false);
        net.setUiCallBack(&waiter);
        alignas(__tagLoginReq) char record[sizeof(__tagLoginReq) + 8] = {};
        __tagLoginReq& login = *reinterpret_cast<__tagLoginReq*>(record);
        strcpy(login.szUserName, "bench");
        strcpy(login.szPassword, "pw");
        net.login("127.0.0.1", server.port(), nullptr, &login);
        if (!server.WaitForBytes(1, 5000) || !server.WaitForConnections(1, 5000))
            return;
        Sleep(100); // the login request is whole long before this
        server.ClearReceived();
        ok = server.Send(kvtest::LoginReply(7)) && waiter.waitFor(1);
    }
    ~LoggedIn()
    {
        net.logout();
        net.setUiCallBack(nullptr);
    }

    NetHelper& net;
    bool ok = false;
};

using kvbench::PlainClient;

// Median and 99th percentile of one side's times, in microseconds.
void Percentiles(benchmark::State& state, const char* side, std::vector<double>& times)
{
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    state.counters[std::string(side) + "_median_us"] = times[times.size() / 2];
    state.counters[std::string(side) + "_p99_us"] =
        times[std::min(times.size() - 1, times.size() * 99 / 100)];
}

double Micros(Clock::time_point since)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - since).count();
}

const std::string& AuthReply()
{
    static const std::string reply = Message(1066, Int(7) + Short(1) + kEnd);
    return reply;
}

// The facade logged in to one loopback server and a plain socket connected to another. Each
// iteration times the facade and then the plain socket, so both see the same load of a shared
// machine.
struct Sides {
    Sides() : facade(facadeServer, waiter), plain(plainServer) {}
    bool ok() const { return facade.ok && plain.ok; }

    kvtest::LoopbackPeer facadeServer;
    ReplyWaiter waiter{1066};
    LoggedIn facade;
    kvtest::LoopbackPeer plainServer;
    PlainClient plain;
};

// One request and its reply: reqGetAuth (1065) goes out through the facade, the loopback
// server answers 1066 as soon as the request is whole, and the time runs until the reply
// reaches the callback; the reference writes the same bytes on a plain socket and reads the
// reply on the calling thread.
void BM_RoundTrip(benchmark::State& state)
{
    Sides sides;
    if (!sides.ok()) {
        state.SkipWithError("no connection");
        return;
    }
    const std::string request(26, 'r');
    std::vector<double> facadeTimes, plainTimes;
    size_t facadeBytes = 0, plainBytes = 0;
    int replies = 1;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        facadeBytes += request.size();
        if (!sides.facade.net.reqGetAuth() || !sides.facadeServer.WaitForBytes(facadeBytes, 5000) ||
            !sides.facadeServer.Send(AuthReply()) || !sides.waiter.waitFor(++replies)) {
            state.SkipWithError("no facade reply");
            break;
        }
        facadeTimes.push_back(Micros(start));
        start = Clock::now();
        plainBytes += request.size();
        if (!sides.plain.send(request) || !sides.plainServer.WaitForBytes(plainBytes, 5000) ||
            !sides.plainServer.Send(AuthReply()) || !sides.plain.read(AuthReply().size())) {
            state.SkipWithError("no plain reply");
            break;
        }
        plainTimes.push_back(Micros(start));
    }
    Percentiles(state, "facade", facadeTimes);
    Percentiles(state, "plain", plainTimes);
}
BENCHMARK(BM_RoundTrip)->Iterations(2000)->UseRealTime();

// A history reply of about 100 KB sent in one write.
const std::string& LargeMessage()
{
    static const std::string message = [] {
        std::string body = Int(25) + Int(7) + Int(9) + Int(25);
        for (int i = 0; i < 25; ++i)
            body += Str(std::string(3999, 'm')) + kEnd;
        return Message(2061, body + kEnd);
    }();
    return message;
}

// 1,000 small replies sent in one write.
const std::string& Burst()
{
    static const std::string burst = [] {
        std::string all;
        for (int i = 0; i < 1000; ++i)
            all += AuthReply();
        return all;
    }();
    return burst;
}

// The server sends the bytes in one write; the facade's time runs until count replies of
// command reached its callback, the plain socket's until its read loop has them all.
void Receive(benchmark::State& state, int command, const std::string& bytes, int count)
{
    Sides sides;
    sides.waiter.setCommand(command);
    if (!sides.ok()) {
        state.SkipWithError("no connection");
        return;
    }
    double facadeSeconds = 0, plainSeconds = 0;
    int replies = 1;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        replies += count;
        if (!sides.facadeServer.Send(bytes) || !sides.waiter.waitFor(replies)) {
            state.SkipWithError("facade did not receive");
            break;
        }
        facadeSeconds += Micros(start) / 1e6;
        start = Clock::now();
        if (!sides.plainServer.Send(bytes) || !sides.plain.read(bytes.size())) {
            state.SkipWithError("plain socket did not receive");
            break;
        }
        plainSeconds += Micros(start) / 1e6;
    }
    double megabytes = static_cast<double>(state.iterations()) * bytes.size() / 1e6;
    if (facadeSeconds > 0 && plainSeconds > 0) {
        state.counters["facade_MBps"] = megabytes / facadeSeconds;
        state.counters["plain_MBps"] = megabytes / plainSeconds;
        state.counters["facade_percent"] = plainSeconds / facadeSeconds * 100;
    }
}

BENCHMARK_CAPTURE(Receive, large, 2061, LargeMessage(), 1)->Iterations(50)->UseRealTime();
BENCHMARK_CAPTURE(Receive, burst, 1066, Burst(), 1000)->Iterations(20)->UseRealTime();

// Processor time of the whole process, user and kernel, in seconds.
double ProcessCpuSeconds()
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto seconds = [](const FILETIME& t) {
        return (static_cast<double>(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

// Share of one core that the process uses over 10 seconds.
void IdleCpu(benchmark::State& state)
{
    for (auto _ : state) {
        double before = ProcessCpuSeconds();
        Clock::time_point start = Clock::now();
        Sleep(10000);
        double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["cpu_percent"] = (ProcessCpuSeconds() - before) / elapsed * 100;
    }
}

// An idle logged-in connection: its threads, and the ping every 10 seconds.
void BM_FacadeIdleCpu(benchmark::State& state)
{
    kvtest::LoopbackPeer server;
    ReplyWaiter waiter(0);
    LoggedIn session(server, waiter);
    if (!session.ok) {
        state.SkipWithError("no login");
        return;
    }
    IdleCpu(state);
}
BENCHMARK(BM_FacadeIdleCpu)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The reference: the loopback server with a plain socket connected to it, which costs what the
// server's own polling costs.
void BM_PlainIdleCpu(benchmark::State& state)
{
    kvtest::LoopbackPeer server;
    PlainClient client(server);
    if (!client.ok) {
        state.SkipWithError("no connection");
        return;
    }
    IdleCpu(state);
}
BENCHMARK(BM_PlainIdleCpu)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
