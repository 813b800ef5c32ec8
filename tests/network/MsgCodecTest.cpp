/*
 * Tests a table-driven codec. An array of MsgField rows, built with the MSG_* macros, lists a
 * record's members in wire order. PackFields walks the table to write the record's items into a
 * bounded area, and UnpackFields walks the same table to fill a record from bytes. A list is an
 * MSG_ARRAY row, then the rows of one entry closed by MSG_END, then MSG_ARRAY_END and the record's
 * own MSG_END, and each table closes with MSG_DONE. Expected bytes are written as hex text through
 * B and compared through Hex, so one set of byte strings checks both directions.
 */
#include <windows.h>

#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "Bytes.h"
#include "MsgCodec.h"

namespace {

// One element of Sample's list; each packed entry is its id, state and name items followed by its
// own end item 7F, as kEntry1 to kEntry3 show.
struct Entry {
    int id;
    short state;
    char name[6];
};

// Member order matches kSample's row order, and the packed bytes follow that same order.
struct Sample {
    int number;
    short small;
    float ratio;
    char nick[8]; // travels as UTF-8
    char code[4]; // travels unchanged
    // Sent as a binary item (type 07) with count 3; an incoming binary item of count 4 is refused,
    // since it cannot fit here.
    char blob[3];
    // Packed as a short item ahead of the list exactly as stored, even past the three entries list
    // can hold; only up to three entries follow it.
    short count;
    Entry list[3];
};

// The MSG_ARRAY flags argument is 0 here, so an empty list packs (the "empty list" case), unlike
// kIds with ARRAY_NEEDS_ENTRIES; the first MSG_END closes one Entry and the second closes Sample.
const MsgField kSample[] = {
    MSG_INT(Sample, number),
    MSG_SHORT(Sample, small),
    MSG_FLOAT(Sample, ratio),
    MSG_UTF8(Sample, nick),
    MSG_RAW(Sample, code),
    MSG_BINARY(Sample, blob),
    MSG_COUNT(Sample, count),
    MSG_ARRAY(Sample, list, Entry, 0),
    MSG_INT(Entry, id),
    MSG_SHORT(Entry, state),
    MSG_UTF8(Entry, name),
    MSG_END,
    MSG_ARRAY_END,
    MSG_END,
    MSG_DONE,
};

// A request whose list must not be empty and whose entries carry no end item, then two ends.
struct Ids {
    short count;
    int ids[4];
};
// The entry is a bare int, so its row is written out by hand with size sizeof(int) rather than
// through a member macro; with no per-entry MSG_END the ints follow each other directly, and the
// two MSG_END rows give the two closing 7F bytes.
const MsgField kIds[] = {
    MSG_COUNT(Ids, count),
    MSG_ARRAY(Ids, ids, int, ARRAY_NEEDS_ENTRIES),
    {FIELD_INT, 0, 0, 0, sizeof(int)},
    MSG_ARRAY_END,
    MSG_END,
    MSG_END,
    MSG_DONE,
};

// A request record ending in a text of the caller's length, with a discarded slot before it.
struct Tail {
    int id;
    // Only the first byte is declared: the test lays a Tail over a 32-byte area and copies "hello"
    // and its NUL from here.
    char text[1];
};
// MSG_DISCARD packs as an int item of zero (03 00 00 00 00); MSG_LAST_UTF8 takes its length from
// the text, so "hello" goes out with count 6, NUL included. Unpacking with this table is refused.
const MsgField kTail[] = {MSG_INT(Tail, id), MSG_DISCARD, MSG_LAST_UTF8(Tail, text), MSG_END,
                          MSG_DONE};

// Builds the record that kSampleHead and kEntry1 to kEntry3 encode, with the given count; all
// three entries are always filled, so unpack tests clear the ones the decoder should leave alone.
Sample FilledSample(short count)
{
    // Starting from zero leaves the unused bytes of every char array zero, which memcmp compares
    // against decoded records.
    Sample s = {};
    // 258 is 0x102, packed big-endian as 00 00 01 02 after the 03 type byte.
    s.number = 258;
    s.small = -2;
    s.ratio = 1.0f;
    // On the wire this becomes a string item of count 4: the UTF-8 bytes plus a NUL.
    strcpy(s.nick, "\xD6\xD0"); // one character of code page 936
    memcpy(s.code, "ABCD", 4);  // the whole field, no NUL
    memcpy(s.blob, "\x01\x02\x03", 3);
    s.count = count;
    for (int i = 0; i < 3; ++i) {
        s.list[i].id = i + 1;
        s.list[i].state = static_cast<short>(10 + i);
        s.list[i].name[0] = static_cast<char>('a' + i);
    }
    return s;
}

// Every item before the list, in table order: the int, the short (-2 as FF FE), the float's four
// bytes low byte first (1.0f as 00 00 80 3F), nick as UTF-8, code as a string item of count 4
// without a NUL, and blob as a binary item.
const char* const kSampleHead = "03 00 00 01 02 02 FF FE 04 00 00 80 3F "
                                "06 00 00 00 04 E4 B8 AD 00 "
                                "06 00 00 00 04 41 42 43 44 "
                                "07 00 00 00 03 01 02 03 ";
// One packed Entry: id, state, the name as a count-2 UTF-8 item (letter and NUL), then the entry's
// end item.
const char* const kEntry1 = "03 00 00 00 01 02 00 0A 06 00 00 00 02 61 00 7F ";
const char* const kEntry2 = "03 00 00 00 02 02 00 0B 06 00 00 00 02 62 00 7F ";
const char* const kEntry3 = "03 00 00 00 03 02 00 0C 06 00 00 00 02 63 00 7F ";

// Packs into a zeroed 4096-byte area and returns the bytes from its start to the advanced cursor,
// or an empty string when PackFields refuses, so refused cases compare against "".
std::string Packed(const MsgField* fields, const void* record, bool* ok)
{
    std::vector<char> area(4096, 0);
    char* cursor = area.data();
    *ok = PackFields(fields, record, &cursor, area.data() + area.size());
    return *ok ? std::string(area.data(), cursor) : std::string();
}

TEST(MsgCodecPack, SampleMessagesByteForByte)
{
    Sample two = FilledSample(2), five = FilledSample(5), none = FilledSample(0);
    // manyIds claims six ids with room for four, so six is sent but four ints follow; noIds has
    // count 0, which ARRAY_NEEDS_ENTRIES turns into a refusal.
    Ids ids = {3, {7, 8, 9, 10}}, manyIds = {6, {7, 8, 9, 10}}, noIds = {0, {7}};
    // An aligned byte area larger than Tail lets strcpy run past text's one declared char.
    alignas(Tail) char tailArea[32] = {};
    Tail* tail = reinterpret_cast<Tail*>(tailArea);
    tail->id = 1;
    strcpy(tail->text, "hello");
    struct Case {
        const char* name;
        const MsgField* fields;
        const void* record;
        bool ok;
        std::string bytes;
    } cases[] = {
        {"list of two", kSample, &two, true,
         B(kSampleHead) + B("02 00 02") + B(kEntry1) + B(kEntry2) + B("7F")},
        {"count past capacity is sent, entries stop at capacity", kSample, &five, true,
         B(kSampleHead) + B("02 00 05") + B(kEntry1) + B(kEntry2) + B(kEntry3) + B("7F")},
        {"empty list", kSample, &none, true, B(kSampleHead) + B("02 00 00 7F")},
        {"ids without entry ends, two ends", kIds, &ids, true,
         B("02 00 03 03 00 00 00 07 03 00 00 00 08 03 00 00 00 09 7F 7F")},
        {"ids past capacity", kIds, &manyIds, true,
         B("02 00 06 03 00 00 00 07 03 00 00 00 08 03 00 00 00 09 03 00 00 00 0A 7F 7F")},
        {"ids refused when empty", kIds, &noIds, false, ""},
        {"text of the caller's length", kTail, tail, true,
         B("03 00 00 00 01 03 00 00 00 00 06 00 00 00 06 68 65 6C 6C 6F 00 7F")},
    };
    for (const Case& c : cases) {
        bool ok = false;
        std::string bytes = Packed(c.fields, c.record, &ok);
        EXPECT_EQ(c.ok, ok) << c.name;
        EXPECT_EQ(Hex(c.bytes), Hex(bytes)) << c.name;
    }
}

TEST(MsgCodecPack, WriterStopsAtTheEndOfItsArea)
{
    Sample s = FilledSample(3);
    bool ok = false;
    std::string whole = Packed(kSample, &s, &ok);
    ASSERT_TRUE(ok);
    // One byte less than the full encoding, so the final item cannot fit and PackFields must
    // report failure.
    std::vector<char> area(whole.size() - 1, 0);
    char* cursor = area.data();
    EXPECT_FALSE(PackFields(kSample, &s, &cursor, area.data() + area.size()));
}

// Decodes bytes held in a heap block of exactly their size, so any read past the message is
// caught rather than landing in a neighbour.
bool Unpacked(const MsgField* fields, const std::string& bytes, void* record, size_t size)
{
    // Zeroing first makes members the decoder never wrote show as zero in the comparison.
    memset(record, 0, size);
    std::vector<char> exact(bytes.begin(), bytes.end());
    const char* begin = exact.data();
    const char* cursor = begin;
    return UnpackFields(fields, record, &cursor, begin + exact.size());
}

TEST(MsgCodecUnpack, SampleMessagesByteForByte)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        short count; // as kept in the record
        int entries; // entries filled
    } cases[] = {
        {"list of two", B(kSampleHead) + B("02 00 02") + B(kEntry1) + B(kEntry2) + B("7F"), true, 2,
         2},
        {"count past capacity kept, extra entries skipped",
         B(kSampleHead) + B("02 00 05") + B(kEntry1) + B(kEntry2) + B(kEntry3) + B(kEntry1) +
             B(kEntry2) + B("7F"),
         true, 5, 3},
        {"negative count reads no entries", B(kSampleHead) + B("02 FF FF") + B(kEntry1) + B("7F"),
         true, -1, 0},
        {"extra items before an entry's end are skipped",
         B(kSampleHead) + B("02 00 01 03 00 00 00 01 02 00 0A 06 00 00 00 02 61 00 "
                            "03 00 00 00 63 7F 7F"),
         true, 1, 1},
        {"missing final end", B(kSampleHead) + B("02 00 01") + B(kEntry1), false, 1, 1},
        {"text longer than its field",
         B("03 00 00 01 02 02 FF FE 04 00 00 80 3F 06 00 00 00 09 61 62 63 64 65 66 67 68 00 7F"),
         false, 0, 0},
        {"binary longer than its field",
         B("03 00 00 01 02 02 FF FE 04 00 00 80 3F 06 00 00 00 04 E4 B8 AD 00 "
           "06 00 00 00 04 41 42 43 44 07 00 00 00 04 01 02 03 04 02 00 00 7F"),
         false, 0, 0},
        {"message ends inside an item", B("03 00 00 01"), false, 0, 0},
        {"message ends inside a string's bytes",
         B("03 00 00 01 02 02 FF FE 04 00 00 80 3F 06 00 00 00 04 E4 B8"), false, 0, 0},
    };
    // Count -1 reads no entries, yet the kEntry1 that follows is passed over up to the final end;
    // likewise surplus entries past three and unknown items inside an entry are skipped, while
    // cut-off or oversized items fail.
    for (const Case& c : cases) {
        Sample s;
        bool ok = Unpacked(kSample, c.bytes, &s, sizeof s);
        EXPECT_EQ(c.ok, ok) << c.name;
        // Record contents after a refused decode are not compared.
        if (!c.ok || !ok)
            continue;
        // Expected record: count as kept, entries past the filled number cleared; count 5 with 3
        // entries keeps all three, count -1 with 0 entries clears all.
        Sample want = FilledSample(c.count);
        for (int i = c.entries; i < 3; ++i)
            want.list[i] = Entry{};
        EXPECT_EQ(0, memcmp(&want, &s, sizeof s)) << c.name;
    }
}

TEST(MsgCodecUnpack, BodyEndingEarlyReadsAsZeros)
{
    Sample s;
    // The end item right after the first int ends the body; decoding still succeeds and every
    // later member stays zero.
    ASSERT_TRUE(Unpacked(kSample, B("03 00 00 00 05 7F"), &s, sizeof s));
    Sample want = {};
    want.number = 5;
    EXPECT_EQ(0, memcmp(&want, &s, sizeof s));
}

TEST(MsgCodecUnpack, RequestOnlyStepsFailAReply)
{
    // 32 bytes, more than Tail, since a decoder may write past text's one declared char.
    char record[32];
    EXPECT_FALSE(Unpacked(kTail, B("03 00 00 00 01 03 00 00 00 00 06 00 00 00 00 7F"), record,
                          sizeof record));
}

} // namespace
