#pragma once

#include "ChatRecords.h"
#include "Dispatch.h"
#include "FriendMessages.h"
#include "MsgTable.h"

// Rich chat messages and their previews and proofs, the file-transfer offer, answer and states,
// the file-server login and pieces, the picture notices and requests, the custom-picture
// requests, crash reports and the password change.

// The text and font of a chat message (rich or group), between its three leading ints and what
// follows its text.
#define CHAT_TEXT_FIELDS(T)                                                                        \
    MSG_RAW(T, szTime), MSG_UTF8(T, szNickName), MSG_INT(T, nFontColor), MSG_SHORT(T, nFontSize),  \
        MSG_SHORT(T, nBold), MSG_SHORT(T, nItalic), MSG_SHORT(T, nUnderline),                      \
        MSG_SHORT(T, nMsgType), MSG_RAW(T, szFontName), MSG_UTF8(T, szMsg)

// ---- Requests --------------------------------------------------------------------------------

extern const MsgField kTransFileReq[];
extern const MsgField kTransFileResp[];
extern const MsgField kTransFileState[];
extern const MsgField kLoginFileServerReq[];
extern const MsgField kSendFile[];
extern const MsgField kSendPicReq[];
extern const MsgField kGetPicContentReq[];
extern const MsgField kSendRichMsg[];
extern const MsgField kAddJuZhengReq[];
extern const MsgField kUpCustPicReq[];
extern const MsgField kDownCustPicReq[];
extern const MsgField kUpCustFinsiendReq[];
extern const MsgField kAddFrontMsgReq[];
extern const MsgField kRichMsgForesee[];
extern const MsgField kAddCrashReq[];
extern const MsgField kModTarvoPasswdReq[];

// The transfer messages carry no end item. The file name travels as at most its first 63 bytes.
class CSTransFileReq : public CSTableReq<1090, __tagTransFileReq, kTransFileReq> {};
class CSTransFileHandle : public CSTableReq<1092, __tagTransFileResp, kTransFileResp> {};
// Command 1094 + state; a state outside 0 to 3 sends nothing.
class CSTransFileStateNotice : public CSBase {
public:
    bool pack(const __tagTransFileStateNotice* record);
};
// To the file server.
class CSLoginFileServerReq : public CSTableReq<1100, __tagLoginFileServerReq, kLoginFileServerReq> {
};
// A piece of at most 512 bytes; a negative count sends nothing. Packing again reuses the packet.
class CSSendFile : public CSTableReq<1103, __tagSendFileReq, kSendFile> {};
// Command = the picture type (1110 person to person, 1111 group).
class CSSendPicReq : public CSBase {
public:
    bool pack(const __tagSendPicReq* record, int type);
};
// Never packed: the request operation only asks whether the transfer exists.
class CSSendPicContent : public CSBase {};
// To the picture server, on the transfer that the file name names; no end item.
class CSGetPicContentReq : public CSTableReq<1116, __tagGetPicContentReq, kGetPicContentReq> {};
// The picture count travels unchanged; at most 3 picture groups follow it.
class CSSendRichMsg : public CSTableReq<1500, __tagSendRichMsg, kSendRichMsg> {};
class CMessageProofReq : public CSTableReq<1701, __tagAddJuZhengReq, kAddJuZhengReq> {};
// To the picture server; no end item. A length past the 514-byte data field sends nothing (the
// caller's memory beyond it must not travel); a negative one sends no bytes.
class CSUpCustPicReq : public CSTableReq<1703, __tagUpCustPicReq, kUpCustPicReq> {};
class CSDownCustPicReq : public CSTableReq<1705, __tagDownCustPicReq, kDownCustPicReq> {};
class CSUpCustFinsiendReq : public CSTableReq<1707, __tagUpCustFinsiendReq, kUpCustFinsiendReq> {};
class CMessageForeseeReq : public CSTableReq<1709, __tagAddFrontMsgReq, kAddFrontMsgReq> {};
// The rich message without its pictures, its picture count or its last text.
class CSSendRichMsgForesee : public CSTableReq<1711, __tagSendRichMsg, kRichMsgForesee> {};
// Nothing is sent for a count below 1; at most 5 records.
class CSoftCrashInfoReq : public CSTableReq<1720, __tagAddCrashReq, kAddCrashReq> {};
// The packet holds the password: it is wiped before it is freed.
class CModifyUserPwd : public CSTableReq<1801, __tagModTarvoPasswdReq, kModTarvoPasswdReq> {
public:
    ~CModifyUserPwd() override;
};

// ---- Replies and notices ---------------------------------------------------------------------

extern const MsgField kTransFileNotice[];
extern const MsgField kLoginFileServerResp[];
extern const MsgField kRecvFile[];
extern const MsgField kRecvRichMsg[];
extern const MsgField kSendMsgResp[];
extern const MsgField kChatResultResp[];
extern const MsgField kUpCustFinsiendResp[];
extern const MsgField kAddFrontMsgResp[];
extern const MsgField kModTarvoPasswdResp[];

using SCTransFileNotice = SCTableResp<__tagTransFileNotice, kTransFileNotice>;
using SCTransFileHandleNotice = SCTableResp<__tagTransFileResp, kTransFileResp>;
// The state travels in the command (1094 + state) and in the record.
using SCTransFileCancelNotice = SCTableResp<__tagTransFileStateNotice, kTransFileState>;
// From the file server.
using SCLoginFileServerResp = SCTableResp<__tagLoginFileServerResp, kLoginFileServerResp>;
// From the file server: the data is a string item, copied as it is.
using SCRecvFile = SCTableResp<__tagSendFileReq, kRecvFile>;
using SCSendPicNotice = SCTableResp<__tagSendPicReq, kSendPicReq>;
// 1500, 1602 and 1711: the last int and text come before the pictures; a picture group that
// cannot be read does not fail the message.
using SCRecvRichMsg = SCTableResp<__tagRecvRichMsg, kRecvRichMsg>;
using SCSendMsgResp = SCTableResp<__tagSendMsgResp, kSendMsgResp>;
using CAddJuZhenResp = SCTableResp<__tagChatResultResp, kChatResultResp>;
// No end item is read.
using SCUpUpCustFinsiendResp = SCTableResp<__tagChatResultResp, kUpCustFinsiendResp>;
using CMessageForeseeResp = SCTableResp<__tagAddFrontMsgResp, kAddFrontMsgResp>;
using CModifyUserPwdResp = SCTableResp<__tagModTarvoPasswdResp, kModTarvoPasswdResp>;
