/*
 * Tests the item writers and readers in BodyItems and the message classes CSBase and SCBase built
 * on them. Each item is a type byte and its value: 03 and four big-endian bytes for an int, 02 and
 * two for a short, 04 and four for a float, 06 or 07 and a four-byte count for text or binary, and
 * 7F alone as the end item. Every writer and reader takes an end pointer; on refusal the cursor
 * stays where it was and, for readers, the target stays unchanged. Table-driven tests cover both
 * directions, and the UTF-8 tests depend on the process code page from GetACP.
 */
#include <windows.h>

#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "Bytes.h"
#include "CSBase.h"
#include "Pack.h"
#include "SCBase.h"

namespace {

// Writes with the given room and returns the bytes written ("" when the writer refused).
struct WriteCase {
    const char* name;
    // Receives the cursor and the end of the permitted room, and returns the writer's result.
    std::function<bool(char**, const char*)> write;
    // Bytes the writer may use; the area has 16 spare bytes past this, so an overrun shows up as
    // extra output.
    int room;
    bool ok;
    const char* bytes;
};

std::string RunWriter(const WriteCase& c, bool* ok)
{
    std::vector<char> area(static_cast<size_t>(c.room) + 16, 0);
    char* cursor = area.data();
    *ok = c.write(&cursor, area.data() + c.room);
    return std::string(area.data(), cursor);
}

const char kBlock[3] = {1, 2, 3};

TEST(PackWriters, WireBytesTable)
{
    // Among these: a null text writes a count-0 item like an empty one; a negative binary count
    // writes count 0; a null block of count 3 is refused; UTF-8 text counts its NUL ("ab" is count
    // 3), while empty UTF-8 and raw text carry none. The room cases give exactly the item's size,
    // then one byte less.
    const WriteCase cases[] = {
        {"int 258", [](char** p, const char* e) { return BodyItems::putInt(p, 258, e); }, 64, true,
         "03 00 00 01 02"},
        {"int -1", [](char** p, const char* e) { return BodyItems::putInt(p, -1, e); }, 64, true,
         "03 FF FF FF FF"},
        {"short 258", [](char** p, const char* e) { return BodyItems::putShort(p, 258, e); }, 64,
         true, "02 01 02"},
        {"short -2", [](char** p, const char* e) { return BodyItems::putShort(p, -2, e); }, 64,
         true, "02 FF FE"},
        {"float 1.0", [](char** p, const char* e) { return BodyItems::putFloat(p, 1.0f, e); }, 64,
         true, "04 00 00 80 3F"},
        {"str abc", [](char** p, const char* e) { return BodyItems::putStr(p, "abc", e); }, 64,
         true, "06 00 00 00 03 61 62 63"},
        {"str empty", [](char** p, const char* e) { return BodyItems::putStr(p, "", e); }, 64, true,
         "06 00 00 00 00"},
        {"str null", [](char** p, const char* e) { return BodyItems::putStr(p, nullptr, e); }, 64,
         true, "06 00 00 00 00"},
        {"bin 3", [](char** p, const char* e) { return BodyItems::putBin(p, kBlock, 3, e); }, 64,
         true, "07 00 00 00 03 01 02 03"},
        {"bin -5", [](char** p, const char* e) { return BodyItems::putBin(p, kBlock, -5, e); }, 64,
         true, "07 00 00 00 00"},
        {"bin null 0", [](char** p, const char* e) { return BodyItems::putBin(p, nullptr, 0, e); },
         64, true, "07 00 00 00 00"},
        {"bin null 3", [](char** p, const char* e) { return BodyItems::putBin(p, nullptr, 3, e); },
         64, false, ""},
        {"end", [](char** p, const char* e) { return BodyItems::putEnd(p, e); }, 64, true, "7F"},
        {"utf8 empty", [](char** p, const char* e) { return BodyItems::putUTF8Str(p, "", e); }, 64,
         true, "06 00 00 00 00"},
        {"utf8 null", [](char** p, const char* e) { return BodyItems::putUTF8Str(p, nullptr, e); },
         64, true, "06 00 00 00 00"},
        {"utf8 ab", [](char** p, const char* e) { return BodyItems::putUTF8Str(p, "ab", e); }, 64,
         true, "06 00 00 00 03 61 62 00"},
        // Exactly enough room, then one byte short.
        {"int fits", [](char** p, const char* e) { return BodyItems::putInt(p, 7, e); }, 5, true,
         "03 00 00 00 07"},
        {"int short room", [](char** p, const char* e) { return BodyItems::putInt(p, 7, e); }, 4,
         false, ""},
        {"short short room", [](char** p, const char* e) { return BodyItems::putShort(p, 7, e); },
         2, false, ""},
        {"float short room", [](char** p, const char* e) { return BodyItems::putFloat(p, 1, e); },
         4, false, ""},
        {"end no room", [](char** p, const char* e) { return BodyItems::putEnd(p, e); }, 0, false,
         ""},
        {"str fits", [](char** p, const char* e) { return BodyItems::putStr(p, "abc", e); }, 8,
         true, "06 00 00 00 03 61 62 63"},
        {"str short room", [](char** p, const char* e) { return BodyItems::putStr(p, "abc", e); },
         7, false, ""},
        {"bin short room",
         [](char** p, const char* e) { return BodyItems::putBin(p, kBlock, 3, e); }, 7, false, ""},
        {"utf8 fits", [](char** p, const char* e) { return BodyItems::putUTF8Str(p, "ab", e); }, 8,
         true, "06 00 00 00 03 61 62 00"},
        {"utf8 short room",
         [](char** p, const char* e) { return BodyItems::putUTF8Str(p, "ab", e); }, 7, false, ""},
    };
    for (const WriteCase& c : cases) {
        bool ok = false;
        std::string got = RunWriter(c, &ok);
        EXPECT_EQ(c.ok, ok) << c.name;
        EXPECT_EQ(c.bytes, Hex(got)) << c.name;
    }
}

// The local code page decides what a non-ASCII local text is; the UTF-8 on the wire is fixed.
struct CodePageText {
    UINT codePage;
    // The text in the code page's own bytes.
    const char* local;
    // The expected item; its count includes the trailing NUL.
    const char* utf8Item;
};

// Code pages with no entry here skip the UTF-8 conversion tests.
const CodePageText kCodePageTexts[] = {
    {936, "\xD6\xD0\xCE\xC4", "06 00 00 00 07 E4 B8 AD E6 96 87 00"}, // 中文
    {1252, "\x80\xE9", "06 00 00 00 06 E2 82 AC C3 A9 00"},           // €é
};

// Returns the entry for the process ANSI code page, or nullptr when none matches.
const CodePageText* LocalEntry()
{
    for (const CodePageText& t : kCodePageTexts)
        if (GetACP() == t.codePage)
            return &t;
    return nullptr;
}

TEST(PackWriters, Utf8ItemOfLocalText)
{
    const CodePageText* t = LocalEntry();
    if (!t)
        GTEST_SKIP() << "no table entry for code page " << GetACP();
    char area[64] = {};
    char* p = area;
    ASSERT_TRUE(BodyItems::putUTF8Str(&p, t->local, area + sizeof area));
    EXPECT_EQ(t->utf8Item, Hex(std::string(area, p)));
}

// Three input bytes become three 3-byte UTF-8 characters: 9 bytes plus NUL gives count 10, more
// than twice the input, and the whole text is still written.
TEST(PackWriters, Utf8TextLongerThanTwiceItsLengthIsWhole)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "needs a single-byte code page";
    char area[64] = {};
    char* p = area;
    ASSERT_TRUE(BodyItems::putUTF8Str(&p, "\x80\x80\x80", area + sizeof area));
    EXPECT_EQ("06 00 00 00 0A E2 82 AC E2 82 AC E2 82 AC 00", Hex(std::string(area, p)));
}

// Selects which BodyItems reader RunReader calls.
enum Reader { R_INT, R_SHORT, R_FLOAT, R_STR, R_UTF8, R_BIN, R_SKIP };

struct ReadCase {
    const char* name;
    Reader reader;
    const char* input;
    int fieldSize;
    bool ok;
    int consumed;
    const char* field; // the whole field after the read (string readers), or the number
};

// Runs one reader over exactly the input bytes (the end of the message is the end of input);
// string fields start filled with 'x' so untouched bytes show.
std::string RunReader(const ReadCase& c, bool* ok, int* consumed)
{
    std::string input = B(c.input);
    std::vector<char> message(input.begin(), input.end());
    message.push_back('\x55'); // a byte after the message that no reader may take
    const char* start = message.data();
    // end excludes the 0x55 byte, so a reader that took it would show in consumed or in the value.
    const char* end = start + input.size();
    const char* cursor = start;
    std::string result;
    char text[32];
    switch (c.reader) {
    case R_INT: {
        // Starting at 99 makes a refused read show the target untouched.
        int v = 99;
        *ok = BodyItems::getInt(&v, &cursor, end);
        snprintf(text, sizeof text, "%d", v);
        result = text;
        break;
    }
    case R_SHORT: {
        short v = 99;
        *ok = BodyItems::getShort(&v, &cursor, end);
        snprintf(text, sizeof text, "%d", v);
        result = text;
        break;
    }
    case R_FLOAT: {
        float v = 99;
        *ok = BodyItems::getFloat(&v, &cursor, end);
        snprintf(text, sizeof text, "%g", v);
        result = text;
        break;
    }
    case R_STR:
    case R_UTF8:
    case R_BIN: {
        // Four spare 'x' bytes past fieldSize are checked after the read.
        std::vector<char> field(static_cast<size_t>(c.fieldSize) + 4, 'x');
        *ok = c.reader == R_STR    ? BodyItems::getStr(field.data(), &cursor, c.fieldSize, end)
              : c.reader == R_UTF8 ? BodyItems::getUTF8Str(field.data(), &cursor, c.fieldSize, end)
                                   : BodyItems::getBin(field.data(), &cursor, c.fieldSize, end);
        // Nothing past the field may be touched.
        EXPECT_EQ("78 78 78 78", Hex(std::string(field.data() + c.fieldSize, 4))) << c.name;
        result = Hex(std::string(field.data(), static_cast<size_t>(c.fieldSize)));
        break;
    }
    case R_SKIP:
        *ok = BodyItems::skipToEnd(&cursor, end);
        break;
    }
    *consumed = static_cast<int>(cursor - start);
    return result;
}

TEST(PackReaders, WireBytesTable)
{
    // Any typed reader meeting the end item succeeds without consuming it, giving zero or an
    // all-zero field. Raw text of count 0 or below consumes only its 5-byte head and leaves the
    // field alone. The marker 23 40 24 23 at a text's start zeroes as many bytes as the count
    // covers, while three of its bytes are kept as text. Binary keeps the marker. A NUL inside a
    // UTF-8 count zeroes the rest of that count.
    const ReadCase cases[] = {
        {"int", R_INT, "03 00 00 01 02", 0, true, 5, "258"},
        {"int negative", R_INT, "03 FF FF FF FE", 0, true, 5, "-2"},
        {"int at end item", R_INT, "7F", 0, true, 0, "0"},
        {"int wrong type", R_INT, "02 01 02", 0, false, 0, "99"},
        {"int cut short", R_INT, "03 00 00", 0, false, 0, "99"},
        {"int past the end", R_INT, "", 0, false, 0, "99"},
        {"short", R_SHORT, "02 01 02", 0, true, 3, "258"},
        {"short negative", R_SHORT, "02 FF FE", 0, true, 3, "-2"},
        {"short at end item", R_SHORT, "7F", 0, true, 0, "0"},
        {"short wrong type", R_SHORT, "03 00 00 01 02", 0, false, 0, "99"},
        {"short cut short", R_SHORT, "02 01", 0, false, 0, "99"},
        {"float", R_FLOAT, "04 00 00 80 3F", 0, true, 5, "1"},
        {"float at end item", R_FLOAT, "7F", 0, true, 0, "0"},
        {"float wrong type", R_FLOAT, "03 00 00 80 3F", 0, false, 0, "99"},
        {"str", R_STR, "06 00 00 00 03 61 62 63", 4, true, 8, "61 62 63 78"},
        {"str at end item", R_STR, "7F", 4, true, 0, "00 00 00 00"},
        {"str exactly field size", R_STR, "06 00 00 00 04 61 62 63 64", 4, true, 9, "61 62 63 64"},
        {"str one past field size", R_STR, "06 00 00 00 05 61 62 63 64 65", 4, false, 0,
         "78 78 78 78"},
        {"str count 0", R_STR, "06 00 00 00 00 7F", 4, true, 5, "78 78 78 78"},
        {"str negative count", R_STR, "06 FF FF FF FB 61", 4, true, 5, "78 78 78 78"},
        {"str count -1 then int", R_STR, "06 FF FF FF FF 03 00 00 00 01", 4, true, 5,
         "78 78 78 78"},
        {"str count past message", R_STR, "06 00 00 00 03 61 62", 4, false, 0, "78 78 78 78"},
        {"str head cut short", R_STR, "06 00 00", 4, false, 0, "78 78 78 78"},
        {"str binary item", R_STR, "07 00 00 00 01 61", 4, false, 0, "78 78 78 78"},
        {"str marker", R_STR, "06 00 00 00 04 23 40 24 23", 6, true, 9, "00 00 00 00 78 78"},
        {"str marker and text", R_STR, "06 00 00 00 05 23 40 24 23 41", 6, true, 10,
         "00 00 00 00 00 78"},
        {"str three marker bytes", R_STR, "06 00 00 00 03 23 40 24", 6, true, 8,
         "23 40 24 78 78 78"},
        {"utf8", R_UTF8, "06 00 00 00 04 61 62 63 00", 6, true, 9, "61 62 63 00 78 78"},
        {"utf8 without NUL", R_UTF8, "06 00 00 00 03 61 62 63", 6, true, 8, "61 62 63 00 78 78"},
        {"utf8 exactly field size", R_UTF8, "06 00 00 00 04 61 62 63 64", 4, false, 0,
         "78 78 78 78"},
        {"utf8 one under field size", R_UTF8, "06 00 00 00 03 61 62 63", 4, true, 8, "61 62 63 00"},
        {"utf8 past field size", R_UTF8, "06 00 00 00 05 61 62 63 64 00", 4, false, 0,
         "78 78 78 78"},
        {"utf8 at end item", R_UTF8, "7F", 4, true, 0, "00 00 00 00"},
        {"utf8 count 0", R_UTF8, "06 00 00 00 00", 4, true, 5, "78 78 78 78"},
        {"utf8 negative count", R_UTF8, "06 80 00 00 00", 4, true, 5, "78 78 78 78"},
        {"utf8 negative count head cut", R_UTF8, "06 FF FF FF", 4, false, 0, "78 78 78 78"},
        {"utf8 count past message", R_UTF8, "06 00 00 00 04 61 62", 6, false, 0,
         "78 78 78 78 78 78"},
        {"utf8 marker", R_UTF8, "06 00 00 00 05 23 40 24 23 00", 6, true, 10, "00 00 00 00 00 78"},
        {"utf8 marker and text", R_UTF8, "06 00 00 00 06 23 40 24 23 41 00", 8, true, 11,
         "00 00 00 00 00 00 78 78"},
        {"utf8 three marker bytes", R_UTF8, "06 00 00 00 04 23 40 24 00", 6, true, 9,
         "23 40 24 00 78 78"},
        {"utf8 int item", R_UTF8, "03 00 00 00 01", 6, false, 0, "78 78 78 78 78 78"},
        {"utf8 stops at a NUL inside its count", R_UTF8, "06 00 00 00 05 61 00 62 63 64", 6, true,
         10, "61 00 00 00 00 78"},
        {"utf8 only a NUL", R_UTF8, "06 00 00 00 01 00", 2, true, 6, "00 78"},
        {"utf8 one letter in a field of one", R_UTF8, "06 00 00 00 01 61", 1, false, 0, "78"},
        {"bin", R_BIN, "07 00 00 00 02 23 40", 4, true, 7, "23 40 78 78"},
        {"bin marker stays", R_BIN, "07 00 00 00 04 23 40 24 23", 4, true, 9, "23 40 24 23"},
        {"bin negative count", R_BIN, "07 FF FF FF FF 7F", 4, true, 5, "78 78 78 78"},
        {"bin past field size", R_BIN, "07 00 00 00 05 01 02 03 04 05", 4, false, 0, "78 78 78 78"},
        {"bin string item", R_BIN, "06 00 00 00 01 61", 4, false, 0, "78 78 78 78"},
        {"bin at end item", R_BIN, "7F", 4, true, 0, "00 00 00 00"},
        {"skip every type", R_SKIP,
         "02 00 01 03 00 00 00 01 04 00 00 80 3F 05 01 02 03 04 05 06 07 08 "
         "06 00 00 00 02 61 62 07 00 00 00 01 FF 7F",
         0, true, 36, ""},
        {"skip at end item", R_SKIP, "7F 03", 0, true, 1, ""},
        {"skip type 1", R_SKIP, "03 00 00 00 01 01 7F", 0, false, 0, ""},
        {"skip type 8", R_SKIP, "08 7F", 0, false, 0, ""},
        {"skip no end item", R_SKIP, "03 00 00 00 01", 0, false, 0, ""},
        {"skip count past message", R_SKIP, "06 00 00 00 09 61 7F", 0, false, 0, ""},
        {"skip negative count", R_SKIP, "07 FF FF FF FF 7F", 0, true, 6, ""},
        {"skip negative string count", R_SKIP, "06 80 00 00 00 03 00 00 00 01 7F", 0, true, 11, ""},
        {"skip value cut short", R_SKIP, "05 01 02 03 7F", 0, false, 0, ""},
    };
    // skipToEnd consumes items through the end item, including the 7F; type 05 carries 8 value
    // bytes; types 1 and 8, a count past the message and a missing end item are refused; a
    // negative count skips only the head. Every type once: 3+5+5+9+8+5+1 = 36 bytes.
    for (const ReadCase& c : cases) {
        // ok starts opposite to the expected result, so a reader that never sets it fails the
        // check.
        bool ok = !c.ok;
        int consumed = -1;
        std::string field = RunReader(c, &ok, &consumed);
        EXPECT_EQ(c.ok, ok) << c.name;
        EXPECT_EQ(c.consumed, consumed) << c.name;
        EXPECT_EQ(c.field, field) << c.name;
    }
}

TEST(PackReaders, Utf8ItemToLocalText)
{
    const CodePageText* t = LocalEntry();
    if (!t)
        GTEST_SKIP() << "no table entry for code page " << GetACP();
    std::string item = B(t->utf8Item);
    const char* cursor = item.data();
    char field[16];
    memset(field, 'x', sizeof field);
    ASSERT_TRUE(BodyItems::getUTF8Str(field, &cursor, sizeof field, item.data() + item.size()));
    EXPECT_STREQ(t->local, field);
    // The raw UTF-8 bytes beyond the converted text do not linger in the field.
    size_t count = item.size() - 5;
    // count is the item size less its 5-byte head; for the code page 936 entry, 12 - 5 = 7, so
    // field bytes 4 to 6 must be zero and field[7] still 'x'.
    for (size_t i = strlen(t->local); i < count; ++i)
        EXPECT_EQ(0, field[i]) << i;
    EXPECT_EQ('x', field[count]);
}

// A message built the way every message class builds one.
class TestMessage : public CSBase {
public:
    // beginPack gives the body cursor (null when there is no packet), the body writes up to
    // bodyLimit, and endPack fills the header with the command and body length; any refusal
    // returns through failPack, after which packet is null and sendLength() is 0.
    bool pack(int command, const std::function<bool(char**, const char*)>& body)
    {
        char* p = beginPack();
        if (!p || !body(&p, bodyLimit()))
            return failPack();
        return endPack(command, p);
    }
};

TEST(PackMessage, HeaderOfABodyOfOnlyTheEndItem)
{
    // The 20-byte header is followed by the body, so 20 + 1 = 21 bytes go out; body length 1 is in
    // header bytes 4 to 7 and command 1011 (0x03F3) in bytes 10 and 11.
    TestMessage m;
    ASSERT_TRUE(m.pack(1011, [](char** p, const char* e) { return BodyItems::putEnd(p, e); }));
    EXPECT_EQ(1, m.bodyLen);
    EXPECT_EQ(21, m.sendLength());
    EXPECT_EQ("C7 3D FB F0 00 00 00 01 00 00 03 F3 00 00 C4 7C 00 00 00 00 7F",
              Hex(std::string(m.packet, m.sendLength())));
    // The rest of the packet buffer stays zero.
    EXPECT_EQ(0, m.packet[21]);
    EXPECT_EQ(0, m.packet[PACKET_SIZE - 1]);
}

TEST(PackMessage, CommandIsWrittenAsSixteenBits)
{
    TestMessage m;
    // 0x12345 keeps only its low 16 bits, 23 45, preceded by 00 00; the body length is 6 for the
    // int item and the end item.
    ASSERT_TRUE(m.pack(0x12345, [](char** p, const char* e) {
        return BodyItems::putInt(p, 258, e) && BodyItems::putEnd(p, e);
    }));
    EXPECT_EQ("C7 3D FB F0 00 00 00 06 00 00 23 45 00 00 C4 7C 00 00 00 00 03 00 00 01 02 7F",
              Hex(std::string(m.packet, m.sendLength())));
}

TEST(PackMessage, BodyNeverPassesSixteenBits)
{
    // Static, so the 70000-byte block is zero and not on the stack.
    static char block[70000];
    TestMessage m;
    // 5 + 65530 bytes fill the body exactly; the end item no longer fits.
    EXPECT_TRUE(
        m.pack(1, [](char** p, const char* e) { return BodyItems::putBin(p, block, 65530, e); }));
    // 5-byte head plus 65530 bytes gives 65535, the largest 16-bit value; one more body byte is
    // refused.
    EXPECT_EQ(65535, m.bodyLen);
    EXPECT_FALSE(m.pack(1, [](char** p, const char* e) {
        return BodyItems::putBin(p, block, 65530, e) && BodyItems::putEnd(p, e);
    }));
    EXPECT_EQ(nullptr, m.packet);
    EXPECT_EQ(0, m.sendLength());
    EXPECT_FALSE(
        m.pack(1, [](char** p, const char* e) { return BodyItems::putBin(p, block, 65531, e); }));
    EXPECT_FALSE(
        m.pack(1, [](char** p, const char* e) { return BodyItems::putBin(p, block, 70000, e); }));
    // 20000 ints need 100000 bytes, far past 65535, so a writer is refused partway.
    EXPECT_FALSE(m.pack(1, [](char** p, const char* e) {
        for (int i = 0; i < 20000; ++i)
            if (!BodyItems::putInt(p, i, e))
                return false;
        return true;
    }));
}

TEST(PackMessage, HeadWithoutPacketWritesNothing)
{
    TestMessage m;
    // Neither a message without a packet nor a null message gets any header written.
    packHead(&m, 1011, 1);
    packHead(nullptr, 1011, 1);
    EXPECT_EQ(nullptr, m.packet);
}

// A reply record: int, char[8] as UTF-8, short, then skip to the end item.
struct Reply {
    int id;
    char name[8];
    short flag;
};

class TestReply : public SCBase {
public:
    Reply record = {};
    // Each reader continues from where the last stopped, and skipToEnd requires an end item. The
    // && chain stops at the first refusal, so members read before it keep their values: with no
    // end item, id 7 and flag 5 remain.
    bool unpack(const char* packet, int length) override
    {
        const char* p;
        const char* end;
        return body(packet, length, &p, &end) && BodyItems::getInt(&record.id, &p, end) &&
               BodyItems::getUTF8Str(record.name, &p, sizeof record.name, end) &&
               BodyItems::getShort(&record.flag, &p, end) && BodyItems::skipToEnd(&p, end);
    }
};

TEST(PackMessage, ReplyDecodes)
{
    const struct {
        const char* name;
        const char* body;
        bool ok;
        int id;
        const char* text;
        short flag;
    } cases[] = {
        {"whole", "03 00 00 00 07 06 00 00 00 03 61 62 00 02 00 05 7F", true, 7, "ab", 5},
        {"later items skipped", "03 00 00 00 07 06 00 00 00 00 02 00 05 03 00 00 00 09 7F", true, 7,
         "", 5},
        {"ends early", "03 00 00 00 07 7F", true, 7, "", 0},
        {"no end item", "03 00 00 00 07 06 00 00 00 00 02 00 05", false, 7, "", 5},
        {"name too long", "03 00 00 00 07 06 00 00 00 09 61 61 61 61 61 61 61 61 00 7F", false, 7,
         "", 0},
    };
    // "ends early" succeeds with an empty name and flag 0, since readers turn the end item into
    // zeros; "name too long" sends count 9 into an 8-byte field and fails after id is read. The
    // 5-byte packet is refused outright.
    for (const auto& c : cases) {
        std::string packet(20, '\0');
        packet += B(c.body);
        TestReply reply;
        EXPECT_EQ(c.ok, reply.unpack(packet.data(), static_cast<int>(packet.size()))) << c.name;
        EXPECT_EQ(c.id, reply.record.id) << c.name;
        EXPECT_STREQ(c.text, reply.record.name) << c.name;
        EXPECT_EQ(c.flag, reply.record.flag) << c.name;
    }
    TestReply reply;
    EXPECT_FALSE(reply.unpack("short", 5));
}

} // namespace
