/*
 * Walks a MsgField table over a plain record, writing each field as one body item through the
 * BodyItems writers or reading items back into the record. PackRun and UnpackRun step through the
 * table in order. A FIELD_COUNT step sets the count that the next FIELD_ARRAY uses, each array
 * entry is handled by a recursive run over the entry's steps, and the walk then resumes past the
 * matching FIELD_ARRAY_END. Any failed writer or reader, or an unknown step, makes the public call
 * return false.
 */
#include "MsgCodec.h"

#include <cstring>
#include <string>

namespace {

// The FIELD_ARRAY_END that closes the array opened at f (or the table's FIELD_DONE when a table
// leaves it open, which then ends the walk).
const MsgField* ArrayClose(const MsgField* f)
{
    // f is the FIELD_ARRAY itself, so depth becomes 1 first; e.g. ARRAY, INT, ARRAY, SHORT, END,
    // END gives depths 1, 2, 1, 0, and the second END is returned.
    int depth = 0;
    for (;; ++f) {
        if (f->kind == FIELD_ARRAY)
            ++depth;
        else if (f->kind == FIELD_DONE || (f->kind == FIELD_ARRAY_END && --depth == 0))
            return f;
    }
}

template <typename T> T Load(const char* p)
{
    T v;
    // memcpy reads the field whatever the alignment of base + offset.
    memcpy(&v, p, sizeof v);
    return v;
}

template <typename T> void Store(char* p, T v)
{
    memcpy(p, &v, sizeof v);
}

int EntriesOf(int count, const MsgField* array)
{
    if (count <= 0)
        return 0;
    // Clamps to the array's capacity: a count of 25 on a 20-entry array walks 20 entries; zero or
    // negative walks none.
    return count < array->capacity ? count : array->capacity;
}

// Packs the steps from f up to the end of the table or of the current array entry and returns
// the step that stopped it, or NULL when a writer failed.
const MsgField* PackRun(const MsgField* f, const char* base, char** cursor, const char* end)
{
    // Each run, and so each array entry, starts with count 0: an array inside an entry needs its
    // own count step inside that entry.
    int count = 0;
    for (;; ++f) {
        const char* field = base + f->offset;
        bool ok = true;
        switch (f->kind) {
        case FIELD_DONE:
        case FIELD_ARRAY_END:
            // FIELD_DONE ends the whole table; FIELD_ARRAY_END ends one entry and hands control
            // back to the array loop that called this run.
            return f;
        case FIELD_INT:
            ok = BodyItems::putInt(cursor, Load<int>(field), end);
            break;
        case FIELD_SHORT:
            ok = BodyItems::putShort(cursor, Load<short>(field), end);
            break;
        case FIELD_FLOAT:
            ok = BodyItems::putFloat(cursor, Load<float>(field), end);
            break;
        case FIELD_UTF8:
        case FIELD_RAW: {
            // A full field need not hold its NUL: the text stops at the field's end.
            std::string text(field, strnlen(field, f->size));
            ok = f->kind == FIELD_UTF8 ? BodyItems::putUTF8Str(cursor, text.c_str(), end)
                                       : BodyItems::putStr(cursor, text.c_str(), end);
            break;
        }
        case FIELD_LAST_UTF8:
            // Read up to its NUL, so the caller must have allocated the trailing text with its
            // terminator; the table's size of 0 is not used.
            ok = BodyItems::putUTF8Str(cursor, field, end);
            break;
        case FIELD_LAST_RAW:
            ok = BodyItems::putStr(cursor, field, end);
            break;
        case FIELD_BINARY:
            ok = BodyItems::putBin(cursor, field, static_cast<int>(f->size), end);
            break;
        case FIELD_COUNTED_BINARY:
            // E.g. count 3 with a char[2] field fails; count -1 reaches putBin unless
            // COUNT_NOT_NEGATIVE is set.
            if (count > static_cast<int>(f->size) || (count < 0 && (f->flags & COUNT_NOT_NEGATIVE)))
                return nullptr;
            ok = BodyItems::putBin(cursor, field, count, end);
            break;
        case FIELD_DISCARD:
            ok = f->size == sizeof(short) ? BodyItems::putShort(cursor, 0, end)
                                          : BodyItems::putInt(cursor, 0, end);
            break;
        case FIELD_END:
            ok = BodyItems::putEnd(cursor, end);
            break;
        case FIELD_COUNT:
            // The count is sent as the record holds it, even above the array's capacity; only the
            // entries walked are clamped.
            count = f->size == sizeof(short) ? Load<short>(field) : Load<int>(field);
            ok = f->size == sizeof(short)
                     ? BodyItems::putShort(cursor, static_cast<short>(count), end)
                     : BodyItems::putInt(cursor, count, end);
            break;
        case FIELD_ARRAY: {
            if (count <= 0 && (f->flags & ARRAY_NEEDS_ENTRIES))
                return nullptr;
            // Found before the loop because each entry's run stops at the END, and the outer walk
            // must resume past it.
            const MsgField* close = ArrayClose(f);
            for (int i = 0, n = EntriesOf(count, f); i < n; ++i)
                if (!PackRun(f + 1, field + static_cast<size_t>(i) * f->size, cursor, end))
                    return nullptr;
            f = close;
            // With no matching END, ArrayClose stopped at the table's DONE, so the walk ends here
            // instead of stepping past the table.
            if (f->kind == FIELD_DONE)
                return f;
            break;
        }
        default:
            return nullptr;
        }
        if (!ok)
            return nullptr;
    }
}

// The reading counterpart of PackRun.
const MsgField* UnpackRun(const MsgField* f, char* base, const char** cursor, const char* end)
{
    int count = 0;
    for (;; ++f) {
        char* field = base + f->offset;
        bool ok = true;
        switch (f->kind) {
        case FIELD_DONE:
        case FIELD_ARRAY_END:
            return f;
        case FIELD_INT: {
            int v = 0;
            ok = BodyItems::getInt(&v, cursor, end);
            // Stored before ok is checked; the check below still ends the walk on failure.
            Store(field, v);
            break;
        }
        case FIELD_SHORT: {
            short v = 0;
            ok = BodyItems::getShort(&v, cursor, end);
            Store(field, v);
            break;
        }
        case FIELD_FLOAT: {
            float v = 0;
            ok = BodyItems::getFloat(&v, cursor, end);
            Store(field, v);
            break;
        }
        case FIELD_UTF8:
            ok = BodyItems::getUTF8Str(field, cursor, static_cast<int>(f->size), end);
            break;
        case FIELD_RAW:
            ok = BodyItems::getStr(field, cursor, static_cast<int>(f->size), end);
            break;
        case FIELD_BINARY:
        // A counted field is read like a plain one, up to its size, since the count was already
        // stored.
        case FIELD_COUNTED_BINARY:
            ok = BodyItems::getBin(field, cursor, static_cast<int>(f->size), end);
            break;
        case FIELD_DATA:
            ok = BodyItems::getData(field, cursor, static_cast<int>(f->size), end);
            break;
        case FIELD_DISCARD: {
            int ignored;
            short ignoredShort;
            ok = f->size == sizeof(short) ? BodyItems::getShort(&ignoredShort, cursor, end)
                                          : BodyItems::getInt(&ignored, cursor, end);
            break;
        }
        case FIELD_END:
            ok = BodyItems::skipToEnd(cursor, end);
            break;
        case FIELD_COUNT:
            if (f->size == sizeof(short)) {
                short v = 0;
                ok = BodyItems::getShort(&v, cursor, end);
                Store(field, v);
                count = v;
            } else {
                // An int count is read straight into count and then copied into the record.
                ok = BodyItems::getInt(&count, cursor, end);
                Store(field, count);
            }
            break;
        case FIELD_ARRAY: {
            const MsgField* close = ArrayClose(f);
            for (int i = 0, n = EntriesOf(count, f); i < n; ++i)
                if (!UnpackRun(f + 1, field + static_cast<size_t>(i) * f->size, cursor, end) &&
                    !(f->flags & ARRAY_ENTRY_MAY_FAIL))
                    return nullptr;
            f = close;
            if (f->kind == FIELD_DONE)
                return f;
            break;
        }
        default: // a request-only step in a reply table
            return nullptr;
        }
        if (!ok)
            return nullptr;
    }
}

} // namespace

bool PackFields(const MsgField* fields, const void* record, char** cursor, const char* end)
{
    // A null table or record gives false before any byte is written; the run's returned DONE step
    // becomes true.
    return fields && record && PackRun(fields, static_cast<const char*>(record), cursor, end);
}

bool UnpackFields(const MsgField* fields, void* record, const char** cursor, const char* end)
{
    return fields && record && UnpackRun(fields, static_cast<char*>(record), cursor, end);
}
