#pragma once

#include "NotifyUiType.h"

// What the network library reports to the user interface. Reports arrive on the library's
// threads (the receive, connect, send and ping threads of the main connection and the transfer
// threads), and a refused request on the caller's own thread; records and info are valid only
// during the call. An implementation must not call NetHelper::logout or NetHelper::relogin
// from inside a report.
class IUiCallback {
public:
    // The destructor takes the first two slots; the library never calls it.
    virtual ~IUiCallback() {}
    // A decoded server message.
    virtual void onRecvData(int command, const void* record, int size) = 0;
    // 2: a friend-group, friend-list or customer-service-list reply was not decodable;
    // 3: command 1000 arrived.
    virtual void onNetEvent(int code) = 0;
    // (2, 2): not connected; (0, 0): the login reply was not decodable; otherwise the return
    // code and command of a message with a bad header.
    virtual void onNetError(int code, int command) = 0;
    virtual void onNotify(NOTIFY_UI_TYPE type, const void* info) = 0;
};
