#include "TransFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>

#include <boost/chrono.hpp>
#include <boost/thread/locks.hpp>

#include "ChatMessages.h"
#include "Convert.h"
#include "Md5.h"
#include "NetHelper.h"
#include "NetLog.h"
#include "SocketHelper.h"
#include "TransFileManager.h"

namespace {

const char* const kClass = "TransFile";

// The file server's header: 16-bit big-endian values, read unsigned.
int Word16(const char* header, int at)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(header);
    return (p[at] << 8) | p[at + 1];
}

// Milliseconds of a steady clock finer than the system tick, for the pacing and the reports.
int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SleepUs(int us)
{
    boost::this_thread::sleep_for(boost::chrono::microseconds(us));
}

// The texts are the system's own, shown in the local ANSI code page.
std::string Ansi(const char* utf8)
{
    char out[128];
    return Utf8ToMultiN(utf8, -1, out, sizeof out) ? std::string(out) : std::string();
}

const std::string& ReceivingText()
{
    static const std::string text = Ansi("正在接收文件...");
    return text;
}

const std::string& SendingText()
{
    static const std::string text = Ansi("正在发送文件...");
    return text;
}

const std::string& SpeedText()
{
    static const std::string text = Ansi("速度:");
    return text;
}

} // namespace

// Marks the calling thread as running the transfer's code for the guard's lifetime.
class InsideTransFile {
public:
    explicit InsideTransFile(TransFile* transfer) : m_transfer(transfer)
    {
        boost::lock_guard<boost::mutex> lock(m_transfer->m_threadLock);
        m_transfer->m_inside.push_back(boost::this_thread::get_id());
    }
    ~InsideTransFile()
    {
        boost::lock_guard<boost::mutex> lock(m_transfer->m_threadLock);
        std::vector<boost::thread::id>& inside = m_transfer->m_inside;
        for (size_t i = 0; i < inside.size(); ++i)
            if (inside[i] == boost::this_thread::get_id()) {
                inside.erase(inside.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
    }
    InsideTransFile(const InsideTransFile&) = delete;
    InsideTransFile& operator=(const InsideTransFile&) = delete;

private:
    TransFile* m_transfer;
};

std::string formatFileSize(int64_t bytes)
{
    char text[32];
    if (bytes < 1024)
        snprintf(text, sizeof text, "%dB", static_cast<int>(bytes));
    else if (bytes < 1048576)
        snprintf(text, sizeof text, "%dKB", static_cast<int>(bytes / 1024));
    else if (bytes < 1073741824)
        snprintf(text, sizeof text, "%.2fMB", static_cast<double>(bytes) / 1048576);
    else
        snprintf(text, sizeof text, "%.2fGB", static_cast<double>(bytes) / 1073741824);
    return text;
}

TransFile::TransFile(TransFileManager* manager, const std::string& key, int ownUid,
                     IUiCallback* callback)
    // The largest message the file server can frame, plus one read.
    : m_recvBuffer(new MyBuffer(HEAD_SIZE + MAX_BODY_LENGTH + SocketHelper::READ_CHUNK)), m_port(0),
      m_direction(DIRECTION_SEND), m_ownUid(ownUid), m_peerId(0), m_key(key), m_size(0),
      m_number(0), m_done(0), m_doneAtReport(0), m_reportTime(NowMs()), m_manager(manager),
      m_uiCallback(callback)
{
    m_packet[0] = 0;
}

TransFile::~TransFile()
{
    // Nothing is reported from here on. The connection goes first: once its threads are
    // joined, no login answer can start a sending thread behind our back.
    m_ended = true;
    boost::shared_ptr<SocketHelper> conn;
    {
        boost::lock_guard<boost::mutex> lock(m_connLock);
        conn.swap(m_connection);
    }
    if (conn)
        conn->ReleaseResouce();
    if (m_sendThread) {
        m_sendThread->interrupt();
        m_sendThread->join();
    }
}

void TransFile::setTransInfo(int direction, int peerId, int size, const std::string& md5)
{
    m_direction = direction;
    m_peerId = peerId;
    m_size = size;
    m_md5 = md5;
}

void TransFile::setServer(const std::string& host, int port)
{
    m_host = host;
    m_port = port;
}

boost::shared_ptr<SocketHelper> TransFile::connection()
{
    boost::lock_guard<boost::mutex> lock(m_connLock);
    return m_connection;
}

void TransFile::connectServer()
{
    boost::lock_guard<boost::mutex> lock(m_connLock);
    if (m_connection || m_ended)
        return;
    // Stored under the lock, which onConnect takes: the connect thread cannot report before.
    m_connection.reset(new SocketHelper(m_host, m_port, this, SocketHelper::MODE_MAIN));
}

bool TransFile::runsOnThisThread()
{
    boost::lock_guard<boost::mutex> lock(m_threadLock);
    for (const boost::thread::id& id : m_inside)
        if (id == boost::this_thread::get_id())
            return true;
    return false;
}

void TransFile::end()
{
    if (!m_ended.exchange(true) && m_manager)
        m_manager->endTransFile(this);
}

void TransFile::finish(int state)
{
    // Two threads may fail one transfer at once: only the first reports.
    if (m_ended.exchange(true))
        return;
    notifyState(state);
    if (m_manager)
        m_manager->endTransFile(this);
}

void TransFile::fail()
{
    finish(STATE_FAILED);
}

void TransFile::onConnect(int failed)
{
    InsideTransFile inside(this);
    if (m_ended)
        return;
    if (failed) {
        NET_LOG(kClass, "TransFile::onConnect() no connection to %s:%d", m_host.c_str(), m_port);
        fail();
        return;
    }
    // A received file is written beside the others: its offered name must not lead elsewhere.
    if (m_direction == DIRECTION_RECV && !IsPlainFileName(m_fileName)) {
        NET_LOG(kClass, "TransFile::onConnect() refused file name");
        fail();
        return;
    }
    __tagLoginFileServerReq login = {};
    login.nUserId = m_ownUid;
    login.nDirection = m_direction;
    memcpy(login.szKey, m_key.data(), std::min(m_key.size(), sizeof login.szKey));
    CSLoginFileServerReq request;
    boost::shared_ptr<SocketHelper> conn = connection();
    if (!conn || !request.pack(&login)) {
        fail();
        return;
    }
    conn->send(request.packet, request.sendLength());
}

void TransFile::onSocketError(int code)
{
    // A transfer whose file-server connection broke cannot go on: the peer and the user hear
    // of it instead of waiting for ever.
    InsideTransFile inside(this);
    NET_LOG(kClass, "TransFile::onSocketError() %d", code);
    m_socketFailed = true;
    if (m_direction == DIRECTION_RECV) {
        boost::lock_guard<boost::mutex> lock(m_recvLock);
        fail();
    } else if (!m_sending) {
        // A running sending thread notices the failure at its next piece.
        fail();
    }
}

void TransFile::onRecv(const char* data, int length)
{
    InsideTransFile inside(this);
    boost::lock_guard<boost::mutex> lock(m_recvLock);
    if (m_ended)
        return;
    if (m_recvBuffer->append(data, length) != length) {
        NET_LOG(kClass, "TransFile::onRecv() receive buffer full, %d bytes lost", length);
        return;
    }
    parseRecvData();
}

void TransFile::parseRecvData()
{
    MyBuffer& buffer = *m_recvBuffer;
    while (buffer.length() >= HEAD_SIZE && !m_ended) {
        int bodyLength = Word16(buffer.data(), 4);
        int total = bodyLength + HEAD_SIZE;
        if (buffer.length() < total)
            return;
        memcpy(m_packet, buffer.data(), static_cast<size_t>(total));
        m_packet[total] = 0;
        buffer.consume(total);
        int command = Word16(m_packet, 8);
        NET_LOG(kClass, "RECV cmd = %d, pack_len = %d, body_len = %d, retcode = %d", command, total,
                bodyLength, Word16(m_packet, 16));
        if (command == LOGIN_RESP)
            onLoginResp(total);
        else if (command == FILE_PIECE)
            onFilePiece(total);
    }
    if (m_ended)
        buffer.clear();
}

void TransFile::onLoginResp(int length)
{
    __tagLoginFileServerResp answer = {};
    SCLoginFileServerResp message(&answer);
    if (!message.unpack(m_packet, length)) {
        fail();
        return;
    }
    // The key of the answer is not compared: the file server joined us by it.
    m_number = answer.nNumber;
    if (m_direction == DIRECTION_RECV) {
        __tagTransFileStateNotice ready = {};
        ready.nPeerId = m_peerId;
        memcpy(ready.szKey, m_key.data(), std::min(m_key.size(), sizeof ready.szKey));
        ready.nState = STATE_READY;
        NetHelper::Instance().notifyOtherMyTransState(&ready);
        return;
    }
    if (!m_sending.exchange(true))
        m_sendThread.reset(new boost::thread([this] { threadSendFile(); }));
}

void TransFile::onFilePiece(int length)
{
    if (m_direction != DIRECTION_RECV || m_size <= 0 || m_size > MAX_RECV_SIZE) {
        fail();
        return;
    }
    __tagSendFileReq piece = {};
    SCRecvFile message(&piece);
    if (!message.unpack(m_packet, length) || piece.nOffset < 0 || piece.nCount < 1 ||
        piece.nCount > PIECE_SIZE || piece.nOffset > m_size - piece.nCount) {
        fail();
        return;
    }
    if (!m_data) {
        // new[]() zero-fills; a failed allocation of a large file fails the transfer.
        m_data.reset(new (std::nothrow) char[static_cast<size_t>(m_size)]());
        if (!m_data) {
            NET_LOG(kClass, "TransFile::onFilePiece() no memory for %d bytes", m_size);
            fail();
            return;
        }
        m_reportTime = NowMs();
    }
    memcpy(m_data.get() + piece.nOffset, piece.szData, static_cast<size_t>(piece.nCount));
    m_done += piece.nCount;
    if (m_done < m_size) {
        reportProgress();
        return;
    }
    finishReceive();
}

void TransFile::finishReceive()
{
    int state = STATE_FAILED;
    if (m_done == m_size) {
        char md5[34] = {};
        MD5_32(m_data.get(), m_size, md5);
        // A file that does not match is never written where the user would find it.
        if (strncmp(md5, m_md5.c_str(), sizeof md5) != 0)
            NET_LOG(kClass, "TransFile::finishReceive() MD5 differs");
        else if (writeReceived())
            state = STATE_FINISHED;
    }
    finish(state);
}

bool TransFile::writeReceived()
{
    std::string temporary = m_path + ".kvpart";
    FILE* file = fopen(temporary.c_str(), "wb+");
    if (!file) {
        NET_LOG(kClass, "TransFile::writeReceived() cannot open the file");
        return false;
    }
    bool written =
        fwrite(m_data.get(), 1, static_cast<size_t>(m_size), file) == static_cast<size_t>(m_size);
    written = fclose(file) == 0 && written;
    if (written && MoveFileExA(temporary.c_str(), m_path.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    NET_LOG(kClass, "TransFile::writeReceived() cannot write the file");
    DeleteFileA(temporary.c_str());
    return false;
}

void TransFile::threadSendFile()
{
    InsideTransFile inside(this);
    FILE* file = fopen(m_path.c_str(), "rb");
    if (!file)
        return;
    try {
        if (m_size > 0) {
            SleepUs(1);
            m_reportTime = NowMs();
            if (!sendPieces(file))
                fail();
            else
                // The peer's state 2 or 3 tells the user how it went.
                end();
        }
    } catch (const boost::thread_interrupted&) {
    }
    fclose(file);
}

bool TransFile::sendPieces(FILE* file)
{
    int pieces = (m_size + PIECE_SIZE - 1) / PIECE_SIZE;
    CSSendFile message;
    __tagSendFileReq piece = {};
    // The pieces keep their 30-ms rhythm from one start to the next, so the time spent reading
    // and packing does not slow the file further; a sender that fell behind never bursts.
    int64_t due = NowMs();
    for (int i = 0; i < pieces; ++i) {
        SleepUs(1);
        if (m_socketFailed || !connection())
            return false;
        size_t got = fread(piece.szData, 1, PIECE_SIZE, file);
        if (got == 0)
            return false;
        piece.nNumber = m_number;
        piece.nOffset = m_done;
        piece.nCount = static_cast<short>(got);
        if (!message.pack(&piece))
            return false;
        m_done += static_cast<int>(got);
        reportProgress();
        SleepUs(1);
        boost::shared_ptr<SocketHelper> conn = connection();
        if (m_socketFailed || !conn)
            return false;
        conn->send(message.packet, message.sendLength());
        // The file server is fed at the pace it has always been given: one piece per 30 ms.
        due += PIECE_PAUSE_MS;
        int64_t wait = due - NowMs();
        if (wait > 0)
            Sleep(static_cast<DWORD>(wait));
        else
            due = NowMs();
    }
    return true;
}

void TransFile::reportProgress()
{
    boost::lock_guard<boost::mutex> lock(m_infoLock);
    if (m_ended)
        return;
    // Measured in milliseconds, so that two reports are never less than a second apart.
    int64_t now = NowMs();
    int64_t elapsed = now - m_reportTime;
    if (elapsed < 1000 || !m_uiCallback)
        return;
    m_reportTime = now;
    m_info.nPeerId = m_peerId;
    m_info.strKey = m_key;
    m_info.nTotal = m_size;
    m_info.nDone = m_done;
    m_info.strState = m_direction == DIRECTION_RECV ? ReceivingText() : SendingText();
    m_info.strProgress = formatFileSize(m_done) + "/" + formatFileSize(m_size);
    int64_t speed = static_cast<int64_t>(m_done - m_doneAtReport) * 1000 / elapsed;
    m_info.strSpeed = SpeedText() + formatFileSize(speed) + "/s";
    m_info.nResult = 0;
    m_doneAtReport = m_done;
    TransInfo::Instance().SetTransFileInfo(m_key, m_info);
    m_uiCallback->onNotify(NOTIFY_FILE_PROGRESS, &m_info);
}

void TransFile::notifyState(int state)
{
    __tagTransFileStateNotice notice = {};
    notice.nPeerId = m_peerId;
    memcpy(notice.szKey, m_key.data(), std::min(m_key.size(), sizeof notice.szKey));
    notice.nState = static_cast<short>(state);
    NetHelper::Instance().notifyOtherMyTransState(&notice);
    if (!m_uiCallback)
        return;
    boost::lock_guard<boost::mutex> lock(m_infoLock);
    m_info.nPeerId = m_peerId;
    m_info.strKey = m_key;
    m_info.nDone = m_size;
    m_info.nTotal = m_size;
    m_info.nResult = state == STATE_FINISHED ? 1 : 2;
    TransInfo::Instance().SetTransFileInfo(m_key, m_info);
    m_uiCallback->onNotify(state == STATE_FINISHED ? NOTIFY_FILE_SUCCESS : NOTIFY_FILE_FAILED,
                           &m_info);
}

void FeedFileServerBytes(const char* data, int length)
{
    if (!data || length <= 0)
        return;
    TransFile transfer(nullptr, "fuzzfuzzfuzzfuzzfuzz", 0, nullptr);
    transfer.setTransInfo(TransFile::DIRECTION_RECV, 1, 1025, std::string());
    transfer.onRecv(data, length);
}
