/*
 * Keeps the user's file-transfer settings in a function-static singleton. Both calls journal
 * first, then copy the whole record in or out under m_lock.
 */
#include "UserConfig.h"

#include <string>

#include "StoreJournal.h"

UserConfig& UserConfig::Instance()
{
    static UserConfig config;
    return config;
}

UserConfig::UserConfig() : m_hasFileTransfer(false), m_fileTransfer{} {}

bool UserConfig::GetFileTransferConfig(FileTransfer* settings)
{
    StoreJournal::Record("UserConfig::GetFileTransferConfig", {StoreJournal::Pointer(settings)});
    CAutoLock hold(&m_lock);
    // The call is journaled even when it then fails for a null pointer or for settings never set.
    if (!settings || !m_hasFileTransfer)
        return false;
    *settings = m_fileTransfer;
    return true;
}

void UserConfig::SetFileTransferConfig(const FileTransfer* settings)
{
    StoreJournal::Record(
        "UserConfig::SetFileTransferConfig",
        {settings ? StoreJournal::Text(settings->szRecvPath, sizeof(settings->szRecvPath))
                  : std::string()});
    CAutoLock hold(&m_lock);
    m_hasFileTransfer = settings != nullptr;
    // A null pointer leaves a zero-filled record behind. A path filling all 248 bytes loses its
    // last byte to the terminator written next.
    m_fileTransfer = settings ? *settings : FileTransfer{};
    // The folder is read as a C text: keep it terminated.
    m_fileTransfer.szRecvPath[sizeof(m_fileTransfer.szRecvPath) - 1] = '\0';
}
