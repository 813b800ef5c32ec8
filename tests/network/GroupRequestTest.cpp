/*
 * Checks the bytes that NetHelper's group requests send. Each RequestCase holds a call's name, a
 * lambda that makes the call, the command it should send and the hex of its expected body.
 * Requests() builds this table once and both tests use it. One test logs in refused and expects
 * every call to fail with no UI text. The other logs in to a LoopbackPeer, compares what the peer
 * receives with each case, and then sends counts past a list's capacity.
 */
#include <winsock2.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GroupFill.h"
#include "GroupRecords.h"
#include "LoopbackPeer.h"
#include "NetHelper.h"
#include "RequestCases.h"
#include "ServerSide.h"

namespace {

using namespace kvtest;

// Items of the requests of a group and a user.
const std::string kGroupUser = Hex(Int(9) + Int(7) + kEnd);

// The record is filled with group 9 and user 7 as its first two fields, which is what kGroupUser
// expects on the wire, and the given member function is then called on it.
template <class T> bool GroupUser(bool (NetHelper::*call)(T*), NetHelper& n)
{
    T r = {9, 7};
    return (n.*call)(&r);
}

const std::vector<RequestCase>& Requests()
{
    // The static table is built on the first call and shared by both tests.
    static const std::vector<RequestCase> cases = {
        {"reqGroupList", [](NetHelper& n) { return n.reqGroupList(); }, 1201, kOwnId},
        {"reqGroupMemberList",
         [](NetHelper& n) {
             // The count is 2 but three ids are given, so only 5 and 6 are packed and 99 never
             // reaches the wire.
             __tagGetGroupMemberReq r = {2, {5, 6, 99}};
             return n.reqGroupMemberList(&r);
         },
         1203, Hex(Short(2) + Int(5) + Int(6) + kEnd)},
        {"reqGroupMemberState",
         [](NetHelper& n) {
             // With count 1, only id 5 is sent.
             __tagGetGroupMemberStateReq r = {1, {5, 99}};
             return n.reqGroupMemberState(&r);
         },
         1205, Hex(Short(1) + Int(5) + kEnd)},
        {"reqGroupOffMsg",
         [](NetHelper& n) {
             // The user id comes first, then the count of 1, and only group 5 is sent.
             __tagGroupOffMsgReq r = {7, 1, {5, 99}};
             return n.reqGroupOffMsg(&r);
         },
         1207, Hex(Int(7) + Short(1) + Int(5) + kEnd)},
        {"reqCreateGroup",
         [](NetHelper& n) {
             // nType is packed as a short, while the other numbers are ints.
             __tagCreateGroupReq r = {7, "g", "s", "i", 1, 2, "n", 3};
             return n.reqCreateGroup(&r);
         },
         1209,
         Hex(Int(7) + Str("g") + Str("s") + Str("i") + Int(1) + Int(2) + Str("n") + Short(3) +
             kEnd)},
        {"reqJoinGroup",
         [](NetHelper& n) {
             __tagJoinGroupReq r = {9, 7, 3};
             return n.reqJoinGroup(&r);
         },
         1213, Hex(Int(9) + Int(7) + Int(3) + kEnd)},
        {"reqGetGroupSet", [](NetHelper& n) { return n.reqGetGroupSet(); }, 1215, kOwnId},
        {"reqHandleApplyJoinGroup",
         [](NetHelper& n) {
             // The text fields are copied into t.r with strcpy, and the numbers are assigned one
             // by one.
             WithText<__tagHandleApplyJoinGroup> t;
             t.r.nGroupId = 9;
             strcpy(t.r.szGroupName, "g");
             t.r.nUserId = 7;
             t.r.nResult = 1;
             strcpy(t.r.szNickName, "n");
             t.r.nType = 2;
             strcpy(t.r.szMsg, "m");
             return n.reqHandleApplyJoinGroup(&t.r);
         },
         1215, Hex(Int(9) + Str("g") + Int(7) + Int(1) + Str("n") + Short(2) + Str("m") + kEnd)},
        {"reqInviteJoinGroup",
         [](NetHelper& n) {
             // Invite count 2 of three friends: the ids 5 and 6 follow the texts and 99 is not
             // sent.
             __tagInvGroupReq r = {9, 7, "g", 2, "n", "m", {5, 6, 99}};
             return n.reqInviteJoinGroup(&r);
         },
         1217,
         Hex(Int(9) + Int(7) + Str("g") + Int(2) + Str("n") + Str("m") + Int(5) + Int(6) + kEnd)},
        {"reqHandleInviteJoinGroup",
         [](NetHelper& n) {
             WithText<__tagHandleInviteJoinGroup> t;
             t.r.nGroupId = 9;
             t.r.nUserId = 7;
             t.r.nResult = 1;
             strcpy(t.r.szNickName, "n");
             t.r.nType = 2;
             strcpy(t.r.szMsg, "m");
             return n.reqHandleInviteJoinGroup(&t.r);
         },
         1219, Hex(Int(9) + Int(7) + Int(1) + Str("n") + Short(2) + Str("m") + kEnd)},
        {"reqQuitGroup",
         [](NetHelper& n) {
             __tagExitGroup r = {9, 7, "n", 2};
             return n.reqQuitGroup(&r);
         },
         1221, Hex(Int(9) + Int(7) + Str("n") + Int(2) + kEnd)},
        {"reqKickGroupMember",
         [](NetHelper& n) { return GroupUser(&NetHelper::reqKickGroupMember, n); }, 1223,
         kGroupUser},
        {"sendGroupMsg",
         [](NetHelper& n) {
             // The message is zeroed before filling, so any picture slot past the count is empty.
             __tagGroupMsg r = {};
             FillGroupMsg(r, 1);
             FillPicture(r.pics[0], "a.png");
             return n.sendGroupMsg(&r);
         },
         1226, Hex(GroupMsgHead(1) + PictureItems("a.png") + kEnd + kEnd)},
        {"reqSetGroupCard",
         [](NetHelper& n) {
             // The card request sends command 1228, and its body ends with a short after the three
             // texts.
             __tagSetGroupCardReq r = {9, 7, "a", 1, "p", "e", "r", 2};
             return n.reqSetGroupCard(&r);
         },
         1228,
         Hex(Int(9) + Int(7) + Str("a") + Short(1) + Str("p") + Str("e") + Str("r") + Short(2) +
             kEnd)},
        {"reqGetGroupCard", [](NetHelper& n) { return GroupUser(&NetHelper::reqGetGroupCard, n); },
         1230, kGroupUser},
        {"reqSetGroupInfo",
         [](NetHelper& n) {
             WithText<__tagSetGroupInfoReq> t;
             t.r.nGroupId = 9;
             t.r.nUserId = 7;
             strcpy(t.r.szGroupName, "g");
             strcpy(t.r.szGroupClass, "c");
             strcpy(t.r.szGroupSign, "s");
             strcpy(t.r.szIntro, "i");
             t.r.nType = 1;
             t.r.nAuth = 2;
             strcpy(t.r.szNotice, "n");
             return n.reqSetGroupInfo(&t.r);
         },
         1232,
         Hex(Int(9) + Int(7) + Str("g") + Str("c") + Str("s") + Str("i") + Int(1) + Int(2) +
             Str("n") + kEnd)},
        {"reqGetGroupInfo", [](NetHelper& n) { return GroupUser(&NetHelper::reqGetGroupInfo, n); },
         1234, kGroupUser},
        {"reqSetGroupAuth",
         [](NetHelper& n) {
             __tagSetGroupAuthReq r = {9, 7, 1};
             return n.reqSetGroupAuth(&r);
         },
         1236, Hex(Int(9) + Int(7) + Short(1) + kEnd)},
        {"reqGetGroupAuth", [](NetHelper& n) { return GroupUser(&NetHelper::reqGetGroupAuth, n); },
         1238, kGroupUser},
        {"reqSetRecvGroupMsgType",
         [](NetHelper& n) {
             __tagSetGroupMsg r = {9, 7, 2};
             return n.reqSetRecvGroupMsgType(&r);
         },
         1240, Hex(Int(9) + Int(7) + Short(2) + kEnd)},
        {"reqGetRecvGroupMsgType",
         [](NetHelper& n) { return GroupUser(&NetHelper::reqGetRecvGroupMsgType, n); }, 1242,
         kGroupUser},
        {"reqDissGroup", [](NetHelper& n) { return GroupUser(&NetHelper::reqDissGroup, n); }, 1244,
         kGroupUser},
        {"reqFindGroup",
         [](NetHelper& n) {
             // Only the group id is set, and it is sent alone before the end item.
             __tagFindGroupReq r = {9};
             return n.reqFindGroup(&r);
         },
         1301, Hex(Int(9) + kEnd)},
        {"reqFindGroupByCond",
         [](NetHelper& n) {
             __tagFindGroupByCondReq r = {7, 1, "k", 2};
             return n.reqFindGroupByCond(&r);
         },
         1302, Hex(Int(7) + Int(1) + Str("k") + Short(2) + kEnd)},
        {"reqJoinGroupAuth",
         [](NetHelper& n) {
             WithText<__tagJoinGroupAuthReq> t;
             t.r.nGroupId = 9;
             t.r.nUserId = 7;
             t.r.nAdminId = 3;
             strcpy(t.r.szNickName, "n");
             strcpy(t.r.szMsg, "m");
             return n.reqJoinGroupAuth(&t.r);
         },
         1304, Hex(Int(9) + Int(7) + Int(3) + Str("n") + Str("m") + kEnd)},
        {"reqSendShopInfo",
         [](NetHelper& n) {
             __tagSendShopInfoReq r = {7, 8, 9};
             return n.reqSendShopInfo(&r);
         },
         1350, Hex(Int(7) + Int(8) + Int(9) + kEnd)},
    };
    return cases;
}

class GroupRequestTest : public RequestTest {};

TEST_F(GroupRequestTest, RefusedWhileNotConnected)
{
    // The login is refused, so every request must be turned down without being sent.
    loginRefused();
    expectRefused(Requests());
    // Counted requests with no entries pack nothing, so nothing is reported either.
    ui.clear();
    // These cases have zero, negative or null input: count 0, count -1, a user with no groups,
    // count -3, and a null message. Each returns false.
    __tagGetGroupMemberReq members = {};
    EXPECT_FALSE(net.reqGroupMemberList(&members));
    __tagGetGroupMemberStateReq states = {};
    states.nCount = -1;
    EXPECT_FALSE(net.reqGroupMemberState(&states));
    __tagGroupOffMsgReq offline = {};
    offline.nUserId = 7;
    EXPECT_FALSE(net.reqGroupOffMsg(&offline));
    __tagInvGroupReq invite = {};
    invite.nCount = -3;
    EXPECT_FALSE(net.reqInviteJoinGroup(&invite));
    EXPECT_FALSE(net.sendGroupMsg(nullptr));
    EXPECT_TRUE(ui.texts().empty());
}

TEST_F(GroupRequestTest, ExactBytesOnTheWireWhenConnected)
{
    LoopbackPeer peer;
    loginTo(peer);
    expectOnTheWire(peer, Requests());

    // Counts past a list's capacity travel unchanged with only the capacity's entries: 25
    // invited ids give 20, 5 pictures give 3 groups.
    __tagInvGroupReq invite = {9, 7, "g", 25, "n", "m", {}};
    std::string ids;
    // Only 20 ids fit in the list, and only those 20 go into the expected body after the count.
    for (int i = 0; i < 20; ++i) {
        invite.nFriendId[i] = 100 + i;
        ids += Int(100 + i);
    }
    __tagGroupMsg msg = {};
    FillGroupMsg(msg, 5);
    std::string pictures;
    // The head announces 5 pictures, but the expected body carries only 3 picture groups, each
    // closed by kEnd.
    for (int i = 0; i < 3; ++i) {
        std::string file = "p" + std::to_string(i);
        FillPicture(msg.pics[i], file.c_str());
        pictures += PictureItems(file) + kEnd;
    }
    // The lambdas capture invite and msg by reference, so they must run while both are still in
    // scope.
    const std::vector<RequestCase> pastCapacity = {
        {"reqInviteJoinGroup 25", [&](NetHelper& n) { return n.reqInviteJoinGroup(&invite); }, 1217,
         Hex(Int(9) + Int(7) + Str("g") + Int(25) + Str("n") + Str("m") + ids + kEnd)},
        {"sendGroupMsg 5", [&](NetHelper& n) { return n.sendGroupMsg(&msg); }, 1226,
         Hex(GroupMsgHead(5) + pictures + kEnd)},
    };
    expectOnTheWire(peer, pastCapacity);
    // A successful send reports no text to the UI.
    EXPECT_TRUE(ui.texts().empty());
}

} // namespace
