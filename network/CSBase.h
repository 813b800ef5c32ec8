#pragma once

#include "MsgCodec.h"

// Base of every client-to-server message. A derived class packs its message into the packet
// buffer:
//     char* p = beginPack();
//     if (!p || !BodyItems::putInt(&p, id, bodyLimit()) || !BodyItems::putEnd(&p, bodyLimit()))
//         return failPack();
//     return endPack(COMMAND, p);
// The bytes to send are the first sendLength() bytes of packet.
class CSBase {
public:
    CSBase();
    virtual ~CSBase();
    CSBase(const CSBase&) = delete;
    CSBase& operator=(const CSBase&) = delete;

    int sendLength() const { return packet ? bodyLen + HEAD_SIZE : 0; }
    // Packs the body that fields describe from record under command; false (and no packet)
    // when a step fails.
    bool packTable(int command, const MsgField* fields, const void* record);

    char* packet;           // PACKET_SIZE bytes, owned; NULL before packing
    unsigned short bodyLen; // body bytes, end item included

protected:
    // Zero-fills the packet (allocated on the first packing) and returns the body's start, or
    // NULL when there is no memory.
    char* beginPack();
    // The limit every writer of a body is given: a body never passes 65535 bytes.
    const char* bodyLimit() const { return packet + HEAD_SIZE + MAX_BODY_LENGTH; }
    // Stores the body length up to cursor and fills the header; false (and no packet) when the
    // cursor is not inside the body area.
    bool endPack(int command, const char* cursor);
    // Drops the packet so nothing half-built can be sent; returns false.
    bool failPack();
};
static_assert(sizeof(void*) != 4 || (sizeof(CSBase) == 12), "vtable, packet, body length");

// Fills the first 20 bytes of msg's packet: magic, body length, command, version, return code.
void packHead(CSBase* msg, int command, unsigned short bodyLength);
