#pragma once

#include <cstddef>

#include "Pack.h"

// Most message bodies are a fixed walk over the fields of a plain record: one item per field,
// counted lists of entries, end items. Such a body is described once as a table of steps and
// one engine packs a request or decodes a reply from it. Messages that cannot be described so
// (entries decoded by an inner command, fields read out of order) are written by hand.
enum MsgFieldKind : unsigned char {
    FIELD_DONE,           // ends the table
    FIELD_INT,            // int item <-> int
    FIELD_SHORT,          // short item <-> short
    FIELD_FLOAT,          // float item <-> float
    FIELD_UTF8,           // string item travelling as UTF-8 <-> local text in a char[size] field
    FIELD_RAW,            // string item whose bytes travel unchanged <-> char[size] field
    FIELD_LAST_UTF8,      // request only: the record's last field, text of the caller's length
    FIELD_LAST_RAW,       //   read up to its NUL (size is ignored)
    FIELD_BINARY,         // binary item <-> char[size]: packs size bytes, reads at most size
    FIELD_COUNTED_BINARY, // binary item of as many bytes as the count step before it says, from
                          //   a char[size] field: a count past size fails the packing, a
                          //   negative one sends no bytes (or fails, with COUNT_NOT_NEGATIVE);
                          //   reads as FIELD_BINARY
    FIELD_DATA,           // reply only: string item whose bytes are data, copied as they are into a
                          //   char[size] field (the empty-text marker is not special)
    FIELD_DISCARD,        // packs int 0 (short 0 for size 2); reads one such item, keeps nothing
    FIELD_END,            // packs the end item; reading skips to and past the next end item
    FIELD_COUNT,          // the count of the array that follows: short (size 2) or int (size 4)
    FIELD_ARRAY,          // entries at offset, size bytes apart, capacity of them; the steps up to
                          // the matching FIELD_ARRAY_END describe one entry, offsets from its start
    FIELD_ARRAY_END,
};

// FIELD_ARRAY flag: packing fails (nothing is sent) when the count is not positive.
constexpr unsigned char ARRAY_NEEDS_ENTRIES = 1;
// FIELD_ARRAY flag: an entry that cannot be read does not fail the decode; reading goes on with
// the next entry from where the cursor stands (an entry's steps stop at its first failure).
constexpr unsigned char ARRAY_ENTRY_MAY_FAIL = 2;
// FIELD_COUNTED_BINARY flag: a negative count fails the packing.
constexpr unsigned char COUNT_NOT_NEGATIVE = 4;

struct MsgField {
    unsigned char kind;
    unsigned char flags;
    unsigned short capacity; // entries of a FIELD_ARRAY
    unsigned int offset;     // from the record's start, or from the entry's inside an array
    unsigned int size;       // bytes of the field, or of one entry
};
static_assert(sizeof(MsgField) == 12, "one table step");

// Table steps for a field f of the record (or array entry) type T.
#define MSG_FIELD(kind, T, f)                                                                      \
    {                                                                                              \
        kind, 0, 0, unsigned(offsetof(T, f)), unsigned(sizeof(T::f))                               \
    }
#define MSG_INT(T, f) MSG_FIELD(FIELD_INT, T, f)
#define MSG_SHORT(T, f) MSG_FIELD(FIELD_SHORT, T, f)
#define MSG_FLOAT(T, f) MSG_FIELD(FIELD_FLOAT, T, f)
#define MSG_UTF8(T, f) MSG_FIELD(FIELD_UTF8, T, f)
#define MSG_RAW(T, f) MSG_FIELD(FIELD_RAW, T, f)
#define MSG_LAST_UTF8(T, f)                                                                        \
    {                                                                                              \
        FIELD_LAST_UTF8, 0, 0, unsigned(offsetof(T, f)), 0                                         \
    }
#define MSG_LAST_RAW(T, f)                                                                         \
    {                                                                                              \
        FIELD_LAST_RAW, 0, 0, unsigned(offsetof(T, f)), 0                                          \
    }
#define MSG_BINARY(T, f) MSG_FIELD(FIELD_BINARY, T, f)
#define MSG_DATA(T, f) MSG_FIELD(FIELD_DATA, T, f)
#define MSG_COUNTED_BINARY(T, f, flags)                                                            \
    {                                                                                              \
        FIELD_COUNTED_BINARY, flags, 0, unsigned(offsetof(T, f)), unsigned(sizeof(T::f))           \
    }
// A text step over part of a field: size bytes from byte start of f (a field that carries two
// texts, or a text sent shorter than its field).
#define MSG_TEXT_PART(kind, T, f, start, size)                                                     \
    {                                                                                              \
        kind, 0, 0, unsigned(offsetof(T, f) + (start)), unsigned(size)                             \
    }
#define MSG_COUNT(T, f) MSG_FIELD(FIELD_COUNT, T, f)
// Entries of the array field f (of entry type E); flags as ARRAY_NEEDS_ENTRIES.
#define MSG_ARRAY(T, f, E, flags)                                                                  \
    {                                                                                              \
        FIELD_ARRAY, flags, (unsigned short)(sizeof(T::f) / sizeof(E)), unsigned(offsetof(T, f)),  \
            unsigned(sizeof(E))                                                                    \
    }
// The one step of an array whose entries are single values (a list of ids or texts): the whole
// entry, of type E, is the field.
#define MSG_ENTRY(kind, E)                                                                         \
    {                                                                                              \
        kind, 0, 0, 0, unsigned(sizeof(E))                                                         \
    }
#define MSG_ARRAY_END                                                                              \
    {                                                                                              \
        FIELD_ARRAY_END, 0, 0, 0, 0                                                                \
    }
#define MSG_DISCARD                                                                                \
    {                                                                                              \
        FIELD_DISCARD, 0, 0, 0, 0                                                                  \
    }
#define MSG_DISCARD_SHORT                                                                          \
    {                                                                                              \
        FIELD_DISCARD, 0, 0, 0, 2                                                                  \
    }
#define MSG_END                                                                                    \
    {                                                                                              \
        FIELD_END, 0, 0, 0, 0                                                                      \
    }
#define MSG_DONE                                                                                   \
    {                                                                                              \
        FIELD_DONE, 0, 0, 0, 0                                                                     \
    }

// Writes the body that fields describe, reading record, from *cursor on; never past end.
// False when a writer fails or an array refuses its count; *cursor is then undefined.
bool PackFields(const MsgField* fields, const void* record, char** cursor, const char* end);

// Reads the body that fields describe into record, which the caller has zero-filled; never
// reads past end. A list reads its first min(count, capacity) entries (none for a negative
// count) and keeps the count as received. False when any reader fails.
bool UnpackFields(const MsgField* fields, void* record, const char** cursor, const char* end);
