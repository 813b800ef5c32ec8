/*
 * Checks the bytes that NetHelper's chat requests put on the wire. Each entry in Requests() pairs
 * a name, a call that fills a request record and passes it to NetHelper, a command number, and the
 * expected body in hex built from item helpers. The same table is run twice: once refused before
 * login, and once byte-for-byte against a loopback peer after login. Extra checks cover crash
 * reports with zero, negative or over-capacity counts, a null rich message, and texts that lack a
 * NUL.
 */
#include <winsock2.h>
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChatRecords.h"
#include "GroupFill.h"
#include "LoopbackPeer.h"
#include "NetHelper.h"
#include "RequestCases.h"
#include "ServerSide.h"

namespace {

using namespace kvtest;

// One crash record whose last field carries "first" from its first byte and "second" from its
// 513th.
void FillCrash(__tagCrashInfo& c, short kind)
{
    c.nKind = kind;
    c.nVersion = 2;
    strcpy(c.szModule, "mod");
    c.nCode = 3;
    strcpy(c.szTime, "time");
    c.nAddress = 4;
    strcpy(c.szText, "first");
    // The second part begins at offset 512 of szText, so "first" and "second" end up as two
    // separate items in CrashItems.
    strcpy(c.szText + 512, "second");
}

// The expected items follow FillCrash field by field, and each record is closed by its own kEnd.
std::string CrashItems(int kind)
{
    return Short(kind) + Short(2) + Str("mod", false) + Int(3) + Str("time", false) + Int(4) +
           Str("first", false) + Str("second", false) + kEnd;
}

// The rich message that the send operations take: four pictures announced, three filled.
const __tagSendRichMsg& Rich()
{
    // The lambda builds the record once; each call site copies it, so the send methods get a
    // pointer that is not const.
    static const __tagSendRichMsg rich = [] {
        __tagSendRichMsg r = {};
        FillRichMsg(r, 4);
        for (int i = 0; i < 3; ++i)
            FillPicture(r.pics[i], ("p" + std::to_string(i)).c_str());
        return r;
    }();
    return rich;
}

const std::vector<RequestCase>& Requests()
{
    // One group closed by kEnd for each filled picture: p0 to p2. The fourth announced picture
    // adds nothing.
    static const std::string pictures =
        PictureItems("p0") + kEnd + PictureItems("p1") + kEnd + PictureItems("p2") + kEnd;
    static const std::vector<RequestCase> cases = {
        // The count travels as it is with three picture groups, then the int and text.
        {"sendRichMsg",
         [](NetHelper& n) {
             __tagSendRichMsg r = Rich();
             return n.sendRichMsg(&r);
         },
         1500,
         Hex(ChatTextItems() + Short(3) + Short(4) + pictures + Int(42) + Str("ex", false) + kEnd)},
        {"reqAddJuZheng",
         [](NetHelper& n) {
             __tagAddJuZhengReq r = {1, "a", 2, "b", 3, 4, 5};
             return n.reqAddJuZheng(&r);
         },
         1701,
         Hex(Short(1) + Str("a", false) + Int(2) + Str("b", false) + Int(3) + Int(4) + Int(5) +
             kEnd)},
        {"reqUpCustFinish",
         [](NetHelper& n) {
             __tagUpCustFinsiendReq r = {1, 7, 9};
             return n.reqUpCustFinish(&r);
         },
         1707, Hex(Short(1) + Int(7) + Int(9) + kEnd)},
        {"reqMessageForesee",
         [](NetHelper& n) {
             __tagAddFrontMsgReq r = {7, 9, 1, 2};
             return n.reqMessageForesee(&r);
         },
         1709, Hex(Int(7) + Int(9) + Short(1) + Short(2) + kEnd)},
        // No pictures, no count, no last text.
        {"sendRichMsgForesee",
         [](NetHelper& n) {
             __tagSendRichMsg r = Rich();
             return n.sendRichMsgForesee(&r);
         },
         1711, Hex(ChatTextItems() + Short(3) + Int(42) + kEnd)},
        {"reqAddCrash",
         [](NetHelper& n) {
             // Only items[0] is filled, so the count of 1 matches exactly one record on the wire.
             __tagAddCrashReq r = {};
             r.nCount = 1;
             FillCrash(r.items[0], 1);
             return n.reqAddCrash(&r);
         },
         1720, Hex(Short(1) + CrashItems(1) + kEnd)},
        {"reqModifyUserPwd",
         [](NetHelper& n) {
             WithText<__tagModTarvoPasswdReq> t;
             t.r.nUserId = 7;
             strcpy(t.r.szPassword, "pw");
             return n.reqModifyUserPwd(&t.r);
         },
         1801, Hex(Int(7) + Str("pw", false) + kEnd)},
    };
    return cases;
}

// The fixture adds nothing; ui, net and the login helpers come from RequestTest.
class ChatRequestTest : public RequestTest {};

TEST_F(ChatRequestTest, RefusedWhileNotConnected)
{
    loginRefused();
    expectRefused(Requests());
    // A crash report without records packs nothing, so nothing is reported either.
    ui.clear();
    // A zero count, then a count of -1, must both be rejected before anything is reported.
    __tagAddCrashReq none = {};
    EXPECT_FALSE(net.reqAddCrash(&none));
    none.nCount = -1;
    EXPECT_FALSE(net.reqAddCrash(&none));
    EXPECT_FALSE(net.sendRichMsg(nullptr));
    EXPECT_TRUE(ui.texts().empty());
}

TEST_F(ChatRequestTest, ExactBytesOnTheWireWhenConnected)
{
    LoopbackPeer peer;
    loginTo(peer);
    expectOnTheWire(peer, Requests());

    // Six crash records announced: five travel. Texts that fill their parts of the last field
    // without a NUL stop at 512 and 128 bytes.
    auto crash = std::make_unique<__tagAddCrashReq>();
    // Zeroes every record slot, including the sixth one that is announced but not filled.
    memset(crash.get(), 0, sizeof *crash);
    crash->nCount = 6;
    std::string items;
    for (int i = 0; i < 5; ++i) {
        FillCrash(crash->items[i], static_cast<short>(i));
        items += CrashItems(i);
    }
    // Fills the whole of szText with 'x', overwriting "first" and "second" and leaving no NUL.
    memset(crash->items[4].szText, 'x', sizeof crash->items[4].szText);
    // Drops the fifth record's normal expectation and rebuilds it with kind 4 and the two 'x' runs
    // in place of the texts.
    items = items.substr(0, items.size() - CrashItems(4).size()) + Short(4) + Short(2) +
            Str("mod", false) + Int(3) + Str("time", false) + Int(4) +
            Str(std::string(512, 'x'), false) + Str(std::string(128, 'x'), false) + kEnd;
    const std::vector<RequestCase> pastCapacity = {
        {"reqAddCrash 6", [&](NetHelper& n) { return n.reqAddCrash(crash.get()); }, 1720,
         Hex(Short(6) + items + kEnd)},
    };
    // Reuses the peer and connection from the table run above, so this request follows those bytes
    // on the same connection.
    expectOnTheWire(peer, pastCapacity);
    EXPECT_TRUE(ui.texts().empty());
}

} // namespace
