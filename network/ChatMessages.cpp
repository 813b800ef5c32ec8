/*
 * Lays out, as field tables, the bodies of the chat, file-transfer, picture, custom-picture,
 * crash-report and password messages, and lists this family's received commands. A request class
 * hands its record and table to CSBase::packTable, and a reply type reads its record through its
 * table; the order of a table's entries is the order of the items in the body. The transfer state
 * and the picture request choose their command when they are packed. g_chatDispatch exposes the
 * receive rows, each naming a command, how it is handled and the type that reads it.
 */
#include "ChatMessages.h"

#include <winsock2.h>
#include <windows.h>

#include "NetHelper.h"
#include "TransFileManager.h"

// A rich message up to the short before its picture count, in every form it travels in.
#define RICH_MSG_HEAD_FIELDS                                                                       \
    MSG_INT(__tagSendRichMsg, nFrom), MSG_INT(__tagSendRichMsg, nTo),                              \
        MSG_INT(__tagSendRichMsg, nMsgId), CHAT_TEXT_FIELDS(__tagSendRichMsg),                     \
        MSG_SHORT(__tagSendRichMsg, nSendType)

// ---- Requests --------------------------------------------------------------------------------

const MsgField kTransFileReq[] = {
    MSG_INT(__tagTransFileReq, nPeerId),
    // The name is sent up to its NUL but never past the 63rd byte of its field.
    MSG_TEXT_PART(FIELD_UTF8, __tagTransFileReq, szFileName, 0,
                  sizeof(__tagTransFileReq::szFileName) - 1),
    MSG_INT(__tagTransFileReq, nFileSize),
    MSG_RAW(__tagTransFileReq, szKey),
    MSG_LAST_RAW(__tagTransFileReq, szMd5),
    MSG_DONE,
};

// Sent by 1092 and read from it.
const MsgField kTransFileResp[] = {
    MSG_INT(__tagTransFileResp, nPeerId),   MSG_RAW(__tagTransFileResp, szKey),
    MSG_SHORT(__tagTransFileResp, nResult), MSG_RAW(__tagTransFileResp, szHost),
    MSG_SHORT(__tagTransFileResp, nPort),   MSG_DONE,
};

// Sent by 1094 to 1097 and read from them.
const MsgField kTransFileState[] = {
    MSG_INT(__tagTransFileStateNotice, nPeerId),
    MSG_RAW(__tagTransFileStateNotice, szKey),
    MSG_SHORT(__tagTransFileStateNotice, nState),
    MSG_DONE,
};

const MsgField kLoginFileServerReq[] = {
    MSG_INT(__tagLoginFileServerReq, nUserId),
    MSG_INT(__tagLoginFileServerReq, nDirection),
    MSG_RAW(__tagLoginFileServerReq, szKey),
    MSG_DONE,
};

// A count item from nCount, then that many bytes of szData; COUNT_NOT_NEGATIVE is the flag that
// makes a negative count send nothing.
const MsgField kSendFile[] = {
    MSG_INT(__tagSendFileReq, nNumber),
    MSG_INT(__tagSendFileReq, nOffset),
    MSG_COUNT(__tagSendFileReq, nCount),
    MSG_COUNTED_BINARY(__tagSendFileReq, szData, COUNT_NOT_NEGATIVE),
    MSG_DONE,
};

// Sent by 1110 and 1111 and read from the picture notices 1110 to 1113.
const MsgField kSendPicReq[] = {PICTURE_FIELDS(__tagSendPicReq), MSG_END, MSG_DONE};

const MsgField kGetPicContentReq[] = {
    MSG_INT(__tagGetPicContentReq, nUserId),
    MSG_LAST_RAW(__tagGetPicContentReq, szFileName),
    MSG_DONE,
};

// Each picture group is the picture fields closed by its own end item; nReserved and szExtra
// follow the array, and the body's end item closes the message. Example: two pictures give count,
// group, end, group, end, nReserved, szExtra, end.
const MsgField kSendRichMsg[] = {
    RICH_MSG_HEAD_FIELDS,
    MSG_COUNT(__tagSendRichMsg, nPicCount),
    MSG_ARRAY(__tagSendRichMsg, pics, __tagSendPicReq, 0),
    PICTURE_FIELDS(__tagSendPicReq),
    MSG_END,
    MSG_ARRAY_END,
    MSG_INT(__tagSendRichMsg, nReserved),
    MSG_RAW(__tagSendRichMsg, szExtra),
    MSG_END,
    MSG_DONE,
};

const MsgField kAddJuZhengReq[] = {
    MSG_SHORT(__tagAddJuZhengReq, nType),
    MSG_RAW(__tagAddJuZhengReq, szFrom),
    MSG_INT(__tagAddJuZhengReq, nFromId),
    MSG_RAW(__tagAddJuZhengReq, szTo),
    MSG_INT(__tagAddJuZhengReq, nToId),
    MSG_INT(__tagAddJuZhengReq, nMsgId),
    MSG_INT(__tagAddJuZhengReq, nTime),
    MSG_END,
    MSG_DONE,
};

// The same count and data pair as kSendFile but without COUNT_NOT_NEGATIVE, so a negative length
// still sends the message, with no data bytes; nOffset and the picture id follow the data.
const MsgField kUpCustPicReq[] = {
    MSG_SHORT(__tagUpCustPicReq, nType),
    MSG_INT(__tagUpCustPicReq, nUserId),
    MSG_INT(__tagUpCustPicReq, nPeerId),
    MSG_COUNT(__tagUpCustPicReq, nLength),
    MSG_COUNTED_BINARY(__tagUpCustPicReq, szData, 0),
    MSG_INT(__tagUpCustPicReq, nOffset),
    MSG_RAW(__tagUpCustPicReq, szCustPicId),
    MSG_DONE,
};

const MsgField kDownCustPicReq[] = {
    MSG_SHORT(__tagDownCustPicReq, nType),
    MSG_INT(__tagDownCustPicReq, nUserId),
    MSG_RAW(__tagDownCustPicReq, szCustPicId),
    MSG_DONE,
};

const MsgField kUpCustFinsiendReq[] = {
    MSG_SHORT(__tagUpCustFinsiendReq, nType),
    MSG_INT(__tagUpCustFinsiendReq, nUserId),
    MSG_INT(__tagUpCustFinsiendReq, nPeerId),
    MSG_END,
    MSG_DONE,
};

const MsgField kAddFrontMsgReq[] = {
    MSG_INT(__tagAddFrontMsgReq, nFrom),
    MSG_INT(__tagAddFrontMsgReq, nTo),
    MSG_SHORT(__tagAddFrontMsgReq, nType),
    MSG_SHORT(__tagAddFrontMsgReq, nLength),
    MSG_END,
    MSG_DONE,
};

// nReserved follows the shared head directly, with only the end item after it.
const MsgField kRichMsgForesee[] = {
    RICH_MSG_HEAD_FIELDS,
    MSG_INT(__tagSendRichMsg, nReserved),
    MSG_END,
    MSG_DONE,
};

// Each crash record ends with its own end item inside the array, and the list gets one more after
// MSG_ARRAY_END. The two text parts cover bytes 0 to 511 and 512 to 639 of szText.
const MsgField kAddCrashReq[] = {
    MSG_COUNT(__tagAddCrashReq, nCount),
    MSG_ARRAY(__tagAddCrashReq, items, __tagCrashInfo, ARRAY_NEEDS_ENTRIES),
    MSG_SHORT(__tagCrashInfo, nKind),
    MSG_SHORT(__tagCrashInfo, nVersion),
    MSG_RAW(__tagCrashInfo, szModule),
    MSG_INT(__tagCrashInfo, nCode),
    MSG_RAW(__tagCrashInfo, szTime),
    MSG_INT(__tagCrashInfo, nAddress),
    // The last field's two texts, each bounded to its part of the field.
    MSG_TEXT_PART(FIELD_RAW, __tagCrashInfo, szText, 0, 512),
    MSG_TEXT_PART(FIELD_RAW, __tagCrashInfo, szText, 512, 128),
    MSG_END,
    MSG_ARRAY_END,
    MSG_END,
    MSG_DONE,
};

// Unlike kGetPicContentReq, an end item follows the last raw field.
const MsgField kModTarvoPasswdReq[] = {
    MSG_INT(__tagModTarvoPasswdReq, nUserId),
    MSG_LAST_RAW(__tagModTarvoPasswdReq, szPassword),
    MSG_END,
    MSG_DONE,
};

bool CSTransFileStateNotice::pack(const __tagTransFileStateNotice* record)
{
    // Checked before the command is built, since state 4 would give 1098, outside the state
    // notices. Example: state 2 is sent as 1096.
    if (!record || record->nState < 0 || record->nState > 3)
        return failPack();
    return packTable(1094 + record->nState, kTransFileState, record);
}

bool CSSendPicReq::pack(const __tagSendPicReq* record, int type)
{
    // A null record also drops any earlier packet, so sendLength becomes 0.
    return record ? packTable(type, kSendPicReq, record) : failPack();
}

CModifyUserPwd::~CModifyUserPwd()
{
    // Wipes the whole buffer, not only the sent bytes, before ~CSBase frees it; SecureZeroMemory
    // is not removed by the optimizer.
    if (packet)
        SecureZeroMemory(packet, PACKET_SIZE);
}

// ---- Replies and notices ---------------------------------------------------------------------

const MsgField kTransFileNotice[] = {
    MSG_INT(__tagTransFileNotice, nFrom),     MSG_UTF8(__tagTransFileNotice, szFileName),
    MSG_INT(__tagTransFileNotice, nFileSize), MSG_RAW(__tagTransFileNotice, szKey),
    MSG_RAW(__tagTransFileNotice, szMd5),     MSG_RAW(__tagTransFileNotice, szHost),
    MSG_SHORT(__tagTransFileNotice, nPort),   MSG_DONE,
};

const MsgField kLoginFileServerResp[] = {
    MSG_RAW(__tagLoginFileServerResp, szKey),
    MSG_INT(__tagLoginFileServerResp, nNumber),
    MSG_DONE,
};

// Reads a piece differently from how kSendFile writes one: the count is a short and the data a
// string item stored as it is.
const MsgField kRecvFile[] = {
    MSG_INT(__tagSendFileReq, nNumber),
    MSG_INT(__tagSendFileReq, nOffset),
    MSG_SHORT(__tagSendFileReq, nCount),
    MSG_DATA(__tagSendFileReq, szData),
    MSG_DONE,
};

// The received message is the rich message at the start of its record.
static_assert(offsetof(__tagRecvRichMsg, msg) == 0, "message first");
// Unlike kSendRichMsg, nReserved and szExtra are read before the pictures, and the array may go on
// past a picture group that fails.
const MsgField kRecvRichMsg[] = {
    RICH_MSG_HEAD_FIELDS,
    MSG_COUNT(__tagSendRichMsg, nPicCount),
    MSG_INT(__tagSendRichMsg, nReserved),
    MSG_RAW(__tagSendRichMsg, szExtra),
    MSG_ARRAY(__tagSendRichMsg, pics, __tagSendPicReq, ARRAY_ENTRY_MAY_FAIL),
    PICTURE_FIELDS(__tagSendPicReq),
    MSG_END,
    MSG_ARRAY_END,
    MSG_END,
    MSG_DONE,
};

const MsgField kSendMsgResp[] = {
    MSG_SHORT(__tagSendMsgResp, nResult),
    MSG_UTF8(__tagSendMsgResp, szMsg),
    MSG_END,
    MSG_DONE,
};

const MsgField kChatResultResp[] = {MSG_INT(__tagChatResultResp, nResult), MSG_END, MSG_DONE};

// The record of kChatResultResp, read without its end item.
const MsgField kUpCustFinsiendResp[] = {MSG_INT(__tagChatResultResp, nResult), MSG_DONE};

const MsgField kAddFrontMsgResp[] = {
    MSG_INT(__tagAddFrontMsgResp, nFrom),
    MSG_INT(__tagAddFrontMsgResp, nTo),
    MSG_SHORT(__tagAddFrontMsgResp, nResult),
    MSG_END,
    MSG_DONE,
};

const MsgField kModTarvoPasswdResp[] = {MSG_SHORT(__tagModTarvoPasswdResp, nResult), MSG_END,
                                        MSG_DONE};

// ---- Receive dispatch ------------------------------------------------------------------------

namespace {

// 1110 and 1111: the announced picture is fetched from the picture server.
void StartPicDownload(ClientWrapper*, int command, void* record, int)
{
    // The command, 1110 or 1111, tells the helper whether the notice is person to person or for a
    // group.
    NetHelper::Instance().onSendPicNotice(static_cast<__tagSendPicReq*>(record), command);
}

// 1112 and 1113: the picture message is stored and reported as arrived.
void StorePicMsg(ClientWrapper* conn, int command, void* record, int)
{
    SavePicMsg(conn, command, static_cast<const __tagSendPicReq*>(record));
}

// 1094, 1096 and 1097 all end a transfer in onEnded while 1095 alone goes to onReady; 1500, 1602
// and 1711 are all read as a full rich message with pictures.
const DispatchRow kChatRows[] = {
    // The file transfers act on the offer, the answer and the states before they are delivered.
    DISPATCH_TABLE_HANDLED(1090, DISPATCH_HANDLE_FIRST, SCTransFileNotice,
                           TransFileNotices::onOffer),
    DISPATCH_TABLE_HANDLED(1092, DISPATCH_HANDLE_FIRST, SCTransFileHandleNotice,
                           TransFileNotices::onAnswer),
    DISPATCH_TABLE_HANDLED(1094, DISPATCH_HANDLE_FIRST, SCTransFileCancelNotice,
                           TransFileNotices::onEnded),
    // The peer is ready for the transfer: for the file transfer, never for the user interface.
    DISPATCH_TABLE_HANDLED(1095, DISPATCH_HANDLE, SCTransFileCancelNotice,
                           TransFileNotices::onReady),
    DISPATCH_TABLE_HANDLED(1096, DISPATCH_HANDLE_FIRST, SCTransFileCancelNotice,
                           TransFileNotices::onEnded),
    DISPATCH_TABLE_HANDLED(1097, DISPATCH_HANDLE_FIRST, SCTransFileCancelNotice,
                           TransFileNotices::onEnded),
    DISPATCH_TABLE_HANDLED(CMD_P2P_PIC_NOTICE, DISPATCH_HANDLE, SCSendPicNotice, StartPicDownload),
    DISPATCH_TABLE_HANDLED(CMD_GROUP_PIC_NOTICE, DISPATCH_HANDLE, SCSendPicNotice,
                           StartPicDownload),
    DISPATCH_TABLE_HANDLED(CMD_P2P_PIC_ARRIVED, DISPATCH_HANDLE, SCSendPicNotice, StorePicMsg),
    DISPATCH_TABLE_HANDLED(CMD_GROUP_PIC_ARRIVED, DISPATCH_HANDLE, SCSendPicNotice, StorePicMsg),
    DISPATCH_TABLE(1500, DISPATCH_DELIVER, SCRecvRichMsg),
    DISPATCH_TABLE(1501, DISPATCH_DELIVER, SCSendMsgResp),
    DISPATCH_TABLE(1602, DISPATCH_DELIVER, SCRecvRichMsg),
    DISPATCH_TABLE(1702, DISPATCH_DELIVER, CAddJuZhenResp),
    DISPATCH_TABLE(1704, DISPATCH_DELIVER, SCUpUpCustFinsiendResp),
    DISPATCH_TABLE(1710, DISPATCH_DELIVER, CMessageForeseeResp),
    DISPATCH_TABLE(1711, DISPATCH_DELIVER, SCRecvRichMsg),
    DISPATCH_TABLE(1802, DISPATCH_DELIVER, CModifyUserPwdResp),
};

} // namespace

// The row count comes from the array size, so a row added to kChatRows needs no other change.
const DispatchFamily g_chatDispatch = {kChatRows, sizeof kChatRows / sizeof kChatRows[0]};
