/*
 * Each record is followed by a static_assert on its size and key offsets, so a change to a field's
 * type, order or length that would move the layout fails to compile. That matters because the same
 * bytes are read on the user interface side. The asserted numbers assume a 4-byte int and a 2-byte
 * short, each aligned to its own size. That alignment is where the padding after odd-length runs
 * of text comes from.
 */
#pragma once

#include <cstddef>

// Records of notices that the server also stores for a user who is offline and hands over
// later inside the offline notice reply (1022): the picture record and the group and web
// notices. Plain fields with natural alignment, shared with the user interface.

// A chat picture: the picture notices 1110 to 1113 and the picture entries of offline replies.
struct __tagSendPicReq {
    int nFrom;
    int nTo;
    int nMsgId;
    char szTime[20];
    short nType;
    // Sized to the 260 bytes FileNameOf reads at most; a name that fills the whole field carries
    // no NUL.
    char szFileName[260];
    // Offset 296, not 294: the 34 + 260 bytes before it end at 294, and two padding bytes bring
    // the int to a multiple of four, giving the asserted size of 300.
    int nFileSize;
};
static_assert(sizeof(__tagSendPicReq) == 300 && offsetof(__tagSendPicReq, szTime) == 12 &&
                  offsetof(__tagSendPicReq, nType) == 32 &&
                  offsetof(__tagSendPicReq, szFileName) == 34 &&
                  offsetof(__tagSendPicReq, nFileSize) == 296,
              "picture record");

// 1213.
struct __tagJoinGroupNotice {
    int nGroupId;
    int nUserId;
    int nResult;
};
static_assert(sizeof(__tagJoinGroupNotice) == 12, "join notice");

// 1215. szReserved is never filled.
struct __tagHandleApplyJoinGroupNotice {
    int nGroupId;
    char szGroupName[32];
    int nUserId;
    int nResult;
    char szNickName[32];
    short nType;
    char szMsg[64];
    char szReserved[32];
};
// Traced: 4 + 32 puts nUserId at 36 and nResult at 40, then szNickName runs 44 to 76, nType 76 to
// 78, szMsg 78 to 142 and szReserved 142 to 174, and two bytes of tail padding make 176.
static_assert(sizeof(__tagHandleApplyJoinGroupNotice) == 176 &&
                  offsetof(__tagHandleApplyJoinGroupNotice, szNickName) == 44 &&
                  offsetof(__tagHandleApplyJoinGroupNotice, nType) == 76 &&
                  offsetof(__tagHandleApplyJoinGroupNotice, szMsg) == 78 &&
                  offsetof(__tagHandleApplyJoinGroupNotice, szReserved) == 142,
              "join answer notice");

// 1217.
struct __tagInviteJoinGroupNotice {
    int nGroupId;
    int nUserId;
    char szGroupName[32];
    char szNickName[32];
    char szMsg[64];
    char szGroupSign[32];
    char szExtra[32];
};
static_assert(sizeof(__tagInviteJoinGroupNotice) == 200 &&
                  offsetof(__tagInviteJoinGroupNotice, szGroupSign) == 136,
              "invitation notice");

// 1219. szReserved is never filled.
struct __tagHandleInviteJoinGroupNotice {
    int nGroupId;
    int nUserId;
    int nResult;
    char szNickName[32];
    short nType;
    char szMsg[64];
    char szReserved[32];
};
// The 32-byte name ends at 44, so nType sits there, and char arrays need no alignment, so szMsg
// follows at 46; the 142 bytes of fields round up to 144.
static_assert(sizeof(__tagHandleInviteJoinGroupNotice) == 144 &&
                  offsetof(__tagHandleInviteJoinGroupNotice, nType) == 44 &&
                  offsetof(__tagHandleInviteJoinGroupNotice, szMsg) == 46 &&
                  offsetof(__tagHandleInviteJoinGroupNotice, szReserved) == 110,
              "invitation answer notice");

// 1221. szReserved is never filled.
struct __tagQuitGroupNotice {
    int nGroupId;
    int nUserId;
    char szNickName[32];
    // An int here, where the other group notices carry a short nType, so it lands on offset 40
    // with no padding before it.
    int nType;
    char szReserved[32];
};
static_assert(sizeof(__tagQuitGroupNotice) == 76 && offsetof(__tagQuitGroupNotice, nType) == 40,
              "quit notice");

// 1223 and 1224.
struct __tagDeleteGroupMemberResp {
    int nGroupId;
    int nUserId;
};
static_assert(sizeof(__tagDeleteGroupMemberResp) == 8, "member removed");

// 1304. szReserved is never filled.
struct __tagJoinGroupAuthNotice {
    int nGroupId;
    int nUserId;
    int nAdminId;
    char szNickName[32];
    char szMsg[64];
    char szReserved[32];
};
static_assert(sizeof(__tagJoinGroupAuthNotice) == 140 &&
                  offsetof(__tagJoinGroupAuthNotice, szMsg) == 44,
              "join authorisation notice");

// 1610. reserved is never filled.
struct __tagWebInfoOrderStateNotice {
    int nId;
    int nUserId;
    char szOrderId[32];
    int nState;
    short nType;
    char szContent[256];
    int nTime;
    char szBuyer[20];
    char szSeller[20];
    char reserved[4];
};
// szContent ends at 302, and two padding bytes align nTime to 304; the buyer and seller names then
// run 308 to 348 and reserved fills out 352.
static_assert(sizeof(__tagWebInfoOrderStateNotice) == 352 &&
                  offsetof(__tagWebInfoOrderStateNotice, nState) == 40 &&
                  offsetof(__tagWebInfoOrderStateNotice, nType) == 44 &&
                  offsetof(__tagWebInfoOrderStateNotice, szContent) == 46 &&
                  offsetof(__tagWebInfoOrderStateNotice, nTime) == 304 &&
                  offsetof(__tagWebInfoOrderStateNotice, szBuyer) == 308 &&
                  offsetof(__tagWebInfoOrderStateNotice, szSeller) == 328,
              "order state notice");

// 1611. reserved is never filled.
struct __tagWebInfoSysMsgNotice {
    int nId;
    int nUserId;
    char szTitle[128];
    char szContent[256];
    int nTime;
    char reserved[4];
};
// 8 + 128 + 256 puts nTime at 392, and with reserved the size comes to exactly 400 with no
// padding.
static_assert(sizeof(__tagWebInfoSysMsgNotice) == 400 &&
                  offsetof(__tagWebInfoSysMsgNotice, nTime) == 392,
              "system message notice");

// 1612. reserved is never filled.
struct __tagWebInfoInnerMsgNotice {
    int nId;
    int nUserId;
    int nFrom;
    char szNickName[32];
    char szTitle[128];
    char szContent[256];
    int nTime;
    char reserved[4];
};
// 12 + 32 + 128 + 256 = 428 for nTime, and 436 in all.
static_assert(sizeof(__tagWebInfoInnerMsgNotice) == 436 &&
                  offsetof(__tagWebInfoInnerMsgNotice, nTime) == 428,
              "inner message notice");
