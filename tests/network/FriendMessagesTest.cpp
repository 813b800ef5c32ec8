/*
 * Checks how replies and notices of the friend commands are decoded from their item bodies into
 * fixed-size records, and how they are delivered. Each decode case pairs a command and its record
 * size with a body built from typed items and a function that writes the expected record.
 * ExpectDecodes is handed both. The same sizes are checked against the dispatch rows, and
 * malformed bodies must make DecodeByRow fail. ExpectReports follows whole messages to the
 * user-interface reports. The profile, add-friend and authorisation helpers give the decode cases
 * and the report cases one shared set of values.
 */
#include <winsock2.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BaseInfo.h"
#include "ClientWrapper.h"
#include "Dispatch.h"
#include "FriendFill.h"
#include "FriendMessages.h"
#include "ReplyCases.h"
#include "ServerSide.h"

namespace {

using namespace kvtest;

// The profile items shared by 1072 and 1073 (the 21st raw or UTF-8).
std::string ProfileItems(bool homePageRaw)
{
    // The items follow the profile fields in order. Each empty Str and the Short(0) stand for a
    // field FillProfile leaves untouched, so the expectation needs only the set values. With
    // homePageRaw true, "hp" goes raw, as the 1073 request sends it. With false it goes as UTF-8,
    // as 1072 decodes it.
    return Int(7) + Str("n") + Short(1) + Str("s") + Str("") + Str("") + Short(30) + Int(4) +
           Short(2) + Int(11) + Int(12) + Str("") + Str("e@x") + Str("") + Str("") + Str("") +
           Str("") + Short(0) + Short(5) + Short(1) + Str("hp", !homePageRaw) + Short(2);
}

// Sets only the fields whose items in ProfileItems carry a non-zero or non-empty value. The rest
// must already be zero for the record to match the empty items.
template <class T> void FillProfile(T& r)
{
    r.nUserId = 7;
    strcpy(r.szNickName, "n");
    r.nSex = 1;
    strcpy(r.szSign, "s");
    r.nAge = 30;
    r.nHeadId = 4;
    r.nBlood = 2;
    r.nProvince = 11;
    r.nCity = 12;
    strcpy(r.szEmail, "e@x");
    r.nEducation = 5;
    r.nShowInfo = 1;
    strcpy(r.szHomePage, "hp");
    r.nAuth = 2;
}

// Items in FillAddFriend's field order, so FillAddFriend writes the record they decode to; the
// closing Short(3) is nResult.
const std::string kAddFriendItems =
    Int(7) + Int(9) + Short(1) + Short(2) + Str("a") + Str("b") + Str("c") + Short(3);

// One text more than kAddFriendItems, the sign "d", sits before the closing short.
const std::string kAuthItems =
    Int(7) + Int(9) + Short(1) + Short(2) + Str("a") + Str("b") + Str("c") + Str("d") + Short(3);
// Matches kAuthItems field for field; the closing short lands in nType here rather than nResult.
void FillAuth(__tagAddFriendAuthNotice& r)
{
    r.nUserId = 7;
    r.nFriendId = 9;
    r.nSetId = 1;
    r.nHeadId = 2;
    strcpy(r.szNickName, "a");
    strcpy(r.szFriendName, "b");
    strcpy(r.szMsg, "c");
    strcpy(r.szSign, "d");
    r.nType = 3;
}

TEST(FriendReplies, DecodeByteTable)
{
    // Every list entry ends with its own kEnd, and the whole body ends with one more after the
    // last entry.
    const ReplyCase cases[] = {
        {1014, 3602,
         Short(2) + Short(1) + Str("a") + Short(5) + kEnd + Short(2) + Str("") + Short(6) + kEnd +
             kEnd,
         [](char* p) {
             auto& r = As<__tagGetFriendSetResp>(p);
             r.nCount = 2;
             // A friend-set entry is set id, name and order, so Short(1), Str("a"), Short(5) give
             // {1, "a", 5}.
             r.items[0] = {1, "a", 5};
             r.items[1] = {2, "", 6};
         }},
        {1016, 156804,
         Short(1) + Short(1) + Int(7) + Short(1) + Str("a") + Str("b") + Str("hd", false) +
             Str("s") + Short(1) + Str("m") + kEnd + kEnd,
         [](char* p) {
             auto& r = As<__tagGetFriendListResp>(p);
             r.nType = 1;
             r.nCount = 1;
             r.items[0].nUserId = 7;
             r.items[0].nSetId = 1;
             strcpy(r.items[0].szNickName, "a");
             strcpy(r.items[0].szRemark, "b");
             // szHead takes the raw Str("hd", false) item; the other texts of the entry travel as
             // UTF-8.
             strcpy(r.items[0].szHead, "hd");
             strcpy(r.items[0].szSign, "s");
             r.items[0].nState = 1;
             strcpy(r.items[0].szMobile, "m");
         }},
        {1018, 8004, Short(2) + Int(7) + Short(1) + kEnd + Int(8) + Short(0) + kEnd + kEnd,
         [](char* p) {
             auto& r = As<__tagGetFriendStateResp>(p);
             r.nCount = 2;
             r.items[0].nUserId = 7;
             r.items[0].nState = 1;
             // The second entry's state arrives as Short(0), so it needs no assignment.
             r.items[1].nUserId = 8;
         }},
        {1020, 204804,
         Int(2) + Int(10) + Int(11) + Int(12) + Str("hi") + kEnd + Str("yo") + kEnd + kEnd,
         [](char* p) {
             // Only the count and the texts are expected: the ints 10, 11 and 12 after the count
             // leave no trace in the record, yet MalformedBodiesFail shows they must be present.
             auto& r = As<__tagOffMsgResp>(p);
             r.nCount = 2;
             strcpy(r.szMsg[0], "hi");
             strcpy(r.szMsg[1], "yo");
         }},
        {1032, 8, Int(7) + Short(1) + kEnd, RECORD(__tagChangeStateResp, 7, 1)},
        {1034, 40, Int(7) + Short(3) + Str("a") + kEnd, RECORD(__tagAddFriendSetResp, 7, 3, "a")},
        {1036, 8, Int(7) + Short(3) + kEnd, RECORD(__tagDeleteFriendSetResp, 7, 3)},
        {1038, 40, Int(7) + Short(3) + Str("a") + kEnd,
         RECORD(__tagModifyFriendSetResp, 7, 3, "a")},
        {1041, 2404,
         Short(1) + Int(7) + Str("a") + Short(1) + Short(20) + Int(2) + Int(3) + Short(1) +
             Short(4) + Int(5) + Str("s") + Str("d") + kEnd + kEnd,
         [](char* p) {
             auto& r = As<__tagFindResp>(p);
             r.nCount = 1;
             // The eleven values follow the entry's eleven items in order, from Int(7) to
             // Str("d").
             r.items[0] = {7, "a", 1, 20, 2, 3, 1, 4, 5, "s", "d"};
         }},
        {1043, 12, Int(7) + Int(9) + Short(1) + kEnd, RECORD(__tagAddOneFriendResp, 7, 9, 1)},
        {1052, 144, kAddFriendItems + kEnd,
         [](char* p) { FillAddFriend(As<__tagAddFriendNotice>(p)); }},
        {1053, 144, kAddFriendItems + kEnd,
         [](char* p) { FillAddFriend(As<__tagAddFriendNotice>(p)); }},
        {1055, 208, kAuthItems + kEnd, [](char* p) { FillAuth(As<__tagAddFriendAuthNotice>(p)); }},
        {1056, 208, kAuthItems + kEnd, [](char* p) { FillAuth(As<__tagAddFriendAuthNotice>(p)); }},
        {1058, 144, kAddFriendItems + kEnd,
         [](char* p) { FillAddFriend(As<__tagAddFriendNotice>(p)); }},
        {1060, 12, Int(7) + Int(9) + Short(2) + Short(3) + kEnd,
         RECORD(__tagMoveFriendResp, 7, 9, 2, 3)},
        {1062, 8, Int(9) + Short(1) + kEnd, RECORD(__tagDeleteFriendResp, 9, 1)},
        {1066, 8, Int(7) + Short(1) + kEnd, RECORD(__tagGetAuthResp, 7, 1)},
        {1068, 364, Short(1) + Int(100) + Str("ip") + Str("pl") + kEnd + kEnd,
         [](char* p) {
             auto& r = As<__tagGetLoginHistoryResp>(p);
             r.nCount = 1;
             r.items[0] = {100, "ip", "pl"};
         }},
        // Items between the two end items are skipped.
        {1072, 624, ProfileItems(false) + Str("r") + kEnd + Int(99) + Str("x") + kEnd,
         [](char* p) {
             // The remark "r" is the one item between the 22 profile items and the first end item.
             auto& r = As<__tagLookInfoResp>(p);
             FillProfile(r);
             strcpy(r.szRemark, "r");
         }},
        {1076, 20, Int(7) + Str("1") + kEnd, RECORD(__tagGetMobileResp, 7, "1")},
        {1078, 45604, Short(1) + Int(7) + Str("a") + Str("hd", false) + Str("s") + kEnd + kEnd,
         [](char* p) {
             auto& r = As<__tagGetVistorResp>(p);
             r.nCount = 1;
             // The fifth field has no item in the body and stays empty.
             r.items[0] = {7, "a", "hd", "s", ""};
         }},
        {1086, 132, Int(7) + Str("s") + kEnd, RECORD(__tagLookSignResp, 7, "s")},
        {1089, 40, Int(7) + Int(9) + Str("r") + kEnd, RECORD(__tagModFriendRemarkResp, 7, 9, "r")},
        // A body that ends early reads as zeros from there on.
        {1043, 12, Int(7) + kEnd, RECORD(__tagAddOneFriendResp, 7, 0, 0)},
    };
    for (const ReplyCase& c : cases)
        ExpectDecodes(c);
}

TEST(FriendReplies, RowsDeliverTheirRecordSizes)
{
    // 1014 and 1016 carry DISPATCH_DELIVER_OR_2. ReceivedRepliesReachTheUserInterface shows those
    // two reporting "event 2" when their body fails to decode, while a DISPATCH_DELIVER row such
    // as 1018 reports nothing.
    ExpectRows({
        {1014, DISPATCH_DELIVER_OR_2, 3602}, {1016, DISPATCH_DELIVER_OR_2, 156804},
        {1018, DISPATCH_DELIVER, 8004},      {1020, DISPATCH_DELIVER, 204804},
        {1022, DISPATCH_DELIVER, 10484},     {1032, DISPATCH_DELIVER, 8},
        {1034, DISPATCH_DELIVER, 40},        {1036, DISPATCH_DELIVER, 8},
        {1038, DISPATCH_DELIVER, 40},        {1041, DISPATCH_DELIVER, 2404},
        {1043, DISPATCH_DELIVER, 12},        {1052, DISPATCH_DELIVER, 144},
        {1053, DISPATCH_DELIVER, 144},       {1055, DISPATCH_DELIVER, 208},
        {1056, DISPATCH_DELIVER, 208},       {1058, DISPATCH_DELIVER, 144},
        {1060, DISPATCH_DELIVER, 12},        {1062, DISPATCH_DELIVER, 8},
        {1066, DISPATCH_DELIVER, 8},         {1068, DISPATCH_DELIVER, 364},
        {1072, DISPATCH_DELIVER, 624},       {1076, DISPATCH_DELIVER, 20},
        {1078, DISPATCH_DELIVER, 45604},     {1086, DISPATCH_DELIVER, 132},
        {1089, DISPATCH_DELIVER, 40},
    });
    // The offline messages are the largest record so far.
    EXPECT_GE(LargestDispatchRecord(), sizeof(__tagOffMsgResp));
}

TEST(FriendReplies, CountsBeyondCapacityAreKeptAndTheRestSkipped)
{
    // 150 friend sets: 100 filled, the count kept, the other 50 skipped by the final skip.
    std::string body = Short(150);
    // Set i travels as Short(i), "g" and i, Short(1) and its end item, so entry 42 reads set 42
    // named "g42".
    for (int i = 0; i < 150; ++i)
        body += Short(i) + Str("g" + std::to_string(i)) + Short(1) + kEnd;
    // The closing end item comes only after all 150 entries, including the 50 that find no room.
    body += kEnd;
    ExpectDecodes({1014, 3602, body, [](char* p) {
                       auto& r = As<__tagGetFriendSetResp>(p);
                       // nCount keeps the 150 sent, though the record holds entries 0 to 99 only.
                       r.nCount = 150;
                       for (int i = 0; i < 100; ++i) {
                           r.items[i].nSetId = static_cast<short>(i);
                           strcpy(r.items[i].szSetName, ("g" + std::to_string(i)).c_str());
                           r.items[i].nOrder = 1;
                       }
                   }});
    // Exactly at capacity: every entry filled, nothing left to skip.
    body = Short(10);
    // Ten entries with times 100 to 109 fill the login history exactly.
    for (int i = 0; i < 10; ++i)
        body += Int(100 + i) + Str("ip") + Str("pl") + kEnd;
    ExpectDecodes({1068, 364, body + kEnd, [](char* p) {
                       auto& r = As<__tagGetLoginHistoryResp>(p);
                       r.nCount = 10;
                       for (int i = 0; i < 10; ++i)
                           r.items[i] = {100 + i, "ip", "pl"};
                   }});
    // A negative count reads no entry.
    ExpectDecodes({1018, 8004, Short(-1) + Int(7) + Short(1) + kEnd + kEnd,
                   [](char* p) { As<__tagGetFriendStateResp>(p).nCount = -1; }});
}

TEST(FriendReplies, MalformedBodiesFail)
{
    // 1072 needs both end items, and 1020 needs all three ints before its texts; an entry needs
    // its own end item. A 128-character text overruns the sign field, and 33 raw bytes overrun the
    // head field. B("03 00 00") is an int item cut after two of its four bytes, and 1066 opens
    // with a short where an int is expected.
    const struct {
        const char* name;
        int command;
        std::string body;
    } cases[] = {
        {"1072 with one end item", 1072, ProfileItems(false) + Str("r") + kEnd},
        {"1020 without the three ints", 1020, Int(1) + Str("hi") + kEnd + kEnd},
        {"1020 with two of the three ints", 1020,
         Int(1) + Int(0) + Int(0) + Str("hi") + kEnd + kEnd},
        {"entry without its end item", 1018, Short(1) + Int(7) + Short(1)},
        {"text longer than its field", 1086, Int(7) + Str(std::string(128, 'a')) + kEnd},
        {"raw text one byte over its field", 1016,
         Short(0) + Short(1) + Int(7) + Short(1) + Str("a") + Str("b") +
             Str(std::string(33, 'h'), false) + Str("s") + Short(1) + Str("m") + kEnd + kEnd},
        {"int cut short", 1032, B("03 00 00")},
        {"wrong item type", 1066, Short(7) + Short(1) + kEnd},
    };
    for (const auto& c : cases) {
        std::vector<char> record;
        // A fresh record per case; the streamed name says which body decoded when it should not
        // have.
        EXPECT_FALSE(DecodeByRow(c.command, Message(c.command, c.body), &record)) << c.name;
    }
}

TEST(FriendReplies, ReceivedRepliesReachTheUserInterface)
{
    // A good body gives "recv", the command and the record size. A cut-off 1014 or 1016 body gives
    // "event 2", and a cut-off 1018 body gives no report.
    ExpectReports({
        {Message(1014, Short(0) + kEnd), {"recv 1014 3602"}},
        {Message(1014, Short(1) + Str("x")), {"event 2"}},
        {Message(1016, Short(0) + Short(1) + Int(7)), {"event 2"}},
        {Message(1018, Short(0) + kEnd), {"recv 1018 8004"}},
        {Message(1018, Short(1)), {}},
        {Message(1053, kAddFriendItems + kEnd), {"recv 1053 144"}},
        {Message(1072, ProfileItems(false) + Str("r") + kEnd + kEnd), {"recv 1072 624"}},
    });
}

} // namespace
