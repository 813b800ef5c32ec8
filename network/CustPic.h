#pragma once

#include <string>

#include "ChatRecords.h"
#include "PicTransfer.h"

// One custom picture (the user's own picture, named by a 16-character id) uploaded to or
// downloaded from the picture server over its own connection, keyed by "<id>.png". Its state
// goes only to the user interface.
class CustPic : public PicTransfer {
public:
    CustPic();
    ~CustPic() override;

    // Zero-filled; only the short, the int and the id come from the caller's record.
    __tagUpCustPicReq record;
    CUSTIMG_TYPE direction;
    // The code given to NetHelper::reqSendCustPic: it selects which failures are reported.
    int callerCode;
    char key[52];

protected:
    void sendUpload() override;
    void sendDownloadRequest() override;
    bool uploading() const override { return direction == CUSTIMG_UPLOAD; }
    int connectFailureCode() const override;
    int failureCode() const override { return NOTIFY_CUSTPIC_FAILED; }
    bool handleReply(const PicReply& reply) override;
    void report(int code) override;

private:
    bool respUpload(const PicReply& reply);
    bool respDownload(const PicReply& reply);
};

// The custom-picture transfers by key. A finished transfer stays until clear, or until a new
// start for its key replaces it; a running one is never replaced.
class CustPicManager : public PicTransferMap {
public:
    void startCustPic(CUSTIMG_TYPE direction, const __tagUpCustPicReq& record,
                      const std::string& path, int callerCode);
    void connectCustPic(const std::string& key);

protected:
    PicTransfer* newTransfer() override { return new CustPic(); }
};
