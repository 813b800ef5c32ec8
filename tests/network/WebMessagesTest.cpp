/*
 * Checks the decoding of web and group reply messages, each test case pairing a command number,
 * the record size it should yield, a body built from Int, Short, Str, B and kEnd items, and a
 * filler that writes the expected record. Cases() is the one table behind the decode test, the
 * truncation test, the per-command size test and the report test, so a change to a row affects all
 * four. The count test builds longer bodies by hand to show how entries past a record's capacity,
 * extra items before the end item and bad end items are handled. Bodies that are expected to fail
 * are passed to DecodeByRow directly.
 */
#include <winsock2.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ReplyCases.h"
#include "ServerSide.h"
#include "WebMessages.h"

namespace {

using namespace kvtest;

// Shared by the 2043 and 2066 rows, whose records take these eight values in this order; 2043 adds
// a time item after them.
const std::string kLinkItems = Int(7) + Int(9) + Int(3) + Short(1) + Short(0) + Str("title") +
                               Str("http://u", false) + Str("http://p", false);
// Shared by the 2071 single-file row and every entry of the 2073 file lists; FillFile writes the
// matching record, so the two must change together.
const std::string kFileItems = Int(100) + Int(7) + Int(5) + Int(1024) + Short(1) + Short(0) +
                               Str("f.txt") + Str("u", false) + Str("p", false);
// Only the 2092 row uses these; its RECORD lists the same values in the same order.
const std::string kMemberItems =
    Int(100) + Int(7) + Short(1) + Str("n") + Str("c") + Short(1) + Int(2) + Str("r");
// The 2077 and 2079 rows both decode these seven strings into the same __tagHttpResource.
const std::string kResourceItems =
    Str("t") + Str("v") + Str("n") + Str("h") + Str("p") + Str("http://x") + Str("d");

// Writes the record that kFileItems decodes to. It is used for a lone file (2071) and for each
// entry of a file list (2073).
void FillFile(__tagGroupFileItem& f)
{
    f = {100, 7, 5, 1024, 1, 0, "f.txt", "u", "p"};
}

// Bodies exactly as long as their decoders read: the fields, then the end item they skip to.
std::vector<ReplyCase> Cases()
{
    // Each row holds the command, the record size in bytes, the exact body, and a filler that
    // writes the expected record. A RECORD argument with no matching item in the body, such as the
    // trailing "" of 1610, 1611 and 1612, stays empty.
    return {
        {1601, 1316,
         Int(5) + Int(8) + Short(1) + Int(100) + Int(1) + Str("1.2.3.4", false) + Str("v") +
             Str("from") + Str("page") + kEnd,
         RECORD(__tagWebAddFriendNotice, 5, 8, 1, 100, 1, "1.2.3.4", "v", "from", "page")},
        {1603, 8, Int(8) + Short(1) + kEnd, RECORD(__tagWebStateNotice, 8, 1)},
        {1606, 1604, Short(2) + Int(8) + Short(1) + kEnd + Int(9) + Short(0) + kEnd + kEnd,
         [](char* p) {
             // The 1606 body is a Short count, then each visitor's Int and Short closed by its own
             // end item, then the message's end item. So two visitors give three end items in all.
             auto& r = As<_tagVisitorState>(p);
             r.nCount = 2;
             r.visitors[0] = {8, 1};
             r.visitors[1] = {9, 0};
         }},
        // In their own messages the web notices carry their first field, and 1610 its time
        // before the buyer and seller.
        {1610, 352,
         Int(1) + Int(7) + Str("o1") + Int(2) + Short(3) + Str("content", false) + Int(100) +
             Str("b") + Str("s") + kEnd,
         RECORD(__tagWebInfoOrderStateNotice, 1, 7, "o1", 2, 3, "content", 100, "b", "s", "")},
        {1611, 400, Int(1) + Int(7) + Str("t") + Str("c", false) + Int(100) + kEnd,
         RECORD(__tagWebInfoSysMsgNotice, 1, 7, "t", "c", 100, "")},
        {1612, 436,
         Int(1) + Int(7) + Int(9) + Str("n") + Str("t") + Str("c", false) + Int(100) + kEnd,
         RECORD(__tagWebInfoInnerMsgNotice, 1, 7, 9, "n", "t", "c", 100, "")},
        {2001, 1340,
         Int(5) + Int(8) + Short(1) + Str("ip") + Str("v") + Str("f") + Str("p") + Str("t") + kEnd,
         RECORD(__tagVisitorRemind, 5, 8, 1, "ip", "v", "f", "p", "t")},
        {2002, 16, Int(5) + Int(8) + Short(1) + Int(100) + kEnd,
         RECORD(__tagUpdateEmbedPage, 5, 8, 1, 100)},
        {2032, 132, Int(7) + Str("addr") + kEnd, RECORD(__tagGetFriendAddressResp, 7, "addr")},
        {2042, 2, Short(1) + kEnd, RECORD(__tagUrlResultResp, 1)},
        {2043, 2384, kLinkItems + Str("12:00", false) + kEnd,
         RECORD(__tagReceiveUrlResp, 7, 9, 3, 1, 0, "title", "http://u", "http://p", "12:00")},
        {2045, 2, Short(2) + kEnd, RECORD(__tagUrlResultResp, 2)},
        {2051, 156808,
         Int(7) + Short(1) + Short(1) + Int(21) + Short(2) + Str("acc") + Str("nick") +
             Str("hd", false) + Str("sign") + Short(1) + kEnd + kEnd,
         [](char* p) {
             // The helper entry's last field has no item in the body and stays empty. Of the two
             // closing end items, one closes the entry and one closes the message.
             auto& r = As<__tagGetHelperListResp>(p);
             r.nUserId = 7;
             r.nPage = 1;
             r.nCount = 1;
             r.helpers[0] = {21, 2, "acc", "nick", "hd", "sign", 1, ""};
         }},
        {2052, 12, Int(7) + Int(9) + Int(1) + kEnd, RECORD(__tagUserIsWritingNotify, 7, 9, 1)},
        // The count is the first int, not the fourth.
        {2061, 204816,
         Int(2) + Int(7) + Int(9) + Int(5) + Str("m1") + kEnd + Str("m2") + kEnd + kEnd,
         [](char* p) {
             // The messages arrive as one Str and one end item each, and are copied into
             // consecutive rows of szMsg.
             auto& r = As<__tagGetHistoryMsgResp>(p);
             r.nCount = 2;
             r.nUserId = 7;
             r.nPeerId = 9;
             r.nTotal = 5;
             strcpy(r.szMsg[0], "m1");
             strcpy(r.szMsg[1], "m2");
         }},
        {2062, 76, Int(7) + Int(9) + Int(3) + Str("k", false) + kEnd,
         RECORD(__tagMsgNotifyResp, 7, 9, 3, "k")},
        {2063, 76, Int(7) + Int(9) + Int(3) + Str("k", false) + kEnd,
         RECORD(__tagMsgNotifyResp, 7, 9, 3, "k")},
        {2064, 76, Int(7) + Int(9) + Int(3) + Str("k", false) + kEnd,
         RECORD(__tagMsgNotifyResp, 7, 9, 3, "k")},
        {2066, 2320, kLinkItems + kEnd,
         RECORD(__tagGroupUrlMsgResp, 7, 9, 3, 1, 0, "title", "http://u", "http://p")},
        {2071, 2324, kFileItems + kEnd, [](char* p) { FillFile(As<__tagGroupFileItem>(p)); }},
        {2073, 116208, Int(100) + Int(1) + kFileItems + kEnd + kEnd + kEnd,
         [](char* p) {
             // A file entry is its fields and two end items. With one entry the body therefore
             // ends in three end items, the last one being the message's.
             auto& r = As<__tagGroupFileListResp>(p);
             r.nGroupId = 100;
             r.nCount = 1;
             FillFile(r.files[0]);
         }},
        {2077, 2208, kResourceItems + kEnd,
         RECORD(__tagHttpResource, "t", "v", "n", "h", "p", "http://x", "d")},
        {2079, 2208, kResourceItems + kEnd,
         RECORD(__tagHttpResource, "t", "v", "n", "h", "p", "http://x", "d")},
        {2081, 68, Int(0) + Str("id") + kEnd, RECORD(__tagRecvGraphicMsgResp, 0, "id")},
        {2089, 68, Int(1) + Str("id") + kEnd, RECORD(__tagRecvGraphicMsgResp, 1, "id")},
        {2082, 4096, Str("hello") + kEnd, RECORD(__tagRecvGraphicMsg, "hello")},
        {2085, 4096, Str("hello") + kEnd, RECORD(__tagRecvGraphicMsg, "hello")},
        {2092, 112, kMemberItems + kEnd,
         RECORD(__tagGroupMemberInfoNotice, 100, 7, 1, "n", "c", 1, 2, "r")},
        {2094, 1028, Int(530) + Str("http://x") + kEnd,
         RECORD(__tagClientUpdateInfoResp, 530, "http://x")},
    };
}

// Every row of the table must decode to its expected record.
TEST(WebReplies, DecodeByteTable)
{
    for (const ReplyCase& c : Cases())
        ExpectDecodes(c);
}

// A missing end item is one of the cuts.
TEST(WebReplies, TruncatedBodiesFailWithoutReadingPastTheMessage)
{
    // Each row's body is cut to shorter prefixes, and every prefix is expected to fail.
    ExpectPrefixesFail(Cases());
}

// Builds one DISPATCH_DELIVER row per command from the same table, so each command's delivered
// size is checked against its record size.
TEST(WebReplies, EveryRowDeliversItsRecordSize)
{
    std::vector<RowCase> rows;
    for (const ReplyCase& c : Cases())
        rows.push_back({c.command, DISPATCH_DELIVER, c.size});
    ExpectRows(rows);
    // The history is now the largest record of all.
    EXPECT_EQ(sizeof(__tagGetHistoryMsgResp), LargestDispatchRecord());
}

// The count fields keep the number sent, even where it is larger than the number of entries the
// record can hold.
TEST(WebReplies, CountsPastCapacityAndSkippedItems)
{
    // 60 files: 50 filled, the rest skipped by the final skip to the message's end item.
    std::string body = Int(100) + Int(60);
    // Each entry carries its two end items, so the 50 filled entries and the 10 skipped ones have
    // the same shape.
    for (int i = 0; i < 60; ++i)
        body += kFileItems + kEnd + kEnd;
    // The expected record keeps nCount at 60 while only files[0..49] are filled.
    ExpectDecodes({2073, 116208, body + kEnd, [](char* p) {
                       auto& r = As<__tagGroupFileListResp>(p);
                       r.nGroupId = 100;
                       r.nCount = 60;
                       for (int i = 0; i < 50; ++i)
                           FillFile(r.files[i]);
                   }});
    // 250 visitors: 200 filled.
    body = Short(250);
    // Visitor i is Int(i), Short(1) and an end item, so the expected entries are {i, 1} for i from
    // 0 to 199.
    for (int i = 0; i < 250; ++i)
        body += Int(i) + Short(1) + kEnd;
    ExpectDecodes({1606, 1604, body + kEnd, [](char* p) {
                       auto& r = As<_tagVisitorState>(p);
                       r.nCount = 250;
                       for (int i = 0; i < 200; ++i)
                           r.visitors[i] = {i, 1};
                   }});
    // Items between the last field and the end item are skipped; an early end item reads as
    // zeros from there on.
    ExpectDecodes(
        {2032, 132,
         Int(7) + Str("addr") + Int(1) + Str("x") + B("05 00 00 00 00 00 00 00 01") + kEnd,
         RECORD(__tagGetFriendAddressResp, 7, "addr")});
    // With the end item right after the first Int, the other three fields stay 0.
    ExpectDecodes({2002, 16, Int(5) + kEnd, RECORD(__tagUpdateEmbedPage, 5, 0, 0, 0)});

    // Reused by the three failing decodes below; its contents are not checked after a failure.
    std::vector<char> record;
    // A file entry needs two end items: with one, the message's own end is taken for the
    // entry's second and the list's end is missing.
    EXPECT_FALSE(
        DecodeByRow(2073, Message(2073, Int(100) + Int(1) + kFileItems + kEnd + kEnd), &record));
    // A history message too long for its 4096-byte field fails the whole reply.
    EXPECT_FALSE(DecodeByRow(2061,
                             Message(2061, Int(1) + Int(7) + Int(9) + Int(1) +
                                               Str(std::string(4096, 'm')) + kEnd + kEnd),
                             &record));
    // An item of an unknown type before the end item fails the skip.
    EXPECT_FALSE(DecodeByRow(1603, Message(1603, Int(8) + Short(1) + B("08 00") + kEnd), &record));
}

// Each message is paired with the lines the user interface is expected to get, in the form "recv
// <command> <record size>". The sizes are those of the Cases() rows for the same commands. A 2061
// reply with a count of 0 is still reported at its full record size, and the 1603 message, which
// has no end item, yields no line.
TEST(WebReplies, ReceivedRepliesReachTheUserInterface)
{
    ExpectReports({
        {Message(2061, Int(0) + Int(7) + Int(9) + Int(0) + kEnd), {"recv 2061 204816"}},
        {Message(2085, Str("hello") + kEnd), {"recv 2085 4096"}},
        {Message(2089, Int(1) + Str("id") + kEnd), {"recv 2089 68"}},
        {Message(1603, Int(8) + Short(1)), {}},
    });
}

} // namespace
