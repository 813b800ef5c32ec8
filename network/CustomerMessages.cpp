/*
 * Describes the customer-service messages as field tables: each table lists a record's fields in
 * the order they travel, and MSG_DONE closes it. The header binds the request tables to commands
 * through CSTableReq and the reply tables through SCTableResp. The kRows block at the end ties
 * each reply command to its class, record size and table. No table here puts MSG_END after its
 * last field, while the counted replies put one after each entry. A text that fills a record's
 * unsized last array uses a MSG_LAST form.
 */
#include "CustomerMessages.h"

// Field lists that a request and its notice share.
#define SWITCH_FIELDS(T)                                                                           \
    MSG_SHORT(T, nType), MSG_INT(T, nFromId), MSG_UTF8(T, szFromName), MSG_INT(T, nToId),          \
        MSG_UTF8(T, szToName), MSG_INT(T, nCustomerId), MSG_UTF8(T, szCustomerName),               \
        MSG_UTF8(T, szReason), MSG_SHORT(T, nResult)

// The list stops before szMsg. The request's text is an unsized last array packed with
// MSG_LAST_UTF8, while the notice reads it into szMsg[32] with MSG_UTF8, so each table adds its
// own closing item.
#define HANDLE_FIELDS(T)                                                                           \
    MSG_SHORT(T, nType), MSG_INT(T, nServiceId), MSG_UTF8(T, szServiceName),                       \
        MSG_INT(T, nCustomerId), MSG_UTF8(T, szCustomerName), MSG_INT(T, nMainId)

// ---- Requests --------------------------------------------------------------------------------

const MsgField kCreateAccountReq[] = {
    MSG_INT(__tagCreateAccountReq, nMainId),
    MSG_UTF8(__tagCreateAccountReq, szAccount),
    MSG_RAW(__tagCreateAccountReq, szPassword),
    MSG_UTF8(__tagCreateAccountReq, szNickName),
    MSG_SHORT(__tagCreateAccountReq, nType),
    MSG_UTF8(__tagCreateAccountReq, szPhone),
    MSG_UTF8(__tagCreateAccountReq, szEmail),
    MSG_LAST_UTF8(__tagCreateAccountReq, szRemark),
    MSG_DONE,
};

// Only the id and nStop are listed, so the two padding bytes that bring the record to 8 bytes are
// not part of the table.
const MsgField kStopCustomerReq[] = {
    MSG_INT(__tagStopCustomerReq, nUserId),
    MSG_SHORT(__tagStopCustomerReq, nStop),
    MSG_DONE,
};

// The create-account list without nMainId, account and password, keyed by nUserId instead;
// szRemark is again the unsized last text.
const MsgField kEditAccountInfoReq[] = {
    MSG_INT(__tagEditAccountInfoReq, nUserId),
    MSG_UTF8(__tagEditAccountInfoReq, szNickName),
    MSG_SHORT(__tagEditAccountInfoReq, nType),
    MSG_UTF8(__tagEditAccountInfoReq, szPhone),
    MSG_UTF8(__tagEditAccountInfoReq, szEmail),
    MSG_LAST_UTF8(__tagEditAccountInfoReq, szRemark),
    MSG_DONE,
};

// The password is both raw and the unsized tail, so a single MSG_LAST_RAW item covers both.
const MsgField kModifyAccountPasswordReq[] = {
    MSG_INT(__tagModifyAccountPasswordReq, nUserId),
    MSG_LAST_RAW(__tagModifyAccountPasswordReq, szPassword),
    MSG_DONE,
};

const MsgField kGetCustomerListReq[] = {
    MSG_INT(__tagGetCustomerListReq, nMainId),
    MSG_SHORT(__tagGetCustomerListReq, nPage),
    MSG_DONE,
};

const MsgField kLookCustomerInfoReq[] = {MSG_INT(__tagLookCustomerInfoReq, nUserId), MSG_DONE};

// The order follows the record rather than the sizes: a short, an int, then a short, at the
// offsets 0, 4 and 8 that the records header asserts.
const MsgField kGetCustomerChatRecordReq[] = {
    MSG_SHORT(__tagGetCustomerChatRecordReq, nPage),
    MSG_INT(__tagGetCustomerChatRecordReq, nUserId),
    MSG_SHORT(__tagGetCustomerChatRecordReq, nPageSize),
    MSG_DONE,
};

const MsgField kSearchCustomerChatRecordReq[] = {
    MSG_SHORT(__tagSearchCustomerChatRecordReq, nPage),
    MSG_INT(__tagSearchCustomerChatRecordReq, nUserId),
    MSG_INT(__tagSearchCustomerChatRecordReq, nBeginTime),
    MSG_INT(__tagSearchCustomerChatRecordReq, nEndTime),
    MSG_SHORT(__tagSearchCustomerChatRecordReq, nPageSize),
    MSG_DONE,
};

const MsgField kLookCustomerChatRecordReq[] = {
    MSG_INT(__tagLookCustomerChatRecordReq, nUserId),
    MSG_INT(__tagLookCustomerChatRecordReq, nCustomerId),
    MSG_SHORT(__tagLookCustomerChatRecordReq, nPage),
    MSG_DONE,
};

// The request and the 1428 notice share SWITCH_FIELDS, so a field added to one record must be
// added to the other or the macro stops compiling for it.
const MsgField kCustomerSwitchReq[] = {SWITCH_FIELDS(__tagCustomerSwitchReq), MSG_DONE};

// szMsg goes last because the record ends in an unsized array, and the caller sizes the allocation
// for it.
const MsgField kCustomerServiceHandleReq[] = {
    HANDLE_FIELDS(__tagCustomerServiceHandleReq),
    MSG_LAST_UTF8(__tagCustomerServiceHandleReq, szMsg),
    MSG_DONE,
};

// nMode travels as an int, and the 1437 reply reads it the same way.
const MsgField kCustomerShuntSettingReq[] = {
    MSG_INT(__tagCustomerShuntSettingReq, nMainId),
    MSG_INT(__tagCustomerShuntSettingReq, nMode),
    MSG_DONE,
};

const MsgField kCustomerWebImSettingReq[] = {
    MSG_INT(__tagCustomerWebImSettingReq, nMainId),
    MSG_SHORT(__tagCustomerWebImSettingReq, nAutoReply),
    MSG_SHORT(__tagCustomerWebImSettingReq, nOpen),
    MSG_SHORT(__tagCustomerWebImSettingReq, nStyle),
    MSG_SHORT(__tagCustomerWebImSettingReq, nPosition),
    MSG_LAST_UTF8(__tagCustomerWebImSettingReq, szWelcome),
    MSG_DONE,
};

// Unlike kUidReq of the friend family, no MSG_END follows the id; the 1436 and 1438 request
// classes both send through this table.
const MsgField kUidNoEndReq[] = {MSG_INT(__tagUidReq, nUserId), MSG_DONE};

// MSG_ENTRY gives the element type of the int array nUserId, so each id is one bare item with no
// end item between ids.
const MsgField kGetCustomerServiceStateReq[] = {
    MSG_COUNT(__tagGetCustomerServiceStateReq, nCount),
    MSG_ARRAY(__tagGetCustomerServiceStateReq, nUserId, int, ARRAY_NEEDS_ENTRIES),
    MSG_ENTRY(FIELD_INT, int),
    MSG_ARRAY_END,
    MSG_DONE,
};

const MsgField kSetCustomerServiceStateReq[] = {
    MSG_INT(__tagSetCustomerServiceStateReq, nMainId),
    MSG_INT(__tagSetCustomerServiceStateReq, nUserId),
    MSG_SHORT(__tagSetCustomerServiceStateReq, nState),
    MSG_DONE,
};

// ---- Replies and notices ---------------------------------------------------------------------

const MsgField kCreateAccountResp[] = {
    MSG_INT(__tagCreateAccountResp, nUserId),     MSG_UTF8(__tagCreateAccountResp, szAccount),
    MSG_UTF8(__tagCreateAccountResp, szNickName), MSG_SHORT(__tagCreateAccountResp, nType),
    MSG_UTF8(__tagCreateAccountResp, szPhone),    MSG_UTF8(__tagCreateAccountResp, szEmail),
    MSG_UTF8(__tagCreateAccountResp, szRemark),   MSG_DONE,
};

// Phone and mail are read with MSG_RAW here, so this table cannot share a field macro with
// kEditAccountInfoReq.
const MsgField kEditAccountInfoResp[] = {
    MSG_INT(__tagEditAccountInfoResp, nUserId),
    MSG_UTF8(__tagEditAccountInfoResp, szNickName),
    MSG_SHORT(__tagEditAccountInfoResp, nType),
    MSG_RAW(__tagEditAccountInfoResp, szPhone),
    MSG_RAW(__tagEditAccountInfoResp, szEmail),
    MSG_UTF8(__tagEditAccountInfoResp, szRemark),
    MSG_DONE,
};

// Each entry is read into customers in turn and closes with MSG_END. szReserved is not listed, and
// the record has room for ten entries.
const MsgField kGetCustomerListResp[] = {
    MSG_COUNT(__tagGetCustomerListResp, nCount),
    MSG_ARRAY(__tagGetCustomerListResp, customers, __tagCustomerInfo, 0),
    MSG_INT(__tagCustomerInfo, nUserId),
    MSG_UTF8(__tagCustomerInfo, szAccount),
    MSG_UTF8(__tagCustomerInfo, szNickName),
    MSG_SHORT(__tagCustomerInfo, nState),
    MSG_INT(__tagCustomerInfo, nCreateTime),
    MSG_SHORT(__tagCustomerInfo, nType),
    MSG_END,
    MSG_ARRAY_END,
    MSG_DONE,
};

const MsgField kGetCustomerChatRecordResp[] = {
    MSG_COUNT(__tagGetCustomerChatRecordResp, nCount),
    MSG_ARRAY(__tagGetCustomerChatRecordResp, records, __tagCustomerChatRecord, 0),
    MSG_INT(__tagCustomerChatRecord, nCustomerId),
    MSG_UTF8(__tagCustomerChatRecord, szCustomerName),
    MSG_INT(__tagCustomerChatRecord, nServiceId),
    MSG_UTF8(__tagCustomerChatRecord, szServiceName),
    MSG_INT(__tagCustomerChatRecord, nBeginTime),
    MSG_INT(__tagCustomerChatRecord, nEndTime),
    MSG_END,
    MSG_ARRAY_END,
    MSG_DONE,
};

// Reuses the request's list; the notice record's extra reserved bytes follow nResult and are not
// in the table.
const MsgField kCustomerSwitchNotice[] = {SWITCH_FIELDS(__tagCustomerSwitchNotice), MSG_DONE};

// Here szMsg is a sized 32-byte array, so it takes MSG_UTF8 rather than the request's
// MSG_LAST_UTF8.
const MsgField kCustomerServiceHandleNotice[] = {
    HANDLE_FIELDS(__tagCustomerServiceHandleNotice),
    MSG_UTF8(__tagCustomerServiceHandleNotice, szMsg),
    MSG_DONE,
};

const MsgField kLookMainAccountShuntResp[] = {
    MSG_INT(__tagLookMainAccountShuntResp, nMainId),
    MSG_INT(__tagLookMainAccountShuntResp, nMode),
    MSG_DONE,
};

const MsgField kLookCustomerWebImSettingResp[] = {
    MSG_SHORT(__tagLookCustomerWebImSettingResp, nAutoReply),
    MSG_SHORT(__tagLookCustomerWebImSettingResp, nOpen),
    MSG_SHORT(__tagLookCustomerWebImSettingResp, nStyle),
    MSG_SHORT(__tagLookCustomerWebImSettingResp, nPosition),
    MSG_UTF8(__tagLookCustomerWebImSettingResp, szWelcome),
    MSG_DONE,
};

const MsgField kGetCustomerServiceStateResp[] = {
    MSG_COUNT(__tagGetCustomerServiceStateResp, nCount),
    MSG_ARRAY(__tagGetCustomerServiceStateResp, states, __tagCustomerServiceState, 0),
    MSG_INT(__tagCustomerServiceState, nUserId),
    MSG_SHORT(__tagCustomerServiceState, nState),
    MSG_END,
    MSG_ARRAY_END,
    MSG_DONE,
};

// Lists the same two fields as one entry of 1441, through the typedef
// __tagCustomerServiceStateNotice.
const MsgField kCustomerServiceStateNotice[] = {
    MSG_INT(__tagCustomerServiceStateNotice, nUserId),
    MSG_SHORT(__tagCustomerServiceStateNotice, nState),
    MSG_DONE,
};

namespace {

// A row delivering the zero-filled record of a reply the client does not decode.
#define DISPATCH_UNDECODED(command, Class)                                                         \
    {                                                                                              \
        command, DISPATCH_EMPTY, int(sizeof(Class::RECORD)), nullptr, nullptr, nullptr             \
    }

// Each DISPATCH_TABLE row takes its record size from the class's RECORD and its table from
// fields(). The order here does not matter, because Dispatch.cpp sorts all rows by command. 1427
// and 1430 have no table or decoder, yet their sizes still count in LargestDispatchRecord: the
// 41040-byte record of 1430 alone makes that result at least 41040.
const DispatchRow kRows[] = {
    DISPATCH_TABLE(1402, DISPATCH_DELIVER, SCCreateAccountResp),
    DISPATCH_TABLE(1406, DISPATCH_DELIVER, SCEditAccountInfoResp),
    // An undecodable list is reported as event 2 so the user interface can ask again.
    DISPATCH_TABLE(1410, DISPATCH_DELIVER_OR_2, SCGetCustomerListResp),
    DISPATCH_TABLE(1412, DISPATCH_DELIVER, SCLookCustomerInfoResp),
    DISPATCH_TABLE(1425, DISPATCH_DELIVER, SCGetCustomerChatRecordResp),
    DISPATCH_UNDECODED(1427, SCSearchCustomerChatRecordResp),
    DISPATCH_TABLE(1428, DISPATCH_DELIVER, SCCustomerSwitchNotice),
    DISPATCH_TABLE(1429, DISPATCH_DELIVER, SCCustomerServiceHandleNotice),
    DISPATCH_UNDECODED(1430, SCCustomerServiceChatMsg),
    DISPATCH_TABLE(1437, DISPATCH_DELIVER, SCLookMainAccountShuntResp),
    DISPATCH_TABLE(1439, DISPATCH_DELIVER, SCLookCustomerWebImSettingResp),
    DISPATCH_TABLE(1441, DISPATCH_DELIVER, SCGetCustomerServiceStateResp),
    DISPATCH_TABLE(1443, DISPATCH_DELIVER, SCCustomerServiceStateNotice),
};

} // namespace

// The count comes from the array itself, 13 rows, so adding a row needs no other change here.
const DispatchFamily g_customerDispatch = {kRows, sizeof kRows / sizeof kRows[0]};
