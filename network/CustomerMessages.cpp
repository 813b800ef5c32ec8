#include "CustomerMessages.h"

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

namespace {
const DispatchRow kRows[] = {
    // An undecodable list is reported as event 2 so the user interface can ask again.
    DISPATCH_TABLE(1410, DISPATCH_DELIVER_OR_2, SCGetCustomerListResp),
};
} // namespace

const DispatchFamily g_customerDispatch = {kRows, sizeof kRows / sizeof kRows[0]};
