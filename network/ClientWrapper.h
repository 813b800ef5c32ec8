#pragma once

#include <winsock2.h>
#include <windows.h>

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/recursive_mutex.hpp>
#include <boost/thread/thread.hpp>

#include "INetCallback.h"
#include "IUiCallback.h"
#include "LoginMessages.h"
#include "MyBuffer.h"

class SocketHelper;

// The connection to the main chat server: login, the connected flag that decides whether
// requests may be sent, keep-alive, loss reports and reconnects on request.
class ClientWrapper : public INetCallback {
public:
    static constexpr int PING_SECONDS = 10;
    // The receive buffer holds the largest message the framing accepts plus one read.
    static constexpr int RECV_BUFFER_LIMIT = PACKET_SIZE + 16382;

    ClientWrapper();
    ~ClientWrapper() override;
    ClientWrapper(const ClientWrapper&) = delete;
    ClientWrapper& operator=(const ClientWrapper&) = delete;

    void login(const char* host, unsigned short port, const __tagLoginReq* request);
    // host NULL: the host and port of the last login.
    void relogin(const char* host, int port);
    void logout();
    // The path of every request: false (and the refusal (2, 2) reported) when not connected.
    bool send(const char* data, int length);

    void onConnect(int failed) override;
    void onRecv(const char* data, int length) override;
    void onClose() override;
    void onSocketError(int code) override;
    bool isFinished() override { return true; }

    void setUiCallback(IUiCallback* callback) { m_uiCallback = callback; }
    // The keep-alive period, PING_SECONDS unless a test shortens it before the login reply.
    void setPingPeriod(int ms) { m_pingMs = ms; }
    // The own user id of the last first-time login, 0 before.
    int getUid();
    // Frames and dispatches everything complete in the receive buffer (receive lock held).
    void parseRecvData();

    // Reports to the user interface; skipped while no callback is registered.
    void reportRecvData(int command, const void* record, int size);
    void reportNetEvent(int code);
    void reportNetError(int code, int command);
    void reportNotify(NOTIFY_UI_TYPE type, const void* info);

    // The login reply handler, run by the dispatch table for the framed message in m_packet.
    void onLoginResp(int length);

private:
    void threadPing();
    // Runs the handler of one framed message in m_packet (length bytes).
    void dispatch(int command, int length);

    boost::shared_ptr<SocketHelper> connection();
    // Makes and stores a new connection before its connect thread can report.
    void startConnection(const std::string& host, int port);
    // Stops and drops the current connection, if any.
    void releaseConnection();
    void stopPing();
    // Stops the ping thread and the connection, and then any ping thread that a login reply
    // started meanwhile.
    void stopConnection();
    bool isConnected();

    std::string m_host;
    unsigned short m_port;
    boost::shared_ptr<SocketHelper> m_connection;
    boost::shared_ptr<MyBuffer> m_recvBuffer;
    boost::shared_ptr<CSLoginReq> m_loginReq;
    boost::shared_ptr<CSPingReq> m_pingReq;
    boost::shared_ptr<__tagLoginResp> m_loginResp;
    boost::shared_ptr<boost::thread> m_pingThread;
    char m_packet[PACKET_SIZE + 1];
    // Recursive: a report made under it may start a new connection, which empties the buffer.
    boost::recursive_mutex m_recvLock;
    IUiCallback* m_uiCallback;
    CRITICAL_SECTION m_flagLock;
    bool m_connected;
    int m_lastError;

    // Guards the connection, login request and ping thread pointers, which the user's, ping,
    // receive and transfer threads read while login, relogin or logout replace them, and the
    // stored login reply. Held only briefly, never while a report is made.
    boost::mutex m_connLock;
    // Orders a loss (flag cleared, reconnect flag set) against a login reply's look at both.
    boost::mutex m_lossLock;
    int m_pingMs = PING_SECONDS * 1000;

    // Where the receive thread decodes records: the largest is far beyond a thread's stack.
    std::vector<char> m_record;
};
