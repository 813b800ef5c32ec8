#pragma once

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_array.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include "INetCallback.h"
#include "IUiCallback.h"
#include "MyBuffer.h"
#include "Pack.h"
#include "PlainFileName.h"
#include "TransInfo.h"

class SocketHelper;
class TransFileManager;

// One side of one file transfer: its connection to the file server, the file-server login,
// and then either the sending thread (direction 0) or the received pieces (direction 1), which
// are kept in memory, checked against the offer's MD5 and written when complete.
//
// A transfer "ends" on a failure or when it is done: it leaves its manager's map at once and
// is destroyed later by the manager, never by one of its own threads.
class TransFile : public INetCallback {
public:
    enum { DIRECTION_SEND = 0, DIRECTION_RECV = 1 };
    enum { STATE_CANCELLED = 0, STATE_READY = 1, STATE_FINISHED = 2, STATE_FAILED = 3 };
    static constexpr int PIECE_SIZE = 512;
    static constexpr int PIECE_PAUSE_MS = 30;
    // The largest file a receiver takes: it holds the whole file in memory, which a 32-bit
    // process cannot promise for much more.
    static constexpr int MAX_RECV_SIZE = 1 << 30;
    static constexpr int LOGIN_RESP = 1102;
    static constexpr int FILE_PIECE = 1103;

    // manager may be NULL for a transfer that nobody keeps (it then only ends).
    TransFile(TransFileManager* manager, const std::string& key, int ownUid, IUiCallback* callback);
    ~TransFile() override;
    TransFile(const TransFile&) = delete;
    TransFile& operator=(const TransFile&) = delete;

    void setTransInfo(int direction, int peerId, int size, const std::string& md5);
    void setFilePath(const std::string& path) { m_path = path; }
    void setServer(const std::string& host, int port);
    // The name the offer gave the file (receiver): it must be a plain file name.
    void setFileName(const std::string& name) { m_fileName = name; }
    int direction() const { return m_direction; }
    int peerId() const { return m_peerId; }
    const std::string& key() const { return m_key; }

    // Starts the connection to the stored file server; does nothing when one was started.
    void connectServer();

    void onConnect(int failed) override;
    void onRecv(const char* data, int length) override;
    void onClose() override {}
    void onSocketError(int code) override;
    bool isFinished() override { return true; }

    // Frames and handles what the file server sent (receive lock held).
    void parseRecvData();
    // Tells the user interface how far the transfer got, at most once a second.
    void reportProgress();
    // Tells the peer (through the main server) and the user interface the final state.
    void notifyState(int state);

    // True when the calling thread is one of this transfer's threads, running its code: such a
    // thread cannot destroy it.
    bool runsOnThisThread();

private:
    friend class InsideTransFile;
    void threadSendFile();
    // The sending loop; false when a piece could not be read, packed or queued.
    bool sendPieces(FILE* file);
    void onLoginResp(int length);
    void onFilePiece(int length);
    // The last piece is in: check and write the file, then the final state.
    void finishReceive();
    // Writes the received bytes under a temporary name beside the path, then renames it.
    bool writeReceived();
    // Leaves the manager's map; the manager destroys the transfer later.
    void end();
    // Ends with a final state told to the peer and the user (once, whoever comes first).
    void finish(int state);
    void fail();
    boost::shared_ptr<SocketHelper> connection();

    boost::shared_ptr<SocketHelper> m_connection;
    boost::shared_ptr<MyBuffer> m_recvBuffer;
    boost::shared_ptr<boost::thread> m_sendThread;
    char m_packet[PACKET_SIZE + 1];
    boost::mutex m_recvLock;
    std::string m_host;
    int m_port;
    int m_direction;
    int m_ownUid;
    int m_peerId;
    std::string m_key;
    std::string m_path;
    std::string m_md5;
    int m_size;
    int m_number;
    boost::shared_array<char> m_data;
    int m_done;
    int m_doneAtReport;
    int64_t m_reportTime; // milliseconds of the steady clock
    TransFileInfo m_info;
    TransFileManager* m_manager;
    IUiCallback* m_uiCallback;

    std::string m_fileName;
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_socketFailed{false};
    std::atomic<bool> m_sending{false}; // the sending thread was started
    // Guards the connection pointer while connectServer stores it and the threads read it.
    boost::mutex m_connLock;
    // The threads inside this transfer's code right now.
    boost::mutex m_threadLock;
    std::vector<boost::thread::id> m_inside;
    // Guards the info while a report fills it (a sender reports on two threads).
    boost::mutex m_infoLock;
};

// A byte count as the transfer texts show it: "1023B", "1KB", "1.50MB", "2.00GB".
std::string formatFileSize(int64_t bytes);

// Drives the file-server framing and decoding of a receiving transfer (a 1025-byte file is
// announced) with arbitrary bytes, as a fuzzer does: nothing is connected and nothing written.
void FeedFileServerBytes(const char* data, int length);
