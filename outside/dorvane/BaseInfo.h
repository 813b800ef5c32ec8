#pragma once

#include "CritSec.h"
#include "DorvaneApi.h"

// The signed-in user's basic state.
class DORVANE_API BaseInfo {
public:
    enum { PATH_SIZE = 260 };

    static BaseInfo& Instance();

    // Set while the client reconnects after losing its main connection.
    bool IsRelogining();
    void SetRelogining(bool relogining);

    // The folder for received pictures, with a trailing backslash, into a buffer of PATH_SIZE
    // characters. Unless a folder was set, "<program folder>\RecvFile\" (made when missing).
    void GetRecvFilePath(wchar_t* buffer);
    // NULL or an empty text goes back to the default folder; a folder that does not fit in
    // PATH_SIZE characters with its backslash is refused.
    bool SetRecvFilePath(const wchar_t* folder);

    void SetUserId(int userId);

    // The own user id, read directly by the network library.
    int m_nUserId;

private:
    BaseInfo();
    ~BaseInfo() = default;
    BaseInfo(const BaseInfo&) = delete;
    BaseInfo& operator=(const BaseInfo&) = delete;

    CCritSec m_lock;
    bool m_relogining;
    wchar_t m_recvPath[PATH_SIZE];
};
