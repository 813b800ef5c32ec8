/*
 * Runs the custom-picture side of the picture-server transfers: CustPicManager creates or reuses a
 * CustPic per key under its lock and copies in the caller's record, and the PicTransfer base calls
 * back here to build the upload or download request, read the reply and report. The caller code
 * decides some of the failures that reach the user interface: 1703 hears of a short read or failed
 * send, 1706 of a missing stored answer or a failed file write.
 */
#include "CustPic.h"

#include <cstdio>
#include <cstring>

#include "NetHelper.h"
#include "NetLog.h"
#include "Pack.h"
#include "TransPic.h"

namespace {

const char* const kClass = "CustPicManager";

constexpr int CALLER_UPLOAD = 1703;
constexpr int CALLER_DOWNLOAD = 1706;

} // namespace

CustPic::CustPic() : record(), direction(CUSTIMG_UPLOAD), callerCode(0), key() {}

CustPic::~CustPic()
{
    release();
}

int CustPic::connectFailureCode() const
{
    return PicFailureCode(callerCode);
}

void CustPic::report(int code)
{
    // Code 0 stands for a failure that is not reported; the record goes with each report.
    if (code && uiCallback)
        uiCallback->onNotify(static_cast<NOTIFY_UI_TYPE>(code), &record);
}

void CustPic::sendUpload()
{
    std::string message;
    UploadBuild built =
        buildUpload(&message, CMD_CUSTPIC_UPLOAD, PicIntItem(CustPicNumber(record.szCustPicId)));
    if (built != UPLOAD_READY)
        NET_LOG(kClass, "CustPic::sendUpload cannot read the picture file (%d)", built);
    if (built == UPLOAD_NOT_OPENED || built == UPLOAD_NO_MEMORY)
        fail(NOTIFY_CUSTPIC_FAILED);
    else if (built == UPLOAD_SHORT_READ || !sendNow(message))
        fail(callerCode == CALLER_UPLOAD ? NOTIFY_CUSTPIC_FAILED : 0);
}

void CustPic::sendDownloadRequest()
{
    // The download request is the picture-number item followed by the end marker.
    sendMessage(CMD_CUSTPIC_DOWNLOAD,
                PicIntItem(CustPicNumber(record.szCustPicId)) + static_cast<char>(ITEM_END));
}

bool CustPic::handleReply(const PicReply& reply)
{
    switch (reply.command) {
    case CMD_CUSTPIC_UPLOAD_RESP:
        return respUpload(reply);
    case CMD_CUSTPIC_DOWNLOAD_RESP:
        return respDownload(reply);
    default:
        return false;
    }
}

bool CustPic::respUpload(const PicReply& reply)
{
    // A reply without a stored value, or with 0, ends the transfer; only caller code 1706 hears of
    // it.
    if (!reply.hasStored || reply.stored == 0) {
        fail(callerCode == CALLER_DOWNLOAD ? NOTIFY_CUSTPIC_DOWN_FAILED : 0);
        return true;
    }
    // Otherwise the finish (1707) is sent, with the picture number in the peer-id field.
    __tagUpCustFinsiendReq done = {record.nType, record.nUserId, CustPicNumber(record.szCustPicId)};
    NetHelper::Instance().reqUpCustFinish(&done);
    return true;
}

bool CustPic::respDownload(const PicReply& reply)
{
    if (!reply.hasPicture) {
        fail(NOTIFY_CUSTPIC_FAILED);
        return true;
    }
    if (reply.pictureLength <= 0) {
        fail(NOTIFY_CUSTPIC_DOWN_FAILED);
        return true;
    }
    // A failed file write is reported only for caller code 1706.
    int notWritten = callerCode == CALLER_DOWNLOAD ? NOTIFY_CUSTPIC_DOWN_FAILED : 0;
    if (!writePicture(reply)) {
        fail(notWritten);
        return true;
    }
    // Told only once the file is closed and whole.
    report(NOTIFY_CUSTPIC_SAVED);
    return true;
}

// ---- CustPicManager --------------------------------------------------------------------------

void CustPicManager::startCustPic(CUSTIMG_TYPE direction, const __tagUpCustPicReq& record,
                                  const std::string& path, int callerCode)
{
    std::string key = CustPicKey(record.szCustPicId);
    CAutoLock lock(&m_lock);
    auto* transfer = static_cast<CustPic*>(makeTransfer(key));
    // Null when a running transfer already holds the key; the request is then ignored.
    if (!transfer)
        return;
    transfer->direction = direction;
    transfer->path = path;
    transfer->record.nType = record.nType;
    transfer->record.nUserId = record.nUserId;
    memcpy(transfer->record.szCustPicId, record.szCustPicId, sizeof record.szCustPicId);
    // A key longer than 51 characters is cut to fit the array with its NUL.
    snprintf(transfer->key, sizeof transfer->key, "%s", key.c_str());
    transfer->callerCode = callerCode;
}

void CustPicManager::connectCustPic(const std::string& key)
{
    CAutoLock lock(&m_lock);
    connectTransfer(key);
}
