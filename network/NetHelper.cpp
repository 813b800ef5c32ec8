#include "NetHelper.h"

#include <cstdlib>

#include "ClientWrapper.h"
#include "TransFileManager.h"
// Picture and custom-picture transfers.
#include "CustPic.h"
#include "TransPic.h"

bool g_nordalProcessEnding = false;

namespace {
NetHelper* g_instance = nullptr;
}

NetHelper& NetHelper::Instance()
{
    if (!g_instance) {
        g_instance = new NetHelper();
        atexit(&NetHelper::destroyAtExit);
    }
    return *g_instance;
}

void NetHelper::destroyAtExit()
{
    NetHelper* instance = g_instance;
    g_instance = nullptr;
    // At process end the connection threads are gone, perhaps holding locks: joining them
    // could hang the exit, so the memory is left to the system.
    if (g_nordalProcessEnding)
        return;
    delete instance;
}

NetHelper::NetHelper() : m_uiCallback(nullptr)
{
    m_clientWrapper.reset(new ClientWrapper());
    m_transFileManager.reset(new TransFileManager(getUid()));
    m_transPicManager.reset(new TransPicManager());
    m_custPicManager.reset(new CustPicManager());
}

NetHelper::NetHelper(const NetHelper&) = default;
NetHelper& NetHelper::operator=(const NetHelper&) = default;

NetHelper::~NetHelper()
{
    // The transfers' threads end before the main connection they report through.
    m_custPicManager->clear();
    m_transPicManager.reset();
    m_transFileManager.reset();
    m_clientWrapper.reset();
    m_custPicManager.reset();
}

void NetHelper::setUiCallBack(IUiCallback* callback)
{
    m_uiCallback = callback;
    m_clientWrapper->setUiCallback(callback);
    m_transFileManager->setUiCallback(callback);
    m_transPicManager->setUiCallback(callback);
    m_custPicManager->setUiCallback(callback);
}

bool NetHelper::login(const char* host, unsigned short port, __tagGetLoginAddrReq*,
                      __tagLoginReq* request)
{
    m_clientWrapper->login(host, port, request);
    return true;
}

void NetHelper::relogin(const char* host, int port)
{
    m_clientWrapper->relogin(host, port);
}

void NetHelper::logout()
{
    m_transFileManager->clear();
    m_transPicManager->clear();
    m_custPicManager->clear();
    m_clientWrapper->logout();
}

int NetHelper::getUid()
{
    return m_clientWrapper->getUid();
}
