/*
 * Implements LoopbackPeer, a TCP peer running on its own thread, and helpers that bind, listen and
 * start connects on 127.0.0.1. The constructor listens with a backlog of 4 and starts Run. Run
 * selects on the listener and the current client every 20 ms, accepts a new client (closing the
 * earlier one), appends received bytes, and drops the client on close or error. client_ and
 * received_ are read and changed under mutex_, and changed_ wakes the bounded waits. The
 * destructor sets stop_ and closes the sockets before joining, so Run ends within one select
 * timeout.
 */
#include "LoopbackPeer.h"

#include <chrono>

namespace kvtest {

namespace {
struct WinsockOnce {
    WinsockOnce()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
};

SOCKET BindLoopback(uint16_t& port)
{
    // The function-local static starts Windows Sockets once per process, at the first bind, and it
    // is never cleaned up.
    static WinsockOnce winsock;
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname then reads back.
    a.sin_port = 0;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    int len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return s;
}

// Starts a non-blocking connect to 127.0.0.1:port.
SOCKET ConnectPending(uint16_t port)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    u_long nb = 1;
    // Non-blocking mode makes connect return at once and leaves the connect in progress.
    ioctlsocket(s, FIONBIO, &nb);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return s;
}
} // namespace

LoopbackPeer::LoopbackPeer()
{
    listen_ = ListenLoopback(4, &port_);
    thread_ = std::thread([this] { Run(); });
}

LoopbackPeer::~LoopbackPeer()
{
    stop_ = true;
    closesocket(listen_);
    CloseClient();
    thread_.join();
}

void LoopbackPeer::Run()
{
    while (!stop_) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(listen_, &set);
        SOCKET client;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // client_ is copied under the lock, and select runs without it, so Send and
            // CloseClient are not held up for the 20 ms timeout.
            client = client_;
        }
        if (client != INVALID_SOCKET)
            FD_SET(client, &set);
        timeval tv = {0, 20000};
        int n = select(0, &set, nullptr, nullptr, &tv);
        // stop_ is checked again after select so that the destructor's join is not delayed by
        // handling more sockets.
        if (stop_)
            break;
        if (n <= 0)
            continue;
        if (FD_ISSET(listen_, &set)) {
            SOCKET s = accept(listen_, nullptr, nullptr);
            if (s != INVALID_SOCKET) {
                std::lock_guard<std::mutex> lock(mutex_);
                if (client_ != INVALID_SOCKET)
                    closesocket(client_);
                client_ = s;
                ++connections_;
                changed_.notify_all();
            }
        }
        if (client != INVALID_SOCKET && FD_ISSET(client, &set)) {
            char buf[65536];
            int got = recv(client, buf, sizeof buf, 0);
            std::lock_guard<std::mutex> lock(mutex_);
            if (got > 0) {
                received_.append(buf, got);
            } else if (client_ == client) {
                closesocket(client_);
                client_ = INVALID_SOCKET;
            }
            changed_.notify_all();
        }
    }
}

bool LoopbackPeer::WaitForConnections(int n, DWORD timeoutMs)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return connections_ >= n; });
}

bool LoopbackPeer::WaitForBytes(size_t n, DWORD timeoutMs)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return received_.size() >= n; });
}

std::string LoopbackPeer::Received() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

void LoopbackPeer::ClearReceived()
{
    std::lock_guard<std::mutex> lock(mutex_);
    received_.clear();
}

bool LoopbackPeer::Send(const std::string& bytes)
{
    SOCKET s;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        s = client_;
    }
    if (s == INVALID_SOCKET)
        return false;
    size_t sent = 0;
    // send may take only part of the bytes, so it is repeated until all are sent; any failure
    // returns false.
    while (sent < bytes.size()) {
        int n = send(s, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

void LoopbackPeer::CloseClient(bool reset)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (client_ == INVALID_SOCKET)
        return;
    if (reset) {
        // Linger on with a zero timeout makes closesocket reset the connection instead of closing
        // it gracefully.
        linger l = {1, 0};
        setsockopt(client_, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&l), sizeof l);
    }
    closesocket(client_);
    client_ = INVALID_SOCKET;
}

uint16_t RefusedPort()
{
    uint16_t port = 0;
    SOCKET s = BindLoopback(port);
    // The port was bound but never listened on, so a connect to it right after this is refused.
    closesocket(s);
    return port;
}

SOCKET ListenLoopback(int backlog, uint16_t* port)
{
    SOCKET s = BindLoopback(*port);
    listen(s, backlog);
    return s;
}

// With a backlog of 1, eight non-blocking connects fill the accept queue, and the Sleep gives them
// time to reach the listener.
FullListener::FullListener() : m_listen(ListenLoopback(1, &port))
{
    for (int i = 0; i < 8; ++i)
        m_fillers.push_back(ConnectPending(port));
    Sleep(100);
}

FullListener::~FullListener()
{
    for (SOCKET s : m_fillers)
        closesocket(s);
    closesocket(m_listen);
}

bool FullListener::ConnectStaysPending()
{
    SOCKET s = ConnectPending(port);
    fd_set w;
    FD_ZERO(&w);
    FD_SET(s, &w);
    timeval tv = {0, 300000};
    // A socket becomes writable once it connects, so select returning 0 after 300 ms means the
    // connect is still pending. The socket is kept in m_fillers so that the destructor closes it.
    int n = select(0, nullptr, &w, nullptr, &tv);
    m_fillers.push_back(s);
    return n == 0;
}

} // namespace kvtest
