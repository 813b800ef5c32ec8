#pragma once

#include <cstddef>

// Records of the customer-service messages: a main account's sub-accounts, their chat records,
// the hand-over of customers between them, shunting, the web chat's settings and the service
// state. Plain fields with natural alignment; texts are NUL-terminated local text in fixed char
// arrays. A record that ends with an unsized text is allocated by the caller with room for it.

// ---- Requests --------------------------------------------------------------------------------

// 1401. The password travels as it is: the server expects the caller's bytes.
struct __tagCreateAccountReq {
    int nMainId;
    char szAccount[32];
    char szPassword[64];
    char szNickName[32];
    short nType;
    char szPhone[16];
    char szEmail[64];
    char szRemark[];
};
static_assert(offsetof(__tagCreateAccountReq, szPassword) == 36 &&
                  offsetof(__tagCreateAccountReq, nType) == 132 &&
                  offsetof(__tagCreateAccountReq, szPhone) == 134 &&
                  offsetof(__tagCreateAccountReq, szRemark) == 214,
              "create account layout");

// 1403.
struct __tagStopCustomerReq {
    int nUserId;
    short nStop;
};
static_assert(sizeof(__tagStopCustomerReq) == 8, "sub-account, stop");

// 1405.
struct __tagEditAccountInfoReq {
    int nUserId;
    char szNickName[32];
    short nType;
    char szPhone[16];
    char szEmail[64];
    char szRemark[];
};
static_assert(offsetof(__tagEditAccountInfoReq, nType) == 36 &&
                  offsetof(__tagEditAccountInfoReq, szRemark) == 118,
              "edit account layout");

// 1407. The new password travels as it is.
struct __tagModifyAccountPasswordReq {
    int nUserId;
    char szPassword[];
};
static_assert(offsetof(__tagModifyAccountPasswordReq, szPassword) == 4, "password follows the id");

// 1409.
struct __tagGetCustomerListReq {
    int nMainId;
    short nPage;
};
static_assert(sizeof(__tagGetCustomerListReq) == 8, "main account, page");

// 1411.
struct __tagLookCustomerInfoReq {
    int nUserId;
};
static_assert(sizeof(__tagLookCustomerInfoReq) == 4, "sub-account");

// 1423.
struct __tagGetCustomerChatRecordReq {
    short nPage;
    int nUserId;
    short nPageSize;
};
static_assert(sizeof(__tagGetCustomerChatRecordReq) == 12 &&
                  offsetof(__tagGetCustomerChatRecordReq, nPageSize) == 8,
              "chat record page layout");

// 1424.
struct __tagSearchCustomerChatRecordReq {
    short nPage;
    int nUserId;
    int nBeginTime;
    int nEndTime;
    short nPageSize;
};
static_assert(sizeof(__tagSearchCustomerChatRecordReq) == 20 &&
                  offsetof(__tagSearchCustomerChatRecordReq, nPageSize) == 16,
              "chat record search layout");

// 1426.
struct __tagLookCustomerChatRecordReq {
    int nUserId;
    int nCustomerId;
    short nPage;
};
static_assert(sizeof(__tagLookCustomerChatRecordReq) == 12, "sub-account, customer, page");

// 1428: a customer handed from one sub-account to another.
struct __tagCustomerSwitchReq {
    short nType;
    int nFromId;
    char szFromName[32];
    int nToId;
    char szToName[32];
    int nCustomerId;
    char szCustomerName[32];
    char szReason[64];
    short nResult;
};
static_assert(sizeof(__tagCustomerSwitchReq) == 180 &&
                  offsetof(__tagCustomerSwitchReq, nToId) == 40 &&
                  offsetof(__tagCustomerSwitchReq, nCustomerId) == 76 &&
                  offsetof(__tagCustomerSwitchReq, szReason) == 112 &&
                  offsetof(__tagCustomerSwitchReq, nResult) == 176,
              "switch layout");

// 1429: a sub-account takes a customer.
struct __tagCustomerServiceHandleReq {
    short nType;
    int nServiceId;
    char szServiceName[32];
    int nCustomerId;
    char szCustomerName[32];
    int nMainId;
    char szMsg[];
};
static_assert(offsetof(__tagCustomerServiceHandleReq, nCustomerId) == 40 &&
                  offsetof(__tagCustomerServiceHandleReq, nMainId) == 76 &&
                  offsetof(__tagCustomerServiceHandleReq, szMsg) == 80,
              "handle layout");

// 1432.
struct __tagCustomerShuntSettingReq {
    int nMainId;
    int nMode;
};
static_assert(sizeof(__tagCustomerShuntSettingReq) == 8, "main account, mode");

// 1434.
struct __tagCustomerWebImSettingReq {
    int nMainId;
    short nAutoReply;
    short nOpen;
    short nStyle;
    short nPosition;
    char szWelcome[];
};
static_assert(offsetof(__tagCustomerWebImSettingReq, szWelcome) == 12, "web chat settings layout");

// 1440: the ids whose service state is asked; at most 10 travel whatever nCount says.
struct __tagGetCustomerServiceStateReq {
    short nCount;
    int nUserId[10];
};
static_assert(sizeof(__tagGetCustomerServiceStateReq) == 44, "count, 10 ids");

// 1442.
struct __tagSetCustomerServiceStateReq {
    int nMainId;
    int nUserId;
    short nState;
};
static_assert(sizeof(__tagSetCustomerServiceStateReq) == 12, "main account, sub-account, state");

// A customer-service chat message. The client sends none and reads none: the record is opaque,
// delivered zero-filled for 1430.
struct __tagCustomerServiceChatMsg {
    char bytes[41040];
};

// ---- Replies and notices ---------------------------------------------------------------------

// 1402 and 1412. reserved is never filled.
struct __tagCreateAccountResp {
    int nUserId;
    char szAccount[32];
    char szNickName[32];
    short nType;
    char szPhone[16];
    char szEmail[64];
    char szRemark[128];
    char reserved[32];
};
static_assert(sizeof(__tagCreateAccountResp) == 312 &&
                  offsetof(__tagCreateAccountResp, nType) == 68 &&
                  offsetof(__tagCreateAccountResp, szPhone) == 70 &&
                  offsetof(__tagCreateAccountResp, szRemark) == 150,
              "account layout");

// 1406. The phone and mail arrive raw although 1405 sends them as UTF-8.
struct __tagEditAccountInfoResp {
    int nUserId;
    char szNickName[32];
    short nType;
    char szPhone[16];
    char szEmail[64];
    char szRemark[128];
    char reserved[32];
};
static_assert(sizeof(__tagEditAccountInfoResp) == 280 &&
                  offsetof(__tagEditAccountInfoResp, szPhone) == 38 &&
                  offsetof(__tagEditAccountInfoResp, szRemark) == 118,
              "edited account layout");

// One sub-account of the list reply (1410).
struct __tagCustomerInfo {
    int nUserId;
    char szAccount[32];
    char szNickName[32];
    short nState;
    int nCreateTime;
    short nType;
    char szReserved[32]; // not sent
};
static_assert(sizeof(__tagCustomerInfo) == 112 && offsetof(__tagCustomerInfo, nState) == 68 &&
                  offsetof(__tagCustomerInfo, nCreateTime) == 72 &&
                  offsetof(__tagCustomerInfo, nType) == 76,
              "customer entry layout");

struct __tagGetCustomerListResp {
    short nCount; // as received; entries past the tenth are not kept
    __tagCustomerInfo customers[10];
};
static_assert(sizeof(__tagGetCustomerListResp) == 1124 &&
                  offsetof(__tagGetCustomerListResp, customers) == 4,
              "customer list layout");

// One conversation of the chat-record reply (1425).
struct __tagCustomerChatRecord {
    int nCustomerId;
    char szCustomerName[32];
    int nServiceId;
    char szServiceName[32];
    int nBeginTime;
    int nEndTime;
    char reserved[32];
};
static_assert(sizeof(__tagCustomerChatRecord) == 112 &&
                  offsetof(__tagCustomerChatRecord, nBeginTime) == 72,
              "chat record entry layout");

struct __tagGetCustomerChatRecordResp {
    short nCount;
    __tagCustomerChatRecord records[10];
};
static_assert(sizeof(__tagGetCustomerChatRecordResp) == 1124, "chat record list layout");

// 1427: the server's search result, not decoded by the client.
struct __tagSearchCustomerChatRecordResp {
    char bytes[40964];
};

// 1428. reserved is never filled.
struct __tagCustomerSwitchNotice {
    short nType;
    int nFromId;
    char szFromName[32];
    int nToId;
    char szToName[32];
    int nCustomerId;
    char szCustomerName[32];
    char szReason[64];
    short nResult;
    char reserved[32];
};
static_assert(sizeof(__tagCustomerSwitchNotice) == 212 &&
                  offsetof(__tagCustomerSwitchNotice, nResult) == 176,
              "switch notice layout");

// 1429. reserved is never filled.
struct __tagCustomerServiceHandleNotice {
    short nType;
    int nServiceId;
    char szServiceName[32];
    int nCustomerId;
    char szCustomerName[32];
    int nMainId;
    char szMsg[32];
    char reserved[32];
};
static_assert(sizeof(__tagCustomerServiceHandleNotice) == 144 &&
                  offsetof(__tagCustomerServiceHandleNotice, szMsg) == 80,
              "handle notice layout");

// 1437.
struct __tagLookMainAccountShuntResp {
    int nMainId;
    int nMode;
};
static_assert(sizeof(__tagLookMainAccountShuntResp) == 8, "main account, mode");

// 1439: the settings of 1434 without the main account.
struct __tagLookCustomerWebImSettingResp {
    short nAutoReply;
    short nOpen;
    short nStyle;
    short nPosition;
    char szWelcome[128];
};
static_assert(sizeof(__tagLookCustomerWebImSettingResp) == 136, "web chat settings reply layout");

// One entry of 1441, and the notice 1443.
struct __tagCustomerServiceState {
    int nUserId;
    short nState;
};
static_assert(sizeof(__tagCustomerServiceState) == 8, "sub-account, state");

struct __tagGetCustomerServiceStateResp {
    short nCount;
    __tagCustomerServiceState states[10];
};
static_assert(sizeof(__tagGetCustomerServiceStateResp) == 84, "service state list layout");

typedef __tagCustomerServiceState __tagCustomerServiceStateNotice;
