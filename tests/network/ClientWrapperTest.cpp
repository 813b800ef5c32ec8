#include <winsock2.h>
#include <windows.h>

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
    UiRecorder ui;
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
