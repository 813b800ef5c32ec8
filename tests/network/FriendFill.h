#pragma once

#include <cstring>

// Fills the fields shared by the add-friend request, its authorisation answer and their
// notices, with the values the friend tests expect on the wire.
template <class T> void FillAddFriend(T& r)
{
    r.nUserId = 7;
    r.nFriendId = 9;
    r.nSetId = 1;
    r.nHeadId = 2;
    strcpy(r.szNickName, "a");
    strcpy(r.szFriendName, "b");
    strcpy(r.szMsg, "c");
    r.nResult = 3;
}
