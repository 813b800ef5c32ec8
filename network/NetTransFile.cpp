// The file-transfer operations of NetHelper: the offer, the answer and the states that travel
// through the main server, and the notices of the peer's side.
#include <cstring>

#include "ChatMessages.h"
#include "ClientWrapper.h"
#include "NetHelper.h"
#include "TransFile.h"
#include "TransFileManager.h"

namespace {

// Packs one transfer message and hands it to the main connection.
template <class Message, class Record> bool SendTransMessage(ClientWrapper& conn, Record* record)
{
    Message message;
    return message.pack(record) && conn.send(message.packet, message.sendLength());
}

} // namespace

bool NetHelper::reqTransFile(__tagTransFileReq* request, std::string localPath)
{
    // An offer that did not leave keeps no transfer: nothing would ever answer it.
    if (!SendTransMessage<CSTransFileReq>(*m_clientWrapper, request))
        return false;
    std::string key = TransKey(request->szKey);
    m_transFileManager->setTransInfo(key, TransFile::DIRECTION_SEND, request->nPeerId,
                                     request->nFileSize, request->szMd5);
    m_transFileManager->setFilePath(key, localPath);
    return true;
}

bool NetHelper::reqTransFileHandle(__tagTransFileResp* request, std::string savePath)
{
    if (!SendTransMessage<CSTransFileHandle>(*m_clientWrapper, request))
        return false;
    std::string key = TransKey(request->szKey);
    if (request->nResult != 0) {
        m_transFileManager->removeTransFile(key);
        return true;
    }
    m_transFileManager->setFilePath(key, savePath);
    m_transFileManager->connectTransFile(key);
    return true;
}

bool NetHelper::reqTransFileStateNotice(__tagTransFileStateNotice* request)
{
    if (!request)
        return false;
    m_transFileManager->removeTransFile(TransKey(request->szKey));
    return notifyOtherMyTransState(request);
}

bool NetHelper::notifyOtherMyTransState(__tagTransFileStateNotice* request)
{
    return SendTransMessage<CSTransFileStateNotice>(*m_clientWrapper, request);
}

void NetHelper::onTransFileNotice(__tagTransFileNotice* record)
{
    m_transFileManager->setOffer(TransKey(record->szKey), record->nFrom, record->nFileSize,
                                 std::string(record->szMd5, strnlen(record->szMd5, 34)),
                                 std::string(record->szFileName, strnlen(record->szFileName, 64)),
                                 std::string(record->szHost, strnlen(record->szHost, 20)),
                                 static_cast<unsigned short>(record->nPort));
}

void NetHelper::onTransFileHandleNotice(__tagTransFileResp* record)
{
    m_transFileManager->onAnswer(TransKey(record->szKey), record->nPeerId, record->nResult,
                                 std::string(record->szHost, strnlen(record->szHost, 20)),
                                 static_cast<unsigned short>(record->nPort));
}

void NetHelper::onReadyForTransFile(__tagTransFileStateNotice* record)
{
    m_transFileManager->connectTransFile(TransKey(record->szKey));
}

// States 0, 2 and 3 of the peer all end the transfer here.
void NetHelper::onCancelTransFile(__tagTransFileStateNotice* record)
{
    m_transFileManager->removeTransFile(TransKey(record->szKey));
}

void NetHelper::onErrorTransFile(__tagTransFileStateNotice* record)
{
    onCancelTransFile(record);
}

void NetHelper::onFinishTransFile(__tagTransFileStateNotice* record)
{
    onCancelTransFile(record);
}
