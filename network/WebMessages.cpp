/*
 * Declares the field tables that describe, in order, how each web and chat message body is packed
 * or read, plus the dispatch rows that route received commands to their handlers. Each table names
 * its record type's fields with a kind per field and closes with MSG_END and then MSG_DONE. An
 * array is written as a count field, an MSG_ARRAY entry, the element's fields and MSG_ARRAY_END.
 * The macros at the top hold field lists that several records share, so changing one changes every
 * table that uses it.
 */
#include "WebMessages.h"

// Field lists that a request and its reply share.
#define LINK_HEAD_FIELDS(T)                                                                        \
    MSG_INT(T, nFrom), MSG_INT(T, nTo), MSG_INT(T, nMsgId), MSG_SHORT(T, nType),                   \
        MSG_SHORT(T, nFlag), MSG_UTF8(T, szTitle), MSG_RAW(T, szUrl)

// The seven fields that open both the member request and the member notice; the remark after them
// is MSG_LAST_UTF8 in kSetMemberInfoReq but plain MSG_UTF8 in kGroupMemberInfoNotice.
#define GROUP_MEMBER_HEAD_FIELDS(T)                                                                \
    MSG_INT(T, nGroupId), MSG_INT(T, nUserId), MSG_SHORT(T, nRole), MSG_UTF8(T, szNickName),       \
        MSG_UTF8(T, szCard), MSG_SHORT(T, nSex), MSG_INT(T, nState)

// Written for __tagGroupFileItem alone; it is both the whole single-item table and the element
// list inside the group file list, so the two always match.
#define GROUP_FILE_FIELDS                                                                          \
    MSG_INT(__tagGroupFileItem, nGroupId), MSG_INT(__tagGroupFileItem, nUserId),                   \
        MSG_INT(__tagGroupFileItem, nFileId), MSG_INT(__tagGroupFileItem, nSize),                  \
        MSG_SHORT(__tagGroupFileItem, nType), MSG_SHORT(__tagGroupFileItem, nFlag),                \
        MSG_UTF8(__tagGroupFileItem, szName), MSG_RAW(__tagGroupFileItem, szUrl),                  \
        MSG_RAW(__tagGroupFileItem, szPicUrl)

// ---- Requests --------------------------------------------------------------------------------

const MsgField kSendWelcomeReq[] = {
    MSG_INT(__tagSendWelcome, nFrom),
    MSG_INT(__tagSendWelcome, nTo),
    MSG_LAST_UTF8(__tagSendWelcome, szText),
    MSG_END,
    MSG_DONE,
};

// Sent as 1605 and read from 1606.
const MsgField kVisitorState[] = {
    MSG_COUNT(_tagVisitorState, nCount),
    MSG_ARRAY(_tagVisitorState, visitors, __tagVisitorStateItem, ARRAY_NEEDS_ENTRIES),
    MSG_INT(__tagVisitorStateItem, nVisitorId),
    MSG_SHORT(__tagVisitorStateItem, nState),
    MSG_END,
    MSG_ARRAY_END,
    MSG_END,
    MSG_DONE,
};

// The word is the final field after the user id, as the text is in kSendWelcomeReq.
const MsgField kWelcomePhraseReq[] = {
    MSG_INT(__tagSetWelcomeWordReq, nUserId),
    MSG_LAST_UTF8(__tagSetWelcomeWordReq, szWord),
    MSG_END,
    MSG_DONE,
};

const MsgField kGetFriendAddressReq[] = {
    MSG_INT(__tagGetFriendAddressReq, nUserId),
    MSG_END,
    MSG_DONE,
};

// Link head, picture URL and, last, the send time; kReceiveUrlResp has the same order but reads
// the time with MSG_RAW instead of MSG_LAST_RAW.
const MsgField kSendUrlReq[] = {
    LINK_HEAD_FIELDS(__tagUrlMsgReq),
    MSG_RAW(__tagUrlMsgReq, szPicUrl),
    MSG_LAST_RAW(__tagUrlMsgReq, szTime),
    MSG_END,
    MSG_DONE,
};

const MsgField kCanSendUrlReq[] = {
    MSG_INT(__tagCanSendUrlReq, nFrom),
    MSG_INT(__tagCanSendUrlReq, nTo),
    MSG_END,
    MSG_DONE,
};

// Both are ints here, while kGetHelperListResp reads the page back as a short.
const MsgField kGetHelperListReq[] = {
    MSG_INT(__tagGetHelperListReq, nUserId),
    MSG_INT(__tagGetHelperListReq, nPage),
    MSG_END,
    MSG_DONE,
};

// Sent and read as 2052.
const MsgField kUserIsWritingNotify[] = {
    MSG_INT(__tagUserIsWritingNotify, nFrom),
    MSG_INT(__tagUserIsWritingNotify, nTo),
    MSG_INT(__tagUserIsWritingNotify, nState),
    MSG_END,
    MSG_DONE,
};

// Six ints, including the time range, in this order.
const MsgField kGetHistoryMsgReq[] = {
    MSG_INT(__tagHistoryMsgReq, nUserId),
    MSG_INT(__tagHistoryMsgReq, nPeerId),
    MSG_INT(__tagHistoryMsgReq, nType),
    MSG_INT(__tagHistoryMsgReq, nBeginTime),
    MSG_INT(__tagHistoryMsgReq, nEndTime),
    MSG_INT(__tagHistoryMsgReq, nPage),
    MSG_END,
    MSG_DONE,
};

// Same shape as kRecvMsgReq below and as kMsgNotifyResp, where the key uses MSG_RAW instead of
// MSG_LAST_RAW.
const MsgField kRenderMsgReq[] = {
    MSG_INT(__tagRenderMsgNotify, nFrom),
    MSG_INT(__tagRenderMsgNotify, nTo),
    MSG_INT(__tagRenderMsgNotify, nMsgId),
    MSG_LAST_RAW(__tagRenderMsgNotify, szMsgKey),
    MSG_END,
    MSG_DONE,
};

const MsgField kRecvMsgReq[] = {
    MSG_INT(__tagRecvMsgNotify, nFrom),
    MSG_INT(__tagRecvMsgNotify, nTo),
    MSG_INT(__tagRecvMsgNotify, nMsgId),
    MSG_LAST_RAW(__tagRecvMsgNotify, szMsgKey),
    MSG_END,
    MSG_DONE,
};

// Unlike kSendUrlReq, the group request ends at the picture URL and carries no time.
const MsgField kGroupUrlMsgReq[] = {
    LINK_HEAD_FIELDS(__tagGroupUrlMsgReq),
    MSG_LAST_RAW(__tagGroupUrlMsgReq, szPicUrl),
    MSG_END,
    MSG_DONE,
};

const MsgField kRenderOffMsgNotify[] = {
    MSG_INT(__tagRenderOffMsgNotify, nUserId),
    MSG_INT(__tagRenderOffMsgNotify, nPeerId),
    MSG_END,
    MSG_DONE,
};

// Two ints, the id before the parameter.
const MsgField kSimpleReqByID[] = {
    MSG_INT(__tagSimpleReqByID, nId),
    MSG_INT(__tagSimpleReqByID, nParam),
    MSG_END,
    MSG_DONE,
};

const MsgField kSetMemberInfoReq[] = {
    GROUP_MEMBER_HEAD_FIELDS(__tagGroupMember),
    MSG_LAST_UTF8(__tagGroupMember, szRemark),
    MSG_END,
    MSG_DONE,
};

// No fields at all, only the end and done markers, for a message whose body is empty.
const MsgField kEndOnlyReq[] = {MSG_END, MSG_DONE};

// The body is one text field and nothing else.
const MsgField kSendGraphicMsg[] = {MSG_LAST_UTF8(__tagUnifiedMsg, szText), MSG_END, MSG_DONE};

// The count comes before the recipient array, whose entries are bare ints given by MSG_ENTRY
// rather than a record's fields; the text follows the array.
const MsgField kSendCastMsg[] = {
    MSG_INT(__tagCastMsgReq, nFrom),
    MSG_COUNT(__tagCastMsgReq, nCount),
    MSG_ARRAY(__tagCastMsgReq, nTo, int, 0),
    MSG_ENTRY(FIELD_INT, int),
    MSG_ARRAY_END,
    MSG_LAST_UTF8(__tagCastMsgReq, szText),
    MSG_END,
    MSG_DONE,
};

// ---- Replies and notices ---------------------------------------------------------------------

const MsgField kWebAddFriendNotice[] = {
    MSG_INT(__tagWebAddFriendNotice, nShopId),
    MSG_INT(__tagWebAddFriendNotice, nVisitorId),
    MSG_SHORT(__tagWebAddFriendNotice, nType),
    MSG_INT(__tagWebAddFriendNotice, nTime),
    MSG_INT(__tagWebAddFriendNotice, nState),
    MSG_RAW(__tagWebAddFriendNotice, szIp),
    MSG_UTF8(__tagWebAddFriendNotice, szName),
    MSG_UTF8(__tagWebAddFriendNotice, szFrom),
    MSG_UTF8(__tagWebAddFriendNotice, szPage),
    MSG_END,
    MSG_DONE,
};

// Visitor id as an int, its state as a short.
const MsgField kWebStateNotice[] = {
    MSG_INT(__tagWebStateNotice, nVisitorId),
    MSG_SHORT(__tagWebStateNotice, nState),
    MSG_END,
    MSG_DONE,
};

// The web notices in their own messages: every field in order, the first one included (the
// offline notice reply stores them otherwise).
const MsgField kWebInfoOrderStateNotice[] = {
    MSG_INT(__tagWebInfoOrderStateNotice, nId),
    MSG_INT(__tagWebInfoOrderStateNotice, nUserId),
    MSG_UTF8(__tagWebInfoOrderStateNotice, szOrderId),
    MSG_INT(__tagWebInfoOrderStateNotice, nState),
    MSG_SHORT(__tagWebInfoOrderStateNotice, nType),
    MSG_RAW(__tagWebInfoOrderStateNotice, szContent),
    MSG_INT(__tagWebInfoOrderStateNotice, nTime),
    MSG_UTF8(__tagWebInfoOrderStateNotice, szBuyer),
    MSG_UTF8(__tagWebInfoOrderStateNotice, szSeller),
    MSG_END,
    MSG_DONE,
};

// Title as UTF-8 but content as raw bytes, as in the other two web info notices.
const MsgField kWebInfoSysMsgNotice[] = {
    MSG_INT(__tagWebInfoSysMsgNotice, nId),
    MSG_INT(__tagWebInfoSysMsgNotice, nUserId),
    MSG_UTF8(__tagWebInfoSysMsgNotice, szTitle),
    MSG_RAW(__tagWebInfoSysMsgNotice, szContent),
    MSG_INT(__tagWebInfoSysMsgNotice, nTime),
    MSG_END,
    MSG_DONE,
};

// Sender and nickname sit between the user id and the title.
const MsgField kWebInfoInnerMsgNotice[] = {
    MSG_INT(__tagWebInfoInnerMsgNotice, nId),
    MSG_INT(__tagWebInfoInnerMsgNotice, nUserId),
    MSG_INT(__tagWebInfoInnerMsgNotice, nFrom),
    MSG_UTF8(__tagWebInfoInnerMsgNotice, szNickName),
    MSG_UTF8(__tagWebInfoInnerMsgNotice, szTitle),
    MSG_RAW(__tagWebInfoInnerMsgNotice, szContent),
    MSG_INT(__tagWebInfoInnerMsgNotice, nTime),
    MSG_END,
    MSG_DONE,
};

// Unlike 1601, every text of the reminder travels as UTF-8.
const MsgField kVisitorRemind[] = {
    MSG_INT(__tagVisitorRemind, nShopId),
    MSG_INT(__tagVisitorRemind, nVisitorId),
    MSG_SHORT(__tagVisitorRemind, nType),
    MSG_UTF8(__tagVisitorRemind, szIp),
    MSG_UTF8(__tagVisitorRemind, szName),
    MSG_UTF8(__tagVisitorRemind, szFrom),
    MSG_UTF8(__tagVisitorRemind, szPage),
    MSG_UTF8(__tagVisitorRemind, szTime),
    MSG_END,
    MSG_DONE,
};

// The same first four fields as kWebAddFriendNotice, and nothing after them.
const MsgField kUpdateEmbedPage[] = {
    MSG_INT(__tagUpdateEmbedPage, nShopId),
    MSG_INT(__tagUpdateEmbedPage, nVisitorId),
    MSG_SHORT(__tagUpdateEmbedPage, nType),
    MSG_INT(__tagUpdateEmbedPage, nTime),
    MSG_END,
    MSG_DONE,
};

// The user id again, then the address as UTF-8, matching kGetFriendAddressReq's single id.
const MsgField kGetFriendAddressResp[] = {
    MSG_INT(__tagGetFriendAddressResp, nUserId),
    MSG_UTF8(__tagGetFriendAddressResp, szAddress),
    MSG_END,
    MSG_DONE,
};

const MsgField kUrlResultResp[] = {MSG_SHORT(__tagUrlResultResp, nResult), MSG_END, MSG_DONE};

const MsgField kReceiveUrlResp[] = {
    LINK_HEAD_FIELDS(__tagReceiveUrlResp),
    MSG_RAW(__tagReceiveUrlResp, szPicUrl),
    MSG_RAW(__tagReceiveUrlResp, szTime),
    MSG_END,
    MSG_DONE,
};

// Page as a short, then the count and the helpers; each helper has seven fields, and its head is
// the only raw one among its texts.
const MsgField kGetHelperListResp[] = {
    MSG_INT(__tagGetHelperListResp, nUserId),
    MSG_SHORT(__tagGetHelperListResp, nPage),
    MSG_COUNT(__tagGetHelperListResp, nCount),
    MSG_ARRAY(__tagGetHelperListResp, helpers, __tagHelperItem, 0),
    MSG_INT(__tagHelperItem, nUserId),
    MSG_SHORT(__tagHelperItem, nType),
    MSG_UTF8(__tagHelperItem, szAccount),
    MSG_UTF8(__tagHelperItem, szNickName),
    MSG_RAW(__tagHelperItem, szHead),
    MSG_UTF8(__tagHelperItem, szSign),
    MSG_SHORT(__tagHelperItem, nState),
    MSG_END,
    MSG_ARRAY_END,
    MSG_END,
    MSG_DONE,
};

// The count comes first; the three ints after it are read before the messages.
const MsgField kGetHistoryMsgResp[] = {
    MSG_COUNT(__tagGetHistoryMsgResp, nCount),
    MSG_INT(__tagGetHistoryMsgResp, nUserId),
    MSG_INT(__tagGetHistoryMsgResp, nPeerId),
    MSG_INT(__tagGetHistoryMsgResp, nTotal),
    MSG_ARRAY(__tagGetHistoryMsgResp, szMsg, char[4096], 0),
    MSG_ENTRY(FIELD_UTF8, char[4096]),
    MSG_END,
    MSG_ARRAY_END,
    MSG_END,
    MSG_DONE,
};

const MsgField kMsgNotifyResp[] = {
    MSG_INT(__tagMsgNotifyResp, nFrom),
    MSG_INT(__tagMsgNotifyResp, nTo),
    MSG_INT(__tagMsgNotifyResp, nMsgId),
    MSG_RAW(__tagMsgNotifyResp, szMsgKey),
    MSG_END,
    MSG_DONE,
};

// The request's order, with the picture URL as MSG_RAW instead of MSG_LAST_RAW.
const MsgField kGroupUrlMsgResp[] = {
    LINK_HEAD_FIELDS(__tagGroupUrlMsgResp),
    MSG_RAW(__tagGroupUrlMsgResp, szPicUrl),
    MSG_END,
    MSG_DONE,
};

// One file item on its own: the shared list followed by the end marker.
const MsgField kGroupFileItem[] = {GROUP_FILE_FIELDS, MSG_END, MSG_DONE};

// Group id, then the count, then each file with the same fields as kGroupFileItem.
const MsgField kGroupFileListResp[] = {
    MSG_INT(__tagGroupFileListResp, nGroupId),
    MSG_COUNT(__tagGroupFileListResp, nCount),
    MSG_ARRAY(__tagGroupFileListResp, files, __tagGroupFileItem, 0),
    GROUP_FILE_FIELDS,
    MSG_END,
    MSG_END,
    MSG_ARRAY_END,
    MSG_END,
    MSG_DONE,
};

// Seven UTF-8 strings and no number.
const MsgField kHttpResource[] = {
    MSG_UTF8(__tagHttpResource, szType),
    MSG_UTF8(__tagHttpResource, szVersion),
    MSG_UTF8(__tagHttpResource, szName),
    MSG_UTF8(__tagHttpResource, szHost),
    MSG_UTF8(__tagHttpResource, szPath),
    MSG_UTF8(__tagHttpResource, szUrl),
    MSG_UTF8(__tagHttpResource, szDesc),
    MSG_END,
    MSG_DONE,
};

// An int result followed by a UTF-8 message id.
const MsgField kRecvGraphicMsgResp[] = {
    MSG_INT(__tagRecvGraphicMsgResp, nResult),
    MSG_UTF8(__tagRecvGraphicMsgResp, szMsgId),
    MSG_END,
    MSG_DONE,
};

const MsgField kRecvGraphicMsg[] = {MSG_UTF8(__tagRecvGraphicMsg, szMsg), MSG_END, MSG_DONE};

const MsgField kGroupMemberInfoNotice[] = {
    GROUP_MEMBER_HEAD_FIELDS(__tagGroupMemberInfoNotice),
    MSG_UTF8(__tagGroupMemberInfoNotice, szRemark),
    MSG_END,
    MSG_DONE,
};

// Version as an int, then the URL as UTF-8.
const MsgField kClientUpdateInfoResp[] = {
    MSG_INT(__tagClientUpdateInfoResp, nVersion),
    MSG_UTF8(__tagClientUpdateInfoResp, szUrl),
    MSG_END,
    MSG_DONE,
};

namespace {

// Each row ties one received command to its handler, all with DISPATCH_DELIVER, in ascending
// command order; several commands share a handler, such as 2077 and 2079, 2081 and 2089, and 2082
// and 2085.
const DispatchRow kRows[] = {
    DISPATCH_TABLE(1601, DISPATCH_DELIVER, SCWebAddFriendNotice),
    DISPATCH_TABLE(1603, DISPATCH_DELIVER, SCWebStateNotice),
    DISPATCH_TABLE(1606, DISPATCH_DELIVER, CSVisitorStateResp),
    DISPATCH_TABLE(1610, DISPATCH_DELIVER, SCWebInfoOrderStateNotice),
    DISPATCH_TABLE(1611, DISPATCH_DELIVER, SCWebInfoSysMsgNotice),
    DISPATCH_TABLE(1612, DISPATCH_DELIVER, SCWebInfoInnerMsgNotice),
    DISPATCH_TABLE(2001, DISPATCH_DELIVER, CSVisitorRemindReq),
    DISPATCH_TABLE(2002, DISPATCH_DELIVER, CSUpdateEmbedPage),
    DISPATCH_TABLE(2032, DISPATCH_DELIVER, SCGetFriendAddressResp),
    DISPATCH_TABLE(2042, DISPATCH_DELIVER, CSSendUrlResp),
    DISPATCH_TABLE(2043, DISPATCH_DELIVER, CSReceiveUrlResp),
    DISPATCH_TABLE(2045, DISPATCH_DELIVER, CSCanSendUrlResp),
    DISPATCH_TABLE(2051, DISPATCH_DELIVER, SCGetHelperListResp),
    DISPATCH_TABLE(2052, DISPATCH_DELIVER, SCGetUserIsWritingNotify),
    DISPATCH_TABLE(2061, DISPATCH_DELIVER, SCGetHistoryMsgResp),
    DISPATCH_TABLE(2062, DISPATCH_DELIVER, SCGetRenderMsgNotify),
    DISPATCH_TABLE(2063, DISPATCH_DELIVER, SCGetRecvMsgNotify),
    DISPATCH_TABLE(2064, DISPATCH_DELIVER, SCGetRecvUrlNotify),
    DISPATCH_TABLE(2066, DISPATCH_DELIVER, SCGroupUrlMsgResp),
    DISPATCH_TABLE(2071, DISPATCH_DELIVER, SCShareGroupFileResp),
    DISPATCH_TABLE(2073, DISPATCH_DELIVER, SCGroupFileListResp),
    DISPATCH_TABLE(2077, DISPATCH_DELIVER, SCHttpResource),
    DISPATCH_TABLE(2079, DISPATCH_DELIVER, SCHttpResource),
    DISPATCH_TABLE(2081, DISPATCH_DELIVER, SCRecvGraphicMsgResp),
    DISPATCH_TABLE(2082, DISPATCH_DELIVER, SCRecvGraphicMsg),
    DISPATCH_TABLE(2085, DISPATCH_DELIVER, SCRecvGraphicMsg),
    DISPATCH_TABLE(2089, DISPATCH_DELIVER, SCRecvGraphicMsgResp),
    DISPATCH_TABLE(2092, DISPATCH_DELIVER, SCGroupMemberInfoNoticeResp),
    DISPATCH_TABLE(2094, DISPATCH_DELIVER, SCClientUpdateInfoResp),
};

} // namespace

// The row count comes from the array's size, 29 here, so a row added to kRows is counted with no
// other change.
const DispatchFamily g_webDispatch = {kRows, sizeof kRows / sizeof kRows[0]};
