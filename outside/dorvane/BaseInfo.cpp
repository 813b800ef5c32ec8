/*
 * Implements a process-wide singleton that holds the user id, the reconnect flag and an optional
 * receive folder. Each method logs its call to StoreJournal first, then takes m_lock before
 * touching state.
 */
#include "BaseInfo.h"

#include <windows.h>

#include <cwchar>
#include <string>

#include "Convert.h"
#include "FileUtil.h"
#include "StoreJournal.h"

BaseInfo& BaseInfo::Instance()
{
    // A function-local static, built on the first call; C++11 makes that first construction
    // thread-safe.
    static BaseInfo info;
    return info;
}

BaseInfo::BaseInfo() : m_nUserId(0), m_relogining(false), m_recvPath{} {}

bool BaseInfo::IsRelogining()
{
    StoreJournal::Record("BaseInfo::IsRelogining");
    CAutoLock hold(&m_lock);
    return m_relogining;
}

void BaseInfo::SetRelogining(bool relogining)
{
    StoreJournal::Record("BaseInfo::SetRelogining", {relogining ? "1" : "0"});
    CAutoLock hold(&m_lock);
    m_relogining = relogining;
}

void BaseInfo::GetRecvFilePath(wchar_t* buffer)
{
    StoreJournal::Record("BaseInfo::GetRecvFilePath");
    if (!buffer)
        return;
    CAutoLock hold(&m_lock);
    if (m_recvPath[0]) {
        wcscpy(buffer, m_recvPath);
        return;
    }
    wchar_t folder[PATH_SIZE];
    int length = GetModulePath(folder, PATH_SIZE);
    static const wchar_t kSub[] = L"RecvFile\\";
    // With a program folder of 250 characters, 250 plus the 9 of the subfolder gives 259, which
    // fits with its NUL; at 251 characters the result is empty.
    if (length == 0 || length + static_cast<int>(wcslen(kSub)) >= PATH_SIZE) {
        buffer[0] = L'\0';
        return;
    }
    wcscat(folder, kSub);
    // The path is returned whether or not the folder was made here.
    CreateDirectoryW(folder, nullptr);
    wcscpy(buffer, folder);
}

bool BaseInfo::SetRecvFilePath(const wchar_t* folder)
{
    char text[PATH_SIZE * 3];
    UnicodeToUtf8N(folder, -1, text, sizeof(text));
    StoreJournal::Record("BaseInfo::SetRecvFilePath", {text});
    CAutoLock hold(&m_lock);
    if (!folder || !folder[0]) {
        m_recvPath[0] = L'\0';
        return true;
    }
    size_t length = wcslen(folder);
    // length is at least 1 here, since an empty text returned above.
    bool slash = folder[length - 1] == L'\\' || folder[length - 1] == L'/';
    if (length + (slash ? 0 : 1) >= PATH_SIZE)
        return false;
    wcscpy(m_recvPath, folder);
    if (!slash)
        wcscat(m_recvPath, L"\\");
    return true;
}

void BaseInfo::SetUserId(int userId)
{
    StoreJournal::Record("BaseInfo::SetUserId", {std::to_string(userId)});
    CAutoLock hold(&m_lock);
    m_nUserId = userId;
}
