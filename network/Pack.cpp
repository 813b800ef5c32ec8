#include "Pack.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

#include "Convert.h"

const char EMPTY_TEXT_MARKER[4] = {0x23, 0x40, 0x24, 0x23};

namespace {

// Bytes left between the cursor and the end; negative when the cursor is already past it. A
// NULL end is the exported forms' unbounded area.
inline ptrdiff_t Room(const char* cursor, const char* end)
{
    return end ? end - cursor : PTRDIFF_MAX;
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

bool PutBin(char** cursor, const char* bytes, int count, const char* end)
{
    if (count < 0)
        count = 0;
    if (count > 0 && !bytes)
        return false;
    return PutCounted(cursor, ITEM_BINARY, bytes, count, end);
}

bool PutUTF8Str(char** cursor, const char* text, const char* end)
{
    if (!text || !*text)
        return PutCounted(cursor, ITEM_STRING, nullptr, 0, end);
    // A local character never takes more than three UTF-8 bytes; a bounded body never more
    // than its 16-bit length.
    size_t length = strlen(text);
    ptrdiff_t room = Room(*cursor, end) - 5;
    if (!end)
        room = length < size_t(INT_MAX / 3) ? ptrdiff_t(length * 3 + 1) : INT_MAX;
    else if (room > MAX_BODY_LENGTH)
        room = MAX_BODY_LENGTH;
    if (room <= 0)
        return false;
    // Converted straight into the packet: the conversion itself says whether it fits.
    char* p = *cursor;
    int count = MultiToUtf8N(text, -1, p + 5, int(room));
    if (count <= 0)
        return false;
    p[0] = ITEM_STRING;
    PutU32(p + 1, static_cast<uint32_t>(count));
    *cursor = p + 5 + count;
    return true;
}

bool PutStr(char** cursor, const char* text, const char* end)
{
    size_t length = text ? strlen(text) : 0;
    if (length > size_t(INT_MAX - 5))
        return false;
    return PutCounted(cursor, ITEM_STRING, text, static_cast<int>(length), end);
}

bool PutFixed(char** cursor, int type, const void* value, int size, const char* end)
{
    if (Room(*cursor, end) < 1 + size)
        return false;
    char* p = *cursor;
    p[0] = static_cast<char>(type);
    memcpy(p + 1, value, static_cast<size_t>(size));
    *cursor = p + 1 + size;
    return true;
}

bool PutInt(char** cursor, int value, const char* end)
{
    char bytes[4];
    PutU32(bytes, static_cast<uint32_t>(value));
    return PutFixed(cursor, ITEM_INT, bytes, 4, end);
}

bool PutShort(char** cursor, short value, const char* end)
{
    const char bytes[2] = {static_cast<char>(static_cast<uint16_t>(value) >> 8),
                           static_cast<char>(value)};
    return PutFixed(cursor, ITEM_SHORT, bytes, 2, end);
}

bool PutFloat(char** cursor, float value, const char* end)
{
    return PutFixed(cursor, ITEM_FLOAT, &value, 4, end);
}

bool PutEnd(char** cursor, const char* end)
{
    if (Room(*cursor, end) < 1)
        return false;
    **cursor = static_cast<char>(ITEM_END);
    *cursor += 1;
    return true;
}

// Where a reader of a counted item (string or binary) begins: false on failure; at the end item
// the field is zero-filled and *count is -1 (the cursor stays on it); otherwise *count is the
// count of an item of that type that fits the field and the message, 0 for a count of zero or
// less (the field then stays unchanged and the reader passes the item's head).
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
    if (c <= 0) {
        *count = 0;
        return true;
    }
    if (c > fieldSize || Room(p + 5, end) < c)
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

bool GetInt(int* out, const char** cursor, const char* end)
{
    const char* value;
    if (!ReadFixed(cursor, end, ITEM_INT, 4, &value))
        return false;
    *out = value ? static_cast<int>(GetBigEndian32(value)) : 0;
    return true;
}

bool GetShort(short* out, const char** cursor, const char* end)
{
    const char* value;
    if (!ReadFixed(cursor, end, ITEM_SHORT, 2, &value))
        return false;
    const auto* b = reinterpret_cast<const unsigned char*>(value);
    *out = value ? static_cast<short>((b[0] << 8) | b[1]) : short(0);
    return true;
}

bool GetFloat(float* out, const char** cursor, const char* end)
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

// A string (type 6) or binary (type 7) item copied into the field as it is; a text that starts
// with the empty-text marker reads as empty.
bool GetCounted(int type, bool text, char* field, const char** cursor, int fieldSize,
                const char* end)
{
    int count = 0;
    if (!ReadCountedHead(type, field, *cursor, end, fieldSize, &count))
        return false;
    if (count < 0)
        return true;
    if (count > 0) {
        memcpy(field, *cursor + 5, static_cast<size_t>(count));
        if (text && StartsWithMarker(field, count))
            memset(field, 0, static_cast<size_t>(count));
    }
    *cursor += 5 + count;
    return true;
}

bool IsAscii(const char* text, int length)
{
    for (int i = 0; i < length; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

bool GetUTF8Str(char* field, const char** cursor, int fieldSize, const char* end)
{
    int count = 0;
    if (!ReadCountedHead(ITEM_STRING, field, *cursor, end, fieldSize, &count))
        return false;
    if (count < 0)
        return true;
    if (count > 0) {
        // Converted by its count (the item need not carry a NUL, and stops at one) into an area
        // of the field's size: a text that does not fit with its NUL is a failure, never a
        // truncation.
        const char* text = *cursor + 5;
        int length = static_cast<int>(strnlen(text, static_cast<size_t>(count)));
        int converted;
        if (IsAscii(text, length)) {
            // Plain ASCII reads the same in every ANSI code page: copied as the conversion
            // would leave it, without the trip through UTF-16.
            if (length >= fieldSize)
                return false;
            memcpy(field, text, static_cast<size_t>(length));
            field[length] = 0;
            converted = length + 1;
        } else {
            char scratch[1024];
            char* out = fieldSize <= static_cast<int>(sizeof scratch)
                            ? scratch
                            : new (std::nothrow) char[fieldSize];
            if (!out)
                return false;
            converted = Utf8ToMultiN(text, count, out, fieldSize);
            bool ok = converted > 0 && converted <= fieldSize;
            if (ok)
                memcpy(field, out, static_cast<size_t>(converted));
            if (out != scratch)
                delete[] out;
            if (!ok)
                return false;
        }
        if (count > converted)
            memset(field + converted, 0, static_cast<size_t>(count - converted));
        if (StartsWithMarker(field, converted))
            memset(field, 0, static_cast<size_t>(converted));
    }
    *cursor += 5 + count;
    return true;
}

bool SkipToEnd(const char** cursor, const char* end)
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
            // A count of zero or less is an item of its head alone, as the readers take it.
            int count = static_cast<int>(GetBigEndian32(p + 1));
            if (count > INT_MAX - 4)
                return false;
            size = 4 + (count > 0 ? count : 0);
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

// The exported readers take a cursor that is not const.
inline const char** In(char** cursor)
{
    return const_cast<const char**>(cursor);
}

} // namespace

Pack::Pack() {}
Pack::~Pack() {}
Pack::Pack(const Pack&) {}
Pack& Pack::operator=(const Pack&)
{
    return *this;
}

void Pack::putBin(char** cursor, const char* bytes, int count)
{
    PutBin(cursor, bytes, count, nullptr);
}

void Pack::putUTF8Str(char** cursor, const char* text)
{
    PutUTF8Str(cursor, text, nullptr);
}

void Pack::putStr(char** cursor, const char* text)
{
    PutStr(cursor, text, nullptr);
}

void Pack::putInt(char** cursor, int value)
{
    PutInt(cursor, value, nullptr);
}

void Pack::putShort(char** cursor, short value)
{
    PutShort(cursor, value, nullptr);
}

void Pack::putFloat(char** cursor, float value)
{
    PutFloat(cursor, value, nullptr);
}

void Pack::putEnd(char** cursor)
{
    PutEnd(cursor, nullptr);
}

bool Pack::getInt(int* out, char** cursor)
{
    return GetInt(out, In(cursor), nullptr);
}

bool Pack::getShort(short* out, char** cursor)
{
    return GetShort(out, In(cursor), nullptr);
}

bool Pack::getFloat(float* out, char** cursor)
{
    return GetFloat(out, In(cursor), nullptr);
}

bool Pack::getStr(char* field, char** cursor, int fieldSize)
{
    return GetCounted(ITEM_STRING, true, field, In(cursor), fieldSize, nullptr);
}

bool Pack::getUTF8Str(char* field, char** cursor, int fieldSize)
{
    return GetUTF8Str(field, In(cursor), fieldSize, nullptr);
}

bool Pack::skipToEnd(char** cursor)
{
    return SkipToEnd(In(cursor), nullptr);
}

// A NULL end would make the bounded forms unbounded: they refuse it.
bool BodyItems::putBin(char** cursor, const char* bytes, int count, const char* end)
{
    return end && PutBin(cursor, bytes, count, end);
}

bool BodyItems::putUTF8Str(char** cursor, const char* text, const char* end)
{
    return end && PutUTF8Str(cursor, text, end);
}

bool BodyItems::putStr(char** cursor, const char* text, const char* end)
{
    return end && PutStr(cursor, text, end);
}

bool BodyItems::putInt(char** cursor, int value, const char* end)
{
    return end && PutInt(cursor, value, end);
}

bool BodyItems::putShort(char** cursor, short value, const char* end)
{
    return end && PutShort(cursor, value, end);
}

bool BodyItems::putFloat(char** cursor, float value, const char* end)
{
    return end && PutFloat(cursor, value, end);
}

bool BodyItems::putEnd(char** cursor, const char* end)
{
    return end && PutEnd(cursor, end);
}

bool BodyItems::getInt(int* out, const char** cursor, const char* end)
{
    return end && GetInt(out, cursor, end);
}

bool BodyItems::getShort(short* out, const char** cursor, const char* end)
{
    return end && GetShort(out, cursor, end);
}

bool BodyItems::getFloat(float* out, const char** cursor, const char* end)
{
    return end && GetFloat(out, cursor, end);
}

bool BodyItems::getStr(char* field, const char** cursor, int fieldSize, const char* end)
{
    return end && GetCounted(ITEM_STRING, true, field, cursor, fieldSize, end);
}

bool BodyItems::getUTF8Str(char* field, const char** cursor, int fieldSize, const char* end)
{
    return end && GetUTF8Str(field, cursor, fieldSize, end);
}

bool BodyItems::getBin(char* field, const char** cursor, int fieldSize, const char* end)
{
    return end && GetCounted(ITEM_BINARY, false, field, cursor, fieldSize, end);
}

bool BodyItems::getData(char* field, const char** cursor, int fieldSize, const char* end)
{
    return end && GetCounted(ITEM_STRING, false, field, cursor, fieldSize, end);
}

bool BodyItems::skipToEnd(const char** cursor, const char* end)
{
    return end && SkipToEnd(cursor, end);
}
