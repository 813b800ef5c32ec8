/*
 * Keeps this client's file transfers in a key-to-pointer map under one mutex, and deletes them
 * without that mutex held and never from a thread running inside the transfer being deleted. The
 * setters call getTransFile, lock again, and touch the transfer only if the map still holds that
 * same pointer. A transfer that ends itself moves through endTransFile into the ended list, which
 * destroyEnded empties at the start of most operations. The notice handlers at the end hand
 * main-server records to NetHelper.
 */
#include "TransFileManager.h"

#include <winsock2.h>
#include <windows.h>

#include <cstring>

#include <boost/thread/locks.hpp>

#include "ChatRecords.h"
#include "NetHelper.h"
#include "NetLog.h"
#include "TransFile.h"

namespace {
const char* const kClass = "TransFileManager";
}

// Reads at most 20 bytes, so a field with no zero byte in its first 20 gives all 20, and a field
// holding "ab" followed by a zero byte gives "ab".
std::string TransKey(const char* field)
{
    return std::string(field, strnlen(field, 20));
}

TransFileManager::TransFileManager(int ownUid) : m_ownUid(ownUid), m_uiCallback(nullptr) {}

TransFileManager::~TransFileManager()
{
    clear();
}

void TransFileManager::setUiCallback(IUiCallback* callback)
{
    boost::lock_guard<boost::mutex> lock(m_lock);
    m_uiCallback = callback;
}

TransFile* TransFileManager::findLocked(const std::string& key)
{
    auto found = m_files.find(key);
    return found == m_files.end() ? nullptr : found->second;
}

TransFile* TransFileManager::takeLocked(const std::string& key)
{
    auto found = m_files.find(key);
    if (found == m_files.end())
        return nullptr;
    TransFile* transfer = found->second;
    m_files.erase(found);
    return transfer;
}

TransFile* TransFileManager::getTransFile(const std::string& key)
{
    // Runs before the lock is taken because destroyEnded locks m_lock itself, and the mutex is not
    // recursive.
    destroyEnded();
    boost::lock_guard<boost::mutex> lock(m_lock);
    TransFile*& slot = m_files[key];
    if (!slot)
        slot = new TransFile(this, key, m_ownUid, m_uiCallback);
    // Returned after the lock is released, so another thread may remove the transfer before the
    // caller uses it; the setters below check it again under the lock.
    return slot;
}

bool TransFileManager::hasTransFile(const std::string& key)
{
    boost::lock_guard<boost::mutex> lock(m_lock);
    return findLocked(key) != nullptr;
}

int TransFileManager::count()
{
    boost::lock_guard<boost::mutex> lock(m_lock);
    return static_cast<int>(m_files.size() + m_ended.size());
}

void TransFileManager::removeTransFile(const std::string& key)
{
    destroyEnded();
    TransFile* transfer;
    {
        boost::lock_guard<boost::mutex> lock(m_lock);
        transfer = takeLocked(key);
    }
    // Destroyed outside the lock: destroy may lock m_lock itself, and deleting joins the
    // transfer's threads, one of which may need this lock to call endTransFile.
    if (transfer)
        destroy(transfer);
}

void TransFileManager::clear()
{
    std::map<std::string, TransFile*> files;
    {
        boost::lock_guard<boost::mutex> lock(m_lock);
        files.swap(m_files);
    }
    for (auto& entry : files)
        destroy(entry.second);
    // Runs last, so it also picks up the transfers that destroy parked in the ended list; any that
    // the calling thread is still inside stay listed.
    destroyEnded();
}

void TransFileManager::setTransInfo(const std::string& key, int direction, int peerId, int size,
                                    const std::string& md5)
{
    TransFile* transfer = getTransFile(key);
    boost::lock_guard<boost::mutex> lock(m_lock);
    // If the key was removed or given a new transfer after getTransFile returned, the pointers
    // differ and nothing is set.
    if (findLocked(key) == transfer)
        transfer->setTransInfo(direction, peerId, size, md5);
}

void TransFileManager::setFilePath(const std::string& key, const std::string& path)
{
    TransFile* transfer = getTransFile(key);
    boost::lock_guard<boost::mutex> lock(m_lock);
    if (findLocked(key) == transfer)
        transfer->setFilePath(path);
}

void TransFileManager::setOffer(const std::string& key, int peerId, int size,
                                const std::string& md5, const std::string& fileName,
                                const std::string& host, int port)
{
    TransFile* transfer = getTransFile(key);
    boost::lock_guard<boost::mutex> lock(m_lock);
    if (findLocked(key) != transfer)
        return;
    transfer->setTransInfo(TransFile::DIRECTION_RECV, peerId, size, md5);
    transfer->setFileName(fileName);
    transfer->setServer(host, port);
}

void TransFileManager::onAnswer(const std::string& key, int peerId, int result,
                                const std::string& host, int port)
{
    destroyEnded();
    TransFile* declined = nullptr;
    {
        boost::lock_guard<boost::mutex> lock(m_lock);
        TransFile* transfer = findLocked(key);
        if (!transfer || transfer->direction() != TransFile::DIRECTION_SEND ||
            transfer->peerId() != peerId) {
            NET_LOG(kClass, "TransFileManager::onAnswer() no offer of ours answered");
            return;
        }
        // Example: result 1 takes the transfer out here and deletes it once the lock is released;
        // result 0 or any value but 1 only stores the file server for a later connectTransFile.
        if (result == 1)
            declined = takeLocked(key);
        else
            transfer->setServer(host, port);
    }
    if (declined)
        destroy(declined);
}

void TransFileManager::connectTransFile(const std::string& key)
{
    destroyEnded();
    // Connecting only starts the connect thread, which needs this lock only once it reports.
    boost::lock_guard<boost::mutex> lock(m_lock);
    if (TransFile* transfer = findLocked(key))
        transfer->connectServer();
}

void TransFileManager::endTransFile(TransFile* transfer)
{
    boost::lock_guard<boost::mutex> lock(m_lock);
    // Whoever took it out of the map before destroys it.
    auto found = m_files.find(transfer->key());
    // Comparing the pointer, not just the key, keeps an older transfer that ends late from moving
    // out a newer one made under the same key.
    if (found == m_files.end() || found->second != transfer)
        return;
    m_files.erase(found);
    m_ended.push_back(transfer);
}

void TransFileManager::destroy(TransFile* transfer)
{
    // Deleting here would make the calling thread join itself; the transfer waits in the ended
    // list for a destroyEnded call on another thread.
    if (transfer->runsOnThisThread()) {
        boost::lock_guard<boost::mutex> lock(m_lock);
        m_ended.push_back(transfer);
        return;
    }
    delete transfer;
}

void TransFileManager::destroyEnded()
{
    std::vector<TransFile*> doomed;
    {
        boost::lock_guard<boost::mutex> lock(m_lock);
        std::vector<TransFile*> kept;
        for (TransFile* transfer : m_ended)
            (transfer->runsOnThisThread() ? kept : doomed).push_back(transfer);
        m_ended.swap(kept);
    }
    for (TransFile* transfer : doomed)
        delete transfer;
}

// ---- Notices from the main server ------------------------------------------------------------

void TransFileNotices::onOffer(ClientWrapper*, int, void* record, int)
{
    NetHelper::Instance().onTransFileNotice(static_cast<__tagTransFileNotice*>(record));
}

void TransFileNotices::onAnswer(ClientWrapper*, int, void* record, int)
{
    NetHelper::Instance().onTransFileHandleNotice(static_cast<__tagTransFileResp*>(record));
}

void TransFileNotices::onReady(ClientWrapper*, int, void* record, int)
{
    __tagTransFileStateNotice* notice = static_cast<__tagTransFileStateNotice*>(record);
    // A record whose key field starts with a zero byte is dropped before it reaches NetHelper.
    if (notice->szKey[0])
        NetHelper::Instance().onReadyForTransFile(notice);
}

void TransFileNotices::onEnded(ClientWrapper*, int command, void* record, int)
{
    __tagTransFileStateNotice* notice = static_cast<__tagTransFileStateNotice*>(record);
    // 1094 and 1096 go to their own handlers; every other command that reaches here is passed on
    // as an error notice.
    if (command == 1094)
        NetHelper::Instance().onCancelTransFile(notice);
    else if (command == 1096)
        NetHelper::Instance().onFinishTransFile(notice);
    else
        NetHelper::Instance().onErrorTransFile(notice);
}
