#pragma once

#include <cstddef>

#include "Dispatch.h"
#include "MsgTable.h"

// Customer-service sub-accounts of a main account. This family travels without end items after
// its last field; the entries of a counted reply each end with one.

// One sub-account of the list reply (1410).
struct __tagCustomerInfo {
    int nUserId;
    char szAccount[32];
    char szNickName[32];
    short nState;
    int nCreateTime;
    short nType;
    char szReserved[32]; // not sent
};
static_assert(sizeof(__tagCustomerInfo) == 112 && offsetof(__tagCustomerInfo, nState) == 68 &&
                  offsetof(__tagCustomerInfo, nCreateTime) == 72 &&
                  offsetof(__tagCustomerInfo, nType) == 76,
              "customer entry layout");

struct __tagGetCustomerListResp {
    short nCount; // as received; entries past the tenth are not kept
    __tagCustomerInfo customers[10];
};
static_assert(sizeof(__tagGetCustomerListResp) == 1124 &&
                  offsetof(__tagGetCustomerListResp, customers) == 4,
              "customer list layout");

extern const MsgField kGetCustomerListResp[];
using SCGetCustomerListResp = SCTableResp<__tagGetCustomerListResp, kGetCustomerListResp>;
