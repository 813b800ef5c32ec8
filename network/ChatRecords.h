#pragma once

#include <cstddef>

#include "NoticeRecords.h"

// Records of the chat, rich, offline and transfer messages, shared with the user interface.
// Plain fields with natural alignment; texts are NUL-terminated local text in fixed char arrays.
// A record that ends with an unsized text (szName[]) is allocated by the caller with room for
// it. The picture record __tagSendPicReq is in NoticeRecords.h.

// A rich chat message with up to three pictures: sent by 1500 and 1711, received by 1500, 1602
// and 1711.
struct __tagSendRichMsg {
    int nFrom;
    int nTo;
    int nMsgId;
    char szTime[20];
    char szNickName[32];
    int nFontColor;
    short nFontSize;
    short nBold;
    short nItalic;
    short nUnderline;
    short nMsgType;
    char szFontName[80];
    char szMsg[512];
    short nSendType;
    short nPicCount; // as sent or received; at most 3 pictures travel
    __tagSendPicReq pics[3];
    int nReserved;
    char szExtra[64];
};
static_assert(sizeof(__tagSendRichMsg) == 1644 && offsetof(__tagSendRichMsg, szMsg) == 158 &&
                  offsetof(__tagSendRichMsg, nSendType) == 670 &&
                  offsetof(__tagSendRichMsg, nPicCount) == 672 &&
                  offsetof(__tagSendRichMsg, pics) == 676 &&
                  offsetof(__tagSendRichMsg, nReserved) == 1576 &&
                  offsetof(__tagSendRichMsg, szExtra) == 1580,
              "rich message");

// What the receiver of a rich message gets: the message, then bytes never filled.
struct __tagRecvRichMsg {
    __tagSendRichMsg msg;
    char reserved[21648 - sizeof(__tagSendRichMsg)];
};
static_assert(sizeof(__tagRecvRichMsg) == 21648, "received rich message");

// 1090 sent: a file offered to a peer.
struct __tagTransFileReq {
    int nPeerId;
    char szFileName[64];
    int nFileSize;
    char szKey[20];
    char szMd5[];
};
static_assert(offsetof(__tagTransFileReq, nFileSize) == 68 &&
                  offsetof(__tagTransFileReq, szKey) == 72 &&
                  offsetof(__tagTransFileReq, szMd5) == 92,
              "file offer");

// 1090 received.
struct __tagTransFileNotice {
    int nFrom;
    char szFileName[64];
    int nFileSize;
    char szKey[20];
    char szMd5[34];
    char szHost[20];
    short nPort;
};
static_assert(sizeof(__tagTransFileNotice) == 148 && offsetof(__tagTransFileNotice, szMd5) == 92 &&
                  offsetof(__tagTransFileNotice, szHost) == 126 &&
                  offsetof(__tagTransFileNotice, nPort) == 146,
              "file offer received");

// 1092 both ways: the answer to an offer (result 0 accepts).
struct __tagTransFileResp {
    int nPeerId;
    char szKey[20];
    short nResult;
    char szHost[20];
    short nPort;
};
static_assert(sizeof(__tagTransFileResp) == 48 && offsetof(__tagTransFileResp, nResult) == 24 &&
                  offsetof(__tagTransFileResp, nPort) == 46,
              "offer answer");

// 1094 to 1097 both ways: a transfer's state (0 to 3) told to the peer.
struct __tagTransFileStateNotice {
    int nPeerId;
    char szKey[20];
    short nState;
};
static_assert(sizeof(__tagTransFileStateNotice) == 28, "transfer state");

// 1100 sent to the file server: direction 0 sends, 1 receives.
struct __tagLoginFileServerReq {
    int nUserId;
    int nDirection;
    char szKey[20];
};
static_assert(sizeof(__tagLoginFileServerReq) == 28, "file-server login");

// 1102 from the file server.
struct __tagLoginFileServerResp {
    char szKey[20];
    int nNumber;
};
static_assert(sizeof(__tagLoginFileServerResp) == 24, "file-server login answer");

// 1103 both ways: one piece of a file, at most 512 bytes.
struct __tagSendFileReq {
    int nNumber;
    int nOffset;
    short nCount;
    char szData[512];
};
static_assert(sizeof(__tagSendFileReq) == 524 && offsetof(__tagSendFileReq, szData) == 10,
              "file piece");

// 1116 from the request operation: a picture asked of the picture server.
struct __tagGetPicContentReq {
    int nUserId;
    char szFileName[];
};
static_assert(offsetof(__tagGetPicContentReq, szFileName) == 4, "picture asked");

// The request operation that names a running picture transfer; nothing is sent.
struct __tagPicFileContent {
    int nUserId;
    char szFileName[];
};
static_assert(offsetof(__tagPicFileContent, szFileName) == 4, "picture named");

// 1703 from the request operation: a piece of a custom picture. The data spans the 514 bytes
// up to the following int.
struct __tagUpCustPicReq {
    short nType;
    int nUserId;
    int nPeerId;
    short nLength;
    char szData[514];
    int nOffset;
    char szCustPicId[16];
};
static_assert(sizeof(__tagUpCustPicReq) == 548 && offsetof(__tagUpCustPicReq, nLength) == 12 &&
                  offsetof(__tagUpCustPicReq, szData) == 14 &&
                  offsetof(__tagUpCustPicReq, nOffset) == 528 &&
                  offsetof(__tagUpCustPicReq, szCustPicId) == 532,
              "custom picture piece");

// 1705 from the request operation.
struct __tagDownCustPicReq {
    short nType;
    int nUserId;
    char szCustPicId[16];
};
static_assert(sizeof(__tagDownCustPicReq) == 24 && offsetof(__tagDownCustPicReq, szCustPicId) == 8,
              "custom picture asked");

// The direction of a custom-picture transfer.
enum CUSTIMG_TYPE { CUSTIMG_UPLOAD = 0, CUSTIMG_DOWNLOAD = 1 };

// 1707.
struct __tagUpCustFinsiendReq {
    short nType;
    int nUserId;
    int nPeerId;
};
static_assert(sizeof(__tagUpCustFinsiendReq) == 12, "custom picture finished");

// 1701: a message proof.
struct __tagAddJuZhengReq {
    short nType;
    char szFrom[32];
    int nFromId;
    char szTo[32];
    int nToId;
    int nMsgId;
    int nTime;
};
static_assert(sizeof(__tagAddJuZhengReq) == 84 && offsetof(__tagAddJuZhengReq, nFromId) == 36 &&
                  offsetof(__tagAddJuZhengReq, szTo) == 40 &&
                  offsetof(__tagAddJuZhengReq, nTime) == 80,
              "message proof");

// 1709: a message preview.
struct __tagAddFrontMsgReq {
    int nFrom;
    int nTo;
    short nType;
    short nLength;
};
static_assert(sizeof(__tagAddFrontMsgReq) == 12, "message preview");

// One crash record of 1720, laid out as the crash record that the program writes: the last
// field carries two texts, one from its first byte (at most 512 bytes sent) and one from its
// 513th (at most 128 bytes sent).
struct __tagCrashInfo {
    short nKind;
    short nVersion;
    char szModule[128];
    int nCode;
    char szTime[32];
    int nAddress;
    char szText[640];
};
static_assert(sizeof(__tagCrashInfo) == 812 && offsetof(__tagCrashInfo, nCode) == 132 &&
                  offsetof(__tagCrashInfo, szTime) == 136 &&
                  offsetof(__tagCrashInfo, nAddress) == 168 &&
                  offsetof(__tagCrashInfo, szText) == 172,
              "crash record");

// 1720: at most 5 records travel; nothing is sent for a count below 1.
struct __tagAddCrashReq {
    short nCount;
    __tagCrashInfo items[5];
};
static_assert(sizeof(__tagAddCrashReq) == 4064 && offsetof(__tagAddCrashReq, items) == 4,
              "crash report");

// 1801: the new password travels as raw text.
struct __tagModTarvoPasswdReq {
    int nUserId;
    char szPassword[];
};
static_assert(offsetof(__tagModTarvoPasswdReq, szPassword) == 4, "password change");

// ---- Replies ---------------------------------------------------------------------------------

// 1501: the answer to a sent message.
struct __tagSendMsgResp {
    short nResult;
    char szMsg[64];
};
static_assert(sizeof(__tagSendMsgResp) == 66, "send answer");

// One int: 1702 and 1704.
struct __tagChatResultResp {
    int nResult;
};
static_assert(sizeof(__tagChatResultResp) == 4, "one int");

// 1710.
struct __tagAddFrontMsgResp {
    int nFrom;
    int nTo;
    short nResult;
};
static_assert(sizeof(__tagAddFrontMsgResp) == 12, "preview answer");

// 1802.
struct __tagModTarvoPasswdResp {
    short nResult;
};
static_assert(sizeof(__tagModTarvoPasswdResp) == 2, "password answer");
