/*
 * Connects a blocking TCP client over Windows Sockets and moves bytes through it. The constructor
 * resolves the host, tries each address in turn with a non-blocking connect polled in short select
 * steps, calls the caller's hook between steps, and keeps the first socket that connects after
 * making it blocking again. send, read and nextReadSize then act on that one socket, and each
 * failure throws Exception carrying the Winsock error. init must have started Winsock before any
 * Socket is made.
 */
#include "NLSocket.h"

#include <ws2tcpip.h>

#include <climits>
#include <memory>

namespace NL {

namespace {

// A pending connect is looked at this often, so an interruption is noticed quickly.
const int kConnectStepMs = 20;
// Longest wait for one address to accept, in steps.
const int kConnectSteps = 20000 / kConnectStepMs;

// Lets unique_ptr free the address list on every way out of the constructor, throws included.
struct AddrInfoFree {
    void operator()(addrinfo* info) const { freeaddrinfo(info); }
};

void SetBlocking(SOCKET s, bool blocking)
{
    u_long nonBlocking = blocking ? 0 : 1;
    if (ioctlsocket(s, FIONBIO, &nonBlocking) == SOCKET_ERROR)
        throw Exception(Exception::ERROR_SOCKET, "Socket: error ioctl", WSAGetLastError());
}

// Waits for a non-blocking connect to finish; returns 0 or the connect's error.
int AwaitConnect(SOCKET s, const Socket::WaitHook& onWait)
{
    // 1000 steps of 20 ms: about 20 seconds before WSAETIMEDOUT.
    for (int step = 0; step < kConnectSteps; ++step) {
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(s, &writable);
        FD_SET(s, &failed);
        timeval tv = {0, kConnectStepMs * 1000};
        // A connect that succeeds makes the socket writable; one that fails shows in the except
        // set. Winsock ignores the first argument.
        int n = select(0, nullptr, &writable, &failed, &tv);
        if (n == SOCKET_ERROR)
            return WSAGetLastError();
        if (n > 0) {
            int error = 0;
            int len = sizeof error;
            if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &len) ==
                SOCKET_ERROR)
                return WSAGetLastError();
            // A failed connect must never report 0, so a missing error counts as refused.
            if (FD_ISSET(s, &failed) && error == 0)
                error = WSAECONNREFUSED;
            return error;
        }
        // The hook may throw; the constructor's catch closes the socket and passes the exception
        // on.
        if (onWait)
            onWait();
    }
    return WSAETIMEDOUT;
}

} // namespace

Exception::Exception(int code, const std::string& message, int nativeError)
    : m_code(code), m_message(message), m_nativeError(nativeError)
{
}

void init()
{
    WSADATA data;
    // WSAStartup returns its error directly rather than through WSAGetLastError.
    int error = WSAStartup(MAKEWORD(2, 0), &data);
    if (error != 0)
        throw Exception(Exception::ERROR_INIT, "Library inicialization failed", error);
}

void cleanup()
{
    WSACleanup();
}

Socket::Socket(const std::string& host, unsigned short port, const WaitHook& onWait)
{
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    // An empty name would resolve to this machine's own addresses: no server is named there.
    int error = host.empty() ? WSAHOST_NOT_FOUND
                             : getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (error != 0 || !found)
        throw Exception(Exception::ERROR_RESOLVE, "Socket: cannot resolve host",
                        error ? error : WSAHOST_NOT_FOUND);
    std::unique_ptr<addrinfo, AddrInfoFree> list(found);

    // Holds the error of the last address tried, thrown if none connects.
    int lastError = WSAECONNREFUSED;
    for (addrinfo* a = found; a; a = a->ai_next) {
        SOCKET s = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (s == INVALID_SOCKET) {
            lastError = WSAGetLastError();
            continue;
        }
        try {
            SetBlocking(s, false);
            int result = 0;
            if (connect(s, a->ai_addr, static_cast<int>(a->ai_addrlen)) == SOCKET_ERROR) {
                result = WSAGetLastError();
                // A non-blocking connect normally ends here with WSAEWOULDBLOCK and finishes in
                // AwaitConnect.
                if (result == WSAEWOULDBLOCK || result == WSAEINPROGRESS)
                    result = AwaitConnect(s, onWait);
            }
            if (result == 0) {
                SetBlocking(s, true);
                m_socket = s;
                return;
            }
            lastError = result;
        } catch (...) {
            closesocket(s);
            throw;
        }
        closesocket(s);
    }
    throw Exception(Exception::ERROR_CONNECT, "Socket: cannot connect", lastError);
}

Socket::~Socket()
{
    if (m_socket != INVALID_SOCKET)
        closesocket(m_socket);
}

void Socket::send(const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // ::send takes an int length, so large buffers go in pieces of at most INT_MAX; a partial
        // write continues from where it stopped.
        int chunk = size > INT_MAX ? INT_MAX : static_cast<int>(size);
        int sent = ::send(m_socket, p, chunk, 0);
        if (sent == SOCKET_ERROR)
            throw Exception(Exception::ERROR_SEND, "Error sending data", WSAGetLastError());
        p += sent;
        size -= static_cast<size_t>(sent);
    }
}

size_t Socket::nextReadSize() const
{
    u_long waiting = 0;
    if (ioctlsocket(m_socket, FIONREAD, &waiting) == SOCKET_ERROR)
        throw Exception(Exception::ERROR_IOCTL, "Socket::nextReadSize: error ioctl",
                        WSAGetLastError());
    return waiting;
}

size_t Socket::read(void* buffer, size_t size)
{
    // One recv call, capped at INT_MAX bytes; it can return fewer than asked.
    int chunk = size > INT_MAX ? INT_MAX : static_cast<int>(size);
    int got = recv(m_socket, static_cast<char*>(buffer), chunk, 0);
    if (got == SOCKET_ERROR)
        throw Exception(Exception::ERROR_READ, "Error reading data", WSAGetLastError());
    return static_cast<size_t>(got);
}

} // namespace NL
