#pragma once

// A picture server on 127.0.0.1 that the test starts itself: every connection gets its own
// thread, which records each whole message (header and body) that arrives and answers the first
// with what the test's answer gives for it. Connections stay open until the client closes them or
// the server ends, or, when the test asks, the server closes its side after the answer. Every
// wait is bounded.
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackPeer.h"

namespace kvtest {

class PictureServer {
public:
    // The bytes to send for one request message; empty sends nothing.
    using Answer = std::function<std::string(const std::string& request)>;

    PictureServer()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        m_listen = ListenLoopback(16, &m_port);
        m_acceptThread = std::thread([this] { acceptLoop(); });
    }
    ~PictureServer()
    {
        m_stop = true;
        closesocket(m_listen);
        m_acceptThread.join();
        std::vector<std::thread> threads;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            threads.swap(m_threads);
        }
        for (std::thread& t : threads)
            t.join();
        WSACleanup();
    }
    PictureServer(const PictureServer&) = delete;
    PictureServer& operator=(const PictureServer&) = delete;

    uint16_t port() const { return m_port; }
    void setAnswer(Answer answer)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answer = std::move(answer);
    }
    // Whether the server closes its side (in order) right after its answer.
    void setCloseAfterAnswer(bool close) { m_closeAfterAnswer = close; }
    // Waits until n whole requests have arrived since the last clear.
    bool waitForRequests(size_t n, int ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(ms),
                                  [&] { return m_requests.size() >= n; });
    }
    std::vector<std::string> requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }
    // Waits until n connections have been closed by their client.
    bool waitForClosed(int n, int ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(ms),
                                  [&] { return m_closed >= n; });
    }
    int connections() const { return m_connections; }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.clear();
        m_closed = 0;
        m_connections = 0;
    }

private:
    void acceptLoop()
    {
        while (!m_stop) {
            SOCKET s = accept(m_listen, nullptr, nullptr);
            if (s == INVALID_SOCKET)
                return;
            ++m_connections;
            std::lock_guard<std::mutex> lock(m_mutex);
            m_threads.emplace_back([this, s] { serve(s); });
        }
    }
    // Waits up to 20 ms for bytes; false when the peer closed or the server ends.
    bool readSome(SOCKET s, std::string* into, bool* closed)
    {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(s, &set);
        timeval tv = {0, 20000};
        if (select(0, &set, nullptr, nullptr, &tv) <= 0)
            return !m_stop;
        char buffer[65536];
        int got = recv(s, buffer, sizeof buffer, 0);
        if (got <= 0) {
            *closed = true;
            return false;
        }
        into->append(buffer, static_cast<size_t>(got));
        return !m_stop;
    }
    void serve(SOCKET s)
    {
        std::string bytes;
        bool closed = false;
        bool answered = false;
        while (readSome(s, &bytes, &closed)) {
            while (bytes.size() >= 20) {
                uint32_t length;
                memcpy(&length, bytes.data() + 4, 4);
                size_t total = 20 + static_cast<size_t>(ntohl(length));
                if (bytes.size() < total)
                    break;
                std::string request = bytes.substr(0, total);
                bytes.erase(0, total);
                Answer answer;
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_requests.push_back(request);
                    if (!answered)
                        answer = m_answer;
                }
                m_changed.notify_all();
                answered = true;
                std::string reply = answer ? answer(request) : std::string();
                for (size_t sent = 0; sent < reply.size();) {
                    int n =
                        ::send(s, reply.data() + sent, static_cast<int>(reply.size() - sent), 0);
                    if (n <= 0)
                        break;
                    sent += static_cast<size_t>(n);
                }
                if (m_closeAfterAnswer)
                    shutdown(s, SD_SEND);
            }
        }
        closesocket(s);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed += closed;
        m_changed.notify_all();
    }

    SOCKET m_listen = INVALID_SOCKET;
    uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_closeAfterAnswer{false};
    std::atomic<int> m_connections{0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_requests;
    int m_closed = 0;
    Answer m_answer;
    std::thread m_acceptThread;
    std::vector<std::thread> m_threads;
};

} // namespace kvtest
