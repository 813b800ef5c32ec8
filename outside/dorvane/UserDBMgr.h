#pragma once

#include "ChatMsg.h"
#include "DorvaneApi.h"

// The user's local database; its chat part is ChatMsg.
class DORVANE_API UserDBMgr : public ChatMsg {
public:
    static UserDBMgr& Instance();

private:
    UserDBMgr() = default;
    ~UserDBMgr() = default;
};
