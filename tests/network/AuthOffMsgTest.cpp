/*
 * Tests decoding of message 1022, a list of offline notices. The list is a count followed by
 * entries. Each entry holds from, to, a command and a 512-byte binary item with the stored notice.
 * SCAuthOffMsgResp decodes each stored notice into that entry's area of a __tagAuthOffMsgResp.
 * Before every decode the fixture fills the record with 0x5A, so any byte the decoder leaves
 * unwritten stands out in the zero checks. A ClientWrapper wired to a PictureUi exposes the side
 * effects of picture notices: downloads, stored picture messages, store calls and UI notices.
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
#include "FriendMessages.h"
#include "NetHelper.h"
#include "PictureRecorder.h"
#include "ServerSide.h"
#include "StoreJournal.h"
#include "TransInfo.h"
#include "UserDBMgr.h"

namespace {

using namespace kvtest;

// One entry: the two ints, the command, the stored notice as a binary item of 512 bytes (the
// items given, zero-padded) and the entry's end item.
std::string Entry(int command, const std::string& stored, int from = 1, int to = 2)
{
    // The binary item's header announces 512 bytes, so the stored items are zero-padded to exactly
    // that; anything longer would be cut by resize.
    std::string value = stored;
    value.resize(512, '\0');
    return Int(from) + Int(to) + Short(command) + B("07 00 00 02 00") + value + kEnd;
}

std::string Offline(const std::vector<std::string>& entries, int count = -1)
{
    // A negative count means the number of entries given; an explicit count can differ from them,
    // which the truncation cases use to announce one entry while supplying only part of it.
    std::string body = Short(count < 0 ? static_cast<int>(entries.size()) : count);
    for (const std::string& entry : entries)
        body += entry;
    // The list carries its own end item after the last entry's.
    return Message(1022, body + kEnd);
}

const std::string kPictureItems = PictureItems("p.png");

class AuthOffMsgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Picture actions are started for every test; TearDown clears downloads so Downloads(n) in
        // the next test sees only its own.
        StartPictureActions();
        conn.setUiCallback(&ui);
    }
    void TearDown() override { ClearDownloads(); }

    // Decodes the message from a heap block of exactly its size.
    bool decode(const std::string& message)
    {
        // An exact-size heap copy leaves no bytes beyond the message, so a read past its end is
        // out of bounds rather than landing in string capacity.
        std::unique_ptr<char[]> packet(new char[message.size()]);
        memcpy(packet.get(), message.data(), message.size());
        // The 0x5A fill means the zero checks below pass only if the decoder itself clears each
        // entry's area.
        memset(record.get(), 0x5A, sizeof *record);
        return SCAuthOffMsgResp::decode(&conn, packet.get(), static_cast<int>(message.size()),
                                        record.get());
    }
    // The area of entry i read as the record T.
    template <class T> T area(int i)
    {
        T r;
        // Copies only sizeof(T) bytes from the start of entry i's area; areaIsZeroFrom checks the
        // remainder.
        memcpy(&r, record->items[i].szData, sizeof r);
        return r;
    }
    bool areaIsZeroFrom(int i, size_t from)
    {
        // Checks every byte from `from` to the end of the area; with `from` equal to the area size
        // nothing is checked and the result is true.
        for (size_t k = from; k < sizeof record->items[i].szData; ++k)
            if (record->items[i].szData[k])
                return false;
        return true;
    }

    PictureUi ui;
    ClientWrapper conn;
    std::unique_ptr<__tagAuthOffMsgResp> record{new __tagAuthOffMsgResp};
};

TEST_F(AuthOffMsgTest, FriendNoticesAreDecodedIntoTheirAreas)
{
    const std::string addFriend =
        Int(7) + Int(9) + Short(1) + Short(2) + Str("a") + Str("b") + Str("c") + Short(3);
    const std::string auth = Int(7) + Int(9) + Short(1) + Short(2) + Str("a") + Str("b") +
                             Str("c") + Str("d") + Short(3);
    // Entry 0 uses from 3 and to 4 so its header values can be told apart from the 7 and 9 inside
    // the stored notice.
    ASSERT_TRUE(decode(Offline({Entry(1053, addFriend, 3, 4), Entry(1056, auth),
                                Entry(1058, addFriend), Entry(1999, Int(1) + Int(2))})));
    EXPECT_EQ(4, record->nCount);
    EXPECT_EQ(3, record->items[0].nFrom);
    EXPECT_EQ(4, record->items[0].nTo);
    EXPECT_EQ(1053, record->items[0].nCommand);

    static const __tagAddFriendNotice expected = {7, 9, 1, 2, "a", "b", "c", 3, ""};
    __tagAddFriendNotice got = area<__tagAddFriendNotice>(0);
    EXPECT_EQ(0, memcmp(&expected, &got, sizeof got));
    // Nothing past the notice record keeps the 0x5A fill.
    EXPECT_TRUE(areaIsZeroFrom(0, sizeof got));
    got = area<__tagAddFriendNotice>(2);
    EXPECT_EQ(0, memcmp(&expected, &got, sizeof got));

    static const __tagAddFriendAuthNotice expectedAuth = {7, 9, 1, 2, "a", "b", "c", "d", 3, ""};
    __tagAddFriendAuthNotice gotAuth = area<__tagAddFriendAuthNotice>(1);
    EXPECT_EQ(0, memcmp(&expectedAuth, &gotAuth, sizeof gotAuth));

    // A notice of another command is passed over: its area stays zero.
    EXPECT_EQ(1999, record->items[3].nCommand);
    // Command 1999 has no notice record here, so its whole area is zeroed but never filled.
    EXPECT_TRUE(areaIsZeroFrom(3, 0));
    // Entries past the count stay zero.
    EXPECT_EQ(0, record->items[4].nCommand);
    // Decoding on its own sends nothing to the UI for these notices.
    EXPECT_TRUE(ui.texts().empty());
    EXPECT_TRUE(ui.notices.empty());
}

TEST_F(AuthOffMsgTest, GroupAndWebNoticesAreDecodedIntoTheirAreas)
{
    struct Case {
        int command;
        std::string stored;
        std::function<std::vector<char>()> expected;
    };
    // Copies a record's raw bytes, padding included; the records are static, so their padding is
    // zero, which matches the zeroed area.
    auto bytes = [](const auto& r) {
        const char* p = reinterpret_cast<const char*>(&r);
        return std::vector<char>(p, p + sizeof r);
    };
    const Case cases[] = {
        {1213, Int(1) + Int(2) + Int(3),
         [&] {
             static const __tagJoinGroupNotice r = {1, 2, 3};
             return bytes(r);
         }},
        {1215, Int(1) + Str("g") + Int(2) + Int(3) + Str("n") + Short(4) + Str("m"),
         [&] {
             static const __tagHandleApplyJoinGroupNotice r = {1, "g", 2, 3, "n", 4, "m", ""};
             return bytes(r);
         }},
        // Only the first five fields are stored.
        {1217, Int(1) + Int(2) + Str("g") + Str("n") + Str("m") + Str("x"),
         [&] {
             static const __tagInviteJoinGroupNotice r = {1, 2, "g", "n", "m", "", ""};
             return bytes(r);
         }},
        {1219, Int(1) + Int(2) + Int(3) + Str("n") + Short(4) + Str("m"),
         [&] {
             static const __tagHandleInviteJoinGroupNotice r = {1, 2, 3, "n", 4, "m", ""};
             return bytes(r);
         }},
        {1221, Int(1) + Int(2) + Str("n") + Int(3),
         [&] {
             static const __tagQuitGroupNotice r = {1, 2, "n", 3, ""};
             return bytes(r);
         }},
        {1223, Int(1) + Int(2),
         [&] {
             static const __tagDeleteGroupMemberResp r = {1, 2};
             return bytes(r);
         }},
        {1304, Int(1) + Int(2) + Int(3) + Str("n") + Str("m"),
         [&] {
             static const __tagJoinGroupAuthNotice r = {1, 2, 3, "n", "m", ""};
             return bytes(r);
         }},
        // The web notices fill from their second field; 1610 carries its seventh field last.
        {1610,
         Int(5) + Str("o") + Int(2) + Short(3) + Str("cc", false) + Str("b") + Str("s") + Int(9),
         [&] {
             static const __tagWebInfoOrderStateNotice r = {0, 5, "o", 2, 3, "cc", 9, "b", "s", ""};
             return bytes(r);
         }},
        {1611, Int(5) + Str("t") + Str("cc", false) + Int(9),
         [&] {
             static const __tagWebInfoSysMsgNotice r = {0, 5, "t", "cc", 9, ""};
             return bytes(r);
         }},
        {1612, Int(5) + Int(6) + Str("n") + Str("t") + Str("cc", false) + Int(9),
         [&] {
             static const __tagWebInfoInnerMsgNotice r = {0, 5, 6, "n", "t", "cc", 9, ""};
             return bytes(r);
         }},
    };
    for (const Case& c : cases) {
        // Each case decodes a one-entry list, so it starts again from a fresh 0x5A fill.
        ASSERT_TRUE(decode(Offline({Entry(c.command, c.stored)}))) << c.command;
        std::vector<char> expected = c.expected();
        EXPECT_EQ(0, memcmp(expected.data(), record->items[0].szData, expected.size()))
            << c.command;
        // The area beyond each record's size must be zero as well.
        EXPECT_TRUE(areaIsZeroFrom(0, expected.size())) << c.command;
    }
}

TEST_F(AuthOffMsgTest, StoredWebNoticeLeavesTheFirstIntZero)
{
    // The stored items begin at nUserId, so nId has no source and must read 0 rather than the
    // fill.
    ASSERT_TRUE(decode(Offline({Entry(1611, Int(5) + Str("t") + Str("c", false) + Int(9))})));
    __tagWebInfoSysMsgNotice got = area<__tagWebInfoSysMsgNotice>(0);
    EXPECT_EQ(0, got.nId);
    EXPECT_EQ(5, got.nUserId);
    EXPECT_STREQ("t", got.szTitle);
    EXPECT_EQ(9, got.nTime);
}

TEST_F(AuthOffMsgTest, PictureNoticeStartsADownload)
{
    // Command 1110 only starts a download; the picture record still lands in the area, but nothing
    // is stored and no notice is sent.
    ASSERT_TRUE(decode(Offline({Entry(1110, kPictureItems)})));
    EXPECT_EQ(std::vector<std::string>{"p.png 5"}, Downloads(1));
    __tagSendPicReq got = area<__tagSendPicReq>(0);
    EXPECT_EQ(77, got.nMsgId);
    EXPECT_EQ(0, memcmp(got.szTime, "2026-12-14 09:00:00", 19));
    EXPECT_EQ(1, got.nType);
    EXPECT_TRUE(UserDBMgr::Instance().GetPicMsgs().empty());
    EXPECT_TRUE(ui.notices.empty());
}

TEST_F(AuthOffMsgTest, ArrivedPictureIsStoredRecordedAndReported)
{
    // Command 1112 stores the picture, records it as the last sent-picture info and reports it to
    // the UI.
    ASSERT_TRUE(decode(Offline({Entry(1112, kPictureItems)})));
    std::vector<ChatPicMsg> stored = UserDBMgr::Instance().GetPicMsgs();
    ASSERT_EQ(1u, stored.size());
    EXPECT_FALSE(stored[0].group);
    EXPECT_EQ(5, stored[0].from);
    EXPECT_EQ(6, stored[0].to);
    EXPECT_EQ("2026-12-14 09:00:00", stored[0].time);
    EXPECT_EQ(1, stored[0].type);
    EXPECT_EQ("p.png", stored[0].file);
    EXPECT_EQ(0, stored[0].flags);
    EXPECT_EQ(0, stored[0].extra);

    NOTIFY_UI_TYPE code;
    ASSERT_TRUE(TransInfo::Instance().GetLastSendPicInfo(&code, nullptr));
    EXPECT_EQ(NOTIFY_P2P_PIC_ARRIVED, code);
    std::vector<StoreCall> calls = StoreJournal::Calls();
    // Exactly two store calls are made, and the message is saved before the send info is set.
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ("ChatMsg::SaveP2PMsgPic", calls[0].name);
    EXPECT_EQ("TransInfo::SetSendPicInfo", calls[1].name);
    EXPECT_EQ(std::vector<std::string>{"3 p.png 4096"}, ui.notices);
    // No download is left running for this picture.
    EXPECT_FALSE(Downloading("p.png"));
}

TEST_F(AuthOffMsgTest, SavePicMsgStoresGroupPicturesToo)
{
    __tagSendPicReq picture = {5, 6, 77, "t", 1, "g.png", 10};
    // Only the first call stores and reports; the notice command adds neither a second stored
    // message nor a second notice.
    SavePicMsg(&conn, CMD_GROUP_PIC_ARRIVED, &picture);
    SavePicMsg(&conn, CMD_GROUP_PIC_NOTICE, &picture);
    std::vector<ChatPicMsg> stored = UserDBMgr::Instance().GetPicMsgs();
    ASSERT_EQ(1u, stored.size());
    EXPECT_TRUE(stored[0].group);
    EXPECT_EQ("g.png", stored[0].file);
    EXPECT_EQ(std::vector<std::string>{"6 g.png 10"}, ui.notices);
}

TEST_F(AuthOffMsgTest, CountBeyondCapacityFillsTwentyEntries)
{
    std::vector<std::string> entries;
    // 22 entries, each with from i and group id i, are more than the 20 areas the test name gives.
    for (int i = 0; i < 22; ++i)
        entries.push_back(Entry(1223, Int(i) + Int(i + 1), i));
    ASSERT_TRUE(decode(Offline(entries)));
    EXPECT_EQ(22, record->nCount);
    // Slot 19, the last one, holds the 20th entry, while nCount keeps the announced 22.
    EXPECT_EQ(19, record->items[19].nFrom);
    EXPECT_EQ(19, area<__tagDeleteGroupMemberResp>(19).nGroupId);
}

TEST_F(AuthOffMsgTest, TruncatedEntriesFailWithoutReadingPastTheMessage)
{
    // A complete entry whose stored notice is Int(7) and an end item; the assert below confirms it
    // decodes, so each failing case differs from it only by the fault named.
    const std::string whole = Entry(1053, Int(7) + kEnd);
    std::string shortItem =
        Int(1) + Int(2) + Short(1053) + B("07 00 00 00 10") + std::string(16, '\0') + kEnd;
    const struct {
        const char* name;
        std::string message;
    } cases[] = {
        {"message ends inside the stored notice", Offline({whole.substr(0, 40)}, 1)},
        {"message ends one byte before the notice's end",
         Offline({whole.substr(0, whole.size() - 2)}, 1)},
        {"binary item shorter than 512 bytes", Offline({shortItem})},
        {"string item where the notice should be",
         Offline({Int(1) + Int(2) + Short(1053) + Str(std::string(511, 'x')) + kEnd})},
        {"end item where the notice should be", Offline({Int(1) + Int(2) + Short(1053) + kEnd})},
        {"int item cut short", Message(1022, Short(1) + B("03 00 00"))},
        {"command cut short", Message(1022, Short(1) + Int(1) + Int(2) + B("02 04"))},
        {"no end item after the entry",
         Message(1022, Short(1) + whole.substr(0, whole.size() - 1))},
        {"no final end item", Message(1022, Short(1) + whole)},
        {"stored notice that does not decode", Offline({Entry(1053, Str("x"))})},
    };
    ASSERT_TRUE(decode(Offline({whole})));
    for (const auto& c : cases)
        EXPECT_FALSE(decode(c.message)) << c.name;
}

TEST_F(AuthOffMsgTest, PicturesOfEarlierEntriesStayDoneWhenALaterOneFails)
{
    const std::string cut = Entry(1053, Int(7) + kEnd);
    // Three entries are announced: the arrived picture and the download notice act before the cut
    // third entry fails decoding, and neither action is rolled back.
    ASSERT_FALSE(decode(
        Offline({Entry(1112, kPictureItems), Entry(1110, kPictureItems), cut.substr(0, 100)}, 3)));
    EXPECT_EQ(1u, UserDBMgr::Instance().GetPicMsgs().size());
    EXPECT_EQ(std::vector<std::string>{"p.png 5"}, Downloads(1));
    EXPECT_EQ(1u, ui.notices.size());
}

TEST_F(AuthOffMsgTest, ReceivedOfflineNoticesActThenAreDelivered)
{
    // Relogining lives in the BaseInfo singleton, so it is set explicitly before receiving.
    BaseInfo::Instance().SetRelogining(false);
    std::string message = Offline({Entry(1112, kPictureItems), Entry(1053, Int(7) + kEnd)});
    conn.onRecv(message.data(), static_cast<int>(message.size()));
    EXPECT_EQ(std::vector<std::string>{"3 p.png 4096"}, ui.notices);
    // The picture in the list is acted on, and the whole list is then delivered once as command
    // 1022 with its 10484-byte record.
    EXPECT_EQ(std::vector<std::string>{"recv 1022 10484"}, ui.texts());
}

} // namespace
