#pragma once

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kvtest {

// An HTTP/1.1 server on 127.0.0.1 serving one body at every path, one connection at a time:
// HEAD answers the length, GET the body or, with "Range: bytes=N-", its tail as 206. Switches
// make it misbehave the way servers do. Every wait is bounded.
class HttpServer {
public:
    explicit HttpServer(std::string body);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    uint16_t port() const { return port_; }
    std::string Url(const std::string& path) const;

    // The status of the next n GET answers (e.g. 500 or 404, sent with an error page).
    void FailGets(int status, int n);
    // The next GET sends only this many body bytes and then closes the connection.
    void DropAfter(size_t bytes);
    // HEAD answers without a length.
    void NoLength(bool on) { noLength_ = on; }
    // Requests are read and never answered (until the server ends).
    void Stall(bool on) { stall_ = on; }

    // The request lines and Range headers seen, in order ("HEAD /x", "GET /x", "Range: ...").
    std::vector<std::string> Requests() const;

    // Each request with the connection it came on (counted from 1) and when it arrived and its
    // answer was handed to the socket in full, for timing a client's stages from the server.
    struct Exchange {
        std::string line;
        int connection;
        std::chrono::steady_clock::time_point received;
        std::chrono::steady_clock::time_point answered;
    };
    std::vector<Exchange> Exchanges() const;
    void ClearExchanges();

private:
    void Run();
    void Serve(SOCKET client, int connection);

    std::string body_;
    SOCKET listen_ = INVALID_SOCKET;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> noLength_{false};
    std::atomic<bool> stall_{false};
    mutable std::mutex mutex_;
    int failStatus_ = 0;
    int failCount_ = 0;
    size_t dropAfter_ = 0;
    std::vector<std::string> requests_;
    std::vector<Exchange> exchanges_;
    std::thread thread_;
};

} // namespace kvtest
