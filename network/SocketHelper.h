#pragma once

#include <atomic>
#include <exception>
#include <string>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include "INetCallback.h"
#include "MyBuffer.h"

namespace NL {
class Socket;
}

// One TCP connection to one server with the threads that connect it, write its send queue and
// read what arrives; raw bytes and events go to the owner's INetCallback. Owners hold it through
// a shared pointer and call ReleaseResouce before they drop it.
//
// The threads sleep until there is work: the send thread until send queues bytes, the receive
// thread until bytes arrive, and both until the connection is released. An idle connection
// costs no processor time, and a request or a reply is handled the moment it is there; a send
// made while the send thread waits is written at once by the caller.
//
// The owner hears of the connection before anything else of it: bytes and failures that come
// while onConnect(0) runs wait until it has returned. A peer that closes its side ends the
// connection like a reset, reported as WSAECONNRESET.
class SocketHelper : public boost::enable_shared_from_this<SocketHelper> {
public:
    static constexpr int MODE_MAIN = 0; // main or file server
    static constexpr int MODE_PIC = 1;  // picture server: idle limit, isFinished
    static constexpr int READ_BUFFER = 16384;
    static constexpr int READ_CHUNK = READ_BUFFER - 2; // a zero byte stays after the data
    static constexpr int READ_AREA = 4 * READ_CHUNK;   // what one read of the socket may take
    // The socket's receive buffer. The 8192 bytes first chosen let a sender fill the window
    // faster than the small buffer reopens it: a large message then crawled in at about 75 KB/s.
    static constexpr int RCVBUF_SIZE = 262144;
    static constexpr int CONNECT_TRIES = 5;
    static constexpr int PIC_IDLE_SECONDS = 20;
    // The picture threads also wake this often to ask isFinished and to watch the idle limit.
    static constexpr int PIC_CHECK_MS = 20;

    // Starts the connect thread at once.
    SocketHelper(const std::string& host, int port, INetCallback* callback, int mode);
    ~SocketHelper();
    SocketHelper(const SocketHelper&) = delete;
    SocketHelper& operator=(const SocketHelper&) = delete;

    // Queues the bytes for the send thread; dropped when the queue cannot take them.
    void send(const char* data, int length);
    // Writes at once on the calling thread, bypassing the queue.
    bool sendDirect(const char* data, int length);
    // Stops and joins the threads (never the calling one), drops the socket and the callback.
    void ReleaseResouce();

private:
    void threadConnectServer();
    void threadWaitingForData();
    void threadSendData();
    void threadRecvPicData();
    void threadSendPicData();
    // The loops of those threads, run by guarded, which turns a socket failure into one error
    // report and keeps any other exception inside the thread.
    void guarded(const char* method, void (SocketHelper::*body)());
    void recvMain();
    void sendMain();
    void recvPicture();
    void sendPicture();
    // Hands what arrives to the owner until the connection is released or the socket is gone;
    // a picture connection also ends when its owner is finished or after the idle limit.
    void recvLoop(bool picture);
    // Waits until the queue holds bytes (at most waitMs when not negative), then writes it
    // whole: false when the connection is released or the socket is gone.
    bool sendPass(int waitMs);
    // Writes the whole send queue and empties it (send lock held).
    void writeQueue(NL::Socket& socket);
    bool ownerFinished();
    // Waits until onConnect has returned (at once on the connect thread itself): false when the
    // connection is released first.
    bool waitConnectReported();

    // Runs a thread body; a thread that released its own connection keeps the object alive
    // until the body has returned.
    void runThread(void (SocketHelper::*body)());
    boost::shared_ptr<boost::thread> startThread(void (SocketHelper::*body)());
    boost::shared_ptr<NL::Socket> currentSocket();
    INetCallback* currentCallback();
    // Reports a failure to the owner, once per connection.
    void reportError(int code);
    // Stops one thread: interrupt and join, or only let go when it is the calling thread.
    void stopThread(boost::shared_ptr<boost::thread>& slot, int logFound, int logMissing);

    boost::shared_ptr<NL::Socket> m_socket;
    std::string m_host;
    int m_port;
    INetCallback* m_callback;
    int m_mode;
    boost::shared_ptr<MyBuffer> m_sendQueue;
    boost::mutex m_sendLock;
    boost::condition_variable m_sendReady; // signalled with m_sendLock: bytes queued, or released
    bool m_stopping = false;               // under m_sendLock: ReleaseResouce has begun
    bool m_senderIdle = false;             // under m_sendLock: the send thread waits for bytes
    std::exception_ptr m_sendFailure;      // under m_sendLock: a caller's failed write
    void* m_stopEvent;                     // manual-reset event, set by ReleaseResouce
    void* m_connectReported;               // manual-reset event, set once onConnect returned
    boost::thread::id m_connectId;         // under m_stateLock
    std::atomic<bool> m_released{false};   // set with m_stopEvent, cheaper to ask
    boost::shared_ptr<boost::thread> m_connectThread;
    boost::shared_ptr<boost::thread> m_recvThread;
    boost::shared_ptr<boost::thread> m_sendThread;

    // Guards the socket, callback and thread pointers shared by the connection's threads.
    boost::mutex m_stateLock;
    std::atomic<bool> m_errorReported{false};
    boost::shared_ptr<SocketHelper> m_selfRef;
    boost::thread::id m_selfThread;
    // Set by the picture receive loop when the server went quiet too long.
    bool m_picIdle = false;
};
