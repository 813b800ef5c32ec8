/*
 * Tests the chat and file-transfer message classes in both directions. Request classes are packed
 * from their records and compared byte for byte with Message(command, body). Reply classes are
 * decoded from byte tables through the shared ReplyCase helpers. The dispatch rows are checked for
 * their handling and the record sizes they deliver. The last test feeds notices through
 * ClientWrapper::onRecv and checks which ones reach the UI and which start downloads or are
 * stored.
 */
#include <winsock2.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BaseInfo.h"
#include "ChatMessages.h"
#include "ClientWrapper.h"
#include "GroupFill.h"
#include "PictureRecorder.h"
#include "ReplyCases.h"
#include "RequestCases.h"
#include "ServerSide.h"
#include "UserDBMgr.h"

namespace {

using namespace kvtest;

// A message class packed from its record: the packing result and, when it packed, the message.
struct PackCase {
    const char* name;
    std::function<bool(std::string*)> pack;
    bool ok;
    int command;
    std::string body; // raw bytes
};

// Packs a fresh M and returns its bytes up to sendLength, or an empty string when pack refuses.
template <class M, class... Args> bool PackInto(std::string* out, Args... args)
{
    M m;
    bool ok = m.pack(args...);
    // A refused message keeps no packet that could be sent.
    EXPECT_EQ(ok, m.packet != nullptr);
    *out = ok ? std::string(m.packet, m.sendLength()) : std::string();
    return ok;
}

// Cycles through 7 characters starting at `first`, so Bytes(9, 'A') is "ABCDEFGAB"; wrong offsets
// show up in a dump.
std::string Bytes(int count, char first)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out.push_back(static_cast<char>(first + i % 7));
    return out;
}

TEST(ChatRequests, TransferAndPictureMessagesPackByteForByte)
{
    // These are static so the captureless lambdas in the table can reach them.
    static WithText<__tagTransFileReq> offer;
    offer.r.nPeerId = 9;
    // The field is filled with no NUL, so the packer has to stop at 63 bytes by itself.
    memset(offer.r.szFileName, 'a', sizeof offer.r.szFileName); // no NUL in the field
    offer.r.nFileSize = 100;
    strcpy(offer.r.szKey, "key");
    strcpy(offer.r.szMd5, "md5");
    static __tagSendFileReq piece = {1, 1024, 512, {}};
    memcpy(piece.szData, Bytes(512, 'A').data(), 512);
    static __tagUpCustPicReq cust = {};
    cust.nType = 1;
    cust.nUserId = 7;
    cust.nPeerId = 9;
    memcpy(cust.szData, Bytes(514, 'a').data(), 514);
    cust.nOffset = 5;
    memcpy(cust.szCustPicId, "0123456789abcdef", 16); // no NUL
    static WithText<__tagGetPicContentReq> content;
    content.r.nUserId = 7;
    strcpy(content.r.szFileName, "a.png");

    // Only the state varies: states 0 to 3 pack as commands 1094 to 1097, while 4 and -1 are
    // refused, as the cases below show.
    auto state = [](short s) { return __tagTransFileStateNotice{9, "key", s}; };
    auto withCount = [](short count) {
        __tagSendFileReq r = piece;
        r.nCount = count;
        return r;
    };
    auto withLength = [](short length) {
        __tagUpCustPicReq r = cust;
        r.nLength = length;
        return r;
    };
    __tagSendPicReq picture = {};
    FillPicture(picture, "a.png");
    // The part after the data is the offset int and the 16-byte id with no terminator.
    const std::string custTail = Int(5) + Str("0123456789abcdef", false);

    const PackCase cases[] = {
        // The name stops at its field's 63rd byte, converted to UTF-8 with its NUL; no end item.
        {"1090", [](std::string* o) { return PackInto<CSTransFileReq>(o, &offer.r); }, true, 1090,
         Int(9) + Str(std::string(63, 'a')) + Int(100) + Str("key", false) + Str("md5", false)},
        {"1092",
         [](std::string* o) {
             __tagTransFileResp r = {9, "key", 0, "1.2.3.4", 8080};
             return PackInto<CSTransFileHandle>(o, &r);
         },
         true, 1092, Int(9) + Str("key", false) + Short(0) + Str("1.2.3.4", false) + Short(8080)},
        {"state 0",
         [&](std::string* o) {
             auto r = state(0);
             return PackInto<CSTransFileStateNotice>(o, &r);
         },
         true, 1094, Int(9) + Str("key", false) + Short(0)},
        {"state 3",
         [&](std::string* o) {
             auto r = state(3);
             return PackInto<CSTransFileStateNotice>(o, &r);
         },
         true, 1097, Int(9) + Str("key", false) + Short(3)},
        {"state 4",
         [&](std::string* o) {
             auto r = state(4);
             return PackInto<CSTransFileStateNotice>(o, &r);
         },
         false, 0, ""},
        {"state -1",
         [&](std::string* o) {
             auto r = state(-1);
             return PackInto<CSTransFileStateNotice>(o, &r);
         },
         false, 0, ""},
        {"1100",
         [](std::string* o) {
             __tagLoginFileServerReq r = {7, 1, "key"};
             return PackInto<CSLoginFileServerReq>(o, &r);
         },
         true, 1100, Int(7) + Int(1) + Str("key", false)},
        {"piece 512",
         [&](std::string* o) {
             auto r = withCount(512);
             return PackInto<CSSendFile>(o, &r);
         },
         true, 1103, Int(1) + Int(1024) + Short(512) + B("07 00 00 02 00") + Bytes(512, 'A')},
        {"piece 0",
         [&](std::string* o) {
             // An empty piece still sends a zero-length binary item.
             auto r = withCount(0);
             return PackInto<CSSendFile>(o, &r);
         },
         true, 1103, Int(1) + Int(1024) + Short(0) + B("07 00 00 00 00")},
        {"piece 513",
         [&](std::string* o) {
             // 513 exceeds the 512-byte data field and is refused, as a negative count is.
             auto r = withCount(513);
             return PackInto<CSSendFile>(o, &r);
         },
         false, 0, ""},
        {"piece -1",
         [&](std::string* o) {
             auto r = withCount(-1);
             return PackInto<CSSendFile>(o, &r);
         },
         false, 0, ""},
        {"picture 1111", [&](std::string* o) { return PackInto<CSSendPicReq>(o, &picture, 1111); },
         true, 1111, PictureItems("a.png") + kEnd},
        {"1116", [](std::string* o) { return PackInto<CSGetPicContentReq>(o, &content.r); }, true,
         1116, Int(7) + Str("a.png", false)},
        // The data stops at the length; the id is its 16 bytes without a terminator.
        {"cust 3",
         [&](std::string* o) {
             // Length 3 sends the first three cycled bytes, 61 62 63.
             auto r = withLength(3);
             return PackInto<CSUpCustPicReq>(o, &r);
         },
         true, 1703,
         Short(1) + Int(7) + Int(9) + Short(3) + B("07 00 00 00 03 61 62 63") + custTail},
        {"cust 514",
         [&](std::string* o) {
             auto r = withLength(514);
             return PackInto<CSUpCustPicReq>(o, &r);
         },
         true, 1703,
         Short(1) + Int(7) + Int(9) + Short(514) + B("07 00 00 02 02") + Bytes(514, 'a') +
             custTail},
        {"cust 515",
         [&](std::string* o) {
             auto r = withLength(515);
             return PackInto<CSUpCustPicReq>(o, &r);
         },
         false, 0, ""},
        {"cust -1",
         [&](std::string* o) {
             // A negative length is not refused: the short is written as -1 but the binary item is
             // empty.
             auto r = withLength(-1);
             return PackInto<CSUpCustPicReq>(o, &r);
         },
         true, 1703, Short(1) + Int(7) + Int(9) + Short(-1) + B("07 00 00 00 00") + custTail},
        {"1705",
         [](std::string* o) {
             __tagDownCustPicReq r = {1, 7, "abc"};
             return PackInto<CSDownCustPicReq>(o, &r);
         },
         true, 1705, Short(1) + Int(7) + Str("abc", false)},
    };
    for (const PackCase& c : cases) {
        std::string got;
        EXPECT_EQ(c.ok, c.pack(&got)) << c.name;
        // A refused pack must leave got empty; both sides are compared in hex so a mismatch prints
        // as a dump.
        EXPECT_EQ(c.ok ? Hex(Message(c.command, c.body)) : "", Hex(got)) << c.name;
    }
}

TEST(ChatRequests, FilePiecesReuseOnePacket)
{
    __tagSendFileReq r = {1, 0, 3, "abc"};
    CSSendFile m;
    ASSERT_TRUE(m.pack(&r));
    // The first packet's address is kept to show the second pack reuses the same buffer.
    const char* first = m.packet;
    r.nOffset = 3;
    r.nCount = 1;
    ASSERT_TRUE(m.pack(&r));
    EXPECT_EQ(first, m.packet);
    EXPECT_EQ(Hex(Message(1103, Int(1) + Int(3) + Short(1) + B("07 00 00 00 01 61"))),
              Hex(std::string(m.packet, m.sendLength())));
    // Zero-filled again: nothing of the longer first piece is left behind the second.
    EXPECT_EQ("00 00", Hex(std::string(m.packet + m.sendLength(), 2)));
}

TEST(ChatReplies, DecodeByteTable)
{
    const std::string state = Int(9) + Str("key", false);
    const std::string rich = ChatTextItems() + Short(3) + Short(2) + Int(42) + Str("ex", false);
    // This picture's items stop after an int and a string; its int lands in pics[1].nFrom, which
    // is why richRecord sets nFrom to 1.
    const std::string broken = Int(1) + Str("x", false) + kEnd;
    auto richRecord = [](char* p) {
        auto& r = As<__tagRecvRichMsg>(p).msg;
        FillRichMsg(r, 2);
        FillPicture(r.pics[0], "a.png");
        r.pics[1].nFrom = 1;
    };
    // Each row gives the command, its record size (the same as in the row table below), the body
    // and how to fill the expected record.
    const ReplyCase cases[] = {
        {1090, 148,
         Int(9) + Str("f") + Int(100) + Str("key", false) + Str("md5", false) +
             Str("1.2.3.4", false) + Short(8080),
         RECORD(__tagTransFileNotice, 9, "f", 100, "key", "md5", "1.2.3.4", 8080)},
        {1092, 48, Int(9) + Str("key", false) + Short(0) + Str("h", false) + Short(1),
         RECORD(__tagTransFileResp, 9, "key", 0, "h", 1)},
        {1094, 28, state + Short(0), RECORD(__tagTransFileStateNotice, 9, "key", 0)},
        {1095, 28, state + Short(1), RECORD(__tagTransFileStateNotice, 9, "key", 1)},
        {1096, 28, state + Short(2), RECORD(__tagTransFileStateNotice, 9, "key", 2)},
        {1097, 28, state + Short(3), RECORD(__tagTransFileStateNotice, 9, "key", 3)},
        {1112, 300, PictureItems("a.png") + kEnd,
         [](char* p) { FillPicture(As<__tagSendPicReq>(p), "a.png"); }},
        // The last int and text come before the pictures; the broken second picture keeps
        // what it read and does not fail the message.
        {1500, 21648, rich + PictureItems("a.png") + kEnd + broken + kEnd, richRecord},
        {1602, 21648, rich + PictureItems("a.png") + kEnd + broken + kEnd, richRecord},
        {1711, 21648, rich + PictureItems("a.png") + kEnd + broken + kEnd, richRecord},
        {1501, 66, Short(1) + Str("ok") + kEnd, RECORD(__tagSendMsgResp, 1, "ok")},
        {1702, 4, Int(1) + kEnd, RECORD(__tagChatResultResp, 1)},
        {1704, 4, Int(1), RECORD(__tagChatResultResp, 1)},
        {1710, 12, Int(7) + Int(9) + Short(1) + kEnd, RECORD(__tagAddFrontMsgResp, 7, 9, 1)},
        {1802, 2, Short(0) + kEnd, RECORD(__tagModTarvoPasswdResp, 0)},
    };
    for (const ReplyCase& c : cases)
        ExpectDecodes(c);
}

TEST(ChatReplies, RowsDeliverTheirRecordSizes)
{
    // Each row gives the command, its dispatch handling and its record size; the picture commands
    // 1110 to 1113 are handled rather than delivered.
    ExpectRows({
        {1090, DISPATCH_HANDLE_FIRST, 148},
        {1092, DISPATCH_HANDLE_FIRST, 48},
        {1094, DISPATCH_HANDLE_FIRST, 28},
        {1095, DISPATCH_HANDLE, 28},
        {1096, DISPATCH_HANDLE_FIRST, 28},
        {1097, DISPATCH_HANDLE_FIRST, 28},
        {1110, DISPATCH_HANDLE, 300},
        {1111, DISPATCH_HANDLE, 300},
        {1112, DISPATCH_HANDLE, 300},
        {1113, DISPATCH_HANDLE, 300},
        {1500, DISPATCH_DELIVER, 21648},
        {1501, DISPATCH_DELIVER, 66},
        {1602, DISPATCH_DELIVER, 21648},
        {1702, DISPATCH_DELIVER, 4},
        {1704, DISPATCH_DELIVER, 4},
        {1710, DISPATCH_DELIVER, 12},
        {1711, DISPATCH_DELIVER, 21648},
        {1802, DISPATCH_DELIVER, 2},
    });
}

// The file server's answers, read by the file transfer through the message classes.
TEST(ChatReplies, FileServerAnswers)
{
    __tagLoginFileServerResp login = {};
    // The login answer carries the key first and then the number.
    EXPECT_TRUE(DecodeExact(Message(1102, Str("key", false) + Int(3)), [&](const char* p, int n) {
        return SCLoginFileServerResp(&login).unpack(p, n);
    }));
    EXPECT_STREQ("key", login.szKey);
    EXPECT_EQ(3, login.nNumber);

    // A file piece is data: the empty-text marker stays as it is.
    __tagSendFileReq piece = {};
    EXPECT_TRUE(DecodeExact(Message(1103, Int(1) + Int(512) + Short(5) + Str("#@$#x", false)),
                            [&](const char* p, int n) { return SCRecvFile(&piece).unpack(p, n); }));
    EXPECT_EQ(512, piece.nOffset);
    EXPECT_EQ(5, piece.nCount);
    EXPECT_EQ(0, memcmp(piece.szData, "#@$#x", 5));
    // A piece of exactly 512 bytes fits; one more fails; a binary item is refused.
    const std::string full = Bytes(512, 'A');
    EXPECT_TRUE(DecodeExact(Message(1103, Int(1) + Int(0) + Short(512) + Str(full, false)),
                            [&](const char* p, int n) { return SCRecvFile(&piece).unpack(p, n); }));
    EXPECT_EQ(0, memcmp(piece.szData, full.data(), 512));
    // Although the count says 1, the 513-byte item overflows the 512-byte piece, so the item's own
    // length is what gets checked.
    EXPECT_FALSE(
        DecodeExact(Message(1103, Int(1) + Int(0) + Short(1) + Str(full + "A", false)),
                    [&](const char* p, int n) { return SCRecvFile(&piece).unpack(p, n); }));
    EXPECT_FALSE(
        DecodeExact(Message(1103, Int(1) + Int(0) + Short(1) + B("07 00 00 00 01 41")),
                    [&](const char* p, int n) { return SCRecvFile(&piece).unpack(p, n); }));
}

TEST(ChatReplies, RichMessageLimitsAndFailures)
{
    // Four pictures announced: three read, the count kept.
    std::string body = ChatTextItems() + Short(3) + Short(4) + Int(42) + Str("ex", false);
    // Four pictures follow, but only three are read into pics, while FillRichMsg(r, 4) keeps the
    // announced count.
    for (const char* file : {"a", "b", "c", "d"})
        body += PictureItems(file) + kEnd;
    ExpectDecodes({1500, 21648, body + kEnd, [](char* p) {
                       auto& r = As<__tagRecvRichMsg>(p).msg;
                       FillRichMsg(r, 4);
                       FillPicture(r.pics[0], "a");
                       FillPicture(r.pics[1], "b");
                       FillPicture(r.pics[2], "c");
                   }});
    const std::string whole = ChatTextItems() + Short(3) + Short(1) + Int(42) + Str("ex", false) +
                              PictureItems("a") + kEnd + kEnd;
    std::vector<char> record;
    // The complete message decodes, so each failure in the loop comes from the cut alone; cut 0 is
    // an empty body.
    ASSERT_TRUE(DecodeByRow(1500, Message(1500, whole), &record));
    // Every shorter message lacks the final end item.
    for (size_t cut = 0; cut < whole.size(); ++cut)
        EXPECT_FALSE(DecodeByRow(1500, Message(1500, whole.substr(0, cut)), &record)) << cut;
    // The text after the picture count is raw and bounded by its field.
    EXPECT_FALSE(DecodeByRow(1500,
                             Message(1500, ChatTextItems() + Short(3) + Short(0) + Int(42) +
                                               Str(std::string(65, 'x'), false) + kEnd),
                             &record));
}

TEST(ChatReplies, PictureNoticesActInsteadOfBeingDelivered)
{
    // Picture actions are started and relogining is cleared, as in the offline list tests.
    StartPictureActions();
    BaseInfo::Instance().SetRelogining(false);
    PictureUi ui;
    ClientWrapper conn;
    conn.setUiCallback(&ui);
    const struct {
        std::string message;
        std::vector<std::string> reports;
    } steps[] = {
        {Message(1110, PictureItems("a.png") + kEnd), {}},
        {Message(1111, PictureItems("b.png") + kEnd), {}},
        {Message(1112, PictureItems("c.png") + kEnd), {}},
        {Message(1113, PictureItems("d.png") + kEnd), {}},
        // An undecodable notice does nothing.
        {Message(1110, PictureItems("e.png")), {}},
        {Message(1094, Int(9) + Str("key", false) + Short(0)), {"recv 1094 28"}},
        // The peer's readiness is the file transfer's business.
        {Message(1095, Int(9) + Str("key", false) + Short(1)), {}},
        {Message(1500, ChatTextItems() + Short(3) + Short(0) + Int(42) + Str("ex", false) + kEnd),
         {"recv 1500 21648"}},
    };
    // UI reports are cleared before each step, so each expected list holds only what that message
    // caused.
    for (const auto& step : steps) {
        ui.clear();
        conn.onRecv(step.message.data(), static_cast<int>(step.message.size()));
        EXPECT_EQ(step.reports, ui.texts()) << Hex(step.message);
    }
    // Only 1110 and 1111 start downloads; 1112 and 1113 are stored and reported as "3 c.png 4096"
    // and "6 d.png 4096".
    EXPECT_EQ((std::vector<std::string>{"a.png 5", "b.png 5"}), Downloads(2));
    // The undecodable 1110 for e.png starts no download.
    EXPECT_FALSE(Downloading("e.png"));
    EXPECT_EQ((std::vector<std::string>{"3 c.png 4096", "6 d.png 4096"}), ui.notices);
    EXPECT_EQ(2u, UserDBMgr::Instance().GetPicMsgs().size());
    // This test has no fixture TearDown, so it clears its own downloads.
    ClearDownloads();
}

} // namespace
