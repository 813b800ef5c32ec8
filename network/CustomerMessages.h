/*
 * Declares the customer-service field tables defined in CustomerMessages.cpp and binds them into
 * message classes. Each request class names a command, its record and its table through
 * CSTableReq. Each reply alias does the same through SCTableResp, whose RECORD and fields() the
 * dispatch rows read. Replies the client does not decode go through SCUndecodedResp, whose unpack
 * always succeeds.
 */
#pragma once

#include "CustomerRecords.h"
#include "Dispatch.h"
#include "FriendRecords.h"
#include "MsgTable.h"

// Customer-service sub-accounts of a main account. This family travels without end items after
// its last field; the entries of a counted reply each end with one.

// A reply whose body the client does not decode: the zero-filled record is delivered as it is.
template <class Record> class SCUndecodedResp : public SCBase {
public:
    using RECORD = Record;
    // Keeps the caller's pointer; nothing in this class frees or writes the record.
    explicit SCUndecodedResp(Record* record) : m_record(record) {}
    // Reads neither argument and reports success, so the record stays exactly as the caller handed
    // it over.
    bool unpack(const char*, int) override { return true; }

    // The only state this class adds to SCBase.
    Record* m_record;
};

// ---- Requests --------------------------------------------------------------------------------

extern const MsgField kCreateAccountReq[];
extern const MsgField kStopCustomerReq[];
extern const MsgField kEditAccountInfoReq[];
extern const MsgField kModifyAccountPasswordReq[];
extern const MsgField kGetCustomerListReq[];
extern const MsgField kLookCustomerInfoReq[];
extern const MsgField kGetCustomerChatRecordReq[];
extern const MsgField kSearchCustomerChatRecordReq[];
extern const MsgField kLookCustomerChatRecordReq[];
extern const MsgField kCustomerSwitchReq[];
extern const MsgField kCustomerServiceHandleReq[];
extern const MsgField kCustomerShuntSettingReq[];
extern const MsgField kCustomerWebImSettingReq[];
// Shared by the 1436 and 1438 requests below, which both send a bare __tagUidReq.
extern const MsgField kUidNoEndReq[];
extern const MsgField kGetCustomerServiceStateReq[];
extern const MsgField kSetCustomerServiceStateReq[];

// The first template argument is the number the records header gives this record; every request
// class here uses a distinct one.
class CSCreateAccountReq : public CSTableReq<1401, __tagCreateAccountReq, kCreateAccountReq> {};
class CSStopCustomerReq : public CSTableReq<1403, __tagStopCustomerReq, kStopCustomerReq> {};
class CSEditAccountInfoReq : public CSTableReq<1405, __tagEditAccountInfoReq, kEditAccountInfoReq> {
};
class CSModifyAccountPasswordReq
    : public CSTableReq<1407, __tagModifyAccountPasswordReq, kModifyAccountPasswordReq> {};
class CSGetCustomerListReq : public CSTableReq<1409, __tagGetCustomerListReq, kGetCustomerListReq> {
};
class CSLookCustomerInfoReq
    : public CSTableReq<1411, __tagLookCustomerInfoReq, kLookCustomerInfoReq> {};
class CSGetCustomerChatRecordReq
    : public CSTableReq<1423, __tagGetCustomerChatRecordReq, kGetCustomerChatRecordReq> {};
class CSSearchCustomerChatRecordReq
    : public CSTableReq<1424, __tagSearchCustomerChatRecordReq, kSearchCustomerChatRecordReq> {};
class CSLookCustomerChatRecordReq
    : public CSTableReq<1426, __tagLookCustomerChatRecordReq, kLookCustomerChatRecordReq> {};
// 1428 is also the receive row of SCCustomerSwitchNotice in kRows, and the two records share
// SWITCH_FIELDS.
class CSCustomerSwitchReq : public CSTableReq<1428, __tagCustomerSwitchReq, kCustomerSwitchReq> {};
// Like 1428, this number matches the receive row of SCCustomerServiceHandleNotice.
class CSCustomerServiceHandleReq
    : public CSTableReq<1429, __tagCustomerServiceHandleReq, kCustomerServiceHandleReq> {};
class CSCustomerShuntSettingReq
    : public CSTableReq<1432, __tagCustomerShuntSettingReq, kCustomerShuntSettingReq> {};
class CSCustomerWebImSettingReq
    : public CSTableReq<1434, __tagCustomerWebImSettingReq, kCustomerWebImSettingReq> {};
// 1436 and 1438 differ only in command; record and table are the same.
class CSLookMainAccountShuntReq : public CSTableReq<1436, __tagUidReq, kUidNoEndReq> {};
class CSLookCustomerWebImSettingReq : public CSTableReq<1438, __tagUidReq, kUidNoEndReq> {};
// Nothing is sent for a count that is not positive; at most 10 ids follow the count.
class CSGetCustomerServiceStateReq
    : public CSTableReq<1440, __tagGetCustomerServiceStateReq, kGetCustomerServiceStateReq> {};
class CSSetCustomerServiceStateReq
    : public CSTableReq<1442, __tagSetCustomerServiceStateReq, kSetCustomerServiceStateReq> {};
// The client has no body for a customer-service chat message: it is never packed, and
// NetHelper::reqCServiceSendChatMsg sends nothing.
class CSCustomerServiceChatMsgReq : public CSBase {};

// ---- Replies and notices ---------------------------------------------------------------------

extern const MsgField kCreateAccountResp[];
// Ten reply tables serve thirteen receive rows: 1412 reuses kCreateAccountResp, and 1427 and 1430
// have no table.
extern const MsgField kEditAccountInfoResp[];
extern const MsgField kGetCustomerListResp[];
extern const MsgField kGetCustomerChatRecordResp[];
extern const MsgField kCustomerSwitchNotice[];
extern const MsgField kCustomerServiceHandleNotice[];
extern const MsgField kLookMainAccountShuntResp[];
extern const MsgField kLookCustomerWebImSettingResp[];
extern const MsgField kGetCustomerServiceStateResp[];
// Its record is a typedef of the list entry __tagCustomerServiceState, so the notice and one entry
// of 1441 have the same layout.
extern const MsgField kCustomerServiceStateNotice[];

using SCCreateAccountResp = SCTableResp<__tagCreateAccountResp, kCreateAccountResp>;
using SCEditAccountInfoResp = SCTableResp<__tagEditAccountInfoResp, kEditAccountInfoResp>;
using SCGetCustomerListResp = SCTableResp<__tagGetCustomerListResp, kGetCustomerListResp>;
using SCLookCustomerInfoResp = SCTableResp<__tagCreateAccountResp, kCreateAccountResp>;
using SCGetCustomerChatRecordResp =
    SCTableResp<__tagGetCustomerChatRecordResp, kGetCustomerChatRecordResp>;
using SCSearchCustomerChatRecordResp = SCUndecodedResp<__tagSearchCustomerChatRecordResp>;
using SCCustomerSwitchNotice = SCTableResp<__tagCustomerSwitchNotice, kCustomerSwitchNotice>;
using SCCustomerServiceHandleNotice =
    SCTableResp<__tagCustomerServiceHandleNotice, kCustomerServiceHandleNotice>;
using SCCustomerServiceChatMsg = SCUndecodedResp<__tagCustomerServiceChatMsg>;
using SCLookMainAccountShuntResp =
    SCTableResp<__tagLookMainAccountShuntResp, kLookMainAccountShuntResp>;
using SCLookCustomerWebImSettingResp =
    SCTableResp<__tagLookCustomerWebImSettingResp, kLookCustomerWebImSettingResp>;
using SCGetCustomerServiceStateResp =
    SCTableResp<__tagGetCustomerServiceStateResp, kGetCustomerServiceStateResp>;
using SCCustomerServiceStateNotice =
    SCTableResp<__tagCustomerServiceStateNotice, kCustomerServiceStateNotice>;
