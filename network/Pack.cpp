#include "Pack.h"

#include <cstring>
#include <new>

#include "Convert.h"

const char EMPTY_TEXT_MARKER[4] = {0x23, 0x40, 0x24, 0x23};

namespace {

// Bytes left between the cursor and the end; negative when the cursor is already past it.
inline ptrdiff_t Room(const char* cursor, const char* end)
{
    return end - cursor;
}

inline void PutU32(char* p, uint32_t v)
{
    p[0] = static_cast<char>(v >> 24);
    p[1] = static_cast<char>(v >> 16);
    p[2] = static_cast<char>(v >> 8);
    p[3] = static_cast<char>(v);
}

inline bool StartsWithMarker(const char* field, int count)
{
    return count >= 4 && memcmp(field, EMPTY_TEXT_MARKER, 4) == 0;
}

// Type byte and count of a counted item (types 6 and 7) with its bytes inside the message.
bool PutCounted(char** cursor, int type, const char* bytes, int count, const char* end)
{
    if (Room(*cursor, end) < 5 || Room(*cursor + 5, end) < count)
        return false;
    char* p = *cursor;
    p[0] = static_cast<char>(type);
    PutU32(p + 1, static_cast<uint32_t>(count));
    if (count > 0)
        memcpy(p + 5, bytes, static_cast<size_t>(count));
    *cursor = p + 5 + count;
    return true;
}

// Where a reader of a counted item (string or binary) begins: false on failure; at the end item
// the field is zero-filled and *count is -1 (the cursor stays on it); otherwise *count is the
// count of an item of that type that fits the field and the message.
bool ReadCountedHead(int type, char* field, const char* p, const char* end, int fieldSize,
                     int* count)
{
    if (Room(p, end) < 1)
        return false;
    if (static_cast<unsigned char>(p[0]) == ITEM_END) {
        if (fieldSize > 0)
            memset(field, 0, static_cast<size_t>(fieldSize));
        *count = -1;
        return true;
    }
    if (p[0] != type || Room(p, end) < 5)
        return false;
    int c = static_cast<int>(GetBigEndian32(p + 1));
    if (c < 0 || c > fieldSize || Room(p + 5, end) < c)
        return false;
    *count = c;
    return true;
}

// The value bytes of a fixed-size item of the given type: value NULL at the end item (the
// value reads as zero and the cursor stays on it). False when neither lies whole before end.
bool ReadFixed(const char** cursor, const char* end, int type, int size, const char** value)
{
    const char* p = *cursor;
    if (Room(p, end) < 1)
        return false;
    if (static_cast<unsigned char>(p[0]) == ITEM_END) {
        *value = nullptr;
        return true;
    }
    if (p[0] != type || Room(p, end) < 1 + size)
        return false;
    *value = p + 1;
    *cursor = p + 1 + size;
    return true;
}

} // namespace

Pack::Pack() {}
Pack::~Pack() {}
Pack::Pack(const Pack&) {}
Pack& Pack::operator=(const Pack&)
{
    return *this;
}

bool Pack::putBin(char** cursor, const char* bytes, int count, const char* end)
{
    if (count < 0)
        count = 0;
    if (count > 0 && !bytes)
        return false;
    return PutCounted(cursor, ITEM_BINARY, bytes, count, end);
}

bool Pack::putUTF8Str(char** cursor, const char* text, const char* end)
{
    if (!text || !*text)
        return PutCounted(cursor, ITEM_STRING, nullptr, 0, end);
    ptrdiff_t room = Room(*cursor, end) - 5;
    if (room <= 0)
        return false;
    // Converted straight into the packet: the conversion itself says whether it fits.
    char* p = *cursor;
    int count = MultiToUtf8N(text, -1, p + 5, room > MAX_BODY_LENGTH ? MAX_BODY_LENGTH : int(room));
    if (count <= 0)
        return false;
    p[0] = ITEM_STRING;
    PutU32(p + 1, static_cast<uint32_t>(count));
    *cursor = p + 5 + count;
    return true;
}

bool Pack::putStr(char** cursor, const char* text, const char* end)
{
    size_t length = text ? strlen(text) : 0;
    if (length > static_cast<size_t>(MAX_BODY_LENGTH) * 2)
        return false;
    return PutCounted(cursor, ITEM_STRING, text, static_cast<int>(length), end);
}

bool Pack::putInt(char** cursor, int value, const char* end)
{
    if (Room(*cursor, end) < 5)
        return false;
    char* p = *cursor;
    p[0] = ITEM_INT;
    PutU32(p + 1, static_cast<uint32_t>(value));
    *cursor = p + 5;
    return true;
}

bool Pack::putShort(char** cursor, short value, const char* end)
{
    if (Room(*cursor, end) < 3)
        return false;
    char* p = *cursor;
    p[0] = ITEM_SHORT;
    p[1] = static_cast<char>(static_cast<uint16_t>(value) >> 8);
    p[2] = static_cast<char>(value);
    *cursor = p + 3;
    return true;
}

bool Pack::putFloat(char** cursor, float value, const char* end)
{
    if (Room(*cursor, end) < 5)
        return false;
    char* p = *cursor;
    p[0] = ITEM_FLOAT;
    memcpy(p + 1, &value, 4);
    *cursor = p + 5;
    return true;
}

bool Pack::putEnd(char** cursor, const char* end)
{
    if (Room(*cursor, end) < 1)
        return false;
    **cursor = static_cast<char>(ITEM_END);
    *cursor += 1;
    return true;
}

bool Pack::getInt(int* out, const char** cursor, const char* end)
{
    const char* value;
    if (!ReadFixed(cursor, end, ITEM_INT, 4, &value))
        return false;
    *out = value ? static_cast<int>(GetBigEndian32(value)) : 0;
    return true;
}

bool Pack::getShort(short* out, const char** cursor, const char* end)
{
    const char* value;
    if (!ReadFixed(cursor, end, ITEM_SHORT, 2, &value))
        return false;
    const auto* b = reinterpret_cast<const unsigned char*>(value);
    *out = value ? static_cast<short>((b[0] << 8) | b[1]) : short(0);
    return true;
}

bool Pack::getFloat(float* out, const char** cursor, const char* end)
{
    const char* value;
    if (!ReadFixed(cursor, end, ITEM_FLOAT, 4, &value))
        return false;
    if (value)
        memcpy(out, value, 4);
    else
        *out = 0.0f;
    return true;
}

bool Pack::getStr(char* field, const char** cursor, int fieldSize, const char* end)
{
    int count = 0;
    if (!ReadCountedHead(ITEM_STRING, field, *cursor, end, fieldSize, &count))
        return false;
    if (count < 0)
        return true;
    if (count > 0) {
        memcpy(field, *cursor + 5, static_cast<size_t>(count));
        if (StartsWithMarker(field, count))
            memset(field, 0, static_cast<size_t>(count));
    }
    *cursor += 5 + count;
    return true;
}

bool Pack::getBin(char* field, const char** cursor, int fieldSize, const char* end)
{
    int count = 0;
    if (!ReadCountedHead(ITEM_BINARY, field, *cursor, end, fieldSize, &count))
        return false;
    if (count < 0)
        return true;
    if (count > 0)
        memcpy(field, *cursor + 5, static_cast<size_t>(count));
    *cursor += 5 + count;
    return true;
}

bool Pack::getUTF8Str(char* field, const char** cursor, int fieldSize, const char* end)
{
    int count = 0;
    if (!ReadCountedHead(ITEM_STRING, field, *cursor, end, fieldSize, &count))
        return false;
    if (count < 0)
        return true;
    if (count > 0) {
        // Converted by its count (the item need not carry a NUL) into an area of the field's
        // size: a text that does not fit with its NUL is a failure, never a truncation.
        char scratch[1024];
        char* out = fieldSize <= static_cast<int>(sizeof scratch)
                        ? scratch
                        : new (std::nothrow) char[fieldSize];
        if (!out)
            return false;
        int converted = Utf8ToMultiN(*cursor + 5, count, out, fieldSize);
        bool ok = converted > 0 && converted <= fieldSize;
        if (ok) {
            memcpy(field, out, static_cast<size_t>(converted));
            if (count > converted)
                memset(field + converted, 0, static_cast<size_t>(count - converted));
            if (StartsWithMarker(field, converted))
                memset(field, 0, static_cast<size_t>(converted));
        }
        if (out != scratch)
            delete[] out;
        if (!ok)
            return false;
    }
    *cursor += 5 + count;
    return true;
}

bool Pack::skipToEnd(const char** cursor, const char* end)
{
    const char* p = *cursor;
    while (Room(p, end) >= 1 && static_cast<unsigned char>(p[0]) != ITEM_END) {
        int size;
        switch (p[0]) {
        case ITEM_SHORT:
            size = 2;
            break;
        case ITEM_INT:
        case ITEM_FLOAT:
            size = 4;
            break;
        case ITEM_INT64:
            size = 8;
            break;
        case ITEM_STRING:
        case ITEM_BINARY: {
            if (Room(p + 1, end) < 4)
                return false;
            int count = static_cast<int>(GetBigEndian32(p + 1));
            if (count < 0)
                return false;
            size = 4 + count;
            break;
        }
        default:
            return false;
        }
        if (Room(p + 1, end) < size)
            return false;
        p += 1 + size;
    }
    if (Room(p, end) < 1)
        return false;
    *cursor = p + 1;
    return true;
}
