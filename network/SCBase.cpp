/*
 * Server messages share one decode path: body points past the HEAD_SIZE header, and unpackTable
 * runs UnpackFields over that body.
 */
#include "SCBase.h"

SCBase::~SCBase() {}

bool SCBase::body(const char* packet, int length, const char** cursor, const char** end)
{
    if (!packet || length < HEAD_SIZE)
        return false;
    *cursor = packet + HEAD_SIZE;
    *end = packet + length;
    return true;
}

bool SCBase::unpackTable(const MsgField* fields, void* record, const char* packet, int length)
{
    const char* p;
    const char* end;
    return body(packet, length, &p, &end) && UnpackFields(fields, record, &p, end);
}
