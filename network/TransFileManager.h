#pragma once

#include <map>
#include <string>
#include <vector>

#include <boost/thread/mutex.hpp>

#include "IUiCallback.h"

class ClientWrapper;
class TransFile;

// The file transfers of this client by their 20-character key. Every operation takes the lock;
// a transfer is destroyed without it (destruction joins the transfer's threads).
//
// A transfer that ended on one of its own threads waits in the ended list and is destroyed at
// the manager's next operation or at clear; one taken out of the map is destroyed exactly once,
// by whoever took it out.
class TransFileManager {
public:
    explicit TransFileManager(int ownUid);
    ~TransFileManager();
    TransFileManager(const TransFileManager&) = delete;
    TransFileManager& operator=(const TransFileManager&) = delete;

    void setUiCallback(IUiCallback* callback);

    // The transfer of key, made (with the own user id and the current callback) when absent.
    TransFile* getTransFile(const std::string& key);
    bool hasTransFile(const std::string& key);
    void removeTransFile(const std::string& key);
    // Destroys every transfer (logout, destruction).
    void clear();
    void setTransInfo(const std::string& key, int direction, int peerId, int size,
                      const std::string& md5);
    void setFilePath(const std::string& key, const std::string& path);
    // An offer received: the receiving transfer with the offered name and file server.
    void setOffer(const std::string& key, int peerId, int size, const std::string& md5,
                  const std::string& fileName, const std::string& host, int port);
    // The peer's answer to an offer of ours: ignored unless a sending transfer has the key and
    // the answering peer. Result 1 (declined) removes it, any other stores the file server.
    void onAnswer(const std::string& key, int peerId, int result, const std::string& host,
                  int port);
    // Connects the transfer of key, if there is one, to its file server.
    void connectTransFile(const std::string& key);

    // Called by a transfer that ended: out of the map, into the ended list.
    void endTransFile(TransFile* transfer);
    int count();

private:
    // Destroys the ended transfers whose threads are not the calling one.
    void destroyEnded();
    // Destroys now, or leaves to destroyEnded when the calling thread is the transfer's own.
    void destroy(TransFile* transfer);
    TransFile* findLocked(const std::string& key);
    TransFile* takeLocked(const std::string& key);

    std::map<std::string, TransFile*> m_files;
    int m_ownUid;
    IUiCallback* m_uiCallback;
    boost::mutex m_lock;
    std::vector<TransFile*> m_ended;
};

// The receive dispatch's handlers of the transfer notices 1090 to 1097 (command, record).
struct TransFileNotices {
    static void onOffer(ClientWrapper* conn, int command, void* record, int length);
    static void onAnswer(ClientWrapper* conn, int command, void* record, int length);
    static void onReady(ClientWrapper* conn, int command, void* record, int length);
    static void onEnded(ClientWrapper* conn, int command, void* record, int length);
};

// The 20-character key of a record's raw key field.
std::string TransKey(const char* field);
