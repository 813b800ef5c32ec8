/*
 * Keeps one main-server connection at a time and turns its socket events into the connected flag,
 * the login exchange and reports to the user interface. login packs the request and starts a
 * connection; onConnect sends that packed login and sets the flag; the login reply, framed on the
 * receive thread, stores the reply and starts a ping thread that sends a keep-alive each period
 * while connected. onSocketError clears the flag once and sets the reconnect flag, so the next
 * login reply is reported as NOTIFY_RELOGIN_OK instead of a new login. m_connLock guards the
 * shared pointers, m_flagLock the flag, and m_lossLock pairs a loss with a reply's check of both.
 */
#include "ClientWrapper.h"

#include <cstdint>
#include <cstring>

#include <boost/chrono.hpp>
#include <boost/thread/locks.hpp>

#include "BaseInfo.h"
#include "Dispatch.h"
#include "NLSocket.h"
#include "NetLog.h"
#include "SocketHelper.h"

namespace {
const char* const kClass = "ClientWrapper";
}

ClientWrapper::ClientWrapper()
    : m_port(0), m_recvBuffer(new MyBuffer(RECV_BUFFER_LIMIT)), m_loginReq(new CSLoginReq()),
      m_loginResp(new __tagLoginResp()), m_uiCallback(nullptr), m_connected(false), m_lastError(0),
      m_record(LargestDispatchRecord())
{
    NL::init();
    memset(m_loginResp.get(), 0, sizeof(__tagLoginResp));
    memset(m_packet, 0, sizeof m_packet);
    InitializeCriticalSection(&m_flagLock);
}

ClientWrapper::~ClientWrapper()
{
    // The ping thread is stopped first because it takes m_flagLock in isConnected, so it must end
    // before that critical section is deleted.
    stopConnection();
    DeleteCriticalSection(&m_flagLock);
    NET_LOG(kClass, "ClientWrapper::~ClientWrapper()----end-------");
    NL::cleanup();
}

boost::shared_ptr<SocketHelper> ClientWrapper::connection()
{
    // A copy is returned so the caller keeps the socket alive even if login or logout drops it
    // meanwhile.
    boost::lock_guard<boost::mutex> lock(m_connLock);
    return m_connection;
}

bool ClientWrapper::isConnected()
{
    EnterCriticalSection(&m_flagLock);
    bool connected = m_connected;
    LeaveCriticalSection(&m_flagLock);
    return connected;
}

int ClientWrapper::getUid()
{
    boost::lock_guard<boost::mutex> lock(m_connLock);
    return m_loginResp->nUserId;
}

void ClientWrapper::startConnection(const std::string& host, int port)
{
    {
        // Bytes left from a lost connection must not run into the new one's.
        boost::lock_guard<boost::recursive_mutex> lock(m_recvLock);
        m_recvBuffer->clear();
    }
    boost::lock_guard<boost::mutex> lock(m_connLock);
    // Built while m_connLock is held, so onConnect, which takes the same lock to read
    // m_connection, cannot read the old or an empty pointer before this one is stored.
    m_connection.reset(new SocketHelper(host, port, this, SocketHelper::MODE_MAIN));
}

void ClientWrapper::releaseConnection()
{
    boost::shared_ptr<SocketHelper> old;
    {
        boost::lock_guard<boost::mutex> lock(m_connLock);
        // Taken out under the lock but released after it, so the lock is held only for the swap.
        old.swap(m_connection);
    }
    if (old)
        old->ReleaseResouce();
}

void ClientWrapper::stopPing()
{
    boost::shared_ptr<boost::thread> ping;
    {
        boost::lock_guard<boost::mutex> lock(m_connLock);
        ping.swap(m_pingThread);
    }
    if (!ping)
        return;
    ping->interrupt();
    // When the ping thread itself gets here, through a report it made, it cannot join itself and
    // is detached instead; the interrupt ends it at its next sleep.
    if (ping->get_id() == boost::this_thread::get_id())
        ping->detach();
    else
        ping->join();
}

void ClientWrapper::stopConnection()
{
    stopPing();
    releaseConnection();
    // A login reply handled while the connection was being released may have started a new
    // ping thread.
    stopPing();
}

void ClientWrapper::login(const char* host, unsigned short port, const __tagLoginReq* request)
{
    NET_LOG(kClass, "ClientWrapper::login()----start-------");
    // A null host is kept as an empty text.
    m_host = host ? host : "";
    m_port = port;
    EnterCriticalSection(&m_flagLock);
    m_connected = false;
    LeaveCriticalSection(&m_flagLock);

    // Packed into a new message so a connect thread still sending the old one is not disturbed.
    boost::shared_ptr<CSLoginReq> packed(new CSLoginReq());
    // On a packing failure the old connection and request stay; only the host, the port and the
    // cleared flag have changed.
    if (!packed->pack(request))
        return;
    releaseConnection();
    {
        boost::lock_guard<boost::mutex> lock(m_connLock);
        // relogin reuses this request, so every reconnect sends the last login again.
        m_loginReq = packed;
    }
    startConnection(m_host, m_port);
    NET_LOG(kClass, "ClientWrapper::login()----end-------");
}

void ClientWrapper::relogin(const char* host, int port)
{
    NET_LOG(kClass, "ClientWrapper::relogin()----start-------");
    stopConnection();
    // A given host is used for this connection only; m_host and m_port keep the last login's.
    if (host)
        startConnection(host, port);
    else
        startConnection(m_host, m_port);
    NET_LOG(kClass, "ClientWrapper::relogin()----end-------");
}

void ClientWrapper::logout()
{
    NET_LOG(kClass, "ClientWrapper::logout()----start-------");
    stopConnection();
    NET_LOG(kClass, "ClientWrapper::logout()----end-------");
}

bool ClientWrapper::send(const char* data, int length)
{
    if (!isConnected()) {
        reportNetError(2, 2);
        return false;
    }
    // true means only that the flag was set; with no connection the request is not sent.
    if (boost::shared_ptr<SocketHelper> conn = connection())
        conn->send(data, length);
    return true;
}

void ClientWrapper::onConnect(int failed)
{
    if (failed) {
        NET_LOG(kClass, "Connect failed!");
        EnterCriticalSection(&m_flagLock);
        int lastError = m_lastError;
        LeaveCriticalSection(&m_flagLock);
        // The error code travels in the pointer value itself, not behind it; m_lastError holds the
        // code of the last loss reported.
        reportNotify(NOTIFY_NET_DISCONNECTED, reinterpret_cast<const void*>(intptr_t(lastError)));
        return;
    }
    boost::shared_ptr<SocketHelper> conn;
    boost::shared_ptr<CSLoginReq> request;
    {
        boost::lock_guard<boost::mutex> lock(m_connLock);
        conn = m_connection;
        request = m_loginReq;
    }
    // The login packet goes out before the flag is set, so send refuses every other request until
    // it has gone.
    if (conn && request->packet)
        conn->send(request->packet, request->sendLength());
    else
        NET_LOG(kClass, "Connect success and send login package failed!");
    EnterCriticalSection(&m_flagLock);
    m_connected = true;
    LeaveCriticalSection(&m_flagLock);
    NET_LOG(kClass, "Connect Success Connect Success Connect Success ");
}

void ClientWrapper::onClose()
{
    // Clears the flag without a report; a loss is reported only through onSocketError.
    EnterCriticalSection(&m_flagLock);
    m_connected = false;
    LeaveCriticalSection(&m_flagLock);
}

void ClientWrapper::onSocketError(int code)
{
    {
        // A login reply handled meanwhile sees the connection either live or lost with the
        // reconnect flag set, never in between (onLoginResp).
        boost::lock_guard<boost::mutex> loss(m_lossLock);
        // Tested and cleared in one hold, so two failing threads report the loss once.
        EnterCriticalSection(&m_flagLock);
        bool wasConnected = m_connected;
        if (wasConnected) {
            m_connected = false;
            m_lastError = code;
        }
        LeaveCriticalSection(&m_flagLock);
        if (!wasConnected)
            return;
        BaseInfo::Instance().SetRelogining(true);
    }
    // Made outside m_lossLock, so the user interface may call back into this object.
    reportNotify(NOTIFY_NET_DISCONNECTED, reinterpret_cast<const void*>(intptr_t(code)));
}

void ClientWrapper::onLoginResp(int length)
{
    SCLoginResp reply;
    memset(&reply.m_resp, 0, sizeof reply.m_resp);
    // On a reply that cannot be unpacked, (0, 0) is reported and the flag, the ping thread and the
    // reconnect flag are left as they were.
    if (!reply.unpack(m_packet, length)) {
        reportNetError(0, 0);
        return;
    }
    bool relogin;
    {
        boost::lock_guard<boost::mutex> loss(m_lossLock);
        // The connection was lost, and the loss reported, while this reply was on its way: it
        // must neither take the reconnect flag that loss set nor start the keep-alive.
        if (!isConnected()) {
            NET_LOG(kClass, "ClientWrapper::onLoginResp() reply of a lost connection dropped");
            return;
        }
        BaseInfo& base = BaseInfo::Instance();
        relogin = base.IsRelogining();
        // Cleared here so only the first reply after a loss counts as a reconnect.
        if (relogin)
            base.SetRelogining(false);
    }
    // The old ping thread ends before its ping message is replaced.
    stopPing();
    // A reconnect keeps the stored login reply and ping message of the first login; only the user
    // interface is told.
    if (relogin) {
        reportNotify(NOTIFY_RELOGIN_OK, nullptr);
    } else {
        {
            boost::lock_guard<boost::mutex> lock(m_connLock);
            *m_loginResp = reply.m_resp;
        }
        boost::shared_ptr<CSPingReq> ping(new CSPingReq());
        // If packing fails, the previous ping message, if any, stays in use.
        if (ping->pack(reply.m_resp.nUserId))
            m_pingReq = ping;
        reportRecvData(CMD_LOGIN_RESP, &reply.m_resp, sizeof reply.m_resp);
    }
    boost::shared_ptr<boost::thread> thread;
    try {
        // If the thread cannot be started, the exception is logged and a null pointer is stored,
        // so no keep-alive runs until the next login reply.
        thread.reset(new boost::thread([this] { threadPing(); }));
    } catch (const std::exception& e) {
        NET_LOG(kClass, "ClientWrapper::onLoginResp() %s", e.what());
    }
    boost::shared_ptr<boost::thread> replaced;
    {
        boost::lock_guard<boost::mutex> lock(m_connLock);
        replaced.swap(m_pingThread);
        m_pingThread = thread;
    }
    // A thread stored by another caller since the stopPing above is stopped and waited for.
    if (replaced) {
        replaced->interrupt();
        replaced->join();
    }
}

void ClientWrapper::threadPing()
{
    try {
        for (;;) {
            // Sleeps first, so with the default 10 s the keep-alives go at 10, 20, 30 s after the
            // login reply; sleep_for is also where an interrupt ends the loop.
            boost::this_thread::sleep_for(boost::chrono::milliseconds(m_pingMs));
            // A local copy keeps the message alive for the whole send.
            boost::shared_ptr<CSPingReq> ping = m_pingReq;
            if (!ping || !ping->packet)
                continue;
            if (isConnected()) {
                if (boost::shared_ptr<SocketHelper> conn = connection())
                    conn->send(ping->packet, ping->sendLength());
            } else {
                // While the flag is clear, the refusal (2, 2) is reported every period until the
                // thread is stopped.
                reportNetError(2, 2);
            }
        }
    } catch (const boost::thread_interrupted&) {
        NET_LOG(kClass, "Ping Fails ");
    }
}

void ClientWrapper::reportRecvData(int command, const void* record, int size)
{
    // The callback is read once, so the test and the call use the same pointer.
    if (IUiCallback* callback = m_uiCallback)
        callback->onRecvData(command, record, size);
}

void ClientWrapper::reportNetEvent(int code)
{
    if (IUiCallback* callback = m_uiCallback)
        callback->onNetEvent(code);
}

void ClientWrapper::reportNetError(int code, int command)
{
    if (IUiCallback* callback = m_uiCallback)
        callback->onNetError(code, command);
}

void ClientWrapper::reportNotify(NOTIFY_UI_TYPE type, const void* info)
{
    if (IUiCallback* callback = m_uiCallback)
        callback->onNotify(type, info);
}
