/*
 * Declares the member and SMS request classes and reply decoders. Each one is a template instance
 * bound to a command number, a record type and a field table defined in the matching source file.
 * CSTableReq packs a request from its record and table, and SCTableResp decodes a reply into the
 * record its table names. Two requests reuse the friend messages' kUidReq, so they send only the
 * own user id.
 */
#pragma once

#include "Dispatch.h"
#include "FriendRecords.h"
#include "MemberRecords.h"
#include "MsgTable.h"

// Member levels, member lists and details, SMS to groups of members. Requests end with one end
// item; the replies carry none that the client reads, not even after the entries of a list.

// ---- Requests --------------------------------------------------------------------------------

extern const MsgField kUidReq[]; // {own user id}, end: defined with the friend messages
extern const MsgField kEditMemberLevelReq[];
extern const MsgField kGetSMSsendRecordReq[];
extern const MsgField kGetSMSSendDetailReq[];
extern const MsgField kGetMemberListReq[];
extern const MsgField kGetMemberListCustomReq[];
extern const MsgField kSearchMemberListReq[];
extern const MsgField kSendGroupSMSreq[];
extern const MsgField kReSendSmsReq[];
extern const MsgField kSmsDeltaReq[];
extern const MsgField kLookMemberLevelReq[];
extern const MsgField kLookMemberInfoReq[];
extern const MsgField kLookMemberOrderInfoReq[];

// 1450 and 1476 both go through the shared kUidReq table, so the body is just the own user id and
// the end item.
class CSGetMemberLevelListReq : public CSTableReq<1450, __tagUidReq, kUidReq> {};
class CSEditMemberLevelReq : public CSTableReq<1452, __tagEditMemberLevelReq, kEditMemberLevelReq> {
};
class CSGetSMSsendRecordReq
    : public CSTableReq<1458, __tagGetSMSsendRecordReq, kGetSMSsendRecordReq> {};
class CSGetSMSSendDetailReq
    : public CSTableReq<1460, __tagGetSMSSendDetailReq, kGetSMSSendDetailReq> {};
// The list request sends the main id, level, page and page size, in that order.
class CSGetMemberListReq : public CSTableReq<1462, __tagGetMemberListReq, kGetMemberListReq> {};
class CSGetMemberListCustomReq
    : public CSTableReq<1463, __tagGetMemberListCustomReq, kGetMemberListCustomReq> {};
class CSSearchMemberListReq
    : public CSTableReq<1464, __tagGetSearchMemberReq, kSearchMemberListReq> {};
// Nothing is sent for a count that is not positive; at most 50 ids follow the count.
class CSSendGroupSMSreq : public CSTableReq<1470, __tagSendGroupSMSreq, kSendGroupSMSreq> {};
// The resend request carries only the send id.
class CSReSendSmsReq : public CSTableReq<1472, __tagReSendSmsReq, kReSendSmsReq> {};
class CSSmsDeltaReq : public CSTableReq<1474, __tagSmsDeltaReq, kSmsDeltaReq> {};
// This is the second user of kUidReq, with the same body as 1450.
class CSGetSmsCountReq : public CSTableReq<1476, __tagUidReq, kUidReq> {};
class CSLookMemberLevelReq : public CSTableReq<1478, __tagLookMemberLevelReq, kLookMemberLevelReq> {
};
// The member info request carries only the member id.
class CSLookMemberInfoReq : public CSTableReq<1566, __tagLookMemberInfoReq, kLookMemberInfoReq> {};
class CSLookMemberOrderInfoReq
    : public CSTableReq<1568, __tagLookMemberOrderInfoReq, kLookMemberOrderInfoReq> {};

// ---- Replies ---------------------------------------------------------------------------------

extern const MsgField kGetMemberLevelListResp[];
// Only the dispatch rows tie these tables to reply command numbers; the declarations carry none.
extern const MsgField kGetSMSsendRecordResp[];
extern const MsgField kGetSMSSendDetailResp[];
extern const MsgField kGetMemberListResp[];
extern const MsgField kSendGroupSMSResp[];
extern const MsgField kGetSmsCountResp[];
extern const MsgField kLookMemberLevelResp[];
extern const MsgField kLookMemberInfoResp[];
extern const MsgField kLookMemberOrderInfoResp[];

using SCGetMemberLevelListResp = SCTableResp<__tagGetMemberLevelListResp, kGetMemberLevelListResp>;
using SCGetSMSsendRecordResp = SCTableResp<__tagGetSMSsendRecordResp, kGetSMSsendRecordResp>;
using SCGetSMSSendDetailResp = SCTableResp<__tagGetSMSSendDetailResp, kGetSMSSendDetailResp>;
using SCGetMemberListResp = SCTableResp<__tagGetMemberListResp, kGetMemberListResp>;
using SCSendGroupSMSResq = SCTableResp<__tagSendGroupSMSResp, kSendGroupSMSResp>;
using SCGetSmsCountResp = SCTableResp<__tagGetSmsCountResp, kGetSmsCountResp>;
using SCLookMemberLevelResp = SCTableResp<__tagLookMemberLevelResp, kLookMemberLevelResp>;
using SCLookMemberInfoResp = SCTableResp<__tagLookMemberInfoResp, kLookMemberInfoResp>;
using SCLookMemberOrderInfoResp =
    SCTableResp<__tagLookMemberOrderInfoResp, kLookMemberOrderInfoResp>;
