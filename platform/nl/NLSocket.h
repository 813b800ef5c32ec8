#pragma once

#include <winsock2.h>
#include <windows.h>

#include <exception>
#include <functional>
#include <string>

// A small blocking TCP client over Windows Sockets. Every failure raises NL::Exception.
namespace NL {

class Exception : public std::exception {
public:
    // What failed; the native Windows Sockets error says why.
    enum Code {
        ERROR_INIT = 1,
        ERROR_RESOLVE,
        ERROR_CONNECT,
        ERROR_SEND,
        ERROR_READ,
        ERROR_IOCTL,
        ERROR_SOCKET,
    };

    Exception(int code, const std::string& message, int nativeError = 0);
    int code() const { return m_code; }
    const std::string& msg() const { return m_message; }
    int nativeErrorCode() const { return m_nativeError; }
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    int m_code;
    std::string m_message;
    int m_nativeError;
};

// Starts Windows Sockets 2.0 for the process (counted, like WSAStartup itself).
void init();
// Balances one init().
void cleanup();

class Socket {
public:
    // Called between the short steps of a connect that is still pending; it may throw to give
    // the connect up (the socket is closed and the exception passes through the constructor).
    using WaitHook = std::function<void()>;

    // Resolves host for any IP family and connects to the first address that accepts. The
    // socket is blocking once connected.
    Socket(const std::string& host, unsigned short port, const WaitHook& onWait = WaitHook());
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    SOCKET handle() const { return m_socket; }
    // Writes the whole buffer, repeating partial writes.
    void send(const void* data, size_t size);
    // Bytes that can be read without blocking.
    size_t nextReadSize() const;
    // Reads at most size bytes; 0 means the peer closed the connection.
    size_t read(void* buffer, size_t size);

private:
    SOCKET m_socket = INVALID_SOCKET;
};

} // namespace NL
