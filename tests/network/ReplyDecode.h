#pragma once

// Decoding server messages the way the receive dispatch does, and comparing the records with
// expected ones built field by field.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Dispatch.h"
#include "ServerSide.h"

class ClientWrapper;

namespace kvtest {

// A reply body, decoded through its command's dispatch row, and the record it must give.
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

// Runs decode over exactly the message's bytes on the heap, so a read past it would leave the
// allocation.
template <class Decode> bool DecodeExact(const std::string& message, Decode decode)
{
    std::unique_ptr<char[]> packet(new char[message.size()]);
    memcpy(packet.get(), message.data(), message.size());
    return decode(packet.get(), static_cast<int>(message.size()));
}

// Decodes a whole message through the row of command into a zeroed record of the row's size;
// conn is what the row's decoder gets.
inline bool DecodeByRow(int command, const std::string& message, std::vector<char>* record,
                        ClientWrapper* conn = nullptr)
{
    const DispatchRow* row = FindDispatchRow(command);
    if (!row)
        return false;
    record->assign(static_cast<size_t>(row->size), 0);
    return DecodeExact(message, [&](const char* packet, int length) {
        const char* p = packet + HEAD_SIZE;
        return row->fields ? UnpackFields(row->fields, record->data(), &p, packet + length)
                           : row->decode(conn, packet, length, record->data());
    });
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

// The action and record size of each command's row.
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

} // namespace kvtest
