/*
 * Tests MyBuffer, a growable byte store read through data() and length(). A fresh buffer has
 * capacity 8092, which grows to 16184 and then 32368 as appends need room. An append that cannot
 * be held returns -1 and keeps the old content. consume drops bytes from the front and keeps the
 * rest in order at data(), and later appends reuse the freed room before growing. clear empties it
 * and zeroes every byte up to capacity.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "MyBuffer.h"

namespace {

std::string Block(int n, char c)
{
    return std::string(static_cast<size_t>(n), c);
}

TEST(MyBuffer, GrowsInItsSteps)
{
    MyBuffer buffer;
    EXPECT_EQ(8092, buffer.capacity());
    EXPECT_EQ(0, buffer.length());
    std::string a = Block(8092, 'a');
    EXPECT_EQ(8092, buffer.append(a.data(), 8092));
    EXPECT_EQ(8092, buffer.capacity());
    // One byte past a full 8092 forces growth to 16184, with the earlier bytes kept in front.
    EXPECT_EQ(1, buffer.append("b", 1));
    EXPECT_EQ(16184, buffer.capacity());
    EXPECT_EQ(8093, buffer.length());
    EXPECT_EQ(0, memcmp(buffer.data(), a.data(), 8092));
    EXPECT_EQ('b', buffer.data()[8092]);
    // Sized so the length ends at 32367, one under a refused 32368: 32368 - 8093 - 1 = 24274
    // bytes.
    std::string c = Block(32368 - 8093 - 1, 'c');
    EXPECT_EQ(static_cast<int>(c.size()), buffer.append(c.data(), static_cast<int>(c.size())));
    EXPECT_EQ(32368, buffer.capacity());
    EXPECT_EQ(32367, buffer.length());
}

TEST(MyBuffer, RefusesWhatItCannotHold)
{
    MyBuffer buffer;
    std::string a = Block(16000, 'a');
    ASSERT_EQ(16000, buffer.append(a.data(), 16000));
    EXPECT_EQ(16184, buffer.capacity());
    // 32368 bytes or more would be needed: refused, old content kept.
    std::string b = Block(32368 - 16000, 'b');
    EXPECT_EQ(-1, buffer.append(b.data(), static_cast<int>(b.size())));
    EXPECT_EQ(16000, buffer.length());
    EXPECT_EQ(16184, buffer.capacity());
    EXPECT_EQ(0, memcmp(buffer.data(), a.data(), 16000));
    // Null data, counts of zero or below, and a count whose sum with the held 16000 passes the int
    // range are all refused with -1, and the length stays 16000.
    EXPECT_EQ(-1, buffer.append(nullptr, 5));
    EXPECT_EQ(-1, buffer.append("x", 0));
    EXPECT_EQ(-1, buffer.append("x", -3));
    EXPECT_EQ(-1, buffer.append(a.data(), 0x7FFFFFFF));
    EXPECT_EQ(16000, buffer.length());
}

TEST(MyBuffer, BlockOfMaximumIntoEmptyBufferIsDropped)
{
    MyBuffer buffer;
    std::string a = Block(32368, 'a');
    // Even an empty buffer refuses 32368 bytes; one byte less is taken and capacity goes straight
    // to 32368.
    EXPECT_EQ(-1, buffer.append(a.data(), 32368));
    EXPECT_EQ(0, buffer.length());
    EXPECT_EQ(32367, buffer.append(a.data(), 32367));
    EXPECT_EQ(32368, buffer.capacity());
}

TEST(MyBuffer, LargerLimitTakesOneMoreStep)
{
    // 118782 bytes, past the 102400 the first append uses.
    const int limit = 102400 + 16382;
    MyBuffer buffer(limit);
    std::string a = Block(102399, 'a');
    EXPECT_EQ(102399, buffer.append(a.data(), 102399));
    // Capacity stops at the given limit rather than at a larger step.
    EXPECT_EQ(limit, buffer.capacity());
    std::string b = Block(limit - 102399 + 1, 'b');
    // One byte over the limit is refused; the same block one byte shorter brings the length to the
    // limit itself, after which even one byte is refused.
    EXPECT_EQ(-1, buffer.append(b.data(), static_cast<int>(b.size())));
    b.pop_back();
    EXPECT_EQ(static_cast<int>(b.size()), buffer.append(b.data(), static_cast<int>(b.size())));
    EXPECT_EQ(limit, buffer.length());
    EXPECT_EQ(-1, buffer.append("x", 1));
}

// Framing many messages out of one read consumes them one by one: the room they leave is used
// again by the next append, with the bytes still held kept in order in front.
TEST(MyBuffer, ConsumedRoomIsUsedAgain)
{
    MyBuffer buffer;
    std::string a = Block(8092, 'a');
    for (int i = 0; i < 8092; ++i)
        a[static_cast<size_t>(i)] = static_cast<char>('a' + i % 26);
    ASSERT_EQ(8092, buffer.append(a.data(), 8092));
    // 80 consumes of 100 bytes leave the last 92 of the 8092.
    for (int i = 0; i < 8000; i += 100)
        buffer.consume(100);
    EXPECT_EQ(92, buffer.length());
    EXPECT_EQ(0, memcmp(buffer.data(), a.data() + 8000, 92));
    std::string b = Block(8000, 'b');
    // 92 held plus 8000 fit in 8092 only because the consumed room is reclaimed, so capacity stays
    // 8092.
    ASSERT_EQ(8000, buffer.append(b.data(), 8000));
    EXPECT_EQ(8092, buffer.capacity());
    EXPECT_EQ(8092, buffer.length());
    EXPECT_EQ(0, memcmp(buffer.data(), a.data() + 8000, 92));
    EXPECT_EQ(0, memcmp(buffer.data() + 92, b.data(), 8000));
}

TEST(MyBuffer, ConsumeAndClear)
{
    MyBuffer buffer;
    ASSERT_EQ(6, buffer.append("abcdef", 6));
    buffer.consume(2);
    EXPECT_EQ(4, buffer.length());
    EXPECT_EQ(0, memcmp(buffer.data(), "cdef", 4));
    // Consuming more than is held empties the buffer.
    buffer.consume(10);
    EXPECT_EQ(0, buffer.length());
    ASSERT_EQ(3, buffer.append("xyz", 3));
    buffer.clear();
    EXPECT_EQ(0, buffer.length());
    // clear zeroes the whole capacity, not only the bytes that were held.
    for (int i = 0; i < buffer.capacity(); ++i)
        ASSERT_EQ(0, buffer.data()[i]) << i;
}

} // namespace
