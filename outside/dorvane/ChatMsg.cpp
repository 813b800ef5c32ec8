/*
 * Keeps the picture messages the chat store was told about in one list guarded by m_lock. Each
 * save clips its texts to their field sizes, journals the call with those clipped texts, and then
 * appends the message under the lock. Readers get a copy of the whole list, and ClearPicMsgs
 * empties it.
 */
#include "ChatMsg.h"

#include "StoreJournal.h"
#include "UserDBMgr.h"

// UserDBMgr derives from ChatMsg, so the chat store is the database singleton seen through its
// base class.
ChatMsg& ChatMsg::Instance()
{
    return UserDBMgr::Instance();
}

bool ChatMsg::SaveP2PMsgPic(int from, int to, const char* text, int type, const char* fileName,
                            int flags, int extra)
{
    ChatPicMsg message{false, from,
                       to,    StoreJournal::Text(text, TEXT_SIZE),
                       type,  StoreJournal::Text(fileName, FILE_NAME_SIZE),
                       flags, extra};
    StoreJournal::Record("ChatMsg::SaveP2PMsgPic",
                         {std::to_string(from), std::to_string(to), message.time,
                          std::to_string(type), message.file, std::to_string(flags),
                          std::to_string(extra)});
    CAutoLock hold(&m_lock);
    m_pictures.push_back(std::move(message));
    return true;
}

bool ChatMsg::SaveGroupMsgPic(int from, int to, const char* text, int type, const char* fileName)
{
    // Group messages carry no flags or extra: both are stored as 0 and are left out of the journal
    // entry.
    ChatPicMsg message{true, from,
                       to,   StoreJournal::Text(text, TEXT_SIZE),
                       type, StoreJournal::Text(fileName, FILE_NAME_SIZE),
                       0,    0};
    StoreJournal::Record("ChatMsg::SaveGroupMsgPic",
                         {std::to_string(from), std::to_string(to), message.time,
                          std::to_string(type), message.file});
    CAutoLock hold(&m_lock);
    m_pictures.push_back(std::move(message));
    return true;
}

std::vector<ChatPicMsg> ChatMsg::GetPicMsgs()
{
    CAutoLock hold(&m_lock);
    return m_pictures;
}

void ChatMsg::ClearPicMsgs()
{
    CAutoLock hold(&m_lock);
    m_pictures.clear();
}
