#pragma once

// A plain blocking socket connected to a loopback server: the reference of the network
// benchmarks.
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "LoopbackPeer.h"

namespace kvbench {

class PlainClient {
public:
    explicit PlainClient(uint16_t port)
    {
        m_socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        // If socket() fails, connect also fails, so ok is false in either case.
        ok = connect(m_socket, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    // Connected once the server has accepted.
    explicit PlainClient(kvtest::LoopbackPeer& server) : PlainClient(server.port())
    {
        // Also waits up to 5000 ms for the peer to count the connection, so the server has
        // accepted it before the first send.
        ok = ok && server.WaitForConnections(1, 5000);
    }
    // Copying is deleted, so the socket is closed exactly once.
    ~PlainClient() { closesocket(m_socket); }
    PlainClient(const PlainClient&) = delete;
    PlainClient& operator=(const PlainClient&) = delete;

    // Writes all the bytes.
    bool send(const std::string& bytes)
    {
        // A send may write only part of the bytes, so it repeats until all are out. Any result of
        // zero or less returns false.
        for (size_t sent = 0; sent < bytes.size();) {
            int n = ::send(m_socket, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
            if (n <= 0)
                return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }
    // Reads exactly n bytes.
    bool read(size_t n)
    {
        char buffer[16384];
        while (n > 0) {
            // The bytes are dropped; each recv takes at most 16384 bytes. A closed connection or
            // an error before n bytes arrive returns false.
            int got = recv(m_socket, buffer, static_cast<int>(std::min(n, sizeof buffer)), 0);
            if (got <= 0)
                return false;
            n -= static_cast<size_t>(got);
        }
        return true;
    }

    bool ok = false;

private:
    SOCKET m_socket;
};

} // namespace kvbench
