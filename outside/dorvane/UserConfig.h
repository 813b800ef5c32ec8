#pragma once

#include <cstddef>

#include "CritSec.h"
#include "DorvaneApi.h"

// The user's file-transfer settings. Callers hand over a zero-filled 260-byte area, so the
// record must never grow past that.
struct FileTransfer {
    char szRecvPath[248]; // receive folder, local code page, with a trailing backslash
    int bAutoAccept;      // accept offers without asking
    int nMaxSizeMB;       // largest file accepted, 0 for no limit
    int bOpenFolder;      // open the folder when a file has arrived
};
static_assert(sizeof(FileTransfer) <= 260, "FileTransfer must fit the caller's 260-byte area");
static_assert(offsetof(FileTransfer, szRecvPath) == 0, "the receive folder comes first");

// The signed-in user's own settings.
class DORVANE_API UserConfig {
public:
    static UserConfig& Instance();

    // True when the user has file-transfer settings; they are copied into settings then.
    bool GetFileTransferConfig(FileTransfer* settings);
    // Stores the user's settings; NULL forgets them.
    void SetFileTransferConfig(const FileTransfer* settings);

private:
    UserConfig();
    ~UserConfig() = default;
    UserConfig(const UserConfig&) = delete;
    UserConfig& operator=(const UserConfig&) = delete;

    CCritSec m_lock;
    bool m_hasFileTransfer;
    FileTransfer m_fileTransfer;
};
