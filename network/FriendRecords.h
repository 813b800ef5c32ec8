/*
 * Declares the fixed-layout records that the friend, profile and presence requests are built from
 * and that replies and notices are decoded into; most carry their command number above them. A
 * static_assert after each struct pins its size and key offsets, so a change to field order, types
 * or packing that moves a byte stops the build rather than shifting data the user interface reads.
 * Reply records hold fixed-capacity arrays behind a count field. Requests that end in an unsized
 * text are sized by the caller.
 */
#pragma once

#include <cstddef>

// Records of the friend, profile and presence messages, shared with the user interface. Plain
// fields with natural alignment; texts are NUL-terminated local text in fixed char arrays. A
// record that ends with an unsized text (szName[]) is allocated by the caller with room for it.

// ---- Requests --------------------------------------------------------------------------------

// The own user id (or another user's id): the body of the requests that send one int.
struct __tagUidReq {
    int nUserId;
};
// Every request in FriendMessages.h built on kUidReq sends this record, including the friend sets,
// the friend list, offline messages, login history and the profile and signature lookups, so it
// must stay a single int.
static_assert(sizeof(__tagUidReq) == 4, "one int");

// 1031.
struct __tagChangeStateReq {
    int nUserId;
    // Two padding bytes follow nState, so the size is 4 + 2 + 2 = 8.
    short nState;
};
static_assert(sizeof(__tagChangeStateReq) == 8, "own id, state");

// 1059.
struct __tagMoveFriendReq {
    int nUserId;
    int nFriendId;
    // Both set ids are shorts directly after the two ints, at offsets 8 and 10, so there is no
    // padding inside the record.
    short nFromSet;
    short nToSet;
};
static_assert(sizeof(__tagMoveFriendReq) == 12 && offsetof(__tagMoveFriendReq, nToSet) == 10,
              "own id, friend, from, to");

// 1017: the ids whose presence is asked; at most 1000 travel whatever nCount says.
struct __tagGetFriendStateReq {
    // The ids need 4-byte alignment, so two padding bytes follow the short count and the ids start
    // at 4: 4 + 1000 × 4 = 4004.
    short nCount;
    int nUserId[1000];
};
static_assert(sizeof(__tagGetFriendStateReq) == 4004 &&
                  offsetof(__tagGetFriendStateReq, nUserId) == 4,
              "count, 1000 ids");

// 21033.
struct __tagAddFriendSetReq {
    int nUserId;
    short nSetId;
    // sizeof counts none of the name, which starts at 6. A buffer needs offsetof(szSetName) plus
    // the length plus one for the NUL, e.g. 6 + 5 + 1 = 12 bytes for a five-character name.
    char szSetName[];
};
static_assert(offsetof(__tagAddFriendSetReq, szSetName) == 6, "name follows the set id");

// 1035.
struct __tagDeleteFriendSetReq {
    int nUserId;
    short nSetId;
};
static_assert(sizeof(__tagDeleteFriendSetReq) == 8, "own id, set");

// 1037.
struct __tagModflyFriendSetReq {
    int nUserId;
    short nSetId;
    char szSetName[];
};
static_assert(offsetof(__tagModflyFriendSetReq, szSetName) == 6, "name follows the set id");

// 1039.
struct __tagFindReq {
    short nType;
    // The key holds at most 31 characters plus its NUL. It ends at 34, so two padding bytes put
    // nPage at 36.
    char szKey[32];
    int nPage;
};
static_assert(sizeof(__tagFindReq) == 40 && offsetof(__tagFindReq, nPage) == 36, "find layout");

// 1040.
struct __tagFindSeniorReq {
    short nOnline;
    // Two padding bytes after nOnline put the ints at 4, 8 and 12. The three shorts from 16 end at
    // 22, and two trailing bytes make 24.
    int nProvince;
    int nCity;
    int nAge;
    short nSex;
    short nHasPhoto;
    short nPage;
};
static_assert(sizeof(__tagFindSeniorReq) == 24 && offsetof(__tagFindSeniorReq, nProvince) == 4 &&
                  offsetof(__tagFindSeniorReq, nSex) == 16 &&
                  offsetof(__tagFindSeniorReq, nPage) == 20,
              "senior find layout");

// 1042.
struct __tagAddOneFriendReq {
    int nUserId;
    int nFriendId;
    short nSetId;
};
static_assert(sizeof(__tagAddOneFriendReq) == 12, "own id, friend, set");

// 1051.
struct __tagAddFriend {
    int nUserId;
    int nFriendId;
    short nSetId;
    short nHeadId;
    char szNickName[32];
    char szFriendName[32];
    char szMsg[32];
    // The three 32-byte texts run from offset 12, so nResult lands at 12 + 96 = 108. Two trailing
    // bytes round the size to 112.
    short nResult;
};
static_assert(sizeof(__tagAddFriend) == 112 && offsetof(__tagAddFriend, szNickName) == 12 &&
                  offsetof(__tagAddFriend, nResult) == 108,
              "add friend layout");

// 1057: the answer to a request for authorisation.
struct __tagAddFriendAuthResp {
    int nUserId;
    int nFriendId;
    short nSetId;
    short nHeadId;
    char szNickName[32];
    char szFriendName[32];
    char szMsg[32];
    // Field for field this matches __tagAddFriend, with nResult at 108 and a size of 112.
    short nResult;
};
static_assert(sizeof(__tagAddFriendAuthResp) == 112 &&
                  offsetof(__tagAddFriendAuthResp, nResult) == 108,
              "authorisation answer layout");

// 1054.
struct __tagAddFriendAuthReq {
    int nUserId;
    int nFriendId;
    short nSetId;
    short nHeadId;
    char szNickName[32];
    char szFriendName[32];
    // szMsg is 64 bytes here rather than 32, which moves szSign to 140 and nType to 172. Two
    // trailing bytes make 176.
    char szMsg[64];
    char szSign[32];
    short nType;
};
static_assert(sizeof(__tagAddFriendAuthReq) == 176 &&
                  offsetof(__tagAddFriendAuthReq, szMsg) == 76 &&
                  offsetof(__tagAddFriendAuthReq, szSign) == 140 &&
                  offsetof(__tagAddFriendAuthReq, nType) == 172,
              "authorisation request layout");

// 1061.
struct __tagDeleteFriendReq {
    int nUserId;
    int nFriendId;
    short nBoth;
};
static_assert(sizeof(__tagDeleteFriendReq) == 12, "own id, friend, flag");

// 1063.
struct __tagSetAuthReq {
    int nUserId;
    short nAuth;
};
static_assert(sizeof(__tagSetAuthReq) == 8, "own id, authorisation");

// 1073: the own profile. The same fields begin the reply of 1072.
struct __tagModfilyInfoReq {
    int nUserId;
    char szNickName[32];
    // nSex at 36 needs no padding, so szSign starts at 38. After nAge at 310, nHeadId is aligned
    // to 312.
    short nSex;
    char szSign[128];
    char szAddress[128];
    char szBirthday[16];
    short nAge;
    int nHeadId;
    // Two padding bytes follow nBlood at 316, so nProvince starts at 320.
    short nBlood;
    int nProvince;
    int nCity;
    char szPhone[16];
    char szEmail[32];
    char szMobile[16];
    char szZip[16];
    char szIm[16];
    char szIntro[128];
    short nJob;
    short nEducation;
    short nShowInfo;
    char szHomePage[32];
    // nAuth is the last field, at 590, giving exactly 592. __tagLookInfoResp repeats every field
    // up to here at the same offsets.
    short nAuth;
};
static_assert(sizeof(__tagModfilyInfoReq) == 592 && offsetof(__tagModfilyInfoReq, nSex) == 36 &&
                  offsetof(__tagModfilyInfoReq, szSign) == 38 &&
                  offsetof(__tagModfilyInfoReq, szBirthday) == 294 &&
                  offsetof(__tagModfilyInfoReq, nAge) == 310 &&
                  offsetof(__tagModfilyInfoReq, nHeadId) == 312 &&
                  offsetof(__tagModfilyInfoReq, nBlood) == 316 &&
                  offsetof(__tagModfilyInfoReq, nProvince) == 320 &&
                  offsetof(__tagModfilyInfoReq, szPhone) == 328 &&
                  offsetof(__tagModfilyInfoReq, szIntro) == 424 &&
                  offsetof(__tagModfilyInfoReq, nJob) == 552 &&
                  offsetof(__tagModfilyInfoReq, szHomePage) == 558 &&
                  offsetof(__tagModfilyInfoReq, nAuth) == 590,
              "profile layout");

// 1075.
struct __tagGetMobileReq {
    int nUserId;
};
static_assert(sizeof(__tagGetMobileReq) == 4, "one id");

// 1081.
struct __tagModHeadImageReq {
    // Unlike the other requests the short comes first, so two padding bytes follow it and nUserId
    // sits at 4.
    short nType;
    int nUserId;
    int nHeadId;
};
static_assert(sizeof(__tagModHeadImageReq) == 12 && offsetof(__tagModHeadImageReq, nUserId) == 4,
              "head image layout");

// 1083.
struct __tagModSignReq {
    int nUserId;
    // The signature starts at 4 and sizeof counts none of it. The caller allocates 4 plus the text
    // length plus one.
    char szSign[];
};
static_assert(offsetof(__tagModSignReq, szSign) == 4, "sign follows the id");

// 1088.
struct __tagModFriendRemarkReq {
    int nUserId;
    int nFriendId;
    // The remark starts at 8 after the two ids. The caller allocates 8 plus the text length plus
    // one.
    char szRemark[];
};
static_assert(offsetof(__tagModFriendRemarkReq, szRemark) == 8, "remark follows the ids");

// ---- Replies and notices ---------------------------------------------------------------------

// 1014: the friend sets; nCount is as the server sent it, at most 100 entries are filled.
struct __tagFriendSetItem {
    short nSetId;
    // Each entry is 2 + 32 bytes and then nOrder at 34, with no padding, 36 in all. The reply is 2
    // + 100 × 36 = 3602, so no entry exists past index 99, whatever nCount says.
    char szSetName[32];
    short nOrder;
};
struct __tagGetFriendSetResp {
    short nCount;
    __tagFriendSetItem items[100];
};
static_assert(sizeof(__tagFriendSetItem) == 36 && sizeof(__tagGetFriendSetResp) == 3602,
              "friend sets");

// 1016: the friend list; at most 200 entries are filled.
struct __tagFriendItem {
    int nUserId;
    short nSetId;
    char szNickName[32];
    char szRemark[32];
    char szHead[32];
    char szSign[128];
    short nState;
    char szMobile[32];
    // reserved fills each entry from 264 up to 784 bytes. The list is 4 + 200 × 784 = 156804.
    char reserved[520];
};
struct __tagGetFriendListResp {
    // nType precedes the count, so here nCount sits at offset 2.
    short nType;
    short nCount;
    __tagFriendItem items[200];
};
static_assert(sizeof(__tagFriendItem) == 784 && offsetof(__tagFriendItem, szHead) == 70 &&
                  offsetof(__tagFriendItem, nState) == 230 &&
                  offsetof(__tagFriendItem, szMobile) == 232 &&
                  sizeof(__tagGetFriendListResp) == 156804,
              "friend list");

// 1018: presence of friends; at most 1000 entries are filled.
struct __tagFriendStateItem {
    int nUserId;
    short nState;
};
struct __tagGetFriendStateResp {
    short nCount;
    __tagFriendStateItem items[1000];
};
static_assert(sizeof(__tagFriendStateItem) == 8 && sizeof(__tagGetFriendStateResp) == 8004,
              "presence list");

// 1020: offline messages; at most 50 are filled.
struct __tagOffMsgResp {
    // The count here is an int, not a short, and each slot is a 4096-byte text: 4 + 50 × 4096 =
    // 204804.
    int nCount;
    char szMsg[50][4096];
};
static_assert(sizeof(__tagOffMsgResp) == 204804, "offline messages");

// 1022: offline notices. Each entry's area holds the stored notice decoded by its command,
// laid out from the area's first byte as that notice's own record (see NoticeRecords.h); the
// area is not aligned, so read it by copying it into such a record.
struct __tagAuthOffMsgItem {
    int nFrom;
    int nTo;
    // Each entry is 4 + 4 + 2 + 514 = 524 bytes. Two padding bytes after the reply's short count
    // put the items at 4: 4 + 20 × 524 = 10484.
    short nCommand;
    char szData[514];
};
struct __tagAuthOffMsgResp {
    short nCount;
    __tagAuthOffMsgItem items[20];
};
static_assert(sizeof(__tagAuthOffMsgItem) == 524 && offsetof(__tagAuthOffMsgItem, szData) == 10 &&
                  sizeof(__tagAuthOffMsgResp) == 10484,
              "offline notices");

// 1032.
struct __tagChangeStateResp {
    int nUserId;
    short nState;
};
static_assert(sizeof(__tagChangeStateResp) == 8, "state change");

// 1034.
struct __tagAddFriendSetResp {
    int nUserId;
    short nSetId;
    // Unlike the 21033 request, the name here is a fixed 32-byte array: 4 + 2 + 32 plus two
    // padding bytes is 40.
    char szSetName[32];
};
static_assert(sizeof(__tagAddFriendSetResp) == 40, "set added");

// 1036.
struct __tagDeleteFriendSetResp {
    int nUserId;
    short nSetId;
};
static_assert(sizeof(__tagDeleteFriendSetResp) == 8, "set deleted");

// 1038.
struct __tagModifyFriendSetResp {
    int nUserId;
    short nSetId;
    char szSetName[32];
};
static_assert(sizeof(__tagModifyFriendSetResp) == 40, "set renamed");

// 1041: search results; at most 20 are filled.
struct __tagFindItem {
    int nUserId;
    char szNickName[32];
    short nSex;
    short nAge;
    int nProvince;
    int nCity;
    short nState;
    short nHeadId;
    // nAuth is an int here, so the entry stays 4-aligned. The two 32-byte texts from 56 end at
    // 120, and 20 entries after the padded count make 4 + 2400 = 2404.
    int nAuth;
    char szSign[32];
    char szAddress[32];
};
struct __tagFindResp {
    short nCount;
    __tagFindItem items[20];
};
static_assert(sizeof(__tagFindItem) == 120 && offsetof(__tagFindItem, nProvince) == 40 &&
                  offsetof(__tagFindItem, nAuth) == 52 &&
                  offsetof(__tagFindItem, szAddress) == 88 && sizeof(__tagFindResp) == 2404,
              "search results");

// 1043.
struct __tagAddOneFriendResp {
    int nUserId;
    int nFriendId;
    short nResult;
};
static_assert(sizeof(__tagAddOneFriendResp) == 12, "friend added");

// 1052, 1053 and 1058: a friend request or its answer. szReserved is never filled.
struct __tagAddFriendNotice {
    int nUserId;
    int nFriendId;
    short nSetId;
    short nHeadId;
    char szNickName[32];
    char szFriendName[32];
    char szMsg[32];
    short nResult;
    // The first 110 bytes match __tagAddFriend. szReserved adds 32 from 110, and two trailing
    // bytes make 144.
    char szReserved[32];
};
static_assert(sizeof(__tagAddFriendNotice) == 144 &&
                  offsetof(__tagAddFriendNotice, nResult) == 108 &&
                  offsetof(__tagAddFriendNotice, szReserved) == 110,
              "friend request notice");

// 1055 and 1056: a request for authorisation. szReserved is never filled.
struct __tagAddFriendAuthNotice {
    int nUserId;
    int nFriendId;
    short nSetId;
    short nHeadId;
    char szNickName[32];
    char szFriendName[32];
    char szMsg[64];
    char szSign[32];
    short nType;
    // This matches __tagAddFriendAuthReq up to nType at 172. szReserved runs from 174 to 206, and
    // padding makes 208.
    char szReserved[32];
};
static_assert(sizeof(__tagAddFriendAuthNotice) == 208 &&
                  offsetof(__tagAddFriendAuthNotice, nType) == 172 &&
                  offsetof(__tagAddFriendAuthNotice, szReserved) == 174,
              "authorisation notice");

// 1060.
struct __tagMoveFriendResp {
    int nUserId;
    int nFriendId;
    short nFromSet;
    short nToSet;
};
static_assert(sizeof(__tagMoveFriendResp) == 12, "friend moved");

// 1062.
struct __tagDeleteFriendResp {
    // This reply starts with the friend's id and carries no own id.
    int nFriendId;
    short nResult;
};
static_assert(sizeof(__tagDeleteFriendResp) == 8, "friend deleted");

// 1066.
struct __tagGetAuthResp {
    int nUserId;
    short nAuth;
};
static_assert(sizeof(__tagGetAuthResp) == 8, "authorisation setting");

// 1068: recent logins; at most 10 are filled.
struct __tagLoginHistoryItem {
    // Each login is 4 + 16 + 16 = 36 bytes with no padding. Ten of them after the padded count
    // make 4 + 360 = 364.
    int nTime;
    char szIp[16];
    char szPlace[16];
};
struct __tagGetLoginHistoryResp {
    short nCount;
    __tagLoginHistoryItem items[10];
};
static_assert(sizeof(__tagLoginHistoryItem) == 36 && sizeof(__tagGetLoginHistoryResp) == 364,
              "login history");

// 1072: a user's profile (the fields of __tagModfilyInfoReq), then the remark.
struct __tagLookInfoResp {
    int nUserId;
    char szNickName[32];
    short nSex;
    char szSign[128];
    char szAddress[128];
    char szBirthday[16];
    short nAge;
    int nHeadId;
    short nBlood;
    int nProvince;
    int nCity;
    char szPhone[16];
    char szEmail[32];
    char szMobile[16];
    char szZip[16];
    char szIm[16];
    char szIntro[128];
    short nJob;
    short nEducation;
    short nShowInfo;
    char szHomePage[32];
    short nAuth;
    // szRemark begins at 592, exactly where __tagModfilyInfoReq ends, so the two records share
    // their first 592 bytes.
    char szRemark[32];
};
static_assert(sizeof(__tagLookInfoResp) == 624 &&
                  offsetof(__tagLookInfoResp, nAuth) == offsetof(__tagModfilyInfoReq, nAuth) &&
                  offsetof(__tagLookInfoResp, nProvince) ==
                      offsetof(__tagModfilyInfoReq, nProvince) &&
                  offsetof(__tagLookInfoResp, szRemark) == 592,
              "profile reply");

// 1076.
struct __tagGetMobileResp {
    int nUserId;
    char szMobile[16];
};
static_assert(sizeof(__tagGetMobileResp) == 20, "mobile number");

// 1078: visitors; at most 200 are filled.
struct __tagVistorItem {
    int nUserId;
    char szNickName[32];
    char szHead[32];
    char szSign[128];
    // Each visitor is 4 + 32 + 32 + 128 + 32 = 228 bytes. The list is 4 + 200 × 228 = 45604.
    char reserved[32];
};
struct __tagGetVistorResp {
    short nCount;
    __tagVistorItem items[200];
};
static_assert(sizeof(__tagVistorItem) == 228 && sizeof(__tagGetVistorResp) == 45604, "visitors");

// 1086.
struct __tagLookSignResp {
    int nUserId;
    char szSign[128];
};
static_assert(sizeof(__tagLookSignResp) == 132, "signature");

// 1089.
struct __tagModFriendRemarkResp {
    int nUserId;
    int nFriendId;
    // Unlike the 1088 request's unsized remark, this one is fixed: 8 + 32 = 40.
    char szRemark[32];
};
static_assert(sizeof(__tagModFriendRemarkResp) == 40, "remark changed");
