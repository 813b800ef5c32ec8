#include "LoginMessages.h"

#include <winsock2.h>
#include <windows.h>

#include <cstring>

CSLoginReq::~CSLoginReq()
{
    if (packet)
        SecureZeroMemory(packet, PACKET_SIZE);
}

bool CSLoginReq::pack(const __tagLoginReq* r)
{
    if (!r)
        return false;
    // The record's texts are bounded copies, so a text without its NUL cannot run on.
    char user[sizeof r->szUserName + 1] = {};
    char password[sizeof r->szPassword + 1] = {};
    char version[sizeof r->szVersion + 1] = {};
    memcpy(user, r->szUserName, sizeof r->szUserName);
    memcpy(password, r->szPassword, sizeof r->szPassword);
    memcpy(version, r->szVersion, sizeof r->szVersion);
    if (packet)
        SecureZeroMemory(packet, PACKET_SIZE);
    char* p = beginPack();
    const char* end = bodyLimit();
    bool ok = p && Pack::putUTF8Str(&p, user, end) && Pack::putStr(&p, password, end) &&
              Pack::putInt(&p, r->nClientType, end) && Pack::putStr(&p, version, end) &&
              Pack::putShort(&p, r->nLoginState, end) && Pack::putStr(&p, r->szExtra, end) &&
              Pack::putEnd(&p, end);
    SecureZeroMemory(password, sizeof password);
    if (!ok) {
        if (packet)
            SecureZeroMemory(packet, PACKET_SIZE);
        return failPack();
    }
    return endPack(CMD_LOGIN_REQ, p);
}

bool CSPingReq::pack(int userId)
{
    char* p = beginPack();
    const char* end = bodyLimit();
    if (!p || !Pack::putInt(&p, userId, end) || !Pack::putEnd(&p, end))
        return failPack();
    return endPack(CMD_PING, p);
}

bool SCLoginResp::unpack(const char* packet, int length)
{
    const char* p;
    const char* end;
    __tagLoginResp& r = m_resp;
    return body(packet, length, &p, &end) && Pack::getInt(&r.nUserId, &p, end) &&
           Pack::getUTF8Str(r.szNickName, &p, sizeof r.szNickName, end) &&
           Pack::getUTF8Str(r.szSign, &p, sizeof r.szSign, end) &&
           Pack::getInt(&r.nState, &p, end) &&
           Pack::getUTF8Str(r.szLoginIp, &p, sizeof r.szLoginIp, end) &&
           Pack::getInt(&r.nLastLoginTime, &p, end) && Pack::skipToEnd(&p, end);
}

const MsgField kPingResp[] = {MSG_INT(__tagPingResp, nResult), MSG_END, MSG_DONE};
