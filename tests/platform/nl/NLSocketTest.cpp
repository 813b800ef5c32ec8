#include <winsock2.h>
#include <windows.h>

#include <chrono>
#include <stdexcept>

#include <gtest/gtest.h>

#include "LoopbackPeer.h"
#include "NLSocket.h"

namespace {

class NLSocketTest : public ::testing::Test {
protected:
    void SetUp() override { NL::init(); }
    void TearDown() override { NL::cleanup(); }
};

TEST_F(NLSocketTest, SendsReadsAndCountsWaitingBytes)
{
    kvtest::LoopbackPeer peer;
    NL::Socket socket("127.0.0.1", peer.port());
    EXPECT_NE(INVALID_SOCKET, socket.handle());
    ASSERT_TRUE(peer.WaitForConnections(1, 5000));
    // 200000 bytes is more than the peer's 65536-byte receive buffer, so the peer needs at least
    // four reads before WaitForBytes can see all of it.
    std::string big(200000, 'q');
    socket.send(big.data(), big.size());
    ASSERT_TRUE(peer.WaitForBytes(big.size(), 5000));
    EXPECT_EQ(big, peer.Received());

    // The peer has sent nothing yet, so no bytes can be waiting.
    EXPECT_EQ(0u, socket.nextReadSize());
    ASSERT_TRUE(peer.Send("hello"));
    // The peer's bytes arrive asynchronously, so the count is polled every 5 ms for up to five
    // seconds instead of being checked once.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (socket.nextReadSize() < 5 && std::chrono::steady_clock::now() < until)
        Sleep(5);
    EXPECT_EQ(5u, socket.nextReadSize());
    // The buffer is zeroed, so the three bytes read form a terminated string for EXPECT_STREQ, and
    // 5 - 3 leaves 2 waiting.
    char buffer[8] = {};
    EXPECT_EQ(3u, socket.read(buffer, 3));
    EXPECT_STREQ("hel", buffer);
    EXPECT_EQ(2u, socket.nextReadSize());
}

TEST_F(NLSocketTest, ResolvesLocalhostByName)
{
    kvtest::LoopbackPeer peer;
    NL::Socket socket("localhost", peer.port());
    EXPECT_TRUE(peer.WaitForConnections(1, 5000));
}

TEST_F(NLSocketTest, FailuresCarryCodeMessageAndNativeError)
{
    const struct {
        const char* name;
        std::string host;
        uint16_t port;
        int code;
        int nativeError; // 0: any nonzero error
    } cases[] = {
        {"refused", "127.0.0.1", kvtest::RefusedPort(), NL::Exception::ERROR_CONNECT,
         WSAECONNREFUSED},
        {"no host", "", 80, NL::Exception::ERROR_RESOLVE, 0},
    };
    // Each case must throw NL::Exception from the constructor; a constructor that returns is
    // recorded as a failure and the loop goes on to the next case.
    for (const auto& c : cases) {
        try {
            NL::Socket socket(c.host, c.port);
            ADD_FAILURE() << c.name << ": connected";
        } catch (const NL::Exception& e) {
            EXPECT_EQ(c.code, e.code()) << c.name;
            EXPECT_FALSE(e.msg().empty()) << c.name;
            // what() must give the same text as msg().
            EXPECT_STREQ(e.msg().c_str(), e.what()) << c.name;
            if (c.nativeError)
                EXPECT_EQ(c.nativeError, e.nativeErrorCode()) << c.name;
            else
                EXPECT_NE(0, e.nativeErrorCode()) << c.name;
        }
    }
}

TEST_F(NLSocketTest, SendOnResetConnectionThrows)
{
    kvtest::LoopbackPeer peer;
    NL::Socket socket("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.WaitForConnections(1, 5000));
    // A reset close (SO_LINGER 0) drops the peer's end at once instead of shutting it down
    // gracefully.
    peer.CloseClient(true);
    Sleep(50);
    bool thrown = false;
    // Sends right after the reset may still succeed locally, so up to 50 tries 10 ms apart, about
    // half a second, are allowed before the test fails.
    for (int i = 0; i < 50 && !thrown; ++i) {
        try {
            socket.send("x", 1);
            Sleep(10);
        } catch (const NL::Exception& e) {
            thrown = true;
            EXPECT_EQ(NL::Exception::ERROR_SEND, e.code());
            EXPECT_STREQ("Error sending data", e.what());
            EXPECT_NE(0, e.nativeErrorCode());
        }
    }
    EXPECT_TRUE(thrown);
}

TEST_F(NLSocketTest, ExceptionFromTheWaitHookAbandonsAPendingConnect)
{
    // A listener whose accept queue is full keeps a further connect pending.
    kvtest::FullListener listener;
    int waits = 0;
    bool abandoned = false;
    bool connected = false;
    try {
        NL::Socket pending("127.0.0.1", listener.port, [&] {
            // Throwing on the fifth call shows that the constructor keeps calling the hook while
            // it waits and passes the hook's exception on.
            if (++waits == 5)
                throw std::runtime_error("stop");
        });
        connected = true;
    } catch (const std::runtime_error&) {
        abandoned = true;
    }
    // If the system completes the connect anyway, the hook never needs to stop it, and the test
    // cannot check anything.
    if (connected)
        GTEST_SKIP() << "this system completes connects to a full listener";
    EXPECT_TRUE(abandoned);
    EXPECT_EQ(5, waits);
}

} // namespace
