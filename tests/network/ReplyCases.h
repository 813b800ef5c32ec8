#pragma once

// What the reply tests share: a reply body decoded through its command's dispatch row, exactly
// as the receive thread does, and compared byte for byte with the record it must give.
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BaseInfo.h"
#include "ClientWrapper.h"
#include "Dispatch.h"
#include "ServerSide.h"

namespace kvtest {

struct ReplyCase {
    int command;
    int size;
    std::string body;
    std::function<void(char*)> fill; // writes the expected fields into a zeroed record
};

template <class T> T& As(char* p)
{
    return *reinterpret_cast<T*>(p);
}

// An expected record given by its fields. Static, so its padding is zero as in a decoded one.
#define RECORD(T, ...)                                                                             \
    [](char* p) {                                                                                  \
        static const T r = {__VA_ARGS__};                                                          \
        memcpy(p, &r, sizeof r);                                                                   \
    }

// Committed pages followed by a page that cannot be read: bytes placed at its tail end right
// before that page, so reading one byte past them ends the program with an access violation.
class GuardedArea {
public:
    explicit GuardedArea(size_t size)
    {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        size_t page = info.dwPageSize;
        size_t pages = (size + page - 1) / page + 1;
        m_base = static_cast<char*>(
            VirtualAlloc(nullptr, pages * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old;
        VirtualProtect(m_base + (pages - 1) * page, page, PAGE_NOACCESS, &old);
        m_end = m_base + (pages - 1) * page;
        m_size = (pages - 1) * page;
    }
    ~GuardedArea() { VirtualFree(m_base, 0, MEM_RELEASE); }
    GuardedArea(const GuardedArea&) = delete;
    GuardedArea& operator=(const GuardedArea&) = delete;
    // Where size bytes (at most the area's size) end right before the unreadable page.
    char* tail(size_t size) const { return m_end - size; }
    // The same, moved down to an address aligned for any record.
    char* alignedTail(size_t size) const
    {
        return reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(m_end - size) &
                                       ~uintptr_t(alignof(max_align_t) - 1));
    }
    size_t size() const { return m_size; }

private:
    char* m_base;
    char* m_end;
    size_t m_size;
};

// A copy of a message that ends right before a page that cannot be read: a decoder that reads
// one byte past the message ends the test program with an access violation.
class GuardedMessage {
public:
    explicit GuardedMessage(const std::string& message) : m_area(message.size())
    {
        m_data = m_area.tail(message.size());
        memcpy(m_data, message.data(), message.size());
        OfferSeed(message);
    }
    const char* data() const { return m_data; }

private:
    GuardedArea m_area;
    char* m_data;
};

// Runs decode over the message's bytes placed right before an unreadable page.
template <class Decode> bool DecodeExact(const std::string& message, Decode decode)
{
    GuardedMessage packet(message);
    return decode(packet.data(), static_cast<int>(message.size()));
}

// Decodes the whole message of length bytes at packet through row into record (zero-filled,
// the row's size), as the receive thread does; conn is what the row's decoder gets.
inline bool DecodeRow(const DispatchRow* row, const char* packet, int length, char* record,
                      ClientWrapper* conn)
{
    if (row->action == DISPATCH_EMPTY)
        return true;
    const char* p = packet + HEAD_SIZE;
    return row->fields ? UnpackFields(row->fields, record, &p, packet + length)
                       : row->decode && row->decode(conn, packet, length, record);
}

// Decodes a whole message through the row of command into a zeroed record of the row's size;
// conn is what the row's decoder gets.
inline bool DecodeByRow(int command, const std::string& message, std::vector<char>* record,
                        ClientWrapper* conn = nullptr)
{
    const DispatchRow* row = FindDispatchRow(command);
    if (!row)
        return false;
    GuardedMessage packet(message);
    record->assign(static_cast<size_t>(row->size), 0);
    return DecodeRow(row, packet.data(), static_cast<int>(message.size()), record->data(), conn);
}

// The offset of the first byte where two records differ, or -1.
inline int FirstDifference(const std::vector<char>& a, const std::vector<char>& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return static_cast<int>(i);
    return a.size() == b.size() ? -1 : static_cast<int>(std::min(a.size(), b.size()));
}

inline void ExpectDecodes(const ReplyCase& c)
{
    std::vector<char> decoded;
    ASSERT_TRUE(DecodeByRow(c.command, Message(c.command, c.body), &decoded))
        << c.command << ": " << Hex(c.body);
    std::vector<char> expected(static_cast<size_t>(c.size), 0);
    // Records are filled through their own type: the vector's storage is suitably aligned.
    c.fill(expected.data());
    EXPECT_EQ(expected.size(), decoded.size()) << c.command;
    EXPECT_EQ(-1, FirstDifference(expected, decoded)) << c.command << ": " << Hex(c.body);
}

// Every body of cases cut short anywhere, even between two items, fails to decode: each case's
// body is exactly what its decoder reads, so a shorter one lacks at least one byte.
inline void ExpectPrefixesFail(const std::vector<ReplyCase>& cases)
{
    for (const ReplyCase& c : cases)
        for (size_t cut = 0; cut < c.body.size(); ++cut) {
            std::vector<char> record;
            EXPECT_FALSE(DecodeByRow(c.command, Message(c.command, c.body.substr(0, cut)), &record))
                << c.command << " cut to " << cut << " of " << c.body.size();
        }
}

// The handling and record size that a command's row must have.
struct RowCase {
    int command;
    DispatchAction action;
    int size;
};

inline void ExpectRows(const std::vector<RowCase>& rows)
{
    for (const RowCase& expected : rows) {
        const DispatchRow* row = FindDispatchRow(expected.command);
        ASSERT_NE(nullptr, row) << expected.command;
        EXPECT_EQ(expected.action, row->action) << expected.command;
        EXPECT_EQ(expected.size, row->size) << expected.command;
    }
}

// A message arriving on a connection, and the reports it must give.
struct ReportStep {
    std::string message;
    std::vector<std::string> reports;
};

// Feeds each message to a connection as its receive thread would.
inline void ExpectReports(const std::vector<ReportStep>& steps)
{
    BaseInfo::Instance().SetRelogining(false);
    UiRecorder ui;
    ClientWrapper client;
    client.setUiCallback(&ui);
    for (const ReportStep& step : steps) {
        ui.clear();
        OfferSeed(step.message);
        client.onRecv(step.message.data(), static_cast<int>(step.message.size()));
        EXPECT_EQ(step.reports, ui.texts()) << Hex(step.message);
    }
}

} // namespace kvtest
