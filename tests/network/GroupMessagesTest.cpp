/*
 * Tests how group replies from the server are decoded into fixed-size records. Bodies are built
 * from item helpers, and each result is checked against an expected record that a lambda or RECORD
 * fills. The free tests call ExpectDecodes and DecodeByRow with no connection. The
 * GroupOfflineTest fixture passes a ClientWrapper whose UI callback is a PictureUi, so commands
 * 1208, 1251 and 1222 can also start downloads, store pictures, write log lines and send notices.
 * TearDown clears downloads and sets the stored user id back to 0, so no test sees another test's
 * state.
 */
#include <winsock2.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BaseInfo.h"
#include "ClientWrapper.h"
#include "GroupFill.h"
#include "GroupMessages.h"
#include "Log.h"
#include "PictureRecorder.h"
#include "ReplyCases.h"
#include "ServerSide.h"
#include "StoreJournal.h"
#include "TransInfo.h"
#include "UserDBMgr.h"

namespace {

using namespace kvtest;

// Each case gives a command, the size of the record its decoder fills, a body, and a filler that
// writes the expected values. Any field the filler leaves unset is expected to be zero, as the
// last case shows: only nGroupId is set after a body that stops after its first field.
TEST(GroupReplies, DecodeByteTable)
{
    const ReplyCase cases[] = {
        {1202, 10084, Short(1) + Int(9) + Short(1) + Str("g") + Str("s") + Short(2) + kEnd + kEnd,
         [](char* p) {
             // The 1202 body carries one entry closed by its own kEnd and then the list's kEnd, so
             // both end items must appear for the entry to count.
             auto& r = As<__tagGetGroupResp>(p);
             r.nCount = 1;
             r.items[0] = {9, 1, "g", "s", 2};
         }},
        {1204, 33604,
         Short(3) + Short(1) + Int(9) + Int(7) + Short(1) + Str("n") + Str("c") + Short(2) +
             Int(4) + Str("s") + kEnd + kEnd,
         [](char* p) {
             // The leading Short(3) in the body lands in nType, before the list count.
             auto& r = As<__tagGetGroupMemberResp>(p);
             r.nType = 3;
             r.nCount = 1;
             r.items[0] = {9, 7, 1, "n", "c", 2, 4, "s"};
         }},
        {1206, 1604, Short(2) + Int(7) + Short(1) + kEnd + Int(8) + Short(2) + kEnd + kEnd,
         [](char* p) {
             // Each member-state entry is an int and a short closed by an end item, so two entries
             // need three kEnd in total.
             auto& r = As<__tagGetGroupMemberStateResp>(p);
             r.nCount = 2;
             r.items[0] = {7, 1};
             r.items[1] = {8, 2};
         }},
        {1210, 4, Int(5) + kEnd, RECORD(__tagGroupResultResp, 5)},
        {1213, 12, Int(9) + Int(7) + Int(1) + kEnd, RECORD(__tagJoinGroupNotice, 9, 7, 1)},
        {1215, 176, Int(9) + Str("g") + Int(7) + Int(1) + Str("n") + Short(2) + Str("m") + kEnd,
         RECORD(__tagHandleApplyJoinGroupNotice, 9, "g", 7, 1, "n", 2, "m", "")},
        {1216, 3402, Short(1) + Short(3) + Str("s") + kEnd + kEnd,
         [](char* p) {
             // The set list holds one short-and-text entry, closed like every other counted list:
             // entry kEnd, then list kEnd.
             auto& r = As<__tagGetGroupSetResp>(p);
             r.nCount = 1;
             r.items[0] = {3, "s"};
         }},
        {1217, 200, Int(9) + Int(7) + Str("g") + Str("n") + Str("m") + Str("s") + Str("x") + kEnd,
         RECORD(__tagInviteJoinGroupNotice, 9, 7, "g", "n", "m", "s", "x")},
        {1219, 144, Int(9) + Int(7) + Int(1) + Str("n") + Short(2) + Str("m") + kEnd,
         RECORD(__tagHandleInviteJoinGroupNotice, 9, 7, 1, "n", 2, "m", "")},
        {1221, 76, Int(9) + Int(7) + Str("n") + Int(2) + kEnd,
         RECORD(__tagQuitGroupNotice, 9, 7, "n", 2, "")},
        {1223, 8, Int(9) + Int(7) + kEnd, RECORD(__tagDeleteGroupMemberResp, 9, 7)},
        {1224, 8, Int(9) + Int(7) + kEnd, RECORD(__tagDeleteGroupMemberResp, 9, 7)},
        {1225, 124,
         Int(9) + Int(7) + Short(1) + Int(20) + Int(8) + Short(2) + Str("n") + Str("g") + Short(3) +
             Int(4) + Str("s") + kEnd + kEnd,
         RECORD(__tagGroupMemberNumChangeNotice, 9, 7, 1, 20, 8, 2, "n", "g", 3, 4, "s")},
        {1226, 1576, GroupMsgHead(1) + PictureItems("a.png") + kEnd + kEnd,
         [](char* p) {
             // FillGroupMsg and FillPicture take the same count and file name as GroupMsgHead and
             // PictureItems in the body, so the expected record comes from the same values as the
             // bytes.
             auto& r = As<__tagGroupMsg>(p);
             FillGroupMsg(r, 1);
             FillPicture(r.pics[0], "a.png");
         }},
        {1231, 236,
         Int(9) + Int(7) + Str("a") + Short(1) + Str("p") + Str("e") + Str("r") + Short(2) + kEnd,
         RECORD(__tagSetGroupCardReq, 9, 7, "a", 1, "p", "e", "r", 2)},
        {1233, 4, Int(1) + kEnd, RECORD(__tagGroupResultResp, 1)},
        {1235, 604,
         Int(9) + Int(7) + Str("g") + Str("o") + Str("c") + Str("s") + Str("i") + Int(1) + Int(2) +
             Str("n") + Int(30) + kEnd,
         RECORD(__tagGetGroupInfoResp, 9, 7, "g", "o", "c", "s", "i", 1, 2, "n", 30, "")},
        {1237, 4, Int(1) + kEnd, RECORD(__tagGroupResultResp, 1)},
        {1239, 8, Int(9) + Short(1) + kEnd, RECORD(__tagGroupFlagResp, 9, 1)},
        {1243, 8, Int(9) + Short(2) + kEnd, RECORD(__tagGroupFlagResp, 9, 2)},
        {1244, 8, Int(9) + Int(7) + kEnd, RECORD(__tagDeleteGroupMemberResp, 9, 7)},
        {1245, 4, Int(1) + kEnd, RECORD(__tagGroupResultResp, 1)},
        {1303, 1564,
         Short(1) + Int(9) + Str("g") + Int(7) + Str("o") + Int(1) + Short(2) + Int(30) + Int(100) +
             Int(5) + Str("s") + kEnd + kEnd,
         [](char* p) {
             auto& r = As<__tagFindGroupResp>(p);
             r.nCount = 1;
             // The last text field has no item in the body, so it stays empty.
             r.items[0] = {9, "g", 7, "o", 1, 2, 30, 100, 5, "s", ""};
         }},
        {1304, 140, Int(9) + Int(7) + Int(3) + Str("n") + Str("m") + kEnd,
         RECORD(__tagJoinGroupAuthNotice, 9, 7, 3, "n", "m", "")},
        {1350, 12, Int(7) + Int(8) + Int(9) + kEnd, RECORD(__tagSendShopInfoReq, 7, 8, 9)},
        // A text the server sends with count -1 (absent) leaves its field empty.
        {1221, 76, Int(9) + Int(7) + B("06 FF FF FF FF") + Int(2) + kEnd,
         RECORD(__tagQuitGroupNotice, 9, 7, "", 2, "")},
        // A body that ends early reads as zeros from there on.
        {1235, 604, Int(9) + kEnd, [](char* p) { As<__tagGetGroupInfoResp>(p).nGroupId = 9; }},
    };
    // Every case runs even after a failure, so one report shows every command that does not decode
    // as listed.
    for (const ReplyCase& c : cases)
        ExpectDecodes(c);
}

// Each command row must deliver a record of the given size. The list includes 1208, 1222 and 1251,
// which the byte table leaves out and the fixture tests below decode.
TEST(GroupReplies, RowsDeliverTheirRecordSizes)
{
    ExpectRows({
        {1202, DISPATCH_DELIVER, 10084}, {1204, DISPATCH_DELIVER, 33604},
        {1206, DISPATCH_DELIVER, 1604},  {1208, DISPATCH_DELIVER, 78804},
        {1210, DISPATCH_DELIVER, 4},     {1213, DISPATCH_DELIVER, 12},
        {1215, DISPATCH_DELIVER, 176},   {1216, DISPATCH_DELIVER, 3402},
        {1217, DISPATCH_DELIVER, 200},   {1219, DISPATCH_DELIVER, 144},
        {1221, DISPATCH_DELIVER, 76},    {1222, DISPATCH_DELIVER, 76},
        {1223, DISPATCH_DELIVER, 8},     {1224, DISPATCH_DELIVER, 8},
        {1225, DISPATCH_DELIVER, 124},   {1226, DISPATCH_DELIVER, 1576},
        {1231, DISPATCH_DELIVER, 236},   {1233, DISPATCH_DELIVER, 4},
        {1235, DISPATCH_DELIVER, 604},   {1237, DISPATCH_DELIVER, 4},
        {1239, DISPATCH_DELIVER, 8},     {1243, DISPATCH_DELIVER, 8},
        {1244, DISPATCH_DELIVER, 8},     {1245, DISPATCH_DELIVER, 4},
        {1251, DISPATCH_DELIVER, 10484}, {1303, DISPATCH_DELIVER, 1564},
        {1304, DISPATCH_DELIVER, 140},   {1350, DISPATCH_DELIVER, 12},
    });
}

TEST(GroupReplies, CountedListsAtAndPastCapacity)
{
    // 200 member states fill the list exactly; 203 keep their count and the rest is skipped.
    for (int count : {200, 203}) {
        // The body is a short count, then one int, short and kEnd per entry, then the list's own
        // kEnd.
        std::string body = Short(count);
        for (int i = 0; i < count; ++i)
            body += Int(1000 + i) + Short(i % 3) + kEnd;
        // The list holds 200 states, so count 203 keeps nCount at 203 but fills only items 0 to
        // 199 (ids 1000 to 1199), and ids 1200 to 1202 are passed over.
        ExpectDecodes({1206, 1604, body + kEnd, [count](char* p) {
                           auto& r = As<__tagGetGroupMemberStateResp>(p);
                           r.nCount = static_cast<short>(count);
                           for (int i = 0; i < 200; ++i)
                               r.items[i] = {1000 + i, static_cast<short>(i % 3)};
                       }});
    }
    // Ten groups found fill the list; the eleventh is skipped.
    std::string body = Short(11);
    // Eleven entries with group ids 0 to 10 are sent into a list that holds ten.
    for (int i = 0; i < 11; ++i)
        body += Int(i) + Str("g") + Int(7) + Str("o") + Int(1) + Short(2) + Int(3) + Int(4) +
                Int(5) + Str("s") + kEnd;
    ExpectDecodes({1303, 1564, body + kEnd, [](char* p) {
                       auto& r = As<__tagFindGroupResp>(p);
                       // nCount keeps the announced 11, while only items 0 to 9 are expected.
                       r.nCount = 11;
                       for (int i = 0; i < 10; ++i)
                           r.items[i] = {i, "g", 7, "o", 1, 2, 3, 4, 5, "s", ""};
                   }});
}

TEST(GroupReplies, GroupMessagePictures)
{
    // Five announced: three read, the groups after them skipped by the final skip.
    std::string five = GroupMsgHead(5);
    // Five pictures are written, each one closed by its own end item.
    for (const char* file : {"a", "b", "c", "d", "e"})
        five += PictureItems(file) + kEnd;
    // Only pics 0 to 2 are expected, so the record holds three pictures, and the last two groups
    // are passed over without failing the message.
    ExpectDecodes({1226, 1576, five + kEnd, [](char* p) {
                       auto& r = As<__tagGroupMsg>(p);
                       FillGroupMsg(r, 5);
                       FillPicture(r.pics[0], "a");
                       FillPicture(r.pics[1], "b");
                       FillPicture(r.pics[2], "c");
                   }});
    // A picture that cannot be read does not fail the message: the next one is read from
    // where the cursor stands, and the message's own skip passes what is left.
    const std::string broken = Int(1) + Str("not an int", false) + kEnd;
    // The broken picture reads its first int and then fails on a text where a number is expected.
    // Decoding then goes on at the cursor, and the message's final skip consumes what is left.
    ExpectDecodes(
        {1226, 1576, GroupMsgHead(2) + PictureItems("a") + kEnd + broken + kEnd, [](char* p) {
             auto& r = As<__tagGroupMsg>(p);
             FillGroupMsg(r, 2);
             FillPicture(r.pics[0], "a");
             // The broken picture keeps only the 1 its first int gave, and every other field is
             // zero.
             r.pics[1].nFrom = 1;
         }});
    // A negative count reads no picture.
    ExpectDecodes({1226, 1576, GroupMsgHead(-1) + kEnd, [](char* p) {
                       auto& r = As<__tagGroupMsg>(p);
                       // With a head count of -1, pics stays all zero and the message still
                       // decodes.
                       FillGroupMsg(r, -1);
                   }});
}

TEST(GroupReplies, MalformedBodiesFail)
{
    // Each case is named, so a failing expectation reports which body wrongly decoded.
    const struct {
        const char* name;
        int command;
        std::string body;
    } cases[] = {
        {"1225 with one end item", 1225,
         Int(9) + Int(7) + Short(1) + Int(20) + Int(8) + Short(2) + Str("n") + Str("g") + Short(3) +
             Int(4) + Str("s") + kEnd},
        {"1226 without its final end item", 1226, GroupMsgHead(1) + PictureItems("a") + kEnd},
        {"1226 text longer than its field", 1226,
         Int(7) + Int(9) + Int(100) + Str(std::string(21, 't'), false) + Str("n") + kEnd},
        {"1202 entry without its end item", 1202, Short(1) + Int(9) + Short(1)},
        {"1215 binary item for a text", 1215, Int(9) + B("07 00 00 00 01 67") + kEnd},
    };
    for (const auto& c : cases) {
        std::vector<char> record;
        // DecodeByRow is called without a connection, so only the decoding is tested and no
        // picture action can run.
        EXPECT_FALSE(DecodeByRow(c.command, Message(c.command, c.body), &record)) << c.name;
    }
}

// The picture actions of the offline replies, against the stand-in data store and the test's
// picture server.
class GroupOfflineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Picture actions are started before the UI callback is attached, so every test starts
        // with the same picture handling.
        StartPictureActions();
        conn.setUiCallback(&ui);
    }
    void TearDown() override
    {
        ClearDownloads();
        // Several tests set the stored user id, and resetting it keeps the 1222 quit answer from
        // depending on test order.
        BaseInfo::Instance().SetUserId(0);
    }

    bool decode(int command, const std::string& body)
    {
        // The connection is passed here, unlike in the free tests, so decoding can start downloads
        // and reach ui.
        return DecodeByRow(command, Message(command, body), &record, &conn);
    }
    // The reference points into record, so any later decode can change or invalidate what it
    // shows.
    template <class T> const T& as() { return *reinterpret_cast<const T*>(record.data()); }

    // ui collects the reported texts and notices that the tests compare.
    PictureUi ui;
    ClientWrapper conn;
    // record is reused by every decode and holds only the last result.
    std::vector<char> record;
};

// One group offline message with the given pictures (items and end item each).
std::string OfflineGroupMsg(const std::vector<std::string>& pictures, int count = -1)
{
    // The count defaults to the number of pictures given. For example, OfflineGroupMsg({a}) gives
    // GroupMsgHead(1) + a + kEnd, and an explicit count can differ from the pictures sent.
    std::string entry = GroupMsgHead(count < 0 ? static_cast<int>(pictures.size()) : count);
    for (const std::string& picture : pictures)
        entry += picture;
    return entry + kEnd;
}

TEST_F(GroupOfflineTest, GroupOfflinePicturesStartDownloads)
{
    const std::string a = PictureItems("a.png") + kEnd;
    // The extra arguments change the picture's fields, which shows up as "b.png 8" in the
    // downloads below.
    const std::string b = PictureItems("b.png", 8, 10) + kEnd;
    const std::string broken = Int(1) + Str("x", false) + kEnd;
    // The body is a short count of 2, two whole messages, then the list's own kEnd.
    ASSERT_TRUE(
        decode(1208, Short(2) + OfflineGroupMsg({a}) + OfflineGroupMsg({b, broken}) + kEnd));
    // The broken picture starts nothing and does not fail its message.
    EXPECT_EQ((std::vector<std::string>{"a.png 5", "b.png 8"}), Downloads(2));
    const auto& r = as<__tagGroupOffMsgResp>();
    EXPECT_EQ(2, r.nCount);
    EXPECT_STREQ("a.png", r.items[0].pics[0].szFileName);
    EXPECT_STREQ("hello", r.items[1].szMsg);
    EXPECT_STREQ("b.png", r.items[1].pics[0].szFileName);
    // The broken picture keeps the 1 from its only int and a zero nTo.
    EXPECT_EQ(1, r.items[1].pics[1].nFrom);
    EXPECT_EQ(0, r.items[1].pics[1].nTo);
    // Decoding alone sends no text to the UI, even when it starts downloads.
    EXPECT_TRUE(ui.texts().empty());
}

TEST_F(GroupOfflineTest, GroupOfflineMessagesPastCapacityAndFailures)
{
    // 52 announced, 50 read.
    std::string body = Short(52);
    for (int i = 0; i < 52; ++i)
        body += OfflineGroupMsg({});
    // Fifty-two messages with no pictures are sent into a list that holds fifty.
    ASSERT_TRUE(decode(1208, body + kEnd));
    EXPECT_EQ(52, as<__tagGroupOffMsgResp>().nCount);
    // The fiftieth entry is filled, so reading stopped at capacity and not before it.
    EXPECT_EQ(42, as<__tagGroupOffMsgResp>().items[49].nReserved);

    // A later entry that fails leaves the downloads of the earlier ones started.
    ClearDownloads();
    const std::string a = PictureItems("a.png") + kEnd;
    // The second entry is an int and a text where a message head is expected, so the decode fails
    // after the first message has already started its download.
    EXPECT_FALSE(decode(1208, Short(2) + OfflineGroupMsg({a}) + Int(7) + Str("x") + kEnd));
    EXPECT_EQ(std::vector<std::string>{"a.png 5"}, Downloads(1));
    // An entry without its end item fails: a picture whose end item is missing is not whole.
    ClearDownloads();
    // The message has no end item after its picture, and no picture download starts.
    EXPECT_FALSE(decode(1208, Short(1) + GroupMsgHead(1) + PictureItems("a.png")));
    EXPECT_FALSE(Downloading("a.png"));
}

TEST_F(GroupOfflineTest, OfflinePicturesActByCommand)
{
    // The log line of a group picture announced while offline goes to the process log.
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // The log file is deleted first, so the search below finds only lines from this run.
    std::wstring logPath = std::wstring(folder) + L"nordal_group_offline.log";
    DeleteFileW(logPath.c_str());
    ASSERT_TRUE(CLoger::GetLog()->SetFilePath(logPath.c_str()));

    // Each offline picture entry opens with two ints, a command short and an end item.
    auto entry = [](int command) { return Int(5) + Int(6) + Short(command) + kEnd; };
    // There are four entries. 1111 and 1113 are each followed by Short(0) and a picture, while
    // 1112 and 1999 are heads alone.
    const std::string body = Short(4) + entry(1111) + Short(0) + PictureItems("g.png") +
                             entry(1112) + entry(1113) + Short(0) + PictureItems("h.png", 8, 10) +
                             entry(1999) + kEnd;
    bool ok = decode(1251, body);
    // The log is detached before the assertion, so a failed decode cannot leave the process log
    // pointed at the temp file.
    CLoger::GetLog()->SetFilePath(nullptr);
    ASSERT_TRUE(ok);

    // 1111 starts a download; 1112 is its head alone; 1113 is stored, recorded and reported.
    EXPECT_EQ(std::vector<std::string>{"g.png 5"}, Downloads(1));
    // Only the 1113 picture reaches the data store. Its from value 8 comes from
    // PictureItems("h.png", 8, 10).
    std::vector<ChatPicMsg> stored = UserDBMgr::Instance().GetPicMsgs();
    ASSERT_EQ(1u, stored.size());
    EXPECT_TRUE(stored[0].group);
    EXPECT_EQ(8, stored[0].from);
    EXPECT_EQ("h.png", stored[0].file);
    // The download asked where received pictures go; the arrived picture was stored, then
    // recorded.
    std::vector<std::string> calls;
    // The journal keeps the order of the store calls, and this order is what gets compared.
    for (const StoreCall& call : StoreJournal::Calls())
        calls.push_back(call.name);
    EXPECT_EQ((std::vector<std::string>{"UserConfig::GetFileTransferConfig",
                                        "BaseInfo::GetRecvFilePath", "ChatMsg::SaveGroupMsgPic",
                                        "TransInfo::SetSendPicInfo"}),
              calls);
    EXPECT_EQ(std::vector<std::string>{"6 h.png 10"}, ui.notices);

    // The reply keeps all four entries, including 1999, whose action is not checked.
    const auto& r = as<__tagOffLinePicResp>();
    EXPECT_EQ(4, r.nCount);
    EXPECT_EQ(1112, r.items[1].nCommand);
    __tagSendPicReq area;
    // szData is a raw byte area, so memcpy copies it into a real __tagSendPicReq before its fields
    // are read.
    memcpy(&area, r.items[0].szData, sizeof area);
    EXPECT_STREQ("g.png", area.szFileName);
    EXPECT_EQ(77, area.nMsgId);
    memcpy(&area, r.items[1].szData, sizeof area);
    // The head-only 1112 entry leaves its area zero.
    EXPECT_EQ(0, area.nFrom);
    memcpy(&area, r.items[2].szData, sizeof area);
    EXPECT_STREQ("h.png", area.szFileName);

    std::ifstream log{std::filesystem::path(logPath)};
    std::stringstream text;
    text << log.rdbuf();
    // The streamed text is printed on failure, so a missing line shows what was logged.
    EXPECT_NE(std::string::npos, text.str().find("SCOffLinePicResp::unpack ")) << text.str();
    EXPECT_NE(std::string::npos, text.str().find("\tRecv GROUP_PIC_REQ Outline Picture!"));
    DeleteFileW(logPath.c_str());
}

TEST_F(GroupOfflineTest, OfflinePictureFailuresKeepEarlierActions)
{
    // Every case starts with a whole 1113 entry, so its store and notice happen before the later
    // bytes fail the decode.
    auto entry = [](int command) { return Int(5) + Int(6) + Short(command) + kEnd; };
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"picture without its short", Short(2) + entry(1113) + Short(0) + PictureItems("h.png") +
                                          entry(1111) + PictureItems("g.png") + kEnd},
        {"head without its end item",
         Short(2) + entry(1113) + Short(0) + PictureItems("h.png") + Int(5) + Int(6) + Short(1111)},
        {"picture cut short", Short(2) + entry(1113) + Short(0) + PictureItems("h.png") +
                                  entry(1111) + Short(0) + Int(5) + B("03 00")},
        {"no final end item", Short(1) + entry(1113) + Short(0) + PictureItems("h.png")},
    };
    for (const auto& c : cases) {
        // Store, notices and downloads are cleared for each case, so the counts below cover only
        // that body.
        UserDBMgr::Instance().ClearPicMsgs();
        ui.notices.clear();
        ClearDownloads();
        EXPECT_FALSE(decode(1251, c.body)) << c.name;
        // Exactly one picture stored and one notice means the 1113 action ran once and was not
        // undone. No download shows that 1111 never acted.
        EXPECT_EQ(1u, UserDBMgr::Instance().GetPicMsgs().size()) << c.name;
        EXPECT_EQ(1u, ui.notices.size()) << c.name;
        EXPECT_FALSE(Downloading("g.png") || Downloading("h.png")) << c.name;
    }
}

TEST_F(GroupOfflineTest, QuitAnswerDependsOnTheStoredOwnId)
{
    // With stored id 7, a 1222 for user 7 is the client's own quit.
    BaseInfo::Instance().SetUserId(7);
    // The own quit may end right after its first end item.
    ASSERT_TRUE(decode(1222, Int(9) + Int(7) + kEnd));
    // A copy is taken because the next decode reuses record.
    __tagQuitGroupNotice own = as<__tagQuitGroupNotice>();
    EXPECT_EQ(9, own.nGroupId);
    EXPECT_EQ(7, own.nUserId);
    EXPECT_EQ(0, own.szNickName[0]);
    // Another member's quit carries its second part, which must be there.
    ASSERT_TRUE(decode(1222, Int(9) + Int(8) + kEnd + Str("n") + Int(2) + kEnd));
    EXPECT_STREQ("n", as<__tagQuitGroupNotice>().szNickName);
    EXPECT_EQ(2, as<__tagQuitGroupNotice>().nType);
    // The same short body fails once the user is someone else, since the second part is missing.
    EXPECT_FALSE(decode(1222, Int(9) + Int(8) + kEnd));
    // The data store's id counts, not the login's.
    BaseInfo::Instance().SetUserId(8);
    // Now stored id 8 matches the quitting user, so the short body is accepted.
    EXPECT_TRUE(decode(1222, Int(9) + Int(8) + kEnd));
}

// Every prefix of a whole message lacks its final end item and must fail, from a heap block
// of exactly its size.
TEST_F(GroupOfflineTest, TruncatedBodiesFailWithoutReadingPastTheMessage)
{
    // Stored id 1 matches neither user in the bodies, so the 1222 body needs its second part.
    BaseInfo::Instance().SetUserId(1);
    auto entry = [](int command) { return Int(5) + Int(6) + Short(command) + kEnd; };
    const struct {
        int command;
        std::string body;
    } whole[] = {
        {1208, Short(1) + OfflineGroupMsg({PictureItems("a.png") + kEnd}) + kEnd},
        {1251, Short(2) + entry(1111) + Short(0) + PictureItems("g.png") + entry(1112) + kEnd},
        {1222, Int(9) + Int(8) + kEnd + Str("n") + Int(2) + kEnd},
        {1226, GroupMsgHead(1) + PictureItems("a") + kEnd + kEnd},
    };
    for (const auto& w : whole) {
        std::string message = Message(w.command, w.body);
        // The whole message must decode first, so the failures below come from cutting and not
        // from a bad body.
        ASSERT_TRUE(decode(w.command, w.body)) << w.command;
        // Cuts run from a head with no body up to the message minus its last byte.
        for (size_t cut = HEAD_SIZE; cut < message.size(); ++cut) {
            std::string prefix = message.substr(0, cut);
            EXPECT_FALSE(DecodeByRow(w.command, prefix, &record, &conn))
                << w.command << " cut at " << cut;
        }
    }
}

TEST_F(GroupOfflineTest, ReceivedGroupMessagesReachTheUserInterface)
{
    // Relogining is set to false before the steps are fed through onRecv.
    BaseInfo::Instance().SetRelogining(false);
    const struct {
        std::string message;
        std::vector<std::string> reports;
    } steps[] = {
        {Message(1202, Short(0) + kEnd), {"recv 1202 10084"}},
        // An undecodable group list is dropped without an event.
        {Message(1202, Short(1) + Str("x")), {}},
        {Message(1226, GroupMsgHead(0) + kEnd), {"recv 1226 1576"}},
        {Message(1215, Int(9) + Str("g") + kEnd), {"recv 1215 176"}},
        {Message(1251, Short(1) + Int(5) + Int(6) + Short(1113) + kEnd + Short(0) +
                           PictureItems("h.png") + kEnd),
         {"recv 1251 10484"}},
    };
    for (const auto& step : steps) {
        ui.clear();
        // Raw bytes go through conn.onRecv, so splitting into messages, decoding and reporting all
        // run together. Each delivery shows up as "recv command size".
        conn.onRecv(step.message.data(), static_cast<int>(step.message.size()));
        // The message is printed in hex so a failing step can be identified.
        EXPECT_EQ(step.reports, ui.texts()) << Hex(step.message);
    }
    // The arrived picture of 1251 was reported before the delivery.
    EXPECT_EQ(std::vector<std::string>{"6 h.png 4096"}, ui.notices);
}

} // namespace
