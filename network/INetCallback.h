#pragma once

// What a connection (SocketHelper) reports to its owner.
class INetCallback {
public:
    virtual ~INetCallback() {}
    // 0: connected, the send and receive threads run; 1: no connection could be made.
    virtual void onConnect(int failed) = 0;
    // Bytes read from the socket, valid only during the call.
    virtual void onRecv(const char* data, int length) = 0;
    virtual void onClose() = 0;
    // A socket operation failed (the Windows Sockets error; WSAECONNRESET also when the peer
    // closed its side), or a picture connection stayed idle too long (0). Never before onConnect(0)
    // has returned.
    virtual void onSocketError(int code) = 0;
    // Asked by the picture-server threads after every pass; true ends them.
    virtual bool isFinished() = 0;
};
