#include "FuzzTargets.h"

#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <memory>

#include "ClientWrapper.h"
#include "NetHelper.h"
#include "NoticeRecords.h"
#include "ReplyCases.h"
#include "PicTransfer.h"
#include "StoreJournal.h"
#include "TransFile.h"
#include "TransInfo.h"
#include "UserDBMgr.h"

namespace {

using namespace kvtest;

// The largest input the fuzzer makes: a whole message of the largest framed size and more.
constexpr size_t kInputArea = 2 * PACKET_SIZE;

void Touch(const void* bytes, size_t size)
{
    TouchFuzzBytes(bytes, size);
}

// The user interface of the fuzzed connection: every record is read whole, and its size must
// be the one its command's row promises.
class CheckingUi : public IUiCallback {
public:
    void onRecvData(int command, const void* record, int size) override
    {
        const DispatchRow* row = FindDispatchRow(command);
        int expected = command == CMD_LOGIN_RESP ? int(sizeof(__tagLoginResp))
                       : row                     ? row->size
                                                 : 0;
        if (size != expected || (size > 0 && !record)) {
            char text[96];
            snprintf(text, sizeof text, "command %d reported a record of %d bytes, not %d", command,
                     size, expected);
            FuzzFault(text);
        }
        Touch(record, static_cast<size_t>(size));
    }
    void onNetEvent(int) override {}
    void onNetError(int, int) override {}
    void onNotify(NOTIFY_UI_TYPE type, const void* info) override
    {
        if (type == NOTIFY_P2P_PIC_ARRIVED || type == NOTIFY_GROUP_PIC_ARRIVED)
            Touch(info, sizeof(__tagSendPicReq));
    }
};

CheckingUi g_ui;

// The picture server's answers: framed and read as a transfer reads them.
void PictureServerFraming(const char* data, int length)
{
    PicReply reply = {};
    if (ReadPicReply(data, length, &reply) != PIC_REPLY_READY)
        return;
    Touch(reply.body, static_cast<size_t>(reply.bodyLength));
    if (reply.hasPicture)
        Touch(reply.picture, static_cast<size_t>(reply.pictureLength));
}

// Empties the receive buffer of conn, whatever the last input left in it, by the framing's own
// rule that a header with a negative body length drops the buffer: first the framing is resumed
// past every message that paused it (at most one per 20 bytes of the input), then 0xFF bytes
// complete any message that waits for its body (at most 102399 bytes) and lay a header of
// length -1 behind it. A connection is far too costly to make anew for every input.
void EmptyReceiveBuffer(ClientWrapper* conn, int length)
{
    static const std::string kFill(16384, '\xFF');
    for (int i = 0; i <= length / HEAD_SIZE; ++i)
        conn->parseRecvData();
    for (int i = 0; i < 8; ++i)
        conn->onRecv(kFill.data(), static_cast<int>(kFill.size()));
}

// The main server's framing: the input arrives in one to four pieces, cut where a hash of the
// input says (so a fault repeats with its input), each piece right before an unreadable page.
void MainFraming(const char* data, int length)
{
    static GuardedArea area(kInputArea);
    static ClientWrapper* conn = [] {
        auto* c = new ClientWrapper();
        c->setUiCallback(&g_ui);
        return c;
    }();
    unsigned hash = 2166136261u;
    for (int i = 0; i < length; ++i)
        hash = (hash ^ static_cast<unsigned char>(data[i])) * 16777619u;
    int pieces = 1 + static_cast<int>(hash % 4);
    int start = 0;
    for (int i = 1; i <= pieces && start < length; ++i) {
        hash = hash * 1103515245u + 12345u;
        int end = i == pieces
                      ? length
                      : start + static_cast<int>((hash >> 8) % unsigned(length - start + 1));
        if (end == start)
            continue;
        char* piece = area.tail(static_cast<size_t>(end - start));
        memcpy(piece, data + start, static_cast<size_t>(end - start));
        conn->onRecv(piece, end - start);
        start = end;
    }
    EmptyReceiveBuffer(conn, length);
}

// One whole message decoded by the row of its header's command (the login reply by its own
// class), as the receive thread decodes the framed packet; the record ends right before an
// unreadable page too, so a write past it faults. The row's action runs on success.
void DispatchRows(const char* data, int length)
{
    if (length < HEAD_SIZE)
        return;
    static ClientWrapper* conn = [] {
        auto* c = new ClientWrapper();
        c->setUiCallback(&g_ui);
        return c;
    }();
    static GuardedArea records(LargestDispatchRecord() + alignof(max_align_t));
    int command = static_cast<int>(GetBigEndian32(data + 8));
    if (command == CMD_LOGIN_RESP) {
        SCLoginResp reply;
        reply.unpack(data, length);
        return;
    }
    const DispatchRow* row = FindDispatchRow(command);
    if (!row || row->action == DISPATCH_EVENT_3 || row->action == DISPATCH_SILENT ||
        row->action == DISPATCH_CUSTOM)
        return;
    char* record = records.alignedTail(static_cast<size_t>(row->size));
    memset(record, 0, static_cast<size_t>(row->size));
    if (!DecodeRow(row, data, length, record, conn))
        return;
    ++g_fuzzDecoded;
    if (row->handler)
        row->handler(conn, command, record, length);
    if (row->action != DISPATCH_HANDLE)
        g_ui.onRecvData(command, record, row->size);
}

} // namespace

unsigned long long g_fuzzDecoded = 0;

namespace {
volatile unsigned g_sink;
}

void TouchFuzzBytes(const void* bytes, size_t size)
{
    unsigned sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += static_cast<const unsigned char*>(bytes)[i];
    g_sink = g_sink + sum;
}

const FuzzTarget g_fuzzTargets[] = {
    {"main framing", &MainFraming},
    {"dispatch rows", &DispatchRows},
    {"file-server framing", &FeedFileServerBytes},
    {"picture-server framing", &PictureServerFraming},
};
const int g_fuzzTargetCount = sizeof g_fuzzTargets / sizeof g_fuzzTargets[0];

void ResetFuzzTargets()
{
    UserDBMgr::Instance().ClearPicMsgs();
    TransInfo::Instance().Clear();
    StoreJournal::Clear();
}
