/*
 * Frames the byte stream from the main server into messages and runs each through the dispatch
 * table. A header is HEAD_SIZE bytes of big-endian 32-bit words: word 0 the magic, word 1 the body
 * length, word 2 the command and word 4 the result.
 */
#include <cstring>

#include <boost/thread/locks.hpp>

#include "ClientWrapper.h"
#include "Dispatch.h"
#include "NetLog.h"

namespace {

const char* const kClass = "ClientWrapper";

// The two results that mark a message as successful; any other is reported as an error with its
// command.
const int kReturnOk = 0;
const int kReturnOkToo = 200;

inline uint32_t Word(const char* header, int index)
{
    return GetBigEndian32(header + index * 4);
}

} // namespace

void ClientWrapper::onRecv(const char* data, int length)
{
    boost::lock_guard<boost::recursive_mutex> lock(m_recvLock);
    // When the whole chunk does not fit, it is logged and nothing is framed on this call.
    if (m_recvBuffer->append(data, length) != length) {
        NET_LOG(kClass, "ClientWrapper::onRecv() receive buffer full, %d bytes lost", length);
        return;
    }
    parseRecvData();
}

void ClientWrapper::parseRecvData()
{
    MyBuffer& buffer = *m_recvBuffer;
    while (buffer.length() >= HEAD_SIZE) {
        const char* header = buffer.data();
        int bodyLength = static_cast<int>(Word(header, 1));
        // Read as an int, a length word of 2^31 or more turns negative; the upper bound keeps
        // total below PACKET_SIZE, so the message and its trailing NUL fit m_packet.
        if (bodyLength < 0 || bodyLength >= PACKET_SIZE - HEAD_SIZE) {
            // A header that cannot be framed: nothing after it can be trusted either.
            NET_LOG(kClass, "ClientWrapper::parseRecvData() bad body length, buffer dropped");
            buffer.clear();
            return;
        }
        int total = bodyLength + HEAD_SIZE;
        if (buffer.length() < total)
            return;
        memcpy(m_packet, header, static_cast<size_t>(total));
        m_packet[total] = 0;
        // The message is copied out and consumed before dispatch, because a report may start a new
        // connection that empties this buffer under the same recursive lock.
        buffer.consume(total);

        int command = static_cast<int>(Word(m_packet, 2));
        int result = static_cast<int>(Word(m_packet, 4));
        if (Word(m_packet, 0) != HEAD_MAGIC || (result != kReturnOk && result != kReturnOkToo)) {
            reportNetError(result, command);
            // This ends the call; messages still buffered are framed on the next onRecv.
            return;
        }
        dispatch(command, total);
    }
}

void ClientWrapper::dispatch(int command, int length)
{
    const DispatchRow* row = FindDispatchRow(command);
    if (!row) {
        // A command without a handler is delivered only when it has no body.
        if (length == HEAD_SIZE)
            reportRecvData(command, m_packet, 0);
        return;
    }
    switch (row->action) {
    case DISPATCH_EVENT_3:
        reportNetEvent(3);
        return;
    case DISPATCH_SILENT:
        return;
    case DISPATCH_CUSTOM:
        row->handler(this, command, nullptr, length);
        return;
    default:
        break;
    }
    void* record = m_record.data();
    // Only the row's size is zeroed; m_record is sized for the largest row.
    memset(record, 0, static_cast<size_t>(row->size));
    if (row->action != DISPATCH_EMPTY) {
        const char* p = m_packet + HEAD_SIZE;
        // A field list decodes from just after the header up to the message's end; otherwise the
        // row's decode function gets the whole message, and a row with neither counts as failed.
        bool decoded = row->fields ? UnpackFields(row->fields, record, &p, m_packet + length)
                                   : row->decode && row->decode(this, m_packet, length, record);
        if (!decoded) {
            if (row->action == DISPATCH_DELIVER_OR_2)
                reportNetEvent(2);
            return;
        }
    }
    if (row->handler)
        row->handler(this, command, record, length);
    // For DISPATCH_HANDLE rows the handler is the only consumer; other rows also deliver the
    // decoded record to the user interface.
    if (row->action != DISPATCH_HANDLE)
        reportRecvData(command, record, row->size);
}
