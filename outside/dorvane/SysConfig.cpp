/*
 * Holds the picture server address in a function-static singleton. SetPicServer journals the call,
 * then writes both fields under m_lock.
 */
#include "SysConfig.h"

#include "StoreJournal.h"

SysConfig& SysConfig::Instance()
{
    static SysConfig config;
    return config;
}

SysConfig::SysConfig() : m_nPicServerPort(0) {}

void SysConfig::SetPicServer(const std::string& host, int port)
{
    StoreJournal::Record("SysConfig::SetPicServer", {host, std::to_string(port)});
    CAutoLock hold(&m_lock);
    m_strPicServerHost = host;
    m_nPicServerPort = port;
}
