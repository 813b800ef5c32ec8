#include <winsock2.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MemberMessages.h"
#include "ReplyCases.h"
#include "ServerSide.h"

namespace {

using namespace kvtest;

// A float item: its four bytes as they lie in memory.
std::string Float(float v)
{
    std::string item = "\x04";
    item.append(reinterpret_cast<const char*>(&v), sizeof v);
    return item;
}

const std::string kLevelItems = Short(1) + Str("gold") + Int(500) + Short(95) + Short(12);

// Bodies exactly as long as their decoders read: the family's replies carry no end item that
// the client reads, neither after an entry nor after the last field.
std::vector<ReplyCase> Cases()
{
    return {
        {1451, 564, Short(1) + kLevelItems,
         [](char* p) {
             auto& r = As<__tagGetMemberLevelListResp>(p);
             r.nCount = 1;
             r.levels[0] = {1, "gold", 500, 95, 12};
         }},
        {1459, 148,
         Short(2) + Int(1) + Int(100) + Short(10) + Short(9) + Short(1) + Int(2) + Int(200) +
             Short(5) + Short(5) + Short(0),
         [](char* p) {
             auto& r = As<__tagGetSMSsendRecordResp>(p);
             r.nCount = 2;
             r.records[0] = {1, 100, 10, 9, 1};
             r.records[1] = {2, 200, 5, 5, 0};
         }},
        {1461, 2804, Short(1) + Int(31) + Str("m") + Str("139") + Short(1),
         [](char* p) {
             auto& r = As<__tagGetSMSSendDetailResp>(p);
             r.nCount = 1;
             r.details[0] = {31, "m", "139", 1};
         }},
        // 2.5 arrives as 04 00 00 20 40.
        {1465, 884,
         Short(1) + Int(31) + Str("m") + Short(2) + B("04 00 00 20 40") + Short(3) + Int(1000) +
             Short(1),
         [](char* p) {
             auto& r = As<__tagGetMemberListResp>(p);
             r.nCount = 1;
             r.members[0] = {31, "m", 2, 2.5f, 3, 1000, 1, ""};
         }},
        {1471, 8, Int(9) + Short(50) + Short(1), RECORD(__tagSendGroupSMSResp, 9, 50, 1)},
        {1477, 8, Int(7) + Int(300), RECORD(__tagGetSmsCountResp, 7, 300)},
        {1479, 12, Int(7) + Int(31) + Short(2), RECORD(__tagLookMemberLevelResp, 7, 31, 2)},
        // The mobile number and mail arrive raw.
        {1567, 360,
         Str("m") + Short(2) + Short(1) + Float(1.0f) + Short(3) + Int(10) + Int(20) + Int(30) +
             Str("139", false) + Str("a@b", false) + Str("addr") + Str("note"),
         RECORD(__tagLookMemberInfoResp, "m", 2, 1, 1.0f, 3, 10, 20, 30, "139", "a@b", "addr",
                "note", "")},
        {1569, 564, Short(1) + Str("o-1", false) + Float(9.5f) + Short(2) + Int(100),
         [](char* p) {
             auto& r = As<__tagLookMemberOrderInfoResp>(p);
             r.nCount = 1;
             r.orders[0] = {"o-1", 9.5f, 2, 100};
         }},
    };
}

TEST(MemberReplies, DecodeByteTable)
{
    for (const ReplyCase& c : Cases())
        ExpectDecodes(c);
}

TEST(MemberReplies, TruncatedBodiesFailWithoutReadingPastTheMessage)
{
    ExpectPrefixesFail(Cases());
}

TEST(MemberReplies, RowsDeliverTheirRecordSizes)
{
    std::vector<RowCase> rows;
    for (const ReplyCase& c : Cases())
        rows.push_back({c.command, DISPATCH_DELIVER, c.size});
    ExpectRows(rows);
}

TEST(MemberReplies, CountsPastCapacityAndEarlyEnds)
{
    // 12 sendings: 9 filled, the count kept, and nothing after the ninth is looked at.
    std::string body = Short(12);
    for (int i = 0; i < 9; ++i)
        body += Int(i) + Int(100 + i) + Short(1) + Short(1) + Short(0);
    ExpectDecodes({1459, 148, body + B("FF 01"), [](char* p) {
                       auto& r = As<__tagGetSMSsendRecordResp>(p);
                       r.nCount = 12;
                       for (int i = 0; i < 9; ++i)
                           r.records[i] = {i, 100 + i, 1, 1, 0};
                   }});
    // An end item right after the first level: that level, and zeros in every later one
    // whatever the count says, for the end item is never passed.
    ExpectDecodes({1451, 564, Short(20) + kLevelItems + kEnd, [](char* p) {
                       auto& r = As<__tagGetMemberLevelListResp>(p);
                       r.nCount = 20;
                       r.levels[0] = {1, "gold", 500, 95, 12};
                   }});
    // Items after the last field are ignored.
    ExpectDecodes(
        {1477, 8, Int(7) + Int(300) + Int(1) + kEnd, RECORD(__tagGetSmsCountResp, 7, 300)});
    std::vector<char> record;
    EXPECT_FALSE(DecodeByRow(1479, Message(1479, Int(7) + Int(31) + Int(2)), &record));
    EXPECT_FALSE(
        DecodeByRow(1569, Message(1569, Short(1) + Str(std::string(17, 'o'), false)), &record));
}

} // namespace
