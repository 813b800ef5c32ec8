#include "SocketHelper.h"

#include <ctime>
#include <exception>
#include <vector>

#include <boost/chrono.hpp>
#include <boost/thread/locks.hpp>

#include "NLSocket.h"
#include "NetLog.h"

namespace {

const char* const kClass = "SocketHelper";

void SleepMs(int ms)
{
    boost::this_thread::sleep_for(boost::chrono::milliseconds(ms));
}

// One overlapped read at a time into the receive thread's buffer: the socket stays in blocking
// mode for the send thread, and the receive thread waits on the read's event and on the stop
// event together. A read still pending when the thread leaves is cancelled and waited for,
// since it writes into the thread's buffer.
class OverlappedRead {
public:
    OverlappedRead(char* buffer, int size) : m_event(WSACreateEvent())
    {
        m_buffer.buf = buffer;
        m_buffer.len = static_cast<ULONG>(size);
        if (m_event == WSA_INVALID_EVENT)
            throw NL::Exception(NL::Exception::ERROR_READ, "Error reading data", WSAGetLastError());
    }
    ~OverlappedRead()
    {
        if (m_socket) {
            CancelIo(reinterpret_cast<HANDLE>(m_socket->handle()));
            DWORD got = 0, flags = 0;
            WSAGetOverlappedResult(m_socket->handle(), &m_overlapped, &got, TRUE, &flags);
        }
        WSACloseEvent(m_event);
    }
    OverlappedRead(const OverlappedRead&) = delete;
    OverlappedRead& operator=(const OverlappedRead&) = delete;

    HANDLE event() const { return m_event; }
    bool pending() const { return m_socket != nullptr; }
    // Starts a read. Bytes already waiting finish it at once: their count is returned (0 when
    // the peer closed its side) and nothing needs a wait; -1 while it is pending.
    int start(const boost::shared_ptr<NL::Socket>& socket)
    {
        m_overlapped = WSAOVERLAPPED();
        m_overlapped.hEvent = m_event;
        DWORD got = 0, flags = 0;
        if (WSARecv(socket->handle(), &m_buffer, 1, &got, &flags, &m_overlapped, nullptr) == 0)
            return static_cast<int>(got);
        if (WSAGetLastError() != WSA_IO_PENDING)
            throw NL::Exception(NL::Exception::ERROR_READ, "Error reading data", WSAGetLastError());
        m_socket = socket;
        return -1;
    }
    // The bytes of the pending read once its event is set (0 when the peer closed its side);
    // -1 when the event was left over from a read that had finished at once.
    int finish()
    {
        for (int asked = 0;; ++asked) {
            DWORD got = 0, flags = 0;
            if (WSAGetOverlappedResult(m_socket->handle(), &m_overlapped, &got, FALSE, &flags)) {
                m_socket.reset();
                return static_cast<int>(got);
            }
            int error = WSAGetLastError();
            if (error != WSA_IO_INCOMPLETE) {
                m_socket.reset();
                throw NL::Exception(NL::Exception::ERROR_READ, "Error reading data", error);
            }
            if (asked > 0)
                return -1;
            // Asked again after the reset: a read that finished in between set the event
            // before the reset cleared it.
            WSAResetEvent(m_event);
        }
    }

private:
    WSAEVENT m_event;
    WSABUF m_buffer;
    WSAOVERLAPPED m_overlapped = WSAOVERLAPPED();
    boost::shared_ptr<NL::Socket> m_socket; // while a read is pending
};

} // namespace

SocketHelper::SocketHelper(const std::string& host, int port, INetCallback* callback, int mode)
    : m_host(host), m_port(port), m_callback(callback), m_mode(mode), m_sendQueue(new MyBuffer()),
      m_stopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_connectReported(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    NET_LOG(kClass, "SocketHelper::SocketHelper()");
    boost::lock_guard<boost::mutex> lock(m_stateLock);
    m_connectThread = startThread(&SocketHelper::threadConnectServer);
    m_connectId = m_connectThread->get_id();
}

SocketHelper::~SocketHelper()
{
    // An owner that forgot ReleaseResouce must not leave threads running on a freed object.
    bool running;
    {
        boost::lock_guard<boost::mutex> lock(m_stateLock);
        running = m_connectThread || m_recvThread || m_sendThread;
    }
    if (running)
        ReleaseResouce();
    if (m_stopEvent)
        CloseHandle(m_stopEvent);
    if (m_connectReported)
        CloseHandle(m_connectReported);
    NET_LOG(kClass, "SocketHelper::~SocketHelper() end");
}

boost::shared_ptr<boost::thread> SocketHelper::startThread(void (SocketHelper::*body)())
{
    return boost::shared_ptr<boost::thread>(new boost::thread([this, body] { runThread(body); }));
}

void SocketHelper::runThread(void (SocketHelper::*body)())
{
    boost::shared_ptr<SocketHelper> keepAlive;
    (this->*body)();
    boost::lock_guard<boost::mutex> lock(m_stateLock);
    if (m_selfRef && m_selfThread == boost::this_thread::get_id())
        keepAlive.swap(m_selfRef);
    // The lock is released before keepAlive, which may free this object.
}

boost::shared_ptr<NL::Socket> SocketHelper::currentSocket()
{
    boost::lock_guard<boost::mutex> lock(m_stateLock);
    return m_socket;
}

INetCallback* SocketHelper::currentCallback()
{
    boost::lock_guard<boost::mutex> lock(m_stateLock);
    return m_callback;
}

bool SocketHelper::waitConnectReported()
{
    {
        boost::lock_guard<boost::mutex> lock(m_stateLock);
        if (m_connectId == boost::this_thread::get_id())
            return true;
    }
    // The stop event comes first: a connection being released reports nothing more.
    HANDLE events[2] = {m_stopEvent, m_connectReported};
    return WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0 + 1;
}

void SocketHelper::reportError(int code)
{
    if (m_errorReported.exchange(true))
        return;
    // A failure right after the connect (the first write or read) is told after onConnect has
    // returned, so the owner has taken the connection in and counts this as its loss.
    if (!waitConnectReported())
        return;
    if (INetCallback* callback = currentCallback())
        callback->onSocketError(code);
}

void SocketHelper::threadConnectServer()
{
    bool connected = false;
    try {
        for (int attempt = 0; attempt < CONNECT_TRIES && !connected; ++attempt) {
            NET_LOG(kClass, "threadConnectServer threadConnectServer threadConnectServer try [%d]",
                    attempt);
            boost::shared_ptr<NL::Socket> socket(
                new NL::Socket(m_host, static_cast<unsigned short>(m_port),
                               [] { boost::this_thread::interruption_point(); }));
            {
                boost::lock_guard<boost::mutex> lock(m_stateLock);
                m_socket = socket;
            }
            int size = RCVBUF_SIZE;
            SOCKET handle = socket->handle();
            if (handle != INVALID_SOCKET && handle > 0 &&
                setsockopt(handle, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size),
                           sizeof size) == 0) {
                connected = true;
                break;
            }
            SleepMs(1000);
        }
    } catch (const NL::Exception& e) {
        NET_LOG(kClass, "SocketHelper::threadConnectServer() %s [%d]", e.what(),
                e.nativeErrorCode());
    } catch (const boost::thread_interrupted&) {
    } catch (const std::exception& e) {
        NET_LOG(kClass, "SocketHelper::threadConnectServer() %s", e.what());
    }

    if (connected) {
        try {
            boost::lock_guard<boost::mutex> lock(m_stateLock);
            bool pic = m_mode != MODE_MAIN;
            m_sendThread =
                startThread(pic ? &SocketHelper::threadSendPicData : &SocketHelper::threadSendData);
            m_recvThread = startThread(pic ? &SocketHelper::threadRecvPicData
                                           : &SocketHelper::threadWaitingForData);
        } catch (const std::exception& e) {
            NET_LOG(kClass, "SocketHelper::threadConnectServer() %s", e.what());
            connected = false;
        }
    }
    if (!connected) {
        // A connection without its threads is no connection.
        boost::lock_guard<boost::mutex> lock(m_stateLock);
        if (!m_sendThread && !m_recvThread)
            m_socket.reset();
    }
    if (INetCallback* callback = currentCallback())
        callback->onConnect(connected ? 0 : 1);
    SetEvent(m_connectReported);
    NET_LOG(kClass, "threadConnectServer threadConnectServer --- end ---");
}

void SocketHelper::guarded(const char* method, void (SocketHelper::*body)())
{
    try {
        (this->*body)();
    } catch (const NL::Exception& e) {
        NET_LOG(kClass, "SocketHelper::%s() %s [%d]", method, e.what(), e.nativeErrorCode());
        reportError(e.nativeErrorCode());
    } catch (const boost::thread_interrupted&) {
    } catch (const std::exception& e) {
        // A failing owner's handler ends this thread, never the process.
        NET_LOG(kClass, "SocketHelper thread %s", e.what());
    }
}

void SocketHelper::recvLoop(bool picture)
{
    // One read takes all that waits, up to READ_AREA bytes; the owner is handed it in pieces of
    // at most READ_CHUNK bytes, each followed by a zero byte. Fewer, larger reads keep up with
    // a fast sender.
    std::vector<char> area(READ_AREA + 1);
    OverlappedRead read(area.data(), READ_AREA);
    time_t lastArrival = time(nullptr);
    // The owner hears of bytes only once it has heard of the connection.
    if (!waitConnectReported())
        return;
    for (;;) {
        // The release sets m_released and the stop event before it interrupts this thread, so
        // neither the check nor the wait below needs an interruption point.
        boost::shared_ptr<NL::Socket> socket = currentSocket();
        if (!socket || m_released)
            return;
        int got = !read.pending() ? read.start(socket) : -1;
        if (got < 0) {
            HANDLE events[2] = {m_stopEvent, read.event()};
            DWORD woke =
                WaitForMultipleObjects(2, events, FALSE, picture ? PIC_CHECK_MS : INFINITE);
            if (woke == WAIT_OBJECT_0 || woke == WAIT_FAILED)
                return;
            if (woke == WAIT_OBJECT_0 + 1)
                got = read.finish();
        }
        // The peer closed its side: nothing more can arrive, and an owner still waiting for
        // bytes would wait for ever. The connection is lost as if it had been reset, with the
        // error the next write would have met; a read cannot always tell the two apart anyway
        // (some socket layers end a reset connection's reads as a close).
        if (got == 0)
            throw NL::Exception(NL::Exception::ERROR_READ, "Connection closed by the peer",
                                WSAECONNRESET);
        if (got > 0) {
            lastArrival = time(nullptr);
            for (int at = 0; at < got && currentSocket() == socket && !m_released;
                 at += READ_CHUNK) {
                int count = got - at < READ_CHUNK ? got - at : READ_CHUNK;
                char* piece = area.data() + at;
                char next = piece[count];
                piece[count] = 0;
                if (INetCallback* callback = currentCallback())
                    callback->onRecv(piece, count);
                piece[count] = next;
            }
        }
        if (picture) {
            if (time(nullptr) - lastArrival >= PIC_IDLE_SECONDS) {
                m_picIdle = true;
                return;
            }
            if (ownerFinished())
                return;
        }
    }
}

bool SocketHelper::sendPass(int waitMs)
{
    boost::unique_lock<boost::mutex> lock(m_sendLock);
    auto ready = [this] { return m_sendQueue->length() > 0 || m_stopping || m_sendFailure; };
    {
        // While this thread waits, send writes on the caller's thread (see send).
        struct IdleMark {
            explicit IdleMark(bool& idle) : m_idle(idle) { m_idle = true; }
            ~IdleMark() { m_idle = false; }
            bool& m_idle;
        } mark(m_senderIdle);
        if (waitMs < 0)
            m_sendReady.wait(lock, ready);
        else
            m_sendReady.wait_for(lock, boost::chrono::milliseconds(waitMs), ready);
    }
    if (m_sendFailure) {
        // A caller's write failed: this thread reports it as its own and ends.
        std::exception_ptr failure;
        failure.swap(m_sendFailure);
        std::rethrow_exception(failure);
    }
    if (m_stopping)
        return false;
    boost::shared_ptr<NL::Socket> socket = currentSocket();
    if (!socket)
        return false;
    if (m_sendQueue->length() > 0)
        writeQueue(*socket);
    return true;
}

void SocketHelper::writeQueue(NL::Socket& socket)
{
    socket.send(m_sendQueue->data(), static_cast<size_t>(m_sendQueue->length()));
    m_sendQueue->clear();
}

bool SocketHelper::ownerFinished()
{
    INetCallback* callback = currentCallback();
    return callback && callback->isFinished();
}

void SocketHelper::threadWaitingForData()
{
    guarded("threadWaitingForData", &SocketHelper::recvMain);
    NET_LOG(kClass, "threadWaitingForData threadWaitingForData end");
}

void SocketHelper::recvMain()
{
    recvLoop(false);
}

void SocketHelper::threadSendData()
{
    guarded("threadSendData", &SocketHelper::sendMain);
    NET_LOG(kClass, "threadSendData threadSendData end");
}

void SocketHelper::sendMain()
{
    while (sendPass(-1)) {
    }
}

void SocketHelper::threadRecvPicData()
{
    m_picIdle = false;
    guarded("threadRecvPicData", &SocketHelper::recvPicture);
    if (m_picIdle)
        reportError(0);
}

void SocketHelper::recvPicture()
{
    recvLoop(true);
}

void SocketHelper::threadSendPicData()
{
    guarded("threadSendPicData", &SocketHelper::sendPicture);
}

void SocketHelper::sendPicture()
{
    while (sendPass(PIC_CHECK_MS) && !ownerFinished()) {
    }
}

void SocketHelper::send(const char* data, int length)
{
    {
        boost::lock_guard<boost::mutex> lock(m_sendLock);
        if (m_sendQueue->append(data, length) <= 0)
            return;
        // The send thread is waiting with nothing queued before these bytes: they are written
        // here and now, under the send lock as that thread would write them, which spares the
        // two thread switches of waking it. A failed write is handed to that thread, which
        // reports it and ends as after a failure of its own.
        boost::shared_ptr<NL::Socket> socket;
        if (m_senderIdle && !m_stopping && !m_sendFailure && (socket = currentSocket())) {
            try {
                writeQueue(*socket);
                return;
            } catch (const NL::Exception&) {
                m_sendFailure = std::current_exception();
            }
        }
    }
    m_sendReady.notify_one();
}

bool SocketHelper::sendDirect(const char* data, int length)
{
    if (!data || length <= 0)
        return false;
    boost::shared_ptr<NL::Socket> socket = currentSocket();
    if (!socket)
        return false;
    try {
        socket->send(data, static_cast<size_t>(length));
        return true;
    } catch (const NL::Exception& e) {
        NET_LOG(kClass, "SocketHelper::sendDirect() %s [%d]", e.what(), e.nativeErrorCode());
        reportError(e.nativeErrorCode());
        return false;
    }
}

void SocketHelper::stopThread(boost::shared_ptr<boost::thread>& slot, int logFound, int logMissing)
{
    boost::shared_ptr<boost::thread> thread;
    {
        boost::lock_guard<boost::mutex> lock(m_stateLock);
        thread.swap(slot);
    }
    if (!thread) {
        NET_LOG(kClass, "InterruptThread InterruptThread InterruptThread %d", logMissing);
        return;
    }
    if (thread->get_id() == boost::this_thread::get_id()) {
        // Released from inside one of its own callbacks: this thread finds no socket on its
        // next pass and ends; the object stays alive until then.
        boost::lock_guard<boost::mutex> lock(m_stateLock);
        m_selfRef = weak_from_this().lock();
        m_selfThread = thread->get_id();
        thread->detach();
    } else {
        thread->interrupt();
        thread->join();
    }
    NET_LOG(kClass, "InterruptThread InterruptThread InterruptThread %d", logFound);
}

void SocketHelper::ReleaseResouce()
{
    // Wakes the waiting threads; each then ends at once.
    m_released = true;
    if (m_stopEvent)
        SetEvent(m_stopEvent);
    {
        boost::lock_guard<boost::mutex> lock(m_sendLock);
        m_stopping = true;
    }
    m_sendReady.notify_all();
    stopThread(m_connectThread, 1, 2);
    stopThread(m_recvThread, 3, 4);
    stopThread(m_sendThread, 5, 6);
    boost::shared_ptr<NL::Socket> socket;
    {
        boost::lock_guard<boost::mutex> lock(m_stateLock);
        socket.swap(m_socket);
        m_callback = nullptr;
    }
}
