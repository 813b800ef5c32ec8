/*
 * Runs a test HTTP server on its own thread. Run accepts connections one at a time and numbers
 * them, and Serve answers requests on a connection until the peer leaves, a send fails or a switch
 * ends it. Every request line, Range header and Exchange is logged under mutex_. The same lock
 * guards the fail and drop switches that the test thread sets, while noLength_, stall_ and stop_
 * are atomics. The destructor sets stop_, closes the listening socket and joins the thread.
 */
#include "HttpServer.h"

#include <algorithm>
#include <cstdlib>

#include "LoopbackPeer.h"

namespace kvtest {

namespace {

bool SendAll(SOCKET s, const char* bytes, size_t size)
{
    size_t sent = 0;
    while (sent < size) {
        // send takes an int length, so each call is capped at 2^30 bytes. A zero or negative
        // result ends with false.
        const int chunk = static_cast<int>(std::min<size_t>(size - sent, 1 << 30));
        const int n = send(s, bytes + sent, chunk, 0);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool SendAll(SOCKET s, const std::string& bytes)
{
    return SendAll(s, bytes.data(), bytes.size());
}

// Reads up to the blank line that ends the request head; empty when the peer went away or
// nothing came within 10 s.
std::string ReadHead(SOCKET s)
{
    std::string head;
    const DWORD start = GetTickCount();
    // Polls in 50 ms slices for at most 10 s. A head that still lacks its blank line when time
    // runs out is returned as it is.
    while (head.find("\r\n\r\n") == std::string::npos && GetTickCount() - start < 10000) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(s, &set);
        timeval tv = {0, 50000};
        if (select(0, &set, nullptr, nullptr, &tv) <= 0)
            continue;
        char c[1024];
        const int n = recv(s, c, sizeof c, 0);
        if (n <= 0)
            return "";
        head.append(c, static_cast<size_t>(n));
    }
    return head;
}

} // namespace

HttpServer::HttpServer(std::string body) : body_(std::move(body))
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    listen_ = ListenLoopback(8, &port_);
    // The thread starts after port_ is set, so Url is valid as soon as the constructor returns.
    thread_ = std::thread([this] { Run(); });
}

HttpServer::~HttpServer()
{
    stop_ = true;
    closesocket(listen_);
    thread_.join();
    WSACleanup();
}

std::string HttpServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void HttpServer::FailGets(int status, int n)
{
    std::lock_guard<std::mutex> lock(mutex_);
    failStatus_ = status;
    failCount_ = n;
}

void HttpServer::DropAfter(size_t bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    dropAfter_ = bytes;
}

std::vector<std::string> HttpServer::Requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<HttpServer::Exchange> HttpServer::Exchanges() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return exchanges_;
}

void HttpServer::ClearExchanges()
{
    std::lock_guard<std::mutex> lock(mutex_);
    exchanges_.clear();
}

void HttpServer::Run()
{
    int connections = 0;
    while (!stop_) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(listen_, &set);
        timeval tv = {0, 20000};
        if (select(0, &set, nullptr, nullptr, &tv) <= 0)
            continue;
        SOCKET client = accept(listen_, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            continue;
        // Head and body go out in two writes; the body's last segment must not wait for an ack.
        const BOOL noDelay = TRUE;
        setsockopt(client, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay),
                   sizeof noDelay);
        // Serve runs on this thread, so a second connection waits until the first one ends.
        Serve(client, ++connections);
        closesocket(client);
    }
}

void HttpServer::Serve(SOCKET client, int connection)
{
    for (;;) {
        const std::string head = ReadHead(client);
        if (head.empty() || stop_)
            return;
        const auto received = std::chrono::steady_clock::now();
        // Cuts at the second space: 'GET /files/a.zip HTTP/1.1' becomes 'GET /files/a.zip'.
        const std::string line = head.substr(0, head.find(' ', head.find(' ') + 1));
        size_t from = 0;
        const size_t range = head.find("Range: bytes=");
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(line);
            exchanges_.push_back({line, connection, received, received});
            if (range != std::string::npos) {
                requests_.push_back(head.substr(range, head.find("\r\n", range) - range));
                // Skips the 13 characters of 'Range: bytes=', so 'bytes=180000-' gives from =
                // 180000.
                from = std::strtoul(head.c_str() + range + 13, nullptr, 10);
            }
        }
        if (stall_) {
            while (!stop_ && stall_)
                Sleep(10);
            // Returning closes the connection without any answer, and the exchange keeps answered
            // equal to received.
            return;
        }
        const bool isHead = line.rfind("HEAD ", 0) == 0;
        int fail = 0;
        size_t drop = 0;
        // Only GETs use up the fail count and the drop size, so a HEAD is never failed or cut, and
        // a drop applies to one GET only.
        if (!isHead) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (failCount_ > 0) {
                --failCount_;
                fail = failStatus_;
            }
            drop = dropAfter_;
            dropAfter_ = 0;
        }
        if (fail) {
            const std::string page = "<html>error " + std::to_string(fail) + "</html>";
            const std::string answer = "HTTP/1.1 " + std::to_string(fail) +
                                       " Error\r\nContent-Length: " + std::to_string(page.size()) +
                                       "\r\n\r\n" + page;
            if (!SendAll(client, answer))
                return;
            // The error page carries a length, so the connection stays open for the next request.
            continue;
        }
        // Clamping keeps length from wrapping: a Range start of 400000 on a 300000-byte body sends
        // 0 bytes.
        if (from > body_.size())
            from = body_.size();
        // The body is sent from where it lies: a copy of a large package per answer would be
        // counted in the client's time.
        const size_t length = body_.size() - from;
        std::string answer;
        if (isHead)
            answer = noLength_
                         ? "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"
                         : "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body_.size()) +
                               "\r\n\r\n";
        else if (range != std::string::npos)
            answer = "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " +
                     std::to_string(from) + "-" + std::to_string(body_.size() - 1) + "/" +
                     std::to_string(body_.size()) +
                     "\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
        else
            answer = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
        // The head still announces the full length, so the client gets a short body. With
        // DropAfter(180000) on 300000 bytes, 180000 bytes arrive and then the socket closes.
        if (drop) {
            // Head and the first bytes of the body, then the connection ends.
            if (SendAll(client, answer))
                SendAll(client, body_.data() + from, std::min(drop, length));
            return;
        }
        // A HEAD without a length ends the connection, as its Connection: close header says. Any
        // other complete answer loops back for the next request on the same connection.
        if (!SendAll(client, answer) || (isHead && noLength_) ||
            (!isHead && !SendAll(client, body_.data() + from, length)))
            return;
        std::lock_guard<std::mutex> lock(mutex_);
        // Reached only by answers sent in full. Error pages, cut bodies and stalls keep answered
        // equal to received.
        exchanges_.back().answered = std::chrono::steady_clock::now();
    }
}

} // namespace kvtest
