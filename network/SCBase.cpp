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
