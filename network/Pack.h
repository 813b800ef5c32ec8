#pragma once

#include <cstddef>
#include <cstdint>

#include "NordalApi.h"

// Every message is a 20-byte header of five big-endian 32-bit words followed by a body of
// typed items.
struct Head {
    uint32_t magic;
    uint32_t length; // body bytes, end item included
    uint32_t command;
    uint32_t version;
    uint32_t result; // 0 from the client; 0 or 200 accepted from the servers
};
static_assert(sizeof(Head) == 20, "the header is five 32-bit words");
static_assert(offsetof(Head, length) == 4 && offsetof(Head, command) == 8 &&
                  offsetof(Head, version) == 12 && offsetof(Head, result) == 16,
              "header word offsets");

constexpr int HEAD_SIZE = 20;
constexpr uint32_t HEAD_MAGIC = 0xC73DFBF0u;
constexpr uint32_t HEAD_VERSION = 50300; // release 5.3.0
constexpr int PACKET_SIZE = 102400;      // the packet buffer of every client message
constexpr int MAX_BODY_LENGTH = 65535;   // the client writes the body length as 16 bits

// Type byte of each body item.
enum ItemType {
    ITEM_SHORT = 2,  // 16-bit big-endian
    ITEM_INT = 3,    // 32-bit big-endian
    ITEM_FLOAT = 4,  // IEEE single, bytes as in memory
    ITEM_INT64 = 5,  // 8 bytes; only skipped
    ITEM_STRING = 6, // 32-bit big-endian count, then the bytes
    ITEM_BINARY = 7, // 32-bit big-endian count, then the bytes
    ITEM_END = 127,
};

// A 32-bit big-endian value, as every header word and item count travels.
inline uint32_t GetBigEndian32(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}

// The server's way of sending an empty text: "#@$#".
extern const char EMPTY_TEXT_MARKER[4];

// The writers and readers of body items that the library exports to outside callers, with the
// signatures those callers were built against. As the protocol's tables define them, writers do
// not check space (the caller writes into a 102400-byte packet and keeps bodies within 65535
// bytes) and readers trust the counts of the body they are given. The library itself never uses
// them: it packs and decodes through BodyItems below, which never pass the end of their area.
class NORDAL_API Pack {
public:
    Pack();
    ~Pack();
    Pack(const Pack&);
    Pack& operator=(const Pack&);

    // A negative count is written as 0 with no bytes.
    static void putBin(char** cursor, const char* bytes, int count);
    // Local text converted to UTF-8; the count includes the terminating NUL, which is sent.
    // An empty (or missing) text gives count 0 and no bytes.
    static void putUTF8Str(char** cursor, const char* text);
    // The text's bytes unchanged, without terminator.
    static void putStr(char** cursor, const char* text);
    static void putInt(char** cursor, int value);
    static void putShort(char** cursor, short value);
    static void putFloat(char** cursor, float value);
    static void putEnd(char** cursor);

    // At the end item: out = 0 and the cursor stays on it. A wrong type fails.
    static bool getInt(int* out, char** cursor);
    static bool getShort(short* out, char** cursor);
    static bool getFloat(float* out, char** cursor);
    // A string item into a field of fieldSize bytes: zero-filled at the end item; a count
    // larger than the field fails; a count of zero or less leaves the field unchanged and
    // passes the item's head; the empty-text marker reads as empty.
    static bool getStr(char* field, char** cursor, int fieldSize);
    // As getStr, the UTF-8 bytes converted to the local code page; the text and its
    // terminating NUL must fit the field.
    static bool getUTF8Str(char* field, char** cursor, int fieldSize);
    // Skips items up to and past the end item.
    static bool skipToEnd(char** cursor);
};

// The same items, bounded: every operation also takes the end of the area it may touch. A
// writer that would pass the end writes nothing and returns false, so a body can neither
// overrun its packet nor grow past what the 16-bit length can say; a reader that would pass
// the end of its message fails the decode. On failure the cursor stays where it was. Counted
// items read as Pack's do: a count of zero or less leaves the field unchanged.
class BodyItems {
public:
    // A negative count is written as 0 with no bytes; missing bytes with a positive count fail.
    static bool putBin(char** cursor, const char* bytes, int count, const char* end);
    static bool putUTF8Str(char** cursor, const char* text, const char* end);
    static bool putStr(char** cursor, const char* text, const char* end);
    static bool putInt(char** cursor, int value, const char* end);
    static bool putShort(char** cursor, short value, const char* end);
    static bool putFloat(char** cursor, float value, const char* end);
    static bool putEnd(char** cursor, const char* end);

    static bool getInt(int* out, const char** cursor, const char* end);
    static bool getShort(short* out, const char** cursor, const char* end);
    static bool getFloat(float* out, const char** cursor, const char* end);
    static bool getStr(char* field, const char** cursor, int fieldSize, const char* end);
    static bool getUTF8Str(char* field, const char** cursor, int fieldSize, const char* end);
    // A binary item of at most fieldSize bytes, copied as it is; at the end item the field is
    // zero-filled.
    static bool getBin(char* field, const char** cursor, int fieldSize, const char* end);
    // A string item whose bytes are data (a file piece): copied as they are, the empty-text
    // marker included.
    static bool getData(char* field, const char** cursor, int fieldSize, const char* end);
    static bool skipToEnd(const char** cursor, const char* end);
};
