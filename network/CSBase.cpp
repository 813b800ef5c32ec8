/*
 * Manages the buffer every outgoing message is packed into. beginPack allocates or reuses it and
 * zeroes it, a writer fills the body after the header, endPack records the body length and writes
 * the header through packHead, and failPack drops the buffer on any error so sendLength becomes 0.
 */
#include "CSBase.h"

#include <cstring>
#include <new>

#include <winsock2.h>

CSBase::CSBase() : packet(nullptr), bodyLen(0) {}

CSBase::~CSBase()
{
    delete[] packet;
}

char* CSBase::beginPack()
{
    // A message packed again (a file sender packs piece after piece into one object) keeps its
    // packet and zero-fills it again.
    bodyLen = 0;
    if (!packet)
        packet = new (std::nothrow) char[PACKET_SIZE];
    if (!packet)
        return nullptr;
    memset(packet, 0, PACKET_SIZE);
    return packet + HEAD_SIZE;
}

bool CSBase::endPack(int command, const char* cursor)
{
    if (!packet || !cursor || cursor < packet + HEAD_SIZE || cursor > bodyLimit())
        return failPack();
    bodyLen = static_cast<unsigned short>(cursor - packet - HEAD_SIZE);
    packHead(this, command, bodyLen);
    return true;
}

bool CSBase::packTable(int command, const MsgField* fields, const void* record)
{
    char* p = beginPack();
    if (!p || !PackFields(fields, record, &p, bodyLimit()))
        return failPack();
    return endPack(command, p);
}

bool CSBase::failPack()
{
    delete[] packet;
    packet = nullptr;
    bodyLen = 0;
    return false;
}

void packHead(CSBase* msg, int command, unsigned short bodyLength)
{
    if (!msg || !msg->packet)
        return;
    // Five words in network byte order; command is cut to unsigned short first, so only its low 16
    // bits travel, and the return code is always 0.
    uint32_t words[5] = {htonl(HEAD_MAGIC), htonl(bodyLength),
                         htonl(static_cast<unsigned short>(command)), htonl(HEAD_VERSION),
                         htonl(0)};
    memcpy(msg->packet, words, sizeof words);
}
