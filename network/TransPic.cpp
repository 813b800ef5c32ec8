/*
 * Fills in PicTransfer's hooks for one chat picture: it builds the upload message or the download
 * request from the record's sender id and file name, reads the server's reply, and for a download
 * writes the picture and stores it by type before reporting. Every failure code comes from
 * PicFailureCode of the type, and every report goes through ReportPicNotice, which records in
 * TransInfo before calling the user interface. The manager's start and connect each run under its
 * lock.
 */
#include "TransPic.h"

#include <cstdio>
#include <cstring>

#include "NetHelper.h"
#include "NetLog.h"
#include "Pack.h"
#include "TransInfo.h"
#include "UserDBMgr.h"

namespace {

const char* const kClass = "TransPicManager";

} // namespace

// ---- TransPic --------------------------------------------------------------------------------

TransPic::TransPic() : record(), mode(MODE_UPLOAD), type(0) {}

TransPic::~TransPic()
{
    release();
}

std::string TransPic::fileName() const
{
    // Bounded by the field's size, so a name that fills the whole field with no terminator still
    // stops at the field's end.
    return std::string(record.szFileName, strnlen(record.szFileName, sizeof record.szFileName));
}

std::string TransPic::nameItems() const
{
    return PicIntItem(record.nFrom) + PicStringItem(fileName());
}

int PicFailureCode(int type)
{
    // Example: 1111 gives NOTIFY_GROUP_PIC_FAILED; any other type, such as 1112, gives 0, which
    // ReportPicNotice skips.
    return type == 1110 ? NOTIFY_P2P_PIC_FAILED : type == 1111 ? NOTIFY_GROUP_PIC_FAILED : 0;
}

int TransPic::connectFailureCode() const
{
    return PicFailureCode(type);
}

void ReportPicNotice(IUiCallback* callback, int code, const __tagSendPicReq* record)
{
    if (!code)
        return;
    TransInfo::Instance().SetSendPicInfo(static_cast<NOTIFY_UI_TYPE>(code), record);
    if (callback)
        callback->onNotify(static_cast<NOTIFY_UI_TYPE>(code), record);
}

void TransPic::report(int code)
{
    ReportPicNotice(uiCallback, code, &record);
}

void TransPic::sendUpload()
{
    // An empty name fails before any file is read.
    if (fileName().empty()) {
        fail(connectFailureCode());
        return;
    }
    std::string message;
    UploadBuild built = buildUpload(&message, CMD_PIC_UPLOAD, nameItems());
    if (built != UPLOAD_READY) {
        NET_LOG(kClass, "TransPic::sendUpload cannot read the picture file (%d)", built);
        fail(connectFailureCode());
        return;
    }
    if (!sendNow(message))
        fail(connectFailureCode());
}

void TransPic::sendDownloadRequest()
{
    // The download request is the name items followed by a single ITEM_END byte.
    sendMessage(CMD_PIC_DOWNLOAD, nameItems() + static_cast<char>(ITEM_END));
}

bool TransPic::handleReply(const PicReply& reply)
{
    switch (reply.command) {
    case CMD_PIC_UPLOAD_RESP:
        return respSendPicContent(reply);
    case CMD_PIC_DOWNLOAD_RESP:
        return respGetPicContent(reply);
    default:
        return false;
    }
}

bool TransPic::respSendPicContent(const PicReply& reply)
{
    // Returns true even on failure: the reply belonged to this transfer and has been dealt with.
    if (!reply.hasStored || reply.stored == 0) {
        fail(connectFailureCode());
        return true;
    }
    NET_LOG(kClass, "Send Picture success filename %s", fileName().c_str());
    NetHelper::Instance().reqSendPicFinish(&record, type);
    return true;
}

bool TransPic::respGetPicContent(const PicReply& reply)
{
    if (!reply.hasPicture || reply.pictureLength <= 0) {
        fail(connectFailureCode());
        return true;
    }
    if (!writePicture(reply)) {
        fail(connectFailureCode());
        return true;
    }
    // Any other type writes the picture but stores and reports nothing.
    if (type == 1110) {
        UserDBMgr::Instance().SaveP2PMsgPic(record.nFrom, record.nTo, record.szTime, record.nType,
                                            record.szFileName, 0, 0);
        report(NOTIFY_P2P_PIC_SAVED);
    } else if (type == 1111) {
        UserDBMgr::Instance().SaveGroupMsgPic(record.nFrom, record.nTo, record.szTime, record.nType,
                                              record.szFileName);
        report(NOTIFY_GROUP_PIC_SAVED);
    }
    return true;
}

// ---- TransPicManager -------------------------------------------------------------------------

void TransPicManager::startPicTrans(const std::string& fileName, int mode,
                                    const __tagSendPicReq& record, const std::string& path,
                                    int type)
{
    CAutoLock lock(&m_lock);
    destroyFinished();
    auto* transfer = static_cast<TransPic*>(makeTransfer(fileName));
    // A null transfer means none was made here, and no field is filled.
    if (!transfer)
        return;
    transfer->mode = mode;
    transfer->record = record;
    transfer->path = path;
    transfer->type = type;
}

void TransPicManager::connectPicTrans(const std::string& fileName)
{
    CAutoLock lock(&m_lock);
    connectTransfer(fileName);
}
