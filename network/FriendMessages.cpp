/*
 * Holds the friend family's field tables and its receive rows. The message tables close with
 * MSG_END before MSG_DONE, while the stored-notice tables do not. The offline-notice reply 1022 is
 * decoded by hand: SCAuthOffMsgResp reads a count and entries whose stored notice is a fixed-size
 * binary item. It copies that item out and decodes it with the table StoredNoticeFields finds for
 * the entry's command. Picture notices found this way are acted on at once, either passed to
 * NetHelper or saved through SavePicMsg, which writes to UserDBMgr, updates TransInfo and reports
 * to the connection.
 */
#include "FriendMessages.h"

#include <winsock2.h>
#include <windows.h>

#include <cstring>

#include "ChatMsg.h"
#include "ClientWrapper.h"
#include "GroupMessages.h"
#include "NetHelper.h"
#include "TransInfo.h"
#include "UserDBMgr.h"

// Field lists that several messages share.
#define ADD_FRIEND_FIELDS(T)                                                                       \
    MSG_INT(T, nUserId), MSG_INT(T, nFriendId), MSG_SHORT(T, nSetId), MSG_SHORT(T, nHeadId),       \
        MSG_UTF8(T, szNickName), MSG_UTF8(T, szFriendName), MSG_UTF8(T, szMsg),                    \
        MSG_SHORT(T, nResult)

// Differs from ADD_FRIEND_FIELDS only after szMsg: szSign and nType stand in place of nResult.
#define ADD_FRIEND_AUTH_FIELDS(T)                                                                  \
    MSG_INT(T, nUserId), MSG_INT(T, nFriendId), MSG_SHORT(T, nSetId), MSG_SHORT(T, nHeadId),       \
        MSG_UTF8(T, szNickName), MSG_UTF8(T, szFriendName), MSG_UTF8(T, szMsg),                    \
        MSG_UTF8(T, szSign), MSG_SHORT(T, nType)

// The profile: sent by 1073 with the home page raw, read from 1072 as UTF-8.
#define PROFILE_FIELDS(T, HOME_PAGE)                                                               \
    MSG_INT(T, nUserId), MSG_UTF8(T, szNickName), MSG_SHORT(T, nSex), MSG_UTF8(T, szSign),         \
        MSG_UTF8(T, szAddress), MSG_UTF8(T, szBirthday), MSG_SHORT(T, nAge), MSG_INT(T, nHeadId),  \
        MSG_SHORT(T, nBlood), MSG_INT(T, nProvince), MSG_INT(T, nCity), MSG_UTF8(T, szPhone),      \
        MSG_UTF8(T, szEmail), MSG_UTF8(T, szMobile), MSG_UTF8(T, szZip), MSG_UTF8(T, szIm),        \
        MSG_UTF8(T, szIntro), MSG_SHORT(T, nJob), MSG_SHORT(T, nEducation),                        \
        MSG_SHORT(T, nShowInfo), HOME_PAGE(T, szHomePage), MSG_SHORT(T, nAuth)

// ---- Requests --------------------------------------------------------------------------------

const MsgField kUidReq[] = {MSG_INT(__tagUidReq, nUserId), MSG_END, MSG_DONE};

// The count is followed by each id as a bare int; the MSG_END after MSG_ARRAY_END closes the
// message, not an entry.
const MsgField kGetFriendStateReq[] = {
    MSG_COUNT(__tagGetFriendStateReq, nCount),
    MSG_ARRAY(__tagGetFriendStateReq, nUserId, int, ARRAY_NEEDS_ENTRIES),
    MSG_ENTRY(FIELD_INT, int),
    MSG_ARRAY_END,
    MSG_END,
    MSG_DONE,
};

const MsgField kChangeStateReq[] = {
    MSG_INT(__tagChangeStateReq, nUserId),
    MSG_SHORT(__tagChangeStateReq, nState),
    MSG_END,
    MSG_DONE,
};

const MsgField kAddFriendSetReq[] = {
    MSG_INT(__tagAddFriendSetReq, nUserId),
    MSG_SHORT(__tagAddFriendSetReq, nSetId),
    MSG_LAST_UTF8(__tagAddFriendSetReq, szSetName),
    MSG_END,
    MSG_DONE,
};

const MsgField kDeleteFriendSetReq[] = {
    MSG_INT(__tagDeleteFriendSetReq, nUserId),
    MSG_SHORT(__tagDeleteFriendSetReq, nSetId),
    MSG_END,
    MSG_DONE,
};

// Same fields as kAddFriendSetReq, for a different record type.
const MsgField kModflyFriendSetReq[] = {
    MSG_INT(__tagModflyFriendSetReq, nUserId),
    MSG_SHORT(__tagModflyFriendSetReq, nSetId),
    MSG_LAST_UTF8(__tagModflyFriendSetReq, szSetName),
    MSG_END,
    MSG_DONE,
};

// szKey sits between two numbers, so it takes plain MSG_UTF8 rather than a MSG_LAST form.
const MsgField kFindReq[] = {
    MSG_SHORT(__tagFindReq, nType),
    MSG_UTF8(__tagFindReq, szKey),
    MSG_INT(__tagFindReq, nPage),
    MSG_END,
    MSG_DONE,
};

const MsgField kFindSeniorReq[] = {
    MSG_SHORT(__tagFindSeniorReq, nOnline),
    MSG_INT(__tagFindSeniorReq, nProvince),
    MSG_INT(__tagFindSeniorReq, nCity),
    MSG_INT(__tagFindSeniorReq, nAge),
    MSG_SHORT(__tagFindSeniorReq, nSex),
    MSG_SHORT(__tagFindSeniorReq, nHasPhoto),
    MSG_SHORT(__tagFindSeniorReq, nPage),
    MSG_END,
    MSG_DONE,
};

const MsgField kAddOneFriendReq[] = {
    MSG_INT(__tagAddOneFriendReq, nUserId),
    MSG_INT(__tagAddOneFriendReq, nFriendId),
    MSG_SHORT(__tagAddOneFriendReq, nSetId),
    MSG_END,
    MSG_DONE,
};

// The request and the 1052 and 1053 notices use the same macro, so their records must keep
// matching field names.
const MsgField kAddFriendReq[] = {ADD_FRIEND_FIELDS(__tagAddFriend), MSG_END, MSG_DONE};

const MsgField kAddFriendAuthReq[] = {
    ADD_FRIEND_AUTH_FIELDS(__tagAddFriendAuthReq),
    MSG_END,
    MSG_DONE,
};

// The handling answer uses the ADD_FRIEND_FIELDS list ending in nResult, not the auth list it
// answers.
const MsgField kAddFriendAuthHandle[] = {
    ADD_FRIEND_FIELDS(__tagAddFriendAuthResp),
    MSG_END,
    MSG_DONE,
};

const MsgField kMoveFriendReq[] = {
    MSG_INT(__tagMoveFriendReq, nUserId),
    MSG_INT(__tagMoveFriendReq, nFriendId),
    MSG_SHORT(__tagMoveFriendReq, nFromSet),
    MSG_SHORT(__tagMoveFriendReq, nToSet),
    MSG_END,
    MSG_DONE,
};

const MsgField kDeleteFriendReq[] = {
    MSG_INT(__tagDeleteFriendReq, nUserId),
    MSG_INT(__tagDeleteFriendReq, nFriendId),
    MSG_SHORT(__tagDeleteFriendReq, nBoth),
    MSG_END,
    MSG_DONE,
};

const MsgField kSetAuthReq[] = {
    MSG_INT(__tagSetAuthReq, nUserId),
    MSG_SHORT(__tagSetAuthReq, nAuth),
    MSG_END,
    MSG_DONE,
};

// The profile is sent with the home page raw and closes with two MSG_END items; kLookInfoResp
// reads the profile with the same two.
const MsgField kModfilyInfoReq[] = {
    PROFILE_FIELDS(__tagModfilyInfoReq, MSG_RAW),
    MSG_END,
    MSG_END,
    MSG_DONE,
};

const MsgField kGetMobileReq[] = {MSG_INT(__tagGetMobileReq, nUserId), MSG_END, MSG_DONE};

// nType precedes the id here, unlike the other requests of the family.
const MsgField kModUserImageReq[] = {
    MSG_SHORT(__tagModHeadImageReq, nType),
    MSG_INT(__tagModHeadImageReq, nUserId),
    MSG_INT(__tagModHeadImageReq, nHeadId),
    MSG_END,
    MSG_DONE,
};

const MsgField kModifySignReq[] = {
    MSG_INT(__tagModSignReq, nUserId),
    MSG_LAST_UTF8(__tagModSignReq, szSign),
    MSG_END,
    MSG_DONE,
};

const MsgField kModFriendRemarkReq[] = {
    MSG_INT(__tagModFriendRemarkReq, nUserId),
    MSG_INT(__tagModFriendRemarkReq, nFriendId),
    MSG_LAST_UTF8(__tagModFriendRemarkReq, szRemark),
    MSG_END,
    MSG_DONE,
};

// ---- Replies and notices ---------------------------------------------------------------------

const MsgField kGetFriendSetResp[] = {
    MSG_COUNT(__tagGetFriendSetResp, nCount),
    MSG_ARRAY(__tagGetFriendSetResp, items, __tagFriendSetItem, 0),
    MSG_SHORT(__tagFriendSetItem, nSetId),
    MSG_UTF8(__tagFriendSetItem, szSetName),
    MSG_SHORT(__tagFriendSetItem, nOrder),
    MSG_END,
    MSG_ARRAY_END,
    MSG_END,
    MSG_DONE,
};

// nType comes before the count, so MSG_COUNT need not be the first item; szHead is read raw while
// the other texts are UTF-8.
const MsgField kGetFriendListResp[] = {
    MSG_SHORT(__tagGetFriendListResp, nType),
    MSG_COUNT(__tagGetFriendListResp, nCount),
    MSG_ARRAY(__tagGetFriendListResp, items, __tagFriendItem, 0),
    MSG_INT(__tagFriendItem, nUserId),
    MSG_SHORT(__tagFriendItem, nSetId),
    MSG_UTF8(__tagFriendItem, szNickName),
    MSG_UTF8(__tagFriendItem, szRemark),
    MSG_RAW(__tagFriendItem, szHead),
    MSG_UTF8(__tagFriendItem, szSign),
    MSG_SHORT(__tagFriendItem, nState),
    MSG_UTF8(__tagFriendItem, szMobile),
    MSG_END,
    MSG_ARRAY_END,
    MSG_END,
    MSG_DONE,
};

const MsgField kGetFriendStateResp[] = {
    MSG_COUNT(__tagGetFriendStateResp, nCount),
    MSG_ARRAY(__tagGetFriendStateResp, items, __tagFriendStateItem, 0),
    MSG_INT(__tagFriendStateItem, nUserId),
    MSG_SHORT(__tagFriendStateItem, nState),
    MSG_END,
    MSG_ARRAY_END,
    MSG_END,
    MSG_DONE,
};

// Each entry is a single UTF-8 text in a 4096-byte slot of szMsg; three MSG_DISCARD items stand
// between the count and the entries.
const MsgField kOffMsgResp[] = {
    MSG_COUNT(__tagOffMsgResp, nCount),
    MSG_DISCARD,
    MSG_DISCARD,
    MSG_DISCARD,
    MSG_ARRAY(__tagOffMsgResp, szMsg, char[4096], 0),
    MSG_ENTRY(FIELD_UTF8, char[4096]),
    MSG_END,
    MSG_ARRAY_END,
    MSG_END,
    MSG_DONE,
};

const MsgField kChangeStateResp[] = {
    MSG_INT(__tagChangeStateResp, nUserId),
    MSG_SHORT(__tagChangeStateResp, nState),
    MSG_END,
    MSG_DONE,
};

const MsgField kAddFriendSetResp[] = {
    MSG_INT(__tagAddFriendSetResp, nUserId),
    MSG_SHORT(__tagAddFriendSetResp, nSetId),
    MSG_UTF8(__tagAddFriendSetResp, szSetName),
    MSG_END,
    MSG_DONE,
};

const MsgField kDeleteFriendSetResp[] = {
    MSG_INT(__tagDeleteFriendSetResp, nUserId),
    MSG_SHORT(__tagDeleteFriendSetResp, nSetId),
    MSG_END,
    MSG_DONE,
};

const MsgField kModifyFriendSetResp[] = {
    MSG_INT(__tagModifyFriendSetResp, nUserId),
    MSG_SHORT(__tagModifyFriendSetResp, nSetId),
    MSG_UTF8(__tagModifyFriendSetResp, szSetName),
    MSG_END,
    MSG_DONE,
};

// nAuth is read as an int here, while kSetAuthReq and kGetAuthResp carry it as a short.
const MsgField kFindResp[] = {
    MSG_COUNT(__tagFindResp, nCount),
    MSG_ARRAY(__tagFindResp, items, __tagFindItem, 0),
    MSG_INT(__tagFindItem, nUserId),
    MSG_UTF8(__tagFindItem, szNickName),
    MSG_SHORT(__tagFindItem, nSex),
    MSG_SHORT(__tagFindItem, nAge),
    MSG_INT(__tagFindItem, nProvince),
    MSG_INT(__tagFindItem, nCity),
    MSG_SHORT(__tagFindItem, nState),
    MSG_SHORT(__tagFindItem, nHeadId),
    MSG_INT(__tagFindItem, nAuth),
    MSG_UTF8(__tagFindItem, szSign),
    MSG_UTF8(__tagFindItem, szAddress),
    MSG_END,
    MSG_ARRAY_END,
    MSG_END,
    MSG_DONE,
};

const MsgField kAddOneFriendResp[] = {
    MSG_INT(__tagAddOneFriendResp, nUserId),
    MSG_INT(__tagAddOneFriendResp, nFriendId),
    MSG_SHORT(__tagAddOneFriendResp, nResult),
    MSG_END,
    MSG_DONE,
};

// kStoredAddFriend lists the same macro without MSG_END for the stored copy of this notice.
const MsgField kAddFriendNotice[] = {ADD_FRIEND_FIELDS(__tagAddFriendNotice), MSG_END, MSG_DONE};

const MsgField kAddFriendAuthNotice[] = {
    ADD_FRIEND_AUTH_FIELDS(__tagAddFriendAuthNotice),
    MSG_END,
    MSG_DONE,
};

const MsgField kMoveFriendResp[] = {
    MSG_INT(__tagMoveFriendResp, nUserId),
    MSG_INT(__tagMoveFriendResp, nFriendId),
    MSG_SHORT(__tagMoveFriendResp, nFromSet),
    MSG_SHORT(__tagMoveFriendResp, nToSet),
    MSG_END,
    MSG_DONE,
};

// Carries only the friend and the result; there is no nUserId.
const MsgField kDeleteFriendResp[] = {
    MSG_INT(__tagDeleteFriendResp, nFriendId),
    MSG_SHORT(__tagDeleteFriendResp, nResult),
    MSG_END,
    MSG_DONE,
};

const MsgField kGetAuthResp[] = {
    MSG_INT(__tagGetAuthResp, nUserId),
    MSG_SHORT(__tagGetAuthResp, nAuth),
    MSG_END,
    MSG_DONE,
};

const MsgField kGetLoginHistoryResp[] = {
    MSG_COUNT(__tagGetLoginHistoryResp, nCount),
    MSG_ARRAY(__tagGetLoginHistoryResp, items, __tagLoginHistoryItem, 0),
    MSG_INT(__tagLoginHistoryItem, nTime),
    MSG_UTF8(__tagLoginHistoryItem, szIp),
    MSG_UTF8(__tagLoginHistoryItem, szPlace),
    MSG_END,
    MSG_ARRAY_END,
    MSG_END,
    MSG_DONE,
};

// Unlike kModfilyInfoReq, this table reads the home page as UTF-8, and szRemark follows the
// profile.
const MsgField kLookInfoResp[] = {
    PROFILE_FIELDS(__tagLookInfoResp, MSG_UTF8),
    MSG_UTF8(__tagLookInfoResp, szRemark),
    MSG_END,
    MSG_END,
    MSG_DONE,
};

const MsgField kGetMobileResp[] = {
    MSG_INT(__tagGetMobileResp, nUserId),
    MSG_UTF8(__tagGetMobileResp, szMobile),
    MSG_END,
    MSG_DONE,
};

// szHead is raw here too, as in the friend list entries.
const MsgField kGetVistorResp[] = {
    MSG_COUNT(__tagGetVistorResp, nCount),
    MSG_ARRAY(__tagGetVistorResp, items, __tagVistorItem, 0),
    MSG_INT(__tagVistorItem, nUserId),
    MSG_UTF8(__tagVistorItem, szNickName),
    MSG_RAW(__tagVistorItem, szHead),
    MSG_UTF8(__tagVistorItem, szSign),
    MSG_END,
    MSG_ARRAY_END,
    MSG_END,
    MSG_DONE,
};

const MsgField kLookSignResp[] = {
    MSG_INT(__tagLookSignResp, nUserId),
    MSG_UTF8(__tagLookSignResp, szSign),
    MSG_END,
    MSG_DONE,
};

const MsgField kModFriendRemarkResp[] = {
    MSG_INT(__tagModFriendRemarkResp, nUserId),
    MSG_INT(__tagModFriendRemarkResp, nFriendId),
    MSG_UTF8(__tagModFriendRemarkResp, szRemark),
    MSG_END,
    MSG_DONE,
};

// ---- Offline notices -------------------------------------------------------------------------

namespace {

// A stored notice is its message's body without the end item, read from the first byte of the
// entry's area. The web notices leave their first field zero, and 1610 carries its time last.
const MsgField kStoredAddFriend[] = {ADD_FRIEND_FIELDS(__tagAddFriendNotice), MSG_DONE};
const MsgField kStoredAddFriendAuth[] = {ADD_FRIEND_AUTH_FIELDS(__tagAddFriendAuthNotice),
                                         MSG_DONE};
// One table serves both stored picture commands; actOnPicture tells them apart after decoding.
const MsgField kStoredPicture[] = {PICTURE_FIELDS(__tagSendPicReq), MSG_DONE};

// The group notices reuse field macros whose text kind is set to MSG_UTF8, since these tables are
// only passed to UnpackFields.
const MsgField kStoredJoinGroup[] = {JOIN_GROUP_NOTICE_FIELDS(__tagJoinGroupNotice), MSG_DONE};
const MsgField kStoredHandleApplyJoinGroup[] = {
    HANDLE_APPLY_JOIN_GROUP_FIELDS(__tagHandleApplyJoinGroupNotice, MSG_UTF8),
    MSG_DONE,
};
const MsgField kStoredInviteJoinGroup[] = {
    INVITE_JOIN_GROUP_NOTICE_FIELDS(__tagInviteJoinGroupNotice),
    MSG_DONE,
};
const MsgField kStoredHandleInviteJoinGroup[] = {
    HANDLE_INVITE_JOIN_GROUP_FIELDS(__tagHandleInviteJoinGroupNotice, MSG_UTF8),
    MSG_DONE,
};
const MsgField kStoredQuitGroup[] = {QUIT_GROUP_FIELDS(__tagQuitGroupNotice), MSG_DONE};
const MsgField kStoredDeleteGroupMember[] = {GROUP_USER_FIELDS(__tagDeleteGroupMemberResp),
                                             MSG_DONE};
const MsgField kStoredJoinGroupAuth[] = {
    JOIN_GROUP_AUTH_FIELDS(__tagJoinGroupAuthNotice, MSG_UTF8),
    MSG_DONE,
};

// szContent is raw among UTF-8 texts, as in the other two web notices below.
const MsgField kStoredOrderState[] = {
    MSG_INT(__tagWebInfoOrderStateNotice, nUserId),
    MSG_UTF8(__tagWebInfoOrderStateNotice, szOrderId),
    MSG_INT(__tagWebInfoOrderStateNotice, nState),
    MSG_SHORT(__tagWebInfoOrderStateNotice, nType),
    MSG_RAW(__tagWebInfoOrderStateNotice, szContent),
    MSG_UTF8(__tagWebInfoOrderStateNotice, szBuyer),
    MSG_UTF8(__tagWebInfoOrderStateNotice, szSeller),
    MSG_INT(__tagWebInfoOrderStateNotice, nTime),
    MSG_DONE,
};

const MsgField kStoredSysMsg[] = {
    MSG_INT(__tagWebInfoSysMsgNotice, nUserId),
    MSG_UTF8(__tagWebInfoSysMsgNotice, szTitle),
    MSG_RAW(__tagWebInfoSysMsgNotice, szContent),
    MSG_INT(__tagWebInfoSysMsgNotice, nTime),
    MSG_DONE,
};

const MsgField kStoredInnerMsg[] = {
    MSG_INT(__tagWebInfoInnerMsgNotice, nUserId),
    MSG_INT(__tagWebInfoInnerMsgNotice, nFrom),
    MSG_UTF8(__tagWebInfoInnerMsgNotice, szNickName),
    MSG_UTF8(__tagWebInfoInnerMsgNotice, szTitle),
    MSG_RAW(__tagWebInfoInnerMsgNotice, szContent),
    MSG_INT(__tagWebInfoInnerMsgNotice, nTime),
    MSG_DONE,
};

// Pairs a command with the table that its stored notice is decoded by.
struct StoredNotice {
    int command;
    const MsgField* fields;
};

// Searched in order by StoredNoticeFields; 1053 and 1058 share kStoredAddFriend. Only the two P2P
// picture commands lead to any action after decoding.
const StoredNotice kStoredNotices[] = {
    {1053, kStoredAddFriend},
    {1056, kStoredAddFriendAuth},
    {1058, kStoredAddFriend},
    {CMD_P2P_PIC_NOTICE, kStoredPicture},
    {CMD_P2P_PIC_ARRIVED, kStoredPicture},
    {1213, kStoredJoinGroup},
    {1215, kStoredHandleApplyJoinGroup},
    {1217, kStoredInviteJoinGroup},
    {1219, kStoredHandleInviteJoinGroup},
    {1221, kStoredQuitGroup},
    {1223, kStoredDeleteGroupMember},
    {1304, kStoredJoinGroupAuth},
    {1610, kStoredOrderState},
    {1611, kStoredSysMsg},
    {1612, kStoredInnerMsg},
};

// Every stored record must fit the entry's area.
constexpr size_t kAreaSize = sizeof(__tagAuthOffMsgItem::szData);
// Checked at compile time, so growing one of these records past szData stops the build rather than
// overrunning an entry.
static_assert(sizeof(__tagSendPicReq) <= kAreaSize &&
                  sizeof(__tagAddFriendAuthNotice) <= kAreaSize &&
                  sizeof(__tagWebInfoInnerMsgNotice) <= kAreaSize &&
                  sizeof(__tagWebInfoSysMsgNotice) <= kAreaSize &&
                  sizeof(__tagWebInfoOrderStateNotice) <= kAreaSize &&
                  sizeof(__tagInviteJoinGroupNotice) <= kAreaSize,
              "stored notices fit the area");

} // namespace

// A linear scan of the fifteen entries. The first match wins, and an unlisted command gives NULL,
// which leaves the entry's area zeroed.
const MsgField* StoredNoticeFields(int command)
{
    for (const StoredNotice& notice : kStoredNotices)
        if (notice.command == command)
            return notice.fields;
    return nullptr;
}

// Stores an arrived picture in the local database and tells the user interface; any other command,
// or a NULL record, returns with no effect.
void SavePicMsg(ClientWrapper* conn, int command, const __tagSendPicReq* record)
{
    if (!record || (command != CMD_P2P_PIC_ARRIVED && command != CMD_GROUP_PIC_ARRIVED))
        return;
    NOTIFY_UI_TYPE notice;
    if (command == CMD_P2P_PIC_ARRIVED) {
        UserDBMgr::Instance().SaveP2PMsgPic(record->nFrom, record->nTo, record->szTime,
                                            record->nType, record->szFileName, 0, 0);
        notice = NOTIFY_P2P_PIC_ARRIVED;
    } else {
        UserDBMgr::Instance().SaveGroupMsgPic(record->nFrom, record->nTo, record->szTime,
                                              record->nType, record->szFileName);
        notice = NOTIFY_GROUP_PIC_ARRIVED;
    }
    // TransInfo is updated before the report, even when conn is NULL; only reportNotify needs the
    // connection.
    TransInfo::Instance().SetSendPicInfo(notice, record);
    if (conn)
        conn->reportNotify(notice, record);
}

// Matches the DispatchDecode signature so a DISPATCH_DECODE row can call it. A message object on
// the stack wraps the caller's record, and conn is kept for the picture handling of its entries.
bool SCAuthOffMsgResp::decode(ClientWrapper* conn, const char* packet, int length, void* record)
{
    SCAuthOffMsgResp message(static_cast<__tagAuthOffMsgResp*>(record), conn);
    return message.unpack(packet, length);
}

bool SCAuthOffMsgResp::unpack(const char* packet, int length)
{
    const char* p;
    const char* end;
    // A NULL record, or a failed body read, fails the reply at once.
    if (!m_record || !body(packet, length, &p, &end))
        return false;
    // Zeroing first leaves unused entries, and the area of entries whose command has no stored
    // table, all zero.
    memset(m_record, 0, sizeof *m_record);
    // nCount keeps the received value even when it exceeds the items capacity, so readers of the
    // record must bound by both.
    if (!BodyItems::getShort(&m_record->nCount, &p, end))
        return false;
    const int capacity = static_cast<int>(sizeof m_record->items / sizeof m_record->items[0]);
    // A count of zero or less decodes no entry and goes straight to the closing skip.
    for (int i = 0; i < m_record->nCount && i < capacity; ++i)
        if (!unpackEntry(&m_record->items[i], &p, end))
            return false;
    return BodyItems::skipToEnd(&p, end);
}

bool SCAuthOffMsgResp::unpackEntry(__tagAuthOffMsgItem* entry, const char** cursor, const char* end)
{
    // Each entry opens with sender, receiver and the stored notice's command, read before the
    // binary item.
    if (!BodyItems::getInt(&entry->nFrom, cursor, end) ||
        !BodyItems::getInt(&entry->nTo, cursor, end) ||
        !BodyItems::getShort(&entry->nCommand, cursor, end))
        return false;
    // The stored notice is taken as exactly STORED_SIZE bytes; a shorter binary item, or one
    // that the message ends inside, fails the decode rather than be read past.
    const char* p = *cursor;
    // The item needs one type byte, a big-endian 32-bit length and STORED_SIZE bytes after them,
    // so fewer than 5 + STORED_SIZE remaining bytes fail. A declared length above STORED_SIZE
    // passes, but only STORED_SIZE bytes are taken, and the cursor moves by exactly 5 +
    // STORED_SIZE.
    if (end - p < 5 + STORED_SIZE || p[0] != ITEM_BINARY ||
        GetBigEndian32(p + 1) < unsigned(STORED_SIZE))
        return false;
    // Decoding from a local copy bounds every field read to those STORED_SIZE bytes, whatever
    // follows in the packet.
    char stored[STORED_SIZE];
    memcpy(stored, p + 5, sizeof stored);
    *cursor = p + 5 + STORED_SIZE;

    if (const MsgField* fields = StoredNoticeFields(entry->nCommand)) {
        const char* q = stored;
        // Decodes into szData from its first byte; a field that runs past the copy fails the whole
        // reply.
        if (!UnpackFields(fields, entry->szData, &q, stored + sizeof stored))
            return false;
        // Runs only after a successful decode, so a picture is never acted on half-filled.
        actOnPicture(entry->nCommand, entry->szData);
    }
    return BodyItems::skipToEnd(cursor, end);
}

void SCAuthOffMsgResp::actOnPicture(int command, const char* area)
{
    // Only the two P2P picture commands act; every other stored notice is just kept in szData.
    if (command != CMD_P2P_PIC_NOTICE && command != CMD_P2P_PIC_ARRIVED)
        return;
    // The area is not aligned for the record's ints: the calls get an aligned copy.
    __tagSendPicReq picture;
    // Copies sizeof picture bytes, which the static_assert above keeps within szData.
    memcpy(&picture, area, sizeof picture);
    // A notice goes to NetHelper with its command; an arrival is saved through SavePicMsg with
    // this message's connection, which SavePicMsg also accepts as NULL.
    if (command == CMD_P2P_PIC_NOTICE)
        NetHelper::Instance().onSendPicNotice(&picture, CMD_P2P_PIC_NOTICE);
    else
        SavePicMsg(m_conn, command, &picture);
}

// ---- Receive dispatch ------------------------------------------------------------------------

namespace {

// 1014 and 1016 use DISPATCH_DELIVER_OR_2, so a failed set or list decode is reported as event 2.
// 1022 is the only row with a hand-written decoder. 1052 and 1053 decode into the same notice
// class, as do 1055 and 1056.
const DispatchRow kFriendRows[] = {
    DISPATCH_TABLE(1014, DISPATCH_DELIVER_OR_2, SCGetFriendSetResp),
    DISPATCH_TABLE(1016, DISPATCH_DELIVER_OR_2, SCGetFriendListResp),
    DISPATCH_TABLE(1018, DISPATCH_DELIVER, SCGetFriendStateResp),
    DISPATCH_TABLE(1020, DISPATCH_DELIVER, SCOffMsgResp),
    DISPATCH_DECODE(1022, DISPATCH_DELIVER, SCAuthOffMsgResp),
    DISPATCH_TABLE(1032, DISPATCH_DELIVER, SCChangeStateResp),
    DISPATCH_TABLE(1034, DISPATCH_DELIVER, SCAddFriendSetResp),
    DISPATCH_TABLE(1036, DISPATCH_DELIVER, SCDeleteFriendSetResp),
    DISPATCH_TABLE(1038, DISPATCH_DELIVER, SCModifyFriendSetResp),
    DISPATCH_TABLE(1041, DISPATCH_DELIVER, SCFindResp),
    DISPATCH_TABLE(1043, DISPATCH_DELIVER, SCAddOneFriendResp),
    DISPATCH_TABLE(1052, DISPATCH_DELIVER, SCAddFriendNotice),
    DISPATCH_TABLE(1053, DISPATCH_DELIVER, SCAddFriendNotice),
    DISPATCH_TABLE(1055, DISPATCH_DELIVER, SCAddFriendAuthNotice),
    DISPATCH_TABLE(1056, DISPATCH_DELIVER, SCAddFriendAuthNotice),
    DISPATCH_TABLE(1058, DISPATCH_DELIVER, SCAddFriendAuthRespNotice),
    DISPATCH_TABLE(1060, DISPATCH_DELIVER, SCMoveFriendResp),
    DISPATCH_TABLE(1062, DISPATCH_DELIVER, SCDeleteFriendResp),
    DISPATCH_TABLE(1066, DISPATCH_DELIVER, SCGetAuthResp),
    DISPATCH_TABLE(1068, DISPATCH_DELIVER, SCGetLoginHistoryResp),
    DISPATCH_TABLE(1072, DISPATCH_DELIVER, SCLookInfoResp),
    DISPATCH_TABLE(1076, DISPATCH_DELIVER, SCGetMobileResp),
    DISPATCH_TABLE(1078, DISPATCH_DELIVER, SCGetVistorResp),
    DISPATCH_TABLE(1086, DISPATCH_DELIVER, SCLookSignResp),
    DISPATCH_TABLE(1089, DISPATCH_DELIVER, SCModFriendRemarkResp),
};

} // namespace

// The count, 25 rows, comes from the array; Dispatch.cpp merges these rows with the other
// families'.
const DispatchFamily g_friendDispatch = {kFriendRows, sizeof kFriendRows / sizeof kFriendRows[0]};
