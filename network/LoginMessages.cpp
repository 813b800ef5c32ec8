/*
 * Packs the login and ping requests and decodes the login reply field by field; the ping reply
 * goes through a field table. Each pack opens the body with beginPack, appends typed items until
 * bodyLimit and closes with endPack under the command number, or reports failure through failPack.
 */
#include "LoginMessages.h"

#include <winsock2.h>
#include <windows.h>

#include <cstring>

// Wipes the packet's last contents, which can hold the password, before the object goes away.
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
    // Each copy is one byte longer than its field, and the zero initialiser keeps that byte a NUL
    // even when the field fills its whole array.
    char password[sizeof r->szPassword + 1] = {};
    char version[sizeof r->szVersion + 1] = {};
    memcpy(user, r->szUserName, sizeof r->szUserName);
    memcpy(password, r->szPassword, sizeof r->szPassword);
    memcpy(version, r->szVersion, sizeof r->szVersion);
    // Clears the earlier contents, which may hold an earlier password, before this pack writes
    // into the packet.
    if (packet)
        SecureZeroMemory(packet, PACKET_SIZE);
    char* p = beginPack();
    const char* end = bodyLimit();
    bool ok = p && BodyItems::putUTF8Str(&p, user, end) && BodyItems::putStr(&p, password, end) &&
              BodyItems::putInt(&p, r->nClientType, end) && BodyItems::putStr(&p, version, end) &&
              BodyItems::putShort(&p, r->nLoginState, end) &&
              BodyItems::putStr(&p, r->szExtra, end) && BodyItems::putEnd(&p, end);
    // The stack copy of the password is wiped on both outcomes, before the result is checked.
    SecureZeroMemory(password, sizeof password);
    if (!ok) {
        // A partly written body may already hold the password, so it is wiped before failPack.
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
    if (!p || !BodyItems::putInt(&p, userId, end) || !BodyItems::putEnd(&p, end))
        return failPack();
    return endPack(CMD_PING, p);
}

bool SCLoginResp::unpack(const char* packet, int length)
{
    const char* p;
    const char* end;
    __tagLoginResp& r = m_resp;
    return body(packet, length, &p, &end) && BodyItems::getInt(&r.nUserId, &p, end) &&
           BodyItems::getUTF8Str(r.szNickName, &p, sizeof r.szNickName, end) &&
           BodyItems::getUTF8Str(r.szSign, &p, sizeof r.szSign, end) &&
           BodyItems::getInt(&r.nState, &p, end) &&
           BodyItems::getUTF8Str(r.szLoginIp, &p, sizeof r.szLoginIp, end) &&
           BodyItems::getInt(&r.nLastLoginTime, &p, end) && BodyItems::skipToEnd(&p, end);
}

const MsgField kPingResp[] = {MSG_INT(__tagPingResp, nResult), MSG_END, MSG_DONE};
