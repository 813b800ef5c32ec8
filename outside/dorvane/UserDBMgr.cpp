/*
 * Creates the one database object on first use and hands out references to it.
 */
#include "UserDBMgr.h"

UserDBMgr& UserDBMgr::Instance()
{
    static UserDBMgr store;
    return store;
}
