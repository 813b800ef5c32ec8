#pragma once

#include <string>

#include "CritSec.h"
#include "DorvaneApi.h"

// Settings of the installation: where the servers are.
class DORVANE_API SysConfig {
public:
    static SysConfig& Instance();

    // Sets the picture server's address (the members below).
    void SetPicServer(const std::string& host, int port);

    // The picture server, read directly by the network library; empty and 0 until set.
    std::string m_strPicServerHost;
    int m_nPicServerPort;

private:
    SysConfig();
    ~SysConfig() = default;
    SysConfig(const SysConfig&) = delete;
    SysConfig& operator=(const SysConfig&) = delete;

    CCritSec m_lock;
};
