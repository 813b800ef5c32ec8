#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BaseInfo.h"
#include "Bytes.h"
#include "ServerSide.h"
#include "ClientWrapper.h"
#include "LoopbackPeer.h"
#include "NetHelper.h"

namespace {

using namespace kvtest;
using Clock = std::chrono::steady_clock;

// A main server played by the test on a plain listening socket, one connection at a time.
SOCKET AcceptWithin(SOCKET listener, int ms)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(listener, &set);
    timeval tv = {ms / 1000, ms % 1000 * 1000};
    if (select(0, &set, nullptr, nullptr, &tv) <= 0)
        return INVALID_SOCKET;
    return accept(listener, nullptr, nullptr);
}

// What arrives on s until n bytes are in or ms have passed (or the client closed).
std::string ReadUpTo(SOCKET s, size_t n, int ms)
{
    std::string bytes;
    auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (bytes.size() < n) {
        auto left = std::chrono::duration_cast<std::chrono::microseconds>(until - Clock::now());
        if (left.count() <= 0)
            break;
        fd_set set;
        FD_ZERO(&set);
        FD_SET(s, &set);
        timeval tv = {static_cast<long>(left.count() / 1000000),
                      static_cast<long>(left.count() % 1000000)};
        if (select(0, &set, nullptr, nullptr, &tv) <= 0)
            break;
        char buffer[4096];
        int got = recv(s, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    return bytes;
}

bool SendAll(SOCKET s, const std::string& bytes)
{
    return send(s, bytes.data(), static_cast<int>(bytes.size()), 0) ==
           static_cast<int>(bytes.size());
}

void ResetAndClose(SOCKET s)
{
    linger off = {1, 0};
    setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&off), sizeof off);
    closesocket(s);
}

// A loss of any socket error.
bool IsLoss(const std::string& text)
{
    return text.compare(0, 9, "notify 9 ") == 0 && text != "notify 9 0";
}

// Records every report; holds the report of each login reply for holdMs, as a busy user
// interface may.
class SlowLoginUi : public UiRecorder {
public:
    void onRecvData(int command, const void* record, int size) override
    {
        UiRecorder::onRecvData(command, record, size);
        if (command == 1012)
            Sleep(holdMs);
    }
    std::atomic<DWORD> holdMs{0};
};

class ClientWrapperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BaseInfo::Instance().SetRelogining(false);
        client.reset(new ClientWrapper());
        client->setUiCallback(&ui);
    }
    void TearDown() override { client.reset(); }

    // Logs in to the peer and waits until the login request is on the wire.
    void loginTo(kvtest::LoopbackPeer& server, int connections = 1)
    {
        LoginRecord r;
        FillLogin(r);
        client->login("127.0.0.1", server.port(), &r.req);
        ASSERT_TRUE(server.WaitForConnections(connections, 5000));
        ASSERT_TRUE(server.WaitForBytes(B(kLoginPacket).size(), 5000));
        waitConnected();
    }
    // The flag is set just after the login request is queued.
    void waitConnected()
    {
        auto until = Clock::now() + std::chrono::seconds(2);
        client->setUiCallback(nullptr);
        while (!client->send("", 0) && Clock::now() < until)
            Sleep(5);
        client->setUiCallback(&ui);
    }
    // Makes the peer reset the connection and writes until the loss is seen.
    void loseConnection(kvtest::LoopbackPeer& server)
    {
        server.CloseClient(true);
        auto until = Clock::now() + std::chrono::seconds(5);
        while (ui.count("notify 9 10054") + ui.count("notify 9 10053") == 0 &&
               Clock::now() < until) {
            client->send("x", 1);
            Sleep(20);
        }
    }

    kvtest::LoopbackPeer peer;
    SlowLoginUi ui;
    std::unique_ptr<ClientWrapper> client;
};

TEST_F(ClientWrapperTest, RequestIsRefusedOnTheCallersThreadUntilConnected)
{
    EXPECT_FALSE(client->send("abc", 3));
    std::vector<Report> reports = ui.reports();
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ("error 2 2", reports[0].text);
    EXPECT_EQ(GetCurrentThreadId(), reports[0].thread);

    loginTo(peer);
    EXPECT_EQ(kLoginPacket, Hex(peer.Received()));
    ui.clear();
    EXPECT_TRUE(client->send("abc", 3));
    ASSERT_TRUE(peer.WaitForBytes(B(kLoginPacket).size() + 3, 5000));
    EXPECT_EQ(B(kLoginPacket) + "abc", peer.Received());
    EXPECT_TRUE(ui.texts().empty());
}

TEST_F(ClientWrapperTest, RefusedPortReportsOneNotice9)
{
    LoginRecord r;
    FillLogin(r);
    client->login("127.0.0.1", kvtest::RefusedPort(), &r.req);
    ASSERT_TRUE(ui.waitFor("notify 9 0", 5000));
    Sleep(100);
    EXPECT_EQ(std::vector<std::string>{"notify 9 0"}, ui.texts());
    EXPECT_NE(GetCurrentThreadId(), ui.reports()[0].thread);
    EXPECT_FALSE(BaseInfo::Instance().IsRelogining());
}

TEST_F(ClientWrapperTest, ResetReportsOneNotice9WithTheErrorCode)
{
    loginTo(peer);
    loseConnection(peer);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(client->send("x", 1));
        Sleep(10);
    }
    int losses = ui.count("notify 9 10054") + ui.count("notify 9 10053");
    EXPECT_EQ(1, losses);
    EXPECT_TRUE(BaseInfo::Instance().IsRelogining());
    // A later failed connect reports the error of the loss.
    ui.clear();
    client->relogin("127.0.0.1", kvtest::RefusedPort());
    ASSERT_TRUE(ui.waitFor("notify 9 10054", 5000) || ui.count("notify 9 10053") == 1);
}

// A server that closes in order is lost at once, like one that resets, without a write.
TEST_F(ClientWrapperTest, OrderlyCloseReportsNotice9AtOnce)
{
    loginTo(peer);
    ui.clear();
    peer.CloseClient(false);
    ASSERT_TRUE(ui.waitFor("notify 9 10054", 1000));
    EXPECT_NE(GetCurrentThreadId(), ui.reports()[0].thread);
    EXPECT_TRUE(BaseInfo::Instance().IsRelogining());
    EXPECT_FALSE(client->send("x", 1));
    EXPECT_EQ(std::vector<std::string>({"notify 9 10054", "error 2 2"}), ui.texts());
}

// A server that accepts and resets at once, before it reads: whether the login's write or the
// first read fails, and whether before or after the connection counts as connected, the loss
// is reported once and requests are refused after it.
TEST_F(ClientWrapperTest, ServerResettingAtOnceIsLostOnceEveryTime)
{
    uint16_t port = 0;
    SOCKET listener = kvtest::ListenLoopback(4, &port);
    LoginRecord r;
    FillLogin(r);
    for (int i = 0; i < 200; ++i) {
        ui.clear();
        BaseInfo::Instance().SetRelogining(false);
        client->login("127.0.0.1", port, &r.req);
        SOCKET s = AcceptWithin(listener, 5000);
        ASSERT_NE(INVALID_SOCKET, s) << i;
        // 0 to 2 ms after the accept, in steps of a quarter millisecond.
        auto resetAt = Clock::now() + std::chrono::microseconds(i % 9 * 250);
        while (Clock::now() < resetAt) {
        }
        ResetAndClose(s);
        ASSERT_TRUE(ui.waitForStart("notify 9 ", 2000)) << i;
        EXPECT_FALSE(client->send("x", 1)) << i;
        // Every thread of the connection is joined here: no report can follow.
        client->logout();
        std::vector<std::string> texts = ui.texts();
        ASSERT_EQ(2u, texts.size()) << i;
        EXPECT_TRUE(IsLoss(texts[0])) << i << " " << texts[0];
        EXPECT_EQ("error 2 2", texts[1]) << i;
        EXPECT_TRUE(BaseInfo::Instance().IsRelogining()) << i;
    }
    closesocket(listener);
}

// relogin called while the old connection's login reply is being handled: no keep-alive of the
// old connection reaches the new one before its own login reply.
TEST_F(ClientWrapperTest, ReloginDuringALoginReplyLeavesNoPingRunning)
{
    const int pingMs = 20;
    client->setPingPeriod(pingMs);
    uint16_t port = 0;
    SOCKET listener = kvtest::ListenLoopback(4, &port);
    LoginRecord r;
    FillLogin(r);
    client->login("127.0.0.1", port, &r.req);
    SOCKET current = AcceptWithin(listener, 5000);
    ASSERT_NE(INVALID_SOCKET, current);
    const std::string login = B(kLoginPacket);
    ASSERT_EQ(Hex(login), Hex(ReadUpTo(current, login.size(), 5000)));
    for (int i = 1; i <= 50; ++i) {
        ui.holdMs = static_cast<DWORD>(i % 4);
        ASSERT_TRUE(SendAll(current, LoginReply(i))) << i;
        // Mostly while the reply is being reported; every fifth time without waiting for it.
        if (i % 5 != 0) {
            ASSERT_TRUE(ui.waitFor("recv 1012 88 uid " + std::to_string(i), 5000)) << i;
        }
        client->relogin(nullptr, 0);
        SOCKET next = AcceptWithin(listener, 5000);
        ASSERT_NE(INVALID_SOCKET, next) << i;
        closesocket(current);
        current = next;
        // The login request and nothing else, for three keep-alive periods after it.
        std::string received = ReadUpTo(current, login.size(), 5000);
        received += ReadUpTo(current, 1, 3 * pingMs);
        ASSERT_EQ(Hex(login), Hex(received)) << i;
    }
    // The new connection's own reply starts the keep-alive on it.
    ASSERT_TRUE(SendAll(current, LoginReply(99)));
    ASSERT_TRUE(ui.waitFor("recv 1012 88 uid 99", 5000));
    std::string ping = ReadUpTo(current, 26, 5000);
    EXPECT_EQ("C7 3D FB F0 00 00 00 06 00 00 04 06 00 00 C4 7C 00 00 00 00 03 00 00 00 63 7F",
              Hex(ping.substr(0, 26)));
    client->logout();
    closesocket(current);
    closesocket(listener);
}

TEST_F(ClientWrapperTest, LoginReplyIsDeliveredAndReloginReportsNotice10)
{
    loginTo(peer);
    ASSERT_TRUE(peer.Send(LoginReply(4242)));
    ASSERT_TRUE(ui.waitFor("recv 1012 88 uid 4242", 5000));
    EXPECT_EQ(4242, client->getUid());

    loseConnection(peer);
    peer.ClearReceived();
    ui.clear();
    client->relogin(nullptr, 0);
    ASSERT_TRUE(peer.WaitForConnections(2, 5000));
    ASSERT_TRUE(peer.WaitForBytes(B(kLoginPacket).size(), 5000));
    EXPECT_EQ(kLoginPacket, Hex(peer.Received()));
    ASSERT_TRUE(peer.Send(LoginReply(999)));
    ASSERT_TRUE(ui.waitFor("notify 10 0", 5000));
    Sleep(50);
    EXPECT_EQ(std::vector<std::string>{"notify 10 0"}, ui.texts());
    EXPECT_EQ(4242, client->getUid());
    EXPECT_FALSE(BaseInfo::Instance().IsRelogining());
}

TEST_F(ClientWrapperTest, ReloginWithoutALossLooksLikeAFirstLogin)
{
    loginTo(peer);
    ASSERT_TRUE(peer.Send(LoginReply(1)));
    ASSERT_TRUE(ui.waitFor("recv 1012 88 uid 1", 5000));
    client->relogin(nullptr, 0);
    ASSERT_TRUE(peer.WaitForConnections(2, 5000));
    auto until = Clock::now() + std::chrono::seconds(5);
    while (!peer.Send(LoginReply(2)) && Clock::now() < until)
        Sleep(10);
    ASSERT_TRUE(ui.waitFor("recv 1012 88 uid 2", 5000));
    EXPECT_EQ(2, client->getUid());
}

TEST_F(ClientWrapperTest, ReloginToANewHostThenBackToTheLoginHost)
{
    kvtest::LoopbackPeer other;
    loginTo(peer);
    client->relogin("127.0.0.1", other.port());
    ASSERT_TRUE(other.WaitForConnections(1, 5000));
    ASSERT_TRUE(other.WaitForBytes(B(kLoginPacket).size(), 5000));
    EXPECT_EQ(kLoginPacket, Hex(other.Received()));
    client->relogin(nullptr, 0);
    EXPECT_TRUE(peer.WaitForConnections(2, 5000));
    EXPECT_EQ(1, other.connections());
}

TEST_F(ClientWrapperTest, RequestAfterLogoutReturnsTrueAndSendsNothing)
{
    loginTo(peer);
    client->logout();
    peer.ClearReceived();
    EXPECT_TRUE(client->send("abc", 3));
    EXPECT_FALSE(peer.WaitForBytes(1, 200));
    EXPECT_TRUE(ui.texts().empty());
}

TEST_F(ClientWrapperTest, OnePingOnTheWireAfterTheLoginReply)
{
    loginTo(peer);
    ASSERT_TRUE(peer.Send(LoginReply(4242)));
    ASSERT_TRUE(ui.waitFor("recv 1012 88 uid 4242", 5000));
    peer.ClearReceived();
    ASSERT_TRUE(peer.WaitForBytes(26, (ClientWrapper::PING_SECONDS + 3) * 1000));
    EXPECT_EQ("C7 3D FB F0 00 00 00 06 00 00 04 06 00 00 C4 7C 00 00 00 00 03 00 00 10 92 7F",
              Hex(peer.Received()));
}

TEST_F(ClientWrapperTest, FramingOfServerMessages)
{
    loginTo(peer);
    // Each row is sent whole; the reports it gives follow.
    const struct {
        std::string bytes;
        std::vector<std::string> reports;
    } cases[] = {
        {Message(1000, B("7F")), {"event 3"}},
        {Message(1030, B("03 00 00 00 05 7F")), {"recv 1030 4"}},
        {Message(4321, ""), {"recv 4321 0"}},
        {Message(4321, B("7F")), {}},
        {Message(1030, B("03 00 00 00 05 7F"), 7), {"error 7 1030"}},
        {Message(1030, B("03 00 00 00 05 7F"), 200), {"recv 1030 4"}},
        {Message(1030, B("03 00 00 00 05 7F"), 0, 0x12345678), {"error 0 1030"}},
        {Message(1012, B("02 00 01 7F")), {"error 0 0"}},
        // Split across two arrivals.
        {Message(1000, B("7F")).substr(0, 7), {}},
        {Message(1000, B("7F")).substr(7), {"event 3"}},
    };
    for (const auto& c : cases) {
        ui.clear();
        ASSERT_TRUE(peer.Send(c.bytes));
        if (!c.reports.empty())
            ASSERT_TRUE(ui.waitFor(c.reports.back(), 5000)) << Hex(c.bytes);
        else
            Sleep(100);
        EXPECT_EQ(c.reports, ui.texts()) << Hex(c.bytes);
    }
}

TEST_F(ClientWrapperTest, LargestMessageIsReceivedWhole)
{
    loginTo(peer);
    // An unknown command with a body is dropped, so follow it with one that reports.
    std::string body(PACKET_SIZE - HEAD_SIZE - 1, '\x01');
    ASSERT_TRUE(peer.Send(Message(4000, body) + Message(1000, B("7F"))));
    ASSERT_TRUE(ui.waitFor("event 3", 10000));
    // One byte more cannot be framed: everything buffered is dropped without a report.
    ui.clear();
    body.push_back('\x01');
    ASSERT_TRUE(peer.Send(Message(4000, body)));
    Sleep(300);
    // The rest of the oversized message may still be arriving, and a stale tail shorter than
    // a header may stay buffered: each takes the next frame with it, until one comes through.
    for (int i = 0; i < 50 && !ui.waitFor("event 3", 200); ++i)
        ASSERT_TRUE(peer.Send(Message(1000, B("7F"))));
    EXPECT_TRUE(ui.waitFor("event 3", 1000));
    for (const std::string& text : ui.texts())
        EXPECT_EQ("event 3", text);
}

TEST(NetHelper, OneInstanceReportsThroughItsCallback)
{
    BaseInfo::Instance().SetRelogining(false);
    NetHelper& net = NetHelper::Instance();
    EXPECT_EQ(&net, &NetHelper::Instance());
    UiRecorder ui;
    net.setUiCallBack(&ui);
    LoginRecord r;
    FillLogin(r);
    EXPECT_TRUE(net.login("127.0.0.1", kvtest::RefusedPort(), nullptr, &r.req));
    ASSERT_TRUE(ui.waitFor("notify 9 0", 5000));
    net.logout();
    net.setUiCallBack(nullptr);
    EXPECT_EQ(std::vector<std::string>{"notify 9 0"}, ui.texts());
}

} // namespace
