/*
 * Fixes the byte layout of the member and SMS requests a client fills and of the replies read back
 * into records. Each record is followed by a static_assert on its size and on the offsets where
 * padding falls, so reordering or retyping a field fails the build instead of silently moving
 * later fields. Requests carry the main account id with a page, member or filter. Replies hold a
 * count followed by a fixed array, which holds at most its declared number of entries.
 */
#pragma once

#include <cstddef>

// Records of the member and SMS messages of a shop account: member levels, member lists and
// details with their orders, SMS sent to groups of members and their records. Plain fields with
// natural alignment; texts are NUL-terminated local text in fixed char arrays; floats travel as
// their four bytes. A record that ends with an unsized text is allocated by the caller with room
// for it.

// ---- Requests --------------------------------------------------------------------------------

// 1452.
struct __tagEditMemberLevelReq {
    int nMainId;
    short nLevel;
    int nPoints;
    short nDiscount;
    short nType;
};
// Worked layout: nMainId 0-3, nLevel 4-5, two padding bytes, nPoints 8-11, nDiscount 12-13, nType
// 14-15, 16 bytes in all.
static_assert(sizeof(__tagEditMemberLevelReq) == 16 &&
                  offsetof(__tagEditMemberLevelReq, nPoints) == 8 &&
                  offsetof(__tagEditMemberLevelReq, nType) == 14,
              "member level layout");

// 1458.
struct __tagGetSMSsendRecordReq {
    int nMainId;
    short nPage;
};
static_assert(sizeof(__tagGetSMSsendRecordReq) == 8, "main account, page");

// 1460.
struct __tagGetSMSSendDetailReq {
    int nMainId;
    int nSendId;
};
static_assert(sizeof(__tagGetSMSSendDetailReq) == 8, "main account, sending");

// 1462.
struct __tagGetMemberListReq {
    int nMainId;
    short nLevel;
    short nPage;
    short nPageSize;
};
// nLevel at 4, nPage at 6, nPageSize at 8; the int's alignment rounds the 10 bytes of fields up to
// 12.
static_assert(sizeof(__tagGetMemberListReq) == 12 &&
                  offsetof(__tagGetMemberListReq, nPageSize) == 8,
              "member list layout");

// 1463: members filtered by level, amount, orders, sex and time.
struct __tagGetMemberListCustomReq {
    int nMainId;
    short nLevel;
    float fMinAmount;
    float fMaxAmount;
    short nMinOrders;
    short nMaxOrders;
    short nSex;
    int nBeginTime;
    int nEndTime;
    short nPage;
};
// Padding falls after nLevel (6-7) and after nSex (22-23), and two more bytes follow nPage to
// reach 36.
static_assert(sizeof(__tagGetMemberListCustomReq) == 36 &&
                  offsetof(__tagGetMemberListCustomReq, fMinAmount) == 8 &&
                  offsetof(__tagGetMemberListCustomReq, nMinOrders) == 16 &&
                  offsetof(__tagGetMemberListCustomReq, nBeginTime) == 24 &&
                  offsetof(__tagGetMemberListCustomReq, nPage) == 32,
              "filtered member list layout");

// 1464.
struct __tagGetSearchMemberReq {
    int nMainId;
    short nType;
    // The caller allocates offsetof(szKey) plus the key's length plus its NUL; sizeof this record
    // counts none of the key.
    char szKey[];
};
static_assert(offsetof(__tagGetSearchMemberReq, szKey) == 6, "key follows the type");

// 1470: at most 50 member ids travel whatever nCount says.
struct __tagSendGroupSMSreq {
    int nMainId;
    short nCount;
    short nType;
    // Fixed room for 50 ids, 200 bytes from offset 8; slots past nCount are still part of the
    // record.
    int nMemberId[50];
    char szContent[600];
    // szSign starts at 808, just past the 600-byte content, so the caller allocates 808 plus the
    // signature and its NUL.
    char szSign[];
};
static_assert(offsetof(__tagSendGroupSMSreq, nMemberId) == 8 &&
                  offsetof(__tagSendGroupSMSreq, szContent) == 208 &&
                  offsetof(__tagSendGroupSMSreq, szSign) == 808,
              "group SMS layout");

// 1472.
struct __tagReSendSmsReq {
    int nSendId;
};
static_assert(sizeof(__tagReSendSmsReq) == 4, "sending");

// 1474.
struct __tagSmsDeltaReq {
    int nMainId;
    int nDelta;
};
static_assert(sizeof(__tagSmsDeltaReq) == 8, "main account, change");

// 1478.
struct __tagLookMemberLevelReq {
    int nMainId;
    int nMemberId;
};
static_assert(sizeof(__tagLookMemberLevelReq) == 8, "main account, member");

// 1566.
struct __tagLookMemberInfoReq {
    int nMemberId;
};
static_assert(sizeof(__tagLookMemberInfoReq) == 4, "member");

// 1568.
struct __tagLookMemberOrderInfoReq {
    int nMainId;
    int nMemberId;
};
static_assert(sizeof(__tagLookMemberOrderInfoReq) == 8, "main account, member");

// ---- Replies ---------------------------------------------------------------------------------

// One level of 1451.
struct __tagMemberLevel {
    short nLevel;
    char szName[16];
    int nPoints;
    short nDiscount;
    short nMembers;
};
// szName ends at 18, so two padding bytes put nPoints at 20; each level takes 28 bytes.
static_assert(sizeof(__tagMemberLevel) == 28 && offsetof(__tagMemberLevel, nPoints) == 20,
              "member level entry layout");

struct __tagGetMemberLevelListResp {
    short nCount;
    __tagMemberLevel levels[20];
};
// nCount plus two padding bytes, then 20 levels of 28 bytes: 4 + 560 = 564.
static_assert(sizeof(__tagGetMemberLevelListResp) == 564, "member level list layout");

// One sending of 1459.
struct __tagSMSsendRecord {
    int nSendId;
    int nTime;
    short nTotal;
    short nSuccess;
    short nFail;
};
// The fields take 14 bytes and the ints' alignment pads them to 16.
static_assert(sizeof(__tagSMSsendRecord) == 16, "SMS record entry layout");

struct __tagGetSMSsendRecordResp {
    short nCount;
    __tagSMSsendRecord records[9];
};
// 4 + 9 × 16 = 148; one reply holds at most nine sendings.
static_assert(sizeof(__tagGetSMSsendRecordResp) == 148, "SMS record list layout");

// One receiver of 1461.
struct __tagSMSSendDetail {
    int nMemberId;
    char szName[32];
    char szMobile[16];
    short nState;
};
// szMobile ends at 52, where nState sits; two padding bytes make 56.
static_assert(sizeof(__tagSMSSendDetail) == 56 && offsetof(__tagSMSSendDetail, nState) == 52,
              "SMS detail entry layout");

struct __tagGetSMSSendDetailResp {
    short nCount;
    __tagSMSSendDetail details[50];
};
// 4 + 50 × 56 = 2804, matching the 50 ids a group SMS can carry.
static_assert(sizeof(__tagGetSMSSendDetailResp) == 2804, "SMS detail list layout");

// One member of 1465. reserved is never filled.
struct __tagMemberItem {
    int nMemberId;
    char szName[32];
    short nLevel;
    float fAmount;
    short nOrders;
    int nLastTime;
    short nSex;
    char reserved[32];
};
// Padding at 38-39 and 46-47 puts fAmount at 40 and nLastTime at 48; reserved ends at 86 and two
// bytes round to 88.
static_assert(sizeof(__tagMemberItem) == 88 && offsetof(__tagMemberItem, fAmount) == 40 &&
                  offsetof(__tagMemberItem, nLastTime) == 48 &&
                  offsetof(__tagMemberItem, nSex) == 52,
              "member entry layout");

struct __tagGetMemberListResp {
    short nCount;
    __tagMemberItem members[10];
};
// 4 + 10 × 88 = 884: at most ten members per reply.
static_assert(sizeof(__tagGetMemberListResp) == 884, "member list layout");

// 1471.
struct __tagSendGroupSMSResp {
    int nSendId;
    short nTotal;
    short nResult;
};
static_assert(sizeof(__tagSendGroupSMSResp) == 8, "sending, total, result");

// 1477.
struct __tagGetSmsCountResp {
    int nMainId;
    int nCount;
};
static_assert(sizeof(__tagGetSmsCountResp) == 8, "main account, count");

// 1479.
struct __tagLookMemberLevelResp {
    int nMainId;
    int nMemberId;
    short nLevel;
};
static_assert(sizeof(__tagLookMemberLevelResp) == 12, "main account, member, level");

// 1567. The mobile number and mail arrive raw; reserved is never filled.
struct __tagLookMemberInfoResp {
    char szName[32];
    short nLevel;
    short nSex;
    float fAmount;
    short nOrders;
    int nFirstTime;
    int nLastTime;
    int nPoints;
    char szMobile[16];
    char szEmail[64];
    char szAddress[64];
    char szRemark[128];
    char reserved[32];
};
// The only padding is at 42-43, before nFirstTime; the texts follow one another from 56 to 328,
// and reserved ends at 360.
static_assert(sizeof(__tagLookMemberInfoResp) == 360 &&
                  offsetof(__tagLookMemberInfoResp, fAmount) == 36 &&
                  offsetof(__tagLookMemberInfoResp, nFirstTime) == 44 &&
                  offsetof(__tagLookMemberInfoResp, szMobile) == 56 &&
                  offsetof(__tagLookMemberInfoResp, szRemark) == 200,
              "member detail layout");

// One order of 1569.
struct __tagMemberOrder {
    char szOrderId[16];
    float fAmount;
    short nState;
    int nTime;
};
// nState at 20-21 and two padding bytes put nTime at 24.
static_assert(sizeof(__tagMemberOrder) == 28 && offsetof(__tagMemberOrder, nTime) == 24,
              "order entry layout");

struct __tagLookMemberOrderInfoResp {
    short nCount;
    __tagMemberOrder orders[20];
};
// 4 + 20 × 28 = 564, the same size as the level list by coincidence of counts.
static_assert(sizeof(__tagLookMemberOrderInfoResp) == 564, "order list layout");
