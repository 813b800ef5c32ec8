/*
 * Drives SocketHelper against a loopback peer and records everything it reports through Recorder,
 * an INetCallback. Recorder appends events, bytes and chunk sizes under one mutex and wakes its
 * timed waiters; hooks let a test act from inside a report on the helper's own threads. The
 * fixture pairs NL::init and NL::cleanup around each test and releases any helper it still holds.
 * The tests cover send order across threads, the read chunk size, the queue's block limit, direct
 * writes, failed connects, reset and peer close, release from outside and from inside reports,
 * picture mode and idle timing.
 */
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "LoopbackPeer.h"
#include "NLSocket.h"
#include "SocketHelper.h"

namespace {

using Clock = std::chrono::steady_clock;

// Records what a connection reports, with bounded waits.
class Recorder : public INetCallback {
public:
    // The hook runs before "connected" is recorded, so a hook that blocks holds back this report
    // and, as NothingIsReportedBeforeTheConnect expects, anything reported after it.
    void onConnect(int failed) override
    {
        if (onConnectHook)
            onConnectHook();
        add(failed ? "connect failed" : "connected");
    }
    // Each call adds its bytes and one chunk length. The hook is called after the lock is
    // released, so a hook that reads events() does not lock the same non-recursive mutex twice.
    void onRecv(const char* data, int length) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bytes.append(data, static_cast<size_t>(length));
            m_chunks.push_back(length);
            m_changed.notify_all();
        }
        if (onRecvHook)
            onRecvHook();
    }
    void onClose() override { add("close"); }
    void onSocketError(int code) override
    {
        add("error " + std::to_string(code));
        if (onErrorHook)
            onErrorHook();
    }
    // Returns the flag that PictureModeEndsWhenFinished sets; it is atomic because the helper's
    // threads read it.
    bool isFinished() override { return finished; }

    // Events are never cleared, so n counts from the start; the call returns false if fewer than n
    // events come within ms.
    bool waitEvents(size_t n, int ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(ms),
                                  [&] { return m_events.size() >= n; });
    }
    bool waitBytes(size_t n, int ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(ms),
                                  [&] { return m_bytes.size() >= n; });
    }
    std::vector<std::string> events()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    std::string bytes()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bytes;
    }
    std::vector<int> chunks()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_chunks;
    }

    // Empty unless a test sets them; each runs on whichever helper thread makes the report.
    std::function<void()> onConnectHook;
    std::function<void()> onRecvHook;
    std::function<void()> onErrorHook;
    std::atomic<bool> finished{false};

private:
    void add(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(event);
        m_changed.notify_all();
    }
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_events;
    std::vector<int> m_chunks;
    std::string m_bytes;
};

class SocketHelperTest : public ::testing::Test {
protected:
    void SetUp() override { NL::init(); }
    // A helper may already be gone, swapped out by a test, hence the check. It is released before
    // NL::cleanup.
    void TearDown() override
    {
        if (helper)
            helper->ReleaseResouce();
        helper.reset();
        NL::cleanup();
    }
    // A failed ASSERT here returns only from connect; the calling test then goes on.
    void connect(int mode = SocketHelper::MODE_MAIN)
    {
        // The helper holds a pointer to recorder, which outlives it as a fixture member.
        helper.reset(new SocketHelper("127.0.0.1", peer.port(), &recorder, mode));
        ASSERT_TRUE(recorder.waitEvents(1, 5000));
        ASSERT_EQ(std::vector<std::string>{"connected"}, recorder.events());
        ASSERT_TRUE(peer.WaitForConnections(1, 5000));
    }

    kvtest::LoopbackPeer peer;
    Recorder recorder;
    boost::shared_ptr<SocketHelper> helper;
};

std::string Pattern(size_t n)
{
    std::string s(n, '\0');
    // The i / 251 term shifts the 26-letter cycle every 251 bytes, so data that slips by 26 bytes
    // no longer matches: i = 0 gives 'a', i = 251 gives (1757 + 1) % 26 = 16, 'q'.
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return s;
}

TEST_F(SocketHelperTest, ConnectsAndWritesTheQueueInOrder)
{
    connect();
    helper->send("first ", 6);
    helper->send("second", 6);
    // A null buffer and a zero length add nothing, so exactly the 12 bytes of the first two sends
    // arrive.
    helper->send(nullptr, 4);
    helper->send("x", 0);
    ASSERT_TRUE(peer.WaitForBytes(12, 5000));
    EXPECT_EQ("first second", peer.Received());
}

// Sends from several threads at once, some written by the caller while the send thread waits
// and some queued while a write is under way, arrive whole and in each thread's order.
TEST_F(SocketHelperTest, SendsFromSeveralThreadsArriveWholeAndInOrder)
{
    connect();
    const int threads = 3, messages = 300;
    std::vector<std::thread> senders;
    for (int t = 0; t < threads; ++t)
        senders.emplace_back([this, t] {
            for (int i = 0; i < messages; ++i) {
                char message[16];
                // "<t:iiii>" is eight characters for t below 10; snprintf writes a ninth NUL,
                // which is not sent.
                snprintf(message, sizeof message, "<%d:%04d>", t, i);
                helper->send(message, 8);
            }
        });
    for (std::thread& sender : senders)
        sender.join();
    ASSERT_TRUE(peer.WaitForBytes(size_t(threads) * messages * 8, 5000));
    std::string received = peer.Received();
    ASSERT_EQ(size_t(threads) * messages * 8, received.size());
    std::vector<int> next(threads, 0);
    // Each 8-byte slot must parse whole, and each thread's numbers must come in order 0, 1, 2 and
    // so on.
    for (size_t at = 0; at < received.size(); at += 8) {
        int t = -1, i = -1;
        ASSERT_EQ(2, sscanf(received.substr(at, 8).c_str(), "<%d:%d>", &t, &i)) << at;
        ASSERT_TRUE(t >= 0 && t < threads) << at;
        EXPECT_EQ(next[t]++, i) << at;
    }
}

TEST_F(SocketHelperTest, ReadsLargeArrivalsInChunksOfAtMost16382)
{
    connect();
    std::string data = Pattern(50000);
    ASSERT_TRUE(peer.Send(data));
    ASSERT_TRUE(recorder.waitBytes(data.size(), 10000));
    EXPECT_EQ(data, recorder.bytes());
    for (int n : recorder.chunks()) {
        EXPECT_GT(n, 0);
        EXPECT_LE(n, 16382);
    }
    // 50000 bytes in chunks of at most 16382 need at least 4 chunks, since 3 * 16382 = 49146.
    EXPECT_GE(recorder.chunks().size(), 4u);
}

TEST_F(SocketHelperTest, BlockTheQueueCannotHoldIsDropped)
{
    connect();
    std::string big = Pattern(32368);
    helper->send(big.data(), static_cast<int>(big.size()));
    // A block of 32368 bytes is dropped whole; 32367 is expected to go. Received() below equals
    // only the second block, so no part of the first was written.
    EXPECT_FALSE(peer.WaitForBytes(1, 300));
    big.resize(32367);
    helper->send(big.data(), static_cast<int>(big.size()));
    ASSERT_TRUE(peer.WaitForBytes(big.size(), 5000));
    EXPECT_EQ(big, peer.Received());
}

TEST_F(SocketHelperTest, SendDirectWritesAtOnce)
{
    connect();
    // A null buffer or zero length is refused, and so is any write after ReleaseResouce.
    EXPECT_FALSE(helper->sendDirect(nullptr, 3));
    EXPECT_FALSE(helper->sendDirect("abc", 0));
    EXPECT_TRUE(helper->sendDirect("abc", 3));
    ASSERT_TRUE(peer.WaitForBytes(3, 5000));
    EXPECT_EQ("abc", peer.Received());
    helper->ReleaseResouce();
    EXPECT_FALSE(helper->sendDirect("abc", 3));
}

TEST_F(SocketHelperTest, RefusedPortReportsOneFailedConnectWithoutPause)
{
    auto start = Clock::now();
    helper.reset(new SocketHelper("127.0.0.1", kvtest::RefusedPort(), &recorder, 0));
    ASSERT_TRUE(recorder.waitEvents(1, 5000));
    auto took = Clock::now() - start;
    // Mode 0 here; the 900 ms bound rules out a retry after a pause.
    EXPECT_LT(took, std::chrono::milliseconds(900)); // one try, no one-second pause
    EXPECT_FALSE(recorder.waitEvents(2, 200));
    EXPECT_EQ(std::vector<std::string>{"connect failed"}, recorder.events());
    EXPECT_FALSE(helper->sendDirect("abc", 3));
}

TEST_F(SocketHelperTest, UnresolvableHostReportsOneFailedConnect)
{
    helper.reset(new SocketHelper("", 80, &recorder, 0));
    ASSERT_TRUE(recorder.waitEvents(1, 5000));
    EXPECT_FALSE(recorder.waitEvents(2, 200));
    EXPECT_EQ(std::vector<std::string>{"connect failed"}, recorder.events());
}

TEST_F(SocketHelperTest, ResetIsReportedOnceWithTheSocketError)
{
    connect();
    // CloseClient(true) makes the peer reset the connection.
    peer.CloseClient(true);
    // A reset surfaces on the next write; further writes add no report.
    auto until = Clock::now() + std::chrono::seconds(5);
    // Sends keep going until the error appears after "connected"; the loop after it checks that
    // queued and direct writes then add no report.
    while (recorder.events().size() < 2 && Clock::now() < until) {
        helper->send("ping", 4);
        Sleep(20);
    }
    for (int i = 0; i < 5; ++i) {
        helper->send("ping", 4);
        helper->sendDirect("ping", 4);
        Sleep(20);
    }
    std::vector<std::string> events = recorder.events();
    ASSERT_EQ(2u, events.size());
    // WSAECONNRESET or WSAECONNABORTED, depending on how the write meets the reset.
    EXPECT_TRUE(events[1] == "error 10054" || events[1] == "error 10053") << events[1];
}

TEST_F(SocketHelperTest, ReleaseStopsEverythingAndReportsNothing)
{
    connect();
    auto start = Clock::now();
    helper->ReleaseResouce();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    helper->send("late", 4);
    EXPECT_FALSE(peer.WaitForBytes(1, 200));
    EXPECT_EQ(std::vector<std::string>{"connected"}, recorder.events());
    // The socket was closed: the peer sees the end of the stream.
    auto until = Clock::now() + std::chrono::seconds(5);
    // The peer's sends fail once it sees the stream end; the loop allows up to five seconds for
    // that.
    while (peer.Send("x") && Clock::now() < until)
        Sleep(20);
    EXPECT_FALSE(peer.Send("x"));
}

TEST_F(SocketHelperTest, ReleaseWhileConnectingReportsFailedConnectOnce)
{
    kvtest::FullListener listener;
    // A listener whose backlog is full may complete connects on some systems, and then no connect
    // stays pending to release.
    if (!listener.ConnectStaysPending())
        GTEST_SKIP() << "this system completes connects to a full listener";
    helper.reset(new SocketHelper("127.0.0.1", listener.port, &recorder, 0));
    EXPECT_FALSE(recorder.waitEvents(1, 200));
    auto start = Clock::now();
    helper->ReleaseResouce();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(std::vector<std::string>{"connect failed"}, recorder.events());
}

TEST_F(SocketHelperTest, ReleaseFromItsOwnReceiveThreadFreesTheConnection)
{
    connect();
    boost::weak_ptr<SocketHelper> watch = helper;
    // The hook empties the fixture's helper, so TearDown finds nothing to release. The weak
    // pointer expiring then shows that the helper was destroyed even though it was released from
    // its own receive thread.
    recorder.onRecvHook = [this] {
        // The owner lets go from inside the report, as a user interface might.
        boost::shared_ptr<SocketHelper> mine;
        mine.swap(helper);
        mine->ReleaseResouce();
    };
    ASSERT_TRUE(peer.Send("bye"));
    auto until = Clock::now() + std::chrono::seconds(5);
    while (!watch.expired() && Clock::now() < until)
        Sleep(10);
    EXPECT_TRUE(watch.expired());
    until = Clock::now() + std::chrono::seconds(5);
    while (peer.Send("x") && Clock::now() < until)
        Sleep(20);
    EXPECT_FALSE(peer.Send("x"));
}

TEST_F(SocketHelperTest, ReleaseFromItsOwnConnectReportIsClean)
{
    boost::shared_ptr<SocketHelper> created;
    std::mutex m;
    struct Releaser : public Recorder {
        boost::shared_ptr<SocketHelper>* slot;
        std::mutex* lock;
        void onConnect(int failed) override
        {
            Recorder::onConnect(failed);
            boost::shared_ptr<SocketHelper> mine;
            {
                // This lock waits until the test thread has stored the new helper, so the swap
                // cannot find an empty slot when onConnect comes quickly.
                std::lock_guard<std::mutex> l(*lock);
                mine.swap(*slot);
            }
            if (mine)
                mine->ReleaseResouce();
        }
    } releaser;
    releaser.slot = &created;
    releaser.lock = &m;
    boost::weak_ptr<SocketHelper> watch;
    {
        std::lock_guard<std::mutex> l(m);
        // The constructor runs while m is held; the connect report blocks on m until created and
        // watch are set.
        created.reset(new SocketHelper("127.0.0.1", peer.port(), &releaser, 0));
        watch = created;
    }
    ASSERT_TRUE(releaser.waitEvents(1, 5000));
    auto until = Clock::now() + std::chrono::seconds(5);
    while (!watch.expired() && Clock::now() < until)
        Sleep(10);
    EXPECT_TRUE(watch.expired());
    // A release from inside onConnect adds no failure or close report.
    EXPECT_EQ(std::vector<std::string>{"connected"}, releaser.events());
}

TEST_F(SocketHelperTest, PictureModeEndsWhenFinished)
{
    connect(SocketHelper::MODE_PIC);
    helper->send("pic", 3);
    ASSERT_TRUE(peer.WaitForBytes(3, 5000));
    ASSERT_TRUE(peer.Send("data"));
    ASSERT_TRUE(recorder.waitBytes(4, 5000));
    recorder.finished = true;
    // Both threads end by themselves; the release then only joins them.
    Sleep(100);
    auto start = Clock::now();
    helper->ReleaseResouce();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(std::vector<std::string>{"connected"}, recorder.events());
}

// The threads of a connected, idle connection wait for work: a release wakes and ends them at
// once, and bytes queued or arriving while they wait are handled at once, time after time.
TEST_F(SocketHelperTest, WaitingThreadsEndAtOnceOnRelease)
{
    connect();
    // This sleep lets both threads reach their wait before the release.
    Sleep(200); // both threads are waiting by now
    auto start = Clock::now();
    helper->ReleaseResouce();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(std::vector<std::string>{"connected"}, recorder.events());
}

TEST_F(SocketHelperTest, WorkArrivingWhileTheThreadsWaitIsHandledAtOnce)
{
    connect();
    std::vector<double> sends, arrivals;
    for (int i = 1; i <= 20; ++i) {
        Sleep(20);
        auto start = Clock::now();
        helper->send("s", 1);
        // Byte counts add up over the rounds, so round i waits for i bytes in all.
        ASSERT_TRUE(peer.WaitForBytes(static_cast<size_t>(i), 2000));
        sends.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        Sleep(20);
        start = Clock::now();
        ASSERT_TRUE(peer.Send("r"));
        ASSERT_TRUE(recorder.waitBytes(static_cast<size_t>(i), 2000));
        arrivals.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(sends.begin(), sends.end());
    std::sort(arrivals.begin(), arrivals.end());
    // Median of 20 sorted times, index 10; a thread that polled or slept would push most times
    // past 20 ms.
    EXPECT_LT(sends[sends.size() / 2], 20.0);
    EXPECT_LT(arrivals[arrivals.size() / 2], 20.0);
}

// A graceful close by the peer ends the connection like a reset, in both modes, without a
// write: nothing more can arrive.
TEST_F(SocketHelperTest, PeerCloseIsReportedAtOnce)
{
    int connections = 0;
    for (int mode : {SocketHelper::MODE_MAIN, SocketHelper::MODE_PIC}) {
        Recorder events;
        // A fresh Recorder per mode; helper.reset at the loop's end drops the helper before events
        // goes out of scope.
        helper.reset(new SocketHelper("127.0.0.1", peer.port(), &events, mode));
        ASSERT_TRUE(events.waitEvents(1, 5000)) << mode;
        // The peer counts every accepted connection, so the expected count grows by one per mode.
        ASSERT_TRUE(peer.WaitForConnections(++connections, 5000)) << mode;
        peer.CloseClient(false);
        ASSERT_TRUE(events.waitEvents(2, 1000)) << mode;
        // A graceful close from the peer is expected to show as "error 10054", the same as a
        // reset.
        EXPECT_EQ((std::vector<std::string>{"connected", "error 10054"}), events.events()) << mode;
        auto start = Clock::now();
        helper->ReleaseResouce();
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500)) << mode;
        helper.reset();
    }
}

// Bytes and a failure that come while the owner is still in onConnect(0) reach it only after
// that call has returned: a reset (the first read fails) and bytes followed by a close.
TEST_F(SocketHelperTest, NothingIsReportedBeforeTheConnect)
{
    const struct {
        const char* what;
        std::string bytes;
        bool reset;
    } cases[] = {{"reset", "", true}, {"bytes then close", "hello", false}};
    int connections = 0;
    for (const auto& c : cases) {
        Recorder events;
        std::atomic<bool> peerDone{false};
        // The owner takes its time over the connect until the peer has acted.
        events.onConnectHook = [&] {
            auto until = Clock::now() + std::chrono::seconds(5);
            while (!peerDone && Clock::now() < until)
                Sleep(5);
            Sleep(100);
        };
        std::vector<std::string> seenAtRecv;
        // Takes a copy of the events at the first onRecv; it must hold only "connected".
        events.onRecvHook = [&] {
            if (seenAtRecv.empty())
                seenAtRecv = events.events();
        };
        helper.reset(new SocketHelper("127.0.0.1", peer.port(), &events, SocketHelper::MODE_MAIN));
        ASSERT_TRUE(peer.WaitForConnections(++connections, 5000)) << c.what;
        if (!c.bytes.empty()) {
            ASSERT_TRUE(peer.Send(c.bytes)) << c.what;
        }
        peer.CloseClient(c.reset);
        peerDone = true;
        ASSERT_TRUE(events.waitEvents(2, 5000)) << c.what;
        std::vector<std::string> seen = events.events();
        ASSERT_EQ(2u, seen.size()) << c.what;
        EXPECT_EQ("connected", seen[0]) << c.what;
        EXPECT_NE("connected", seen[1]) << c.what;
        EXPECT_EQ(c.bytes, events.bytes()) << c.what;
        if (!c.bytes.empty()) {
            EXPECT_EQ(std::vector<std::string>{"connected"}, seenAtRecv) << c.what;
        }
        // Released and reset inside the loop, because the hooks refer to locals of this pass.
        helper->ReleaseResouce();
        helper.reset();
    }
}

} // namespace

namespace {

TEST_F(SocketHelperTest, IdlePictureConnectionEndsAfterTwentySeconds)
{
    auto start = Clock::now();
    connect(SocketHelper::MODE_PIC);
    // The clock starts before connect, so the idle end must come between PIC_IDLE_SECONDS - 1 and
    // PIC_IDLE_SECONDS + 2 seconds, reported as "error 0".
    ASSERT_TRUE(recorder.waitEvents(2, (SocketHelper::PIC_IDLE_SECONDS + 3) * 1000));
    auto took = Clock::now() - start;
    EXPECT_GE(took, std::chrono::seconds(SocketHelper::PIC_IDLE_SECONDS - 1));
    EXPECT_LE(took, std::chrono::seconds(SocketHelper::PIC_IDLE_SECONDS + 2));
    EXPECT_EQ((std::vector<std::string>{"connected", "error 0"}), recorder.events());
}

} // namespace
