#pragma once

#include "MsgTable.h"

// The caller's login record: local texts, the user name travelling as UTF-8 and the rest as
// raw bytes. szExtra is NUL-terminated; its length is the caller's.
struct __tagLoginReq {
    char szUserName[32];
    char szPassword[512];
    int nClientType;
    char szVersion[16];
    short nLoginState;
    char szExtra[];
};
static_assert(offsetof(__tagLoginReq, nClientType) == 544 &&
                  offsetof(__tagLoginReq, szVersion) == 548 &&
                  offsetof(__tagLoginReq, nLoginState) == 564 &&
                  offsetof(__tagLoginReq, szExtra) == 566,
              "login request layout");

// The login reply; its first field is the own user id.
struct __tagLoginResp {
    int nUserId;
    char szNickName[32];
    char szSign[32];
    int nState;
    char szLoginIp[12];
    int nLastLoginTime;
};
static_assert(sizeof(__tagLoginResp) == 88 && offsetof(__tagLoginResp, nState) == 68 &&
                  offsetof(__tagLoginResp, szLoginIp) == 72 &&
                  offsetof(__tagLoginResp, nLastLoginTime) == 84,
              "login reply layout");

// Taken by the facade's login and never read.
struct __tagGetLoginAddrReq;

enum {
    CMD_LOGIN_REQ = 1011,
    CMD_LOGIN_RESP = 1012,
    CMD_PING = 1030,
};

// 1011: every field of the login record in order, then the end item.
class CSLoginReq : public CSBase {
public:
    // The packet holds the password: it is wiped before it is freed.
    ~CSLoginReq() override;
    bool pack(const __tagLoginReq* request);
};

// 1030: the own user id, then the end item.
class CSPingReq : public CSBase {
public:
    bool pack(int userId);
};

class SCLoginResp : public SCBase {
public:
    bool unpack(const char* packet, int length) override;
    __tagLoginResp m_resp;
};

// 1030 from the server.
struct __tagPingResp {
    int nResult;
};
extern const MsgField kPingResp[];
using SCPingResp = SCTableResp<__tagPingResp, kPingResp>;
