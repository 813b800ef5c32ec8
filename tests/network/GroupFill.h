#pragma once

// A group message and a rich message as the group and chat tests send and expect them: the
// record filled, and its items as they travel.
#include <cstring>
#include <string>

#include "ChatRecords.h"
#include "GroupRecords.h"
#include "PictureRecorder.h"
#include "ServerSide.h"

namespace kvtest {

inline void FillPicture(__tagSendPicReq& p, const char* file, int from = 5, int size = 4096)
{
    p.nFrom = from;
    p.nTo = 6;
    p.nMsgId = 77;
    strcpy(p.szTime, "2026-12-14 09:00:00");
    p.nType = 1;
    strcpy(p.szFileName, file);
    p.nFileSize = size;
}

// The fields a group message and a rich message share, from the first to the text.
template <class T> void FillChatText(T& m)
{
    m.nFrom = 7;
    m.nMsgId = 100;
    strcpy(m.szTime, "2026-12-14 09:00:00");
    strcpy(m.szNickName, "nick");
    m.nFontColor = 255;
    m.nFontSize = 12;
    m.nBold = 1;
    strcpy(m.szFontName, "SimSun");
    strcpy(m.szMsg, "hello");
}

// Items of those fields; the second int is 9 (the group, or the peer).
inline std::string ChatTextItems()
{
    return Int(7) + Int(9) + Int(100) + Str("2026-12-14 09:00:00", false) + Str("nick") + Int(255) +
           Short(12) + Short(1) + Short(0) + Short(0) + Short(0) + Str("SimSun", false) +
           Str("hello");
}

inline void FillGroupMsg(__tagGroupMsg& m, short pictures)
{
    FillChatText(m);
    m.nGroupId = 9;
    m.nPicCount = pictures;
    m.nReserved = 42;
}

// A group message's items up to its pictures.
inline std::string GroupMsgHead(int pictures)
{
    return ChatTextItems() + Short(pictures) + Int(42);
}

inline void FillRichMsg(__tagSendRichMsg& m, short pictures)
{
    FillChatText(m);
    m.nTo = 9;
    m.nSendType = 3;
    m.nPicCount = pictures;
    m.nReserved = 42;
    strcpy(m.szExtra, "ex");
}

} // namespace kvtest
