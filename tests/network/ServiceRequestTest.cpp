/*
 * Checks the exact bytes NetHelper puts on the wire for its customer-service, member, SMS, web and
 * group requests. Expected bodies are built from the ServerSide.h item builders: Int, Short and
 * Str items, kEnd, and Message headers. Requests() is one table of cases. RefusedWhileNotConnected
 * runs it after a refused login and expects every call to be refused.
 * ExactBytesOnTheWireWhenConnected runs it against a loopback peer and compares bytes. The last
 * test sends counted lists past their array capacity and checks that the count goes out as given
 * while at most the capacity's entries follow.
 */
#include <winsock2.h>
#include <windows.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RequestCases.h"

namespace {

using namespace kvtest;

// Items of a fully filled customer switch record, in field order and with no end item: Short(1),
// then three id and text pairs, then Str("busy") and Short(0). Str adds the NUL, so Str("f") is 06
// 00 00 00 02 66 00.
const std::string kSwitchItems = Short(1) + Int(21) + Str("f") + Int(22) + Str("t") + Int(900) +
                                 Str("c") + Str("busy") + Short(0);
const std::string kLinkItems = Int(7) + Int(9) + Int(3) + Short(1) + Short(0) + Str("title") +
                               Str("http://u", false) + Str("http://p", false);
// Matches kLinkItems except for the picture link, which each group case places through WithText at
// szPicUrl.
const __tagGroupUrlMsgReq kGroupLink = {7, 9, 3, 1, 0, "title", "http://u"};

// The customer-service requests carry no end item; the member, SMS and web requests end with
// one.
const std::vector<RequestCase>& Requests()
{
    // Each case gives a name, a lambda that fills a record and makes the call, the command
    // expected in the header and the expected body as hex text. It is a function-local static, so
    // it is built on the first call, after the item strings above exist.
    static const std::vector<RequestCase> cases = {
        // The password travels raw, the nickname (你 in the local code page) as UTF-8.
        {"reqCreateAccount",
         [](NetHelper& n) {
             // WithText gets the record's initial fields, the offset of a text field and the text
             // to place there. Here the remark "r" becomes the last item, Str("r").
             WithText<__tagCreateAccountReq> t(
                 {7, "acc", "p\xC4\xE3", "\xC4\xE3", 2, "139", "a@b"},
                 offsetof(__tagCreateAccountReq, szRemark), "r");
             return n.reqCreateAccount(&t.r);
         },
         1401,
         Hex(Int(7) + Str("acc") + Str("p\xC4\xE3", false) + B("06 00 00 00 04 E4 BD A0 00") +
           Short(2) + Str("139") + Str("a@b") + Str("r"))},
        {"reqStopCustomer",
         [](NetHelper& n) {
             // Two fields give two items: the id as 03 00 00 00 05 and the second field as the
             // short 02 00 02, with no end item.
             __tagStopCustomerReq r = {5, 2};
             return n.reqStopCustomer(&r);
         },
         1403, "03 00 00 00 05 02 00 02"},
        {"reqEditAccountInfo",
         [](NetHelper& n) {
             WithText<__tagEditAccountInfoReq> t({21, "n", 1, "139", "a@b"},
                                                 offsetof(__tagEditAccountInfoReq, szRemark), "r");
             return n.reqEditAccountInfo(&t.r);
         },
         1405, Hex(Int(21) + Str("n") + Short(1) + Str("139") + Str("a@b") + Str("r"))},
        {"reqModifyAccountPassword",
         [](NetHelper& n) {
             // Only the id is given in the initializer; the password is placed at szPassword and
             // expected raw, Str with nul false.
             WithText<__tagModifyAccountPasswordReq> t(
                 {21}, offsetof(__tagModifyAccountPasswordReq, szPassword), "p\xC4\xE3");
             return n.reqModifyAccountPassword(&t.r);
         },
         1407, Hex(Int(21) + Str("p\xC4\xE3", false))},
        {"reqGetCServiceList",
         [](NetHelper& n) {
             // The second field goes as a short after the int id: Int(7) + Short(2), ten bytes in
             // all.
             __tagGetCustomerListReq r = {7, 2};
             return n.reqGetCServiceList(&r);
         },
         1409, Hex(Int(7) + Short(2))},
        {"reqLookCustomerInfo",
         [](NetHelper& n) {
             __tagLookCustomerInfoReq r = {21};
             return n.reqLookCustomerInfo(&r);
         },
         1411, Hex(Int(21))},
        {"reqGetCServiceChatRecord",
         [](NetHelper& n) {
             __tagGetCustomerChatRecordReq r = {1, 21, 10};
             return n.reqGetCServiceChatRecord(&r);
         },
         1423, Hex(Short(1) + Int(21) + Short(10))},
        {"reqSearchCServiceChatRecord",
         [](NetHelper& n) {
             __tagSearchCustomerChatRecordReq r = {1, 21, 100, 200, 10};
             return n.reqSearchCServiceChatRecord(&r);
         },
         1424, Hex(Short(1) + Int(21) + Int(100) + Int(200) + Short(10))},
        {"reqLookCServiceChatRecord",
         [](NetHelper& n) {
             __tagLookCustomerChatRecordReq r = {21, 900, 1};
             return n.reqLookCServiceChatRecord(&r);
         },
         1426, Hex(Int(21) + Int(900) + Short(1))},
        {"reqCServiceSwitch",
         [](NetHelper& n) {
             // Every field is set, so the expected body is all nine items of kSwitchItems.
             __tagCustomerSwitchReq r = {1, 21, "f", 22, "t", 900, "c", "busy", 0};
             return n.reqCServiceSwitch(&r);
         },
         1428, Hex(kSwitchItems)},
        {"reqCServiceHandle",
         [](NetHelper& n) {
             WithText<__tagCustomerServiceHandleReq> t(
                 {1, 21, "s", 900, "c", 7}, offsetof(__tagCustomerServiceHandleReq, szMsg), "hi");
             return n.reqCServiceHandle(&t.r);
         },
         1429, Hex(Short(1) + Int(21) + Str("s") + Int(900) + Str("c") + Int(7) + Str("hi"))},
        {"reqCustomerShuntSetting",
         [](NetHelper& n) {
             // Unlike reqGetCServiceList, both fields here go as ints: Int(7) + Int(2).
             __tagCustomerShuntSettingReq r = {7, 2};
             return n.reqCustomerShuntSetting(&r);
         },
         1432, Hex(Int(7) + Int(2))},
        {"reqCustomerWebImSetting",
         [](NetHelper& n) {
             // The four settings go as shorts after the int id, and the welcome text goes last
             // with its NUL.
             WithText<__tagCustomerWebImSettingReq> t(
                 {7, 1, 0, 2, 3}, offsetof(__tagCustomerWebImSettingReq, szWelcome), "hello");
             return n.reqCustomerWebImSetting(&t.r);
         },
         1434, Hex(Int(7) + Short(1) + Short(0) + Short(2) + Short(3) + Str("hello"))},
        {"reqLookMainAccountShunt", [](NetHelper& n) { return n.reqLookMainAccountShunt(); }, 1436,
         "03 00 00 00 07"},
        {"reqLookCustomerWebImSetting",
         [](NetHelper& n) { return n.reqLookCustomerWebImSetting(); }, 1438, "03 00 00 00 07"},
        {"reqGetCServiceState",
         [](NetHelper& n) {
             // nCount 2 with three ids filled: only 21 and 22 are packed, so the list stops at the
             // count, not at the last filled entry.
             __tagGetCustomerServiceStateReq r = {2, {21, 22, 23}};
             return n.reqGetCServiceState(&r);
         },
         1440, Hex(Short(2) + Int(21) + Int(22))},
        {"reqSetCSerivceState",
         [](NetHelper& n) {
             __tagSetCustomerServiceStateReq r = {7, 21, 1};
             return n.reqSetCSerivceState(&r);
         },
         1442, Hex(Int(7) + Int(21) + Short(1))},

        {"reqGetMemberLevelList", [](NetHelper& n) { return n.reqGetMemberLevelList(); }, 1450,
         kOwnId},
        {"reqEditMemberLevel",
         [](NetHelper& n) {
             // From here the member and SMS requests end with kEnd; the fields 7, 1, 500, 95, 0
             // pack as an int, a short, an int and two shorts.
             __tagEditMemberLevelReq r = {7, 1, 500, 95, 0};
             return n.reqEditMemberLevel(&r);
         },
         1452, Hex(Int(7) + Short(1) + Int(500) + Short(95) + Short(0) + kEnd)},
        {"reqGetSMSsendRecord",
         [](NetHelper& n) {
             __tagGetSMSsendRecordReq r = {7, 1};
             return n.reqGetSMSsendRecord(&r);
         },
         1458, Hex(Int(7) + Short(1) + kEnd)},
        {"reqGetSMSSendDetail",
         [](NetHelper& n) {
             __tagGetSMSSendDetailReq r = {7, 9};
             return n.reqGetSMSSendDetail(&r);
         },
         1460, Hex(Int(7) + Int(9) + kEnd)},
        {"reqGetMemberList",
         [](NetHelper& n) {
             __tagGetMemberListReq r = {7, 1, 2, 20};
             return n.reqGetMemberList(&r);
         },
         1462, Hex(Int(7) + Short(1) + Short(2) + Short(20) + kEnd)},
        // Floats travel as their bytes in memory: 1.0 and 2.5.
        {"reqGetMemberListCustom",
         [](NetHelper& n) {
             // Each float goes as a tag 04 item of four bytes, placed between the short and the
             // shorts that follow.
             __tagGetMemberListCustomReq r = {7, 1, 1.0f, 2.5f, 1, 9, 2, 100, 200, 1};
             return n.reqGetMemberListCustom(&r);
         },
         1463,
         Hex(Int(7) + Short(1) + B("04 00 00 80 3F 04 00 00 20 40") + Short(1) + Short(9) +
           Short(2) + Int(100) + Int(200) + Short(1) + kEnd)},
        {"reqSearchMemberList",
         [](NetHelper& n) {
             WithText<__tagGetSearchMemberReq> t({7, 1}, offsetof(__tagGetSearchMemberReq, szKey),
                                                 "key");
             return n.reqSearchMemberList(&t.r);
         },
         1464, Hex(Int(7) + Short(1) + Str("key") + kEnd)},
        {"reqSendGroupSMS",
         [](NetHelper& n) {
             // Count 2 of three member ids: 31 and 32 go, then the content "hi" and the sign "s"
             // placed by WithText, both with their NUL.
             WithText<__tagSendGroupSMSreq> t({7, 2, 1, {31, 32, 33}, "hi"},
                                              offsetof(__tagSendGroupSMSreq, szSign), "s");
             return n.reqSendGroupSMS(&t.r);
         },
         1470, Hex(Int(7) + Short(2) + Short(1) + Int(31) + Int(32) + Str("hi") + Str("s") + kEnd)},
        {"reqReSendSms",
         [](NetHelper& n) {
             __tagReSendSmsReq r = {9};
             return n.reqReSendSms(&r);
         },
         1472, Hex(Int(9) + kEnd)},
        {"reqSmsDelta",
         [](NetHelper& n) {
             // A negative delta goes as its two's-complement int: Int(-5) gives 03 FF FF FF FB.
             __tagSmsDeltaReq r = {7, -5};
             return n.reqSmsDelta(&r);
         },
         1474, Hex(Int(7) + Int(-5) + kEnd)},
        {"reqGetSMSCount", [](NetHelper& n) { return n.reqGetSMSCount(); }, 1476, kOwnId},
        {"reqLookMemberLevel",
         [](NetHelper& n) {
             __tagLookMemberLevelReq r = {7, 31};
             return n.reqLookMemberLevel(&r);
         },
         1478, Hex(Int(7) + Int(31) + kEnd)},
        {"reqLookMemberInfo",
         [](NetHelper& n) {
             __tagLookMemberInfoReq r = {31};
             return n.reqLookMemberInfo(&r);
         },
         1566, Hex(Int(31) + kEnd)},
        {"reqLookMemberOrderInfo",
         [](NetHelper& n) {
             __tagLookMemberOrderInfoReq r = {7, 31};
             return n.reqLookMemberOrderInfo(&r);
         },
         1568, Hex(Int(7) + Int(31) + kEnd)},

        {"reqSendWelCome",
         [](NetHelper& n) {
             WithText<__tagSendWelcome> t({7, 8}, offsetof(__tagSendWelcome, szText), "hi");
             return n.reqSendWelCome(&t.r);
         },
         1604, Hex(Int(7) + Int(8) + Str("hi") + kEnd)},
        {"reqVisitorState",
         [](NetHelper& n) {
             // Count 2 of three visitors. Each packed visitor is an int id, a short state and its
             // own kEnd, and the list ends with one more kEnd, so the body holds three end items.
             _tagVisitorState r = {2, {{8, 1}, {9, 0}, {10, 1}}};
             return n.reqVisitorState(&r);
         },
         1605, Hex(Short(2) + Int(8) + Short(1) + kEnd + Int(9) + Short(0) + kEnd + kEnd)},
        {"reqSendWelcomePhraseReq",
         [](NetHelper& n) {
             WithText<__tagSetWelcomeWordReq> t({7}, offsetof(__tagSetWelcomeWordReq, szWord), "w");
             return n.reqSendWelcomePhraseReq(&t.r);
         },
         2021, Hex(Int(7) + Str("w") + kEnd)},
        {"reqGetFriendAddress",
         [](NetHelper& n) {
             __tagGetFriendAddressReq r = {9};
             return n.reqGetFriendAddress(&r);
         },
         2031, Hex(Int(9) + kEnd)},
        {"sendUrl",
         [](NetHelper& n) {
             // The full link record plus a time, which goes without its NUL: kLinkItems, then
             // Str("12:00", false), then kEnd.
             WithText<__tagUrlMsgReq> t({7, 9, 3, 1, 0, "title", "http://u", "http://p"},
                                        offsetof(__tagUrlMsgReq, szTime), "12:00");
             return n.sendUrl(&t.r);
         },
         2041, Hex(kLinkItems + Str("12:00", false) + kEnd)},
        {"canSendUrl",
         [](NetHelper& n) {
             __tagCanSendUrlReq r = {7, 9};
             return n.canSendUrl(&r);
         },
         2044, Hex(Int(7) + Int(9) + kEnd)},
        {"GetHelperList",
         [](NetHelper& n) {
             __tagGetHelperListReq r = {7, 1};
             return n.GetHelperList(&r);
         },
         2050, Hex(Int(7) + Int(1) + kEnd)},
        {"SetUserIsWritingNotify",
         [](NetHelper& n) {
             __tagUserIsWritingNotify r = {7, 9, 1};
             return n.SetUserIsWritingNotify(&r);
         },
         2052, Hex(Int(7) + Int(9) + Int(1) + kEnd)},
        {"GetHistoryMsg",
         [](NetHelper& n) {
             __tagHistoryMsgReq r = {7, 9, 1, 100, 200, 1};
             return n.GetHistoryMsg(&r);
         },
         2060, Hex(Int(7) + Int(9) + Int(1) + Int(100) + Int(200) + Int(1) + kEnd)},
        {"GetRenderMsgNotify",
         [](NetHelper& n) {
             // The message key goes without its NUL, as in the two notify cases that follow.
             WithText<__tagRenderMsgNotify> t({7, 9, 3}, offsetof(__tagRenderMsgNotify, szMsgKey),
                                              "k");
             return n.GetRenderMsgNotify(&t.r);
         },
         2062, Hex(Int(7) + Int(9) + Int(3) + Str("k", false) + kEnd)},
        {"GetRecvMsgNotify",
         [](NetHelper& n) {
             WithText<__tagRecvMsgNotify> t({7, 9, 3}, offsetof(__tagRecvMsgNotify, szMsgKey), "k");
             return n.GetRecvMsgNotify(&t.r);
         },
         2063, Hex(Int(7) + Int(9) + Int(3) + Str("k", false) + kEnd)},
        {"GetRecvUrlNotify",
         [](NetHelper& n) {
             WithText<__tagRecvMsgNotify> t({7, 9, 3}, offsetof(__tagRecvMsgNotify, szMsgKey), "k");
             return n.GetRecvUrlNotify(&t.r);
         },
         2064, Hex(Int(7) + Int(9) + Int(3) + Str("k", false) + kEnd)},
        {"SendGroupPic",
         [](NetHelper& n) {
             // Same record and bytes as ReqShareGroupFile below; only the command differs, 2066
             // against 2070.
             WithText<__tagGroupUrlMsgReq> t(kGroupLink, offsetof(__tagGroupUrlMsgReq, szPicUrl),
                                             "http://p");
             return n.SendGroupPic(&t.r);
         },
         2066, Hex(kLinkItems + kEnd)},
        {"GetRenderOffMsgNotify",
         [](NetHelper& n) {
             __tagRenderOffMsgNotify r = {7, 9};
             return n.GetRenderOffMsgNotify(&r);
         },
         2068, Hex(Int(7) + Int(9) + kEnd)},
        {"ReqShareGroupFile",
         [](NetHelper& n) {
             WithText<__tagGroupUrlMsgReq> t(kGroupLink, offsetof(__tagGroupUrlMsgReq, szPicUrl),
                                             "http://p");
             return n.ReqShareGroupFile(&t.r);
         },
         2070, Hex(kLinkItems + kEnd)},
        {"ReqGroupFileList",
         [](NetHelper& n) {
             __tagSimpleReqByID r = {100, 1};
             return n.ReqGroupFileList(&r);
         },
         2072, Hex(Int(100) + Int(1) + kEnd)},
        {"ReqSetMemberInfo",
         [](NetHelper& n) {
             // Group id, member id, a short, two texts, a short, then an int and the remark "r".
             WithText<__tagGroupMember> t({100, 7, 1, "n", "c", 1, 2},
                                          offsetof(__tagGroupMember, szRemark), "r");
             return n.ReqSetMemberInfo(&t.r);
         },
         2074,
         Hex(Int(100) + Int(7) + Short(1) + Str("n") + Str("c") + Short(1) + Int(2) + Str("r") +
           kEnd)},
        {"GetDepartmentVer", [](NetHelper& n) { return n.GetDepartmentVer(); }, 2076, "7F"},
        {"GetStaffVer", [](NetHelper& n) { return n.GetStaffVer(); }, 2078, "7F"},
        {"sendGraphicMsg",
         [](NetHelper& n) {
             // A record left at its zero values, with only the text set: the body is
             // Str("graphic") and kEnd, with nothing from the other fields.
             WithText<__tagUnifiedMsg> t({}, offsetof(__tagUnifiedMsg, szText), "graphic");
             return n.sendGraphicMsg(&t.r);
         },
         2080, Hex(Str("graphic") + kEnd)},
        {"sendTeamMsg",
         [](NetHelper& n) {
             // Count 2 of three ids. This count goes as an int, unlike the short counts of the SMS
             // and state lists; then 8 and 9 follow.
             WithText<__tagCastMsgReq> t({7, 2, {8, 9, 10}}, offsetof(__tagCastMsgReq, szText),
                                         "hi");
             return n.sendTeamMsg(&t.r);
         },
         2088, Hex(Int(7) + Int(2) + Int(8) + Int(9) + Str("hi") + kEnd)},
    };
    return cases;
}

// Ids 1, 2, ... as int items.
std::string Ids(int n)
{
    // Ids(0) is empty; Ids(3) is Int(1) + Int(2) + Int(3), fifteen bytes, which matches lists
    // filled with 1, 2, 3 in the test below.
    std::string items;
    for (int i = 1; i <= n; ++i)
        items += Int(i);
    return items;
}

using ServiceRequestTest = RequestTest;

TEST_F(ServiceRequestTest, RefusedWhileNotConnected)
{
    // After a refused login the helper has no connection, and every table case must return false.
    loginRefused();
    expectRefused(Requests());
    // The customer-service chat message is refused like any request, though it sends nothing.
    __tagCustomerServiceChatMsg* chat = new __tagCustomerServiceChatMsg();
    EXPECT_FALSE(net.reqCServiceSendChatMsg(chat));
    delete chat;
    // Exactly one report stands at this point: an onNetError with code 2 and command 2, in
    // UiRecorder's "error code command" form.
    EXPECT_EQ(std::vector<std::string>{"error 2 2"}, ui.texts());
    // Cleared so that the checks below see only their own reports.
    ui.clear();

    // Lists without entries, and missing records, are not packed: false and no report.
    __tagGetCustomerServiceStateReq states = {0, {}};
    // Count 0 and count -1 are both refused before anything is packed.
    EXPECT_FALSE(net.reqGetCServiceState(&states));
    states.nCount = -1;
    EXPECT_FALSE(net.reqGetCServiceState(&states));
    // A default-made SMS record and a zeroed visitor list are refused the same way.
    WithText<__tagSendGroupSMSreq> sms;
    EXPECT_FALSE(net.reqSendGroupSMS(&sms.r));
    _tagVisitorState visitors = {};
    EXPECT_FALSE(net.reqVisitorState(&visitors));
    // Null records are refused too, and none of these cases adds a report, unlike the refusal
    // checked above.
    EXPECT_FALSE(net.reqCreateAccount(nullptr));
    EXPECT_FALSE(net.sendUrl(nullptr));
    EXPECT_TRUE(ui.texts().empty());
}

TEST_F(ServiceRequestTest, ExactBytesOnTheWireWhenConnected)
{
    LoopbackPeer peer;
    // The login goes through the loopback peer first. Then every table case must put exactly its
    // header and body on the wire, with no report to the user interface.
    loginTo(peer);
    expectOnTheWire(peer, Requests());
    EXPECT_TRUE(ui.texts().empty());
}

TEST_F(ServiceRequestTest, CountedRequestsAtAndPastTheirCapacity)
{
    LoopbackPeer peer;
    loginTo(peer);

    // The count travels as it is; only the list's capacity of entries follows.
    __tagGetCustomerServiceStateReq states = {12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
    // Count 12 against ten filled entries gives Short(12) followed by Ids(10): the count is not
    // lowered to the number of ids that follow.
    expectSent(peer, "1440 count 12", net.reqGetCServiceState(&states),
               Message(1440, Short(12) + Ids(10)));

    WithText<__tagSendGroupSMSreq> sms;
    sms.r.nMainId = 7;
    sms.r.nCount = 60;
    for (int i = 0; i < 50; ++i)
        sms.r.nMemberId[i] = i + 1;
    strcpy(sms.r.szContent, "hi");
    // Count 60 with 50 ids filled gives Short(60) and Ids(50). The zeroed third field packs as
    // Short(0), and the empty sign as Str("", false), which is 06 00 00 00 00.
    expectSent(
        peer, "1470 count 60", net.reqSendGroupSMS(&sms.r),
        Message(1470, Int(7) + Short(60) + Short(0) + Ids(50) + Str("hi") + Str("", false) + kEnd));

    // Each visitor ends with its own end item, and the list with one more.
    _tagVisitorState visitors = {};
    // Count 250 with 200 visitors filled; each filled visitor adds Int(id) + Short(1) + kEnd to
    // the expected body.
    visitors.nCount = 250;
    std::string body = Short(250);
    for (int i = 0; i < 200; ++i) {
        visitors.visitors[i] = {i + 1, 1};
        body += Int(i + 1) + Short(1) + kEnd;
    }
    expectSent(peer, "1605 count 250", net.reqVisitorState(&visitors), Message(1605, body + kEnd));

    // A team message goes out even without ids.
    WithText<__tagCastMsgReq> team({7, 0, {8, 9}}, offsetof(__tagCastMsgReq, szText), "hi");
    // Count 0 lets no id follow, even though 8 and 9 are filled.
    expectSent(peer, "2088 count 0", net.sendTeamMsg(&team.r),
               Message(2088, Int(7) + Int(0) + Str("hi") + kEnd));
    // The value -3 goes as it is and, like 0, lets no id follow.
    team.r.nCount = -3;
    expectSent(peer, "2088 count -3", net.sendTeamMsg(&team.r),
               Message(2088, Int(7) + Int(-3) + Str("hi") + kEnd));
    // Count 600 against 500 filled entries: the int 600 goes, followed by Ids(500).
    team.r.nCount = 600;
    for (int i = 0; i < 500; ++i)
        team.r.nTo[i] = i + 1;
    expectSent(peer, "2088 count 600", net.sendTeamMsg(&team.r),
               Message(2088, Int(7) + Int(600) + Ids(500) + Str("hi") + kEnd));

    // The customer-service chat message is accepted and puts nothing on the wire: the next
    // bytes are the next request's.
    __tagCustomerServiceChatMsg* chat = new __tagCustomerServiceChatMsg();
    EXPECT_TRUE(net.reqCServiceSendChatMsg(chat));
    delete chat;
    // Message(2078, kEnd) must be the very next thing the peer reads.
    expectSent(peer, "after the chat message", net.GetStaffVer(), Message(2078, kEnd));
    EXPECT_TRUE(ui.texts().empty());
}

} // namespace
