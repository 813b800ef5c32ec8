// The picture and custom-picture operations of NetHelper.
#include <winsock2.h>

#include <cstring>

#include "BaseInfo.h"
#include "ChatMessages.h"
#include "ClientWrapper.h"
#include "Convert.h"
#include "CustPic.h"
#include "NetHelper.h"
#include "NetLog.h"
#include "TransPic.h"
#include "UserConfig.h"

namespace {

const char* const kClass = "NetHelper";

// A file name field of a caller's or server's record, read no further than its 260 bytes.
std::string FileNameOf(const char* field)
{
    // strnlen stops at 260 even when the field has no NUL, so a full field yields a 260-character
    // name instead of reading past the record.
    return std::string(field, strnlen(field, 260));
}

// The folder received pictures go to: the user's file-transfer folder, else the data store's
// receive folder.
std::string ReceiveFolder()
{
    // Zero-filled so that, when GetFileTransferConfig fails or leaves the path blank, the folder
    // stays empty and the data store's path is used instead.
    alignas(FileTransfer) char settings[260] = {};
    std::string folder;
    if (UserConfig::Instance().GetFileTransferConfig(reinterpret_cast<FileTransfer*>(settings)))
        folder.assign(settings, strnlen(settings, sizeof(FileTransfer::szRecvPath)));
    if (folder.empty()) {
        wchar_t recvPath[BaseInfo::PATH_SIZE] = {};
        BaseInfo::Instance().GetRecvFilePath(recvPath);
        // Forces a terminator in case GetRecvFilePath fills the whole buffer.
        recvPath[BaseInfo::PATH_SIZE - 1] = 0;
        folder = UnicodeToAnsi(recvPath);
    }
    return folder;
}

// Packs one message of a transfer's request and queues it on that transfer's connection.
template <class Message, class Record>
bool SendOnTransfer(PicTransferMap& transfers, const std::string& key, const Record* record)
{
    Message message;
    // A message that fails to pack is never queued, and the caller sees false.
    if (!message.pack(record))
        return false;
    return transfers.sendOnTransfer(key, message.packet, message.sendLength());
}

} // namespace

// Starts a download for a peer's picture notice. The picture's file name is both the transfer key
// and the name the file is saved under, appended directly to ReceiveFolder(). startPicTrans must
// register the transfer before connectPicTrans looks it up by that name.
void NetHelper::onSendPicNotice(__tagSendPicReq* record, int type)
{
    // An empty name or a size of zero or less is dropped with no report to the user interface.
    if (!record || record->szFileName[0] == '\0' || record->nFileSize <= 0)
        return;
    // The name comes from a peer: it names a file in the receive folder, nothing else.
    if (!IsPlainFileName(record->szFileName, sizeof record->szFileName)) {
        NET_LOG(kClass, "NetHelper::onSendPicNotice refused picture name");
        // A refused name is reported with the failure code for this picture type.
        ReportPicNotice(m_uiCallback, PicFailureCode(type), record);
        return;
    }
    std::string name = FileNameOf(record->szFileName);
    m_transPicManager->startPicTrans(name, TransPic::MODE_DOWNLOAD, *record, ReceiveFolder() + name,
                                     type);
    m_transPicManager->connectPicTrans(name);
}

// Starts an upload of the file at path under the record's file name; a NULL record sends nothing
// and still returns true.
bool NetHelper::reqSendPic(__tagSendPicReq* record, const std::string& path, int type)
{
    if (!record)
        return true;
    __tagSendPicReq copy = *record;
    std::string name = FileNameOf(copy.szFileName);
    m_transPicManager->startPicTrans(name, TransPic::MODE_UPLOAD, copy, path, type);
    m_transPicManager->connectPicTrans(name);
    return true;
}

// The finished notice goes over the main server connection, not the picture transfer's.
bool NetHelper::reqSendPicFinish(__tagSendPicReq* record, int type)
{
    CSSendPicReq message;
    if (!message.pack(record, type))
        return false;
    return m_clientWrapper->send(message.packet, message.sendLength());
}

// Sends nothing: the result only tells whether a transfer under that file name is running.
bool NetHelper::reqSendPicContent(__tagPicFileContent* record)
{
    return record && m_transPicManager->has(FileNameOf(record->szFileName));
}

bool NetHelper::reqGetPicContent(__tagGetPicContentReq* record)
{
    return record && SendOnTransfer<CSGetPicContentReq>(*m_transPicManager,
                                                        FileNameOf(record->szFileName), record);
}

// Custom pictures travel on the custom-picture manager's connections, keyed by CustPicKey of the
// picture id rather than by a file name.
bool NetHelper::reqSendCustPicContext(__tagUpCustPicReq* record)
{
    return record && SendOnTransfer<CSUpCustPicReq>(*m_custPicManager,
                                                    CustPicKey(record->szCustPicId), record);
}

bool NetHelper::reqDownCustPic(__tagDownCustPicReq* record)
{
    return record && SendOnTransfer<CSDownCustPicReq>(*m_custPicManager,
                                                      CustPicKey(record->szCustPicId), record);
}

bool NetHelper::reqSendCustPic(CUSTIMG_TYPE direction, __tagUpCustPicReq* record,
                               const std::string& path, int callerCode)
{
    if (!record)
        return true;
    __tagUpCustPicReq copy = *record;
    m_custPicManager->startCustPic(direction, copy, path, callerCode);
    m_custPicManager->connectCustPic(CustPicKey(copy.szCustPicId));
    return true;
}
