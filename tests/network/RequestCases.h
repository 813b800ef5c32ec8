#pragma once

// What the request-operation tests share: a table of operations with the bytes each must put on
// the wire, run once against a connection that refuses and once against a loopback server.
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

// A record that ends with an unsized text, with room for it: its fixed fields from head and the
// text at textAt, the unsized field's offset.
template <class T, size_t Room = 64> struct WithText {
    WithText() = default;
    WithText(const T& head, size_t textAt, const char* text)
    {
        memcpy(storage, &head, sizeof(T));
        strcpy(storage + textAt, text);
    }
    WithText(const WithText&) = delete;
    WithText& operator=(const WithText&) = delete;

    alignas(T) char storage[sizeof(T) + Room] = {};
    T& r = *reinterpret_cast<T*>(storage);
};

// One request operation, called with fixed arguments, and the message it must put on the wire
// after a login whose reply carried user id 7.
struct RequestCase {
    const char* name;
    std::function<bool(NetHelper&)> call;
    int command;
    std::string body; // as hex text, "03 00 00 00 07 7F"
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

// The facade with a recording callback, logged out after each test.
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
        ui.clear();
    }
    // Logs in to peer and answers the login with user id 7.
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
    // Every case returns false with exactly one refusal (2, 2) on the caller's thread.
    void expectRefused(const std::vector<RequestCase>& cases)
    {
        for (const RequestCase& c : cases) {
            ui.clear();
            EXPECT_FALSE(c.call(net)) << c.name;
            EXPECT_EQ(std::vector<std::string>{"error 2 2"}, ui.texts()) << c.name;
        }
        ui.clear();
    }
    // Every case returns true and puts exactly its message on the wire.
    void expectOnTheWire(LoopbackPeer& peer, const std::vector<RequestCase>& cases)
    {
        for (const RequestCase& c : cases)
            expectSent(peer, c.name, c.call(net), Message(c.command, B(c.body.c_str())));
    }
    void expectSent(LoopbackPeer& peer, const std::string& name, bool result,
                    const std::string& expected)
    {
        EXPECT_TRUE(result) << name;
        ASSERT_TRUE(peer.WaitForBytes(expected.size(), 5000)) << name;
        EXPECT_EQ(Hex(expected), Hex(WithoutPings(peer.Received()))) << name;
        peer.ClearReceived();
    }

    NetHelper& net = NetHelper::Instance();
    UiRecorder ui;
};

} // namespace kvtest
