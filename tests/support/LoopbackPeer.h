#pragma once

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kvtest {

// A TCP peer on 127.0.0.1 that the test starts itself: it listens on a free port, accepts
// connections one after another, records every byte it receives and sends what the test gives
// it. Every wait is bounded.
class LoopbackPeer {
public:
    LoopbackPeer();
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    uint16_t port() const { return port_; }
    // Waits until a client has connected (count of connections accepted so far >= n).
    bool WaitForConnections(int n, DWORD timeoutMs);
    int connections() const { return connections_; }
    // Waits until at least n bytes have been received in all.
    bool WaitForBytes(size_t n, DWORD timeoutMs);
    std::string Received() const;
    void ClearReceived();
    // Sends to the current client; false when none is connected.
    bool Send(const std::string& bytes);
    // Closes the current client gracefully, or with a reset (SO_LINGER 0).
    void CloseClient(bool reset = false);

private:
    void Run();
    SOCKET listen_ = INVALID_SOCKET;
    SOCKET client_ = INVALID_SOCKET;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::string received_;
    std::thread thread_;
};

// Returns a TCP port on 127.0.0.1 that refuses connections (bound, never listened, closed).
uint16_t RefusedPort();

// A socket listening on a free port of 127.0.0.1 with the given accept queue; *port gets the
// port. Starts Windows Sockets once for the process.
SOCKET ListenLoopback(int backlog, uint16_t* port);

// A listener whose accept queue is full: a further connect stays pending on 127.0.0.1 (on
// systems that queue such connects; ConnectStaysPending tells).
class FullListener {
public:
    FullListener();
    ~FullListener();
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;

    // True when a plain connect to the listener is still pending after a while.
    bool ConnectStaysPending();
    uint16_t port = 0;

private:
    SOCKET m_listen;
    std::vector<SOCKET> m_fillers;
};

} // namespace kvtest
