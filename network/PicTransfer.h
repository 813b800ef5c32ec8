#pragma once

#include <map>
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "CritSec.h"
#include "INetCallback.h"
#include "IUiCallback.h"

class SocketHelper;
class PicTransferMap;

// Commands of the picture server.
constexpr int CMD_PIC_UPLOAD = 1115;
constexpr int CMD_PIC_DOWNLOAD = 1116;
constexpr int CMD_PIC_DOWNLOAD_RESP = 1117;
constexpr int CMD_PIC_UPLOAD_RESP = 1120;
constexpr int CMD_CUSTPIC_UPLOAD = 1703;
constexpr int CMD_CUSTPIC_UPLOAD_RESP = 1704;
constexpr int CMD_CUSTPIC_DOWNLOAD = 1705;
constexpr int CMD_CUSTPIC_DOWNLOAD_RESP = 1706;

// One answer of the picture server, framed and read. The picture server sends one message per
// connection, so the receive buffer is never consumed: the answer is read from its start.
enum PicReplyStatus {
    PIC_REPLY_WAIT,       // not complete yet
    PIC_REPLY_BAD_HEADER, // wrong magic or return code
    PIC_REPLY_TOO_LONG,   // a body length that is negative or past PIC_RECV_LIMIT
    PIC_REPLY_READY,      // complete: command and body are set
};

struct PicReply {
    int command;
    const char* body; // inside the bytes given
    int bodyLength;
    // 1120 and 1704: the short of a well-formed answer (short item, end item).
    bool hasStored;
    short stored;
    // 1117 and 1706: the picture of a well-formed answer (1117: int, non-empty string, binary,
    // end; 1706: int, binary, end), the binary's count checked against the body. pictureLength
    // may be 0 for an empty binary item.
    bool hasPicture;
    const char* picture;
    int pictureLength;
};

// The most a picture connection keeps: a longer answer fails its transfer.
constexpr int PIC_RECV_LIMIT = 64 * 1024 * 1024;

// Frames the bytes received so far and reads the answer the command names; never reads past
// length. Safe for any bytes (the decoder that a fuzzer drives).
PicReplyStatus ReadPicReply(const char* bytes, int length, PicReply* reply);

// An int item and a string item (raw bytes), as the picture server's bodies carry them.
std::string PicIntItem(int value);
std::string PicStringItem(const std::string& text);

// Writes the 20-byte header with the whole 32-bit body length.
void PutPicHead(char* out, int command, unsigned int bodyLength);

// One picture or custom-picture transfer on its own picture-server connection (mode 1): the
// data and finished locks, the received bytes and the finished flag that ends the connection's
// threads. What is sent and how an answer is handled belong to the derived transfer.
class PicTransfer : public INetCallback {
public:
    static constexpr int START_CAPACITY = 30720;

    PicTransfer();
    ~PicTransfer() override;
    PicTransfer(const PicTransfer&) = delete;
    PicTransfer& operator=(const PicTransfer&) = delete;

    // Connects to the picture server of the outside settings. Once only: a transfer that has a
    // connection keeps it.
    void connectServer();
    bool connected();
    // Queues bytes on the connection; false without one.
    bool sendQueued(const char* data, int length);

    void onConnect(int failed) override;
    void onRecv(const char* data, int length) override;
    void onClose() override {}
    // A failed read or write, or the idle limit: the transfer fails (once).
    void onSocketError(int code) override;
    bool isFinished() override;

    // Stops the connection's threads and drops it; never on one of its own threads.
    void release();

    std::string path;
    PicTransferMap* manager;
    IUiCallback* uiCallback;

protected:
    // Sends the upload or the download request on the connect thread.
    virtual void sendUpload() = 0;
    virtual void sendDownloadRequest() = 0;
    virtual bool uploading() const = 0;
    // The failure notice of a failed connection (0 for none).
    virtual int connectFailureCode() const = 0;
    // The failure notice of a bad or oversized answer, a socket error, a silent server or an
    // upload file that cannot be opened (0 for none).
    virtual int failureCode() const = 0;
    // Handles a complete answer under the data lock; true when it was the awaited answer and
    // the transfer finishes.
    virtual bool handleReply(const PicReply& reply) = 0;
    // Reports code (nothing for 0).
    virtual void report(int code) = 0;

    // Reports code and finishes; a transfer finishes once, so at most one failure is reported.
    void fail(int code);
    void finish();
    boost::shared_ptr<SocketHelper> connection();
    enum UploadBuild { UPLOAD_READY, UPLOAD_NOT_OPENED, UPLOAD_NO_MEMORY, UPLOAD_SHORT_READ };
    // Builds the upload message of command: header, prefix (the items before the picture), the
    // file at path as a binary item, the end item.
    UploadBuild buildUpload(std::string* message, int command, const std::string& prefix);
    // Writes the answer's picture to path and closes the file; false when it cannot be written
    // whole (a part written is removed).
    bool writePicture(const PicReply& reply);
    // Writes a message at once on the connection.
    bool sendNow(const std::string& message);
    // Writes the header of command and body, then the body, at once on the connection.
    bool sendMessage(int command, const std::string& body);

    boost::mutex m_dataLock;
    boost::mutex m_finishedLock;
    boost::mutex m_connLock;
    boost::shared_ptr<SocketHelper> m_connection;
    char* m_data;
    int m_length;
    int m_capacity;
    int m_finished;
    bool m_failing; // a failure is being reported
};

// The transfers of one kind by key, owned, with the user callback new transfers take. The lock
// guards the map; every operation takes it.
class PicTransferMap {
public:
    PicTransferMap() : m_uiCallback(nullptr) {}
    virtual ~PicTransferMap();
    PicTransferMap(const PicTransferMap&) = delete;
    PicTransferMap& operator=(const PicTransferMap&) = delete;

    void setUiCallback(IUiCallback* callback);
    // Queues the bytes on the connection of the transfer with that key; false when none.
    bool sendOnTransfer(const std::string& key, const char* bytes, int length);
    bool has(const std::string& key);
    // Destroys every transfer.
    void clear();

protected:
    // Destroys the finished transfers (lock held).
    void destroyFinished();
    // Makes or keeps the transfer for key (lock held): a finished one is destroyed first, a
    // running one is left alone (nullptr).
    PicTransfer* makeTransfer(const std::string& key);
    virtual PicTransfer* newTransfer() = 0;
    static void destroy(PicTransfer* transfer);
    void connectTransfer(const std::string& key);

    std::map<std::string, PicTransfer*> m_transfers;
    IUiCallback* m_uiCallback;
    CCritSec m_lock;
};

// The custom-picture key "<id>.png" of a 16-byte id that may lack its terminator, and the id
// read as a decimal number.
std::string CustPicKey(const char* id);
int CustPicNumber(const char* id);
