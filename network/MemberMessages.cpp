/*
 * Defines the field tables behind the member and SMS request and reply classes, and the dispatch
 * rows that route each reply command to its decoder. Each table lists the record's fields in wire
 * order as typed items. Request tables close with MSG_END before MSG_DONE, and reply tables stop
 * at MSG_DONE. Counted lists pair a MSG_COUNT field with a MSG_ARRAY block whose entry fields run
 * until MSG_ARRAY_END. g_memberDispatch publishes the rows with their count.
 */
#include "MemberMessages.h"

// ---- Requests --------------------------------------------------------------------------------

const MsgField kEditMemberLevelReq[] = {
    MSG_INT(__tagEditMemberLevelReq, nMainId),
    MSG_SHORT(__tagEditMemberLevelReq, nLevel),
    MSG_INT(__tagEditMemberLevelReq, nPoints),
    MSG_SHORT(__tagEditMemberLevelReq, nDiscount),
    MSG_SHORT(__tagEditMemberLevelReq, nType),
    MSG_END,
    MSG_DONE,
};

// The int id and then the short page travel in the order listed, so reordering the rows changes
// the wire body.
const MsgField kGetSMSsendRecordReq[] = {
    MSG_INT(__tagGetSMSsendRecordReq, nMainId),
    MSG_SHORT(__tagGetSMSsendRecordReq, nPage),
    MSG_END,
    MSG_DONE,
};

// Two ints: the main id, then the send id.
const MsgField kGetSMSSendDetailReq[] = {
    MSG_INT(__tagGetSMSSendDetailReq, nMainId),
    MSG_INT(__tagGetSMSSendDetailReq, nSendId),
    MSG_END,
    MSG_DONE,
};

// Sends the main id as an int, then level, page and page size as shorts.
const MsgField kGetMemberListReq[] = {
    MSG_INT(__tagGetMemberListReq, nMainId),
    MSG_SHORT(__tagGetMemberListReq, nLevel),
    MSG_SHORT(__tagGetMemberListReq, nPage),
    MSG_SHORT(__tagGetMemberListReq, nPageSize),
    MSG_END,
    MSG_DONE,
};

// The amount bounds travel as floats, the order bounds and sex as shorts and the time bounds as
// ints, each in the order listed.
const MsgField kGetMemberListCustomReq[] = {
    MSG_INT(__tagGetMemberListCustomReq, nMainId),
    MSG_SHORT(__tagGetMemberListCustomReq, nLevel),
    MSG_FLOAT(__tagGetMemberListCustomReq, fMinAmount),
    MSG_FLOAT(__tagGetMemberListCustomReq, fMaxAmount),
    MSG_SHORT(__tagGetMemberListCustomReq, nMinOrders),
    MSG_SHORT(__tagGetMemberListCustomReq, nMaxOrders),
    MSG_SHORT(__tagGetMemberListCustomReq, nSex),
    MSG_INT(__tagGetMemberListCustomReq, nBeginTime),
    MSG_INT(__tagGetMemberListCustomReq, nEndTime),
    MSG_SHORT(__tagGetMemberListCustomReq, nPage),
    MSG_END,
    MSG_DONE,
};

// The key is the record's final text and uses the MSG_LAST_UTF8 kind, as the final text of the SMS
// request does.
const MsgField kSearchMemberListReq[] = {
    MSG_INT(__tagGetSearchMemberReq, nMainId),
    MSG_SHORT(__tagGetSearchMemberReq, nType),
    MSG_LAST_UTF8(__tagGetSearchMemberReq, szKey),
    MSG_END,
    MSG_DONE,
};

// nType is written between the count and the ids, although MSG_COUNT ties nCount to the nMemberId
// array. ARRAY_NEEDS_ENTRIES is the one array flag in this file, and each entry is a single int.
// The content then travels as UTF-8, and the sign, as the last text, uses the last-text kind.
const MsgField kSendGroupSMSreq[] = {
    MSG_INT(__tagSendGroupSMSreq, nMainId),
    MSG_COUNT(__tagSendGroupSMSreq, nCount),
    MSG_SHORT(__tagSendGroupSMSreq, nType),
    MSG_ARRAY(__tagSendGroupSMSreq, nMemberId, int, ARRAY_NEEDS_ENTRIES),
    MSG_ENTRY(FIELD_INT, int),
    MSG_ARRAY_END,
    MSG_UTF8(__tagSendGroupSMSreq, szContent),
    MSG_LAST_UTF8(__tagSendGroupSMSreq, szSign),
    MSG_END,
    MSG_DONE,
};

// Sends only the send id, with no main id.
const MsgField kReSendSmsReq[] = {MSG_INT(__tagReSendSmsReq, nSendId), MSG_END, MSG_DONE};

// The main id and the delta, both ints.
const MsgField kSmsDeltaReq[] = {
    MSG_INT(__tagSmsDeltaReq, nMainId),
    MSG_INT(__tagSmsDeltaReq, nDelta),
    MSG_END,
    MSG_DONE,
};

// The main id and the member id, both ints.
const MsgField kLookMemberLevelReq[] = {
    MSG_INT(__tagLookMemberLevelReq, nMainId),
    MSG_INT(__tagLookMemberLevelReq, nMemberId),
    MSG_END,
    MSG_DONE,
};

// Sends only the member id, with no main id.
const MsgField kLookMemberInfoReq[] = {MSG_INT(__tagLookMemberInfoReq, nMemberId), MSG_END,
                                       MSG_DONE};

// The same two ints as the level lookup, under their own record type.
const MsgField kLookMemberOrderInfoReq[] = {
    MSG_INT(__tagLookMemberOrderInfoReq, nMainId),
    MSG_INT(__tagLookMemberOrderInfoReq, nMemberId),
    MSG_END,
    MSG_DONE,
};

// ---- Replies ---------------------------------------------------------------------------------

const MsgField kGetMemberLevelListResp[] = {
    MSG_COUNT(__tagGetMemberLevelListResp, nCount),
    MSG_ARRAY(__tagGetMemberLevelListResp, levels, __tagMemberLevel, 0),
    MSG_SHORT(__tagMemberLevel, nLevel),
    MSG_UTF8(__tagMemberLevel, szName),
    MSG_INT(__tagMemberLevel, nPoints),
    MSG_SHORT(__tagMemberLevel, nDiscount),
    MSG_SHORT(__tagMemberLevel, nMembers),
    MSG_ARRAY_END,
    MSG_DONE,
};

// Like every reply table here, this one ends at MSG_DONE with no MSG_END, and its array carries
// flag 0 where the SMS request uses ARRAY_NEEDS_ENTRIES.
const MsgField kGetSMSsendRecordResp[] = {
    MSG_COUNT(__tagGetSMSsendRecordResp, nCount),
    MSG_ARRAY(__tagGetSMSsendRecordResp, records, __tagSMSsendRecord, 0),
    MSG_INT(__tagSMSsendRecord, nSendId),
    MSG_INT(__tagSMSsendRecord, nTime),
    MSG_SHORT(__tagSMSsendRecord, nTotal),
    MSG_SHORT(__tagSMSsendRecord, nSuccess),
    MSG_SHORT(__tagSMSsendRecord, nFail),
    MSG_ARRAY_END,
    MSG_DONE,
};

// Each detail has the member id, name and mobile as UTF-8, and a short state.
const MsgField kGetSMSSendDetailResp[] = {
    MSG_COUNT(__tagGetSMSSendDetailResp, nCount),
    MSG_ARRAY(__tagGetSMSSendDetailResp, details, __tagSMSSendDetail, 0),
    MSG_INT(__tagSMSSendDetail, nMemberId),
    MSG_UTF8(__tagSMSSendDetail, szName),
    MSG_UTF8(__tagSMSSendDetail, szMobile),
    MSG_SHORT(__tagSMSSendDetail, nState),
    MSG_ARRAY_END,
    MSG_DONE,
};

// Seven fields per member, with the float amount between the short level and the short order
// count.
const MsgField kGetMemberListResp[] = {
    MSG_COUNT(__tagGetMemberListResp, nCount),
    MSG_ARRAY(__tagGetMemberListResp, members, __tagMemberItem, 0),
    MSG_INT(__tagMemberItem, nMemberId),
    MSG_UTF8(__tagMemberItem, szName),
    MSG_SHORT(__tagMemberItem, nLevel),
    MSG_FLOAT(__tagMemberItem, fAmount),
    MSG_SHORT(__tagMemberItem, nOrders),
    MSG_INT(__tagMemberItem, nLastTime),
    MSG_SHORT(__tagMemberItem, nSex),
    MSG_ARRAY_END,
    MSG_DONE,
};

// Three scalars and no list: the send id as an int, then total and result as shorts.
const MsgField kSendGroupSMSResp[] = {
    MSG_INT(__tagSendGroupSMSResp, nSendId),
    MSG_SHORT(__tagSendGroupSMSResp, nTotal),
    MSG_SHORT(__tagSendGroupSMSResp, nResult),
    MSG_DONE,
};

// The main id and the count, both ints.
const MsgField kGetSmsCountResp[] = {
    MSG_INT(__tagGetSmsCountResp, nMainId),
    MSG_INT(__tagGetSmsCountResp, nCount),
    MSG_DONE,
};

// Two ints, then the short level.
const MsgField kLookMemberLevelResp[] = {
    MSG_INT(__tagLookMemberLevelResp, nMainId),
    MSG_INT(__tagLookMemberLevelResp, nMemberId),
    MSG_SHORT(__tagLookMemberLevelResp, nLevel),
    MSG_DONE,
};

// szMobile and szEmail are read as raw bytes, while the name, address and remark are read as
// UTF-8.
const MsgField kLookMemberInfoResp[] = {
    MSG_UTF8(__tagLookMemberInfoResp, szName),
    MSG_SHORT(__tagLookMemberInfoResp, nLevel),
    MSG_SHORT(__tagLookMemberInfoResp, nSex),
    MSG_FLOAT(__tagLookMemberInfoResp, fAmount),
    MSG_SHORT(__tagLookMemberInfoResp, nOrders),
    MSG_INT(__tagLookMemberInfoResp, nFirstTime),
    MSG_INT(__tagLookMemberInfoResp, nLastTime),
    MSG_INT(__tagLookMemberInfoResp, nPoints),
    MSG_RAW(__tagLookMemberInfoResp, szMobile),
    MSG_RAW(__tagLookMemberInfoResp, szEmail),
    MSG_UTF8(__tagLookMemberInfoResp, szAddress),
    MSG_UTF8(__tagLookMemberInfoResp, szRemark),
    MSG_DONE,
};

// The order id is read as raw bytes, and the amount as a float.
const MsgField kLookMemberOrderInfoResp[] = {
    MSG_COUNT(__tagLookMemberOrderInfoResp, nCount),
    MSG_ARRAY(__tagLookMemberOrderInfoResp, orders, __tagMemberOrder, 0),
    MSG_RAW(__tagMemberOrder, szOrderId),
    MSG_FLOAT(__tagMemberOrder, fAmount),
    MSG_SHORT(__tagMemberOrder, nState),
    MSG_INT(__tagMemberOrder, nTime),
    MSG_ARRAY_END,
    MSG_DONE,
};

namespace {

// Each row maps a reply command to the SCTableResp type that decodes it and delivers the result.
// Every command here is one above a request command declared in the header: for example 1451 is
// 1450 + 1, and 1567 is 1566 + 1.
const DispatchRow kRows[] = {
    DISPATCH_TABLE(1451, DISPATCH_DELIVER, SCGetMemberLevelListResp),
    DISPATCH_TABLE(1459, DISPATCH_DELIVER, SCGetSMSsendRecordResp),
    DISPATCH_TABLE(1461, DISPATCH_DELIVER, SCGetSMSSendDetailResp),
    DISPATCH_TABLE(1465, DISPATCH_DELIVER, SCGetMemberListResp),
    DISPATCH_TABLE(1471, DISPATCH_DELIVER, SCSendGroupSMSResq),
    DISPATCH_TABLE(1477, DISPATCH_DELIVER, SCGetSmsCountResp),
    DISPATCH_TABLE(1479, DISPATCH_DELIVER, SCLookMemberLevelResp),
    DISPATCH_TABLE(1567, DISPATCH_DELIVER, SCLookMemberInfoResp),
    DISPATCH_TABLE(1569, DISPATCH_DELIVER, SCLookMemberOrderInfoResp),
};

} // namespace

// The row count is taken from the array itself, so a new row needs no other change.
const DispatchFamily g_memberDispatch = {kRows, sizeof kRows / sizeof kRows[0]};
