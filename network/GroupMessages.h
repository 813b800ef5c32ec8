#pragma once

#include "Dispatch.h"
#include "FriendMessages.h"
#include "GroupRecords.h"
#include "MsgTable.h"

class ClientWrapper;

// Group sets and the group list, members and their states, group offline messages, creating,
// joining, inviting, quitting, kicking and dissolving, group messages with pictures, group
// cards, information, receive mode and join authorisation, finding groups, offline group
// pictures and the shop notice.

// The fields of the group notices, which the offline notice reply (1022) also carries stored,
// without their end item. LAST is the step of the text that ends the list: a field of the
// notice, or the unsized last text of the request that shares the list.
#define JOIN_GROUP_NOTICE_FIELDS(T) MSG_INT(T, nGroupId), MSG_INT(T, nUserId), MSG_INT(T, nResult)
#define HANDLE_APPLY_JOIN_GROUP_FIELDS(T, LAST)                                                    \
    MSG_INT(T, nGroupId), MSG_UTF8(T, szGroupName), MSG_INT(T, nUserId), MSG_INT(T, nResult),      \
        MSG_UTF8(T, szNickName), MSG_SHORT(T, nType), LAST(T, szMsg)
#define INVITE_JOIN_GROUP_NOTICE_FIELDS(T)                                                         \
    MSG_INT(T, nGroupId), MSG_INT(T, nUserId), MSG_UTF8(T, szGroupName), MSG_UTF8(T, szNickName),  \
        MSG_UTF8(T, szMsg)
#define HANDLE_INVITE_JOIN_GROUP_FIELDS(T, LAST)                                                   \
    MSG_INT(T, nGroupId), MSG_INT(T, nUserId), MSG_INT(T, nResult), MSG_UTF8(T, szNickName),       \
        MSG_SHORT(T, nType), LAST(T, szMsg)
#define QUIT_GROUP_FIELDS(T)                                                                       \
    MSG_INT(T, nGroupId), MSG_INT(T, nUserId), MSG_UTF8(T, szNickName), MSG_INT(T, nType)
#define GROUP_USER_FIELDS(T) MSG_INT(T, nGroupId), MSG_INT(T, nUserId)
#define JOIN_GROUP_AUTH_FIELDS(T, LAST)                                                            \
    MSG_INT(T, nGroupId), MSG_INT(T, nUserId), MSG_INT(T, nAdminId), MSG_UTF8(T, szNickName),      \
        LAST(T, szMsg)

// ---- Requests --------------------------------------------------------------------------------

extern const MsgField kGetGroupMemberReq[];
extern const MsgField kGetGroupMemberStateReq[];
extern const MsgField kGroupOffMsgReq[];
extern const MsgField kCreateGroupReq[];
extern const MsgField kJoinGroupReq[];
extern const MsgField kHandleJoinGroupReq[];
extern const MsgField kInviteJoinGroupReq[];
extern const MsgField kHandleInviteJoinGroupReq[];
extern const MsgField kQuitGroupReq[];
extern const MsgField kGroupMsg[];
extern const MsgField kGroupCard[];
extern const MsgField kSetGroupInfoReq[];
extern const MsgField kSetGroupAuthReq[];
extern const MsgField kSetRecvGroupMsgTypeReq[];
extern const MsgField kFindGroupReq[];
extern const MsgField kFindGroupByCondReq[];
extern const MsgField kJoinGroupAuthReq[];
extern const MsgField kShopInfo[];
// {group, user} with one end item: the requests of a group and a user, and the replies and
// notices of a group and a user.
extern const MsgField kGroupUserReq[];

class CSGetGroupReq : public CSTableReq<1201, __tagUidReq, kUidReq> {};
// Nothing is sent for a count that is not positive; at most 60 ids follow the count.
class CSGetGroupMemberReq : public CSTableReq<1203, __tagGetGroupMemberReq, kGetGroupMemberReq> {};
// At most 200 ids.
class CSGetGroupMemberStateReq
    : public CSTableReq<1205, __tagGetGroupMemberStateReq, kGetGroupMemberStateReq> {};
// At most 60 ids.
class CSGroupOffMsgReq : public CSTableReq<1207, __tagGroupOffMsgReq, kGroupOffMsgReq> {};
class CSCreateGroupReq : public CSTableReq<1209, __tagCreateGroupReq, kCreateGroupReq> {};
class CSJoinGroupReq : public CSTableReq<1213, __tagJoinGroupReq, kJoinGroupReq> {};
// Command 1215 carries three bodies: the group-set request and the answer to an application
// (both sent by the client) and the server's notice of a handled application.
class CSGetGroupSetReq : public CSTableReq<1215, __tagUidReq, kUidReq> {};
class CSHandleJoinGroupReq
    : public CSTableReq<1215, __tagHandleApplyJoinGroup, kHandleJoinGroupReq> {};
// At most 20 ids after the texts.
class CSInviteJoinGroupReq : public CSTableReq<1217, __tagInvGroupReq, kInviteJoinGroupReq> {};
class CSHandleInviteJoinGroupReq
    : public CSTableReq<1219, __tagHandleInviteJoinGroup, kHandleInviteJoinGroupReq> {};
class CSQuitGroupReq : public CSTableReq<1221, __tagExitGroup, kQuitGroupReq> {};
class CSDeleteGroupMember : public CSTableReq<1223, __tagDeleteGroupMember, kGroupUserReq> {};
// The picture count travels unchanged; at most 3 picture groups follow the record's last int.
class CSSendGroupMsg : public CSTableReq<1226, __tagGroupMsg, kGroupMsg> {};
class CSSetGroupCardReq : public CSTableReq<1228, __tagSetGroupCardReq, kGroupCard> {};
class CSGetGroupCardReq : public CSTableReq<1230, __tagGetGroupCardReq, kGroupUserReq> {};
class CSSetGroupInfoReq : public CSTableReq<1232, __tagSetGroupInfoReq, kSetGroupInfoReq> {};
class CSGetGroupInfoReq : public CSTableReq<1234, __tagGetGroupInfoReq, kGroupUserReq> {};
class CSSetGroupAuthReq : public CSTableReq<1236, __tagSetGroupAuthReq, kSetGroupAuthReq> {};
class CSGetGroupAuthReq : public CSTableReq<1238, __tagGetGroupAuthReq, kGroupUserReq> {};
class CSSetRecvGroupMsgTypeReq
    : public CSTableReq<1240, __tagSetGroupMsg, kSetRecvGroupMsgTypeReq> {};
class CSGetRecvGroupMsgTypeReq : public CSTableReq<1242, __tagGetGroupMsgReq, kGroupUserReq> {};
class CSDissGroupReq : public CSTableReq<1244, __tagDissGroup, kGroupUserReq> {};
class CSFindGroupReq : public CSTableReq<1301, __tagFindGroupReq, kFindGroupReq> {};
class CSFindGroupByCondReq : public CSTableReq<1302, __tagFindGroupByCondReq, kFindGroupByCondReq> {
};
class CSJoinGroupAuthReq : public CSTableReq<1304, __tagJoinGroupAuthReq, kJoinGroupAuthReq> {};
class CSSendShopInfoReq : public CSTableReq<1350, __tagSendShopInfoReq, kShopInfo> {};

// ---- Replies and notices ---------------------------------------------------------------------

extern const MsgField kGetGroupResp[];
extern const MsgField kGetGroupMemberResp[];
extern const MsgField kGetGroupMemberStateResp[];
extern const MsgField kGroupResultResp[];
extern const MsgField kJoinGroupNotice[];
extern const MsgField kHandleApplyJoinGroupNotice[];
extern const MsgField kGetGroupSetResp[];
extern const MsgField kInviteJoinGroupNotice[];
extern const MsgField kHandleInviteJoinGroupNotice[];
extern const MsgField kQuitGroupNotice[];
extern const MsgField kGroupMemberNumChangeNotice[];
extern const MsgField kGetGroupInfoResp[];
extern const MsgField kGroupFlagResp[];
extern const MsgField kFindGroupResp[];
extern const MsgField kJoinGroupAuthNotice[];

using SCGetGroupResp = SCTableResp<__tagGetGroupResp, kGetGroupResp>;
using SCGetGroupMemberResp = SCTableResp<__tagGetGroupMemberResp, kGetGroupMemberResp>;
using SCGetGroupMemberStateResp =
    SCTableResp<__tagGetGroupMemberStateResp, kGetGroupMemberStateResp>;
using SCCreateGroupResp = SCTableResp<__tagGroupResultResp, kGroupResultResp>;
using SCJoinGroupNotice = SCTableResp<__tagJoinGroupNotice, kJoinGroupNotice>;
using SCHandleApplyJoinGroupNotice =
    SCTableResp<__tagHandleApplyJoinGroupNotice, kHandleApplyJoinGroupNotice>;
using SCGetGroupSetResp = SCTableResp<__tagGetGroupSetResp, kGetGroupSetResp>;
using SCInviteJoinGroupNotice = SCTableResp<__tagInviteJoinGroupNotice, kInviteJoinGroupNotice>;
using SCHandleInviteJoinGroupNotice =
    SCTableResp<__tagHandleInviteJoinGroupNotice, kHandleInviteJoinGroupNotice>;
using SCQuitGroupNotice = SCTableResp<__tagQuitGroupNotice, kQuitGroupNotice>;
using SCDeleteGroupMemberResp = SCTableResp<__tagDeleteGroupMemberResp, kGroupUserReq>;
// Needs both of its end items.
using SCGroupMemberNumChangeNotice =
    SCTableResp<__tagGroupMemberNumChangeNotice, kGroupMemberNumChangeNotice>;
// A picture group that cannot be read does not fail the message; the final end item must be
// found.
using SCRecvGroupMsg = SCTableResp<__tagGroupMsg, kGroupMsg>;
using SCGetGroupCardResp = SCTableResp<__tagSetGroupCardReq, kGroupCard>;
using SCSetGroupInfoResp = SCTableResp<__tagGroupResultResp, kGroupResultResp>;
using SCGetGroupInfoResp = SCTableResp<__tagGetGroupInfoResp, kGetGroupInfoResp>;
using SCSetGroupAuthResp = SCTableResp<__tagGroupResultResp, kGroupResultResp>;
using SCGetGroupAuthResp = SCTableResp<__tagGroupFlagResp, kGroupFlagResp>;
using SCGetRecvGroupMsgTypeResp = SCTableResp<__tagGroupFlagResp, kGroupFlagResp>;
using SCDissGroupNotice = SCTableResp<__tagDeleteGroupMemberResp, kGroupUserReq>;
using SCDissGroupResp = SCTableResp<__tagGroupResultResp, kGroupResultResp>;
using SCFindGroupResp = SCTableResp<__tagFindGroupResp, kFindGroupResp>;
using SCJoinGroupAuthNotice = SCTableResp<__tagJoinGroupAuthNotice, kJoinGroupAuthNotice>;
using SCRecvShopInfo = SCTableResp<__tagSendShopInfoReq, kShopInfo>;

// 1222: the answer to quitting a group. Its second part (nick name, type, end) follows only
// when the second int is not the own user id that the data store keeps.
class SCExitGroupResp : public SCBase {
public:
    using RECORD = __tagQuitGroupNotice;
    explicit SCExitGroupResp(__tagQuitGroupNotice* record) : m_record(record) {}
    bool unpack(const char* packet, int length) override;
    static bool decode(ClientWrapper* conn, const char* packet, int length, void* record);

    __tagQuitGroupNotice* m_record;
};

// 1208: the group messages kept while offline. Each picture decoded whole, its end item
// included, starts the group picture's download while decoding; downloads started for earlier
// entries stay started when a later entry fails.
class SCGroupOffMsgResp : public SCBase {
public:
    using RECORD = __tagGroupOffMsgResp;
    explicit SCGroupOffMsgResp(__tagGroupOffMsgResp* record) : m_record(record) {}
    bool unpack(const char* packet, int length) override;
    static bool decode(ClientWrapper* conn, const char* packet, int length, void* record);

    __tagGroupOffMsgResp* m_record;
};

// 1251: the group pictures kept while offline. An entry of command 1111 starts the picture's
// download, one of 1113 is stored and reported as arrived (through conn); other commands carry
// only their head.
class SCOffLinePicResp : public SCBase {
public:
    using RECORD = __tagOffLinePicResp;
    SCOffLinePicResp(__tagOffLinePicResp* record, ClientWrapper* conn)
        : m_record(record), m_conn(conn)
    {
    }
    bool unpack(const char* packet, int length) override;
    static bool decode(ClientWrapper* conn, const char* packet, int length, void* record);

    __tagOffLinePicResp* m_record;
    ClientWrapper* m_conn;

private:
    bool unpackEntry(__tagAuthOffMsgItem* entry, const char** cursor, const char* end);
};
