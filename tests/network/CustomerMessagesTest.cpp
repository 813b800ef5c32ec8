#include <winsock2.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BaseInfo.h"
#include "ClientWrapper.h"
#include "CustomerMessages.h"
#include "ReplyCases.h"
#include "ServerSide.h"

namespace {

using namespace kvtest;

// The items of an account (1402, 1412) and of a hand-over (1428), and the records they give.
const std::string kAccountItems =
    Int(21) + Str("acc") + Str("nick") + Short(2) + Str("139") + Str("a@b") + Str("note");
const std::string kSwitchItems = Short(1) + Int(21) + Str("f") + Int(22) + Str("t") + Int(900) +
                                 Str("c") + Str("busy") + Short(0);

// Bodies exactly as long as their decoders read: the family reads no end item after the last
// field, only one after each entry of a list.
std::vector<ReplyCase> Cases()
{
    return {
        {1402, 312, kAccountItems,
         RECORD(__tagCreateAccountResp, 21, "acc", "nick", 2, "139", "a@b", "note", "")},
        {1412, 312, kAccountItems,
         RECORD(__tagCreateAccountResp, 21, "acc", "nick", 2, "139", "a@b", "note", "")},
        // The phone and mail of 1406 arrive raw: a phone of exactly 16 bytes fills its field.
        {1406, 280,
         Int(21) + Str("nick") + Short(2) + Str("1234567890123456", false) + Str("a@b", false) +
             Str("note"),
         [](char* p) {
             auto& r = As<__tagEditAccountInfoResp>(p);
             r.nUserId = 21;
             strcpy(r.szNickName, "nick");
             r.nType = 2;
             memcpy(r.szPhone, "1234567890123456", 16);
             strcpy(r.szEmail, "a@b");
             strcpy(r.szRemark, "note");
         }},
        {1410, 1124,
         Short(2) + Int(21) + Str("a1") + Str("n1") + Short(1) + Int(1000) + Short(3) + kEnd +
             Int(22) + Str("a2") + Str("n2") + Short(0) + Int(2000) + Short(4) + kEnd,
         [](char* p) {
             auto& r = As<__tagGetCustomerListResp>(p);
             r.nCount = 2;
             r.customers[0] = {21, "a1", "n1", 1, 1000, 3, ""};
             r.customers[1] = {22, "a2", "n2", 0, 2000, 4, ""};
         }},
        {1425, 1124,
         Short(1) + Int(900) + Str("cust") + Int(21) + Str("svc") + Int(100) + Int(200) + kEnd,
         [](char* p) {
             auto& r = As<__tagGetCustomerChatRecordResp>(p);
             r.nCount = 1;
             r.records[0] = {900, "cust", 21, "svc", 100, 200, ""};
         }},
        {1428, 212, kSwitchItems,
         RECORD(__tagCustomerSwitchNotice, 1, 21, "f", 22, "t", 900, "c", "busy", 0, "")},
        {1429, 144, Short(1) + Int(21) + Str("s") + Int(900) + Str("c") + Int(7) + Str("hello"),
         RECORD(__tagCustomerServiceHandleNotice, 1, 21, "s", 900, "c", 7, "hello", "")},
        {1437, 8, Int(7) + Int(2), RECORD(__tagLookMainAccountShuntResp, 7, 2)},
        {1439, 136, Short(1) + Short(0) + Short(2) + Short(3) + Str("welcome"),
         RECORD(__tagLookCustomerWebImSettingResp, 1, 0, 2, 3, "welcome")},
        {1441, 84, Short(2) + Int(21) + Short(1) + kEnd + Int(22) + Short(0) + kEnd,
         [](char* p) {
             auto& r = As<__tagGetCustomerServiceStateResp>(p);
             r.nCount = 2;
             r.states[0] = {21, 1};
             r.states[1] = {22, 0};
         }},
        {1443, 8, Int(21) + Short(1), RECORD(__tagCustomerServiceStateNotice, 21, 1)},
    };
}

TEST(CustomerReplies, DecodeByteTable)
{
    for (const ReplyCase& c : Cases())
        ExpectDecodes(c);
}

TEST(CustomerReplies, TruncatedBodiesFailWithoutReadingPastTheMessage)
{
    ExpectPrefixesFail(Cases());
}

TEST(CustomerReplies, RowsDeliverTheirRecordSizes)
{
    ExpectRows({
        {1402, DISPATCH_DELIVER, 312},
        {1406, DISPATCH_DELIVER, 280},
        {1410, DISPATCH_DELIVER_OR_2, 1124},
        {1412, DISPATCH_DELIVER, 312},
        {1425, DISPATCH_DELIVER, 1124},
        {1427, DISPATCH_EMPTY, 40964},
        {1428, DISPATCH_DELIVER, 212},
        {1429, DISPATCH_DELIVER, 144},
        {1430, DISPATCH_EMPTY, 41040},
        {1437, DISPATCH_DELIVER, 8},
        {1439, DISPATCH_DELIVER, 136},
        {1441, DISPATCH_DELIVER, 84},
        {1443, DISPATCH_DELIVER, 8},
    });
}

TEST(CustomerReplies, CountsTrailingItemsAndEarlyEnds)
{
    // 12 sub-accounts: the first 10 filled, the count kept, the rest never read.
    std::string body = Short(12);
    for (int i = 0; i < 12; ++i)
        body += Int(100 + i) + Str("a") + Str("n") + Short(1) + Int(i) + Short(2) + kEnd;
    ExpectDecodes({1410, 1124, body, [](char* p) {
                       auto& r = As<__tagGetCustomerListResp>(p);
                       r.nCount = 12;
                       for (int i = 0; i < 10; ++i)
                           r.customers[i] = {100 + i, "a", "n", 1, i, 2, ""};
                   }});
    // Items after the last field of a notice are ignored, end item or not.
    ExpectDecodes(
        {1428, 212, kSwitchItems + Int(5) + Str("x") + kEnd,
         RECORD(__tagCustomerSwitchNotice, 1, 21, "f", 22, "t", 900, "c", "busy", 0, "")});
    // An end item where a field is due reads as zeros from there on and is never passed.
    ExpectDecodes({1437, 8, Int(7) + kEnd, RECORD(__tagLookMainAccountShuntResp, 7, 0)});
    // An entry that starts with an end item reads as zeros, and its skip passes that end item.
    ExpectDecodes({1441, 84, Short(2) + Int(21) + Short(1) + kEnd + kEnd, [](char* p) {
                       auto& r = As<__tagGetCustomerServiceStateResp>(p);
                       r.nCount = 2;
                       r.states[0] = {21, 1};
                   }});
    // ... so a third entry would need bytes the message does not have.
    std::vector<char> record;
    EXPECT_FALSE(
        DecodeByRow(1441, Message(1441, Short(3) + Int(21) + Short(1) + kEnd + kEnd), &record));
    // A wrong item type, a text too long for its field and an entry without its end item fail.
    EXPECT_FALSE(DecodeByRow(1437, Message(1437, Int(7) + Short(2)), &record));
    EXPECT_FALSE(DecodeByRow(
        1439, Message(1439, Short(1) + Short(0) + Short(2) + Short(3) + Str(std::string(128, 'w'))),
        &record));
    EXPECT_FALSE(DecodeByRow(1441, Message(1441, Short(1) + Int(21) + Short(1)), &record));
}

// Tells whether every record delivered was all zeros.
class ZeroRecords : public UiRecorder {
public:
    void onRecvData(int command, const void* record, int size) override
    {
        const char* bytes = static_cast<const char*>(record);
        for (int i = 0; i < size; ++i)
            allZero = allZero && bytes[i] == 0;
        UiRecorder::onRecvData(command, record, size);
    }
    bool allZero = true;
};

TEST(CustomerReplies, UndecodedRepliesArriveZeroFilled)
{
    BaseInfo::Instance().SetRelogining(false);
    ZeroRecords ui;
    ClientWrapper client;
    client.setUiCallback(&ui);
    // A decoded reply first leaves its bytes in the connection's scratch area.
    const std::string account = Message(1402, kAccountItems);
    client.onRecv(account.data(), static_cast<int>(account.size()));
    EXPECT_FALSE(ui.allZero);
    ui.allZero = true;
    const std::string messages[] = {
        Message(1427, Int(5) + Str("anything") + kEnd),
        Message(1430, B("FF FF FF")),
        Message(1430, ""),
    };
    for (const std::string& m : messages)
        client.onRecv(m.data(), static_cast<int>(m.size()));
    EXPECT_TRUE(ui.allZero);
    EXPECT_EQ((std::vector<std::string>{"recv 1402 312", "recv 1427 40964", "recv 1430 41040",
                                        "recv 1430 41040"}),
              ui.texts());
}

TEST(CustomerReplies, ReceivedRepliesReachTheUserInterface)
{
    ExpectReports({
        {Message(1402, kAccountItems), {"recv 1402 312"}},
        // An undecodable list is event 2; any other undecodable reply is dropped.
        {Message(1410, Short(1) + Int(21)), {"event 2"}},
        {Message(1425, Short(1) + Int(21)), {}},
        {Message(1443, Int(21) + Short(1) + Int(8)), {"recv 1443 8"}},
    });
}

} // namespace
