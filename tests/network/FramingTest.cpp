/*
 * Checks how the client's receive side cuts arriving bytes into messages and which reports each
 * message gives the user interface. Feed runs a fresh ClientWrapper through a list of arrivals,
 * handing each one to OfferSeed first, and compares the texts recorded for that arrival with the
 * expected ones. The cases cover joined and split messages, return codes, bad magic, rows that
 * cannot decode, absent texts, headers too large to frame and a client without a callback.
 */
#include <winsock2.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BaseInfo.h"
#include "ClientWrapper.h"
#include "CustomerMessages.h"
#include "ServerSide.h"

namespace {

using namespace kvtest;

// Bytes handed straight to the receive side, one arrival per step, and the reports that
// arrival gives (all on the calling thread, so they are complete when onRecv returns).
struct Step {
    std::string bytes;
    std::vector<std::string> reports;
};

void Feed(const char* name, const std::vector<Step>& steps)
{
    BaseInfo::Instance().SetRelogining(false);
    UiRecorder ui;
    ClientWrapper client;
    client.setUiCallback(&ui);
    int index = 0;
    for (const Step& step : steps) {
        // Cleared per step, so each expected list holds only what that one arrival produced.
        ui.clear();
        OfferSeed(step.bytes);
        client.onRecv(step.bytes.data(), static_cast<int>(step.bytes.size()));
        EXPECT_EQ(step.reports, ui.texts())
            << name << ", arrival " << index << ": " << Hex(step.bytes);
        ++index;
    }
}

// Each body is a 03 item with a four-byte value and a closing 7F; kPing is recorded as "recv 1030
// 4", kEvent as "event 3".
const std::string kPing = Message(1030, B("03 00 00 00 05 7F"));
const std::string kEvent = Message(1000, B("03 00 00 00 01 7F"));

// A header announcing a body of length bytes.
std::string Header(uint32_t length)
{
    // Five big-endian words, 20 bytes: the magic, the given length, command 1030, 50300 and zero.
    // No body is appended, so only the header arrives.
    uint32_t words[5] = {htonl(0xC73DFBF0), htonl(length), htonl(1030), htonl(50300), 0};
    return std::string(reinterpret_cast<const char*>(words), sizeof words);
}

TEST(Framing, ArrivalsAndTheirReports)
{
    const std::string split = kPing;
    Feed("two messages in one arrival", {{kPing + kEvent, {"recv 1030 4", "event 3"}}});
    // The cuts at 3 and 23 bytes give nothing to report until the third arrival completes the
    // message.
    Feed(
        "one message over three arrivals",
        {{split.substr(0, 3), {}}, {split.substr(3, 20), {}}, {split.substr(23), {"recv 1030 4"}}});
    // Codes 0 and 200 deliver the reply; any other code becomes an error report carrying the code
    // and the command.
    Feed("return codes", {{Message(1030, B("03 00 00 00 05 7F"), 0), {"recv 1030 4"}},
                          {Message(1030, B("03 00 00 00 05 7F"), 200), {"recv 1030 4"}},
                          {Message(1030, B("03 00 00 00 05 7F"), 5), {"error 5 1030"}},
                          {Message(1000, B("7F"), 404), {"error 404 1000"}}});
    // The bad magic yields one error, and kPing stays buffered unreported; the next arrival, only
    // five bytes of kEvent, resumes framing and reports kPing, then the rest of kEvent completes
    // the event.
    Feed("a bad magic pauses framing until more bytes come",
         {{Message(1030, B("7F"), 0, 0x12345678) + kPing, {"error 0 1030"}},
          {kEvent.substr(0, 5), {"recv 1030 4"}},
          {kEvent.substr(5), {"event 3"}}});
    // An empty body reports the command with size 0, but a body of just 7F reports nothing; the
    // following ping still frames.
    Feed("commands without a row", {{Message(1999, ""), {"recv 1999 0"}},
                                    {Message(1999, B("7F")), {}},
                                    {kPing, {"recv 1030 4"}}});
    Feed("1709 is consumed silently, 1000 reports whatever its body",
         {{Message(1709, B("03 00 00 00 01 7F")) + Message(1000, B("06 00 00")), {"event 3"}}});
    Feed("an undecodable reply of an ordinary row is dropped",
         {{Message(1030, B("06 00 00 00 01")) + kEvent, {"event 3"}}});
    Feed("an undecodable login reply", {{Message(1012, B("02 00 01 7F")), {"error 0 0"}}});
    // A string where the count belongs: the lists the user interface waits for say so.
    const std::string notAList = B("06 00 00 00 00 7F");
    Feed("undecodable lists", {{Message(1014, notAList), {"event 2"}},
                               {Message(1016, notAList), {"event 2"}},
                               {Message(1410, notAList), {"event 2"}},
                               {Message(1202, notAList), {}}});
    // A text whose count is -1 (a server's absent text) leaves its field as it is: the message
    // is delivered, never turned into a failure.
    const std::string absent = B("06 FF FF FF FF");
    Feed(
        "absent texts",
        {{Message(1076, B("03 00 00 00 07") + absent + B("7F")), {"recv 1076 20"}},
         {Message(1014, B("02 00 01 02 00 01") + absent + B("02 00 05 7F 7F")), {"recv 1014 3602"}},
         {Message(1016, B("02 00 01 02 00 01 03 00 00 00 07 02 00 01") + absent + absent + absent +
                            absent + B("02 00 01") + absent + B("7F 7F")),
          {"recv 1016 156804"}},
         {Message(1410, B("02 00 01 03 00 00 00 01") + absent + absent +
                            B("02 00 01 03 00 00 00 02 02 00 03 7F")),
          {"recv 1410 1124"}}});
}

TEST(Framing, CustomerListKeepsItsCountAndTenEntries)
{
    // A short count of 12, then twelve entries of int 1, string "a" (count 2 with its zero byte),
    // an empty string, short 1, int 2, short 3 and 7F.
    std::string body = B("02 00 0C");
    for (int i = 0; i < 12; ++i)
        body += B("03 00 00 00 01 06 00 00 00 02 61 00 06 00 00 00 00 02 00 01 03 00 00 00 02 "
                  "02 00 03 7F");
    BaseInfo::Instance().SetRelogining(false);
    struct Keeper : UiRecorder {
        void onRecvData(int command, const void* record, int size) override
        {
            // The recorded size is the record's size, 1124 for 1410, so the copy is taken only for
            // a full customer-list record.
            if (command == 1410 && size == sizeof kept)
                memcpy(&kept, record, sizeof kept);
            UiRecorder::onRecvData(command, record, size);
        }
        __tagGetCustomerListResp kept = {};
    } ui;
    ClientWrapper client;
    client.setUiCallback(&ui);
    const std::string message = Message(1410, body);
    client.onRecv(message.data(), static_cast<int>(message.size()));
    ASSERT_EQ(std::vector<std::string>{"recv 1410 1124"}, ui.texts());
    EXPECT_EQ(12, ui.kept.nCount);
    for (const __tagCustomerInfo& c : ui.kept.customers) {
        EXPECT_EQ(1, c.nUserId);
        EXPECT_STREQ("a", c.szAccount);
        EXPECT_EQ(1, c.nState);
        EXPECT_EQ(2, c.nCreateTime);
        EXPECT_EQ(3, c.nType);
    }
}

TEST(Framing, HeadersThatCannotBeFramedEmptyTheBuffer)
{
    // Everything buffered goes, whole messages behind the bad header included; framing starts
    // again with the next arrival.
    for (uint32_t length : {uint32_t(102380), uint32_t(0x7FFFFFF0), uint32_t(0xFFFFFFFF)})
        Feed(Hex(Header(length)).c_str(),
             {{kPing.substr(0, 10), {}},
              {kPing.substr(10) + Header(length) + kPing, {"recv 1030 4"}},
              {kEvent, {"event 3"}}});
    // The largest body that can be framed.
    std::string largest = Message(4000, std::string(102379, '\x01'));
    std::vector<Step> steps;
    // Fed in 16384-byte arrivals with no report; the event after it still frames, so the buffer
    // held the whole body and was emptied by it.
    for (size_t at = 0; at < largest.size(); at += 16384)
        steps.push_back({largest.substr(at, 16384), {}});
    steps.push_back({kEvent, {"event 3"}});
    Feed("largest body", steps);
}

TEST(Framing, NoCallbackSkipsEveryReport)
{
    ClientWrapper client;
    // Everything received before the callback is set, including the unrouted 1999 and the code-9
    // error, gives no report later.
    const std::string bytes = kPing + kEvent + Message(1999, "") + Message(1030, B("7F"), 9);
    client.onRecv(bytes.data(), static_cast<int>(bytes.size()));
    UiRecorder ui;
    client.setUiCallback(&ui);
    client.onRecv(kEvent.data(), static_cast<int>(kEvent.size()));
    EXPECT_EQ(std::vector<std::string>{"event 3"}, ui.texts());
}

} // namespace
