/*
 * Checks the bytes each friend request of NetHelper puts on the wire, and that each listed request
 * is refused before a login succeeds. Requests() lists every request once: a call that fills the
 * request record and makes it, the command expected and the expected body in hex. The RequestTest
 * fixture either refuses the login or logs in to a LoopbackPeer, and holds net and ui. The
 * expected bytes show the item encoding: an int is 03 and four big-endian bytes, and a short is 02
 * and two. A text is 06, a four-byte length and its bytes, and 7F closes the body.
 */
#include <winsock2.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BaseInfo.h"
#include "FriendFill.h"
#include "FriendRecords.h"
#include "LoopbackPeer.h"
#include "NetHelper.h"
#include "RequestCases.h"
#include "ServerSide.h"

namespace {

using namespace kvtest;

// The ids 7 and 9 and the shorts 1 and 2 come first. Then "a", "b" and "c" each travel with length
// 2 for the letter and its NUL, and the last short is the result 3.
const char* const kAddFriendBody = "03 00 00 00 07 03 00 00 00 09 02 00 01 02 00 02 "
                                   "06 00 00 00 02 61 00 06 00 00 00 02 62 00 "
                                   "06 00 00 00 02 63 00 02 00 03 7F";

// Built once and shared by both tests. Calls that take no user id, such as reqChangeState(2),
// still open their body with 03 00 00 00 07 from the helper's own state.
const std::vector<RequestCase>& Requests()
{
    static const std::vector<RequestCase> cases = {
        {"reqFriendSet", [](NetHelper& n) { return n.reqFriendSet(); }, 1013, kOwnId},
        {"reqFriendList", [](NetHelper& n) { return n.reqFriendList(); }, 1015, kOwnId},
        {"reqFriendsState",
         [](NetHelper& n) {
             // The fourth id is set too, but with nCount 3 only 1, 2 and 3 go out, after the count
             // as 02 00 03.
             __tagGetFriendStateReq r = {};
             r.nCount = 3;
             r.nUserId[0] = 1;
             r.nUserId[1] = 2;
             r.nUserId[2] = 3;
             r.nUserId[3] = 4;
             return n.reqFriendsState(&r);
         },
         1017, "02 00 03 03 00 00 00 01 03 00 00 00 02 03 00 00 00 03 7F"},
        {"reqOffMsg", [](NetHelper& n) { return n.reqOffMsg(); }, 1019, kOwnId},
        {"reqAuthOffMsg", [](NetHelper& n) { return n.reqAuthOffMsg(); }, 1021, kOwnId},
        {"reqChangeState", [](NetHelper& n) { return n.reqChangeState(2); }, 1031,
         "03 00 00 00 07 02 00 02 7F"},
        {"reqAddFriendSet",
         [](NetHelper& n) {
             // A UTF-8 text's length counts its NUL: "ab" travels as 06 00 00 00 03 61 62 00.
             WithText<__tagAddFriendSetReq> t;
             t.r.nUserId = 7;
             t.r.nSetId = 3;
             strcpy(t.r.szSetName, "ab");
             return n.reqAddFriendSet(&t.r);
         },
         21033, "03 00 00 00 07 02 00 03 06 00 00 00 03 61 62 00 7F"},
        {"reqDeleteFriendSet",
         [](NetHelper& n) {
             __tagDeleteFriendSetReq r = {7, 3};
             return n.reqDeleteFriendSet(&r);
         },
         1035, "03 00 00 00 07 02 00 03 7F"},
        {"reqModflyFriendSet",
         [](NetHelper& n) {
             WithText<__tagModflyFriendSetReq> t;
             t.r.nUserId = 7;
             t.r.nSetId = 3;
             strcpy(t.r.szSetName, "ab");
             return n.reqModflyFriendSet(&t.r);
         },
         1037, "03 00 00 00 07 02 00 03 06 00 00 00 03 61 62 00 7F"},
        // A key that fills its field without a NUL stops at the field's end.
        {"reqBaseFind",
         [](NetHelper& n) {
             // szKey holds no NUL. It goes out as length 0x21: 32 letters k and a 00 the sender
             // adds.
             __tagFindReq r = {};
             r.nType = 1;
             memset(r.szKey, 'k', sizeof r.szKey);
             r.nPage = 2;
             return n.reqBaseFind(&r);
         },
         1039,
         "02 00 01 06 00 00 00 21 6B 6B 6B 6B 6B 6B 6B 6B 6B 6B 6B 6B 6B 6B 6B 6B "
         "6B 6B 6B 6B 6B 6B 6B 6B 6B 6B 6B 6B 6B 6B 6B 6B 00 03 00 00 00 02 7F"},
        {"reqSeniorFind",
         [](NetHelper& n) {
             // The bytes show the first value and the last three as shorts, and the second to
             // fourth as ints.
             __tagFindSeniorReq r = {1, 2, 3, 4, 5, 6, 7};
             return n.reqSeniorFind(&r);
         },
         1040,
         "02 00 01 03 00 00 00 02 03 00 00 00 03 03 00 00 00 04 02 00 05 02 00 06 02 00 07 7F"},
        {"reqAddOneFriend",
         [](NetHelper& n) {
             __tagAddOneFriendReq r = {7, 9, 1};
             return n.reqAddOneFriend(&r);
         },
         1042, "03 00 00 00 07 03 00 00 00 09 02 00 01 7F"},
        {"reqAddFriend",
         [](NetHelper& n) {
             __tagAddFriend r = {};
             // Zeroed, then filled as the notices are, so the request's body equals
             // kAddFriendBody.
             FillAddFriend(r);
             return n.reqAddFriend(&r);
         },
         1051, kAddFriendBody},
        {"reqAddFrinedAuth",
         [](NetHelper& n) {
             __tagAddFriendAuthReq r = {};
             r.nUserId = 7;
             r.nFriendId = 9;
             r.nSetId = 1;
             r.nHeadId = 2;
             strcpy(r.szNickName, "a");
             strcpy(r.szFriendName, "b");
             strcpy(r.szMsg, "c");
             strcpy(r.szSign, "d");
             r.nType = 3;
             return n.reqAddFrinedAuth(&r);
         },
         1054,
         "03 00 00 00 07 03 00 00 00 09 02 00 01 02 00 02 06 00 00 00 02 61 00 "
         "06 00 00 00 02 62 00 06 00 00 00 02 63 00 06 00 00 00 02 64 00 02 00 03 7F"},
        {"reqHandleAddFriendAuth",
         [](NetHelper& n) {
             __tagAddFriendAuthResp r = {};
             FillAddFriend(r);
             // The answer filled with the add-friend fields gives the same body as reqAddFriend,
             // under command 1057.
             return n.reqHandleAddFriendAuth(&r);
         },
         1057, kAddFriendBody},
        {"reqMoveFriend", [](NetHelper& n) { return n.reqMoveFriend(9, 2, 3); }, 1059,
         "03 00 00 00 07 03 00 00 00 09 02 00 02 02 00 03 7F"},
        {"reqDeleteFriend",
         [](NetHelper& n) {
             __tagDeleteFriendReq r = {7, 9, 1};
             return n.reqDeleteFriend(&r);
         },
         1061, "03 00 00 00 07 03 00 00 00 09 02 00 01 7F"},
        {"reqSetAuth",
         [](NetHelper& n) {
             __tagSetAuthReq r = {7, 1};
             return n.reqSetAuth(&r);
         },
         1063, "03 00 00 00 07 02 00 01 7F"},
        {"reqGetAuth", [](NetHelper& n) { return n.reqGetAuth(); }, 1065, kOwnId},
        {"reqGetLoginHistory", [](NetHelper& n) { return n.reqGetLoginHistory(); }, 1067, kOwnId},
        {"reqLookInfo", [](NetHelper& n) { return n.reqLookInfo(258); }, 1071, "03 00 00 01 02 7F"},
        // Every profile text travels as UTF-8 but the home page, which travels raw; two ends.
        {"reqModifyInfo",
         [](NetHelper& n) {
             // Zeroed first, so each unset text travels as 06 00 00 00 00, with no NUL, and each
             // unset number as zero. The raw home page "hp" travels as 06 00 00 00 02 68 70, also
             // without a NUL.
             __tagModfilyInfoReq r = {};
             r.nUserId = 7;
             strcpy(r.szNickName, "n");
             r.nSex = 1;
             r.nAge = 30;
             r.nHeadId = 4;
             r.nCity = 12;
             strcpy(r.szEmail, "e");
             r.nShowInfo = 1;
             strcpy(r.szHomePage, "hp");
             r.nAuth = 2;
             return n.reqModifyInfo(&r);
         },
         1073,
         "03 00 00 00 07 06 00 00 00 02 6E 00 02 00 01 06 00 00 00 00 06 00 00 00 00 "
         "06 00 00 00 00 02 00 1E 03 00 00 00 04 02 00 00 03 00 00 00 00 03 00 00 00 0C "
         "06 00 00 00 00 06 00 00 00 02 65 00 06 00 00 00 00 06 00 00 00 00 06 00 00 00 00 "
         "06 00 00 00 00 02 00 00 02 00 00 02 00 01 06 00 00 00 02 68 70 02 00 02 7F 7F"},
        {"reqGetMobile",
         [](NetHelper& n) {
             // The id asked about, 9, makes up the whole body; no own id goes with it.
             __tagGetMobileReq r = {9};
             return n.reqGetMobile(&r);
         },
         1075, "03 00 00 00 09 7F"},
        {"reqModUserImage",
         [](NetHelper& n) {
             // The first value travels as a short, the other two as ints.
             __tagModHeadImageReq r = {1, 7, 9};
             return n.reqModUserImage(&r);
         },
         1081, "02 00 01 03 00 00 00 07 03 00 00 00 09 7F"},
        {"reqModifySign",
         [](NetHelper& n) {
             WithText<__tagModSignReq> t;
             t.r.nUserId = 7;
             strcpy(t.r.szSign, "hi");
             return n.reqModifySign(&t.r);
         },
         1083, "03 00 00 00 07 06 00 00 00 03 68 69 00 7F"},
        {"reqLookSign", [](NetHelper& n) { return n.reqLookSign(); }, 1085, kOwnId},
        {"reqModFriendRemark",
         [](NetHelper& n) {
             WithText<__tagModFriendRemarkReq> t;
             t.r.nUserId = 7;
             t.r.nFriendId = 9;
             strcpy(t.r.szRemark, "hi");
             return n.reqModFriendRemark(&t.r);
         },
         1088, "03 00 00 00 07 03 00 00 00 09 06 00 00 00 03 68 69 00 7F"},
    };
    return cases;
}

using FriendRequestTest = RequestTest;

TEST_F(FriendRequestTest, RefusedWhileNotConnected)
{
    // Leaves net unconnected, so expectRefused can check every listed request against it.
    loginRefused();
    expectRefused(Requests());
    // Moving a friend to its own set, and asking for no presence, send nothing at all.
    EXPECT_TRUE(net.reqMoveFriend(9, 2, 2));
    // A zero count and then -4 both return false.
    __tagGetFriendStateReq none = {};
    EXPECT_FALSE(net.reqFriendsState(&none));
    none.nCount = -4;
    EXPECT_FALSE(net.reqFriendsState(&none));
    // A null record returns false.
    EXPECT_FALSE(net.reqAddFriend(nullptr));
    // None of these calls leaves a text for the user interface.
    EXPECT_TRUE(ui.texts().empty());
}

TEST_F(FriendRequestTest, ExactBytesOnTheWireWhenConnected)
{
    LoopbackPeer peer;
    // Logs in to the peer, so every listed request must reach it byte for byte.
    loginTo(peer);
    expectOnTheWire(peer, Requests());

    // Counts above the list's capacity travel as they are, with only the first 1000 ids.
    __tagGetFriendStateReq many = {};
    // 1500 is 0x05DC, so the count travels as 02 05 DC.
    many.nCount = 1500;
    std::string body = B("02 05 DC");
    for (int i = 0; i < 1000; ++i) {
        many.nUserId[i] = i;
        char item[16];
        // Every id below 1000 fits in two bytes, so 03 00 00 and the high and low byte of i make
        // its int item, as 258 makes 03 00 00 01 02.
        snprintf(item, sizeof item, "03 00 00 %02X %02X", i >> 8, i & 0xFF);
        body += B(item);
    }
    body += B("7F");
    expectSent(peer, "1017 past capacity", net.reqFriendsState(&many), Message(1017, body));

    // Nothing at all for a move within one set: the next message on the wire is the next request.
    EXPECT_TRUE(net.reqMoveFriend(9, 2, 2));
    // Had the move sent anything, this expectation would have met it instead of 1065.
    expectSent(peer, "next request", net.reqGetAuth(), Message(1065, B(kOwnId)));
    EXPECT_TRUE(ui.texts().empty());
}

} // namespace
