#pragma once

#include <string>

#include "NoticeRecords.h"
#include "PicTransfer.h"
#include "PlainFileName.h"

class TransPicManager;

// One chat picture (1110 person to person, 1111 group) uploaded to or downloaded from the
// picture server over its own connection, keyed by the record's file name.
class TransPic : public PicTransfer {
public:
    static constexpr int MODE_UPLOAD = 0;
    static constexpr int MODE_DOWNLOAD = 1;

    TransPic();
    ~TransPic() override;

    __tagSendPicReq record;
    int mode;
    int type;

protected:
    void sendUpload() override;
    void sendDownloadRequest() override;
    bool uploading() const override { return mode == MODE_UPLOAD; }
    int connectFailureCode() const override;
    int failureCode() const override { return connectFailureCode(); }
    bool handleReply(const PicReply& reply) override;
    // Records the state in the data store, then tells the user interface.
    void report(int code) override;

private:
    // The file name of the record, bounded by its field.
    std::string fileName() const;
    // The items before the picture (upload) or the whole body (download request).
    std::string nameItems() const;
    bool respSendPicContent(const PicReply& reply);
    bool respGetPicContent(const PicReply& reply);
};

// The chat-picture transfers by file name. A finished transfer stays until the next start or
// until clear; a running one is never replaced.
class TransPicManager : public PicTransferMap {
public:
    // Destroys the finished transfers, then makes and fills the one for fileName unless a
    // running one holds that name.
    void startPicTrans(const std::string& fileName, int mode, const __tagSendPicReq& record,
                       const std::string& path, int type);
    // Connects the transfer that startPicTrans made for fileName.
    void connectPicTrans(const std::string& fileName);

protected:
    PicTransfer* newTransfer() override { return new TransPic(); }
};

// The failure notice of a picture type: 5 for 1110, 8 for 1111, 0 for another.
int PicFailureCode(int type);
// Records a chat picture's state in the data store, then tells the user interface (when a
// callback is set); nothing for code 0.
void ReportPicNotice(IUiCallback* callback, int code, const __tagSendPicReq* record);
