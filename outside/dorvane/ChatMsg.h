#pragma once

#include <string>
#include <vector>

#include "CritSec.h"
#include "DorvaneApi.h"

// A received picture message as the chat store keeps it.
struct ChatPicMsg {
    bool group;       // group message, else person to person
    int from;         // the record's first int
    int to;           // the record's second int
    std::string time; // the record's 20-character text
    int type;         // the record's short
    std::string file; // picture file name, local code page
    int flags;        // further values of a person-to-person message
    int extra;
};

// The chat store's picture messages.
class DORVANE_API ChatMsg {
public:
    enum { TEXT_SIZE = 20, FILE_NAME_SIZE = 260 };

    // The chat store (the same object as UserDBMgr::Instance).
    static ChatMsg& Instance();

    // The texts are read up to their terminator but never past their field sizes (TEXT_SIZE,
    // FILE_NAME_SIZE), as the records they come from need not terminate them. True when stored.
    bool SaveP2PMsgPic(int from, int to, const char* text, int type, const char* fileName,
                       int flags, int extra);
    bool SaveGroupMsgPic(int from, int to, const char* text, int type, const char* fileName);

    std::vector<ChatPicMsg> GetPicMsgs();
    void ClearPicMsgs();

protected:
    ChatMsg() = default;
    ~ChatMsg() = default;
    ChatMsg(const ChatMsg&) = delete;
    ChatMsg& operator=(const ChatMsg&) = delete;

private:
    CCritSec m_lock;
    std::vector<ChatPicMsg> m_pictures;
};
