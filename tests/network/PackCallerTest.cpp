// An outside caller of the library's item writers and readers: it declares the exported class
// itself, as a program built against the protocol's published declarations does, and never sees
// the project's own header. Linking proves the names; the bytes prove the behaviour.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "Bytes.h"

class __declspec(dllimport) Pack {
public:
    Pack();
    ~Pack();
    Pack(const Pack&);
    Pack& operator=(const Pack&);

    static void putBin(char** cursor, const char* bytes, int count);
    static void putUTF8Str(char** cursor, const char* text);
    static void putStr(char** cursor, const char* text);
    static void putInt(char** cursor, int value);
    static void putShort(char** cursor, short value);
    static void putFloat(char** cursor, float value);
    static void putEnd(char** cursor);

    static bool getInt(int* out, char** cursor);
    static bool getShort(short* out, char** cursor);
    static bool getFloat(float* out, char** cursor);
    static bool getStr(char* field, char** cursor, int fieldSize);
    static bool getUTF8Str(char* field, char** cursor, int fieldSize);
    static bool skipToEnd(char** cursor);
};

namespace {

TEST(PackCaller, ObjectsDoNothing)
{
    Pack a;
    Pack b(a);
    b = a;
}

TEST(PackCaller, WritersGiveTheProtocolsBytes)
{
    const char block[3] = {1, 2, 3};
    char area[128];
    memset(area, 0x55, sizeof area);
    char* p = area;
    Pack::putInt(&p, 258);
    Pack::putShort(&p, 258);
    Pack::putFloat(&p, 1.0f);
    Pack::putStr(&p, "abc");
    Pack::putStr(&p, "");
    Pack::putBin(&p, block, 3);
    Pack::putBin(&p, block, -5);
    Pack::putUTF8Str(&p, "ab");
    Pack::putUTF8Str(&p, "");
    Pack::putEnd(&p);
    EXPECT_EQ("03 00 00 01 02 "
              "02 01 02 "
              "04 00 00 80 3F "
              "06 00 00 00 03 61 62 63 "
              "06 00 00 00 00 "
              "07 00 00 00 03 01 02 03 "
              "07 00 00 00 00 "
              "06 00 00 00 03 61 62 00 "
              "06 00 00 00 00 "
              "7F",
              Hex(std::string(area, p)));
    EXPECT_EQ(0x55, area[p - area]) << "nothing written past the last item";
}

struct ReadStep {
    const char* name;
    int kind; // 0 int, 1 short, 2 float, 3 raw text, 4 UTF-8 text, 5 skip to end
    int fieldSize;
    bool ok;
    int consumed;
    const char* value; // number, or the field's bytes
};

// One body read from start to end, as a decoder reads it: each step from where the last left.
TEST(PackCaller, ReadersFollowTheProtocolsTables)
{
    const std::string body = B("03 00 00 01 02 "                // int 258
                               "02 FF FE "                      // short -2
                               "04 00 00 80 3F "                // float 1.0
                               "06 00 00 00 03 61 62 63 "       // "abc"
                               "06 FF FF FF FF "                // count -1: field unchanged
                               "06 00 00 00 00 "                // count 0: field unchanged
                               "06 00 00 00 04 23 40 24 23 "    // the empty-text marker
                               "06 00 00 00 03 61 62 00 "       // UTF-8 "ab"
                               "06 00 00 00 05 61 62 63 64 65 " // longer than the field
                               "02 00 01 05 01 02 03 04 05 06 07 08 7F " // skipped
                               "7F"); // the end item read as zeros
    const ReadStep steps[] = {
        {"int", 0, 0, true, 5, "258"},
        {"short", 1, 0, true, 3, "-2"},
        {"int of a float item", 0, 0, false, 0, "99"},
        {"float", 2, 0, true, 5, "1"},
        {"raw text", 3, 4, true, 8, "61 62 63 78"},
        {"count -1", 3, 4, true, 5, "78 78 78 78"},
        {"count 0", 4, 4, true, 5, "78 78 78 78"},
        {"marker", 3, 4, true, 9, "00 00 00 00"},
        {"utf8", 4, 4, true, 8, "61 62 00 78"},
        {"longer than the field", 3, 4, false, 0, "78 78 78 78"},
        {"skip", 5, 0, true, 10 + 3 + 9 + 1, ""},
        {"int at the end item", 0, 0, true, 0, "0"},
        {"text at the end item", 4, 4, true, 0, "00 00 00 00"},
        {"final skip", 5, 0, true, 1, ""},
    };
    std::string copy = body;
    char* cursor = &copy[0];
    for (const ReadStep& s : steps) {
        char* before = cursor;
        std::string value;
        bool ok = false;
        char field[8];
        memset(field, 'x', sizeof field);
        switch (s.kind) {
        case 0: {
            int v = 99;
            ok = Pack::getInt(&v, &cursor);
            value = std::to_string(v);
            break;
        }
        case 1: {
            short v = 99;
            ok = Pack::getShort(&v, &cursor);
            value = std::to_string(v);
            break;
        }
        case 2: {
            float v = 99;
            ok = Pack::getFloat(&v, &cursor);
            value = std::to_string(static_cast<int>(v));
            break;
        }
        case 3:
        case 4:
            ok = s.kind == 3 ? Pack::getStr(field, &cursor, s.fieldSize)
                             : Pack::getUTF8Str(field, &cursor, s.fieldSize);
            value = Hex(std::string(field, static_cast<size_t>(s.fieldSize)));
            EXPECT_EQ('x', field[s.fieldSize]) << s.name;
            break;
        case 5:
            ok = Pack::skipToEnd(&cursor);
            break;
        }
        EXPECT_EQ(s.ok, ok) << s.name;
        EXPECT_EQ(s.consumed, cursor - before) << s.name;
        EXPECT_EQ(s.value, value) << s.name;
    }
    EXPECT_EQ(static_cast<ptrdiff_t>(body.size()), cursor - copy.data());
}

TEST(PackCaller, SkipRefusesAnUnknownType)
{
    std::string body = B("03 00 00 00 01 08 7F");
    char* cursor = &body[0];
    EXPECT_FALSE(Pack::skipToEnd(&cursor));
    EXPECT_EQ(&body[0], cursor);
}

} // namespace
