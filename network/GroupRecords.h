/*
 * Fixed layouts of the group requests, replies and notices, keyed in their comments by command
 * number, with requests first and replies and notices after. A static_assert pins the size or
 * field offsets of each record, so a change of type, order or array length stops the build instead
 * of shifting the bytes. Counted lists pair a short or int count with a fixed array, and the
 * array's length caps how many entries travel. Pictures and notice entries reuse the records of
 * the two included headers.
 */
#pragma once

#include <cstddef>

#include "FriendRecords.h"
#include "NoticeRecords.h"

// Records of the group messages, shared with the user interface. Plain fields with natural
// alignment; texts are NUL-terminated local text in fixed char arrays. A record that ends with
// an unsized text (szMsg[]) is allocated by the caller with room for it. The group notices that
// the server also stores for an offline user (1213 to 1223, 1304) are in NoticeRecords.h.

// ---- Requests --------------------------------------------------------------------------------

// 1203: the groups whose members are asked; at most 60 ids travel whatever nCount says.
struct __tagGetGroupMemberReq {
    // The 2-byte count is followed by 2 bytes of padding, so nGroupId starts at offset 4. The
    // record is 2 + 2 + 60 * 4 = 244 bytes, as the assertion below checks.
    short nCount;
    int nGroupId[60];
};
static_assert(sizeof(__tagGetGroupMemberReq) == 244 &&
                  offsetof(__tagGetGroupMemberReq, nGroupId) == 4,
              "count, 60 ids");

// 1205: at most 200 ids travel.
struct __tagGetGroupMemberStateReq {
    // The same padding as in the 1203 request puts the ids at 4, which gives 4 + 200 * 4 = 804.
    short nCount;
    int nGroupId[200];
};
static_assert(sizeof(__tagGetGroupMemberStateReq) == 804, "count, 200 ids");

// 1207: at most 60 ids travel.
struct __tagGroupOffMsgReq {
    // nCount at offset 4 is padded to 8 before the ids, which gives 4 + 2 + 2 + 60 * 4 = 248.
    int nUserId;
    short nCount;
    int nGroupId[60];
};
static_assert(sizeof(__tagGroupOffMsgReq) == 248 && offsetof(__tagGroupOffMsgReq, nGroupId) == 8,
              "own id, count, 60 ids");

// 1209.
struct __tagCreateGroupReq {
    // The three texts fill offsets 4 to 228 with no gap, so nType lands at 228. nRecvType at 364
    // is followed by 2 padding bytes that round the size up to 368, a multiple of 4.
    int nUserId;
    char szGroupName[32];
    char szGroupSign[32];
    char szIntro[160];
    int nType;
    int nAuth;
    char szNotice[128];
    short nRecvType;
};
static_assert(sizeof(__tagCreateGroupReq) == 368 && offsetof(__tagCreateGroupReq, nType) == 228 &&
                  offsetof(__tagCreateGroupReq, szNotice) == 236 &&
                  offsetof(__tagCreateGroupReq, nRecvType) == 364,
              "create group");

// 1213.
struct __tagJoinGroupReq {
    int nGroupId;
    int nUserId;
    int nAdminId;
};
static_assert(sizeof(__tagJoinGroupReq) == 12, "join group");

// 1215, the answer to an application to join.
struct __tagHandleApplyJoinGroup {
    // nType sits at 76 and szMsg follows at 78 with no padding, because a char array needs no
    // alignment. sizeof leaves out the text, so the caller allocates 78 bytes plus the message and
    // its NUL.
    int nGroupId;
    char szGroupName[32];
    int nUserId;
    int nResult;
    char szNickName[32];
    short nType;
    char szMsg[];
};
static_assert(offsetof(__tagHandleApplyJoinGroup, nType) == 76 &&
                  offsetof(__tagHandleApplyJoinGroup, szMsg) == 78,
              "answer to an application");

// 1217: at most 20 invited ids travel.
struct __tagInvGroupReq {
    // nCount sits at 40, between the group name and the nickname. The ids start at 40 + 4 + 32 +
    // 64 = 140 and end at 140 + 20 * 4 = 220.
    int nGroupId;
    int nUserId;
    char szGroupName[32];
    int nCount;
    char szNickName[32];
    char szMsg[64];
    int nFriendId[20];
};
static_assert(sizeof(__tagInvGroupReq) == 220 && offsetof(__tagInvGroupReq, nCount) == 40 &&
                  offsetof(__tagInvGroupReq, nFriendId) == 140,
              "invitation");

// 1219.
struct __tagHandleInviteJoinGroup {
    // Three ints, a 32-byte nickname and the 2-byte nType put szMsg at 12 + 32 + 2 = 46, and the
    // caller sizes its allocation from that offset.
    int nGroupId;
    int nUserId;
    int nResult;
    char szNickName[32];
    short nType;
    char szMsg[];
};
static_assert(offsetof(__tagHandleInviteJoinGroup, szMsg) == 46, "answer to an invitation");

// 1221.
struct __tagExitGroup {
    // nType is an int here, where the two answer records use a short. The size is 4 + 4 + 32 + 4 =
    // 44.
    int nGroupId;
    int nUserId;
    char szNickName[32];
    int nType;
};
static_assert(sizeof(__tagExitGroup) == 44, "quit group");

// Requests of a group and a user: 1223, 1230, 1234, 1238, 1242, 1244.
struct __tagDeleteGroupMember {
    // Six distinct types share one layout of two ints, 8 bytes each, and the joint assertion keeps
    // all six at that size.
    int nGroupId;
    int nUserId;
};
struct __tagGetGroupCardReq {
    int nGroupId;
    int nUserId;
};
struct __tagGetGroupInfoReq {
    int nGroupId;
    int nUserId;
};
struct __tagGetGroupAuthReq {
    int nGroupId;
    int nUserId;
};
struct __tagGetGroupMsgReq {
    int nGroupId;
    int nUserId;
};
struct __tagDissGroup {
    int nGroupId;
    int nUserId;
};
static_assert(sizeof(__tagDeleteGroupMember) == 8 && sizeof(__tagGetGroupCardReq) == 8 &&
                  sizeof(__tagGetGroupInfoReq) == 8 && sizeof(__tagGetGroupAuthReq) == 8 &&
                  sizeof(__tagGetGroupMsgReq) == 8 && sizeof(__tagDissGroup) == 8,
              "group and user");

// A group message (1226 both ways, and each entry of 1208) with up to three pictures.
struct __tagGroupMsg {
    // nFontColor sits at 12 + 20 + 32 = 64, and five shorts run from 68 to 78. szFontName and
    // szMsg follow with no padding, and nPicCount at 670 leaves pics at 672 with no gap. Three
    // pictures fill 672 to 1572, so each __tagSendPicReq is 300 bytes.
    int nFrom;
    int nGroupId;
    int nMsgId;
    char szTime[20];
    char szNickName[32];
    int nFontColor;
    short nFontSize;
    short nBold;
    short nItalic;
    short nUnderline;
    short nMsgType;
    char szFontName[80];
    char szMsg[512];
    short nPicCount; // as sent or received; at most 3 pictures travel
    __tagSendPicReq pics[3];
    // nReserved at 1572 ends the record at 1576, and the offline reply reuses that size for each
    // of its entries.
    int nReserved;
};
static_assert(sizeof(__tagGroupMsg) == 1576 && offsetof(__tagGroupMsg, nFontColor) == 64 &&
                  offsetof(__tagGroupMsg, nMsgType) == 76 &&
                  offsetof(__tagGroupMsg, szFontName) == 78 &&
                  offsetof(__tagGroupMsg, szMsg) == 158 &&
                  offsetof(__tagGroupMsg, nPicCount) == 670 &&
                  offsetof(__tagGroupMsg, pics) == 672 &&
                  offsetof(__tagGroupMsg, nReserved) == 1572,
              "group message");

// 1228 (and the card of 1231).
struct __tagSetGroupCardReq {
    // nSex at 24 and szPhone at 26 pack with no padding. nShow at 234 ends the record at 236, a
    // multiple of 4.
    int nGroupId;
    int nUserId;
    char szName[16];
    short nSex;
    char szPhone[16];
    char szEmail[64];
    char szRemark[128];
    short nShow;
};
static_assert(sizeof(__tagSetGroupCardReq) == 236 && offsetof(__tagSetGroupCardReq, nSex) == 24 &&
                  offsetof(__tagSetGroupCardReq, szPhone) == 26 &&
                  offsetof(__tagSetGroupCardReq, szRemark) == 106 &&
                  offsetof(__tagSetGroupCardReq, nShow) == 234,
              "group card");

// 1232.
struct __tagSetGroupInfoReq {
    // The texts run from 8 to 400, so nType is at 400 and nAuth at 404. szNotice starts at 408 and
    // is not counted by sizeof, so the caller allocates 408 bytes plus the notice and its NUL.
    int nGroupId;
    int nUserId;
    char szGroupName[32];
    char szGroupClass[40];
    char szGroupSign[160];
    char szIntro[160];
    int nType;
    int nAuth;
    char szNotice[];
};
static_assert(offsetof(__tagSetGroupInfoReq, nType) == 400 &&
                  offsetof(__tagSetGroupInfoReq, szNotice) == 408,
              "group information");

// 1236.
struct __tagSetGroupAuthReq {
    // The short at 8 is padded to 12 because of the two ints.
    int nGroupId;
    int nUserId;
    short nAuth;
};
static_assert(sizeof(__tagSetGroupAuthReq) == 12, "set authorisation");

// 1240.
struct __tagSetGroupMsg {
    // The same padding as the authorisation request gives 12 bytes.
    int nGroupId;
    int nUserId;
    short nRecvType;
};
static_assert(sizeof(__tagSetGroupMsg) == 12, "set receive mode");

// 1301.
struct __tagFindGroupReq {
    int nGroupId;
};
static_assert(sizeof(__tagFindGroupReq) == 4, "find by id");

// 1302.
struct __tagFindGroupByCondReq {
    // nType follows the 32-byte key at 40 and is padded to 44.
    int nUserId;
    int nPage;
    char szKey[32];
    short nType;
};
static_assert(sizeof(__tagFindGroupByCondReq) == 44 &&
                  offsetof(__tagFindGroupByCondReq, nType) == 40,
              "find by condition");

// 1304.
struct __tagJoinGroupAuthReq {
    // Three ints and the 32-byte nickname put the unsized szMsg at 12 + 32 = 44.
    int nGroupId;
    int nUserId;
    int nAdminId;
    char szNickName[32];
    char szMsg[];
};
static_assert(offsetof(__tagJoinGroupAuthReq, szMsg) == 44, "join authorisation");

// 1350 (and the notice of 1350).
struct __tagSendShopInfoReq {
    int nUserId;
    int nShopId;
    int nType;
};
static_assert(sizeof(__tagSendShopInfoReq) == 12, "shop notice");

// ---- Replies and notices ---------------------------------------------------------------------

// 1202.
struct __tagGroupItem {
    // The short nType at 4 is followed directly by the texts from 6 to 166 and by nRecvType at
    // 166, so an item is 168 bytes with no padding. The list is 2 + 2 padding + 60 * 168 = 10084
    // bytes.
    int nGroupId;
    short nType;
    char szGroupName[32];
    char szGroupSign[128];
    short nRecvType;
};
struct __tagGetGroupResp {
    short nCount;
    __tagGroupItem items[60];
};
static_assert(sizeof(__tagGroupItem) == 168 && offsetof(__tagGroupItem, nRecvType) == 166 &&
                  sizeof(__tagGetGroupResp) == 10084,
              "group list");

// 1204.
struct __tagGroupMemberItem {
    // nRole at 8 leaves szNickName at 10 and szCardName at 42. nState at 74 is padded to 76 for
    // nHeadId, and szSign at 80 ends the item at 112.
    int nGroupId;
    int nUserId;
    short nRole;
    char szNickName[32];
    char szCardName[32];
    short nState;
    int nHeadId;
    char szSign[32];
};
struct __tagGetGroupMemberResp {
    // The two shorts fill the 4 bytes before the items, which gives 4 + 300 * 112 = 33604.
    short nType;
    short nCount;
    __tagGroupMemberItem items[300];
};
static_assert(sizeof(__tagGroupMemberItem) == 112 &&
                  offsetof(__tagGroupMemberItem, szCardName) == 42 &&
                  offsetof(__tagGroupMemberItem, nState) == 74 &&
                  offsetof(__tagGroupMemberItem, nHeadId) == 76 &&
                  offsetof(__tagGroupMemberItem, szSign) == 80 &&
                  sizeof(__tagGetGroupMemberResp) == 33604 &&
                  offsetof(__tagGetGroupMemberResp, items) == 4,
              "member list");

// 1206.
struct __tagGroupMemberStateItem {
    // Each state item is an int and a short padded to 8 bytes, so the reply is 2 + 2 padding + 200
    // * 8 = 1604.
    int nUserId;
    short nState;
};
struct __tagGetGroupMemberStateResp {
    short nCount;
    __tagGroupMemberStateItem items[200];
};
static_assert(sizeof(__tagGetGroupMemberStateResp) == 1604, "member states");

// 1208: the group messages kept for the user while offline.
struct __tagGroupOffMsgResp {
    // The count is padded to 4, and 50 group messages of 1576 bytes give 4 + 78800 = 78804.
    short nCount;
    __tagGroupMsg items[50];
};
static_assert(sizeof(__tagGroupOffMsgResp) == 78804 && offsetof(__tagGroupOffMsgResp, items) == 4,
              "group offline messages");

// One int: 1210, 1233, 1237 and 1245.
struct __tagGroupResultResp {
    int nResult;
};
static_assert(sizeof(__tagGroupResultResp) == 4, "one int");

// 1216.
struct __tagGroupSetItem {
    // A short and 32 chars make 34 bytes with only 2-byte alignment, so the items follow the count
    // with no padding: 2 + 100 * 34 = 3402.
    short nSetId;
    char szSetName[32];
};
struct __tagGetGroupSetResp {
    short nCount;
    __tagGroupSetItem items[100];
};
static_assert(sizeof(__tagGroupSetItem) == 34 && sizeof(__tagGetGroupSetResp) == 3402,
              "group sets");

// 1225.
struct __tagGroupMemberNumChangeNotice {
    // nChange at 8 is padded to 12 for nCount. nRole at 20 is followed directly by the two names
    // at 22 and 54. nType at 86 is padded to 88 for nHeadId, and szSign at 92 ends the record at
    // 124.
    int nGroupId;
    int nUserId;
    short nChange;
    int nCount;
    int nOperatorId;
    short nRole;
    char szNickName[32];
    char szGroupName[32];
    short nType;
    int nHeadId;
    char szSign[32];
};
static_assert(sizeof(__tagGroupMemberNumChangeNotice) == 124 &&
                  offsetof(__tagGroupMemberNumChangeNotice, nCount) == 12 &&
                  offsetof(__tagGroupMemberNumChangeNotice, nRole) == 20 &&
                  offsetof(__tagGroupMemberNumChangeNotice, szNickName) == 22 &&
                  offsetof(__tagGroupMemberNumChangeNotice, nType) == 86 &&
                  offsetof(__tagGroupMemberNumChangeNotice, nHeadId) == 88 &&
                  offsetof(__tagGroupMemberNumChangeNotice, szSign) == 92,
              "member count change");

// 1235. szReserved is never filled.
struct __tagGetGroupInfoResp {
    // szGroupClass starts at 8 + 32 + 32 = 72, and the texts reach 432 for nType. szNotice is at
    // 440 and nMemberCount at 568, and the 32 reserved bytes end the record at 604.
    int nGroupId;
    int nOwnerId;
    char szGroupName[32];
    char szOwnerName[32];
    char szGroupClass[40];
    char szGroupSign[160];
    char szIntro[160];
    int nType;
    int nAuth;
    char szNotice[128];
    int nMemberCount;
    char szReserved[32];
};
static_assert(sizeof(__tagGetGroupInfoResp) == 604 &&
                  offsetof(__tagGetGroupInfoResp, szGroupClass) == 72 &&
                  offsetof(__tagGetGroupInfoResp, nType) == 432 &&
                  offsetof(__tagGetGroupInfoResp, szNotice) == 440 &&
                  offsetof(__tagGetGroupInfoResp, nMemberCount) == 568,
              "group information");

// A group and one short: 1239 and 1243.
struct __tagGroupFlagResp {
    // An int and a short, padded to 8 bytes.
    int nGroupId;
    short nValue;
};
static_assert(sizeof(__tagGroupFlagResp) == 8, "group, value");

// 1251: each entry's area holds a picture record from its first byte (the area is not aligned
// for the record's ints). The entry has the layout of an offline notice entry.
struct __tagOffLinePicResp {
    // Only a 4-byte alignment of the entries matches the asserted size. That puts the items at 4
    // and makes each entry (10484 - 4) / 20 = 524 bytes.
    short nCount;
    __tagAuthOffMsgItem items[20];
};
static_assert(sizeof(__tagOffLinePicResp) == 10484, "offline pictures");

// 1303. szReserved is never filled.
struct __tagFindGroupItem {
    // nAuth at 76 is a short padded to 80 for nMemberCount. szGroupSign is at 92 and the reserved
    // text ends the item at 156. The reply is 4 + 10 * 156 = 1564 bytes.
    int nGroupId;
    char szGroupName[32];
    int nOwnerId;
    char szOwnerName[32];
    int nType;
    short nAuth;
    int nMemberCount;
    int nMaxCount;
    int nCreateTime;
    char szGroupSign[32];
    char szReserved[32];
};
struct __tagFindGroupResp {
    short nCount;
    __tagFindGroupItem items[10];
};
static_assert(sizeof(__tagFindGroupItem) == 156 && offsetof(__tagFindGroupItem, nAuth) == 76 &&
                  offsetof(__tagFindGroupItem, nMemberCount) == 80 &&
                  offsetof(__tagFindGroupItem, szGroupSign) == 92 &&
                  sizeof(__tagFindGroupResp) == 1564,
              "found groups");
