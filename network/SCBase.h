#pragma once

#include "MsgCodec.h"

// Base of every server-to-client message: a derived class holds its payload record and
// decodes a received packet (header included, length bytes in all) into it.
class SCBase {
public:
    virtual ~SCBase();
    virtual bool unpack(const char* packet, int length) = 0;

protected:
    // Decodes the body of a received packet as fields describe into record (zero-filled by
    // the caller).
    static bool unpackTable(const MsgField* fields, void* record, const char* packet, int length);
    // The body of a received packet: cursor at byte 20, end after the last byte. False when
    // the packet is too short to hold a header.
    static bool body(const char* packet, int length, const char** cursor, const char** end);
};
