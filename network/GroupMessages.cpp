/*
 * Describes, as field tables, the wire layout of every group request, reply and notice, and maps
 * the group command numbers that arrive to the decoders that read them. The header pairs each
 * table with a command and a record through CSTableReq and SCTableResp, so the order of the items
 * in a table is the order of the fields on the wire. Three replies whose shape depends on their
 * own data are decoded by hand instead (1222, 1208 and 1251). They walk one cursor through the
 * body, using small partial tables so they can stop, branch or call out between groups of fields.
 * The dispatch table at the end puts table-driven and hand-decoded rows side by side under
 * g_groupDispatch.
 */
#include "GroupMessages.h"

#include <winsock2.h>
#include <windows.h>

#include <cstring>

#include "BaseInfo.h"
#include "ChatMessages.h"
#include "ClientWrapper.h"
#include "NetHelper.h"
#include "NetLog.h"

// The fields of a group message up to its last int, which travels right after the picture
// count (before the pictures).
#define GROUP_MSG_HEAD_FIELDS(T)                                                                   \
    MSG_INT(T, nFrom), MSG_INT(T, nGroupId), MSG_INT(T, nMsgId), CHAT_TEXT_FIELDS(T),              \
        MSG_COUNT(T, nPicCount), MSG_INT(T, nReserved)

// Members of the requests that carry a counted list of ids.
#define ID_LIST(T, f, flags) MSG_ARRAY(T, f, int, flags), MSG_ENTRY(FIELD_INT, int), MSG_ARRAY_END

// ---- Requests --------------------------------------------------------------------------------

const MsgField kGetGroupMemberReq[] = {
    MSG_COUNT(__tagGetGroupMemberReq, nCount),
    ID_LIST(__tagGetGroupMemberReq, nGroupId, ARRAY_NEEDS_ENTRIES),
    MSG_END,
    MSG_DONE,
};

// Same shape as the member request: the count item, then the ids it counts, each read as a single
// int entry.
const MsgField kGetGroupMemberStateReq[] = {
    MSG_COUNT(__tagGetGroupMemberStateReq, nCount),
    ID_LIST(__tagGetGroupMemberStateReq, nGroupId, ARRAY_NEEDS_ENTRIES),
    MSG_END,
    MSG_DONE,
};

// The user id travels before the count, so the count is not the first item here.
const MsgField kGroupOffMsgReq[] = {
    MSG_INT(__tagGroupOffMsgReq, nUserId),
    MSG_COUNT(__tagGroupOffMsgReq, nCount),
    ID_LIST(__tagGroupOffMsgReq, nGroupId, ARRAY_NEEDS_ENTRIES),
    MSG_END,
    MSG_DONE,
};

// The three texts before nType are sized texts, and so is the notice, because a short follows it.
// nType and nAuth travel as ints while nRecvType travels as a short.
const MsgField kCreateGroupReq[] = {
    MSG_INT(__tagCreateGroupReq, nUserId),
    MSG_UTF8(__tagCreateGroupReq, szGroupName),
    MSG_UTF8(__tagCreateGroupReq, szGroupSign),
    MSG_UTF8(__tagCreateGroupReq, szIntro),
    MSG_INT(__tagCreateGroupReq, nType),
    MSG_INT(__tagCreateGroupReq, nAuth),
    MSG_UTF8(__tagCreateGroupReq, szNotice),
    MSG_SHORT(__tagCreateGroupReq, nRecvType),
    MSG_END,
    MSG_DONE,
};

// Three plain ints and an end item.
const MsgField kJoinGroupReq[] = {
    MSG_INT(__tagJoinGroupReq, nGroupId),
    MSG_INT(__tagJoinGroupReq, nUserId),
    MSG_INT(__tagJoinGroupReq, nAdminId),
    MSG_END,
    MSG_DONE,
};

// Shares its list with kHandleApplyJoinGroupNotice, and only the step for szMsg differs.
// Reordering the macro changes both the request and the notice.
const MsgField kHandleJoinGroupReq[] = {
    HANDLE_APPLY_JOIN_GROUP_FIELDS(__tagHandleApplyJoinGroup, MSG_LAST_UTF8),
    MSG_END,
    MSG_DONE,
};

// The count travels before the nick name and the message, while the ids it counts come after both
// texts. The count item therefore need not sit right before its array.
const MsgField kInviteJoinGroupReq[] = {
    MSG_INT(__tagInvGroupReq, nGroupId),
    MSG_INT(__tagInvGroupReq, nUserId),
    MSG_UTF8(__tagInvGroupReq, szGroupName),
    MSG_COUNT(__tagInvGroupReq, nCount),
    MSG_UTF8(__tagInvGroupReq, szNickName),
    MSG_UTF8(__tagInvGroupReq, szMsg),
    ID_LIST(__tagInvGroupReq, nFriendId, ARRAY_NEEDS_ENTRIES),
    MSG_END,
    MSG_DONE,
};

// Shares its list with kHandleInviteJoinGroupNotice, ending in the unsized last text where the
// notice uses a sized one.
const MsgField kHandleInviteJoinGroupReq[] = {
    HANDLE_INVITE_JOIN_GROUP_FIELDS(__tagHandleInviteJoinGroup, MSG_LAST_UTF8),
    MSG_END,
    MSG_DONE,
};

// Built from the same macro as kQuitGroupNotice, so the quit request and the quit notice keep one
// field order.
const MsgField kQuitGroupReq[] = {QUIT_GROUP_FIELDS(__tagExitGroup), MSG_END, MSG_DONE};

// Every record of a group and a user has the layout of the first.
const MsgField kGroupUserReq[] = {GROUP_USER_FIELDS(__tagDeleteGroupMember), MSG_END, MSG_DONE};
// Only nUserId is compared, for the delete reply and the dissolve record against the delete
// record. Every record the header pairs with kGroupUserReq must keep nGroupId and nUserId at the
// delete record's offsets, because the table reads through those offsets.
static_assert(offsetof(__tagDeleteGroupMemberResp, nUserId) ==
                      offsetof(__tagDeleteGroupMember, nUserId) &&
                  offsetof(__tagDissGroup, nUserId) == offsetof(__tagDeleteGroupMember, nUserId),
              "group and user records share one layout");

// Sent and received alike: a picture group that cannot be read does not fail a received message.
const MsgField kGroupMsg[] = {
    GROUP_MSG_HEAD_FIELDS(__tagGroupMsg),
    MSG_ARRAY(__tagGroupMsg, pics, __tagSendPicReq, ARRAY_ENTRY_MAY_FAIL),
    PICTURE_FIELDS(__tagSendPicReq),
    MSG_END,
    MSG_ARRAY_END,
    MSG_END,
    MSG_DONE,
};

// Sent by 1228 and read from 1231.
const MsgField kGroupCard[] = {
    MSG_INT(__tagSetGroupCardReq, nGroupId),
    MSG_INT(__tagSetGroupCardReq, nUserId),
    MSG_UTF8(__tagSetGroupCardReq, szName),
    MSG_SHORT(__tagSetGroupCardReq, nSex),
    MSG_UTF8(__tagSetGroupCardReq, szPhone),
    MSG_UTF8(__tagSetGroupCardReq, szEmail),
    MSG_UTF8(__tagSetGroupCardReq, szRemark),
    MSG_SHORT(__tagSetGroupCardReq, nShow),
    MSG_END,
    MSG_DONE,
};

// Group and user ids first, then four sized texts and two ints. The notice is the unsized last
// text, so nothing may be added after it without changing its step.
const MsgField kSetGroupInfoReq[] = {
    GROUP_USER_FIELDS(__tagSetGroupInfoReq),
    MSG_UTF8(__tagSetGroupInfoReq, szGroupName),
    MSG_UTF8(__tagSetGroupInfoReq, szGroupClass),
    MSG_UTF8(__tagSetGroupInfoReq, szGroupSign),
    MSG_UTF8(__tagSetGroupInfoReq, szIntro),
    MSG_INT(__tagSetGroupInfoReq, nType),
    MSG_INT(__tagSetGroupInfoReq, nAuth),
    MSG_LAST_UTF8(__tagSetGroupInfoReq, szNotice),
    MSG_END,
    MSG_DONE,
};

// The authorisation value travels as a short here, though kCreateGroupReq sends nAuth as an int.
const MsgField kSetGroupAuthReq[] = {
    GROUP_USER_FIELDS(__tagSetGroupAuthReq),
    MSG_SHORT(__tagSetGroupAuthReq, nAuth),
    MSG_END,
    MSG_DONE,
};

// The receive mode travels as a short after the group and user ids.
const MsgField kSetRecvGroupMsgTypeReq[] = {
    GROUP_USER_FIELDS(__tagSetGroupMsg),
    MSG_SHORT(__tagSetGroupMsg, nRecvType),
    MSG_END,
    MSG_DONE,
};

// A single group id.
const MsgField kFindGroupReq[] = {MSG_INT(__tagFindGroupReq, nGroupId), MSG_END, MSG_DONE};

// The page number travels before the search key, and the type is a short after it.
const MsgField kFindGroupByCondReq[] = {
    MSG_INT(__tagFindGroupByCondReq, nUserId),
    MSG_INT(__tagFindGroupByCondReq, nPage),
    MSG_UTF8(__tagFindGroupByCondReq, szKey),
    MSG_SHORT(__tagFindGroupByCondReq, nType),
    MSG_END,
    MSG_DONE,
};

// The request form of the join-authorisation list; kJoinGroupAuthNotice reads the same fields with
// a sized last text.
const MsgField kJoinGroupAuthReq[] = {
    JOIN_GROUP_AUTH_FIELDS(__tagJoinGroupAuthReq, MSG_LAST_UTF8),
    MSG_END,
    MSG_DONE,
};

// Sent by 1350 and read from the notice of 1350.
const MsgField kShopInfo[] = {
    MSG_INT(__tagSendShopInfoReq, nUserId),
    MSG_INT(__tagSendShopInfoReq, nShopId),
    MSG_INT(__tagSendShopInfoReq, nType),
    MSG_END,
    MSG_DONE,
};

// ---- Replies and notices ---------------------------------------------------------------------

const MsgField kGetGroupResp[] = {
    MSG_COUNT(__tagGetGroupResp, nCount),
    MSG_ARRAY(__tagGetGroupResp, items, __tagGroupItem, 0),
    MSG_INT(__tagGroupItem, nGroupId),
    MSG_SHORT(__tagGroupItem, nType),
    MSG_UTF8(__tagGroupItem, szGroupName),
    MSG_UTF8(__tagGroupItem, szGroupSign),
    MSG_SHORT(__tagGroupItem, nRecvType),
    MSG_END,
    MSG_ARRAY_END,
    MSG_END,
    MSG_DONE,
};

// A short type travels before the count, so the count is the second item of this reply.
const MsgField kGetGroupMemberResp[] = {
    MSG_SHORT(__tagGetGroupMemberResp, nType),
    MSG_COUNT(__tagGetGroupMemberResp, nCount),
    MSG_ARRAY(__tagGetGroupMemberResp, items, __tagGroupMemberItem, 0),
    MSG_INT(__tagGroupMemberItem, nGroupId),
    MSG_INT(__tagGroupMemberItem, nUserId),
    MSG_SHORT(__tagGroupMemberItem, nRole),
    MSG_UTF8(__tagGroupMemberItem, szNickName),
    MSG_UTF8(__tagGroupMemberItem, szCardName),
    MSG_SHORT(__tagGroupMemberItem, nState),
    MSG_INT(__tagGroupMemberItem, nHeadId),
    MSG_UTF8(__tagGroupMemberItem, szSign),
    MSG_END,
    MSG_ARRAY_END,
    MSG_END,
    MSG_DONE,
};

// Each entry is only a user id and a short state.
const MsgField kGetGroupMemberStateResp[] = {
    MSG_COUNT(__tagGetGroupMemberStateResp, nCount),
    MSG_ARRAY(__tagGetGroupMemberStateResp, items, __tagGroupMemberStateItem, 0),
    MSG_INT(__tagGroupMemberStateItem, nUserId),
    MSG_SHORT(__tagGroupMemberStateItem, nState),
    MSG_END,
    MSG_ARRAY_END,
    MSG_END,
    MSG_DONE,
};

// A single int result, read by the create, set-info, set-auth and dissolve replies alike.
const MsgField kGroupResultResp[] = {MSG_INT(__tagGroupResultResp, nResult), MSG_END, MSG_DONE};

// Only group id, user id and result; no text follows.
const MsgField kJoinGroupNotice[] = {
    JOIN_GROUP_NOTICE_FIELDS(__tagJoinGroupNotice),
    MSG_END,
    MSG_DONE,
};

// Same list as kHandleJoinGroupReq, with szMsg read as a sized text.
const MsgField kHandleApplyJoinGroupNotice[] = {
    HANDLE_APPLY_JOIN_GROUP_FIELDS(__tagHandleApplyJoinGroupNotice, MSG_UTF8),
    MSG_END,
    MSG_DONE,
};

// Each set entry is a short id and a name.
const MsgField kGetGroupSetResp[] = {
    MSG_COUNT(__tagGetGroupSetResp, nCount),
    MSG_ARRAY(__tagGetGroupSetResp, items, __tagGroupSetItem, 0),
    MSG_SHORT(__tagGroupSetItem, nSetId),
    MSG_UTF8(__tagGroupSetItem, szSetName),
    MSG_END,
    MSG_ARRAY_END,
    MSG_END,
    MSG_DONE,
};

// The shared invite list followed by two more texts that only the notice carries.
const MsgField kInviteJoinGroupNotice[] = {
    INVITE_JOIN_GROUP_NOTICE_FIELDS(__tagInviteJoinGroupNotice),
    MSG_UTF8(__tagInviteJoinGroupNotice, szGroupSign),
    MSG_UTF8(__tagInviteJoinGroupNotice, szExtra),
    MSG_END,
    MSG_DONE,
};

// Same list as kHandleInviteJoinGroupReq, with szMsg read as a sized text.
const MsgField kHandleInviteJoinGroupNotice[] = {
    HANDLE_INVITE_JOIN_GROUP_FIELDS(__tagHandleInviteJoinGroupNotice, MSG_UTF8),
    MSG_END,
    MSG_DONE,
};

// One field order with kQuitGroupReq: group, user, nick name and an int type.
const MsgField kQuitGroupNotice[] = {QUIT_GROUP_FIELDS(__tagQuitGroupNotice), MSG_END, MSG_DONE};

// Fields are read in this order from notice 1225. Count and operator are ints while change, role
// and type are shorts.
const MsgField kGroupMemberNumChangeNotice[] = {
    MSG_INT(__tagGroupMemberNumChangeNotice, nGroupId),
    MSG_INT(__tagGroupMemberNumChangeNotice, nUserId),
    MSG_SHORT(__tagGroupMemberNumChangeNotice, nChange),
    MSG_INT(__tagGroupMemberNumChangeNotice, nCount),
    MSG_INT(__tagGroupMemberNumChangeNotice, nOperatorId),
    MSG_SHORT(__tagGroupMemberNumChangeNotice, nRole),
    MSG_UTF8(__tagGroupMemberNumChangeNotice, szNickName),
    MSG_UTF8(__tagGroupMemberNumChangeNotice, szGroupName),
    MSG_SHORT(__tagGroupMemberNumChangeNotice, nType),
    MSG_INT(__tagGroupMemberNumChangeNotice, nHeadId),
    MSG_UTF8(__tagGroupMemberNumChangeNotice, szSign),
    MSG_END,
    MSG_END,
    MSG_DONE,
};

// Group id, owner id and the texts, with the member count as the last int.
const MsgField kGetGroupInfoResp[] = {
    MSG_INT(__tagGetGroupInfoResp, nGroupId),
    MSG_INT(__tagGetGroupInfoResp, nOwnerId),
    MSG_UTF8(__tagGetGroupInfoResp, szGroupName),
    MSG_UTF8(__tagGetGroupInfoResp, szOwnerName),
    MSG_UTF8(__tagGetGroupInfoResp, szGroupClass),
    MSG_UTF8(__tagGetGroupInfoResp, szGroupSign),
    MSG_UTF8(__tagGetGroupInfoResp, szIntro),
    MSG_INT(__tagGetGroupInfoResp, nType),
    MSG_INT(__tagGetGroupInfoResp, nAuth),
    MSG_UTF8(__tagGetGroupInfoResp, szNotice),
    MSG_INT(__tagGetGroupInfoResp, nMemberCount),
    MSG_END,
    MSG_DONE,
};

// A group id and one short value. The authorisation reply (1239) and the receive-mode reply (1243)
// both decode into this record.
const MsgField kGroupFlagResp[] = {
    MSG_INT(__tagGroupFlagResp, nGroupId),
    MSG_SHORT(__tagGroupFlagResp, nValue),
    MSG_END,
    MSG_DONE,
};

// Each found group mixes ints and one short (nAuth) and ends with the group sign.
const MsgField kFindGroupResp[] = {
    MSG_COUNT(__tagFindGroupResp, nCount),
    MSG_ARRAY(__tagFindGroupResp, items, __tagFindGroupItem, 0),
    MSG_INT(__tagFindGroupItem, nGroupId),
    MSG_UTF8(__tagFindGroupItem, szGroupName),
    MSG_INT(__tagFindGroupItem, nOwnerId),
    MSG_UTF8(__tagFindGroupItem, szOwnerName),
    MSG_INT(__tagFindGroupItem, nType),
    MSG_SHORT(__tagFindGroupItem, nAuth),
    MSG_INT(__tagFindGroupItem, nMemberCount),
    MSG_INT(__tagFindGroupItem, nMaxCount),
    MSG_INT(__tagFindGroupItem, nCreateTime),
    MSG_UTF8(__tagFindGroupItem, szGroupSign),
    MSG_END,
    MSG_ARRAY_END,
    MSG_END,
    MSG_DONE,
};

// The notice form of the join-authorisation list, with szMsg read as a sized text.
const MsgField kJoinGroupAuthNotice[] = {
    JOIN_GROUP_AUTH_FIELDS(__tagJoinGroupAuthNotice, MSG_UTF8),
    MSG_END,
    MSG_DONE,
};

// ---- Messages decoded by hand ----------------------------------------------------------------

namespace {

// Only the two ids, with no end item. This lets SCExitGroupResp::unpack compare the user id before
// deciding whether more follows.
const MsgField kExitGroupHead[] = {GROUP_USER_FIELDS(__tagQuitGroupNotice), MSG_END, MSG_DONE};
// Read right after kExitGroupHead; together they cover QUIT_GROUP_FIELDS plus the end item.
const MsgField kExitGroupTail[] = {
    MSG_UTF8(__tagQuitGroupNotice, szNickName),
    MSG_INT(__tagQuitGroupNotice, nType),
    MSG_END,
    MSG_DONE,
};

// A group message up to its pictures, and one picture group.
const MsgField kGroupMsgHead[] = {GROUP_MSG_HEAD_FIELDS(__tagGroupMsg), MSG_DONE};
// kGroupMsgHead has no end item, so after it the cursor stands on the first picture group. Each
// picture group carries its own end item.
const MsgField kPictureGroup[] = {PICTURE_FIELDS(__tagSendPicReq), MSG_END, MSG_DONE};

// An offline picture entry's head, and the picture that commands 1111 and 1113 carry after a
// short that is not kept (no end item follows the picture).
const MsgField kOffLinePicHead[] = {
    MSG_INT(__tagAuthOffMsgItem, nFrom),
    MSG_INT(__tagAuthOffMsgItem, nTo),
    MSG_SHORT(__tagAuthOffMsgItem, nCommand),
    MSG_END,
    MSG_DONE,
};
// Discards one short, then reads the picture fields with no end item. The cursor is left right
// after the picture, where the next entry begins.
const MsgField kOffLinePicture[] = {MSG_DISCARD_SHORT, PICTURE_FIELDS(__tagSendPicReq), MSG_DONE};

} // namespace

// The untyped entry point stored in the dispatch table. It wraps the caller's record in a
// temporary decoder and unpacks into it in place; the connection is not used.
bool SCExitGroupResp::decode(ClientWrapper*, const char* packet, int length, void* record)
{
    return SCExitGroupResp(static_cast<__tagQuitGroupNotice*>(record)).unpack(packet, length);
}

bool SCExitGroupResp::unpack(const char* packet, int length)
{
    const char* p;
    const char* end;
    // Fails on a null record, on a body that cannot be located, or on a head that cannot be read.
    // The head is written straight into the caller's record.
    if (!m_record || !body(packet, length, &p, &end) ||
        !UnpackFields(kExitGroupHead, m_record, &p, end))
        return false;
    // The user who quit reads no more: the answer to one's own request may end here.
    if (m_record->nUserId == BaseInfo::Instance().m_nUserId)
        return true;
    // Any other user id means a third party's quit, so the nick name, type and end item must all
    // be read; a short tail fails the reply.
    return UnpackFields(kExitGroupTail, m_record, &p, end);
}

bool SCGroupOffMsgResp::decode(ClientWrapper*, const char* packet, int length, void* record)
{
    // Same wrapping as SCExitGroupResp::decode; this reply needs no connection either.
    return SCGroupOffMsgResp(static_cast<__tagGroupOffMsgResp*>(record)).unpack(packet, length);
}

bool SCGroupOffMsgResp::unpack(const char* packet, int length)
{
    const char* p;
    const char* end;
    // The entry count travels as a short.
    if (!m_record || !body(packet, length, &p, &end) ||
        !BodyItems::getShort(&m_record->nCount, &p, end))
        return false;
    const int capacity = static_cast<int>(sizeof m_record->items / sizeof m_record->items[0]);
    // Entries beyond the record's items array are not decoded. For example, nCount 5 with room for
    // 3 decodes entries 0 to 2 and leaves the rest unread for the final skip.
    for (int i = 0; i < m_record->nCount && i < capacity; ++i) {
        __tagGroupMsg& msg = m_record->items[i];
        // Reads up to nReserved, leaving the cursor at the message's first picture group.
        if (!UnpackFields(kGroupMsgHead, &msg, &p, end))
            return false;
        const int pictures = static_cast<int>(sizeof msg.pics / sizeof msg.pics[0]);
        // Decoding is bounded by both nPicCount and the pics array. Picture groups past the array
        // are not read here and are left for the skip that follows.
        for (int j = 0; j < msg.nPicCount && j < pictures; ++j) {
            // A picture that cannot be read is passed over from where the cursor stands.
            if (UnpackFields(kPictureGroup, &msg.pics[j], &p, end))
                NetHelper::Instance().onSendPicNotice(&msg.pics[j], CMD_GROUP_PIC_NOTICE);
        }
        // Advances past whatever remains of this entry to its end item, including unread picture
        // groups and any tail a failed picture left behind. A missing end item fails the whole
        // reply.
        if (!BodyItems::skipToEnd(&p, end))
            return false;
    }
    // Moves past the reply's last end item; entries beyond capacity are passed over here.
    return BodyItems::skipToEnd(&p, end);
}

bool SCOffLinePicResp::decode(ClientWrapper* conn, const char* packet, int length, void* record)
{
    // The connection is kept because arrived pictures are saved through it.
    return SCOffLinePicResp(static_cast<__tagOffLinePicResp*>(record), conn).unpack(packet, length);
}

bool SCOffLinePicResp::unpack(const char* packet, int length)
{
    const char* p;
    const char* end;
    if (!m_record || !body(packet, length, &p, &end) ||
        !BodyItems::getShort(&m_record->nCount, &p, end))
        return false;
    // As in SCGroupOffMsgResp, entries past the items array are left to the final skip.
    const int capacity = static_cast<int>(sizeof m_record->items / sizeof m_record->items[0]);
    for (int i = 0; i < m_record->nCount && i < capacity; ++i) {
        __tagAuthOffMsgItem& entry = m_record->items[i];
        // The head carries its own end item, so an entry of any other command ends here.
        if (!UnpackFields(kOffLinePicHead, &entry, &p, end))
            return false;
        // Entries of other commands keep only from, to and command; their szData is left
        // untouched.
        if (entry.nCommand != CMD_GROUP_PIC_NOTICE && entry.nCommand != CMD_GROUP_PIC_ARRIVED)
            continue;
        if (entry.nCommand == CMD_GROUP_PIC_NOTICE)
            NET_LOG("SCOffLinePicResp", "Recv GROUP_PIC_REQ Outline Picture!");
        // The area is not aligned for the record's ints: decoded into an aligned record first.
        __tagSendPicReq picture = {};
        // The discarded short and the picture are read with no end item, so the next entry starts
        // where this one stops.
        if (!UnpackFields(kOffLinePicture, &picture, &p, end))
            return false;
        // szData must hold at least sizeof(__tagSendPicReq) bytes; the aligned copy is stored in
        // the entry byte for byte.
        memcpy(entry.szData, &picture, sizeof picture);
        // A notice entry starts the download the same way as a picture in reply 1208. An arrived
        // entry is saved with the reply's connection instead.
        if (entry.nCommand == CMD_GROUP_PIC_NOTICE)
            NetHelper::Instance().onSendPicNotice(&picture, CMD_GROUP_PIC_NOTICE);
        else
            SavePicMsg(m_conn, CMD_GROUP_PIC_ARRIVED, &picture);
    }
    // Moves past the reply's last end item.
    return BodyItems::skipToEnd(&p, end);
}

// ---- Receive dispatch ------------------------------------------------------------------------

namespace {

// DISPATCH_TABLE rows decode through the alias's field table, and DISPATCH_DECODE rows call the
// class's static decode. 1223 and 1224 share one decoder, and 1213, 1215, 1304 and 1350 are also
// numbers that requests are sent under.
const DispatchRow kGroupRows[] = {
    DISPATCH_TABLE(1202, DISPATCH_DELIVER, SCGetGroupResp),
    DISPATCH_TABLE(1204, DISPATCH_DELIVER, SCGetGroupMemberResp),
    DISPATCH_TABLE(1206, DISPATCH_DELIVER, SCGetGroupMemberStateResp),
    DISPATCH_DECODE(1208, DISPATCH_DELIVER, SCGroupOffMsgResp),
    DISPATCH_TABLE(1210, DISPATCH_DELIVER, SCCreateGroupResp),
    DISPATCH_TABLE(1213, DISPATCH_DELIVER, SCJoinGroupNotice),
    DISPATCH_TABLE(1215, DISPATCH_DELIVER, SCHandleApplyJoinGroupNotice),
    DISPATCH_TABLE(1216, DISPATCH_DELIVER, SCGetGroupSetResp),
    DISPATCH_TABLE(1217, DISPATCH_DELIVER, SCInviteJoinGroupNotice),
    DISPATCH_TABLE(1219, DISPATCH_DELIVER, SCHandleInviteJoinGroupNotice),
    DISPATCH_TABLE(1221, DISPATCH_DELIVER, SCQuitGroupNotice),
    DISPATCH_DECODE(1222, DISPATCH_DELIVER, SCExitGroupResp),
    DISPATCH_TABLE(1223, DISPATCH_DELIVER, SCDeleteGroupMemberResp),
    DISPATCH_TABLE(1224, DISPATCH_DELIVER, SCDeleteGroupMemberResp),
    DISPATCH_TABLE(1225, DISPATCH_DELIVER, SCGroupMemberNumChangeNotice),
    DISPATCH_TABLE(1226, DISPATCH_DELIVER, SCRecvGroupMsg),
    DISPATCH_TABLE(1231, DISPATCH_DELIVER, SCGetGroupCardResp),
    DISPATCH_TABLE(1233, DISPATCH_DELIVER, SCSetGroupInfoResp),
    DISPATCH_TABLE(1235, DISPATCH_DELIVER, SCGetGroupInfoResp),
    DISPATCH_TABLE(1237, DISPATCH_DELIVER, SCSetGroupAuthResp),
    DISPATCH_TABLE(1239, DISPATCH_DELIVER, SCGetGroupAuthResp),
    DISPATCH_TABLE(1243, DISPATCH_DELIVER, SCGetRecvGroupMsgTypeResp),
    DISPATCH_TABLE(1244, DISPATCH_DELIVER, SCDissGroupNotice),
    DISPATCH_TABLE(1245, DISPATCH_DELIVER, SCDissGroupResp),
    DISPATCH_DECODE(1251, DISPATCH_DELIVER, SCOffLinePicResp),
    DISPATCH_TABLE(1303, DISPATCH_DELIVER, SCFindGroupResp),
    DISPATCH_TABLE(1304, DISPATCH_DELIVER, SCJoinGroupAuthNotice),
    DISPATCH_TABLE(1350, DISPATCH_DELIVER, SCRecvShopInfo),
};

} // namespace

// The row count is taken from the array itself, so adding a row needs no other change.
const DispatchFamily g_groupDispatch = {kGroupRows, sizeof kGroupRows / sizeof kGroupRows[0]};
