#pragma once

// Request operations of the facade checked against a loopback main server: refused with one
// (2, 2) while not connected, their exact bytes on the wire once connected.
#include <winsock2.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BaseInfo.h"
#include "LoopbackPeer.h"
#include "NetHelper.h"
#include "ServerSide.h"

namespace kvtest {

// A record that ends with an unsized text, with room for it.
template <class T> struct WithText {
    alignas(T) char storage[sizeof(T) + 64] = {};
    T& r = *reinterpret_cast<T*>(storage);
};

// One request operation, called with fixed arguments, and the message it must put on the wire
// after a login whose reply carried user id 7.
struct RequestCase {
    const char* name;
    std::function<bool(NetHelper&)> call;
    int command;
    std::string body; // as B() reads it
};

inline const char* const kOwnId = "03 00 00 00 07 7F";

// The received bytes without the keep-alive pings, which may come in between.
inline std::string WithoutPings(const std::string& bytes)
{
    std::string out;
    size_t at = 0;
    while (at + HEAD_SIZE <= bytes.size()) {
        uint32_t words[5];
        memcpy(words, bytes.data() + at, sizeof words);
        size_t total = HEAD_SIZE + ntohl(words[1]);
        if (at + total > bytes.size())
            break;
        if (ntohl(words[2]) != 1030)
            out += bytes.substr(at, total);
        at += total;
    }
    return out + bytes.substr(at);
}

// The facade with the recorder registered; logged out at the end.
class RequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BaseInfo::Instance().SetRelogining(false);
        net.setUiCallBack(&ui);
    }
    void TearDown() override
    {
        net.logout();
        net.setUiCallBack(nullptr);
    }

    // A login to a port that refuses leaves the connection unconnected.
    void loginRefused()
    {
        LoginRecord login;
        FillLogin(login);
        net.login("127.0.0.1", RefusedPort(), nullptr, &login.req);
        auto until = Clock::now() + std::chrono::seconds(5);
        while (ui.texts().empty() && Clock::now() < until)
            Sleep(10);
        ASSERT_FALSE(ui.texts().empty());
    }
    // Logs in to peer, which answers with user id 7; the peer's and the recorder's records are
    // cleared afterwards.
    void loginTo(LoopbackPeer& peer)
    {
        LoginRecord login;
        FillLogin(login);
        net.login("127.0.0.1", peer.port(), nullptr, &login.req);
        ASSERT_TRUE(peer.WaitForBytes(B(kLoginPacket).size(), 5000));
        ASSERT_TRUE(peer.Send(LoginReply(7)));
        ASSERT_TRUE(ui.waitFor("recv 1012 88 uid 7", 5000));
        peer.ClearReceived();
        ui.clear();
    }
    void expectRefused(const std::vector<RequestCase>& cases)
    {
        for (const RequestCase& c : cases) {
            ui.clear();
            EXPECT_FALSE(c.call(net)) << c.name;
            EXPECT_EQ(std::vector<std::string>{"error 2 2"}, ui.texts()) << c.name;
        }
    }
    // Each request's message, and nothing else, reaches the peer.
    void expectOnTheWire(LoopbackPeer& peer, const std::vector<RequestCase>& cases)
    {
        for (const RequestCase& c : cases) {
            const std::string expected = Message(c.command, B(c.body.c_str()));
            EXPECT_TRUE(c.call(net)) << c.name;
            ASSERT_TRUE(peer.WaitForBytes(expected.size(), 5000)) << c.name;
            EXPECT_EQ(Hex(expected), Hex(WithoutPings(peer.Received()))) << c.name;
            peer.ClearReceived();
        }
    }

    NetHelper& net = NetHelper::Instance();
    UiRecorder ui;
};

} // namespace kvtest
