/*
 * Binds each web chat, link, group file and notice record of WebRecords.h to a field table
 * declared here. Requests become classes that carry their message number, record type and table as
 * template arguments, while replies and notices are aliases that pair a record type with its
 * table. Several messages share one record and one table, so changing a shared table changes each
 * message that names it.
 */
#pragma once

#include "Dispatch.h"
#include "FriendRecords.h"
#include "MsgTable.h"
#include "NoticeRecords.h"
#include "WebRecords.h"

// The web chat with visitors, the shop's notices, links person to person and in groups, group
// files, history and helper lists, typing notices, graphic and team messages, resource and
// update notices. Requests end with one end item; replies skip to one after their last field.

// ---- Requests --------------------------------------------------------------------------------

extern const MsgField kSendWelcomeReq[];
// Shared by the 1605 request and its 1606 reply, CSVisitorStateResp, so a change here alters both
// directions.
extern const MsgField kVisitorState[];
extern const MsgField kWelcomePhraseReq[];
extern const MsgField kGetFriendAddressReq[];
extern const MsgField kSendUrlReq[];
extern const MsgField kCanSendUrlReq[];
extern const MsgField kGetHelperListReq[];
extern const MsgField kUserIsWritingNotify[];
extern const MsgField kGetHistoryMsgReq[];
// Describes __tagRenderMsgNotify, whose key is unsized; the reply to 2062 reads a fixed
// 64-character key through kMsgNotifyResp instead.
extern const MsgField kRenderMsgReq[];
// Serves both 2063 and 2064, which send the same __tagRecvMsgNotify record and differ only in
// their number.
extern const MsgField kRecvMsgReq[];
// Serves the 2066 group link and the 2070 shared file; both send __tagGroupUrlMsgReq, whose
// picture address is unsized.
extern const MsgField kGroupUrlMsgReq[];
extern const MsgField kRenderOffMsgNotify[];
// Two ints; 2072 fills them with the group and the page.
extern const MsgField kSimpleReqByID[];
extern const MsgField kSetMemberInfoReq[];
extern const MsgField kEndOnlyReq[];
extern const MsgField kSendGraphicMsg[];
extern const MsgField kSendCastMsg[];

// __tagSendWelcome ends with an unsized text, so the caller allocates the record with room for the
// greeting after the two ids.
class CSWelcomeMsgReq : public CSTableReq<1604, __tagSendWelcome, kSendWelcomeReq> {};
// Nothing is sent for a count that is not positive; at most 200 visitors follow the count,
// each with its own end item.
class CSVisitorStateReq : public CSTableReq<1605, _tagVisitorState, kVisitorState> {};
class CSWelcomePhraseReq : public CSTableReq<2021, __tagSetWelcomeWordReq, kWelcomePhraseReq> {};
class CSGetFriendAddressReq
    : public CSTableReq<2031, __tagGetFriendAddressReq, kGetFriendAddressReq> {};
// The time after the picture address is unsized; the 2042 result comes back as CSSendUrlResp.
class CSSendUrlReq : public CSTableReq<2041, __tagUrlMsgReq, kSendUrlReq> {};
// Its 2045 result, CSCanSendUrlResp, uses the same one-short record and table as the 2042 result
// of 2041.
class CSCanSendUrlReq : public CSTableReq<2044, __tagCanSendUrlReq, kCanSendUrlReq> {};
class CSGetHelperListReq : public CSTableReq<2050, __tagGetHelperListReq, kGetHelperListReq> {};
// The same record and table read the notice the other way, as SCGetUserIsWritingNotify.
class CSGetUserIsWritingNotify
    : public CSTableReq<2052, __tagUserIsWritingNotify, kUserIsWritingNotify> {};
class CSGetHistoryMsgReq : public CSTableReq<2060, __tagHistoryMsgReq, kGetHistoryMsgReq> {};
class CSGetRenderMsgReq : public CSTableReq<2062, __tagRenderMsgNotify, kRenderMsgReq> {};
class CSGetRecvMsgReq : public CSTableReq<2063, __tagRecvMsgNotify, kRecvMsgReq> {};
// Same record and table as 2063; only the message number tells a received link from a received
// message.
class CSGetRecvUrlReq : public CSTableReq<2064, __tagRecvMsgNotify, kRecvMsgReq> {};
class CSGroupUrlMsgReq : public CSTableReq<2066, __tagGroupUrlMsgReq, kGroupUrlMsgReq> {};
class CSGetRenderOffMsgNotify
    : public CSTableReq<2068, __tagRenderOffMsgNotify, kRenderOffMsgNotify> {};
// The reply, SCShareGroupFileResp, is a __tagGroupFileItem rather than the group link reply
// record.
class CSShareGroupFileReq : public CSTableReq<2070, __tagGroupUrlMsgReq, kGroupUrlMsgReq> {};
class CSGroupFileListReq : public CSTableReq<2072, __tagSimpleReqByID, kSimpleReqByID> {};
// The remark after the fixed member fields, at offset 80, is unsized.
class CSSetMemberInfoReq : public CSTableReq<2074, __tagGroupMember, kSetMemberInfoReq> {};
// The version requests carry no field: their body is the end item alone.
class CSGET_DEPARTMENT_VER_REQ : public CSTableReq<2076, __tagUidReq, kEndOnlyReq> {};
class CSGET_STAFF_VER_REQ : public CSTableReq<2078, __tagUidReq, kEndOnlyReq> {};
// __tagUnifiedMsg is text alone, sized by the caller beyond its one declared character.
class CSSendGraphicMsg : public CSTableReq<2080, __tagUnifiedMsg, kSendGraphicMsg> {};
// A count that is not positive still sends the message, with no ids; at most 500 ids follow it.
class CSSendCastMsg : public CSTableReq<2088, __tagCastMsgReq, kSendCastMsg> {};

// ---- Replies and notices ---------------------------------------------------------------------

extern const MsgField kWebAddFriendNotice[];
extern const MsgField kWebStateNotice[];
extern const MsgField kWebInfoOrderStateNotice[];
extern const MsgField kWebInfoSysMsgNotice[];
extern const MsgField kWebInfoInnerMsgNotice[];
extern const MsgField kVisitorRemind[];
extern const MsgField kUpdateEmbedPage[];
extern const MsgField kGetFriendAddressResp[];
extern const MsgField kUrlResultResp[];
extern const MsgField kReceiveUrlResp[];
// The reply has room for 200 helpers of 784 bytes each, and their reserved bytes are never filled.
extern const MsgField kGetHelperListResp[];
// The count is the first int; the record holds 50 texts of 4096 characters.
extern const MsgField kGetHistoryMsgResp[];
// One table for the 2062, 2063 and 2064 notices, each with a fixed 64-character key.
extern const MsgField kMsgNotifyResp[];
extern const MsgField kGroupUrlMsgResp[];
// Read alone as the 2071 reply and also as each entry of the 2073 list.
extern const MsgField kGroupFileItem[];
// The list record has room for 50 entries after the group id and the count.
extern const MsgField kGroupFileListResp[];
extern const MsgField kHttpResource[];
extern const MsgField kRecvGraphicMsgResp[];
// Read for both 2082 and 2085; the record is one 4096-character text.
extern const MsgField kRecvGraphicMsg[];
extern const MsgField kGroupMemberInfoNotice[];
extern const MsgField kClientUpdateInfoResp[];

using SCWebAddFriendNotice = SCTableResp<__tagWebAddFriendNotice, kWebAddFriendNotice>;
using SCWebStateNotice = SCTableResp<__tagWebStateNotice, kWebStateNotice>;
using CSVisitorStateResp = SCTableResp<_tagVisitorState, kVisitorState>;
using SCWebInfoOrderStateNotice =
    SCTableResp<__tagWebInfoOrderStateNotice, kWebInfoOrderStateNotice>;
using SCWebInfoSysMsgNotice = SCTableResp<__tagWebInfoSysMsgNotice, kWebInfoSysMsgNotice>;
using SCWebInfoInnerMsgNotice = SCTableResp<__tagWebInfoInnerMsgNotice, kWebInfoInnerMsgNotice>;
using CSVisitorRemindReq = SCTableResp<__tagVisitorRemind, kVisitorRemind>;
using CSUpdateEmbedPage = SCTableResp<__tagUpdateEmbedPage, kUpdateEmbedPage>;
using SCGetFriendAddressResp = SCTableResp<__tagGetFriendAddressResp, kGetFriendAddressResp>;
using CSSendUrlResp = SCTableResp<__tagUrlResultResp, kUrlResultResp>;
using CSReceiveUrlResp = SCTableResp<__tagReceiveUrlResp, kReceiveUrlResp>;
using CSCanSendUrlResp = SCTableResp<__tagUrlResultResp, kUrlResultResp>;
using SCGetHelperListResp = SCTableResp<__tagGetHelperListResp, kGetHelperListResp>;
using SCGetUserIsWritingNotify = SCTableResp<__tagUserIsWritingNotify, kUserIsWritingNotify>;
using SCGetHistoryMsgResp = SCTableResp<__tagGetHistoryMsgResp, kGetHistoryMsgResp>;
using SCGetRenderMsgNotify = SCTableResp<__tagMsgNotifyResp, kMsgNotifyResp>;
using SCGetRecvMsgNotify = SCTableResp<__tagMsgNotifyResp, kMsgNotifyResp>;
using SCGetRecvUrlNotify = SCTableResp<__tagMsgNotifyResp, kMsgNotifyResp>;
using SCGroupUrlMsgResp = SCTableResp<__tagGroupUrlMsgResp, kGroupUrlMsgResp>;
using SCShareGroupFileResp = SCTableResp<__tagGroupFileItem, kGroupFileItem>;
// Each file entry ends with two end items.
using SCGroupFileListResp = SCTableResp<__tagGroupFileListResp, kGroupFileListResp>;
using SCHttpResource = SCTableResp<__tagHttpResource, kHttpResource>;
using SCRecvGraphicMsgResp = SCTableResp<__tagRecvGraphicMsgResp, kRecvGraphicMsgResp>;
using SCRecvGraphicMsg = SCTableResp<__tagRecvGraphicMsg, kRecvGraphicMsg>;
using SCGroupMemberInfoNoticeResp = SCTableResp<__tagGroupMemberInfoNotice, kGroupMemberInfoNotice>;
using SCClientUpdateInfoResp = SCTableResp<__tagClientUpdateInfoResp, kClientUpdateInfoResp>;
