/*
 * Frames and reads the picture server's answers and runs one picture transfer per connection, with
 * a map that owns the transfers by key. Bytes from the connection arrive in PicTransfer::onRecv,
 * are appended to one growing buffer and re-read from its start by ReadPicReply until an answer is
 * complete; the derived transfer's handleReply then decides whether the transfer finishes.
 * Failures from connecting, receiving or the socket all go through fail, which reports one code
 * and sets the finished flag. PicTransferMap destroys only finished transfers, and it stops a
 * transfer's connection before deleting it.
 */
#include "PicTransfer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <boost/chrono.hpp>
#include <boost/thread/locks.hpp>
#include <boost/thread/thread.hpp>

#include "FileUtil.h"
#include "NetLog.h"
#include "Pack.h"
#include "SocketHelper.h"
#include "SysConfig.h"

namespace {

const char* const kClass = "PicTransfer";

// A bounded reader over one answer's body.
struct BodyReader {
    const char* p;
    const char* end;

    // Checks and consumes one type byte; on a mismatch or at the end the cursor does not move.
    bool type(int expected)
    {
        if (p >= end || static_cast<unsigned char>(*p) != expected)
            return false;
        ++p;
        return true;
    }
    // A fixed-size item whose type byte is expected and whose size bytes all lie before the end.
    bool fixed(int expected, int size)
    {
        if (!type(expected) || end - p < size)
            return false;
        p += size;
        return true;
    }
    // A counted item (string or binary) whose count fits the body.
    bool counted(int expected, const char** bytes, int* count)
    {
        // Any failure puts the cursor back to the item's type byte.
        const char* start = p;
        if (!type(expected) || end - p < 4) {
            p = start;
            return false;
        }
        uint32_t n = GetBigEndian32(p);
        p += 4;
        // The count is compared unsigned against what is left, so a count with the top bit set
        // fails instead of turning negative: with 10 bytes left, 0xFFFFFFFF fails.
        if (n > static_cast<uint32_t>(end - p)) {
            p = start;
            return false;
        }
        *bytes = p;
        *count = static_cast<int>(n);
        p += n;
        return true;
    }
    bool atEnd() { return type(ITEM_END); }
};

void ReadStored(PicReply* reply)
{
    BodyReader r = {reply->body, reply->body + reply->bodyLength};
    // Points at the short's two value bytes after its type byte; they are read only after fixed
    // has proved they lie inside the body. For example, the body 02 00 07 7F gives stored 7.
    const char* value = r.p + 1;
    if (r.fixed(ITEM_SHORT, 2) && r.atEnd()) {
        reply->hasStored = true;
        reply->stored = static_cast<short>((static_cast<unsigned char>(value[0]) << 8) |
                                           static_cast<unsigned char>(value[1]));
    }
}

// The leading int item is checked but its value is not kept; the picture points into the bytes
// given to ReadPicReply, so it lives only as long as that buffer.
void ReadPicture(PicReply* reply, bool named)
{
    BodyReader r = {reply->body, reply->body + reply->bodyLength};
    const char* name = nullptr;
    int nameLength = 0;
    if (!r.fixed(ITEM_INT, 4))
        return;
    // A named answer needs a string item with at least one byte before the binary.
    if (named && (!r.counted(ITEM_STRING, &name, &nameLength) || nameLength <= 0))
        return;
    const char* bytes = nullptr;
    int count = 0;
    if (!r.counted(ITEM_BINARY, &bytes, &count) || !r.atEnd())
        return;
    reply->hasPicture = true;
    reply->picture = bytes;
    reply->pictureLength = count;
}

void PutWord(char* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
}

} // namespace

void PutPicHead(char* out, int command, unsigned int bodyLength)
{
    PutWord(out, HEAD_MAGIC);
    PutWord(out + 4, bodyLength);
    PutWord(out + 8, static_cast<uint32_t>(command));
    PutWord(out + 12, HEAD_VERSION);
    PutWord(out + 16, 0);
}

PicReplyStatus ReadPicReply(const char* bytes, int length, PicReply* reply)
{
    *reply = PicReply();
    if (!bytes || length < HEAD_SIZE)
        return PIC_REPLY_WAIT;
    uint32_t body = GetBigEndian32(bytes + 4);
    if (GetBigEndian32(bytes) != HEAD_MAGIC)
        return PIC_REPLY_BAD_HEADER;
    // The length is checked before waiting for the body, so a header that announces more than the
    // limit fails at once instead of letting the buffer grow; the header and body together stay
    // within PIC_RECV_LIMIT.
    if (body > static_cast<uint32_t>(PIC_RECV_LIMIT - HEAD_SIZE))
        return PIC_REPLY_TOO_LONG;
    // length is at least HEAD_SIZE here, so the subtraction cannot go negative.
    if (static_cast<uint32_t>(length - HEAD_SIZE) < body)
        return PIC_REPLY_WAIT;
    // The return code is checked only once the whole answer is present.
    uint32_t result = GetBigEndian32(bytes + 16);
    if (result != 0 && result != 200)
        return PIC_REPLY_BAD_HEADER;
    reply->command = static_cast<int>(GetBigEndian32(bytes + 8));
    reply->body = bytes + HEAD_SIZE;
    reply->bodyLength = static_cast<int>(body);
    // Any other command is still READY, with command and body set and both has flags false.
    switch (reply->command) {
    case CMD_PIC_UPLOAD_RESP:
    case CMD_CUSTPIC_UPLOAD_RESP:
        ReadStored(reply);
        break;
    case CMD_PIC_DOWNLOAD_RESP:
        ReadPicture(reply, true);
        break;
    case CMD_CUSTPIC_DOWNLOAD_RESP:
        ReadPicture(reply, false);
        break;
    default:
        break;
    }
    return PIC_REPLY_READY;
}

std::string CustPicKey(const char* id)
{
    // %.16s reads at most 16 bytes of the id, so an id without a terminator is not read past; id
    // "123" gives "123.png".
    char key[52] = {};
    snprintf(key, sizeof key, "%.16s.png", id ? id : "");
    return key;
}

int CustPicNumber(const char* id)
{
    // The 17th byte stays zero, so up to 16 id bytes are terminated before atoi; "0042" gives 42,
    // and an id with no leading digits gives 0.
    char text[17] = {};
    if (id)
        memcpy(text, id, strnlen(id, 16));
    return atoi(text);
}

std::string PicIntItem(int value)
{
    // Type byte 3, then the value big-endian: 1 becomes 03 00 00 00 01.
    char item[5] = {static_cast<char>(ITEM_INT)};
    PutWord(item + 1, static_cast<uint32_t>(value));
    return std::string(item, sizeof item);
}

std::string PicStringItem(const std::string& text)
{
    char head[5] = {static_cast<char>(ITEM_STRING)};
    // The count is the text's byte count; no terminator is added.
    PutWord(head + 1, static_cast<uint32_t>(text.size()));
    return std::string(head, sizeof head) + text;
}

// ---- PicTransfer -----------------------------------------------------------------------------

PicTransfer::PicTransfer()
    : manager(nullptr), uiCallback(nullptr), m_data(nullptr), m_length(0), m_capacity(0),
      m_finished(0), m_failing(false)
{
}

PicTransfer::~PicTransfer()
{
    // The connection is released before the receive buffer is freed.
    release();
    delete[] m_data;
}

void PicTransfer::connectServer()
{
    boost::lock_guard<boost::mutex> lock(m_connLock);
    if (m_connection)
        return;
    // The connect thread asks for the connection in onConnect: it waits for this lock, so it
    // finds the pointer stored.
    m_connection.reset(new SocketHelper(SysConfig::Instance().m_strPicServerHost,
                                        SysConfig::Instance().m_nPicServerPort, this,
                                        SocketHelper::MODE_PIC));
}

bool PicTransfer::connected()
{
    return connection() != nullptr;
}

boost::shared_ptr<SocketHelper> PicTransfer::connection()
{
    boost::lock_guard<boost::mutex> lock(m_connLock);
    return m_connection;
}

bool PicTransfer::sendQueued(const char* data, int length)
{
    boost::shared_ptr<SocketHelper> conn = connection();
    if (!conn)
        return false;
    conn->send(data, length);
    return true;
}

bool PicTransfer::sendNow(const std::string& message)
{
    boost::shared_ptr<SocketHelper> conn = connection();
    return conn && conn->sendDirect(message.data(), static_cast<int>(message.size()));
}

bool PicTransfer::sendMessage(int command, const std::string& body)
{
    std::string message(HEAD_SIZE, '\0');
    // The header's length word is the body size alone.
    PutPicHead(&message[0], command, static_cast<unsigned int>(body.size()));
    return sendNow(message + body);
}

void PicTransfer::release()
{
    boost::shared_ptr<SocketHelper> conn;
    {
        boost::lock_guard<boost::mutex> lock(m_connLock);
        // After the swap, connection() returns null, so sendQueued and sendNow fail from here on.
        conn.swap(m_connection);
    }
    // Joined outside the lock: the connect thread may be waiting for it in onConnect.
    if (conn)
        conn->ReleaseResouce();
}

void PicTransfer::onConnect(int failed)
{
    if (failed) {
        // A nonzero failed reports the derived transfer's connect-failure code.
        fail(connectFailureCode());
        return;
    }
    if (uploading()) {
        sendUpload();
        return;
    }
    // A failed write ends the transfer through onSocketError.
    sendDownloadRequest();
}

void PicTransfer::onRecv(const char* data, int length)
{
    // Bytes that arrive after the transfer has finished are dropped.
    if (isFinished() || !data || length <= 0)
        return;
    boost::lock_guard<boost::mutex> lock(m_dataLock);
    // If the first allocation fails, the capacity stays 0 and the growth step below retries with
    // START_CAPACITY.
    if (!m_data) {
        m_data = new (std::nothrow) char[START_CAPACITY];
        m_capacity = m_data ? START_CAPACITY : 0;
    }
    // Growth starts once the new total reaches the capacity, so one byte of slack always remains.
    // For example, with 30000 bytes held and 1000 arriving, 31000 >= 30720 and the capacity
    // doubles to 61440.
    if (m_length + length >= m_capacity) {
        int capacity = m_capacity > 0 ? m_capacity : START_CAPACITY;
        while (capacity <= m_length + length && capacity <= PIC_RECV_LIMIT)
            capacity *= 2;
        // The doubling stops after passing the limit, so any capacity above twice PIC_RECV_LIMIT
        // is refused and fails the transfer.
        char* grown = capacity <= PIC_RECV_LIMIT * 2 ? new (std::nothrow) char[capacity] : nullptr;
        if (!grown) {
            NET_LOG(kClass, "PicTransfer::onRecv no memory for %d bytes", capacity);
            fail(failureCode());
            return;
        }
        if (m_length > 0)
            memcpy(grown, m_data, static_cast<size_t>(m_length));
        delete[] m_data;
        m_data = grown;
        m_capacity = capacity;
    }
    memcpy(m_data + m_length, data, static_cast<size_t>(length));
    m_length += length;

    PicReply reply;
    // The whole buffer is read again from its start on every arrival, because the server sends one
    // answer per connection.
    switch (ReadPicReply(m_data, m_length, &reply)) {
    case PIC_REPLY_WAIT:
        return;
    case PIC_REPLY_TOO_LONG:
        NET_LOG(kClass, "PicTransfer::onRecv answer longer than %d bytes", PIC_RECV_LIMIT);
        fail(failureCode());
        return;
    case PIC_REPLY_BAD_HEADER:
        fail(failureCode());
        return;
    case PIC_REPLY_READY:
        // Another command leaves the bytes where they are: the transfer waits on.
        if (handleReply(reply))
            finish();
        return;
    }
}

void PicTransfer::onSocketError(int code)
{
    NET_LOG(kClass, "PicTransfer::onSocketError [%d]", code);
    fail(failureCode());
}

bool PicTransfer::isFinished()
{
    boost::lock_guard<boost::mutex> lock(m_finishedLock);
    return m_finished != 0;
}

void PicTransfer::finish()
{
    boost::lock_guard<boost::mutex> lock(m_finishedLock);
    m_finished = 1;
}

void PicTransfer::fail(int code)
{
    // Reported before the flag is set: a transfer is never destroyed while its own report
    // runs, since only finished transfers are.
    {
        boost::lock_guard<boost::mutex> lock(m_finishedLock);
        if (m_finished || m_failing)
            return;
        // A second fail during the report returns at once, so report runs at most once.
        m_failing = true;
    }
    report(code);
    finish();
}

PicTransfer::UploadBuild PicTransfer::buildUpload(std::string* message, int command,
                                                  const std::string& prefix)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return UPLOAD_NOT_OPENED;
    boost::this_thread::sleep_for(boost::chrono::microseconds(1));
    // The size of the opened file; a negative size is treated as a short read.
    long long size = fileSize(file);
    // The body length travels as 32 bits and a server keeps no more than the receive limit.
    long long body = static_cast<long long>(prefix.size()) + 5 + size + 1;
    if (size < 0 || body > PIC_RECV_LIMIT) {
        fclose(file);
        return UPLOAD_SHORT_READ;
    }
    try {
        message->assign(static_cast<size_t>(HEAD_SIZE + body), '\0');
    } catch (const std::bad_alloc&) {
        fclose(file);
        return UPLOAD_NO_MEMORY;
    }
    char* out = &(*message)[0];
    PutPicHead(out, command, static_cast<unsigned int>(body));
    out += HEAD_SIZE;
    memcpy(out, prefix.data(), prefix.size());
    out += prefix.size();
    *out++ = ITEM_BINARY;
    PutWord(out, static_cast<uint32_t>(size));
    out += 4;
    size_t got = 0;
    // fread may return fewer bytes than asked, so it is called until the file runs out.
    while (got < static_cast<size_t>(size)) {
        size_t n = fread(out + got, 1, static_cast<size_t>(size) - got, file);
        if (n == 0)
            break;
        got += n;
    }
    fclose(file);
    if (got < static_cast<size_t>(size))
        return UPLOAD_SHORT_READ;
    // The end item goes right after the file's bytes, which is the message's last byte.
    out[size] = static_cast<char>(ITEM_END);
    return UPLOAD_READY;
}

bool PicTransfer::writePicture(const PicReply& reply)
{
    // "wb+" truncates an existing file at path before the picture is written.
    FILE* file = fopen(path.c_str(), "wb+");
    if (!file)
        return false;
    size_t written = fwrite(reply.picture, 1, static_cast<size_t>(reply.pictureLength), file);
    // A failed close counts as a failed write, since buffered bytes may not have reached the file.
    bool closed = fclose(file) == 0;
    if (written == static_cast<size_t>(reply.pictureLength) && closed)
        return true;
    // A picture cut short is no picture.
    remove(path.c_str());
    return false;
}

// ---- PicTransferMap --------------------------------------------------------------------------

PicTransferMap::~PicTransferMap()
{
    clear();
}

void PicTransferMap::setUiCallback(IUiCallback* callback)
{
    CAutoLock lock(&m_lock);
    m_uiCallback = callback;
}

bool PicTransferMap::sendOnTransfer(const std::string& key, const char* bytes, int length)
{
    CAutoLock lock(&m_lock);
    auto found = m_transfers.find(key);
    return found != m_transfers.end() && found->second->sendQueued(bytes, length);
}

bool PicTransferMap::has(const std::string& key)
{
    CAutoLock lock(&m_lock);
    return m_transfers.count(key) != 0;
}

void PicTransferMap::clear()
{
    // The swap empties the map under the lock, so has and sendOnTransfer no longer see these
    // transfers while they are destroyed.
    std::map<std::string, PicTransfer*> transfers;
    {
        CAutoLock lock(&m_lock);
        transfers.swap(m_transfers);
    }
    // Outside the lock: a transfer's report may be starting a new transfer while its threads
    // are joined here.
    for (auto& entry : transfers)
        destroy(entry.second);
}

void PicTransferMap::destroy(PicTransfer* transfer)
{
    // The threads stop before any part of the transfer is destroyed.
    transfer->release();
    delete transfer;
}

void PicTransferMap::destroyFinished()
{
    // Erasing through the iterator returned by erase keeps the loop valid while entries are
    // removed.
    for (auto it = m_transfers.begin(); it != m_transfers.end();) {
        if (it->second->isFinished()) {
            destroy(it->second);
            it = m_transfers.erase(it);
        } else {
            ++it;
        }
    }
}

PicTransfer* PicTransferMap::makeTransfer(const std::string& key)
{
    auto found = m_transfers.find(key);
    if (found != m_transfers.end()) {
        if (!found->second->isFinished()) {
            NET_LOG(kClass, "PicTransferMap::makeTransfer %s still running", key.c_str());
            return nullptr;
        }
        // The finished transfer is destroyed before its slot is reused, so its connection is
        // stopped before the new one takes the key.
        destroy(found->second);
        m_transfers.erase(found);
    }
    PicTransfer* transfer = newTransfer();
    // The new transfer gets its manager and the current callback before it is stored in the map.
    transfer->manager = this;
    transfer->uiCallback = m_uiCallback;
    m_transfers[key] = transfer;
    return transfer;
}

void PicTransferMap::connectTransfer(const std::string& key)
{
    auto found = m_transfers.find(key);
    // Only a transfer that has neither a connection nor a finished flag is connected, so a second
    // call for the same key does nothing.
    if (found != m_transfers.end() && !found->second->connected() && !found->second->isFinished())
        found->second->connectServer();
}
