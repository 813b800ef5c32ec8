#pragma once

#include <cstddef>

// Records of the web chat, visitor and link messages: visitors of a shop's web chat and their
// state, the shop's notices, links sent person to person and in groups, group files, message
// history and helper lists, typing notices, graphic and team messages, resource and update
// notices. Plain fields with natural alignment; texts are NUL-terminated local text in fixed
// char arrays. A record that ends with an unsized text is allocated by the caller with room for
// it.

// ---- Requests --------------------------------------------------------------------------------

// 1604: a greeting to a visitor.
struct __tagSendWelcome {
    int nFrom;
    int nTo;
    char szText[];
};
static_assert(offsetof(__tagSendWelcome, szText) == 8, "text follows the ids");

// One visitor of 1605 and 1606.
struct __tagVisitorStateItem {
    int nVisitorId;
    short nState;
};
static_assert(sizeof(__tagVisitorStateItem) == 8, "visitor, state");

// 1605 and the reply 1606: at most 200 visitors travel whatever nCount says.
struct _tagVisitorState {
    short nCount;
    __tagVisitorStateItem visitors[200];
};
static_assert(sizeof(_tagVisitorState) == 1604 && offsetof(_tagVisitorState, visitors) == 4,
              "visitor state layout");

// 2021.
struct __tagSetWelcomeWordReq {
    int nUserId;
    char szWord[];
};
static_assert(offsetof(__tagSetWelcomeWordReq, szWord) == 4, "word follows the id");

// 2031.
struct __tagGetFriendAddressReq {
    int nUserId;
};
static_assert(sizeof(__tagGetFriendAddressReq) == 4, "user");

// The fields that every link starts with (2041, 2043, 2066, 2070).
#define KV_LINK_HEAD                                                                               \
    int nFrom;                                                                                     \
    int nTo;                                                                                       \
    int nMsgId;                                                                                    \
    short nType;                                                                                   \
    short nFlag;                                                                                   \
    char szTitle[256];                                                                             \
    char szUrl[1024]

// 2041: a link to a person. The time ends the record with the caller's length.
struct __tagUrlMsgReq {
    KV_LINK_HEAD;
    char szPicUrl[1024];
    char szTime[];
};
static_assert(offsetof(__tagUrlMsgReq, szTitle) == 16 && offsetof(__tagUrlMsgReq, szUrl) == 272 &&
                  offsetof(__tagUrlMsgReq, szPicUrl) == 1296 &&
                  offsetof(__tagUrlMsgReq, szTime) == 2320,
              "link layout");

// 2043: a link received.
struct __tagReceiveUrlResp {
    KV_LINK_HEAD;
    char szPicUrl[1024];
    char szTime[64];
};
static_assert(sizeof(__tagReceiveUrlResp) == 2384 && offsetof(__tagReceiveUrlResp, szTime) == 2320,
              "received link layout");

// 2066 and 2070: a link or a shared file in a group (nTo is the group). The picture address
// ends the record with the caller's length.
struct __tagGroupUrlMsgReq {
    KV_LINK_HEAD;
    char szPicUrl[];
};
static_assert(offsetof(__tagGroupUrlMsgReq, szPicUrl) == 1296, "group link layout");

// 2066: a group link received.
struct __tagGroupUrlMsgResp {
    KV_LINK_HEAD;
    char szPicUrl[1024];
};
static_assert(sizeof(__tagGroupUrlMsgResp) == 2320, "received group link layout");

#undef KV_LINK_HEAD

// 2044.
struct __tagCanSendUrlReq {
    int nFrom;
    int nTo;
};
static_assert(sizeof(__tagCanSendUrlReq) == 8, "from, to");

// 2050.
struct __tagGetHelperListReq {
    int nUserId;
    int nPage;
};
static_assert(sizeof(__tagGetHelperListReq) == 8, "user, page");

// 2052, both ways: someone is typing.
struct __tagUserIsWritingNotify {
    int nFrom;
    int nTo;
    int nState;
};
static_assert(sizeof(__tagUserIsWritingNotify) == 12, "from, to, state");

// 2060.
struct __tagHistoryMsgReq {
    int nUserId;
    int nPeerId;
    int nType;
    int nBeginTime;
    int nEndTime;
    int nPage;
};
static_assert(sizeof(__tagHistoryMsgReq) == 24, "six ints");

// 2062: a message was shown. The key ends the record with the caller's length.
struct __tagRenderMsgNotify {
    int nFrom;
    int nTo;
    int nMsgId;
    char szMsgKey[];
};
static_assert(offsetof(__tagRenderMsgNotify, szMsgKey) == 12, "key follows three ints");

// 2063 and 2064: a message or link was received.
struct __tagRecvMsgNotify {
    int nFrom;
    int nTo;
    int nMsgId;
    char szMsgKey[];
};
static_assert(offsetof(__tagRecvMsgNotify, szMsgKey) == 12, "key follows three ints");

// 2068.
struct __tagRenderOffMsgNotify {
    int nUserId;
    int nPeerId;
};
static_assert(sizeof(__tagRenderOffMsgNotify) == 8, "user, peer");

// 2072: a request that names two ids (here the group and the page).
struct __tagSimpleReqByID {
    int nId;
    int nParam;
};
static_assert(sizeof(__tagSimpleReqByID) == 8, "two ids");

// The fields that a group member's card starts with (2074, 2092).
#define KV_GROUP_MEMBER_HEAD                                                                       \
    int nGroupId;                                                                                  \
    int nUserId;                                                                                   \
    short nRole;                                                                                   \
    char szNickName[32];                                                                           \
    char szCard[32];                                                                               \
    short nSex;                                                                                    \
    int nState

// 2074. The remark ends the record with the caller's length.
struct __tagGroupMember {
    KV_GROUP_MEMBER_HEAD;
    char szRemark[];
};
static_assert(offsetof(__tagGroupMember, szCard) == 42 && offsetof(__tagGroupMember, nSex) == 74 &&
                  offsetof(__tagGroupMember, nState) == 76 &&
                  offsetof(__tagGroupMember, szRemark) == 80,
              "group member layout");

// 2092.
struct __tagGroupMemberInfoNotice {
    KV_GROUP_MEMBER_HEAD;
    char szRemark[32];
};
static_assert(sizeof(__tagGroupMemberInfoNotice) == 112, "group member notice layout");

#undef KV_GROUP_MEMBER_HEAD

// 2080: the whole record is the text, of the caller's length.
struct __tagUnifiedMsg {
    char szText[1];
};

// 2088: a message to many; at most 500 ids travel whatever nCount says.
struct __tagCastMsgReq {
    int nFrom;
    int nCount;
    int nTo[500];
    char szText[];
};
static_assert(offsetof(__tagCastMsgReq, nTo) == 8 && offsetof(__tagCastMsgReq, szText) == 2008,
              "team message layout");

// ---- Replies and notices ---------------------------------------------------------------------

// 1601: a visitor asks to chat. The address arrives raw.
struct __tagWebAddFriendNotice {
    int nShopId;
    int nVisitorId;
    short nType;
    int nTime;
    int nState;
    char szIp[16];
    char szName[128];
    char szFrom[128];
    char szPage[1024];
};
static_assert(sizeof(__tagWebAddFriendNotice) == 1316 &&
                  offsetof(__tagWebAddFriendNotice, nTime) == 12 &&
                  offsetof(__tagWebAddFriendNotice, szIp) == 20 &&
                  offsetof(__tagWebAddFriendNotice, szPage) == 292,
              "web visitor notice layout");

// 1603.
struct __tagWebStateNotice {
    int nVisitorId;
    short nState;
};
static_assert(sizeof(__tagWebStateNotice) == 8, "visitor, state");

// 2001: a visitor to remind the shop of.
struct __tagVisitorRemind {
    int nShopId;
    int nVisitorId;
    short nType;
    char szIp[16];
    char szName[128];
    char szFrom[128];
    char szPage[1024];
    char szTime[32];
};
static_assert(sizeof(__tagVisitorRemind) == 1340 && offsetof(__tagVisitorRemind, szIp) == 10 &&
                  offsetof(__tagVisitorRemind, szTime) == 1306,
              "visitor reminder layout");

// 2002.
struct __tagUpdateEmbedPage {
    int nShopId;
    int nVisitorId;
    short nType;
    int nTime;
};
static_assert(sizeof(__tagUpdateEmbedPage) == 16 && offsetof(__tagUpdateEmbedPage, nTime) == 12,
              "embedded page layout");

// 2032.
struct __tagGetFriendAddressResp {
    int nUserId;
    char szAddress[128];
};
static_assert(sizeof(__tagGetFriendAddressResp) == 132, "user, address");

// 2042 and 2045.
struct __tagUrlResultResp {
    short nResult;
};
static_assert(sizeof(__tagUrlResultResp) == 2, "one short");

// One helper of 2051. reserved is never filled.
struct __tagHelperItem {
    int nUserId;
    short nType;
    char szAccount[32];
    char szNickName[32];
    char szHead[32];
    char szSign[128];
    short nState;
    char reserved[552];
};
static_assert(sizeof(__tagHelperItem) == 784 && offsetof(__tagHelperItem, szHead) == 70 &&
                  offsetof(__tagHelperItem, nState) == 230,
              "helper entry layout");

struct __tagGetHelperListResp {
    int nUserId;
    short nPage;
    short nCount;
    __tagHelperItem helpers[200];
};
static_assert(sizeof(__tagGetHelperListResp) == 156808 &&
                  offsetof(__tagGetHelperListResp, helpers) == 8,
              "helper list layout");

// 2061: the count is the first int.
struct __tagGetHistoryMsgResp {
    int nCount;
    int nUserId;
    int nPeerId;
    int nTotal;
    char szMsg[50][4096];
};
static_assert(sizeof(__tagGetHistoryMsgResp) == 204816, "history layout");

// 2062, 2063 and 2064.
struct __tagMsgNotifyResp {
    int nFrom;
    int nTo;
    int nMsgId;
    char szMsgKey[64];
};
static_assert(sizeof(__tagMsgNotifyResp) == 76, "three ints, key");

// 2071, and one entry of 2073.
struct __tagGroupFileItem {
    int nGroupId;
    int nUserId;
    int nFileId;
    int nSize;
    short nType;
    short nFlag;
    char szName[256];
    char szUrl[1024];
    char szPicUrl[1024];
};
static_assert(sizeof(__tagGroupFileItem) == 2324 && offsetof(__tagGroupFileItem, szName) == 20,
              "group file layout");

struct __tagGroupFileListResp {
    int nGroupId;
    int nCount;
    __tagGroupFileItem files[50];
};
static_assert(sizeof(__tagGroupFileListResp) == 116208, "group file list layout");

// 2077 and 2079.
struct __tagHttpResource {
    char szType[32];
    char szVersion[32];
    char szName[32];
    char szHost[32];
    char szPath[32];
    char szUrl[1024];
    char szDesc[1024];
};
static_assert(sizeof(__tagHttpResource) == 2208, "resource layout");

// 2081 and 2089.
struct __tagRecvGraphicMsgResp {
    int nResult;
    char szMsgId[64];
};
static_assert(sizeof(__tagRecvGraphicMsgResp) == 68, "result, message id");

// 2082 and 2085.
struct __tagRecvGraphicMsg {
    char szMsg[4096];
};

// 2094.
struct __tagClientUpdateInfoResp {
    int nVersion;
    char szUrl[1024];
};
static_assert(sizeof(__tagClientUpdateInfoResp) == 1028, "version, address");
