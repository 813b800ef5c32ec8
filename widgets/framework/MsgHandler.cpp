/*
 * Base event sink: Fire ignores every message and returns 0.
 */
#include "MsgHandler.h"

int CMsgHandler::Fire(CTView*, UINT, WPARAM, LPARAM)
{
    return 0;
}
