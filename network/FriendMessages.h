#pragma once

#include "Dispatch.h"
#include "FriendRecords.h"
#include "MsgTable.h"
#include "NoticeRecords.h"

class ClientWrapper;

// Friend sets and the friend list, presence, offline messages and notices, finding and adding
// friends, the profile, signature, head image, mobile number, login history and visitors.

// ---- Requests --------------------------------------------------------------------------------

extern const MsgField kUidReq[];
extern const MsgField kGetFriendStateReq[];
extern const MsgField kChangeStateReq[];
extern const MsgField kAddFriendSetReq[];
extern const MsgField kDeleteFriendSetReq[];
extern const MsgField kModflyFriendSetReq[];
extern const MsgField kFindReq[];
extern const MsgField kFindSeniorReq[];
extern const MsgField kAddOneFriendReq[];
extern const MsgField kAddFriendReq[];
extern const MsgField kAddFriendAuthReq[];
extern const MsgField kAddFriendAuthHandle[];
extern const MsgField kMoveFriendReq[];
extern const MsgField kDeleteFriendReq[];
extern const MsgField kSetAuthReq[];
extern const MsgField kModfilyInfoReq[];
extern const MsgField kGetMobileReq[];
extern const MsgField kModUserImageReq[];
extern const MsgField kModifySignReq[];
extern const MsgField kModFriendRemarkReq[];

class CSGetFriendSetReq : public CSTableReq<1013, __tagUidReq, kUidReq> {};
class CSGetFriendListReq : public CSTableReq<1015, __tagUidReq, kUidReq> {};
// Nothing is sent for a count that is not positive; at most 1000 ids follow the count.
class CSGetFriendStateReq : public CSTableReq<1017, __tagGetFriendStateReq, kGetFriendStateReq> {};
class CSOffMsgReq : public CSTableReq<1019, __tagUidReq, kUidReq> {};
class CSAuthOffMsgReq : public CSTableReq<1021, __tagUidReq, kUidReq> {};
class CSChangeStateReq : public CSTableReq<1031, __tagChangeStateReq, kChangeStateReq> {};
// The server answers with 1034.
class CSAddFriendSetReq : public CSTableReq<21033, __tagAddFriendSetReq, kAddFriendSetReq> {};
class CSDeleteFriendSetReq : public CSTableReq<1035, __tagDeleteFriendSetReq, kDeleteFriendSetReq> {
};
class CSModflyFriendSetReq : public CSTableReq<1037, __tagModflyFriendSetReq, kModflyFriendSetReq> {
};
class CSFindReq : public CSTableReq<1039, __tagFindReq, kFindReq> {};
class CSFindSeniorReq : public CSTableReq<1040, __tagFindSeniorReq, kFindSeniorReq> {};
class CSAddOneFriendReq : public CSTableReq<1042, __tagAddOneFriendReq, kAddOneFriendReq> {};
class CSAddFriendReq : public CSTableReq<1051, __tagAddFriend, kAddFriendReq> {};
class CSAddFriendAuthReq : public CSTableReq<1054, __tagAddFriendAuthReq, kAddFriendAuthReq> {};
class CSAddFriendAuthHandle
    : public CSTableReq<1057, __tagAddFriendAuthResp, kAddFriendAuthHandle> {};
class CSMoveFriendReq : public CSTableReq<1059, __tagMoveFriendReq, kMoveFriendReq> {};
class CSDeleteFriendReq : public CSTableReq<1061, __tagDeleteFriendReq, kDeleteFriendReq> {};
class CSSetAuthReq : public CSTableReq<1063, __tagSetAuthReq, kSetAuthReq> {};
class CSGetAuthReq : public CSTableReq<1065, __tagUidReq, kUidReq> {};
class CSGetLoginHistoryReq : public CSTableReq<1067, __tagUidReq, kUidReq> {};
class CSLookInfoReq : public CSTableReq<1071, __tagUidReq, kUidReq> {};
// Ends with two end items.
class CSModfilyInfoReq : public CSTableReq<1073, __tagModfilyInfoReq, kModfilyInfoReq> {};
class CSGetMobileReq : public CSTableReq<1075, __tagGetMobileReq, kGetMobileReq> {};
class CSModUserImageReq : public CSTableReq<1081, __tagModHeadImageReq, kModUserImageReq> {};
class CSModifySignReq : public CSTableReq<1083, __tagModSignReq, kModifySignReq> {};
class CSLookSignReq : public CSTableReq<1085, __tagUidReq, kUidReq> {};
class CSModFriendRemarkReq : public CSTableReq<1088, __tagModFriendRemarkReq, kModFriendRemarkReq> {
};

// ---- Replies and notices ---------------------------------------------------------------------

extern const MsgField kGetFriendSetResp[];
extern const MsgField kGetFriendListResp[];
extern const MsgField kGetFriendStateResp[];
extern const MsgField kOffMsgResp[];
extern const MsgField kChangeStateResp[];
extern const MsgField kAddFriendSetResp[];
extern const MsgField kDeleteFriendSetResp[];
extern const MsgField kModifyFriendSetResp[];
extern const MsgField kFindResp[];
extern const MsgField kAddOneFriendResp[];
extern const MsgField kAddFriendNotice[];
extern const MsgField kAddFriendAuthNotice[];
extern const MsgField kMoveFriendResp[];
extern const MsgField kDeleteFriendResp[];
extern const MsgField kGetAuthResp[];
extern const MsgField kGetLoginHistoryResp[];
extern const MsgField kLookInfoResp[];
extern const MsgField kGetMobileResp[];
extern const MsgField kGetVistorResp[];
extern const MsgField kLookSignResp[];
extern const MsgField kModFriendRemarkResp[];

using SCGetFriendSetResp = SCTableResp<__tagGetFriendSetResp, kGetFriendSetResp>;
using SCGetFriendListResp = SCTableResp<__tagGetFriendListResp, kGetFriendListResp>;
using SCGetFriendStateResp = SCTableResp<__tagGetFriendStateResp, kGetFriendStateResp>;
// Three ints between the count and the messages are read and not kept.
using SCOffMsgResp = SCTableResp<__tagOffMsgResp, kOffMsgResp>;
using SCChangeStateResp = SCTableResp<__tagChangeStateResp, kChangeStateResp>;
using SCAddFriendSetResp = SCTableResp<__tagAddFriendSetResp, kAddFriendSetResp>;
using SCDeleteFriendSetResp = SCTableResp<__tagDeleteFriendSetResp, kDeleteFriendSetResp>;
using SCModifyFriendSetResp = SCTableResp<__tagModifyFriendSetResp, kModifyFriendSetResp>;
using SCFindResp = SCTableResp<__tagFindResp, kFindResp>;
using SCAddOneFriendResp = SCTableResp<__tagAddOneFriendResp, kAddOneFriendResp>;
using SCAddFriendNotice = SCTableResp<__tagAddFriendNotice, kAddFriendNotice>;
using SCAddFriendAuthNotice = SCTableResp<__tagAddFriendAuthNotice, kAddFriendAuthNotice>;
using SCAddFriendAuthRespNotice = SCTableResp<__tagAddFriendNotice, kAddFriendNotice>;
using SCMoveFriendResp = SCTableResp<__tagMoveFriendResp, kMoveFriendResp>;
using SCDeleteFriendResp = SCTableResp<__tagDeleteFriendResp, kDeleteFriendResp>;
using SCGetAuthResp = SCTableResp<__tagGetAuthResp, kGetAuthResp>;
using SCGetLoginHistoryResp = SCTableResp<__tagGetLoginHistoryResp, kGetLoginHistoryResp>;
// Needs both of its end items; items between them are skipped.
using SCLookInfoResp = SCTableResp<__tagLookInfoResp, kLookInfoResp>;
using SCGetMobileResp = SCTableResp<__tagGetMobileResp, kGetMobileResp>;
using SCGetVistorResp = SCTableResp<__tagGetVistorResp, kGetVistorResp>;
using SCLookSignResp = SCTableResp<__tagLookSignResp, kLookSignResp>;
using SCModFriendRemarkResp = SCTableResp<__tagModFriendRemarkResp, kModFriendRemarkResp>;

// The seven fields of a picture record, as every picture group and picture notice carries them.
#define PICTURE_FIELDS(T)                                                                          \
    MSG_INT(T, nFrom), MSG_INT(T, nTo), MSG_INT(T, nMsgId), MSG_RAW(T, szTime),                    \
        MSG_SHORT(T, nType), MSG_RAW(T, szFileName), MSG_INT(T, nFileSize)

// The picture notices; the offline notices carry them stored too.
enum {
    CMD_P2P_PIC_NOTICE = 1110,    // a person-to-person picture can be downloaded
    CMD_GROUP_PIC_NOTICE = 1111,  // a group picture can be downloaded
    CMD_P2P_PIC_ARRIVED = 1112,   // a person-to-person picture message arrived
    CMD_GROUP_PIC_ARRIVED = 1113, // a group picture message arrived
};

// Stores an arrived picture message (1112 or 1113) in the chat store, records its state and
// reports it to the user interface through conn (when not NULL); other commands do nothing.
void SavePicMsg(ClientWrapper* conn, int command, const __tagSendPicReq* record);

// 1022: the notices stored for the user while offline. Each entry carries a stored notice of
// exactly 512 bytes, decoded by its command into the entry's area; picture notices act while
// they are decoded (a 1110 starts the picture's download, a 1112 is stored and reported as
// arrived), and what an entry did stays done when a later entry fails.
class SCAuthOffMsgResp : public SCBase {
public:
    using RECORD = __tagAuthOffMsgResp;
    static constexpr int STORED_SIZE = 512;

    // conn gives the callback that the notices of arrived pictures go to; may be NULL.
    SCAuthOffMsgResp(__tagAuthOffMsgResp* record, ClientWrapper* conn)
        : m_record(record), m_conn(conn)
    {
    }
    bool unpack(const char* packet, int length) override;
    // The dispatch row's decoder.
    static bool decode(ClientWrapper* conn, const char* packet, int length, void* record);

    __tagAuthOffMsgResp* m_record;
    ClientWrapper* m_conn;

private:
    bool unpackEntry(__tagAuthOffMsgItem* entry, const char** cursor, const char* end);
    void actOnPicture(int command, const char* area);
};

// The fields of a stored notice of command, decoded into an entry's area; NULL for a command
// whose notice is passed over.
const MsgField* StoredNoticeFields(int command);
